// The display backend: one SDL window showing the virtual screen, mouse and
// keyboard in, the real clock. The window manager's close request goes to the
// close path of the program's main window.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window; false (with Error()) when there is no display.
  bool Open(TSize screen, const char* sjisTitle);
  const std::string& Error() const { return error_; }

  uint32_t Now() override;
  void Poll() override;
  bool Wait(const WaitInfo& info) override;
  bool ShowsScreen() const override { return true; }
  void Present(const Surface& screen) override;
  void Beep() override {}

 private:
  struct Handles;
  std::unique_ptr<Handles> h_;
  std::string error_;
};
