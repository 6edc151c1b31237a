#include "platform/sdl/sound_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/sdl/mixer_probe.h"

namespace {

constexpr int kChannels = 8;

// What each mixer channel and the music are playing, for the end callbacks. Written on the
// UI thread, read on the audio thread.
struct Owner {
  MCIDEVICEID id = 0;  // 0: nothing of ours
  uint32_t play = 0;
};
std::mutex ownersLock;
Owner musicOwner;
Owner channelOwners[kChannels];

// Takes the owner out, so that an end is reported once and a halt of ours reports nothing.
Owner Take(Owner& o) {
  std::lock_guard lock(ownersLock);
  Owner taken = o;
  o = {};
  return taken;
}

void Report(const Owner& o, PlayEnd how) {
  if (o.id != 0) ReportPlayEnd(o.id, o.play, how);
}

void OnMusicEnd() { Report(Take(musicOwner), PlayEnd::Completed); }

// The synthesiser lets the last notes ring on for seconds after the piece ends; the piece
// is over when its file says so, so that a looping piece starts again in time.
Uint32 OnMusicDue(Uint32 /*interval*/, void* param) {
  const auto packed = reinterpret_cast<uintptr_t>(param);
  const Owner due{MCIDEVICEID(packed >> 32), uint32_t(packed)};
  Owner taken;
  {
    std::lock_guard lock(ownersLock);
    if (musicOwner.id == due.id && musicOwner.play == due.play) std::swap(taken, musicOwner);
  }
  Report(taken, PlayEnd::Completed);
  return 0;  // once
}

void OnChannelEnd(int channel) {
  if (channel >= 0 && channel < kChannels) Report(Take(channelOwners[channel]), PlayEnd::Completed);
}

}  // namespace

void MixerSoundBackend::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
void MixerSoundBackend::MusicDeleter::operator()(_Mix_Music* m) const { Mix_FreeMusic(m); }

MixerSoundBackend::MixerSoundBackend() {
  audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) == 0;
  if (!audio_) {
    SDL_Log("sound: no audio (%s); playing silently", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MID);
  Mix_SetSoundFonts(kGmSoundFont);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_Log("sound: the mixer did not open (%s); playing silently", Mix_GetError());
    return;
  }
  Mix_AllocateChannels(kChannels);
  Mix_HookMusicFinished(&OnMusicEnd);
  Mix_ChannelFinished(&OnChannelEnd);
  ok_ = true;
}

MixerSoundBackend::~MixerSoundBackend() {
  if (ok_) {
    Mix_HookMusicFinished(nullptr);
    if (musicTimer_) SDL_RemoveTimer(musicTimer_);
    Mix_ChannelFinished(nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    loaded_.clear();
    Mix_CloseAudio();
  }
  std::lock_guard lock(ownersLock);
  musicOwner = {};
  for (auto& o : channelOwners) o = {};
  if (audio_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
  }
}

MCIERROR MixerSoundBackend::Open(MCIDEVICEID id, const SoundClip& clip) {
  if (!ok_) return 0;
  Loaded l;
  if (clip.kind == SoundKind::Sequencer) {
    l.music.reset(Mix_LoadMUS(clip.file.c_str()));
    if (!l.music) return MCIERR_INVALID_FILE;
  } else {
    l.chunk.reset(Mix_LoadWAV(clip.file.c_str()));
    if (!l.chunk) return MCIERR_INVALID_FILE;
  }
  l.lengthMs = clip.lengthMs;
  loaded_[id] = std::move(l);
  return 0;
}

MCIERROR MixerSoundBackend::Play(MCIDEVICEID id, uint32_t play, uint32_t fromMs) {
  auto it = loaded_.find(id);
  if (!ok_ || it == loaded_.end()) return 0;
  Stop(id);
  return it->second.music ? PlayMusic(id, it->second, play, fromMs) : PlayChunk(id, it->second, play, fromMs);
}

MCIERROR MixerSoundBackend::PlayMusic(MCIDEVICEID id, Loaded& l, uint32_t play, uint32_t fromMs) {
  // One piece of music at a time: another device's piece breaks off.
  const Owner before = Take(musicOwner);
  Mix_HaltMusic();  // with no owner marked, the halt reports nothing
  Report(before, PlayEnd::Failed);
  {
    std::lock_guard lock(ownersLock);
    musicOwner = {id, play};
  }
  if (Mix_PlayMusic(l.music.get(), 1) != 0) {
    Take(musicOwner);
    return MCIERR_HARDWARE;
  }
  if (fromMs > 0) Mix_SetMusicPosition(fromMs / 1000.0);  // where the decoder allows
  if (musicTimer_) SDL_RemoveTimer(musicTimer_);
  const uintptr_t packed = (uintptr_t(id) << 32) | play;
  musicTimer_ = SDL_AddTimer(std::max<uint32_t>(l.lengthMs - fromMs, 1), &OnMusicDue, reinterpret_cast<void*>(packed));
  return 0;
}

MCIERROR MixerSoundBackend::PlayChunk(MCIDEVICEID id, Loaded& l, uint32_t play, uint32_t fromMs) {
  Mix_Chunk* chunk = l.chunk.get();
  if (fromMs > 0) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const uint64_t frameBytes = uint64_t(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    const uint64_t offset = uint64_t(fromMs) * uint64_t(freq) / 1000 * frameBytes;
    if (offset >= chunk->alen) return 0;  // nothing left; the device layer never asks this
    l.tail.reset(Mix_QuickLoad_RAW(chunk->abuf + offset, Uint32(chunk->alen - offset)));
    if (!l.tail) return MCIERR_HARDWARE;
    chunk = l.tail.get();
  }
  // The channel is marked as ours before it starts, so that its end, which the audio thread
  // may see at once, is never missed.
  for (int c = 0; c < kChannels; ++c) {
    if (Mix_Playing(c)) continue;  // asked outside the lock: the audio thread takes it in its callback
    {
      std::lock_guard lock(ownersLock);
      if (channelOwners[c].id != 0) continue;
      channelOwners[c] = {id, play};
    }
    if (Mix_PlayChannel(c, chunk, 0) == c) return 0;
    Take(channelOwners[c]);
    return MCIERR_HARDWARE;
  }
  return MCIERR_HARDWARE;  // every channel busy
}

void MixerSoundBackend::Stop(MCIDEVICEID id) {
  if (!ok_) return;
  bool music = false;
  std::vector<int> channels;
  {
    std::lock_guard lock(ownersLock);
    if (musicOwner.id == id) {
      musicOwner = {};
      music = true;
    }
    for (int c = 0; c < kChannels; ++c) {
      if (channelOwners[c].id == id) {
        channelOwners[c] = {};
        channels.push_back(c);
      }
    }
  }
  if (music) Mix_HaltMusic();
  for (int c : channels) Mix_HaltChannel(c);
}

void MixerSoundBackend::Close(MCIDEVICEID id) {
  Stop(id);
  loaded_.erase(id);  // freeing a chunk halts any channel still on it
}
