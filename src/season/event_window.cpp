// The event picture window.
#include "season/event_window.h"

#include <cstdio>

#include "platform/gfx/dib.h"
#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "ui/bitmap8.h"
#include "ui/message.h"
#include "ui/palette.h"
#include "ui/ui_hooks.h"

// Rows must follow the SeasonEvent order, since ev_file_row indexes by event number; the file
// numbers do not match it. EV_MINE_FOUND is 11 but uses E13, and EV_MINE_EXHAUSTED, 25, closes
// each half with E14. A new event needs a row at the same place in both halves.
const EvFileRow EvFile[kEvFileRows] = {
    {".\\EVENT\\E1.BMP", "大地震発生！！"},     {".\\EVENT\\E2.BMP", "大雨"},
    {".\\EVENT\\E3.BMP", "旱魃"},               {".\\EVENT\\E4.BMP", "台風"},
    {".\\EVENT\\E5.BMP", "大雪"},               {".\\EVENT\\E6.BMP", "凶作"},
    {".\\EVENT\\E7.BMP", "豊作"},               {".\\EVENT\\E8.BMP", "飢饉"},
    {".\\EVENT\\E9.BMP", "疫病"},               {".\\EVENT\\E10.BMP", "百姓一揆"},
    {".\\EVENT\\E11.BMP", "一向一揆"},          {".\\EVENT\\E13.BMP", "鉱山発見"},
    {".\\EVENT\\E16.BMP", "南蛮貿易"},          {".\\EVENT\\E17.BMP", "築城法の改善"},
    {".\\EVENT\\E18.BMP", "朝廷からの使者"},    {".\\EVENT\\E19.BMP", "流浪の将軍家"},
    {".\\EVENT\\E20.BMP", "武将の謀反"},        {".\\EVENT\\E20_1.BMP", "名医の来訪"},
    {".\\EVENT\\E23.BMP", "臣従大名の離反"},    {".\\EVENT\\E24.BMP", "従属大名の独立"},
    {".\\EVENT\\E25.BMP", "御家再興"},          {".\\EVENT\\E25_1.BMP", "御家騒動"},
    {".\\EVENT\\E26.BMP", "剣聖の来訪"},        {".\\EVENT\\E27.BMP", "兵法書の講義"},
    {".\\EVENT\\E28.BMP", "明・南蛮の新知識"},  {".\\EVENT\\E14.BMP", "廃鉱"},
    {".\\EVENT2\\E1.BMP", "大地震発生！！"},    {".\\EVENT2\\E2.BMP", "大雨"},
    {".\\EVENT2\\E3.BMP", "旱魃"},              {".\\EVENT2\\E4.BMP", "台風"},
    {".\\EVENT2\\E5.BMP", "大雪"},              {".\\EVENT2\\E6.BMP", "凶作"},
    {".\\EVENT2\\E7.BMP", "豊作"},              {".\\EVENT2\\E8.BMP", "飢饉"},
    {".\\EVENT2\\E9.BMP", "疫病"},              {".\\EVENT2\\E10.BMP", "百姓一揆"},
    {".\\EVENT2\\E11.BMP", "一向一揆"},         {".\\EVENT2\\E13.BMP", "鉱山発見"},
    {".\\EVENT2\\E16.BMP", "南蛮貿易"},         {".\\EVENT2\\E17.BMP", "築城法の改善"},
    {".\\EVENT2\\E18.BMP", "朝廷からの使者"},   {".\\EVENT2\\E19.BMP", "流浪の将軍家"},
    {".\\EVENT2\\E20.BMP", "武将の謀反"},       {".\\EVENT2\\E20_1.BMP", "名医の来訪"},
    {".\\EVENT2\\E23.BMP", "臣従大名の離反"},   {".\\EVENT2\\E24.BMP", "従属大名の独立"},
    {".\\EVENT2\\E25.BMP", "御家再興"},         {".\\EVENT2\\E25_1.BMP", "御家騒動"},
    {".\\EVENT2\\E26.BMP", "剣聖の来訪"},       {".\\EVENT2\\E27.BMP", "兵法書の講義"},
    {".\\EVENT2\\E28.BMP", "明・南蛮の新知識"}, {".\\EVENT2\\E14.BMP", "廃鉱"},
};

int32_t (*EvPositionSource)() = nullptr;

namespace {

int32_t position_no() { return EvPositionSource ? EvPositionSource() : 0; }
// Keeps the high nibble only, so 0x11 (small set, above) gives kEvSetSmall.
int picture_set(int32_t positionNo) { return positionNo & 0xF0; }

}  // namespace

TSize ev_client_size(int32_t positionNo) {
  // Every setting but the large set takes the small size, kEvSetNone included, so the hidden
  // window still has a valid size.
  return picture_set(positionNo) == kEvSetLarge ? kEvLargeClient : kEvSmallClient;
}

int ev_file_row(int event, int32_t positionNo) {
  // An event number outside the table falls back to row 0 of the set, the earthquake. In the small
  // set event 25 gives 25 + 26 = 51, the last row.
  if (event < 0 || event >= EV_COUNT) event = 0;
  return picture_set(positionNo) == kEvSetLarge ? event : event + EV_COUNT;
}

