// SYSCFG.SCF, the window layout kept with every save slot and the default in ".\SYS\".
#include <cstring>

#include "world/file_bytes.h"
#include "world/game_files.h"

namespace {

// Coordinates further out than this are no screen's: the file is damaged.
constexpr int32_t kCoordLimit = 32767;

// The limit is inclusive on both sides and symmetric, so -32767 passes and -32768 does not.
bool coord_ok(int32_t v) { return v >= -kCoordLimit && v <= kCoordLimit; }

// Returns an empty string when the rectangle is acceptable, else the reason with the given name in
// front. An all-zero rectangle passes as a special case; any other needs left < right and top <
// bottom strictly, so {10, 10, 10, 50} is refused for its zero width.
std::string check_rect(const CFG_RECT& r, const char* name) {
  if (!coord_ok(r.left) || !coord_ok(r.top) || !coord_ok(r.right) || !coord_ok(r.bottom))
    return std::string(name) + " lies outside any screen";
  const bool zero = r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
  if (!zero && (r.left >= r.right || r.top >= r.bottom)) return std::string(name) + " is not a rectangle";
  return {};
}

}  // namespace

// Gives the reason for the first rule broken, or an empty string when the layout is acceptable.
// The size has to be tested first, because the copy below reads a whole SYSCFG_DATA from the span.
std::string check_syscfg(std::span<const uint8_t> bytes) {
  if (bytes.size() != sizeof(SYSCFG_DATA)) return size_reason(bytes.size(), sizeof(SYSCFG_DATA));
  SYSCFG_DATA c;
  std::memcpy(&c, bytes.data(), sizeof c);
  if (c.main_cmd_view > 1) return "command palette layout " + std::to_string(c.main_cmd_view) + " (0 or 1)";
  if (c.sub_cmd_view > 1) return "intelligence palette layout " + std::to_string(c.sub_cmd_view) + " (0 or 1)";
  if (c.sub_map_view != 0 && c.sub_map_view != 1)
    return "castle map size " + std::to_string(c.sub_map_view) + " (0 or 1)";
  // Two values share this number: the high nibble may be 0 to 2 and the low nibble 0 or 1. The
  // range test alone is not enough: 0x12 lies below 0x21 but fails on its low nibble, and is
  // reported in decimal as 18.
  if (c.ev_position < 0 || c.ev_position > 0x21 || (c.ev_position >> 4) > 2 || (c.ev_position & 0x0F) > 1)
    return "event picture place " + std::to_string(c.ev_position);
  for (auto [r, name] : {std::pair{&c.main_window, "main window"}, std::pair{&c.main_map, "country map"},
                         std::pair{&c.sub_map, "castle map"}}) {
    std::string why = check_rect(*r, name);
    if (!why.empty()) return why;
  }
  for (int k = 0; k < CFG_PALETTES; ++k) {
    const CFG_PALETTE& p = c.palettes[k];
    // Flags outside this range may hold any value here, since read_syscfg clears them; the
    // coordinates are checked for every palette.
    const bool carried = k >= CFG_SUB_CMD && k <= CFG_YEAR;  // the other flags are ignored
    if (carried && p.open > 1) return "palette " + std::to_string(k) + " open flag " + std::to_string(p.open);
    if (!coord_ok(p.x) || !coord_ok(p.y)) return "palette " + std::to_string(k) + " lies outside any screen";
  }
  return {};
}

// Drops the reason for a refusal; a caller that wants to show it must ask check_syscfg.
std::optional<SYSCFG_DATA> read_syscfg(std::span<const uint8_t> bytes) {
  if (!check_syscfg(bytes).empty()) return std::nullopt;
  SYSCFG_DATA c;
  std::memcpy(&c, bytes.data(), sizeof c);
  // Only the intelligence, message, province, clan and year palettes reopen by themselves.
  for (int k = 0; k < CFG_PALETTES; ++k)
    if (k < CFG_SUB_CMD || k > CFG_YEAR) c.palettes[k].open = 0;
  return c;
}

// Clears the same open flags as read_syscfg, in a copy, so the caller's layout stays as it was.
std::vector<uint8_t> encode_syscfg(const SYSCFG_DATA& cfg) {
  SYSCFG_DATA c = cfg;
  for (int k = 0; k < CFG_PALETTES; ++k)
    if (k < CFG_SUB_CMD || k > CFG_YEAR) c.palettes[k].open = 0;
  return record_bytes(c);
}

// The window rectangles stay all zero, which check_rect accepts, so this layout passes
// check_syscfg.
SYSCFG_DATA default_syscfg() {
  SYSCFG_DATA c{};
  c.sub_map_view = 1;
  for (int k = CFG_SUB_CMD; k <= CFG_YEAR; ++k) c.palettes[k].open = 1;
  return c;
}
