/*
 * Tries out one sound file on SDL's dummy audio driver and reports whether it is still playing
 * after a short wait. The file's extension picks one of two paths: MIDI needs the sound font and
 * the FluidSynth decoder and plays as music, anything else plays as a sample on a mixer channel.
 * Each failing step writes its reason to error and returns at once, leaving the cleanup to the
 * session and the owning pointers.
 */
#include "platform/sdl/mixer_probe.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <memory>

const char* const kGmSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

namespace {

bool is_midi(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  // The unsigned char parameter matters: std::toupper is undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return ext == "MID" || ext == "MIDI";
}

// The audio subsystem and the opened mixer, closed again on every path out.
struct MixerSession {
  bool audio = false, mixer = false;
  // Closes in reverse order of opening, and the flags limit it to what was really opened.
  ~MixerSession() {
    if (mixer) Mix_CloseAudio();
    Mix_Quit();
    if (audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

struct MusicDeleter {
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

constexpr Uint32 kRunMs = 150;

}  // namespace

bool ProbePlayback(const std::string& path, std::string& error) {
  // The driver is chosen when the subsystem starts, so the hint has to come first.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  MixerSession session;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("audio: ") + SDL_GetError();
    return false;
  }
  session.audio = true;
  const bool midi = is_midi(path);
  if (midi) {
    if ((Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
      error = std::string("no MIDI support: ") + Mix_GetError();
      return false;
    }
    if (!Mix_SetSoundFonts(kGmSoundFont)) {
      error = std::string("sound font: ") + Mix_GetError();
      return false;
    }
  }
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("mixer: ") + Mix_GetError();
    return false;
  }
  session.mixer = true;
  if (midi) {
    if (!Mix_HasMusicDecoder("FLUIDSYNTH")) {
      error = "the mixer has no FluidSynth decoder";
      return false;
    }
    // Declared after session, so the music is freed before the mixer closes.
    std::unique_ptr<Mix_Music, MusicDeleter> music(Mix_LoadMUS(path.c_str()));
    if (!music) {
      error = std::string("load: ") + Mix_GetError();
      return false;
    }
    // The mixer can recognise a format by its content, so a misnamed file might load as another
    // type.
    if (Mix_GetMusicType(music.get()) != MUS_MID) {
      error = "not loaded as MIDI";
      return false;
    }
    if (Mix_PlayMusic(music.get(), 0) != 0) {
      error = std::string("play: ") + Mix_GetError();
      return false;
    }
    SDL_Delay(kRunMs);
    // Read before halting, which would make the answer false.
    const bool playing = Mix_PlayingMusic() != 0;
    Mix_HaltMusic();
    if (!playing) error = "the piece stopped at once";
    return playing;
  }
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV(path.c_str()));
  if (!chunk) {
    error = std::string("load: ") + Mix_GetError();
    return false;
  }
  const int channel = Mix_PlayChannel(-1, chunk.get(), 0);
  if (channel < 0) {
    error = std::string("play: ") + Mix_GetError();
    return false;
  }
  // Effects get 150 / 3 = 50 ms; one that ends sooner fails the probe.
  SDL_Delay(kRunMs / 3);
  const bool playing = Mix_Playing(channel) != 0;
  Mix_HaltChannel(channel);
  if (!playing) error = "the effect stopped at once";
  return playing;
}
