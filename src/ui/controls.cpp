// The game's focusless push buttons.
#include "ui/controls.h"

#include "platform/gfx/gdi.h"

MButton::MButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault,
                 TModule* module)
    : TButton(parent, id, text, x, y, w, h, isDefault, module) {}

void MButton::Paint(TDC& dc, bool erase, TRect& rect) {
  // The button type is a number inside the style bits, so it is masked and compared whole.
  if ((Attr.Style & BS_TYPEMASK) != BS_OWNERDRAW) {
    TButton::Paint(dc, erase, rect);
    return;
  }
  DRAWITEMSTRUCT dis;
  dis.CtlID = UINT(GetId());
  // Compared with the state last painted, so this must run before drawnPressed_ is updated below.
  dis.itemAction = IsPressed() != drawnPressed_ ? ODA_SELECT : ODA_DRAWENTIRE;
  dis.itemState = (IsPressed() ? ODS_SELECTED : 0) | (IsWindowEnabled() ? 0 : ODS_DISABLED);
  dis.hwndItem = GetHandle();
  dis.hDC = &dc;
  dis.rcItem = GetClientRect();
  drawnPressed_ = IsPressed();
  // SendMessage returns only after the owner has drawn, which keeps the local dis valid
  // throughout.
  if (TWindow* owner = GetParent()) owner->SendMessage(WM_DRAWITEM, WPARAM(GetId()), LPARAM(&dis));
}
