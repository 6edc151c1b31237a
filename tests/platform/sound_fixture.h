// Small music and effect files made in the test, and a sound device on a hand-turned clock.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/headless/sound_recording.h"
#include "platform/sound.h"

namespace soundfiles {

// Most significant byte first, as MIDI files store numbers: Be(480, 2) gives 01 E0. Bits above the
// n bytes are dropped, and n must not exceed 4.
inline std::string Be(uint32_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
  return s;
}
inline std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xFF);
  return s;
}
// A delta time as a variable-length quantity.
inline std::string Vlq(uint32_t v) {
  // Built from the last byte back: only this low group lacks the 0x80 continuation bit. 960 is 7 *
  // 128 + 64, so it becomes 87 40; zero still yields one byte.
  std::string s(1, char(v & 0x7F));
  while (v >>= 7) s.insert(s.begin(), char(0x80 | (v & 0x7F)));
  return s;
}
inline std::string Tempo(uint32_t delta, uint32_t usPerQuarter) { return Vlq(delta) + "\xFF\x51\x03" + Be(usPerQuarter, 3); }
// The note-off bytes end in a zero, so their length is given; a plain literal would be cut there.
inline std::string Note(uint32_t delta, bool on) { return Vlq(delta) + (on ? "\x90\x3C\x40" : std::string("\x80\x3C\x00", 3)); }
inline std::string EndOfTrack(uint32_t delta = 0) { return Vlq(delta) + std::string("\xFF\x2F\x00", 3); }
inline std::string Track(const std::string& events) { return "MTrk" + Be(uint32_t(events.size()), 4) + events; }
inline std::string Midi(int format, uint32_t division, std::initializer_list<std::string> tracks) {
  // The 6 counts the three two-byte fields after it: format, number of tracks, division.
  std::string s = "MThd" + Be(6, 4) + Be(uint32_t(format), 2) + Be(uint32_t(tracks.size()), 2) + Be(division, 2);
  for (const auto& t : tracks) s += Track(t);
  return s;
}
// A one-track piece of `quarters` quarter notes at 120 beats a minute: 500 ms each.
inline std::string MidiOfQuarters(int quarters) {
  // No tempo event is written, so the MIDI default of 500000 microseconds a quarter holds. Two
  // quarters make a delta of 960 ticks, or 1000 ms.
  return Midi(0, 480, {Note(0, true) + Note(uint32_t(480 * quarters), false) + EndOfTrack()});
}

inline std::string WaveFmt(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
  const uint32_t align = channels * bits / 8;
  return "fmt " + Le(16, 4) + Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) +
         Le(bits, 2);
}
// The two sizes are separate so that a test can declare more or less data than follows.
inline std::string WaveData(uint32_t claimed, uint32_t present) { return "data" + Le(claimed, 4) + std::string(present, '\0'); }
// The extra 4 counts the "WAVE" tag, which lies inside the declared size.
inline std::string Riff(const std::string& chunks) { return "RIFF" + Le(uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks; }
// 16-bit mono at 8000 Hz: 16 bytes a millisecond.
inline std::string WaveOfMs(uint32_t ms) { return Riff(WaveFmt(1, 1, 8000, 16) + WaveData(ms * 16, ms * 16)); }

}  // namespace soundfiles

struct Notice {
  uintptr_t callback;
  uint32_t flags;
  MCIDEVICEID id;
  bool operator==(const Notice&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Notice& n) {
  return os << "{to " << n.callback << ", flags " << n.flags << ", device " << n.id << "}";
}

class SoundTest : public GameFolderTest {
 protected:
  uint32_t now = 0;
  // Not owned: a test that installs another backend must point this at the new one.
  RecordingSoundBackend* recorder = nullptr;
  std::vector<Notice> notices;

  void SetUp() override {
    GameFolderTest::SetUp();
    Put(data / "SOUND" / "KASSEN.MID", soundfiles::MidiOfQuarters(2));  // 1000 ms
    Put(data / "SOUND" / "ERROR.WAV", soundfiles::WaveOfMs(250));
    // The clock reads `now` through `this`, so adding to `now` is all it takes to move the
    // device's time.
    auto b = std::make_unique<RecordingSoundBackend>([this] { return now; });
    recorder = b.get();
    SetSoundBackend(std::move(b));
    SetMciNoticeSink([this](uintptr_t cb, uint32_t flags, MCIDEVICEID id) { notices.push_back({cb, flags, id}); });
  }
  void TearDown() override {
    // Backend and sink both hold lambdas over this fixture, so they go before it does.
    SetSoundBackend(nullptr);
    SetMciNoticeSink(nullptr);
    GameFolderTest::TearDown();
  }
  // Moves the clock on and runs the pump's part.
  std::vector<Notice> After(uint32_t ms) {
    now += ms;
    PollSound();
    auto out = notices;
    // Emptied so that each call returns only what came since the last; After(0) polls without
    // moving time.
    notices.clear();
    return out;
  }
  MCIDEVICEID OpenElement(const char* element, MCIERROR* error = nullptr) {
    MCI_OPEN_PARMS op;
    op.lpstrElementName = element;
    MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, &op);
    if (error) *error = e;
    return e ? 0 : op.wDeviceID;
  }
  MCIERROR PlayNotify(MCIDEVICEID id, uintptr_t to, uint32_t from = 0) {
    MCI_PLAY_PARMS pp;
    pp.dwCallback = to;
    pp.dwFrom = from;
    // MCI_FROM is passed even for 0, so a repeated play starts at the beginning rather than where
    // the last one stopped.
    return mciSendCommand(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM, &pp);
  }
};
