// The installed backend, the clock and the system metrics.
#include "platform/platform.h"

#include <algorithm>

#include <time.h>

#include "platform/window_system.h"

namespace {
// Holds the installed backend and the virtual screen's size, and answers clock, metric and
// placement queries from them. Time queries go through CurrentBackend, so installing another
// backend changes the clock that callers of GetTickCount see. Until one is installed, a
// function-local Backend serves, with its monotonic clock and sleeping Wait. InstallBackend also
// marks the screen dirty, because a new size or display makes the earlier picture useless.
Backend* gBackend = nullptr;
TSize gScreen{1024, 768};

Backend& DefaultBackend() {
  static Backend b;
  return b;
}
}  // namespace

uint32_t Backend::Now() {
  // <chrono> does not build with the game's Shift-JIS literals, so the
  // monotonic clock is read directly.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

bool Backend::Wait(const WaitInfo& info) {
  std::optional<uint32_t> next = info.nextTimer;
  // Deadlines are compared by signed difference, so the order survives the clock's wrap: with a
  // timer at 0xFFFFFFF0 and the other at 0x10, the difference is +32 and the timer stays first.
  if (info.nextOther && (!next || int32_t(*info.nextOther - *next) < 0)) next = info.nextOther;
  if (!next) return false;
  const int32_t wait = int32_t(*next - Now());
  if (wait > 0) {
    timespec ts{wait / 1000, long(wait % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
  }
  return true;
}

void InstallBackend(Backend* backend, TSize screen) {
  gBackend = backend;
  gScreen = {screen.cx > 0 ? screen.cx : 1024, screen.cy > 0 ? screen.cy : 768};
  WindowSystem::Get().screenDirty = true;
}

Backend& CurrentBackend() { return gBackend ? *gBackend : DefaultBackend(); }

TSize ScreenSize() { return gScreen; }

uint32_t GetTickCount() { return CurrentBackend().Now(); }

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return gScreen.cx;
    case SM_CYSCREEN: return gScreen.cy;
    case SM_CXBORDER:
    case SM_CYBORDER: return chrome::kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return chrome::kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return chrome::kThickFrame;
    case SM_CYCAPTION: return chrome::kCaption;
    case SM_CYSMCAPTION: return chrome::SmallCaptionHeight(chrome::kSmallCaptionPercent);
    default: return 0;
  }
}

void MessageBeep(UINT) { CurrentBackend().Beep(); }

TRect ScaledScreenPlace(TSize window, TSize screen) {
  if (screen.cx <= 0 || screen.cy <= 0 || window.cx <= 0 || window.cy <= 0) return {0, 0, window.cx, window.cy};
  // A 1920x1080 window over an 800x600 screen gives min(2, 1) = 1, placed at (560, 240). A 640x400
  // window over 1024x768 gives 0, so the height limits it: 533x400 at (53, 0).
  const int k = std::min(window.cx / screen.cx, window.cy / screen.cy);
  TSize shown{screen.cx * k, screen.cy * k};
  if (k == 0) {  // smaller than the screen: shrink, keeping the shape
    if (int64_t(window.cx) * screen.cy <= int64_t(window.cy) * screen.cx)
      shown = {window.cx, int(int64_t(window.cx) * screen.cy / screen.cx)};
    else
      shown = {int(int64_t(window.cy) * screen.cx / screen.cy), window.cy};
  }
  const TPoint at{(window.cx - shown.cx) / 2, (window.cy - shown.cy) / 2};
  return TRect(at, shown);
}

