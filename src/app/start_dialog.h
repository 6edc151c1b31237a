// The start dialog: a new game, the continuation of a saved game, or the end
// of the program. Shown by the start step while the main frame is hidden.
#pragma once
#include "platform/owner_draw.h"
#include "platform/window.h"

inline constexpr int START_NEW = 101, START_CONTINUE = 102, START_QUIT = 2;
// The answers of the modal run.
inline constexpr int START_ANSWER_NEW = 1000, START_ANSWER_CONTINUE = 1001, START_ANSWER_QUIT = 2;

// Dialog 7: 124 x 56 dialog units, centred on the screen, three buttons of
// 120 x 14 units. The focus starts on the quit button; Escape quits. A modal
// dialog: while it runs the windows beneath it (the main frame, when it is
// shown) take no input, wherever it is dragged.
class StartDlg : public TWindow {
 public:
  explicit StartDlg(TWindow* parent, int resId = 7, TModule* module = nullptr);
  void SetupWindow() override;
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;
  bool PreProcessMsg(MSG& msg) override;
  bool EvEraseBkgnd(TDC& dc) override;
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;
  // The buttons' faces: 293/294, 295/296 and 297/298, the pressed one while held.
  void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item);
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

  void NewClicked() { CloseWindow(START_ANSWER_NEW); }
  void ContinueClicked() { CloseWindow(START_ANSWER_CONTINUE); }
};
