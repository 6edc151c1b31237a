// The SDL display backend.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/app.h"
#include "platform/input.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/text_codes.h"
#include "platform/window.h"

namespace {
// Every SDL handle in an owner that releases it.
struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// What the system's libraries allocate for good on their own behalf as the display opens
// and as the first frames go up (the desktop bus's client when no session bus runs, the GL
// driver's screen) is theirs to free, not the game's: a sanitized build's leak check leaves
// out what is allocated while one of these stands. Nothing of the game is allocated then.
#if defined(__SANITIZE_ADDRESS__)
using SystemAllocations = __lsan::ScopedDisabler;
#else
struct SystemAllocations {
  SystemAllocations() {}
};
#endif

// The held player's turn waits at most this long for input.
constexpr uint32_t kHeldWaitMs = 10;
// Nothing to do and no timer: look again at least this often.
constexpr uint32_t kIdleWaitMs = 100;

}  // namespace

struct SdlBackend::Handles {
  bool sdlUp = false;
  WindowPtr window;
  RendererPtr renderer;
  TexturePtr texture;
  TSize size;
};

SdlBackend::SdlBackend() : h_(std::make_unique<Handles>()) {}

SdlBackend::~SdlBackend() {
  const bool up = h_->sdlUp;
  h_.reset();
  if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  // SDL itself goes last: what its subsystems leave behind (the desktop bus connections
  // the video subsystem opened) is only released here.
  SDL_Quit();
}

bool SdlBackend::Open(TSize screen, const char* sjisTitle) {
  const SystemAllocations system;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  h_->sdlUp = true;
  h_->size = screen;
  const std::string title = SjisToUtf8(sjisTitle ? sjisTitle : "");
  h_->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.cx, screen.cy,
                                    SDL_WINDOW_RESIZABLE));
  if (!h_->window) return error_ = SDL_GetError(), false;
  h_->renderer.reset(SDL_CreateRenderer(h_->window.get(), -1, 0));
  if (!h_->renderer) return error_ = SDL_GetError(), false;
  h_->texture.reset(SDL_CreateTexture(h_->renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      screen.cx, screen.cy));
  if (!h_->texture) return error_ = SDL_GetError(), false;
  return true;
}

uint32_t SdlBackend::Now() { return SDL_GetTicks(); }

namespace {
// A point of the SDL window to the virtual screen.
TPoint ToScreen(SDL_Window* w, TSize screen, int x, int y) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  const TRect place = ScaledScreenPlace({ww, wh}, screen);
  if (place.IsEmpty()) return {x, y};
  const int sx = int(int64_t(x - place.left) * screen.cx / place.Width());
  const int sy = int(int64_t(y - place.top) * screen.cy / place.Height());
  return {std::clamp(sx, -1, screen.cx), std::clamp(sy, -1, screen.cy)};
}

