// The MDI frame, its client and the child frames.
#include "platform/mdi.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/window_system.h"

namespace {
// The workspace behind the MDI children.
constexpr TColor kWorkspace{128, 128, 128};
}  // namespace

// ---- Client ------------------------------------------------------------------------------

TMDIClient::TMDIClient(TModule* module) : TWindow(nullptr, nullptr, module) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  SetBkgndColor(kWorkspace);
}

// A window that is not an MDI child, or one whose own window does not exist, is left out, so
// callers can use each entry without testing it. The order is that of Children().
std::vector<TMDIChild*> TMDIClient::GetMDIChildren() const {
  std::vector<TMDIChild*> out;
  for (TWindow* c : Children())
    if (auto* m = dynamic_cast<TMDIChild*>(c); m && m->IsWindow()) out.push_back(m);
  return out;
}

// The active child is held as a handle and looked up on each call, so no pointer is left behind
// when the child goes. A handle that now names some other kind of window, or a child of another
// parent, gives null as well.
TMDIChild* TMDIClient::GetActiveMDIChild() const {
  auto* c = dynamic_cast<TMDIChild*>(TWindow::FromHandle(activeChild_));
  return c && c->GetParent() == this ? c : nullptr;
}

void TMDIClient::ActivateChild(TMDIChild* child) {
  if (!child || !child->IsWindow() || child->GetParent() != this) return;
  const HWND old = activeChild_, h = child->GetHandle();
  // Set before the message goes out, so that the handler and the redraws below already see the new
  // active child through IsActiveChild.
  activeChild_ = h;
  // Activation raises the child unless it keeps its place in the stacking.
  WINDOWPOS pos{h, HWND_TOP, child->Attr.X, child->Attr.Y, child->Attr.W, child->Attr.H, SWP_NOMOVE | SWP_NOSIZE};
  child->SendMessage(WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
  // The handler may have destroyed the child. The pointer is only compared here, not followed, and
  // nothing below runs unless the handle still leads to the same object.
  if (TWindow::FromHandle(h) != child) return;
  // Only this flag is read back from pos; a position or size the handler wrote there is ignored.
  if (!(pos.flags & SWP_NOZORDER)) WindowSystem::Get().RaiseInZOrder(child);
  // The handler on the way may have shut the child that was active.
  if (TWindow* o = TWindow::FromHandle(old); o && o != child) o->DrawChrome();
  child->DrawChrome();
}

void TMDIClient::EvCommandEnable(TCommandEnabler& ce) { TWindow::EvCommandEnable(ce); }

// ---- Child -------------------------------------------------------------------------------

TMDIChild::TMDIChild(TMDIClient& parent, const char* title, TWindow* clientWnd, bool shrinkToClient,
                     TModule* module)
    : TFrameWindow(&parent, title, clientWnd, shrinkToClient, module) {
  Attr.Style = WS_CHILD | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE;
  Attr.X = Attr.Y = 0;
  Attr.W = 400, Attr.H = 300;
}

TMDIClient* TMDIChild::GetMDIClient() const { return dynamic_cast<TMDIClient*>(GetParent()); }

bool TMDIChild::IsActiveChild() const {
  TMDIClient* c = GetMDIClient();
  return c && c->GetActiveMDIChild() == this;
}

// Both tests must hold: being the client's active child is not enough when the base class finds
// the caption inactive.
bool TMDIChild::CaptionLooksActive() const { return IsActiveChild() && TWindow::CaptionLooksActive(); }

void TMDIChild::EvLButtonDown(UINT modKeys, const TPoint& point) { TFrameWindow::EvLButtonDown(modKeys, point); }

// ---- Frame -------------------------------------------------------------------------------

TMDIFrame::TMDIFrame(const char* title, int menuResId, TMDIClient& clientWnd, TModule* module)
    : TFrameWindow(nullptr, title, &clientWnd, false, module), mdiClient_(&clientWnd) {
  // An id of 0 means no menu, so nothing is looked up.
  if (menuResId) AssignMenu(menuResId);
}

TMDIClient* TMDIFrame::GetClientWindow() const { return mdiClient_; }

LRESULT TMDIFrame::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
  return TFrameWindow::EvCommand(id, hWndCtl, notifyCode);
}

void TMDIFrame::EvCommandEnable(TCommandEnabler& ce) { TFrameWindow::EvCommandEnable(ce); }

TDecoratedMDIFrame::TDecoratedMDIFrame(const char* title, int menuResId, TMDIClient& clientWnd, bool, TModule* module)
    : TMDIFrame(title, menuResId, clientWnd, module) {}
