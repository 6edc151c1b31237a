// Frame windows and floating frames.
#include "platform/frame.h"

#include "platform/app.h"
#include "platform/menu_loop.h"
#include "platform/window_system.h"

// Keeps one client window stretched over a frame's client area and passes focus, commands and
// enablers on to it. The constructor sets the attributes and attaches the client. SetupWindow does
// the first layout, and EvSize refits the client after that. Commands and enablers take the client
// first and the application second, with flags on the WindowSystem singleton telling whether the
// client let them through. A menu change that alters the client area is fed back through WM_SIZE,
// so the client is refitted by the same route.
TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd, bool shrinkToClient, TModule* module)
    : TWindow(parent, title, module), shrinkToClient_(shrinkToClient) {
  Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
  Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
  SetBkgndColor(TColor::FromPixel(chrome::kFace));
  SetClientWindow(clientWnd);
}

// The previous client is returned without being hidden or destroyed here, so its fate is up to the
// caller. Null leaves the frame without a client.
TWindow* TFrameWindow::SetClientWindow(TWindow* client) {
  TWindow* old = client_;
  client_ = client;
  if (client_) {
    client_->SetParent(this);
    client_->Attr.Style |= WS_CHILD | WS_VISIBLE;
    client_->Attr.Style &= ~WS_POPUP;
    // Before the frame has a window only the attributes are prepared, and SetupWindow places the
    // client later. A live frame must create and fit it now, since its own size does not change.
    if (IsWindow()) {
      if (!client_->IsWindow()) client_->Create();
      const TRect c = GetClientRect();
      client_->MoveWindow(0, 0, c.Width(), c.Height());
    }
  }
  return old;
}

void TFrameWindow::SetupWindow() {
  // The frame takes its size from the client's attributes before the base setup runs; the block
  // after it then measures the area that really resulted.
  if (client_ && shrinkToClient_) {
    const TSize s = WindowSizeForClient({client_->Attr.W, client_->Attr.H});
    MoveWindow(Attr.X, Attr.Y, s.cx, s.cy);
  }
  TWindow::SetupWindow();
  if (client_) {
    const TRect c = GetClientRect();
    client_->MoveWindow(0, 0, c.Width(), c.Height());
  }
}

void TFrameWindow::EvSize(UINT sizeType, const TSize& size) {
  TWindow::EvSize(sizeType, size);
  if (client_ && client_->IsWindow()) client_->MoveWindow(0, 0, size.cx, size.cy);
}

void TFrameWindow::EvSetFocus(HWND lost) {
  TWindow::EvSetFocus(lost);
  if (client_ && client_->IsWindow()) client_->SetFocus();
}

TFloatingFrame::TFloatingFrame(TWindow* parent, const char* title, TWindow* clientWnd, bool shrinkToClient,
                               int captionHeight, bool popupPalette, TModule* module)
    : TFrameWindow(parent, title, clientWnd, shrinkToClient, module),
      captionPercent_(captionHeight),
      popupPalette_(popupPalette) {
  // Assigned, not or-ed, so the minimize and maximize boxes of the base constructor's
  // WS_OVERLAPPEDWINDOW are dropped.
  Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_CLIPCHILDREN;
}

int TFloatingFrame::CaptionHeight() const {
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a merely
  // bordered window must not count as captioned.
  if ((Attr.Style & WS_CAPTION) != WS_CAPTION) return 0;
  return chrome::SmallCaptionHeight(captionPercent_);
}

// ---- Menu bar and commands ---------------------------------------------------------------

bool TFrameWindow::AssignMenu(int menuResId) {
  const bool known = !FindMenuResource(menuResId).empty();
  // Measured before menu_ changes, otherwise the comparison below would have nothing old to
  // compare with.
  const TRect before = IsWindow() ? ClientRectInWindow() : TRect{};
  // An unknown id also removes the present menu.
  menu_ = known ? TMenu::FromResource(menuResId) : nullptr;
  if (IsWindow() && ClientRectInWindow() != before) {
    const TRect c = GetClientRect();
    // The outer size has not changed, so the message is sent by hand to make EvSize refit the
    // client.
    SendMessage(WM_SIZE, 0, MAKELPARAM(c.Width(), c.Height()));
    DrawChrome();
  }
  return known;
}

int TFrameWindow::MenuBarHeight() const { return menu_ ? menudraw::kBarHeight : 0; }

void TFrameWindow::DrawMenuBar() {
  if (IsWindow()) DrawChrome();
}

LRESULT TFrameWindow::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
  // A control that happens to have this id passes a window handle, so its notification goes on to
  // the client instead of closing the frame.
  if (id == CM_EXIT && !hWndCtl) {
    SendMessage(WM_CLOSE);
    return 0;
  }
  auto& ws = WindowSystem::Get();
  if (client_ && client_->IsWindow()) {
    // The flag is shared, so it is cleared just before the call. Only if it is still false
    // afterwards does the client's result count.
    ws.commandFellThrough = false;
    const LRESULT r = client_->EvCommand(id, hWndCtl, notifyCode);
    if (!ws.commandFellThrough) return r;
  }
  if (TApplication* app = TApplication::Current()) return app->EvCommand(id, hWndCtl, notifyCode);
  return 0;
}

void TFrameWindow::EvCommandEnable(TCommandEnabler& ce) {
  auto& ws = WindowSystem::Get();
  if (client_ && client_->IsWindow()) {
    ws.enablerFellThrough = false;
    client_->EvCommandEnable(ce);
    if (!ws.enablerFellThrough) return;
  }
  if (TApplication* app = TApplication::Current()) app->EvCommandEnable(ce);
}

void TFrameWindow::EvKeyDown(UINT key, UINT repeatCount, UINT flags) {
  // Enter while this frame's menu is open chooses the highlighted item (the
  // help keys post it).
  if (key == VK_RETURN)
    if (MenuLoop* loop = MenuLoop::Active(); loop && loop->Frame() == GetHandle()) {
      // Reached only when the active loop belongs to this frame; for another frame's menu Enter is
      // an ordinary key.
      loop->ChooseSelected();
      return;
    }
  TWindow::EvKeyDown(key, repeatCount, flags);
}
