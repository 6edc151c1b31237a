// The two map sheets inside the main frame, 全国地図 and 国内地図, taken by their captions
// on the real executable as a player takes them: each moves by the drag, and the window
// list gives it at its new place.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

TEST(MapSheetDragPlay, EachMapSheetMovesByItsCaption) {
  const TestFolder dir;
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const std::string script =
      NewGameScript(420, 320) + U8(u8"await 軍備ｺﾏﾝﾄﾞ\nwindows before.txt\ndrag 全国地図 40 30\nrun\n"
                                   u8"drag 国内地図 -30 20\nrun\nwindows after.txt\nquit\n");
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  struct Sheet {
    const char* cls;
    TPoint by;
  };
  for (const Sheet& s : {Sheet{"McMainMap", {40, 30}}, Sheet{"McSubMap", {-30, 20}}}) {
    SCOPED_TRACE(s.cls);
    const std::optional<TRect> before = ListedRect(dir / "before.txt", s.cls);
    const std::optional<TRect> after = ListedRect(dir / "after.txt", s.cls);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->TopLeft(), before->TopLeft() + s.by);
    EXPECT_EQ(after->Size(), before->Size());
  }
}

}  // namespace
