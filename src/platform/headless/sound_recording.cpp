/*
 * Keeps a text log of the calls and a table of running plays, each with the clock time it is due
 * to end. Open stores the clip length that Play needs to work out that time, so it has to come
 * first. Poll reports the plays that are due and drops them, while Stop and Close drop a play
 * without reporting an end.
 */
#include "platform/headless/sound_recording.h"

#include "platform/platform.h"

RecordingSoundBackend::RecordingSoundBackend(std::function<uint32_t()> clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return GetTickCount(); };
}

MCIERROR RecordingSoundBackend::Open(MCIDEVICEID id, const SoundClip& clip) {
  calls_.push_back("open " + std::to_string(id) +
                   (clip.kind == SoundKind::Sequencer ? " sequencer " : " waveaudio ") + clip.element + " " +
                   std::to_string(clip.lengthMs));
  open_[id] = clip.element;
  lengths_[id] = clip.lengthMs;
  return 0;
}

MCIERROR RecordingSoundBackend::Play(MCIDEVICEID id, uint32_t play, uint32_t fromMs) {
  calls_.push_back("play " + std::to_string(id) + " from " + std::to_string(fromMs));
  // At clock 1000, a 5000 ms clip played from 2000 ends at 4000. A new play on the same id
  // replaces the old entry.
  playing_[id] = {play, clock_() + (lengths_[id] - fromMs)};
  return 0;
}

void RecordingSoundBackend::Stop(MCIDEVICEID id) {
  calls_.push_back("stop " + std::to_string(id));
  playing_.erase(id);
}

void RecordingSoundBackend::Close(MCIDEVICEID id) {
  calls_.push_back("close " + std::to_string(id));
  playing_.erase(id);
  open_.erase(id);
  lengths_.erase(id);
}

void RecordingSoundBackend::Poll() {
  const uint32_t now = clock_();
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (int32_t(now - it->second.endsAt) >= 0) {  // the clock wraps at 2^32
      ReportPlayEnd(it->first, it->second.play, PlayEnd::Completed);
      it = playing_.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<uint32_t> RecordingSoundBackend::NextEnd() const {
  if (playing_.empty()) return std::nullopt;
  const uint32_t now = clock_();
  uint32_t soonest = playing_.begin()->second.endsAt;
  // Compares time left, not end times, so the order holds across the clock's wrap; an overdue play
  // has a negative rest and comes first.
  for (const auto& [id, p] : playing_)
    if (int32_t(p.endsAt - now) < int32_t(soonest - now)) soonest = p.endsAt;
  return soonest;
}

std::vector<std::string> RecordingSoundBackend::OpenElements() const {
  std::vector<std::string> out;
  for (const auto& [id, element] : open_) out.push_back(element);
  return out;
}
