// The field battle's panels: the strip of five unit panels for each side, the
// combat strips that stand in their place while two units fight, the general
// panels of the posting window and the force lists, and the weather pictures
// behind them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "battle/battle_board.h"
#include "battle/battle_client.h"
#include "battle/field_view.h"
#include "platform/gfx/gdi.h"
#include "platform/msgbox.h"
#include "ui/bitmap8.h"
#include "ui/palette.h"
#include "ui/r7bitmap.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"
#include "world/text.h"

namespace {
// Places of the panel strips and the combat strips (canvas pixels).
constexpr int kTopStripY = 0, kBottomStripY = 370, kStripW = 634, kStripH = 68;
constexpr int kPanelBarX = 8, kPanelBarY = 19, kPanelBarW = 112, kPanelBarH = 15;
constexpr int kStripBarX = 217, kStripBarRight = 626;  // the last pixel of the strips' bar wells
constexpr int kStripSoldiersY = 15, kStripSpiritY = 39, kStripBarH = 13;
constexpr int kListStepX = 127, kListStepY = 68;
constexpr int kUnitPanelW = 127;                         // without a panel picture
constexpr int kTopPanelBottom = 44, kBottomPanelTop = 356, kBottomPanelBottom = 400;  // the panels' upper parts

constexpr TColor kLightRed{255, 0, 0};
constexpr TColor kLightGreen{0, 255, 0};
constexpr TColor kLightCyan{0, 255, 255};
constexpr TColor kLightYellow{255, 255, 0};

// The panel picture of a face number (0, 1, 2 side 0; 10, 12 side 1).
BitMap8* panel_face(int face) {
  // A number without a case, 11 among them, gives nullptr. Both callers test for that and then
  // draw only the text and bars.
  switch (face) {
    case 0: return BPanel[0];
    case 1: return BPanel[1];
    case 2: return BPanel[2];
    case 10: return BPanel[3];
    case 12: return BPanel[5];
    default: return nullptr;
  }
}

int general_war(uint16_t g) { return valid_general(g) ? B[g].war : 0; }
int general_intel(uint16_t g) { return valid_general(g) ? B[g].intel : 0; }
}  // namespace

const TFont& PanelFont() {
  static const TFont f(kFaceFixedGothic, 12);
  return f;
}

// ---- names and bars ------------------------------------------------------------------------

void busyo_name(int side, int entry, char* buffer, size_t size) {
  // The size is tested before the terminator is written. From there on, a bad side, entry or
  // general leaves the caller an empty string.
  if (size == 0) return;
  buffer[0] = 0;
  if (side < 0 || side > 1 || entry < 0 || entry >= BS_MAX) return;
  const BS_DATA& e = BS[side][entry];
  if (!valid_general(e.general)) return;
  // The copy takes a fixed 12 bytes and brings no terminator with it; the zeroed rest of the array
  // ends the string.
  char name[40] = {};
  std::memcpy(name, B[e.general].family, 12);
  ConvertName(name);
  const uint8_t status = B[e.general].status;
  // A split entry is shown by the cut name plus a suffix, and clan 255 decides which suffix.
  // Status 2 or 9 keeps the whole name even when the entry is split.
  if (e.split == 1 && status != 2 && status != 9) {
    name[8] = 0;  // the family part
    std::snprintf(buffer, size, "%s%s", name, DW[side].clan == 255 ? "一門衆" : "寄騎衆");
    return;
  }
  std::snprintf(buffer, size, "%s", name);
}

// The bar runs from x to x + length but stops at right, so large values all look the same. A
// length of 0 still draws a box with equal left and right edges, which is why callers test for
// zero where nothing should appear.
void clipped_bar(R7BitMap& canvas, int x, int y1, int y2, int length, int right, int color) {
  if (length < 0 || x > right) return;
  canvas.boxf(x, y1, std::min(x + length, right), y2, color);
}

// ---- the unit panels -----------------------------------------------------------------------

int unit_panel_width() { return BPanel[0] ? BPanel[0]->Width() : kUnitPanelW; }

