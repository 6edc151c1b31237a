// The display backend: one resizable SDL window showing the virtual screen
// scaled by the largest whole factor that fits (letterboxed; shrunk to fit when
// the window is smaller than the screen), mouse points mapped back, keyboard
// in, the real clock. The window manager's close request goes to the close
// path of the program's main window; focus lost and regained reach the
// program as WM_ACTIVATEAPP.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

class SdlBackend : public Backend {
 public:
  SdlBackend();
  // Closes the window and SDL as a whole: the first of the program's SDL users to be made
  // and the last to go (the sound backend comes and goes inside its life).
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
  void Present(const Surface& screen, const TRect& changed) override;
  void Beep() override {}
  void RaiseDisplay() override;

  // For tests: the buttons (InputEvent::kLeftHeld, kRightHeld) the pointer holds as the
  // desktop would tell them, which SDL's dummy display cannot; nullopt: ask the desktop.
  void SetPointerButtonsForTest(std::optional<uint8_t> held) { pointerButtonsForTest_ = held; }

 private:
  struct Handles;
  void Translate(const void* event);
  void BackFromDesktop();
  void PostPressesDropped(uint8_t buttons);
  uint8_t DeviceHeld() const;
  std::unique_ptr<Handles> h_;
  Surface last_;  // the last screen shown, for repainting the window
  std::string error_;
  // SDL's record of the buttons (InputEvent::kLeftHeld, kRightHeld) goes by the
  // presses and releases its window gets: a button let go while the window was
  // away from the desktop (minimised, its hold on the pointer gone) stays down
  // there, and SDL drops that button's next press as no change, passing on only
  // its release. The buttons SDL's events say are down, and those of them whose
  // next press SDL drops.
  uint8_t sdlDown_ = 0;
  uint8_t pressDropped_ = 0;
  TPoint pointer_;  // where SDL's mouse events last put the pointer
  std::optional<uint8_t> pointerButtonsForTest_;
};
