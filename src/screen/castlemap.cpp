// The castle map's pictures: loading, the icons stamped into the picture, the
// list mark, and painting.
#include "screen/castlemap.h"

#include <memory>

#include "world/castle_xy.h"
#include "platform/dialog.h"
#include "platform/gfx/gdi.h"
#include "platform/msgbox.h"
#include "screen/castle_report.h"
#include "screen/countrymap.h"
#include "screen/screen_hooks.h"
#include "ui/r7bitmap.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"

// Keeps the castle map as one large picture with the castle icons stamped straight into its
// pixels. Each stamp is worked out from the castle's current record: MakeSiroPara gathers the
// parameters, siro_cell picks the sheet cell, and put_siro_one chooses the way of drawing. Since
// stamps overwrite the picture, a changed castle or a removed mark is shown by stamping again and
// then invalidating. Icon positions are picture coordinates of the view mode, and the scroll
// position is subtracted to reach the client. A failed load leaves the window usable but without
// stamping.
McSubMap* SubMap = nullptr;
McSubMapClient* SubMapC = nullptr;
int32_t SubMapViewMode = 1;
GAME_STATE(SubMapViewMode);

const int32_t (&McSubMapClient::cAstleXy)[431][2] = geo::kCastleXy;

namespace {

// The loading notice: a bordered box with two centred lines.
constexpr DialogControl kNoticeLines[] = {
    {101, DialogControlKind::Static, "国内地図を読み込んでいます", SS_CENTER, 0, 4, 103, 9},
    {102, DialogControlKind::Static, "しばらくお待ち下さい．．．", SS_CENTER, 0, 15, 103, 9},
};
constexpr DialogTemplate kNotice{nullptr, WS_POPUP | WS_BORDER | DS_3DLOOK | DS_CENTER, kFaceProportionalGothic,
                                 12, 0, 0, 103, 27, kNoticeLines};

// The castle map view the country map frames (false: no castle map).
bool castle_map_view(TRect& view) {
  if (!SubMapC || !SubMapC->IsWindow()) return false;
  view = SubMapC->View();
  return true;
}

}  // namespace

// Every value other than 0 and 1 counts as crossed.
SiroVariant siro_variant(uint8_t icon) {
  return icon == 0 ? SiroVariant::Plain : icon == 1 ? SiroVariant::Grey : SiroVariant::Crossed;
}

int32_t siro_size_class(uint8_t level) { return level < 10 ? 0 : level < 15 ? 1 : 2; }

// Each relation takes three rows, with the largest size first. Kind 6 (relation 2, garrisoned)
// with size 2 and 3 corps gives column 3, row 6. Kind 8 has neither the relation bits nor the
// garrison bit set, so it falls to column 0, rows 0 to 2.
SiroCell siro_cell(const MsSiroPara& p) {
  const int group = p.kind & 3;
  return {(p.kind & 4) ? p.corps : 0, 3 * group + (2 - p.size)};
}

McSubMapClient::McSubMapClient(TWindow* parent, int viewMode, TModule* module)
    : TWindow(parent, nullptr, module), viewMode_(viewMode == 0 ? 0 : 1) {
  Attr.Style |= WS_HSCROLL | WS_VSCROLL;
  SetNoBkgnd();
  // These sizes stand if the pictures fail to load; LoadPictures replaces them with the real ones.
  SubMapWSize = SUB_MAP_DEFAULT_SIZE[viewMode_].cx;
  SubMapHSize = SUB_MAP_DEFAULT_SIZE[viewMode_].cy;
  {
    if (!FindDialogResource(SUB_MAP_NOTICE_DIALOG)) RegisterDialogResource(SUB_MAP_NOTICE_DIALOG, kNotice);
    // Lives only to the end of this block, so the notice goes away as soon as loading is done,
    // whether it worked or not.
    std::unique_ptr<TDialog> notice;
    if (MainWin && MainWin->IsWindow()) {
      notice = std::make_unique<TDialog>(MainWin, SUB_MAP_NOTICE_DIALOG);
      if (notice->Create()) notice->UpdateWindow();  // shown before the long load
    }
    LoadPictures();
  }
  tooltip_ = new TTooltip(this, true);
  ScreenHook.castle_map_view = castle_map_view;
}

McSubMapClient::~McSubMapClient() {
  if (SiroDataPalFlag && SiroDataPal) delete SiroDataPal;
  // Cleared only if it still points here, so that a newer map's pointer survives the end of an old
  // one.
  if (SubMapC == this) SubMapC = nullptr;
  delete work_;
  delete map_;
  delete sheet_;
}

