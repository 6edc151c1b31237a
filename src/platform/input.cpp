// Input routing: capture, the window under the mouse, caption drags and the
// close box, keys to the focus window.
#include "platform/input.h"

#include "platform/app.h"
#include "platform/mdi.h"
#include "platform/menu_loop.h"
#include "platform/platform.h"
#include "platform/window_system.h"

bool MenuKeys(const InputEvent& e, TWindow* target);

namespace {
UINT MouseMessage(InputEvent::Kind k) {
  switch (k) {
    case InputEvent::LButtonDown: return WM_LBUTTONDOWN;
    case InputEvent::LButtonUp: return WM_LBUTTONUP;
    case InputEvent::RButtonDown: return WM_RBUTTONDOWN;
    case InputEvent::RButtonUp: return WM_RBUTTONUP;
    default: return WM_MOUSEMOVE;
  }
}

// The character a key stroke types, or 0.
UINT CharOf(const InputEvent& e) {
  if (e.ctrl || e.alt) return 0;
  if (e.key >= 'A' && e.key <= 'Z') return e.shift ? e.key : e.key - 'A' + 'a';
  if (e.key >= '0' && e.key <= '9') return e.key;
  switch (e.key) {
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_SPACE: return ' ';
    case VK_BACK: return 0x08;
    case VK_TAB: return '\t';
    default: return 0;
  }
}

bool AcceptsInput(TWindow* w) {
  for (TWindow* a = w; a; a = a->IsChild() ? a->GetParent() : nullptr)
    if (!a->IsWindowEnabled()) return false;
  return WindowSystem::Get().InputAllowed(w);
}

// Whether window w belongs to top-level window top: it is top, a child of it,
// or a popup owned by it through any chain of owners.
bool OwnedBy(TWindow* w, TWindow* top) {
  for (TWindow* t = w->GetTopLevel(); t; t = t->GetOwner())
    if (t == top) return true;
  return false;
}

bool JoinsModalLoops(TWindow* w) { return w && w->GetTopLevel()->JoinsModalLoops(); }

// The buttons the display says are held: one the kit holds that is up was let
// go unseen, and what it held lets go where the mouse is now; the close box
// closes nothing, as the release was not seen on it.
void ButtonsHeld(WindowSystem& ws, const InputEvent& e) {
  if (!e.held) return;
  if (!(*e.held & InputEvent::kRightHeld)) ws.rButton = false;
  if (!ws.lButton || (*e.held & InputEvent::kLeftHeld) || e.kind == InputEvent::LButtonUp) return;
  ws.lButton = false;
  ws.dragging = 0;
  if (TWindow* b = ws.Find(ws.pressedButton)) {
    ws.pressedButton = 0;
    b->DrawChrome();
  }
  if (TWindow* sc = ws.Find(ws.scrolling)) TrackWindowScroll(*sc, e.point - sc->GetWindowRect().TopLeft(), true);
}
}  // namespace

bool WindowSystem::InputAllowed(TWindow* w) const {
  if (JoinsModalLoops(w)) return true;
  size_t from = loops.size();
  for (size_t i = loops.size(); i-- > 0;)
    if (loops[i]->takesAllInput && !loops[i]->done) {
      from = i;
      break;
    }
  for (size_t i = from; i < loops.size(); ++i)
    if (TWindow* m = Find(loops[i]->window); m && OwnedBy(w, m->GetTopLevel())) return true;
  return from == loops.size();
}

TWindow* WindowSystem::ModalInputWindow() const {
  for (const ModalLoop* l : loops)
    if (l->takesAllInput && !l->done) return Find(loops.back()->window);
  return nullptr;
}

