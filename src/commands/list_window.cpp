// The list palette and its client.
#include "commands/list_window.h"

#include <algorithm>
#include <cstring>

#include "screen/palette_group.h"
#include "commands/info_windows.h"
#include "platform/app.h"
#include "platform/gfx/gdi.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "screen/castlemap.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/tables.h"

ListPalette* ListPal = nullptr;
ListPalette* ListPal2 = nullptr;
TRect GlobalRect;
int32_t ListHoverRow = -1;
GAME_STATE(GlobalRect, ListHoverRow);

namespace {

// Indexed by the numeric value of ListKind, so the rows must keep the order Generals, Corps,
// Castles, Provinces. The numbers follow the fields of ListLayout: the last row has rowRight 260,
// okX -4, cancelX 156 and endX 76.
constexpr ListLayout kLayouts[] = {
    {{456, 276}, 420, 76, 236, 156, 432, 88, 236, ".\\GF\\CBListBg.bmp", "GF\\CBListBg.bmp"},
    {{432, 276}, 396, 64, 224, 144, 408, 88, 264, ".\\GF\\CGListBg.bmp", "GF\\CGListBg.bmp"},
    {{360, 276}, 324, 28, 188, 108, 336, 88, 192, ".\\GF\\CSListBg.bmp", "GF\\CSListBg.bmp"},
    {{296, 276}, 260, -4, 156, 76, 272, 52, 158, ".\\GF\\CKListBg.bmp", "GF\\CKListBg.bmp"},
};
constexpr const char* kNoFile = "No file find!!";
constexpr int kFooterY = 226, kScrollY = 24;
constexpr TSize kScroll{20, 200};
constexpr TSize kFooter{80, 20};
constexpr UINT kMiddleButton = 0x0010;  // the middle button held, in a mouse message

// Any code but 2, 6 and 7 comes out cyan, so an unlisted code still gives a visible line.
TColor colour_of_code(uint8_t code) {
  switch (code) {
    case 2: return TColor(255, 0, 0);
    case 6: return TColor(255, 255, 0);
    case 7: return TColor(255, 255, 255);
    default: return TColor(0, 255, 255);
  }
}

void castle_map_mode(int32_t mode) {
  if (SubMapC) SubMapC->SetMode(mode);
}
void castle_mark(int row) {
  if (SubMapC) SubMapC->SiroMark(row);
}

}  // namespace

const ListLayout& list_layout(ListKind kind) { return kLayouts[int(kind)]; }

void close_list_palette_later(ListPalette* palette) {
  // Two requests for one palette may be queued; the second then finds its reference empty and
  // deletes nothing.
  if (!palette) return;
  // The palette may be gone by then (and another made at its place).
  PostToUiThread([palette = WindowRef(palette)] { delete palette.Get(); });
}

// ---- client ---------------------------------------------------------------------------------