void McSubMapClient::LoadPictures() {
  // What fails is named once; what loaded before it stays.
  const char* file = SUB_MAP_FILE[viewMode_];
  const TSize sheet = SUB_MAP_SHEET_SIZE[viewMode_];
  try {
    sheet_ = new BitMap8(nullptr, SUB_MAP_SHEET_RES[viewMode_]);
    // Stamping reads cells at fixed places, so a sheet that is too small is refused. The pointer
    // is set to null before the throw, which keeps Stampable false and the destructor from
    // deleting it twice.
    if (sheet_->GetWidth() < sheet.cx || sheet_->GetHeight() < sheet.cy) {
      delete sheet_;
      sheet_ = nullptr;
      throw 0;
    }
    map_ = new R7BitMap(file);
    map_->EntryBasicPalette();
    work_ = new BitMap8(1, 1);
  } catch (...) {
    ::MessageBox(0, file, SUB_MAP_ERROR_CAPTION, MB_OK);
    return;
  }
  // Reached only when everything loaded.
  SubMapWSize = map_->GetWidth();
  SubMapHSize = map_->GetHeight();
}

int McSubMapClient::siro_pos(int castle, int& x, int& y) const {
  if (castle < 0 || castle >= SIRO_MAX) return -1;
  // The table holds full-size positions; the shift halves them in view mode 1, so 101 becomes 50.
  // When -1 is returned, x and y are left untouched.
  x = cAstleXy[castle][0] >> viewMode_;
  y = cAstleXy[castle][1] >> viewMode_;
  return 0;
}

// Takes a picture point, not a client point. Both edges of the box count, and where boxes overlap
// the lowest castle number wins.
int McSubMapClient::get_siro(int x, int y) const {
  const int last = SIRO_CELL[viewMode_] - 1;
  for (int s = 0; s < SIRO_MAX; ++s) {
    int sx, sy;
    siro_pos(s, sx, sy);
    if (x >= sx && x <= sx + last && y >= sy && y <= sy + last) return s;
  }
  return -1;
}

void McSubMapClient::MakeSiroPara(int castle, MsSiroPara& p) const {
  const SIRO_DATA& s = S[castle];
  siro_pos(castle, p.x, p.y);
  // Only the first attacker slot is tested. An attack replaces relation and garrison in the kind,
  // though the corps count below is still filled in.
  if (s.attackers[0] != NONE16)
    p.kind = 8;
  else
    p.kind = (s.relation & 3) + (s.garrison[0] != NONE16 ? 4 : 0);
  p.size = siro_size_class(s.level);
  p.corps = siro_gundan(uint16_t(castle));
}

void McSubMapClient::put_siro_sub(const MsSiroPara& p) {
  const int c = SIRO_CELL[viewMode_];
  const SiroCell cell = siro_cell(p);
  map_->SpeedCopyBlock(p.x, p.y, *sheet_, cell.col * c, cell.row * c, c, c);
}

void McSubMapClient::put_siro_sub_battle(const MsSiroPara& p) {
  const int c = SIRO_CELL[viewMode_];
  map_->SpeedCopyBlock(p.x, p.y, *sheet_, 0, SIRO_BATTLE_ROW * c, c, c);
}

// Turns each pixel black or white by its brightness. The sheet's index is looked up in the map's
// palette, and the limit 384 is three times 128: (200, 100, 80) sums to 380 and turns black, while
// (128, 128, 128) turns white.
void McSubMapClient::put_siro_sub_mono(const MsSiroPara& p) {
  const int c = SIRO_CELL[viewMode_];
  const SiroCell cell = siro_cell(p);
  for (int y = 0; y < c; ++y)
    for (int x = 0; x < c; ++x) {
      const TColor rgb = map_->GetColor(sheet_->PixelAt(cell.col * c + x, cell.row * c + y));
      const int sum = rgb.Red() + rgb.Green() + rgb.Blue();
      map_->Pixel(p.x + x, p.y + y, sum < 384 ? kBasicBlack : kBasicWhite);
    }
}

// Draws the normal cell first and then both diagonals, which would otherwise be covered.
void McSubMapClient::put_siro_sub_rev(const MsSiroPara& p) {
  const int last = SIRO_CELL[viewMode_] - 1;
  put_siro_sub(p);
  map_->line(p.x, p.y, p.x + last, p.y + last, kBasicWhite);
  map_->line(p.x + last, p.y, p.x, p.y + last, kBasicWhite);
}

