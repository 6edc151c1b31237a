/*
 * Shows a small floating window with one button that ends the player's current phase. Opening it
 * first destroys the previous one, then picks caption and button id from PHASE; a click on that
 * button runs phase_end_command. A single file-wide pointer holds the window and also answers
 * whether it is open.
 */
#include "season/turn_palette.h"

#include "flow/user_turn.h"
#include "platform/button.h"
#include "platform/frame.h"
#include "ui/message.h"
#include "ui/ui_hooks.h"
#include "world/tables.h"

namespace {

constexpr TSize kClient{92, 25};
constexpr TPoint kButtonAt{1, 2};
constexpr TSize kButton{89, 21};

class TurnClient : public TWindow {
 public:
  explicit TurnClient(int buttonId) : TWindow(nullptr, ""), id_(buttonId) {
    Attr.W = kClient.cx;
    Attr.H = kClient.cy;
    new TButton(this, buttonId, PHASE_END_TEXT, kButtonAt.x, kButtonAt.y, kButton.cx, kButton.cy);
  }
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override {
    if (int(id) == id_ && notifyCode == BN_CLICKED) {
      phase_end_command();
      return 0;
    }
    return TWindow::EvCommand(id, ctl, notifyCode);
  }

 private:
  int id_;
};

TFloatingFrame* Palette = nullptr;

// Deleting a null pointer does nothing, so this may run with no palette open.
void destroy_palette() {
  delete Palette;
  Palette = nullptr;
}

}  // namespace

void open_turn_palette() {
  destroy_palette();
  if (PHASE < 2 || PHASE > 4) return;
  // Phases 2 to 4 become indices 0 to 2 of the caption and button tables; the test above keeps
  // them in range.
  const int i = PHASE - 2;
  auto* frame = new TFloatingFrame(MainWin, TURN_CAPTION[i], new TurnClient(TURN_END_BUTTON[i]), true);
  if (MainWin) {
    const TRect r = MainWin->GetWindowRect();
    frame->Attr.X = r.left;
    frame->Attr.Y = r.top;
  }
  Palette = frame;
  frame->Create();
}

void close_turn_palette() {
  destroy_palette();
  disp_msg_wind();
}

bool turn_palette_open() { return Palette != nullptr; }