ListClient::ListClient(ListKind kind, TWindow* parent, const char* title, TModule* module)
    : PaletteClient(parent, title, module, list_layout(kind).background, list_layout(kind).backgroundName, kNoFile),
      kind_(kind) {
  const ListLayout& l = list_layout(kind);
  Attr.W = l.client.cx;
  Attr.H = l.client.cy;
  auto button = [this](int id, const char* text, int x) {
    auto* b = new MButton(this, id, text, x, LIST_BUTTON_Y, LIST_BUTTON.cx, LIST_BUTTON.cy);
    // The button type is a number in the low style bits, not a flag, so the old type is cleared
    // before owner draw goes in. The buttons then reach EvDrawItem through WM_DRAWITEM.
    b->Attr.Style = (b->Attr.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    return b;
  };
  endButton_ = button(LIST_END_ID, "終了", l.endX);
  okButton_ = button(LIST_OK_ID, "決定", l.okX);
  cancelButton_ = button(LIST_CANCEL_ID, "中止", l.cancelX);
  scrollBar_ = new MScrollBar(this, LIST_SCROLL_ID, l.scrollX, kScrollY, kScroll.cx, kScroll.cy, false);
  element1At_ = {l.footer1X, kFooterY};
  element2At_ = {l.footer2X, kFooterY};
}

ListClient::~ListClient() {
  // A later palette may have made its own client current; that one must stay when this client
  // goes.
  if (ListViewNow == this) ListViewNow = nullptr;
}

MButton* ListClient::Button(int id) const {
  switch (id) {
    case LIST_OK_ID: return okButton_;
    case LIST_CANCEL_ID: return cancelButton_;
    case LIST_END_ID: return endButton_;
    default: return nullptr;
  }
}

// Cut to nine bytes. SetupWindow hands the caption to the button, so a change after the window is
// created does not show.
void ListClient::SetEndCaption(const char* caption) {
  std::snprintf(endCaption_, sizeof endCaption_, "%s", caption);
}

// Settings made before the window existed take effect here: the range from SetListMax, the end
// caption and the choice between the button pair and the single button. Only from here on do the
// setters touch the scroll bar or invalidate.
void ListClient::SetupWindow() {
  PaletteClient::SetupWindow();
  created_ = true;
  scrollBar_->SetRange(0, listMax_);
  scrollBar_->SetPosition(0);
  okButton_->Show(showEndButton_ ? SW_HIDE : SW_SHOW);
  cancelButton_->Show(showEndButton_ ? SW_HIDE : SW_SHOW);
  endButton_->Show(showEndButton_ ? SW_SHOW : SW_HIDE);
  if (showEndButton_) endButton_->SetCaption(endCaption_);
}

int ListClient::ScrollPos() const { return created_ ? scrollBar_->GetPosition() : 0; }

// Keeps the last index, not the count: 25 records give the range 0 to 24, while 0 or 1 give 0. The
// bar goes back to 0, but LST_TOP is left to the caller.
void ListClient::SetListMax(int count) {
  listMax_ = std::max(count - 1, 0);
  if (!created_) return;
  scrollBar_->SetPosition(0);
  scrollBar_->SetRange(0, listMax_);
}

void ListClient::Index(const char* header) {
  // A header that does not fit is ignored and the old one stays.
  if (std::strlen(header) < sizeof header_) std::snprintf(header_, sizeof header_, "%s", header);
}

// The line counts from the top of the view, not of the table. A bad line or a text of
// LIST_TEXT_BYTES or more is reported and leaves the old line standing; the hover flag is not
// touched either way.
void ListClient::Item(int line, const char* text, uint8_t colour) {
  if (line < 0 || line >= LST_VISIBLE || std::strlen(text) >= LIST_TEXT_BYTES) {
    ::MessageBox(0, "Error : ListClient::Item()", "", MB_OK);
    return;
  }
  std::snprintf(items_[line].text, LIST_TEXT_BYTES, "%s", text);
  items_[line].colour = colour_of_code(colour);
  InvalidateRow(line);
}

void ListClient::Element1(const char* text) {
  // A text too long for the footer leaves the old one. Before creation the text is only stored and
  // appears with the first paint.
  if (std::strlen(text) >= LIST_LABEL_BYTES) return;
  std::snprintf(element1_, sizeof element1_, "%s", text);
  if (created_) InvalidateRect(TRect(element1At_, kFooter));
}

void ListClient::Element2(const char* text) {
  if (std::strlen(text) >= LIST_LABEL_BYTES) return;
  std::snprintf(element2_, sizeof element2_, "%s", text);
  if (created_) InvalidateRect(TRect(element2At_, kFooter));
}

void ListClient::InvalidateRow(int row) {
  if (!created_) return;
  TRect r;
  GetItemRect(row, r);
  InvalidateRect(r, false);
}

// A negative row gives the whole list area, and a row past the last gives the last one. Row 3
// spans 82 to 102 from top to bottom.
void ListClient::GetItemRect(int row, TRect& r) const {
  const int right = list_layout(kind_).rowRight;
  if (row < 0) {
    r = TRect(4, 22, right, 222);
    return;
  }
  row = std::min(row, LST_VISIBLE - 1);
  r = TRect(4, 20 * row + 22, right, 20 * row + 42);
}

// Neighbouring rows share an edge: y = 42 is both the bottom of row 0 and the top of row 1, and
// the upward search gives row 0.
int ListClient::CheckItem(int x, int y) const {
  for (int row = 0; row < LST_VISIBLE; ++row) {
    TRect r;
    GetItemRect(row, r);
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return row;
  }
  return -1;
}

// Moves the white frame from the shared hover row to the new one. With force the same row is
// marked and drawn again. Row -1 takes the frame away but sends no new mark to the castle map.
void ListClient::CursorPos(int row, bool force) {
  if (row == ListHoverRow && !force) return;
  if (ListHoverRow >= 0 && ListHoverRow < LST_VISIBLE && ListHoverRow != row) {
    items_[ListHoverRow].hot = false;
    InvalidateRow(ListHoverRow);
  }
  if (row >= 0 && row < LST_VISIBLE) {
    items_[row].hot = true;
    InvalidateRow(row);
    castle_mark(siroMarkEnabled_ ? row : -1);
  }
  ListHoverRow = row;
}

// Moves the bar and always frames the first visible line, whatever the row. LST_TOP and the line
// texts are not changed here.
void ListClient::SetListPos(int row) {
  if (created_) scrollBar_->SetPosition(row);
  CursorPos(0, true);
}

void ListClient::SetListType(int type) {
  // Indexed by ListType: LIST_TYPE_PICK, which is 3, sets map mode 1. A type outside the table
  // leaves the mode as it is.
  static constexpr int32_t kMode[] = {2, 3, 4, 1, 5};
  if (type >= 0 && type < int(std::size(kMode))) castle_map_mode(kMode[type]);
}

// Switching on draws no mark by itself; the next CursorPos that takes a row does.
void ListClient::EnableSiroMark(bool on) {
  siroMarkEnabled_ = on;
  if (!on) castle_mark(-1);
}

bool ListClient::Step(bool inc) {
  // If a handler runs a message loop, another click or repeat tick can arrive inside it. Such a
  // step is turned away, so the handlers never nest.
  if (busy_) return false;
  busy_ = true;
  const unsigned row = unsigned(LST_TOP) + unsigned(std::max(clickedRow_, 0));
  const int32_t r = inc ? IncHandle(int(row)) : DecHandle(int(row));
  busy_ = false;
  // The handlers answer 0 for accepted, which becomes true here.
  return r == 0;
}

bool ListClient::Inc() { return Step(true); }
bool ListClient::Dec() { return Step(false); }

namespace {
// A clicked line that stands for a filled row of the table.
bool row_filled(int line) {
  if (line < 0) return false;
  // The list scrolls until its last record is on the top line, so the lines below can be empty or
  // lie past the table.
  const unsigned i = unsigned(LST_TOP) + unsigned(line);
  return i < unsigned(LST_ROWS) && LST[i].id != NONE16;
}
}  // namespace

// In quantity mode the press itself makes the first step, and the repeat is armed only if that
// step was accepted. In the other mode the press does nothing and ButtonUp acts.
void ListClient::ButtonDown(const TPoint& p, bool left) {
  if (!quantityMode_) return;
  clickedRow_ = CheckItem(p.x, p.y);
  if (!row_filled(clickedRow_)) return;
  if (left ? Inc() : Dec()) {
    repeatKind_ = left ? 1 : 2;
    repeatDelay_ = 4;
  }
}

// The release ends a repeat in either mode. Outside quantity mode it also makes the step, on the
// row where the button is let go.
void ListClient::ButtonUp(const TPoint& p, bool left) {
  repeatKind_ = 0;
  if (quantityMode_) return;
  clickedRow_ = CheckItem(p.x, p.y);
  if (!row_filled(clickedRow_)) return;
  if (left)
    Inc();
  else
    Dec();
}

void ListClient::EvLButtonDown(UINT, const TPoint& p) { ButtonDown(p, true); }
void ListClient::EvRButtonDown(UINT, const TPoint& p) { ButtonDown(p, false); }
void ListClient::EvLButtonUp(UINT, const TPoint& p) { ButtonUp(p, true); }
void ListClient::EvRButtonUp(UINT, const TPoint& p) { ButtonUp(p, false); }

// The frame follows the pointer only while no button is held. During a repeat, leaving the rows
// stops it, but sliding to another row does not: clickedRow_ still names the row that was pressed.
void ListClient::EvMouseMove(UINT modKeys, const TPoint& p) {
  const int row = CheckItem(p.x, p.y);
  if (!(modKeys & (MK_LBUTTON | MK_RBUTTON | kMiddleButton)))
    CursorPos(row, false);
  else if (repeatKind_ != 0 && row < 0)
    repeatKind_ = 0;
}

void ListClient::ClickRepeat() {
  // A delay of -1 means no press has armed the repeat yet.
  if (!quantityMode_ || repeatDelay_ == -1) return;
  // From 4, four ticks only count down and the fifth makes the first repeated step; after that
  // each tick steps until one is refused.
  if (repeatDelay_ > 0) {
    --repeatDelay_;
    return;
  }
  if (repeatKind_ == 1 && !Inc()) repeatKind_ = 0;
  if (repeatKind_ == 2 && !Dec()) repeatKind_ = 0;
}

void ListClient::EvVScroll(UINT code, UINT thumbPos, HWND hWndCtl) {
  // Only the list's own bar scrolls the list.
  if (scrollBar_ == nullptr || hWndCtl != scrollBar_->GetHandle()) return;
  int pos = scrollBar_->GetPosition();
  switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= LST_VISIBLE; break;
    case SB_PAGEDOWN: pos += LST_VISIBLE; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = int(thumbPos); break;
    default: return;
  }
  // A page down from 18 with listMax_ 24 asks for 28 and stops at 24.
  pos = std::clamp(pos, 0, listMax_);
  scrollBar_->SetPosition(pos);
  // Set before DispItemHandle, so that an override can fill the lines from the new top.
  LST_TOP = uint16_t(pos);
  DispItemHandle();
}

