// SDL's queue of the display window's events, filled from plain values as the
// desktop fills it: what the SDL backend's next Poll takes and translates.
// SDL's video must be up (an open SdlBackend).
#pragma once

#include "platform/geometry.h"

namespace sdlqueue {
// The pointer moved to a point of the window, with the left and right buttons
// held or not (SDL's motion state).
void PushMotion(TPoint window, bool leftHeld, bool rightHeld);
// The left (or right) button pressed or let go at a point of the window.
void PushButton(TPoint window, bool down, bool right = false);
// The window back from the desktop: the keyboard's focus regained, or restored
// from its icon.
enum class Return { FocusGained, Restored };
void PushWindowReturn(Return how);
}  // namespace sdlqueue