int unit_panel_at(int x) {
  const int w = unit_panel_width();
  // Negative x must go first: division rounds toward zero, so -1 / 127 would count as panel 0.
  // With panels 127 wide, x = 300 gives unit 2.
  if (x < 0 || w <= 0 || x / w >= FRONT_UNITS) return -1;
  return x / w;
}

// Draws one unit's panel into the canvas and hands its three lines to SetButaiPanelText. It reads
// the unit's current state each time, so it must be called again after a change to soldiers, guns,
// spirit or the acted flag.
void BattleClient::disp_butai_panel(int side, int unit) {
  if (K_LEVEL == 0 || canvas == nullptr || side < 0 || side > 1 || unit < 0 || unit >= FRONT_UNITS) return;
  const int w = unit_panel_width(), h = BPanel[0] ? BPanel[0]->Height() : kStripH;
  const int x = unit * w, y = side == 1 ? kTopStripY : kBottomStripY;
  // Text slots 0..4 belong to side 1 at the top and 5..9 to side 0 at the bottom; disp_battle_wind
  // blanks all ten.
  const int panel = side == 1 ? unit : unit + 5;
  repaint({x, y, x + w, y + h});
  // WIN_COL is shared state: 2 while a side-1 panel is drawn, and back to 1 on both ways out. A
  // new return below this line has to reset it too.
  if (side == 1) WIN_COL = 2;
  const BS_DATA* g = unit_leader(side, unit);
  if (g == nullptr) {
    // An empty post shows the background again. The picture is read at the same coordinates as the
    // canvas, so the patch joins its surroundings.
    if (background) canvas->CopyBlock(x, y, *background, x, y, w, h);
    SetButaiPanelText(panel, "", "", "", kPanelInkBlack);
    WIN_COL = 1;
    return;
  }
  const int base = side == 0 ? 0 : 10;
  const uint8_t ink = g->acted ? kPanelInkLightRed : kPanelInkWhite;
  // An acted unit takes face 2 or 12, the others 0 or 10.
  if (const BitMap8* face = panel_face(g->acted ? base + 2 : base)) canvas->CopyBlock(x, y, *face, 0, 0, w, h);
  // The bars: soldiers, guns, and the spirit over its ceiling, each kept inside the box.
  const int u = x + kPanelBarX, v = y + kPanelBarY, right = u + kPanelBarW - 1;
  canvas->boxf(u, v, u + kPanelBarW, v + kPanelBarH, kBasicBlack);
  // One pixel stands for five soldiers. For unit 0 the bar starts at x = 9 and may reach 119, so
  // 400 soldiers end at 89 while 600 would end at 129 and are cut at 119.
  clipped_bar(*canvas, u + 1, v + 1, v + 4, g->soldiers / 5, right, kBasicGreen);
  if (g->guns > 0) clipped_bar(*canvas, u + 1, v + 6, v + 9, g->guns / 5, right, kBasicCyan);
  // The ceiling is drawn first and the spirit over it, so the red left showing is the spirit lost.
  // With a ceiling of 120 and a spirit of 90, red reaches 40 pixels and yellow covers 30 of them.
  clipped_bar(*canvas, u + 1, v + 11, v + 14, g->spirit_max / 3, right, kBasicRed);
  if (g->spirit != 0) clipped_bar(*canvas, u + 1, v + 11, v + 14, g->spirit / 3, right, kBasicYellow);
  char name[40], line2[50], line3[50];
  busyo_name(side, BT[side][unit].entry, name, sizeof name);
  std::snprintf(line2, sizeof line2, "軍 %2d 知 %2d 戦 %3d", general_war(g->general) / 10,
                general_intel(g->general) / 10, int(g->spirit));
  // Soldiers and guns are stored in tens: a stored 85 is written as 850, while the bars use the
  // stored number.
  std::snprintf(line3, sizeof line3, "兵士%4d  鉄砲%4d", int(g->soldiers) * 10, int(g->guns) * 10);
  SetButaiPanelText(panel, name, line2, line3, ink);
  WIN_COL = 1;
}

