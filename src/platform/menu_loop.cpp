// The open menu: bar titles, popups, the mouse and keys while it is open, and
// the command it gives.
#include "platform/menu_loop.h"

#include <algorithm>
#include <memory>

#include "platform/app.h"
#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "platform/window_system.h"

namespace {
// Runs the program's one open menu, from the key or click that opens it to the command it posts.
// Start puts a MenuLoop into the pointer kept here; Input then passes events to Mouse or Key,
// which open, close and highlight through levels_, a stack with one entry per popup, outermost
// first. An empty stack means that only a bar title is selected. End empties the pointer and
// destroys the loop, so a MenuLoop must not be used after it. Frame and popups are held as handles
// and looked up again when needed, since either can vanish in between.
std::unique_ptr<MenuLoop>& Current() {
  static std::unique_ptr<MenuLoop> loop;
  return loop;
}

// Greyed items count as selectable: the highlight may rest on them, and only separators are passed
// over.
bool Selectable(const TMenu::Item& item) { return !(item.state & MF_SEPARATOR); }
// Stricter than Selectable: a greyed item can be highlighted but gives no command, and one with a
// popup opens that instead.
bool Choosable(const TMenu::Item& item) { return !(item.state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP)); }

// A popup of the open menu: a topmost window that never takes the activation.
class MenuPopupWindow : public TWindow {
 public:
  MenuPopupWindow(TWindow* owner, TRect r) : TWindow(owner, nullptr) {
    Attr.Style = WS_POPUP | WS_DLGFRAME;
    Attr.ExStyle = WS_EX_TOPMOST;
    Attr.X = r.left, Attr.Y = r.top, Attr.W = r.Width(), Attr.H = r.Height();
    SetBkgndColor(TColor::FromPixel(chrome::kFace));
  }
  void Paint(TDC&, bool, TRect&) override {
    // The level is found by handle at each paint. Nothing is drawn once the loop is gone, or
    // before OpenSub has stored this window's handle in its level.
    MenuLoop* loop = MenuLoop::Active();
    const MenuLoop::Level* level = loop ? loop->LevelOf(GetHandle()) : nullptr;
    if (level) menudraw::DrawPopup(GetSurface(), ClientRectInWindow(), *level->menu, level->sel);
  }
  bool CaptionLooksActive() const override { return true; }
};

// The frame whose menu answers keys for the window that has them.
TFrameWindow* MenuFrameFor(TWindow* w) {
  // Climbs from the top-level window through its owners, so a dialog without a menu finds that of
  // the frame owning it.
  for (TWindow* t = w ? w->GetTopLevel() : nullptr; t; t = t->GetOwner()) {
    auto* f = dynamic_cast<TFrameWindow*>(t);
    if (f && f->GetMenu() && f->IsWindowVisible()) return f;
    if (!t->GetOwner()) break;
  }
  return nullptr;
}
}  // namespace

// When the frame is gone the loop is moved out of Current before its popups are closed, which
// leaves the pointer empty and makes this call return null.
MenuLoop* MenuLoop::Active() {
  auto& loop = Current();
  if (loop && !TWindow::FromHandle(loop->frame_)) {
    auto gone = std::move(loop);  // the frame went: drop what is left
    gone->CloseFrom(0);
  }
  return loop.get();
}

void MenuLoop::EndActive() {
  if (MenuLoop* l = Active()) l->End();
}

// An earlier menu is ended even if title turns out to be out of range. With open false only the
// bar title is selected.
void MenuLoop::Start(TFrameWindow& frame, int title, bool open) {
  EndActive();
  TMenu* bar = frame.GetMenu();
  if (!bar || title < 0 || title >= bar->GetMenuItemCount()) return;
  auto& ws = WindowSystem::Get();
  auto loop = std::unique_ptr<MenuLoop>(new MenuLoop);
  loop->frame_ = frame.GetHandle();
  loop->title_ = title;
  loop->restoreCapture_ = ws.capture;
  Current() = std::move(loop);
  ws.Deliver({frame.GetHandle(), WM_INITMENU, 0, 0, GetTickCount(), ws.cursor});
  // The WM_INITMENU handler may end this menu, so the loop is fetched again and may be null.
  if (MenuLoop* l = Active()) {
    if (open) l->OpenTitle(title, false);
    l->Redraw();
    l->Idle();
  }
}

