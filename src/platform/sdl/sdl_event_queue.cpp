// SDL's queue of the display's events, filled from plain values.
#include "platform/sdl/sdl_event_queue.h"

#include <SDL.h>

namespace sdlqueue {

// Each function here zeroes an SDL_Event, fills in the fields its kind needs and pushes it; SDL
// copies the event, so the local may go out of scope.
void PushMotion(TPoint window, bool leftHeld, bool rightHeld) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  // A mask, so both buttons can show at once: left 1 and right 4 give 5.
  e.motion.state = (leftHeld ? SDL_BUTTON_LMASK : 0) | (rightHeld ? SDL_BUTTON_RMASK : 0);
  e.motion.x = window.x, e.motion.y = window.y;
  SDL_PushEvent(&e);
}

void PushButton(TPoint window, bool down, bool right) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  // A button number here, not a mask as in motion.
  e.button.button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = window.x, e.button.y = window.y;
  SDL_PushEvent(&e);
}

void PushWindowReturn(Return how) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = how == Return::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&e);
}

}  // namespace sdlqueue
