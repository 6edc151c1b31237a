// What the country map takes from windows and commands that are built apart
// from it: the command phases' refreshers, the commands that take clicks on
// the map, and the castle map's view. Each is null until its owner fills it
// in; a null hook does nothing (the castle map view: no castle map).
#pragma once
#include <cstdint>

#include "platform/geometry.h"

struct ScreenHooks {
  // The command phases: the whole refresh after a province choice, the
  // province palette and the command palette.
  void (*senjutu_ope)() = nullptr;
  void (*disp_kuni_wind)() = nullptr;
  void (*disp_combar)() = nullptr;
  // Left clicks handed on with the point in map coordinates.
  void (*com_09_click)(TPoint mapPoint) = nullptr;
  void (*com_32_select_kuni)(TPoint mapPoint) = nullptr;
  // Right clicks ending a command.
  void (*com_09_end)() = nullptr;
  void (*com_56_end)() = nullptr;
  void (*com_57_end)() = nullptr;
  void (*com_58_end)() = nullptr;
  void (*com_59_end)() = nullptr;
  // The castle map window: false when it does not exist; else its client's
  // scroll position (left, top) and client size, in its picture's pixels.
  bool (*castle_map_view)(TRect& view) = nullptr;
};
extern ScreenHooks ScreenHook;

// The size of the castle map's picture: 4738 x 3522 until the castle map has
// loaded its picture (it writes its real size here).
extern int32_t SubMapWSize;
extern int32_t SubMapHSize;
