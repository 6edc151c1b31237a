// Timed notices and the game's pause.
#include "ui/wait.h"

#include <climits>
#include <string>

#include "platform/dc.h"
#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "ui/ui_hooks.h"

InformClient::InformClient(TWindow* parent, const char* text, TColor textColor_, TColor backColor_, TModule* module)
    : TWindow(parent, text, module), textColor(textColor_), backColor(backColor_) {
  SetBkgndColor(backColor);
}

void InformClient::SetWait(int n) {
  waitCount = n;
  timerOn = n != -1;
}

bool InformClient::Create() {
  if (!TWindow::Create()) return false;
  if (timerOn) SetTimer(kInformTimer, kInformTickMs);
  SetCapture();
  return true;
}

void InformClient::Destroy(int retVal) {
  if (!IsWindow()) return;
  const bool held = GetCapture() == this;
  if (timerOn) KillTimer(kInformTimer);
  TWindow::Destroy(retVal);
  if (held && GetCapture() == this) ReleaseCapture();
}

void InformClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  const std::string title(GetCaption());
  dc.SelectObject(TFont::Default());
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(backColor);
  dc.SetTextColor(textColor);
  dc.TextOut(0, 0, std::string_view(title).substr(0, kInformTitleBytes));
}

void InformClient::EvLButtonUp(UINT, const TPoint&) {
  DefaultProcessing();
  if (clickEnabled) clicked = 1;
}

void InformClient::EvRButtonUp(UINT, const TPoint&) {
  DefaultProcessing();
  if (clickEnabled) clicked = 1;
}

void InformClient::EvTimer(UINT) {
  DefaultProcessing();
  // The first two ticks never close the notice.
  if (tickCount >= 2) {
    if (clicked) {
      GetTopLevel()->CloseWindow(0);
    } else if (timerOn && waitCount > 0 && --waitCount == 0) {
      // A count of 0 or below never runs out: only a click ends it.
      GetTopLevel()->CloseWindow(0);
    }
  }
  if (tickCount < INT32_MAX) ++tickCount;
}

Inform::Inform(TWindow* parent, const char* text, TColor textColor, TColor backColor, TWindow* client,
               bool shrinkToClient, int captionHeight, bool popupPalette, TModule* module)
    : TFloatingFrame(parent, text, client ? client : new InformClient(nullptr, text, textColor, backColor, nullptr),
                     shrinkToClient, captionHeight, popupPalette, module) {
  Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_DLGFRAME;
  TSize clientSize;
  if (text && *text) {
    TScreenDC dc;
    clientSize = dc.GetTextExtent(text);
  }
  const TSize size = WindowSizeForClient(clientSize);
  Attr.W = size.cx, Attr.H = size.cy;
  const TRect p = parent ? parent->GetWindowRect() : TRect(TPoint(0, 0), ScreenSize());
  Attr.X = p.left + p.Width() / 2 - size.cx / 2;
  Attr.Y = p.top + p.Height() / 2 - size.cy / 2;
}

InformClient* Inform::Client() const { return dynamic_cast<InformClient*>(GetClientWindow()); }

void Inform::SetWait(int n) {
  if (InformClient* c = Client()) c->SetWait(n);
}

void Inform::EnableClick(bool on) {
  if (InformClient* c = Client()) c->EnableClick(on);
}

namespace {
constexpr UINT kClockTimer = 2;

// The client of msg_wait_ms: one timer for the whole pause. It holds the
// mouse like every notice, but a click ends nothing.
class ClockWaitClient : public InformClient {
 public:
  explicit ClockWaitClient(int ms) : InformClient(nullptr, "", TColor::White, kWaitBack), ms_(UINT(ms)) {
    SetWait(-1);
    EnableClick(false);
  }
  bool Create() override {
    if (!InformClient::Create()) return false;
    SetTimer(kClockTimer, ms_);
    return true;
  }
  void Destroy(int retVal = 0) override {
    if (IsWindow()) KillTimer(kClockTimer);
    InformClient::Destroy(retVal);
  }
  void EvTimer(UINT) override { GetTopLevel()->CloseWindow(0); }

 private:
  UINT ms_;
};

// Runs the invisible pause window until it closes itself.
void run_wait_window(WaitWindow* w) {
  w->Attr.Style &= ~WS_VISIBLE;
  w->Execute();
  delete w;
}
}  // namespace

void msg_wait(int n) {
  // -1 would leave an invisible window holding the mouse with no timer and no
  // way to close it: it waits for a click instead.
  if (n == -1) n = 0;
  auto* w = new WaitWindow(MainWin, "", TColor::White, kWaitBack);
  w->SetWait(n);
  run_wait_window(w);
}

void wait_count(uint16_t n) { msg_wait(int(n)); }

void msg_wait_ms(int ms) {
  if (ms <= 0) return;
  run_wait_window(new WaitWindow(MainWin, "", TColor::White, kWaitBack, new ClockWaitClient(ms)));
}
