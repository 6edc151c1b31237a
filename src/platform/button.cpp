// Push buttons.
#include "platform/button.h"

#include <string>

#include "platform/dc.h"
#include "platform/gfx/gdi.h"
#include "platform/window_system.h"

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault, TModule* module)
    : TWindow(parent, text, module), default_(isDefault) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
  Attr.Id = id;
  Attr.X = x, Attr.Y = y, Attr.W = w, Attr.H = h;
  SetBkgndColor(TColor::FromPixel(chrome::kFace));
}

TButton::TButton(TWindow* parent, int resourceId, TModule* module) : TButton(parent, resourceId, nullptr, 0, 0, 0, 0, false, module) {}

// The item structure lives on the stack, which suffices because SendMessage runs the parent's
// handler before returning. drawnPressed_ is recorded first, so a later paint can tell whether the
// owner has been shown the present state.
void TButton::DrawItem(TDC& dc, UINT action) {
  DRAWITEMSTRUCT dis;
  dis.CtlID = UINT(GetId());
  dis.itemAction = action;
  dis.itemState = (pressed_ ? ODS_SELECTED : 0) | (IsWindowEnabled() ? 0 : ODS_DISABLED);
  dis.hwndItem = GetHandle();
  dis.hDC = &dc;
  dis.rcItem = GetClientRect();
  drawnPressed_ = pressed_;
  if (parent_) parent_->SendMessage(WM_DRAWITEM, WPARAM(GetId()), LPARAM(&dis));
}

void TButton::Paint(TDC& dc, bool, TRect&) {
  if (IsOwnerDraw()) {
    // The two differ when the state changed while the button was not visible: SetPressed then only
    // invalidates, and this paint delivers the selection change.
    DrawItem(dc, pressed_ != drawnPressed_ ? ODA_SELECT : ODA_DRAWENTIRE);
    return;
  }
  Surface& s = GetSurface();
  const TRect all = s.Bounds();
  chrome::Fill(s, all, chrome::kFace);
  TRect r = all;
  // The dark outline takes one pixel on each side, so r shrinks by one and the edge drawn next
  // falls inside it.
  if (IsDefault() || pressed_) {
    chrome::Fill(s, {0, 0, r.right, 1}, chrome::kDark);
    chrome::Fill(s, {0, r.bottom - 1, r.right, r.bottom}, chrome::kDark);
    chrome::Fill(s, {0, 0, 1, r.bottom}, chrome::kDark);
    chrome::Fill(s, {r.right - 1, 0, r.right, r.bottom}, chrome::kDark);
    r = r.InflatedBy(-1, -1);
  }
  if (pressed_) {
    chrome::Fill(s, {r.left, r.top, r.right, r.top + 1}, chrome::kShadow);
    chrome::Fill(s, {r.left, r.bottom - 1, r.right, r.bottom}, chrome::kShadow);
    chrome::Fill(s, {r.left, r.top, r.left + 1, r.bottom}, chrome::kShadow);
    chrome::Fill(s, {r.right - 1, r.top, r.right, r.bottom}, chrome::kShadow);
  } else {
    chrome::Bevel(s, r, true, true);
  }
  // The caption: '&' marks the mnemonic, drawn underlined.
  std::string text;
  // Byte offset in the stripped text of the character to underline, -1 for none: "Sa&ve" gives
  // "Save" with mark 2. An '&' at the very end stays in the text.
  int mark = -1;
  for (const char* p = GetCaption(); *p; ++p) {
    if (*p == '&' && p[1] && p[1] != '&') {
      mark = int(text.size());
      continue;
    }
    text += *p;
  }
  dc.SelectObject(TFont::Default());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(IsWindowEnabled() ? TColor::Black : TColor::Gray);
  const TSize ext = dc.GetTextExtent(text);
  // A pressed caption moves one pixel right and down: 40 wide in an 80-wide button, it starts at x
  // 20, or 21 when pressed.
  const int d = pressed_ ? 1 : 0;
  const int x = (all.Width() - ext.cx) / 2 + d, y = (all.Height() - ext.cy) / 2 + d;
  dc.TextOut(x, y, text);
  if (mark >= 0 && mark < int(text.size())) {
    const int ux = x + dc.GetTextExtent(text.substr(0, size_t(mark))).cx;
    const int uw = dc.GetTextExtent(text.substr(size_t(mark), 1)).cx;
    dc.FillRect(TRect(ux, y + ext.cy - 1, ux + uw, y + ext.cy), TColor::Black);
  }
}

void TButton::SetPressed(bool on) {
  // Mouse moves call this continually during a drag, so an unchanged state must not redraw.
  if (pressed_ == on) return;
  pressed_ = on;
  if (IsOwnerDraw() && IsWindowVisible()) {
    // The owner hears of the new state at once, as a selection change.
    TClientDC dc(*this);
    DrawItem(dc, ODA_SELECT);
    return;
  }
  Invalidate(false);
}

// The capture keeps moves and the release coming here when the pointer is off the button;
// tracking_ marks the press as begun on it.
void TButton::EvLButtonDown(UINT, const TPoint&) {
  tracking_ = true;
  SetCapture();
  SetPressed(true);
}

void TButton::EvMouseMove(UINT, const TPoint& point) {
  if (tracking_) SetPressed(GetClientRect().Contains(point));
}

void TButton::EvLButtonUp(UINT, const TPoint& point) {
  if (!tracking_) return;
  const bool click = GetClientRect().Contains(point);
  // tracking_ is cleared before the capture is released so that EvCaptureChanged finds no press to
  // cancel. The command goes out last, when the button is already released, and nothing here
  // touches the button after the parent's handler returns.
  tracking_ = false;
  SetPressed(false);
  if (GetCapture() == this) ReleaseCapture();
  if (click && parent_) parent_->SendMessage(WM_COMMAND, WPARAM(Attr.Id) | (WPARAM(BN_CLICKED) << 16), LPARAM(GetHandle()));
}

// Losing the capture to another window cancels the press, and a later release then sends no
// command.
void TButton::EvCaptureChanged(HWND newCapture) {
  if (newCapture != GetHandle() && tracking_) {
    tracking_ = false;
    SetPressed(false);
  }
}