TFrameWindow* MenuLoop::FrameWindow() const { return dynamic_cast<TFrameWindow*>(TWindow::FromHandle(frame_)); }

const MenuLoop::Level* MenuLoop::LevelOf(HWND popup) const {
  for (const Level& l : levels_)
    if (l.popup == popup) return &l;
  return nullptr;
}

void MenuLoop::Redraw() {
  if (TFrameWindow* f = FrameWindow()) f->DrawMenuBar();
  for (Level& l : levels_)
    if (TWindow* p = TWindow::FromHandle(l.popup)) p->Invalidate(false);
}

// The menu waits for the player: the frame hears of it (the help keys use it).
void MenuLoop::Idle() {
  auto& ws = WindowSystem::Get();
  const HWND popup = levels_.empty() ? 0 : levels_.back().popup;
  ws.Deliver({frame_, WM_ENTERIDLE, MSGF_MENU, LPARAM(popup), GetTickCount(), ws.cursor});
}

// Closes whatever was open and moves to title. title_ changes even when that item is greyed or has
// no popup; it is then selected with levels_ empty.
void MenuLoop::OpenTitle(int title, bool selectFirst) {
  CloseFrom(0);
  TFrameWindow* f = FrameWindow();
  TMenu* bar = f ? f->GetMenu() : nullptr;
  if (!bar) return;
  title_ = title;
  TMenu::Item* item = bar->ItemAt(title);
  if (!item || !item->popup || (item->state & (MF_GRAYED | MF_DISABLED))) return;
  // Pushed without a window or a highlight; OpenSub creates the window and fills in its handle.
  levels_.push_back({item->popup.get(), 0, -1});
  OpenSub(0, selectFirst);
}

// Shows the popup of levels_[level] (already pushed), asking the enablers first.
void MenuLoop::OpenSub(size_t level, bool selectFirst) {
  TFrameWindow* f = FrameWindow();
  if (!f || level >= levels_.size()) return;
  Level& l = levels_[level];
  for (TMenu::Item& item : l.menu->Items()) {
    if (item.state & (MF_SEPARATOR | MF_POPUP)) continue;
    TCommandEnabler ce(item.id);
    f->EvCommandEnable(ce);
    // A command nobody handled keeps its state. A handled one loses both MF_GRAYED and
    // MF_DISABLED, then gets MF_GRAYED back if the enabler refused it.
    if (ce.GetHandled()) item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (ce.IsEnabled() ? 0 : MF_GRAYED);
    if (ce.CheckWasSet()) item.state = (item.state & ~MF_CHECKED) | (ce.IsChecked() ? MF_CHECKED : 0);
  }
  if (!TWindow::FromHandle(frame_) || level >= levels_.size()) return;  // an enabler closed things
  // Place: below the bar title, or to the right of the parent item.
  const TSize client = menudraw::PopupClientSize(*l.menu);
  const int t = chrome::kDialogFrame;
  TSize size{client.cx + 2 * t, client.cy + 2 * t};
  TPoint at;
  if (level == 0) {
    const TRect wr = f->GetWindowRect();
    const TRect title = menudraw::TitleRects(*f)[size_t(title_)].OffsetBy(wr.left, wr.top);
    at = {title.left, title.bottom};
  } else {
    const Level& up = levels_[level - 1];
    TWindow* upw = TWindow::FromHandle(up.popup);
    const TRect r = upw ? menudraw::ItemRect(*up.menu, up.sel) : TRect{};
    const TPoint o = upw ? upw->MapToScreen({r.right, r.top}) : TPoint{};
    // Raising the window by the frame width puts its client area level with the top of the parent
    // item.
    at = {o.x + t - 1, o.y - t};
  }
  const TSize screen = ScreenSize();
  // Keeps the popup on the screen: 640 pixels of screen and a 200-pixel popup allow x up to 440.
  // The inner max covers a popup larger than the screen, where an upper bound below 0 would make
  // std::clamp undefined.
  at.x = std::clamp(at.x, 0, std::max(0, screen.cx - size.cx));
  at.y = std::clamp(at.y, 0, std::max(0, screen.cy - size.cy));
  auto* popup = new MenuPopupWindow(f, TRect(at, size));
  popup->Create();
  l.popup = popup->GetHandle();
  popup->ShowWindow(SW_SHOWNA);
  // sel is still -1, so one step forward starts the search at item 0.
  if (selectFirst) MoveSelection(level, 1);
}

