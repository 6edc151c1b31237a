// Notices of the media devices as window messages, through the one pump.
#include "platform/app.h"
#include "platform/sound.h"

void DeliverMciNoticesAsMessages() {
  SetMciNoticeSink([](uintptr_t callback, uint32_t flags, MCIDEVICEID id) {
    if (callback == 0 || callback > UINT32_MAX) return;  // no window named
    PostMessage(HWND(callback), MM_MCINOTIFY, WPARAM(flags), LPARAM(id));
  });
  SetSoundWaker([] { PostToUiThread(PollSound); });
  // The pump polls the devices and, on a virtual clock, moves time on to the
  // end of the next play, so a play completes after its length. Once: the
  // source outlives the windows.
  static const int source = AddTimedSource(NextSoundEnd, PollSound);
  (void)source;
}