// Two nested boxes inside the icon: corners at 2 and 22 with 4 and 20 at full size, 2 and 10 with
// 4 and 8 at half size.
void McSubMapClient::put_siro_sub_mark(int x, int y) {
  const int o = viewMode_ == 0 ? 22 : 10, i = viewMode_ == 0 ? 20 : 8;
  map_->box(x + 2, y + 2, x + o, y + o, kBasicWhite);
  map_->box(x + 4, y + 4, x + i, y + i, kBasicWhite);
}

// Needs a castle in range and both pictures loaded; it checks neither. The under-attack cell goes
// on after the plain one, and only for plain icons; grey and crossed icons don't show it.
void McSubMapClient::put_siro_one(int castle) {
  MsSiroPara p;
  MakeSiroPara(castle, p);
  switch (siro_variant(S[castle].icon)) {
    case SiroVariant::Plain:
      put_siro_sub(p);
      if (p.kind == 8) put_siro_sub_battle(p);
      break;
    case SiroVariant::Grey: put_siro_sub_mono(p); break;
    case SiroVariant::Crossed: put_siro_sub_rev(p); break;
  }
}

void McSubMapClient::put_siro_sub_unmark() {
  // The mark is kept as a picture point, so its castle is looked up again. Stamping the whole icon
  // anew wipes out the boxes.
  const int castle = get_siro(mark_.x, mark_.y);
  if (castle >= 0) put_siro_one(castle);
}

void McSubMapClient::put_siro() {
  if (Stampable())
    for (int s = 0; s < SIRO_MAX; ++s) put_siro_one(s);
  // Done even when nothing could be stamped.
  if (IsWindow()) Invalidate(false);
}

void McSubMapClient::InvalidateIcon(int x, int y) {
  const int c = SIRO_CELL[viewMode_];
  // From picture to client coordinates: a full-size icon at (1000, 500) with the scroll at (900,
  // 450) invalidates (100, 50) to (124, 74).
  if (IsWindow()) InvalidateRect(TRect(x, y, x + c, y + c).OffsetBy(-scroll_.x, -scroll_.y), false);
}

void McSubMapClient::InvalidateCountryMap() {
  if (MainMapC && MainMapC->IsWindow()) MainMapC->Invalidate(false);
}

void McSubMapClient::ReDraw() {
  put_siro();
  // Rebuilds the report only while one is open, so a redraw never brings back a report the player
  // has closed.
  if (lastClicked_ != -1 && SiroDataPalFlag) MapInfoClick(lastClicked_);
  InvalidateCountryMap();
}

void McSubMapClient::MapInfoClick(int castle) {
  if (castle < 0 || castle >= SIRO_MAX) return;
  // The old report goes first, as both use the same global pointer and flag. The new one is filled
  // before Create, because its buttons take their captions during window setup.
  if (SiroDataPalFlag && SiroDataPal) delete SiroDataPal;
  SiroDataPal = new SiroDataPalette(MainWin, SIRO_DATA_TITLE);
  if (SiroDataClient* c = SiroDataPal->Client()) c->disp_siro_report(castle);
  SiroDataPal->Create();
}

TRect McSubMapClient::View() const {
  const TRect c = GetClientRect();
  return TRect(scroll_.x, scroll_.y, scroll_.x + c.Width(), scroll_.y + c.Height());
}

void McSubMapClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  RealizeGlobalPalette(dc);
  if (!map_) return;
  const TRect client = GetClientRect();
  const TRect pic(0, 0, map_->GetWidth(), map_->GetHeight());
  if (viewMode_ == 0 && work_) {
    // Through the client-sized work picture; what lies past the picture stays black.
    const TRect src = client.OffsetBy(scroll_.x, scroll_.y) & pic;
    // The work picture keeps its last contents, so it is blacked out when the copy won't cover all
    // of it.
    if (src.Width() < work_->GetWidth() || src.Height() < work_->GetHeight())
      work_->FillRect(0, 0, work_->GetWidth() - 1, work_->GetHeight() - 1, 0);
    if (!src.IsEmpty())
      work_->SpeedCopyBlock(src.left - scroll_.x, src.top - scroll_.y, *map_, src.left, src.top, src.Width(),
                            src.Height());
    work_->Display(dc);
    return;
  }
  const TRect src = client.OffsetBy(scroll_.x, scroll_.y) & pic;
  // The half-size view skips the work picture and draws straight from the map, moving the cut
  // rectangle back to client coordinates.
  if (!src.IsEmpty()) dc.DrawDib(src.OffsetBy(-scroll_.x, -scroll_.y), *map_, src);
}

bool McSubMapClient::EvEraseBkgnd(TDC&) { return false; }

void McSubMapClient::EvPaletteChanged(HWND) { Invalidate(false); }

bool McSubMapClient::EvQueryNewPalette() {
  Invalidate(false);
  return true;
}
