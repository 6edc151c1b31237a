// The empty save folders and the default window layout as the generator writes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/game_folder.h"
#include "generators.h"

namespace {

std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveFolders, ElevenEmptySlotsAndADefaultLayoutOnTheScreen) {
  const auto out = std::filesystem::temp_directory_path() / ("orvane_save_folders_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(out);
  content::make_save_folders(out);
  for (const char* dir : {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "DP2", "DP3", "DP4"}) {
    SCOPED_TRACE(dir);
    auto sys = read_system(read_bytes(out / dir / "SYSTEM.BIN"));
    ASSERT_TRUE(sys);
    EXPECT_EQ(sys->year, 0xFFFF);
  }
  auto cfg = read_syscfg(read_bytes(out / "SYS" / "SYSCFG.SCF"));
  ASSERT_TRUE(cfg);
  EXPECT_EQ(+cfg->sub_map_view, 1);  // packed fields are read as values
  for (int k = 0; k < CFG_PALETTES; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(cfg->palettes[k].open, k >= CFG_SUB_CMD && k <= CFG_YEAR ? 1 : 0);
  }
  // The palettes that open by themselves stand inside the screen (frame sizes of their
  // clients), the message line at its bottom, the commands left of the country map.
  const struct {
    int k, width, height;
  } open[] = {{CFG_SUB_CMD, 204, 107}, {CFG_MSG, 642, 40}, {CFG_KUNI, 280, 80}, {CFG_DAIM, 376, 80},
              {CFG_YEAR, 112, 80}};
  for (const auto& p : open) {
    SCOPED_TRACE(p.k);
    const int x = cfg->palettes[p.k].x, y = cfg->palettes[p.k].y;
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + p.width, 1024);
    EXPECT_LE(y + p.height, 768);
  }
  EXPECT_GT(+cfg->palettes[CFG_MSG].y, 768 - 80);
  EXPECT_LT(+cfg->palettes[CFG_MAIN_CMD].x, +cfg->main_map.left);
  EXPECT_GT(+cfg->palettes[CFG_YEAR].x, +cfg->main_map.right);
  EXPECT_GT(+cfg->palettes[CFG_KUNI].y, +cfg->main_map.bottom);
  std::filesystem::remove_all(out);
}

}  // namespace
