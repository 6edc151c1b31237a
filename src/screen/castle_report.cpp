// The castle report palette: its picture, its lines and its corps buttons.
#include "screen/castle_report.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/gfx/gdi.h"
#include "platform/msgbox.h"
#include "screen/corps_report.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"

// Builds and shows the report on one castle. disp_siro_report reads the castle's record into a
// composed picture, seven text lines and three corps rows. SetupWindow then copies the rows to the
// buttons, so the fill has to come before the window is made. Painting uses only what was stored,
// but a click on a corps button reads the garrison again and opens the corps report. The palette
// pointer, its open flag and its saved place are globals that the castle map also uses to replace
// an open report.
SiroDataPalette* SiroDataPal = nullptr;
uint8_t SiroDataPalFlag = 0;
TPoint SiroDataPalPos;
GAME_STATE(SiroDataPalFlag, SiroDataPalPos);
bool (*KuniInfoPalPlace)(TPoint& pos) = nullptr;

namespace {

// "%6s家" of the owner clan's head, or the independents' name.
std::string owner_text(uint8_t owner) {
  if (owner == NONE8) return "独立勢力";
  // An owner that is no valid clan still goes through the name lookup, with NONE16 as its head.
  const uint16_t head = valid_clan(owner) ? D[owner].head : NONE16;
  char buf[SIRO_TEXT_BYTES];
  std::snprintf(buf, sizeof buf, "%6s家", ConvertName(family_name(head)).c_str());
  return buf;
}

// The text of a filled garrison slot.
std::string corps_row(uint8_t owner, uint16_t corps) {
  const GUNDAN_DATA& g = G[corps];
  const std::string leader = busyo_name(g.members[0]);
  char buf[SIRO_TEXT_BYTES];
  if (owner == NONE8) {
    std::snprintf(buf, sizeof buf, "%12s勢力 %3d %2d", leader.c_str(), g.morale, g.fatigue);
  } else {
    // The submitted flag wins over a home clan, so a corps with both shows the first mark. The
    // blank mark is two spaces wide to keep the column.
    const char* mark = (g.flags & GF_SUBMITTED) ? "臣" : g.home_clan != NONE8 ? "援" : "  ";
    std::snprintf(buf, sizeof buf, "%12s軍団 %3d %2d %2s", leader.c_str(), g.morale, g.fatigue, mark);
  }
  return ConvertName(std::string_view(buf));
}

// Returns the saved place by reference, because the frame is handed its address. A place of (0, 0)
// counts as not saved, and only then is the province palette asked; if it has none to give, (0, 0)
// stands.
TPoint& report_place() {
  if (SiroDataPalPos == TPoint(0, 0) && KuniInfoPalPlace) {
    TPoint at;
    if (KuniInfoPalPlace(at)) SiroDataPalPos = at;
  }
  return SiroDataPalPos;
}

}  // namespace

