// Timed notices and waits: a captionless frame showing one line of text that
// closes after a number of 100 ms ticks or after a mouse click, the invisible
// one that paces the game (msg_wait) and the one that waits a number of
// milliseconds on the clock (msg_wait_ms). While one runs, the message loop
// goes on (palettes repaint) and it holds the mouse capture, so no click
// reaches anything else.
#pragma once
#include <cstdint>

#include "platform/frame.h"

inline constexpr UINT kInformTimer = 1;
inline constexpr UINT kInformTickMs = 100;
inline constexpr int kInformTitleBytes = 159;  // longest title shown
inline constexpr TColor kWaitBack{TColor(0x800000u)};

class InformClient : public TWindow {
 public:
  InformClient(TWindow* parent, const char* text, TColor textColor, TColor backColor, TModule* module = nullptr);

  // Ticks to wait from the third on; -1 turns the timer off (the owner then
  // closes the notice). 0 waits for a click.
  void SetWait(int n);
  void EnableClick(bool on) { clickEnabled = on; }

  // Starts the 100 ms timer (when on) and takes the mouse capture.
  bool Create() override;
  // Gives the capture back and stops the timer.
  void Destroy(int retVal = 0) override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvRButtonUp(UINT modKeys, const TPoint& point) override;
  void EvTimer(UINT timerId) override;

  uint8_t clicked = 0;
  int32_t waitCount = 10;
  uint8_t clickEnabled = 1;
  uint8_t timerOn = 1;
  TColor textColor, backColor;
  int32_t tickCount = 0;
};

class Inform : public TFloatingFrame {
 public:
  // A visible captionless popup with a dialog border, as large as the text in
  // the screen's default font, centred on the parent (on the screen without one).
  Inform(TWindow* parent, const char* text, TColor textColor, TColor backColor, TWindow* client = nullptr,
         bool shrinkToClient = false, int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  void SetWait(int n);
  void EnableClick(bool on);
  // Every window repaints and the menu works while the notice or the pause waits.
  bool ModalTakesAllInput() const override { return false; }

 private:
  InformClient* Client() const;
};

// The same frame, made invisible by its users.
class WaitWindow : public Inform {
 public:
  using Inform::Inform;
};

// The game's pause: ends at tick n + 2, or at the next tick from the third on
// after a click; 0 waits for a click only.
void msg_wait(int n);
void wait_count(uint16_t n);
// A pause of ms milliseconds on the clock, whatever the clicks; none when ms
// is 0 or below.
void msg_wait_ms(int ms);
