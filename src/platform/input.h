// Input from the player, as a backend delivers it: mouse events at points of the
// virtual screen and key strokes. The pump routes them: a window holding the
// capture takes every mouse event; otherwise the window under the point gets it;
// keys go to the focus window, else the active one.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "platform/messages.h"

struct InputEvent {
  enum Kind : uint8_t { MouseMove, LButtonDown, LButtonUp, RButtonDown, RButtonUp, KeyDown, KeyUp };
  Kind kind = MouseMove;
  TPoint point;     // screen coordinates (mouse)
  UINT key = 0;     // virtual key (keys)
  bool alt = false;  // Alt held (keys)
  bool shift = false;
  bool ctrl = false;
  // The mouse buttons held as a mouse event came (kLeftHeld | kRightHeld), from
  // a display that tells it. A button the kit holds that is up there was let
  // go where the kit did not see it: what the button held (a caption drag, the
  // caption's close box, a window's scroll bar) lets go, and the button is up
  // from then on. Unset, the kit goes by the presses and releases it sees.
  static constexpr uint8_t kLeftHeld = 1, kRightHeld = 2;
  std::optional<uint8_t> held = std::nullopt;
};

// Queues an input event; it is routed when the pump reaches it.
void PostInput(const InputEvent& e);
// A whole click (move, press, release) at a screen point.
void PostClick(TPoint screen, bool right = false);
// A whole key stroke (press and release).
void PostKeyStroke(UINT key, bool alt = false, bool shift = false, bool ctrl = false);
// Where the mouse is (screen coordinates).
TPoint GetCursorPos();
// Whether a key is held now (Shift, Ctrl, Alt, mouse buttons as VK 1 and 2).
bool IsKeyDown(UINT key);
// GetKeyState: the high bit is set while the key is held.
int16_t GetKeyState(int key);
