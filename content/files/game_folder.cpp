// Scenario folders and files written straight onto the host.
#include "files/game_folder.h"

#include <fstream>

namespace content {

bool write_file(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

bool write_scenario_folder(const std::filesystem::path& dir, const char* title) {
  bool ok = true;
  for (const TableFile& t : table_files()) {
    const auto* p = static_cast<const uint8_t*>(t.table);
    ok = write_file(dir / t.name, std::span(p, static_cast<size_t>(t.size))) && ok;
  }
  ok = write_file(dir / SYSDAT_BIN, encode_scenario_sysdat()) && ok;
  ok = write_file(dir / TITLE_BIN, encode_title(title)) && ok;
  ok = write_file(dir / SYSTEM_BIN, encode_system(scenario_summary())) && ok;
  return ok;
}

SYSCFG_DATA default_layout(int screen_width, int screen_height) {
  // Frames of the era: the main frame's caption and menu, and the small caption and
  // border a floating palette adds to its client area.
  constexpr int kClientTop = 46, kClientLeft = 4;
  constexpr int kPaletteExtraW = 8, kPaletteExtraH = 20;
  // Client sizes of the palettes.
  constexpr int kCmdW = 91;                       // phase command palettes, upright
  constexpr int kIntelH = 87;                     // intelligence, lying (196 wide)
  constexpr int kKuniH = 60;                      // province (272 wide)
  constexpr int kDaimW = 368;                     // clan (60 high)
  constexpr int kYearH = 60;
  constexpr int kMsgH = 20;
  // The country map window: 640 x 475 inside its own frame.
  constexpr int kMapW = 648, kMapH = 503;

  SYSCFG_DATA c = default_syscfg();
  c.main_cmd_view = 1;  // command palette upright at the left
  c.sub_cmd_view = 0;
  c.main_window = {0, 0, screen_width, screen_height};
  const int map_left = kCmdW + kPaletteExtraW + 2;
  c.main_map = {map_left, 0, map_left + kMapW, kMapH};

  // The castle map in the column right of the country map, under the
  // intelligence palette, down to the message line.
  const int column = map_left + kMapW + 2;
  const int intel_bottom = kYearH + kIntelH + 2 * (kPaletteExtraH + 2) + 2;
  c.sub_map = {column, intel_bottom, screen_width - 2 * kClientLeft, screen_height - kClientTop - 32};

  auto place = [&](int k, int x, int y) {
    c.palettes[k].x = x;
    c.palettes[k].y = y;
  };
  // Upright command palette at the left, the country map beside it, the year and the
  // intelligence palette in the column right of the map, the clan and province
  // palettes under the map and the message line at the bottom of the screen.
  const int right = kClientLeft + map_left + kMapW + 2;
  const int below = kClientTop + kMapH + 2;
  const int row = kPaletteExtraH + 2;
  place(CFG_MAIN_CMD, kClientLeft, kClientTop);
  place(CFG_YEAR, right, kClientTop);
  place(CFG_SUB_CMD, right, kClientTop + kYearH + row);
  place(CFG_KUNI_INFO, right, kClientTop + kYearH + kIntelH + 2 * row);
  place(CFG_DAIM, kClientLeft + map_left, below);
  place(CFG_KUNI, kClientLeft + map_left + kDaimW + kPaletteExtraW + 2, below);
  place(CFG_MSG, kClientLeft + map_left, screen_height - kMsgH - kPaletteExtraH - 4);
  place(CFG_SIRO_DATA, right, kClientTop + kYearH + kIntelH + kKuniH + 3 * row);
  place(CFG_GUN_DATA, right, below);
  return c;
}

}  // namespace content