SiroDataClient::SiroDataClient(TWindow* parent, const char* title, TModule* module)
    : PaletteClient(parent, title, module, SIRO_DATA_BG, SIRO_DATA_BG_FAIL, SIRO_DATA_BG_CAPTION) {
  for (int i = 0; i < SIRO_CORPS_ROWS; ++i) {
    static const char* const kCaption[SIRO_CORPS_ROWS] = {"g1", "g2", "g3"};
    const TPoint at = SIRO_CORPS_BUTTON_AT[i];
    buttons_[i] = new MButton(this, SIRO_CORPS_BUTTON_ID + i, kCaption[i], at.x, at.y, SIRO_CORPS_BUTTON.cx,
                              SIRO_CORPS_BUTTON.cy);
    // The type bits are cleared before owner-draw is set, since they hold one value and not
    // separate flags. Owner-draw is what makes the buttons send WM_DRAWITEM, which EvDrawItem
    // answers.
    buttons_[i]->Attr.Style = (buttons_[i]->Attr.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
  }
  // The picture takes the game's colours whether or not the background loaded.
  report_ = new BitMap8(SIRO_DATA_CLIENT.cx, SIRO_DATA_CLIENT.cy);
  const BitMap8* bg = Background();
  if (GlobalPalette)
    report_->SetPalette(0, *GlobalPalette, 0, 256);
  else if (bg)
    report_->SetPalette(0, *bg, 0, 256);
  // The background goes in at y 98, below the castle picture that disp_siro_report later puts at
  // the top of the same bitmap.
  if (bg) report_->MultiBlt(0, SIRO_DATA_BG_AT.x, SIRO_DATA_BG_AT.y, *bg, 0, 0, 0);
}

SiroDataClient::~SiroDataClient() {
  // The corps report was opened with this client as its parent, so it goes before the client does.
  if (GunDataPalFlag && GunDataPal) delete GunDataPal;
  delete report_;
  report_ = nullptr;
}

void SiroDataClient::SetInfoText(int line, const char* text) {
  // A refused text leaves the line as it was. The longest accepted text is 159 bytes, which leaves
  // room for the terminating zero.
  if (line < 0 || line >= SIRO_INFO_LINES || !text || std::strlen(text) >= size_t(SIRO_TEXT_BYTES)) return;
  std::strcpy(info_[line], text);
}

void SiroDataClient::SetGundanName(int row, const char* text, bool enabled) {
  if (row < 0 || row >= SIRO_CORPS_ROWS || !text || std::strlen(text) >= size_t(SIRO_TEXT_BYTES)) return;
  std::strcpy(rows_[row].text, text);
  rows_[row].enabled = enabled ? 1 : 0;
}

void SiroDataClient::disp_siro_report(int castle) {
  if (castle < 0 || castle >= SIRO_MAX) return;
  // GundanClicked depends on this number; while it is -1, clicks do nothing.
  castle_ = castle;
  const SIRO_DATA& s = S[castle];
  char file[40];
  // Picture number 7 gives .\GF\SIROPIC7.BMP.
  std::snprintf(file, sizeof file, SIRO_PICTURE_FILE, s.picture);
  // A picture that can't be loaded costs only the picture: after the message the text lines and
  // corps rows are still filled.
  try {
    const BitMap8 picture(file);
    report_->MultiBlt(0, 0, 0, picture, 0, 0, 0);
  } catch (...) {
    ::MessageBox(0, file, SIRO_PICTURE_CAPTION, MB_OK | MB_ICONINFORMATION);
  }

  char line[SIRO_TEXT_BYTES];
  std::snprintf(line, sizeof line, "%6.6s城 %8s", s.name, owner_text(s.owner).c_str());
  SetInfoText(0, line);
  std::snprintf(line, sizeof line, "%2d/%2d", s.level, s.level_max);
  SetInfoText(1, line);
  std::snprintf(line, sizeof line, "+%2d", s.defence);
  SetInfoText(2, line);
  std::snprintf(line, sizeof line, "%3d/%-3d", s.town, s.town_max);
  SetInfoText(3, line);
  std::snprintf(line, sizeof line, "%3d", s.provisions);
  SetInfoText(4, line);
  // Soldiers and guns are counted in tens, so a count of 123 shows as 1230.
  std::snprintf(line, sizeof line, "%5u", unsigned(siro_heisi(uint16_t(castle))) * 10u);
  SetInfoText(5, line);
  std::snprintf(line, sizeof line, "%5u", unsigned(siro_teppo(uint16_t(castle))) * 10u);
  SetInfoText(6, line);

  for (int r = 0; r < SIRO_CORPS_ROWS; ++r) {
    const uint16_t corps = s.garrison[r];
    if (!valid_corps(corps))
      SetGundanName(r, SIRO_CORPS_EMPTY, false);
    else
      SetGundanName(r, corps_row(s.owner, corps).c_str(), true);
  }
}

void SiroDataClient::SetupWindow() {
  PaletteClient::SetupWindow();
  for (int i = 0; i < SIRO_CORPS_ROWS; ++i) {
    // Captions and enabled states reach the buttons only here. A later SetGundanName changes the
    // stored row but not the button's caption or state.
    buttons_[i]->SetCaption(rows_[i].text);
    buttons_[i]->EnableWindow(rows_[i].enabled != 0);
    buttons_[i]->Invalidate(false);
  }
}

void SiroDataClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  RealizeGlobalPalette(dc);
  // The picture covers the client, so it must come before the text, which is drawn with a
  // transparent background over it.
  if (report_) report_->Display(dc);
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  PaintText(dc);
}

