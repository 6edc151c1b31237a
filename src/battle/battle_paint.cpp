// What the battle window paints: the canvas, and over it in the siege view the
// corps panels' texts, the castle's values, the two message lines and, for the
// player's attack, his money and the prices of betrayal and encirclement.
#include <cstdio>
#include <cstring>

#include "battle/battle_client.h"
#include "battle/field_board.h"
#include "battle/siege_rules.h"
#include "platform/gfx/gdi.h"
#include "ui/r7bitmap.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"
#include "world/text.h"

namespace {
constexpr TColor kLightRed{255, 0, 0};

// The fonts are built on first use and then kept, so repainting does not create them again.
const TFont& small_font() {
  static const TFont f(kFaceFixedGothic, 12);
  return f;
}
const TFont& big_font() {
  static const TFont f(kFaceFixedGothic, 20);
  return f;
}

// The buffer is cleared whole, so it must be larger than the 12 name bytes for the text to end
// properly.
void shown_name(char* out, size_t size, uint16_t general) {
  std::memset(out, 0, size);
  if (valid_general(general)) std::memcpy(out, B[general].family, 12);
  ConvertName(out, size);
}

void text_at(TDC& dc, int x, int y, const char* text, TColor color) {
  dc.SetTextColor(color);
  dc.TextOut(x, y, text);
}

void GundanText(TDC& dc, int x, int y, int side, int group) {
  const BS_DATA& lead = BS[side][4 * group];
  if (lead.general == BS_NONE) return;
  char name[40], line[120];
  shown_name(name, sizeof name, lead.general);
  // The corps is found through its leader, and an empty group has already returned above.
  const uint16_t corps = valid_general(lead.general) ? B[lead.general].corps : NONE16;
  std::snprintf(line, sizeof line, "%12s 軍団 戦意 %3d 軍事 %2d 知謀 %2d", name, int(lead.spirit),
                int(gund_gunji(corps)), int(gund_chibou(corps)));
  dc.SelectObject(GameFont());
  // The heading turns red when the leader's spirit has run out.
  text_at(dc, x + 2, y + 1, line, lead.spirit != 0 ? TColor::White : kLightRed);
  dc.SelectObject(small_font());
  for (int i = 0; i < 4; ++i) {
    const BS_DATA& e = BS[side][4 * group + i];
    if (e.general == BS_NONE) continue;
    shown_name(name, sizeof name, e.general);
    std::snprintf(line, sizeof line, "%12s %4d", name, int(e.soldiers) * 10);
    // Two columns of two rows: entry 3 stands 192 to the right of the panel's corner and 38 below
    // it. Red marks a general with fate 2, whom phase_89 will delete.
    text_at(dc, x + 48 + 144 * (i / 2), y + 24 + 14 * (i % 2), line, e.fate == 2 ? kLightRed : TColor::White);
  }
}

void SiroDataText(TDC& dc) {
  if (!valid_castle(SIRO)) return;
  const SIRO_DATA& s = S[SIRO];
  char castle[8] = {}, side[16] = {}, line[80];
  std::memcpy(castle, s.name, 7);
  std::strncpy(side, DW[DEF].name, sizeof side - 1);
  const size_t n = std::strlen(side);
  // Cuts the two-byte suffix that set_gun_name added, so that the house suffix can follow the bare
  // family name. Independents have none and are printed without it.
  if (n >= 2 && std::strcmp(side + n - 2, "軍") == 0) side[n - 2] = 0;
  dc.SelectObject(GameFont());
  dc.SetTextColor(TColor::White);
  if (std::strcmp(DW[DEF].name, "独立勢力") == 0)
    std::snprintf(line, sizeof line, "%6s城 %s  ", castle, side);
  else
    std::snprintf(line, sizeof line, "%6s城 %s家", castle, side);
  dc.TextOut(12, 104, line);
  std::snprintf(line, sizeof line, "+%2d", int(s.defence));
  dc.TextOut(232, 104, line);
  std::snprintf(line, sizeof line, "%2d", int(s.level));
  dc.TextOut(40, 121, line);
  std::snprintf(line, sizeof line, "%3d", int(s.provisions));
  dc.TextOut(160, 121, line);
  std::snprintf(line, sizeof line, "%3d", int(s.town));
  dc.TextOut(224, 121, line);
}

void KojoText(TDC& dc, const char* line0, const char* line1) {
  dc.SelectObject(GameFont());
  dc.SetTextColor(TColor::White);
  const bool one = line0[0] != 0, two = line1[0] != 0;
  // Two messages get fixed columns. A single one is centred on x 321 at four pixels per byte to
  // each side, so 20 bytes start at 241.
  if (one && two) {
    dc.TextOut(60, 190, line0);
    dc.TextOut(300, 190, line1);
  } else if (one || two) {
    const char* t = one ? line0 : line1;
    dc.TextOut(321 - int(std::strlen(t)) * 4, 190, t);
  }
}

// The field: the ground under the board (the band between the panel strips
// in the field view), the board, then the panels' texts.
void paint_field(BattleClient& c, TDC& dc, TRect& rect) {
  // The order matters: ground, then board, then the canvas onto the window. The panel texts go
  // straight to the window and would be covered if drawn earlier.
  R7BitMap& canvas = *c.canvas;
  if (c.paint_mode == 1)
    canvas.boxf(0, 68, 633, 369, kBasicGreen);
  else
    canvas.boxf(0, 0, 639, 439, kBasicGreen);
  c.board->Display();
  canvas.Display(dc, rect);
  if (c.paint_mode != 1) return;
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(small_font());
  for (int p = 0; p < 10; ++p) {
    // Five panels to a row, 128 pixels apart, the first five at the top and the rest at 370. Panel
    // 7 stands at x 256, y 370.
    const int x = (p % 5) * 128, y = p < 5 ? 0 : 370;
    const MsButaiPanelText& t = c.panel_text[p];
    text_at(dc, x + 8, y + 7, t.text[0], t.color ? kLightRed : TColor::White);
    text_at(dc, x + 8, y + 36, t.text[1], TColor::White);
    text_at(dc, x + 8, y + 50, t.text[2], TColor::White);
  }
}
}  // namespace

