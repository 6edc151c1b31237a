// Dialogs from templates.
#include "platform/dialog.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/app.h"
#include "platform/button.h"
#include "platform/platform.h"
#include "platform/scrollbar.h"
#include "platform/static.h"
#include "platform/window_system.h"

namespace {
// Builds dialogs from registered templates and runs them modally. The constructor looks its
// template up once by resource id and derives style, font, base units and size from it; Create
// then places the window and SetupWindow fits the controls. Enter and Escape are posted as
// commands, so they reach CmOk and CmCancel the same way as clicks. Templates are held by pointer
// throughout, so each must outlive its registry entry and the dialogs built from it.
std::map<int, const DialogTemplate*>& Registry() {
  static std::map<int, const DialogTemplate*> r;
  return r;
}

// An empty dialog for an unknown resource id.
const DialogTemplate kMissing{"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "FixedSys", 8,
                              0, 0, 100, 40, {}};

// A null face counts as FixedSys, which lets callers pass the face to strcmp once this has
// returned false.
bool IsFixedSys(const char* face) { return !face || std::strcmp(face, "FixedSys") == 0; }

int FontPixels(const char* face, int pointSize) {
  if (IsFixedSys(face)) return 16;
  // Adding 1 before dividing by 3 rounds to nearest: 8 points give 33 / 3 = 11 pixels, 10 points
  // give 41 / 3 = 13. Anything smaller than 8 pixels is raised to 8.
  return std::max(8, (pointSize * 4 + 1) / 3);
}

// Rounds halves away from zero, taking the sign from a alone, so b and c must be positive: (1, 6,
// 4) gives 2 and (-1, 6, 4) gives -2. The product is formed in 64 bits so that it cannot overflow
// an int.
int MulDiv(int a, int b, int c) { return int((int64_t(a) * b + (a >= 0 ? c / 2 : -c / 2)) / c); }
}  // namespace

void RegisterDialogResource(int id, const DialogTemplate& tmpl) { Registry()[id] = &tmpl; }