void SiroDataClient::PaintText(TDC& dc) {
  dc.SetTextColor(TColor::White);
  for (int i = 0; i < SIRO_INFO_LINES; ++i) dc.TextOut(SIRO_INFO_AT[i].x, SIRO_INFO_AT[i].y, info_[i]);
}

void SiroDataClient::EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) {
  // Button ids 100 to 102 become rows 0 to 2; the check below keeps other ids from indexing rows_.
  const int row = int(ctlId) - SIRO_CORPS_BUTTON_ID;
  if (item.CtlType != ODT_BUTTON || !item.hDC || row < 0 || row >= SIRO_CORPS_ROWS) return;
  TDC& dc = *item.hDC;
  RealizeGlobalPalette(dc);
  const bool down = item.itemAction == ODA_SELECT && (item.itemState & ODS_SELECTED);
  const TRect& r = item.rcItem;
  try {
    BitMap8 face(nullptr, down ? SIRO_CORPS_FACE_DOWN : SIRO_CORPS_FACE);
    // Both rectangles are given by their last pixel, hence the minus ones: a plate 256 wide
    // starting at 0 ends at 255.
    face.Display(dc, 0, 0, face.Width() - 1, face.Height() - 1, r.left, r.top, r.right - 1, r.bottom - 1);
  } catch (...) {
    // A missing face leaves the plate; the text still shows.
  }
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  dc.TextOut(r.left + SIRO_CORPS_TEXT_AT.x, r.top + SIRO_CORPS_TEXT_AT.y, rows_[row].text);
}

LRESULT SiroDataClient::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) {
    EvDrawItem(UINT(wp), *reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    // Returning 1 tells Windows the item was drawn; the message does not go on to the base class.
    return 1;
  }
  return PaletteClient::WindowProc(msg, wp, lp);
}

LRESULT SiroDataClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  // Counts from 1, as GundanClicked expects: id 101 gives 2, which is garrison slot 1.
  const int n = int(id) - SIRO_CORPS_BUTTON_ID + 1;
  if (notifyCode == BN_CLICKED && n >= 1 && n <= SIRO_CORPS_ROWS) {
    GundanClicked(n);
    return 0;
  }
  return PaletteClient::EvCommand(id, ctl, notifyCode);
}

void SiroDataClient::GundanClicked(int n) {
  if (castle_ < 0 || n < 1 || n > SIRO_CORPS_ROWS) return;
  // The slot is read again, as the garrison may have changed since the rows were filled. If it is
  // now empty, a corps report already open stays.
  const uint16_t corps = S[castle_].garrison[n - 1];
  if (!valid_corps(corps)) return;
  if (GunDataPalFlag && GunDataPal) delete GunDataPal;
  GunDataPal = new GunDataPalette(this, GUN_DATA_TITLE);
  // Filled before Create, in the same order as the castle report itself.
  if (GunDataClient* c = GunDataPal->Client()) c->disp_gundan_report(castle_, corps);
  GunDataPal->Create();
}

SiroDataPalette::SiroDataPalette(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                                 int captionHeight, bool popupPalette, TModule* module)
    : PaletteFrame(SiroDataPal, SiroDataPalFlag, &report_place(), SIRO_DATA_CLIENT, {0, 0}, parent, title,
                   client ? client : new SiroDataClient(nullptr), shrinkToClient, captionHeight, popupPalette,
                   module) {}

// Null when the frame was given a client of another type, so callers test the result.
SiroDataClient* SiroDataPalette::Client() const { return dynamic_cast<SiroDataClient*>(GetClientWindow()); }