void WindowSystem::RouteInput(const InputEvent& e) {
  const bool keyEvent = e.kind == InputEvent::KeyDown || e.kind == InputEvent::KeyUp;
  if (keyEvent) {
    alt = e.alt, shift = e.shift, ctrl = e.ctrl;
    if (e.kind == InputEvent::KeyDown)
      keysDown.insert(e.key);
    else
      keysDown.erase(e.key);
  } else {
    cursor = e.point;
    ButtonsHeld(*this, e);
  }
  // A menu of a window behind a modal box that takes all input closes.
  if (MenuLoop* loop = MenuLoop::Active(); loop && Find(loop->Frame()) && !InputAllowed(Find(loop->Frame())))
    MenuLoop::EndActive();
  // An open menu takes every event; a press beside a menu whose popups are
  // closed ends it and goes on to its window.
  if (MenuLoop* loop = MenuLoop::Active()) {
    if (e.kind == InputEvent::LButtonDown) lButton = true;
    if (e.kind == InputEvent::LButtonUp) lButton = false;
    if (loop->Input(e)) return;
  }
  if (keyEvent) {
    TWindow* target = Find(focus);
    if (!target) target = Find(active);
    // Behind a modal box that takes all input, the keys go to the box.
    if (target && !InputAllowed(target)) target = ModalInputWindow();
    if (!target || !AcceptsInput(target)) return;
    if (MenuKeys(e, target)) return;
    const bool down = e.kind == InputEvent::KeyDown;
    const UINT msg = e.alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    LPARAM lp = 1 | (e.alt ? KF_ALTDOWN_LPARAM : 0) | (down ? 0 : LPARAM(0xC0000000u));
    const HWND h = target->GetHandle();
    Deliver({h, msg, e.key, lp, GetTickCount(), cursor});
    if (down)
      if (UINT ch = CharOf(e)) ::PostMessage(h, WM_CHAR, ch, 1);
    return;
  }

  if (e.kind == InputEvent::LButtonDown) lButton = true;
  if (e.kind == InputEvent::LButtonUp) lButton = false;
  if (e.kind == InputEvent::RButtonDown) rButton = true;
  if (e.kind == InputEvent::RButtonUp) rButton = false;
  const UINT msg = MouseMessage(e.kind);
  const WPARAM keys = (lButton ? MK_LBUTTON : 0) | (rButton ? MK_RBUTTON : 0) | (shift ? MK_SHIFT : 0) |
                      (ctrl ? MK_CONTROL : 0);
  auto deliverTo = [&](TWindow* w) {
    const TPoint p = w->MapToClient(e.point);
    Deliver({w->GetHandle(), msg, keys, MAKELPARAM(p.x, p.y), GetTickCount(), cursor});
  };

  // The window holding the capture takes every mouse event of the program,
  // unless it is behind a modal box that takes all input, or the mouse is on
  // a window that joins every modal loop (over it, or dragging, scrolling or
  // pressing its close box).
  TWindow* under = WindowFromPoint(e.point);
  const bool joined = JoinsModalLoops(under) || JoinsModalLoops(Find(dragging)) ||
                      JoinsModalLoops(Find(scrolling)) || JoinsModalLoops(Find(pressedButton));
  if (TWindow* c = Find(capture); c && InputAllowed(c) && !joined) {
    deliverTo(c);
    return;
  }
  // A drag or a scroll bar held in a window behind such a box lets go.
  if (TWindow* sc = Find(scrolling); sc && !InputAllowed(sc)) scrolling = 0;
  if (TWindow* d = Find(dragging); d && !InputAllowed(d)) dragging = 0;
  if (TWindow* b = Find(pressedButton); b && !InputAllowed(b)) {
    pressedButton = 0;
    b->DrawChrome();
  }
  if (TWindow* sc = Find(scrolling)) {
    if (e.kind == InputEvent::MouseMove || e.kind == InputEvent::LButtonUp)
      TrackWindowScroll(*sc, e.point - sc->GetWindowRect().TopLeft(), e.kind == InputEvent::LButtonUp);
    return;
  }
  if (TWindow* d = Find(dragging)) {
    if (e.kind == InputEvent::MouseMove && lButton) {
      TPoint at = e.point - dragOffset;
      if (d->IsChild() && d->GetParent()) at = d->GetParent()->MapToClient(at);
      d->SetPlace(TRect(at, TSize(d->Attr.W, d->Attr.H)), TWindow::PlaceWhy::Dragged);
    } else if (e.kind == InputEvent::LButtonUp) {
      dragging = 0;
    }
    return;
  }
  if (TWindow* b = Find(pressedButton)) {
    if (e.kind == InputEvent::LButtonUp) {
      pressedButton = 0;
      b->DrawChrome();
      if (chrome::HitTest(*b, e.point) == chrome::Hit::Close) b->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
    }
    return;
  }

  TWindow* w = under;
  if (!w) return;
  const bool press = e.kind == InputEvent::LButtonDown || e.kind == InputEvent::RButtonDown;
  if (!AcceptsInput(w)) {
    if (press) MessageBeep(0);
    return;
  }
  const HWND h = w->GetHandle();
  if (press && Find(active) != w->GetTopLevel()) {
    Activate(w->GetTopLevel(), true);
    if (!Find(h)) return;
  }
  if (press)
    for (TWindow* a = w; a && a->IsChild(); a = a->GetParent())
      if (auto* child = dynamic_cast<TMDIChild*>(a)) {
        if (TMDIClient* client = child->GetMDIClient()) client->ActivateChild(child);
        if (!Find(h)) return;
        break;
      }
  switch (chrome::HitTest(*w, e.point)) {
    case chrome::Hit::Client: deliverTo(w); break;
    case chrome::Hit::Caption:
      if (e.kind == InputEvent::LButtonDown) {
        dragging = h;
        dragOffset = e.point - w->GetWindowRect().TopLeft();
      }
      break;
    case chrome::Hit::Close:
      if (e.kind == InputEvent::LButtonDown && !w->CloseBoxGreyed()) {
        pressedButton = h;
        w->DrawChrome();
      }
      break;
    case chrome::Hit::MenuBar:
      if (e.kind == InputEvent::LButtonDown)
        if (auto* frame = dynamic_cast<TFrameWindow*>(w)) {
          const TPoint p = e.point - w->GetWindowRect().TopLeft();
          const std::vector<TRect> titles = menudraw::TitleRects(*frame);
          for (size_t i = 0; i < titles.size(); ++i)
            if (titles[i].Contains(p)) MenuLoop::Start(*frame, int(i), true);
        }
      break;
    case chrome::Hit::HScroll:
    case chrome::Hit::VScroll:
      if (e.kind == InputEvent::LButtonDown)
        PressWindowScroll(*w, chrome::HitTest(*w, e.point) == chrome::Hit::HScroll ? SB_HORZ : SB_VERT,
                          e.point - w->GetWindowRect().TopLeft());
      break;
    default: break;
  }
}