// Null also when the client's parent is no list palette or holds another client.
ListPalette* palette_of(const ListClient* client) {
  auto* p = client ? dynamic_cast<ListPalette*>(client->GetParent()) : nullptr;
  return p && p->Client() == client ? p : nullptr;
}

void ListClient::CloseList() {
  if (ListPalette* p = palette_of(this)) {
    // Hidden at once because the deletion waits: the caller is usually a handler of the client
    // that goes with the palette.
    p->Show(SW_HIDE);
    close_list_palette_later(p);
  }
}

void ListClient::OkClicked() {
  OkClickHandle();
  CloseList();
}
void ListClient::CancelClicked() {
  CancelClickHandle();
  CloseList();
}
void ListClient::EndClicked() {
  EndClickHandle();
  CloseList();
}

LRESULT ListClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED) {
    switch (id) {
      case LIST_OK_ID: OkClicked(); return 0;
      case LIST_CANCEL_ID: CancelClicked(); return 0;
      case LIST_END_ID: EndClicked(); return 0;
      default: break;
    }
  }
  return PaletteClient::EvCommand(id, ctl, notifyCode);
}

LRESULT ListClient::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) {
    EvDrawItem(UINT(wp), *reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    return 1;
  }
  return PaletteClient::WindowProc(msg, wp, lp);
}

