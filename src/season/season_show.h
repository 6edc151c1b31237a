// The season loop's calls on the screen, each skipped while its hook is empty.
#pragma once
#include <cstdint>

#include "season/season_flow.h"

namespace season_show {
// Province colouring modes of the country map.
inline constexpr uint16_t kByControl = 1;
inline constexpr uint16_t kPlain = 3;

inline void message(const char* text) {
  if (season_hooks().disp_msg) season_hooks().disp_msg(text);
}
inline void wait(int n) {
  if (season_hooks().msg_wait) season_hooks().msg_wait(n);
}
inline void effect(int n) {
  if (season_hooks().play_vbeep) season_hooks().play_vbeep(n);
}
inline void music(int n) {
  if (season_hooks().play_music) season_hooks().play_music(n);
}
inline void palettes() {
  if (season_hooks().disp_senryaku) season_hooks().disp_senryaku();
}
inline void year() {
  if (season_hooks().disp_nendo_wind) season_hooks().disp_nendo_wind();
}
inline void colour(uint8_t clan, uint16_t mode) {
  if (season_hooks().kuni_color_set) season_hooks().kuni_color_set(clan, mode);
}
}  // namespace season_show
