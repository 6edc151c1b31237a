// What the player sees of the field battle: which pieces show on the board,
// the bars of the panels cut to their boxes, the generals' names in battle
// and the general panels of the posting window and the force lists.
#pragma once
#include <cstddef>
#include <cstdint>

#include "battle/battle_state.h"

class TDC;
class TFont;
class R7BitMap;

// Whether the piece in cell (r, c) of the grid shows: side 0's always; side 1's
// front units on a clear day; side 1's detached unit, and in fog any of side
// 1's, only when a side-0 unit stands one column nearer to column 7 in its row
// or a neighbouring row of the field.
bool piece_shown(const uint8_t (&grid)[SJM_ROWS][SJM_COLS], int r, int c);

// The frame of a unit's piece for its leader's spirit: 0 up to 40, then one more
// for every ten to 5 above 80.
int spirit_frame(int spirit);

// A bar of `length` pixels from x to the right, cut at `right` (the last pixel
// it may fill); nothing for a length of 0 or less.
void clipped_bar(R7BitMap& canvas, int x, int y1, int y2, int length, int right, int color);

// The name a general of the battle goes by: his name (family name first, as the
// game shows it), or for the second half of a split general his family name
// with "一門衆" (an independent side) or "寄騎衆" (a clan's side).
void busyo_name(int side, int entry, char* buffer, size_t size);

// One general panel at (x, y) of dc. Mode 0: the posting window (a reserve
// general or a posted one); any other mode: the force lists (acted or not).
void disp_busyo_panel(TDC& dc, int x, int y, int side, int entry, int mode);
// The side's twelve general panels, four across and three down.
void disp_buslst_wind(TDC& dc, int x, int y, int side, int mode);

// The width of one unit panel in the panel strips (that of the panel picture),
// and the front unit whose panel is drawn under x of a strip, -1 for none.
int unit_panel_width();
int unit_panel_at(int x);

// The small fixed font of the panels' texts.
const TFont& PanelFont();

// Text colours of the unit panels.
inline constexpr uint8_t kPanelInkBlack = 0, kPanelInkWhite = 1, kPanelInkLightRed = 2;

// Panel pictures of the field view (BPanel), by index.
inline constexpr int kPanelPictures[6] = {67, 68, 69, 70, 0, 71};
