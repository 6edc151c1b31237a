// Notices of the media devices as window messages, through the one pump.
#include "platform/app.h"
#include "platform/sound.h"

void DeliverMciNoticesAsMessages() {
  SetMciNoticeSink([](uintptr_t callback, uint32_t flags, MCIDEVICEID id) {
    if (callback == 0 || callback > UINT32_MAX) return;  // no window named
    PostMessage(HWND(callback), MM_MCINOTIFY, WPARAM(flags), LPARAM(id));
  });
  SetSoundWaker([] { PostToUiThread(PollSound); });
}