const DialogTemplate* FindDialogResource(int id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

TSize DialogBaseUnits(const char* face, int pointSize) {
  const int h = FontPixels(face, pointSize);
  return {h / 2, h};
}

TRect DialogUnitsToPixels(const TRect& u, TSize base) {
  const int l = MulDiv(u.left, base.cx, 4), t = MulDiv(u.top, base.cy, 8);
  // Width and height are scaled on their own, so controls of equal unit size get equal pixel sizes
  // wherever they stand. With a base of 5 across, x = 2 and width 2 give left 3 and right 6,
  // though unit 4 alone maps to 5.
  return {l, t, l + MulDiv(u.Width(), base.cx, 4), t + MulDiv(u.Height(), base.cy, 8)};
}

std::vector<std::string> CheckDialogTemplate(const DialogTemplate& tmpl, std::span<const int> handledIds) {
  std::vector<std::string> problems;
  std::set<int> ids;
  const TRect all(0, 0, tmpl.cx, tmpl.cy);
  if (tmpl.cx <= 0 || tmpl.cy <= 0) problems.push_back("the dialog has no size");
  for (size_t i = 0; i < tmpl.controls.size(); ++i) {
    const DialogControl& c = tmpl.controls[i];
    const std::string at = "control " + std::to_string(c.id) + ": ";
    // Ids of 0 or below may repeat; they are never entered in the set, so they cannot satisfy a
    // handled id either.
    if (c.id > 0 && !ids.insert(c.id).second) problems.push_back(at + "id used twice");
    const TRect r(c.x, c.y, c.x + c.cx, c.y + c.cy);
    if (r.IsEmpty()) problems.push_back(at + "no size");
    else if ((r & all) != r) problems.push_back(at + "outside the dialog");
  }
  for (int id : handledIds)
    if (!ids.count(id)) problems.push_back("control " + std::to_string(id) + " has a handler but is not in the dialog");
  return problems;
}

TDialog::TDialog(TWindow* parent, int resId, TModule* module)
    : TWindow(parent, nullptr, module), resId_(resId), tmpl_(FindDialogResource(resId)) {
  const DialogTemplate& t = tmpl_ ? *tmpl_ : kMissing;
  title_ = t.caption ? t.caption : "";
  Attr.Style = t.style | WS_VISIBLE;
  // A dialog is a top-level window even when its template asks for WS_CHILD.
  Attr.Style &= ~WS_CHILD;
  if (!(Attr.Style & WS_CHILD)) Attr.Style |= WS_POPUP;
  if (Attr.Style & DS_MODALFRAME) Attr.Style |= WS_DLGFRAME;
  const bool fixed = IsFixedSys(t.face) || std::strcmp(t.face, kFaceFixedGothic) == 0;
  font_ = std::make_unique<TFont>(fixed ? kFaceFixedGothic : kFaceProportionalGothic, FontPixels(t.face, t.pointSize),
                                  0, 0, 0, FW_NORMAL, fixed ? FIXED_PITCH : VARIABLE_PITCH);
  // Must be set before Layout, which converts through base_.
  base_ = DialogBaseUnits(t.face, t.pointSize);
  SetBkgndColor(TColor::FromPixel(chrome::kFace));
  Layout();
}

TDialog::~TDialog() {
  // Done here, while font_ and the other members still exist.
  if (IsWindow()) Destroy();
}

void TDialog::Layout() {
  const DialogTemplate& t = tmpl_ ? *tmpl_ : kMissing;
  const TRect client = MapDialogRect({0, 0, t.cx, t.cy});
  const TSize size = WindowSizeForClient(client.Size());
  Attr.W = size.cx, Attr.H = size.cy;
  const TRect at = MapDialogRect({t.x, t.y, t.x + 1, t.y + 1});
  Attr.X = at.left, Attr.Y = at.top;
}

bool TDialog::Create() {
  if (IsWindow()) return true;
  // Puts Attr.X and Attr.Y back to the template's values, so the owner's offset added below does
  // not pile up when a dialog is created again.
  Layout();
  const TSize screen = ScreenSize();
  if (Attr.Style & DS_CENTER) {
    Attr.X = (screen.cx - Attr.W) / 2, Attr.Y = (screen.cy - Attr.H) / 2;
  } else if (TWindow* owner = GetParent(); owner && owner->IsWindow()) {
    const TPoint o = owner->MapToScreen({0, 0});
    Attr.X += o.x, Attr.Y += o.y;
  }
  return TWindow::Create();
}

void TDialog::SetupWindow() {
  const DialogTemplate& t = tmpl_ ? *tmpl_ : kMissing;
  for (const DialogControl& c : t.controls) {
    // A child already made under this id is kept and only fitted to the template, so a derived
    // class can supply its own control type. Controls without a positive id cannot be matched.
    TWindow* w = c.id > 0 ? ChildWithId(c.id) : nullptr;
    if (!w || w->GetParent() != this) {
      switch (c.kind) {
        case DialogControlKind::Button: w = new TButton(this, c.id); break;
        case DialogControlKind::Static: w = new TStatic(this, c.id); break;
        case DialogControlKind::ScrollBar: w = new TScrollBar(this, c.id, 0, 0, 0, 0, !(c.style & SBS_VERT)); break;
      }
      made_.push_back(w);
    }
    const TRect r = MapDialogRect({c.x, c.y, c.x + c.cx, c.y + c.cy});
    w->Attr.X = r.left, w->Attr.Y = r.top, w->Attr.W = r.Width(), w->Attr.H = r.Height();
    // The template's style replaces the control kind's own bits; the text fills in.
    w->Attr.Style = (w->Attr.Style & ~0xFFFFu & ~WS_DISABLED) | (c.style & (0xFFFFu | WS_DISABLED));
    // A caption set beforehand wins over the template's text.
    if (c.text && !*w->GetCaption()) w->SetCaption(c.text);
  }
  TWindow::SetupWindow();
  // The keyboard focus starts on the first control that takes it.
  for (const DialogControl& c : t.controls)
    if (c.kind == DialogControlKind::Button)
      if (TWindow* w = ChildWithId(c.id); w && w->IsWindowEnabled()) {
        w->SetFocus();
        break;
      }
}

int TDialog::Execute() {
  // The owner waits while the dialog runs; the other windows stay live.
  TWindow* owner = GetParent() ? GetParent()->GetTopLevel() : nullptr;
  // The handle is kept because the owner may be destroyed while the dialog runs; looking it up
  // afterwards avoids a dangling pointer.
  const HWND ownerHandle = owner ? owner->GetHandle() : 0;
  // An owner that was already disabled stays so afterwards, leaving it to whoever disabled it.
  const bool disable = owner && owner->IsWindowEnabled();
  if (disable) owner->EnableWindow(false);
  const int result = TWindow::Execute();
  if (disable)
    if (TWindow* o = TWindow::FromHandle(ownerHandle)) {
      o->EnableWindow(true);
      o->SetActiveWindow();
    }
  return result;
}

// Virtual, so an override can check the input and keep the dialog open by not calling CloseWindow.
void TDialog::CmOk() { CloseWindow(IDOK); }
void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

LRESULT TDialog::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
  // A null control handle marks a command that came from no control, such as the ones
  // PreProcessMsg posts for IDOK and IDCANCEL. Other notifications from a control go on to the
  // base class.
  if (notifyCode == BN_CLICKED || !hWndCtl) {
    if (id == UINT(IDOK)) {
      CmOk();
      return 0;
    }
    if (id == UINT(IDCANCEL)) {
      CmCancel();
      return 0;
    }
  }
  return TWindow::EvCommand(id, hWndCtl, notifyCode);
}

void TDialog::EvClose() { CmCancel(); }

bool TDialog::PreProcessMsg(MSG& msg) {
  if (msg.message != WM_KEYDOWN || (msg.wParam != VK_ESCAPE && msg.wParam != VK_RETURN)) return false;
  TWindow* target = TWindow::FromHandle(msg.hwnd);
  if (!target || target->GetTopLevel() != this) return false;
  if (msg.wParam == VK_ESCAPE) {
    // The low word carries the id and the high word the notification code, as in a real
    // WM_COMMAND.
    PostMessage(WM_COMMAND, WPARAM(IDCANCEL) | (WPARAM(BN_CLICKED) << 16), 0);
    return true;
  }
  // Enter: the focused button, else the default button, else IDOK.
  auto* button = dynamic_cast<TButton*>(target);
  if (!button || !button->IsWindowEnabled())
    for (TWindow* c : Children())
      if (auto* b = dynamic_cast<TButton*>(c); b && b->IsWindow() && b->IsDefault() && b->IsWindowEnabled()) button = b;
  // An enabled button is pressed. IDOK is sent only when the focus is not on a button and no
  // enabled default exists; a disabled focused button with no such default posts nothing, yet the
  // key is still consumed.
  if (button && button->IsWindowEnabled())
    PostMessage(WM_COMMAND, WPARAM(button->GetId()) | (WPARAM(BN_CLICKED) << 16), LPARAM(button->GetHandle()));
  else if (!button)
    PostMessage(WM_COMMAND, WPARAM(IDOK) | (WPARAM(BN_CLICKED) << 16), 0);
  return true;
}