// Only asks for a repaint of the panel's upper part; the canvas is not touched. Code 130 means
// side 1, unit 2, in the top strip. Detached units have no panel and are turned away.
void BattleClient::xor_butai_panel(uint8_t code) {
  if (K_LEVEL == 0 || code == BT_NONE || code % 128 >= UNIT_DETACHED) return;
  const int w = unit_panel_width(), x = w * (code % 128);
  repaint(code >= 128 ? TRect{x, 0, x + w, kTopPanelBottom} : TRect{x, kBottomPanelTop, x + w, kBottomPanelBottom});
}

// ---- the combat strips ---------------------------------------------------------------------

void BattleClient::disp_battle_wind(int s, int t, int e, int et, int) {
  if (K_LEVEL == 0) return;
  for (int p = 0; p < 10; ++p) SetButaiPanelText(p, "", "", "", kPanelInkBlack);
  const uint8_t own = s >= 0 && s < 2 && t >= 0 && t < BT_MAX ? BT[s][t].entry : BT_NONE;
  const uint8_t other = e >= 0 && e < 2 && et >= 0 && et < BT_MAX ? BT[e][et].entry : BT_NONE;
  // The lower strip always belongs to side 0, so the two entries are swapped when the acting side
  // s is not 0.
  disp_battle_sub(s == 0 ? own : other, s == 0 ? other : own);
  if (IsWindow()) Invalidate(false);
}

void BattleClient::disp_battle_sub(uint8_t a, uint8_t b) {
  if (K_LEVEL == 0 || canvas == nullptr) return;
  if (board_picture) {
    canvas->CopyBlock(0, kTopStripY, *board_picture, 0, 0, 0, 0);
    canvas->CopyBlock(0, kBottomStripY, *board_picture, 0, 0, 0, 0);
  }
  // Side 1 goes to the top strip and text slot 0, side 0 to the bottom strip and slot 1.
  const struct {
    int side;
    uint8_t entry;
    int y, color;
  } strips[2] = {{1, b, kTopStripY, kBasicRed}, {0, a, kBottomStripY, kBasicBlue}};
  for (const auto& st : strips) {
    // A missing fighter blanks its own text and gets no bar, while the other strip is still drawn.
    if (st.entry >= BS_MAX || BS[st.side][st.entry].general == BS_NONE) {
      SetBattleText(st.side == 1 ? 0 : 1, "", "", "");
      continue;
    }
    const BS_DATA& g = BS[st.side][st.entry];
    char name[40], soldiers[50], spirit[50];
    busyo_name(st.side, st.entry, name, sizeof name);
    std::snprintf(soldiers, sizeof soldiers, "兵士 %4d", int(g.soldiers) * 10);
    // Two soldiers to a pixel here. The well allows 626 - 217 = 409, so from 818 stored soldiers
    // upward the bar is full and only the number tells units apart.
    clipped_bar(*canvas, kStripBarX, st.y + kStripSoldiersY, st.y + kStripSoldiersY + kStripBarH, g.soldiers / 2,
                kStripBarRight, st.color);
    std::snprintf(spirit, sizeof spirit, "戦意 %4d", int(g.spirit));
    // Spirit is one pixel a point. Zero is skipped because clipped_bar would still draw its
    // starting edge.
    if (g.spirit != 0)
      clipped_bar(*canvas, kStripBarX, st.y + kStripSpiritY, st.y + kStripSpiritY + kStripBarH, g.spirit,
                  kStripBarRight, st.color);
    SetBattleText(st.side == 1 ? 0 : 1, name, soldiers, spirit);
  }
  repaint({0, kTopStripY, kStripW, kTopStripY + kStripH});
  repaint({0, kBottomStripY, kStripW, kBottomStripY + kStripH});
}

// Undoes disp_battle_wind: the strip texts go first, then each unit panel is redrawn over the
// strips and sets its own text again.
void BattleClient::erase_battle_wind() {
  if (K_LEVEL == 0) return;
  SetBattleText(0, "", "", "");
  SetBattleText(1, "", "", "");
  for (int k = 0; k < FRONT_UNITS; ++k) {
    disp_butai_panel(0, k);
    disp_butai_panel(1, k);
  }
}

// ---- the weather pictures ------------------------------------------------------------------