// Closes from the innermost outward until level entries remain: CloseFrom(1) keeps the title's
// popup, CloseFrom(0) only the bar selection. Each entry is popped before its window is deleted,
// so nothing run by the deletion finds it in levels_.
void MenuLoop::CloseFrom(size_t level) {
  while (levels_.size() > level) {
    const HWND h = levels_.back().popup;
    levels_.pop_back();
    if (TWindow* p = TWindow::FromHandle(h)) delete p;
  }
}

// Current is emptied first, so the popup deletions and the bar redraw below already find no active
// menu.
void MenuLoop::End() {
  auto self = std::move(Current());  // this object lives until the end of the call
  if (!self) return;
  CloseFrom(0);
  title_ = -1;
  if (TFrameWindow* f = FrameWindow()) f->DrawMenuBar();
  // A window that held the mouse before the menu opened keeps it.
  auto& ws = WindowSystem::Get();
  if (restoreCapture_ && TWindow::FromHandle(restoreCapture_)) ws.capture = restoreCapture_;
}

void MenuLoop::Choose(size_t level, int item) {
  Level& l = levels_[level];
  const TMenu::Item* it = l.menu->ItemAt(item);
  if (!it || !Choosable(*it)) return;
  // Copied before End, which destroys this object. The command is posted, so it is handled from
  // the queue after the menu has closed.
  const UINT id = it->id;
  const HWND frame = frame_;
  End();
  ::PostMessage(frame, WM_COMMAND, WPARAM(id), 0);
}

// With only the bar selected this opens the title's popup. Otherwise it acts on the innermost
// popup: an item with a popup opens it one level deeper, any other goes to Choose.
void MenuLoop::ChooseSelected() {
  if (levels_.empty()) {
    OpenTitle(title_, true);
    return;
  }
  const size_t level = levels_.size() - 1;
  const Level& l = levels_[level];
  const TMenu::Item* it = l.menu->ItemAt(l.sel);
  if (!it) return;
  if (it->popup) {
    levels_.push_back({it->popup.get(), 0, -1});
    OpenSub(level + 1, true);
  } else {
    Choose(level, l.sel);
  }
}

bool MenuLoop::SelectedIsCommand() const {
  if (levels_.empty()) return false;
  const Level& l = levels_.back();
  const TMenu::Item* it = l.menu->ItemAt(l.sel);
  return it && !it->popup && Choosable(*it);
}

// Wraps at the ends and passes over separators. With 5 items, a step of 1 from 4 gives (4 + 1 + 5)
// % 5 = 0. At most n tries are made, so a menu of separators alone keeps its selection, and an
// empty one never reaches the modulo.
void MenuLoop::MoveSelection(size_t level, int step) {
  Level& l = levels_[level];
  const int n = l.menu->GetMenuItemCount();
  for (int k = 0, i = l.sel; k < n; ++k) {
    i = (i + step + n) % n;
    if (Selectable(*l.menu->ItemAt(i))) {
      l.sel = i;
      break;
    }
  }
}

