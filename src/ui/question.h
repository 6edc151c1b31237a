// The confirm box and the yes/no question: up to three centred white lines on
// the shared background and two picture buttons, confirm and cancel.
#pragma once
#include <cstdint>

#include "ui/popup.h"

class MButton;
class TFont;

// Confirm box layout.
inline constexpr TSize kYnClientSize{320, 100};
inline constexpr int kYnOkId = 100, kYnCancelId = 101;
inline constexpr TPoint kYnOkAt{34, 70}, kYnCancelAt{198, 70};
inline constexpr TSize kYnButtonSize{88, 24};
inline constexpr int kYnLineBytes = 159;  // longest line shown
inline constexpr int kYnLineStep = 20;
inline constexpr int kYnTextMargin = 8;  // kept clear at either side of the lines
// Button faces: confirm normal and pressed, cancel normal and pressed.
inline constexpr int kYnFaces[4] = {309, 310, 311, 312};

// 0 while select_yn asks (no other command may start), 1 otherwise.
extern uint8_t CancelOkFlag;
extern const char* const YES_STR;
extern const char* const NO_STR;

class McSelectYN : public GamePopup {
 public:
  McSelectYN(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
  ~McSelectYN() override;

  // Splits the text into at most three lines of at most 159 bytes and keeps
  // the four face ids.
  void Set(const char* text, int okFace, int okPressedFace, int cancelFace, int cancelPressedFace);
  int LineCount() const { return breaks_ + 1; }
  const char* LineText(int i) const { return lines_[i]; }
  // The face of the lines: the game's 16-pixel face when the longest line
  // keeps the margin at both sides, else the first narrower face that does
  // (the narrowest when none does).
  const TFont& LineFont() const;
  // Where line i is drawn: centred across the box in that face.
  TPoint LinePos(int i) const;

  void OkClicked() { CloseWindow(1); }
  void CancelClicked() { CloseWindow(2); }

  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC& dc) override;
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;
  void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) override;

 private:
  MButton* ok_;
  MButton* cancel_;
  int breaks_ = 0;
  char lines_[3][kYnLineBytes + 1] = {};
  int faces_[4] = {};
};

// Asks the question: 0 for confirm, 1 for cancel. CancelOkFlag is 0 while the
// box is up; a running main sequencer is stopped for it and started again.
// The yes and no texts are not shown.
int select_yn(TWindow* parent, const char* text, const char* yesText, const char* noText);
int select_yn(const char* text, const char* yesText, const char* noText);