bool BattleClient::load_background(const char* file, const char* shown, const char* caption) {
  // The new picture is loaded before the old one is deleted, so a failed load keeps the present
  // background and returns false. After release() the member owns the picture.
  std::unique_ptr<BitMap8> pic(LoadPattern(file, GlobalPalette));
  if (!pic) {
    ::MessageBox(GetHandle(), shown, caption, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  delete background;
  background = pic.release();
  return true;
}

// Changes the canvas only; the caller has to ask for the repaint.
void BattleClient::put_background_strips() {
  if (canvas == nullptr || background == nullptr) return;
  canvas->CopyBlock(0, kTopStripY, *background, 0, kTopStripY, kStripW, kStripH);
  canvas->CopyBlock(0, kBottomStripY, *background, 0, kBottomStripY, kStripW, kStripH);
}

// ---- the general panels --------------------------------------------------------------------

void disp_busyo_panel(TDC& dc, int x, int y, int side, int entry, int mode) {
  if (side < 0 || side > 1 || entry < 0 || entry >= BS_MAX) return;
  const BS_DATA& e = BS[side][entry];
  if (e.general == BS_NONE) return;
  // Later tests win: the unit number gives 0..5 or 6, a fate overrides it with 7 or 8, and a
  // spirit of 0 overrides both with 9. A fate of 3 is held to 2 and gives 8.
  int label = e.unit < 6 ? e.unit : 6;
  if (e.fate != 0) label = 6 + std::min<int>(e.fate, 2);
  if (e.spirit == 0) label = 9;
  char name[40], line[80];
  busyo_name(side, entry, name, sizeof name);
  std::snprintf(line, sizeof line, "%14s %2s", name, BUTAI_NAME[label]);
  const int base = side == 0 ? 0 : 10;
  int face = base;
  TColor ink = TColor::White;
  // Mode 0 serves the posting window: red marks each general whose label is not 6. In other modes
  // red means acted, and face 1 marks side 0's unacted generals with another label.
  if (mode == 0) {
    if (label != 6) face = base + 2, ink = kLightRed;
  } else if (e.acted) {
    face = base + 2, ink = kLightRed;
  } else if (side == 0 && label != 6) {
    face = 1;
  }
  if (BitMap8* p = panel_face(face))
    p->Display(dc, 0, 0, p->Width() - 1, p->Height() - 1, x, y, x + p->Width() - 1, y + p->Height() - 1);
  dc.SelectObject(PanelFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(ink);
  dc.TextOut(x + 8, y + 7, line);
  // The bars, each kept inside the black box.
  const int right = x + 120;
  // FillRect leaves out the right edge, so the bar ends at x + 119 at most and one black pixel of
  // the box remains. A length of 0 still fills one pixel.
  auto bar = [&](int top, int length, TColor c) {
    dc.FillRect(TRect{x + 9, top, std::min(x + 10 + length, right), top + 4}, c);
  };
  dc.FillRect(TRect{x + 8, y + 19, x + 121, y + 35}, TColor::Black);
  bar(y + 20, e.soldiers / 5, kLightGreen);
  if (e.guns > 0) bar(y + 25, e.guns / 5, kLightCyan);
  bar(y + 30, e.spirit_max / 3, kLightRed);
  if (e.spirit != 0) bar(y + 30, e.spirit / 3, kLightYellow);
  dc.SetTextColor(TColor::Black);
  std::snprintf(line, sizeof line, "軍 %2d 知 %2d 戦 %3d", general_war(e.general) / 10, general_intel(e.general) / 10,
                int(e.spirit));
  dc.TextOut(x + 8, y + 36, line);
  std::snprintf(line, sizeof line, "兵士%4d  鉄砲%4d", int(e.soldiers) * 10, int(e.guns) * 10);
  dc.TextOut(x + 8, y + 50, line);
}

// Lists entries 0..11 in three rows of four: row 1, column 2 is entry 6, drawn at x + 254, y + 68.
// WIN_COL is 1 again afterwards.
void disp_buslst_wind(TDC& dc, int x, int y, int side, int mode) {
  WIN_COL = side == 1 ? 2 : 1;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) disp_busyo_panel(dc, x + kListStepX * j, y + kListStepY * i, side, j + 4 * i, mode);
  WIN_COL = 1;
}