TRect ev_window_rect(int32_t positionNo, TPoint msgPos, int msgHeight, TPoint parentTopLeft, TSize windowSize,
                     TSize screen) {
  TPoint base = parentTopLeft;
  int h = 0;
  // With no saved position h stays 0, so "below" then starts at the parent's own top edge.
  if (msgPos.x != 0 || msgPos.y != 0) base = msgPos, h = msgHeight;
  // With the message palette at y 400, 60 high, a window 280 high and a screen of 600, below is
  // 460 and would end at 740, while above is 120 and fits; a setting of "below" therefore flips to
  // 120.
  const int below = base.y + h, above = base.y - windowSize.cy;
  const bool belowFits = below + windowSize.cy <= screen.cy, aboveFits = above >= 0;
  // The picture goes to the side the setting names; when that would leave the
  // screen it takes the other side, so the message line stays in sight. What
  // still lies off the screen the window kit moves in when the window shows.
  bool up = (positionNo & 0x0F) == kEvAbove;
  // The side changes only if the other one fits; when neither does, the setting's side is kept.
  if (up ? !aboveFits && belowFits : !belowFits && aboveFits) up = !up;
  return TRect(TPoint(base.x, up ? above : below), windowSize);
}

// ---- client ---------------------------------------------------------------------------

EvClient::EvClient(TWindow* parent, int event, const char* title, TModule* module)
    : TWindow(parent, title, module), event_(event) {}

EvClient::~EvClient() {
  // The window goes before the picture, because Paint draws from picture_.
  Destroy();
  delete picture_;
}

bool EvClient::Create() {
  if (!TWindow::Create()) return false;
  const int32_t positionNo = position_no();
  const EvFileRow& row = EvFile[ev_file_row(event_, positionNo)];
  // Frees the picture of an earlier Create. The pointer is cleared at once because loading the
  // file may throw, and the handler below deletes picture_ again.
  delete picture_;
  picture_ = nullptr;
  try {
    const BitMap8 file(row.file);
    const TSize size = ev_client_size(positionNo);
    picture_ = new BitMap8(size.cx, size.cy);
    picture_->SpeedCopyBlock(0, 0, file, 0, 0, 0, 0);
    // The picture keeps its first 64 colours; the rest are black.
    picture_->SetPalette(0, file, 0, kEvColours);
    for (int i = kEvColours; i < 256; ++i) picture_->SetPalette(i, 0, 0, 0);
    // Puts the picture's 64 colours into entries 160 to 223 of the shared palette, replacing those
    // of the previous event picture.
    if (GlobalPalette) {
      const TPalette own(*picture_);
      PALETTEENTRY entries[kEvColours];
      own.GetPaletteEntries(0, kEvColours, entries);
      // PC_NOCOLLAPSE asks Windows for an unused system palette entry instead of matching the
      // colour to one already there.
      for (PALETTEENTRY& e : entries) e.peFlags = PC_NOCOLLAPSE;
      GlobalPalette->SetPaletteEntries(kEvPaletteFirst, kEvColours, entries);
    }
  } catch (...) {
    // A missing or damaged picture: the window says which, and the event goes on.
    delete picture_;
    picture_ = nullptr;
    std::snprintf(text_, sizeof text_, "ｲﾍﾞﾝﾄ [%s]", row.file);
  }
  // Still true after a failed load, as the window itself exists and Paint shows the text.
  return true;
}

void EvClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  // The palette is realized before drawing, so that the picture's colours are in the device when
  // it is displayed.
  RealizeGlobalPalette(dc);
  if (picture_) picture_->Display(dc);
  if (text_[0]) dc.TextOut(0, 0, text_);
}

void EvClient::EvPaletteChanged(HWND changer) {
  DefaultProcessing();
  RepaintOnPaletteChanged(*this, changer);
}

bool EvClient::EvQueryNewPalette() {
  DefaultProcessing();
  return RepaintOnQueryNewPalette(*this);
}

// ---- frame ----------------------------------------------------------------------------

EvPalette::EvPalette(TWindow* parent, int event, const char* title, TWindow* client, bool shrinkToClient,
                     TModule* module)
    : TFrameWindow(parent, title, client ? client : new EvClient(nullptr, event), shrinkToClient, module) {
  const int32_t positionNo = position_no();
  // WS_DLGFRAME is one of the bits of WS_CAPTION and so of WS_OVERLAPPEDWINDOW; it must be added
  // after the clearing, or the border would go with the caption.
  Attr.Style = (Attr.Style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP | WS_DLGFRAME;
  if (picture_set(positionNo) == kEvSetNone) Attr.Style &= ~WS_VISIBLE;
  const TSize size = WindowSizeForClient(ev_client_size(positionNo));
  const TPoint parentTopLeft = parent ? parent->GetWindowRect().TopLeft() : TPoint(0, 0);
  // MsgPalPos is used even while the message palette is closed; the height is then 0 and the
  // picture lies directly at the saved position.
  const int msgHeight = MsgPalFlag && MsgPal ? MsgPal->GetWindowRect().Height() : 0;
  const TRect r = ev_window_rect(positionNo, MsgPalPos, msgHeight, parentTopLeft, size, ScreenSize());
  Attr.X = r.left, Attr.Y = r.top, Attr.W = r.Width(), Attr.H = r.Height();
}

// The cast is unchecked: call this only when the frame was built with its default client or
// another EvClient.
EvClient* EvPalette::Client() const { return static_cast<EvClient*>(GetClientWindow()); }

// ---- the events' window ------------------------------------------------------------------

namespace {
// Owns the one event window; only the three functions below change it.
EvPalette* current = nullptr;
}

void ev_window_build(int event) {
  // The old window goes first, so a build without a matching destroy leaks nothing. The new one is
  // only constructed here; its window and picture are made by Create in ev_window_show.
  ev_window_destroy();
  if (MainWin) current = new EvPalette(MainWin, event);
}

void ev_window_show() {
  // A repeated show does nothing while the window exists, and so does a show without a build.
  if (current && !current->IsWindow()) current->Create();
}

void ev_window_destroy() {
  delete current;
  // Cleared so that a second destroy or a late show does not touch the deleted window.
  current = nullptr;
}