bool MenuLoop::HitPopup(TPoint p, size_t& level, int& item) const {
  // Innermost first, since a deeper popup can overlap its parent. A point on the popup but outside
  // its item rectangles is still a hit, with item -1.
  for (size_t k = levels_.size(); k-- > 0;) {
    TWindow* w = TWindow::FromHandle(levels_[k].popup);
    if (!w || !w->GetWindowRect().Contains(p)) continue;
    level = k;
    item = -1;
    const TPoint c = w->MapToClient(p);
    for (int i = 0; i < levels_[k].menu->GetMenuItemCount(); ++i)
      if (menudraw::ItemRect(*levels_[k].menu, i).Contains(c)) item = i;
    return true;
  }
  return false;
}

int MenuLoop::HitTitle(TPoint p) const {
  TFrameWindow* f = FrameWindow();
  if (!f) return -1;
  const TRect wr = f->GetWindowRect();
  const std::vector<TRect> titles = menudraw::TitleRects(*f);
  for (size_t i = 0; i < titles.size(); ++i)
    if (titles[i].OffsetBy(wr.left, wr.top).Contains(p)) return int(i);
  return -1;
}

bool MenuLoop::Input(const InputEvent& e) {
  const bool mouse = e.kind != InputEvent::KeyDown && e.kind != InputEvent::KeyUp;
  const bool taken = mouse ? Mouse(e) : Key(e);
  // The event may have destroyed this loop, so only its address is compared before members are
  // used again.
  if (Active() == this) {
    Redraw();
    if (e.kind != InputEvent::MouseMove && e.kind != InputEvent::KeyUp) Idle();
  }
  return taken;
}

bool MenuLoop::Mouse(const InputEvent& e) {
  size_t level = 0;
  int item = -1;
  const bool onPopup = HitPopup(e.point, level, item);
  const int title = onPopup ? -1 : HitTitle(e.point);
  switch (e.kind) {
    case InputEvent::MouseMove:
      if (onPopup) {
        Level& l = levels_[level];
        // Staying on the highlighted item changes nothing, so its open popup is not rebuilt.
        if (item >= 0 && item != l.sel && Selectable(*l.menu->ItemAt(item))) {
          CloseFrom(level + 1);
          l.sel = item;
          if (TMenu::Item* it = l.menu->ItemAt(item); it->popup && !(it->state & MF_GRAYED)) {
            // The push can move the levels in memory, so l must not be used after it.
            levels_.push_back({it->popup.get(), 0, -1});
            OpenSub(level + 1, false);
          }
        }
      } else if (title >= 0 && title != title_ && !levels_.empty()) {
        // Sliding along the bar switches titles only while a popup is open.
        OpenTitle(title, false);
      }
      return true;
    case InputEvent::LButtonDown:
    case InputEvent::RButtonDown:
      if (title >= 0) {
        if (title == title_ && !levels_.empty())
          End();
        else
          OpenTitle(title, false);
      } else if (!onPopup) {
        // A press elsewhere ends the menu. With a popup open it does nothing
        // more; with only the bar selected (its popup closed by Escape) it goes
        // on to the window under it.
        const bool wasOpen = !levels_.empty();
        End();
        return wasOpen;
      }
      return true;
    case InputEvent::LButtonUp:
    case InputEvent::RButtonUp:
      // Items are chosen on release, so a press on a title can be dragged to an item and let go
      // there.
      if (onPopup && item >= 0) Choose(level, item);
      return true;
    default: return true;
  }
}