// WM_ACTIVATEAPP to every top-level window (the main window tells the application).
void ActivateApp(bool active) {
  for (TWindow* w : AllTopLevelWindows()) w->PostMessage(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// The kit's state of the buttons from SDL's button mask.
uint8_t HeldOf(uint32_t mask) {
  return ((mask & SDL_BUTTON_LMASK) ? InputEvent::kLeftHeld : 0) |
         ((mask & SDL_BUTTON_RMASK) ? InputEvent::kRightHeld : 0);
}

// The buttons whose release waits in SDL's queue.
uint8_t ReleasesQueued() {
  SDL_Event queued[32];
  const int n = SDL_PeepEvents(queued, 32, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP);
  uint8_t seen = 0;
  for (int i = 0; i < n; ++i) seen |= HeldOf(SDL_BUTTON(queued[i].button.button));
  return seen;
}

// Back from the desktop: a button the kit holds that was let go meanwhile,
// where the window saw no release, lets go. A button counts as held only when
// both SDL's own record and the pointer (device) say so: the record misses a
// release the window never got.
void LetGoButtonsReleasedMeanwhile(uint8_t device) {
  if (!IsKeyDown(1) && !IsKeyDown(2)) return;
  int x = 0, y = 0;
  const uint8_t held = HeldOf(SDL_GetMouseState(&x, &y)) & device;
  if ((!IsKeyDown(1) || (held & InputEvent::kLeftHeld)) && (!IsKeyDown(2) || (held & InputEvent::kRightHeld))) return;
  InputEvent e;
  e.point = GetCursorPos();  // the pointer stays where the kit last saw it
  e.held = held;
  PostInput(e);
}
}  // namespace

// The buttons the pointer itself has held, where the desktop tells it.
uint8_t SdlBackend::DeviceHeld() const {
  if (pointerButtonsForTest_) return *pointerButtonsForTest_;
  int x = 0, y = 0;
  return HeldOf(SDL_GetGlobalMouseState(&x, &y));
}

// Back from the desktop (focus regained, restored): a button SDL's events left
// down that the pointer has let go, with no release on its way, was let go
// unseen; SDL's record keeps it down and drops its next press.
void SdlBackend::BackFromDesktop() {
  const uint8_t device = DeviceHeld();
  SDL_PumpEvents();  // a release the desktop sent before it answered is in SDL's queue now
  pressDropped_ |= sdlDown_ & ~device & ~ReleasesQueued();
  LetGoButtonsReleasedMeanwhile(device);
}

// The presses SDL dropped of the buttons given, where the pointer was when they
// went down: as soon as a motion finds the pointer's button down, else with the
// button's release.
void SdlBackend::PostPressesDropped(uint8_t buttons) {
  for (const auto& [bit, kind] : {std::pair{InputEvent::kLeftHeld, InputEvent::LButtonDown},
                                 std::pair{InputEvent::kRightHeld, InputEvent::RButtonDown}})
    if (buttons & pressDropped_ & bit) {
      pressDropped_ &= uint8_t(~bit);
      InputEvent press;
      press.kind = kind;
      press.point = pointer_;
      PostInput(press);
    }
}

void SdlBackend::Translate(const void* event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  InputEvent in;
  const SDL_Keymod mod = SDL_GetModState();
  in.alt = (mod & KMOD_ALT) != 0;
  in.shift = (mod & KMOD_SHIFT) != 0;
  in.ctrl = (mod & KMOD_CTRL) != 0;
  switch (e.type) {
    case SDL_QUIT:
      if (TApplication* app = TApplication::Current())
        app->EvWindowManagerClose();
      else
        PostQuitMessage(0);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
        BackFromDesktop();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ActivateApp(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ActivateApp(false);
      else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
        if (last_.width > 0) Present(last_, last_.Bounds());
      return;
    case SDL_MOUSEMOTION:
      in.kind = InputEvent::MouseMove;
      in.point = ToScreen(h_->window.get(), h_->size, e.motion.x, e.motion.y);
      in.held = HeldOf(e.motion.state);
      if (pressDropped_) PostPressesDropped(DeviceHeld());
      pointer_ = in.point;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT)
        in.kind = down ? InputEvent::LButtonDown : InputEvent::LButtonUp;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        in.kind = down ? InputEvent::RButtonDown : InputEvent::RButtonUp;
      else
        return;
      in.point = pointer_ = ToScreen(h_->window.get(), h_->size, e.button.x, e.button.y);
      const uint8_t bit = HeldOf(SDL_BUTTON(e.button.button));
      if (down) {
        sdlDown_ |= bit;
        pressDropped_ &= uint8_t(~bit);
      } else {
        sdlDown_ &= uint8_t(~bit);
        PostPressesDropped(bit);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      in.kind = e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
      in.key = GameKeyOf(e.key.keysym.sym);
      if (in.key == 0) return;
      break;
    default:
      return;
  }
  PostInput(in);
}

void SdlBackend::Poll() {
  if (!h_->window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(&e);
}

bool SdlBackend::Wait(const WaitInfo& info) {
  if (!h_->window) return Backend::Wait(info);
  uint32_t timeout = info.playerHeld ? kHeldWaitMs : kIdleWaitMs;
  for (const auto& next : {info.nextTimer, info.nextOther})
    if (next) timeout = std::min<uint32_t>(timeout, uint32_t(std::max<int32_t>(0, int32_t(*next - Now()))));
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, int(timeout))) Translate(&e);
  return true;
}

void SdlBackend::Present(const Surface& screen, const TRect& changed) {
  if (!h_->texture || screen.width != h_->size.cx || screen.height != h_->size.cy) return;
  // Only the changed rows are kept and only the changed block goes up.
  const bool whole = last_.width != screen.width || last_.height != screen.height;
  const TRect r = whole ? screen.Bounds() : changed & screen.Bounds();
  if (&screen != &last_) {
    if (whole)
      last_ = screen;
    else
      for (int y = r.top; y < r.bottom; ++y) std::copy_n(screen.Row(y) + r.left, r.Width(), last_.Row(y) + r.left);
  }
  const SystemAllocations system;
  if (!r.IsEmpty()) {
    const SDL_Rect block{r.left, r.top, r.Width(), r.Height()};
    SDL_UpdateTexture(h_->texture.get(), &block, screen.Row(r.top) + r.left, screen.width * 4);
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(h_->renderer.get(), &ow, &oh);
  const TRect place = ScaledScreenPlace({ow, oh}, h_->size);
  const SDL_Rect dst{place.left, place.top, place.Width(), place.Height()};
  SDL_SetRenderDrawColor(h_->renderer.get(), 0, 0, 0, 255);
  SDL_RenderClear(h_->renderer.get());
  SDL_RenderCopy(h_->renderer.get(), h_->texture.get(), nullptr, &dst);
  SDL_RenderPresent(h_->renderer.get());
}

void SdlBackend::RaiseDisplay() {
  if (!h_->window) return;
  SDL_RestoreWindow(h_->window.get());
  SDL_RaiseWindow(h_->window.get());
}
