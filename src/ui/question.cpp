// The confirm box and the yes/no question.
#include "ui/question.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "flow/sequencer.h"
#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "ui/bitmap8.h"
#include "ui/controls.h"
#include "ui/ui_hooks.h"

// Asks the player to confirm or cancel in a modal box. Set cuts the text into lines_ and counts
// the breaks in breaks_; LineFont, LinePos and Paint all work from those two, so a new text needs
// a Set before the box is painted. A click arrives in EvCommand and closes the box with 1 or 2,
// which select_yn turns into 0 or 1 while it holds the main sequencer still.
const char* const YES_STR = " 決定 ";
const char* const NO_STR = " 中止 ";

namespace {
// Top of the first line for one, two and three lines.
constexpr int kYnTop[3] = {26, 14, 4};
}  // namespace

McSelectYN::McSelectYN(TWindow* parent, const char* title, TModule* module) : GamePopup(parent, title, module) {
  // A popup instead of a child, so Attr.X and Attr.Y below are screen coordinates and the box can
  // be centred on the screen whatever its parent.
  Attr.Style = (Attr.Style & ~(WS_CHILD | WS_THICKFRAME)) | WS_POPUP | WS_DLGFRAME;
  const TSize size = WindowSizeForClient(kYnClientSize);
  Attr.W = size.cx, Attr.H = size.cy;
  Attr.X = GetSystemMetrics(SM_CXSCREEN) / 2 - size.cx / 2;
  Attr.Y = GetSystemMetrics(SM_CYSCREEN) / 2 - size.cy / 2;
  ok_ = new MButton(this, kYnOkId, "決定", kYnOkAt.x, kYnOkAt.y, kYnButtonSize.cx, kYnButtonSize.cy, false, module);
  cancel_ = new MButton(this, kYnCancelId, "中止", kYnCancelAt.x, kYnCancelAt.y, kYnButtonSize.cx, kYnButtonSize.cy,
                        false, module);
  ok_->Attr.Style |= BS_OWNERDRAW;
  cancel_->Attr.Style |= BS_OWNERDRAW;
  Set("確認", kYnFaces[0], kYnFaces[1], kYnFaces[2], kYnFaces[3]);
}

McSelectYN::~McSelectYN() { Destroy(); }

void McSelectYN::Set(const char* text, int okFace, int okPressedFace, int cancelFace, int cancelPressedFace) {
  // Clearing all 160 bytes of each line also ends the strings: at most 159 are written, so the
  // last stays zero.
  std::memset(lines_, 0, sizeof lines_);
  breaks_ = 0;
  int pos = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\n') {
      // A break after the third line ends the text: at most three lines.
      if (breaks_ == 2) break;
      ++breaks_;
      pos = 0;
      continue;
    }
    if (pos < kYnLineBytes) lines_[breaks_][pos++] = *p;
  }
  const int faces[4] = {okFace, okPressedFace, cancelFace, cancelPressedFace};
  std::memcpy(faces_, faces, sizeof faces_);
  // The box has no caption bar: its window text is the question, its lines
  // joined by blanks, for whoever lists the windows.
  std::string shown = lines_[0];
  for (int i = 1; i <= breaks_; ++i) shown.append(1, ' ').append(lines_[i]);
  SetCaption(shown.c_str());
}

const TFont& McSelectYN::LineFont() const {
  static const TFont narrower[] = {TFont(kFaceFixedGothic, 14), TFont(kFaceFixedGothic, 12)};
  size_t longest = 0;
  for (int i = 0; i <= breaks_; ++i) longest = std::max(longest, std::strlen(lines_[i]));
  // Each byte takes one cell. With 8-pixel cells 38 bytes need 304 + 16 = 320 and just fit; 39
  // need 328 and go on to a narrower face.
  auto fits = [&](const TFont& f) { return int(longest) * f.CellWidth() + 2 * kYnTextMargin <= kYnClientSize.cx; };
  if (fits(GameFont())) return GameFont();
  for (const TFont& f : narrower)
    if (fits(f)) return f;
  return narrower[1];
}

TPoint McSelectYN::LinePos(int i) const {
  const int width = int(std::strlen(lines_[i])) * LineFont().CellWidth();
  // Ten bytes in 8-pixel cells are 80 wide and start at 160 - 40 = 120; the second of two lines
  // sits at 14 + 20 = 34.
  return {kYnClientSize.cx / 2 - width / 2, kYnTop[breaks_] + kYnLineStep * i};
}

void McSelectYN::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  dc.SelectObject(LineFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  for (int i = 0; i <= breaks_; ++i) {
    const TPoint at = LinePos(i);
    dc.TextOut(at.x, at.y, lines_[i]);
  }
}

bool McSelectYN::EvEraseBkgnd(TDC& dc) {
  // The plain erase comes first, since DisplayCommonBg paints no picture while CommonBg is null.
  TWindow::EvEraseBkgnd(dc);
  DisplayCommonBg(dc, GetClientRect());
  return true;
}

LRESULT McSelectYN::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED && id == kYnOkId) {
    OkClicked();
    return 0;
  }
  if (notifyCode == BN_CLICKED && id == kYnCancelId) {
    CancelClicked();
    return 0;
  }
  return TWindow::EvCommand(id, ctl, notifyCode);
}

void McSelectYN::EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON || !item.hDC) return;
  const bool ok = ctlId == UINT(kYnOkId);
  if (!ok && ctlId != UINT(kYnCancelId)) return;
  int face = 0;
  if (item.itemAction == ODA_DRAWENTIRE) {
    if (item.itemState & ODS_DISABLED) return;  // a disabled button shows no picture
    face = ok ? faces_[0] : faces_[2];
  } else if (item.itemAction == ODA_SELECT) {
    // With the default faces, pressing cancel draws faces_[3], 312, and letting go draws
    // faces_[2], 311.
    const bool down = item.itemState & ODS_SELECTED;
    face = ok ? faces_[down ? 1 : 0] : faces_[down ? 3 : 2];
  } else {
    return;
  }
  DrawButtonFacePicture(item, face);
}

int select_yn(TWindow* parent, const char* text, const char*, const char*) {
  CancelOkFlag = 0;
  // Remembered so that a sequencer that was not running before the question is not started by it.
  const bool wasRunning = MainSequencer && MainSequencer->GetStatus(2);
  if (wasRunning) MainSequencer->Stop();
  int r;
  {
    // The inner block destroys the box before the sequencer starts again and CancelOkFlag returns
    // to 1.
    McSelectYN box(parent, nullptr, nullptr);
    box.Set(text, kYnFaces[0], kYnFaces[1], kYnFaces[2], kYnFaces[3]);
    r = box.Execute();
  }
  if (wasRunning) MainSequencer->Start();
  CancelOkFlag = 1;
  // Any result but the 1 of OkClicked counts as cancel.
  return r == 1 ? 0 : 1;
}

int select_yn(const char* text, const char* yesText, const char* noText) {
  return select_yn(MainWin, text, yesText, noText);
}
