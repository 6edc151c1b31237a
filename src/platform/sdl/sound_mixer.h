// The real sound device: SDL2_mixer plays the music (MIDI through FluidSynth and the General
// MIDI bank) and the effects (WAV). The mixer's end callbacks run on the audio thread; they
// only report the end, which PollSound then handles on the UI thread. A piece of music ends
// at the length its file gives, not when the synthesiser's last notes have died away.
#pragma once
#include <map>
#include <memory>

#include "platform/sound.h"

struct Mix_Chunk;
struct _Mix_Music;

class MixerSoundBackend : public SoundBackend {
 public:
  // Opens the audio device. Without one (Ok() false) every device plays silently and no
  // play ends by itself.
  MixerSoundBackend();
  ~MixerSoundBackend() override;
  MixerSoundBackend(const MixerSoundBackend&) = delete;
  MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;
  bool Ok() const { return ok_; }

  MCIERROR Open(MCIDEVICEID id, const SoundClip& clip) override;
  MCIERROR Play(MCIDEVICEID id, uint32_t play, uint32_t fromMs) override;
  void Stop(MCIDEVICEID id) override;
  void Close(MCIDEVICEID id) override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const;
  };
  struct MusicDeleter {
    void operator()(_Mix_Music* m) const;
  };
  struct Loaded {
    std::unique_ptr<_Mix_Music, MusicDeleter> music;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> tail;  // the part of the chunk a play starts in
    uint32_t lengthMs = 0;
  };
  MCIERROR PlayMusic(MCIDEVICEID id, Loaded& l, uint32_t play, uint32_t fromMs);
  MCIERROR PlayChunk(MCIDEVICEID id, Loaded& l, uint32_t play, uint32_t fromMs);

  bool ok_ = false;
  bool audio_ = false;
  int musicTimer_ = 0;  // ends the piece at its length
  std::map<MCIDEVICEID, Loaded> loaded_;
};
