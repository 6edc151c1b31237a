// The automatic save at the end of the player's turn meets a full disk: the
// warning is shown, the player closes it with its button, and the season goes on
// into the next phase with that phase's palette, whose end button ends that phase.
#include <gtest/gtest.h>

#include "app/playing_fixture.h"
#include "screen/command_palette.h"
#include "world/file_access.h"

namespace {

// A full disk as the save meets it: the new slot folder cannot be made, or every
// write stops one byte short.
bool no_folder(const char*) { return false; }
int32_t short_write(HFILE h, const void* b, int32_t n) { return _hwrite(h, b, n > 0 ? n - 1 : n); }

TEST_F(PlayingApp, AFailedAutomaticSaveIsReportedAndTheNextPhaseIsPlayed) {
  struct Turn {
    const char* caption;
    int end_button;
    void (*fail)();
    const char* next;  // the caption of the next phase's palette
    uint8_t next_phase;
  };
  static const Turn turns[] = {
      {kArmamentCaption, kGunbiCmd.EndId(), [] { file_calls().create_folder = no_folder; }, kPolicyCaption, 3},
      {kPolicyCaption, kSeiryakuCmd.EndId(), [] { file_calls().write = short_write; }, kOperationsCaption, 4},
  };
  bool reached[2] = {};
  for (size_t i = 0; i < 2; ++i) {
    const Turn& t = turns[i];
    Do([this, &t] {
      t.fail();
      driver.AnswerByInput();
      driver.Press(t.caption, t.end_button);
    });
    // The player reads the warning and presses its button.
    Do([this] {
      EXPECT_TRUE(driver.Expect(FILE_WARNING_CAPTION)) << driver.WindowTree();
      driver.Press(FILE_WARNING_CAPTION, IDOK);
    });
    Await(t.next, &reached[i]);
    Do([this, &t] {
      reset_file_calls();
      EXPECT_EQ(PHASE, t.next_phase);
      EXPECT_EQ(PHASE_END, 1);
      EXPECT_EQ(RunCommandNo, -1);
      EXPECT_FALSE(driver.Expect(t.caption)) << driver.WindowTree();
    });
  }
  ASSERT_TRUE(Play());
  EXPECT_TRUE(reached[0]);
  EXPECT_TRUE(reached[1]);
  ASSERT_EQ(driver.Machine().Boxes().size(), 2u);
  for (const auto& box : driver.Machine().Boxes()) EXPECT_EQ(box.caption, FILE_WARNING_CAPTION);
}

}  // namespace