void PostInput(const InputEvent& e) { WindowSystem::Get().input.push_back(e); }

void PostClick(TPoint screen, bool right) {
  InputEvent e;
  e.point = screen;
  PostInput(e);
  e.kind = right ? InputEvent::RButtonDown : InputEvent::LButtonDown;
  PostInput(e);
  e.kind = right ? InputEvent::RButtonUp : InputEvent::LButtonUp;
  PostInput(e);
}

void PostKeyStroke(UINT key, bool alt, bool shift, bool ctrl) {
  InputEvent e;
  e.kind = InputEvent::KeyDown;
  e.key = key;
  e.alt = alt, e.shift = shift, e.ctrl = ctrl;
  PostInput(e);
  e.kind = InputEvent::KeyUp;
  PostInput(e);
}

TPoint GetCursorPos() { return WindowSystem::Get().cursor; }

bool IsKeyDown(UINT key) {
  auto& ws = WindowSystem::Get();
  switch (key) {
    case 1: return ws.lButton;
    case 2: return ws.rButton;
    case VK_SHIFT: return ws.shift;
    case VK_CONTROL: return ws.ctrl;
    case VK_MENU: return ws.alt;
    default: return ws.keysDown.count(key) != 0;
  }
}

int16_t GetKeyState(int key) { return IsKeyDown(UINT(key)) ? int16_t(0x8000) : 0; }