void ListClient::EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON || !item.hDC) return;
  int face = 0;
  switch (ctlId) {
    case LIST_OK_ID: face = LIST_FACE_OK; break;
    case LIST_CANCEL_ID: face = LIST_FACE_CANCEL; break;
    case LIST_END_ID: face = LIST_FACE_END; break;
    default: return;
  }
  // Each face is followed by its pressed face.
  draw_button_face(item, face, face + 1);
}

void ListClient::PaintText(TDC& dc) {
  dc.SetTextColor(TColor::White);
  dc.TextOut(element1At_.x, element1At_.y, element1_);
  dc.TextOut(element2At_.x, element2At_.y, element2_);
  for (int i = 0; i < LST_VISIBLE; ++i) {
    TRect r;
    GetItemRect(i, r);
    if (items_[i].hot) {
      dc.FrameRect(r, TBrush(TColor::White));
    } else if (const BitMap8* bg = Background()) {
      // Laying the background piece again wipes the old text and the frame of a row that is no
      // longer hot.
      const_cast<BitMap8*>(bg)->Display(dc, r);
    }
    dc.SetTextColor(items_[i].colour);
    dc.TextOut(8, 20 * i + 24, items_[i].text);
  }
}

// ---- palette --------------------------------------------------------------------------------

ListPalette::ListPalette(TWindow* parent, const char* caption, ListClient* client, bool shrinkToClient,
                         int captionHeight, bool popupPalette, TModule* module)
    : PaletteFrame(ListPal, ListPalFlag, &ListPalPos, list_layout(client->Kind()).client, TPoint(360, 50), parent,
                   caption, client, shrinkToClient, captionHeight, popupPalette, module),
      client_(client) {
  Attr.Style = (Attr.Style & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) | WS_POPUP;
  // From here the fillers' text goes to this list. A second stage thus takes over from the first,
  // and its destructor clears ListViewNow without giving it back.
  ListViewNow = client;
}

void ListPalette::EvClose() { client_->CancelClicked(); }

ListPalette::~ListPalette() {
  // The window goes while the object is still a complete ListPalette, before the castle map is
  // reset and redrawn.
  Destroy();
  castle_map_mode(0);
  castle_mark(-1);
  if (SubMap) SubMap->Invalidate();
}
