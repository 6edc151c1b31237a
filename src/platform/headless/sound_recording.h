// The test machine's sound device: it plays nothing, writes down every call, and ends each
// play when the clip's length has passed on the clock it is given (the virtual clock).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sound.h"

class RecordingSoundBackend : public SoundBackend {
 public:
  // clock: milliseconds, the same clock the pump's timers run on (by default GetTickCount).
  explicit RecordingSoundBackend(std::function<uint32_t()> clock = nullptr);

  MCIERROR Open(MCIDEVICEID id, const SoundClip& clip) override;
  MCIERROR Play(MCIDEVICEID id, uint32_t play, uint32_t fromMs) override;
  void Stop(MCIDEVICEID id) override;
  void Close(MCIDEVICEID id) override;
  void Poll() override;
  std::optional<uint32_t> NextEnd() const override;

  // Every call so far, one line each:
  //   "open <id> sequencer|waveaudio <game path> <length ms>", "play <id> from <ms>",
  //   "stop <id>", "close <id>".
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The game path each open device was opened by.
  std::vector<std::string> OpenElements() const;

 private:
  struct Playing {
    uint32_t play;
    uint32_t endsAt;
  };
  std::function<uint32_t()> clock_;
  std::vector<std::string> calls_;
  std::map<MCIDEVICEID, std::string> open_;
  std::map<MCIDEVICEID, uint32_t> lengths_;
  std::map<MCIDEVICEID, Playing> playing_;
};
