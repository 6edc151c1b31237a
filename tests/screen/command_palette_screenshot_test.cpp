// The armament palette in both layouts and the intelligence palette in both
// over the generated content, some commands usable and some not, the clan a
// vassal. Writes <build>/screenshots/<Suite>.<Test>/command_palettes.png to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "flow/command.h"
#include "flow/main_steps.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "screen/command_palette.h"
#include "screen/subcmd_palette.h"
#include "support/test_folders.h"
#include "support/test_world.h"
#include "ui/ui_hooks.h"
#include "world/tables.h"

namespace {

namespace fs = std::filesystem;

// Meant for looking at: the assertions only make sure that the backgrounds loaded, that no failure
// was recorded and that the picture was written.
TEST(CommandPaletteScreen, ArmamentAndIntelligencePalettesInBothLayouts) {
  const fs::path game = ORVANE_GAME_DIR;
  ASSERT_TRUE(fs::exists(game / "GF" / "P2VBG.bmp")) << "no generated content in " << game;
  // The process id keeps runs at the same time from sharing, and at the end deleting, one
  // another's folder.
  const fs::path user = fs::temp_directory_path() / ("orvane_cmd_shot_" + std::to_string(::getpid()));
  fs::create_directories(user);
  SetFileRoots(game, user);
  tw::build_fixture();
  tw::make_vassal(2, 1);
  USR = DAIMYO = 1;
  reset_com_name();
  PHASE = 0;  // the availability below stays as it is set
  PHASE_END = 1;
  // Refuses every third command: 12 is refused while 13 and 14 are usable, so both kinds of face
  // appear.
  for (int n = 0; n < COM_MAX; ++n) COM_CHK[n] = n % 3 == 0 ? 2 : 0;

  TestDriver driver;
  TWindow main(nullptr, "main client");
  main.Attr.Style = WS_POPUP | WS_VISIBLE;
  main.Attr.X = 0, main.Attr.Y = 0, main.Attr.W = 1024, main.Attr.H = 768;
  main.Create();
  MainWin = &main;
  // The saved place is set before each opening, so that the four palettes stand apart in the
  // picture.
  MainCmdPalPos = TPoint(40, 40);
  PhaseCmdFrame* vertical = OpenPhaseCmdPalette(2, true);
  MainCmdPalPos = TPoint(200, 40);
  // Built directly, so that a second phase 2 palette can stand beside the one already open.
  auto* horizontal = new McGunbiCmdPalette(&main, false);
  horizontal->Create();
  SubCmdPalPos = TPoint(200, 200);
  SubCmdPalViewMode = 1;
  OpenSubCmdPalette();
  // Kept in a local pointer, so this palette can still be reached and deleted whatever the global
  // names once the second one exists.
  McSubCmdPalette* subVertical = SubCmdPal;
  subVertical->Client()->ReNew(true);
  subVertical->Client()->ButtonById(101)->EnableWindow(false);
  SubCmdPalPos = TPoint(340, 200);
  auto* subHorizontal = new McSubCmdPalette(&main, false);
  subHorizontal->Create();
  driver.Run();

  EXPECT_NE(vertical->Client()->Background(), nullptr);
  EXPECT_NE(horizontal->Client()->Background(), nullptr);
  EXPECT_NE(subVertical->Client()->Background(), nullptr);
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
  const fs::path shot = ScreenshotFolder() / "command_palettes.png";
  driver.Screenshot(shot);
  EXPECT_TRUE(fs::exists(shot));

  // The palettes go while their parent still exists and MainWin still points to it.
  delete subHorizontal;
  delete subVertical;
  delete horizontal;
  delete vertical;
  MainWin = nullptr;
  // The saved places are globals; cleared, they let a later test in the same process open at the
  // default places.
  MainCmdPalPos = SubCmdPalPos = TPoint();
  fs::remove_all(user);
}

}  // namespace