void BattleClient::Paint(TDC& dc, bool, TRect& rect) {
  if (paint_mode == 0 || canvas == nullptr) return;
  RealizeGlobalPalette(dc);
  // Modes 1 and 4 need a board. Without one they fall through and show the bare canvas.
  if ((paint_mode == 1 || paint_mode == 4) && board) {
    paint_field(*this, dc, rect);
    return;
  }
  canvas->Display(dc, rect);
  // The texts below belong to the siege view, mode 2; other modes end with the canvas.
  if (paint_mode != 2) return;
  dc.SetBkMode(TRANSPARENT);
  // The defender's three corps stand at the upper right and the attacker's at the lower left, 60
  // pixels apart.
  for (int g = 0; g < 3; ++g) GundanText(dc, 275, 5 + 60 * g, DEF, g);
  for (int g = 0; g < 3; ++g) GundanText(dc, 10, 217 + 60 * g, ATK, g);
  SiroDataText(dc);
  KojoText(dc, kojo_msg[0], kojo_msg[1]);
  // Shown only to an attacking player. The validity test keeps D from being indexed when nobody
  // plays.
  if (DW[ATK].clan == USR && valid_clan(USR)) {
    char line[32];
    dc.SelectObject(big_font());
    dc.SetTextColor(TColor::White);
    std::snprintf(line, sizeof line, "%6ld", long(D[USR].money));
    dc.TextOut(128, 154, line);
    dc.SelectObject(GameFont());
    // Both prices are asked for at each painting, so they follow the state of the battle without
    // being stored.
    std::snprintf(line, sizeof line, "%d", int(naio_hiyou()));
    dc.TextOut(462, 250, line);
    std::snprintf(line, sizeof line, "%d", int(houi_hiyou(ATK)));
    dc.TextOut(534, 250, line);
  }
}
