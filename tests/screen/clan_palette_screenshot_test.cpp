// The main screen of the first scenario with the country map, the clan, the
// province and the year palettes open, on the generated content: the
// palettes' backgrounds carry their labels where the figures fall. Writes
// <build>/screenshots/<Suite>.<Test>/info_palettes.png to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/mdi.h"
#include "screen/clan_palette.h"
#include "screen/countrymap.h"
#include "screen/province_palette.h"
#include "screen/year_palette.h"
#include "support/test_folders.h"
#include "ui/message.h"
#include "ui/ui_hooks.h"
#include "world/game_files.h"
#include "world/validate.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first scenario's tables and game state, read as they stand.
bool LoadFirstScenario(const fs::path& game) {
  for (const TableFile& t : table_files()) {
    const auto bytes = ReadAll(game / "DA" / t.name);
    if (bytes.size() != static_cast<size_t>(t.size)) return false;
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(t.table));
  }
  const auto st = decode_sysdat(ReadAll(game / "DA" / SYSDAT_BIN));
  if (!st) return false;
  apply_game_state(*st);
  return true;
}

TEST(InfoPaletteScreen, MainScreenWithAllThreeOpen) {
  const fs::path game = ORVANE_GAME_DIR;
  ASSERT_TRUE(fs::exists(game / "GF" / "DaimBg.bmp")) << "no generated content in " << game;
  const fs::path user = fs::temp_directory_path() / ("orvane_screen_shot_" + std::to_string(::getpid()));
  fs::create_directories(user);
  SetFileRoots(game, user);
  reset_game_state();
  ASSERT_TRUE(LoadFirstScenario(game));
  // The clan holding the capital province plays; it is its turn.
  KUNI_CSR0 = 33;
  USR = S[K[33].castle_first].owner;
  ASSERT_LT(USR, DAIMYO_MAX);
  DAIMYO = USR;
  PHASE = 2;

  TestDriver driver;
  auto* client = new TMDIClient;
  TMDIFrame frame("本陣", 0, *client);
  frame.Attr.X = 0, frame.Attr.Y = 0, frame.Attr.W = 1024, frame.Attr.H = 768;
  auto* map = new McMainMap(*client);
  map->Attr.X = 4, map->Attr.Y = 150;
  frame.Create();
  driver.Run();
  MainWin = client;
  OpenMsgPalette();
  MsgPal->MoveWindow(0, 680, MsgPal->Attr.W, MsgPal->Attr.H);
  OpenDaimPalette();
  OpenKuniPalette();
  OpenYearPalette();
  driver.Run();

  EXPECT_EQ(DaimPal->Client()->Background() != nullptr, true);
  EXPECT_EQ(KuniPal->Client()->Background() != nullptr, true);
  EXPECT_EQ(YearPal->Client()->Background() != nullptr, true);
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
  const fs::path shot = ScreenshotFolder() / "info_palettes.png";
  driver.Screenshot(shot);
  EXPECT_TRUE(fs::exists(shot));

  delete DaimPal;
  delete KuniPal;
  delete YearPal;
  delete MsgPal;
  MainWin = nullptr;
  DaimPalPos = KuniPalPos = YearPalPos = MsgPalPos = TPoint();
  fs::remove_all(user);
}

}  // namespace