bool MenuLoop::Key(const InputEvent& e) {
  if (e.kind == InputEvent::KeyUp) return true;
  TFrameWindow* f = FrameWindow();
  TMenu* bar = f ? f->GetMenu() : nullptr;
  if (!bar) return true;
  const int titles = bar->GetMenuItemCount();
  switch (e.key) {
    // Escape goes back one step at a time: from a nested popup to its parent, then to the bar
    // alone, then out of the menu.
    case VK_ESCAPE:
      if (levels_.size() > 1)
        CloseFrom(levels_.size() - 1);
      else if (!levels_.empty())
        CloseFrom(0);
      else
        End();
      return true;
    case VK_MENU:
    case VK_F10: End(); return true;
    case VK_LEFT:
    case VK_RIGHT: {
      if (e.key == VK_LEFT && levels_.size() > 1) {
        CloseFrom(levels_.size() - 1);
        return true;
      }
      if (e.key == VK_RIGHT && !levels_.empty()) {
        const Level& l = levels_.back();
        if (const TMenu::Item* it = l.menu->ItemAt(l.sel); it && it->popup) {
          ChooseSelected();
          return true;
        }
      }
      const bool wasOpen = !levels_.empty();
      // Adding titles keeps the sum from going negative: with 3 titles, left from 0 gives (0 - 1 +
      // 3) % 3 = 2.
      const int next = (title_ + (e.key == VK_LEFT ? -1 : 1) + titles) % titles;
      if (wasOpen)
        OpenTitle(next, true);
      else
        title_ = next;
      return true;
    }
    case VK_UP:
    case VK_DOWN:
      if (levels_.empty())
        OpenTitle(title_, true);
      else
        MoveSelection(levels_.size() - 1, e.key == VK_UP ? -1 : 1);
      return true;
    case VK_RETURN: ChooseSelected(); return true;
    default: break;
  }
  if ((e.key >= 'A' && e.key <= 'Z') || (e.key >= '0' && e.key <= '9')) {
    if (levels_.empty()) {
      const int t = bar->FindMnemonic(e.key);
      if (t >= 0) OpenTitle(t, true);
      else MessageBeep(0);
      return true;
    }
    const size_t level = levels_.size() - 1;
    Level& l = levels_[level];
    const int i = l.menu->FindMnemonic(e.key);
    if (i < 0) {
      MessageBeep(0);
      return true;
    }
    // Highlighting first lets ChooseSelected treat the letter like Enter. On a greyed command the
    // highlight moves and the menu stays open.
    l.sel = i;
    ChooseSelected();
  }
  return true;
}

// ---- Keys that open a menu, accelerators --------------------------------------------------

// Called by the input routing for a key that no menu has yet; true when a
// menu or an accelerator took it.
bool MenuKeys(const InputEvent& e, TWindow* target) {
  auto& ws = WindowSystem::Get();
  // Kept between calls: true while the last key press seen here was Alt. The F of Alt+F clears it,
  // so releasing Alt afterwards does not select the bar.
  static bool altAlone = false;
  TFrameWindow* f = MenuFrameFor(target);
  // The menu of a frame behind a modal box that takes all input stays shut.
  if (f && !ws.InputAllowed(f)) f = nullptr;
  if (e.kind == InputEvent::KeyDown) {
    const bool wasAlone = e.key == VK_MENU;
    altAlone = wasAlone;
    if (!f) return false;
    if (e.key == VK_F10 && !e.alt && !e.shift && !e.ctrl) {
      MenuLoop::Start(*f, 0, false);
      return true;
    }
    if (e.alt && !e.ctrl && ((e.key >= 'A' && e.key <= 'Z') || (e.key >= '0' && e.key <= '9'))) {
      const int t = f->GetMenu()->FindMnemonic(e.key);
      if (t >= 0) {
        // Start only selects the title; ChooseSelected then finds no popup open and opens it with
        // the first item highlighted.
        MenuLoop::Start(*f, t, false);
        if (MenuLoop* l = MenuLoop::Active()) l->ChooseSelected();
        return true;
      }
    }
    // Modifiers must match exactly, so an entry for Ctrl+S ignores Ctrl+Shift+S, and the first
    // match wins. The high word 1 marks an accelerator: id 100 is posted as 100 + 65536 = 65636,
    // while Choose posts the bare id.
    if (f->Attr.AccelTable)
      for (const AccelEntry& a : FindAccelResource(f->Attr.AccelTable))
        if (a.key == e.key && a.ctrl == e.ctrl && a.shift == e.shift && a.alt == e.alt) {
          ::PostMessage(f->GetHandle(), WM_COMMAND, WPARAM(a.id) | (WPARAM(1) << 16), 0);
          return true;
        }
    return false;
  }
  // Alt pressed and released alone selects the bar.
  if (e.key == VK_MENU && altAlone && f) {
    altAlone = false;
    MenuLoop::Start(*f, 0, false);
    return true;
  }
  return false;
}
