// What the field battle's windows share: their background pictures, their
// picture buttons and their manners.
#include <cstring>

#include "battle/field_windows.h"
#include "platform/gfx/gdi.h"
#include "platform/msgbox.h"
#include "platform/platform.h"
#include "ui/bitmap8.h"
#include "ui/controls.h"
#include "ui/ui_hooks.h"

// Gives the field battle's windows their picture background and picture buttons, and sizes the
// frames round them. LoadBackground fills background_, which Paint then draws from. AddButton
// records a button's id, faces and pointer in faces_, and Button and EvDrawItem later search that
// table by id.
TRect AroundRect(TWindow* w) {
  if (w && w->IsWindow()) return w->GetWindowRect();
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

FieldWindow::FieldWindow(TWindow* parent, const char* title, TModule* module) : GamePopup(parent, title, module) {}

// Destroys the window while background_ and this class's overrides still exist; by the time the
// base destructor runs, both are gone.
FieldWindow::~FieldWindow() { Destroy(); }

void FieldWindow::LoadBackground(const char* file, const char* shown, const char* caption) {
  background_.reset(LoadPattern(file, GlobalPalette));
  if (!background_) ::MessageBox(GetHandle(), shown, caption, MB_OK | MB_ICONINFORMATION);
}

MButton* FieldWindow::AddButton(int id, const char* caption, int x, int y, int w, int h, int normal, int disabled,
                                int pressed) {
  auto* b = new MButton(this, id, caption, x, y, w, h, false, nullptr);
  b->Attr.Style |= BS_OWNERDRAW;
  // Past the seventh button the table is full: the button is still created, but Button returns
  // null for its id and EvDrawItem finds no face.
  if (faceCount_ < int(std::size(faces_))) faces_[faceCount_++] = {id, {normal, disabled, pressed}, b};
  return b;
}

MButton* FieldWindow::Button(int id) const {
  for (int i = 0; i < faceCount_; ++i)
    if (faces_[i].id == id) return faces_[i].button;
  return nullptr;
}

// The part of the background under the area painted; nothing is erased first.
void FieldWindow::Paint(TDC& dc, bool, TRect& rect) {
  RealizeGlobalPalette(dc);
  if (background_) background_->Display(dc, rect);
}

bool FieldWindow::EvEraseBkgnd(TDC&) { return true; }

void FieldWindow::EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) {
  for (int i = 0; i < faceCount_; ++i) {
    if (faces_[i].id != int(ctlId) || item.CtlType != ODT_BUTTON || !item.hDC) continue;
    // The normal face is the default, so releasing a button (ODA_SELECT without ODS_SELECTED)
    // brings it back.
    int face = faces_[i].faces[0];
    if (item.itemAction == ODA_DRAWENTIRE && (item.itemState & ODS_DISABLED))
      face = faces_[i].faces[1];
    else if (item.itemAction == ODA_SELECT && (item.itemState & ODS_SELECTED))
      face = faces_[i].faces[2];
    if (face == 0) return;  // no face for that state: nothing drawn
    DrawButtonFacePicture(item, face);
  }
}

FieldFrame::FieldFrame(TWindow* parent, const char* title, TWindow* client, TSize clientSize, uint32_t frameStyle,
                       TModule* module)
    : TFrameWindow(parent, title, client, true, module) {
  Attr.Style = WS_POPUP | WS_VISIBLE | frameStyle;
  if (client) client->Attr.W = clientSize.cx, client->Attr.H = clientSize.cy;
  // The client keeps clientSize itself; the frame takes the outer size worked out from it.
  const TSize size = WindowSizeForClient(clientSize);
  Attr.W = size.cx, Attr.H = size.cy;
}

// Stores the position in Attr only; nothing here moves a window already on screen.
void FieldFrame::MoveTo(TPoint p) { Attr.X = p.x, Attr.Y = p.y; }
