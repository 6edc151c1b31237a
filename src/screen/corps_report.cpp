// The corps report palette: one line per general and the corps' totals.
#include "screen/corps_report.h"

#include <cstdio>
#include <cstring>

#include "platform/gfx/gdi.h"
#include "screen/castle_report.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"

// Formats and draws the corps report. disp_gundan_report reads a corps and its four member slots,
// general_line turns each general into text and a colour code, and SetInfoText stores both for
// PaintText to draw later. The palette's open flag and place live in globals handed to
// PaletteFrame, and report_place settles a first place before the frame is built.
GunDataPalette* GunDataPal = nullptr;
uint8_t GunDataPalFlag = 0;
TPoint GunDataPalPos;
GAME_STATE(GunDataPalFlag, GunDataPalPos);

namespace {

// A place of (0, 0) means none is saved yet, so a palette left exactly there is placed anew. The
// result refers to the global itself, because the frame is given its address.
TPoint& report_place() {
  if (GunDataPalPos == TPoint(0, 0)) {
    if (SiroDataPalFlag)
      GunDataPalPos = SiroDataPalPos;
    else if (MainWin)
      GunDataPalPos = MainWin->GetWindowRect().TopLeft();
  }
  return GunDataPalPos;
}

// A general's line and its colour code; the owner clan's head is cyan.
int general_line(uint16_t general, uint8_t owner, char (&out)[GUN_TEXT_BYTES]) {
  const BUSYO_DATA& b = B[general];
  char age[4] = "--", loyalty[4] = "--", stipend[8] = "----";
  // Age is known for status 0 and 1, loyalty and stipend for status 0 alone; otherwise the dashes
  // stay, as wide as the numbers they replace.
  if (b.status == 0 || b.status == 1) std::snprintf(age, sizeof age, "%2d", b.age);
  if (b.status == 0) {
    std::snprintf(loyalty, sizeof loyalty, "%2d", b.loyalty / 10);
    std::snprintf(stipend, sizeof stipend, "%4d", b.stipend);
  }
  // Abilities are cut, not rounded, to a tenth (95 shows as 9), while soldiers and guns are held
  // in tens (250 shows as 2500).
  std::snprintf(out, sizeof out, "%12s %2s %2s %2d %2d %2d %4s %6u %6u", busyo_name(general).c_str(), age, loyalty,
                b.war / 10, b.intel / 10, b.politics / 10, stipend, unsigned(b.soldiers) * 10u,
                unsigned(b.guns) * 10u);
  ConvertName(out);
  // Tested before the status, so a head whose status is 1 is cyan and not yellow. valid_clan must
  // come before D is indexed.
  if (owner != NONE8 && valid_clan(owner) && D[owner].head == general) return GUN_CYAN;
  return b.status == 1 ? GUN_YELLOW : GUN_WHITE;
}

}  // namespace

TColor gun_data_color(int code) {
  switch (code) {
    case GUN_CYAN: return TColor(0, 255, 255);
    case GUN_YELLOW: return TColor(255, 255, 0);
    default: return TColor::White;
  }
}

GunDataClient::GunDataClient(TWindow* parent, const char* title, TModule* module)
    : PaletteClient(parent, title, module, GUN_DATA_BG, GUN_DATA_BG_FAIL, GUN_DATA_BG_CAPTION) {}

void GunDataClient::SetInfoText(int line, const char* text, int colorCode) {
  // A refused call leaves the line's former text and colour in place. A text of 159 bytes still
  // fits with its terminator, which is what lets strcpy go unchecked.
  if (line < 0 || line >= GUN_DATA_LINES || !text || std::strlen(text) >= size_t(GUN_TEXT_BYTES)) return;
  std::strcpy(lines_[line], text);
  colors_[line] = gun_data_color(colorCode);
}

// The owner is found through the corps' own record and not through the castle argument. An invalid
// corps changes no line.
void GunDataClient::disp_gundan_report(int castle, int corps) {
  if (!valid_corps(unsigned(corps))) return;
  const GUNDAN_DATA& g = G[corps];
  // The owner of the castle the corps is stationed at.
  const uint8_t owner = valid_castle(g.castle) ? S[g.castle].owner : NONE8;
  (void)castle;
  for (int slot = 0; slot < 4; ++slot) {
    const uint16_t general = g.members[slot];
    if (!valid_general(general)) {
      // An empty slot is written too, so that filling the report again cannot leave a former
      // general on the line.
      SetInfoText(slot + 1, GUN_EMPTY_LINE, GUN_WHITE);
      continue;
    }
    char line[GUN_TEXT_BYTES];
    const int color = general_line(general, owner, line);
    SetInfoText(slot + 1, line, color);
  }
  char totals[GUN_TEXT_BYTES];
  const auto c = uint16_t(corps);
  // The padding matches GUN_EMPTY_LINE: 8 spaces, 3 digits, 6 spaces, 3 digits and a space put the
  // first ability at offset 21 in both.
  std::snprintf(totals, sizeof totals, "        %3u      %3u %2d %2d %2d ---- %6u %6u", unsigned(g.morale),
                unsigned(g.fatigue), gund_gunji(c), gund_chibou(c), gund_seiji(c), unsigned(gundan_heisi(c)) * 10u,
                unsigned(gundan_teppo(c)) * 10u);
  SetInfoText(5, totals, GUN_WHITE);
}

void GunDataClient::PaintText(TDC& dc) {
  for (int i = 1; i < GUN_DATA_LINES; ++i) {
    dc.SetTextColor(colors_[i]);
    dc.TextOut(GUN_TEXT_X, GUN_TEXT_Y[i], lines_[i]);
  }
}

// report_place runs while the base's arguments are evaluated, so the frame's constructor already
// finds the default place in GunDataPalPos.
GunDataPalette::GunDataPalette(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                               int captionHeight, bool popupPalette, TModule* module)
    : PaletteFrame(GunDataPal, GunDataPalFlag, &report_place(), GUN_DATA_CLIENT, {0, 0}, parent, title,
                   client ? client : new GunDataClient(nullptr), shrinkToClient, captionHeight, popupPalette,
                   module) {}

// Null when the palette was given a client of another type.
GunDataClient* GunDataPalette::Client() const { return dynamic_cast<GunDataClient*>(GetClientWindow()); }
