// How long the music and effect files play: Standard MIDI Files through their tempo map,
// WAV files through their format and data size. Every size read from a file is checked
// against the bytes that are really there.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sound.h"

namespace {

constexpr uint32_t kDefaultTempo = 500000;       // microseconds per quarter note
constexpr uintmax_t kMaxMidiBytes = 16u << 20;   // larger is no music of ours

uint32_t Be(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

uint32_t Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

uint32_t ClampMs(uint64_t us) { return uint32_t(std::min<uint64_t>((us + 999) / 1000, UINT32_MAX)); }

struct TempoChange {
  uint64_t tick;
  uint32_t tempo;
};

// One track's events: its tempo changes and the tick of its last event.
struct TrackScan {
  std::vector<TempoChange> tempos;
  uint64_t endTick = 0;
};

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
  bool AtEnd() const { return p_ >= end_; }
  size_t Left() const { return size_t(end_ - p_); }
  bool Byte(uint8_t& b) {
    if (AtEnd()) return false;
    b = *p_++;
    return true;
  }
  bool Skip(uint64_t n) {
    if (n > Left()) return false;
    p_ += n;
    return true;
  }
  const uint8_t* Here() const { return p_; }
  // A variable-length quantity: at most four bytes of seven bits.
  bool Vlq(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(b)) return false;
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

std::optional<TrackScan> ScanTrack(const uint8_t* data, size_t size) {
  Reader r(data, size);
  TrackScan scan;
  uint64_t tick = 0;
  uint8_t status = 0;
  while (!r.AtEnd()) {
    uint32_t delta;
    if (!r.Vlq(delta)) return std::nullopt;
    tick += delta;
    uint8_t b;
    if (!r.Byte(b)) return std::nullopt;
    if (b == 0xFF) {
      uint8_t type;
      uint32_t len;
      if (!r.Byte(type) || !r.Vlq(len) || len > r.Left()) return std::nullopt;
      if (type == 0x51 && len == 3) {
        const uint32_t tempo = Be(r.Here(), 3);
        if (tempo == 0) return std::nullopt;
        scan.tempos.push_back({tick, tempo});
      }
      r.Skip(len);
      scan.endTick = tick;
      if (type == 0x2F) return scan;  // end of track
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {
      uint32_t len;
      if (!r.Vlq(len) || !r.Skip(len)) return std::nullopt;
      scan.endTick = tick;
      continue;
    }
    int dataBytes;
    if (b & 0x80) {
      if (b >= 0xF0) return std::nullopt;  // no other system message belongs in a file
      status = b;
      dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
    } else {
      if (status == 0) return std::nullopt;  // running status with nothing to run on
      dataBytes = ((status & 0xE0) == 0xC0 ? 1 : 2) - 1;
    }
    if (!r.Skip(uint64_t(dataBytes))) return std::nullopt;
    scan.endTick = tick;
  }
  return scan;  // a track cut short of its end marker plays what it has
}

// Microseconds from tick 0 to endTick under the tempo changes.
uint64_t TicksToUs(std::vector<TempoChange> tempos, uint64_t endTick, uint32_t ticksPerQuarter) {
  std::stable_sort(tempos.begin(), tempos.end(), [](auto& a, auto& b) { return a.tick < b.tick; });
  uint64_t us = 0, at = 0;
  uint32_t tempo = kDefaultTempo;
  for (const auto& t : tempos) {
    if (t.tick >= endTick) break;
    us += (t.tick - at) * tempo / ticksPerQuarter;
    at = t.tick;
    tempo = t.tempo;
  }
  return us + (endTick - at) * tempo / ticksPerQuarter;
}

std::optional<std::vector<uint8_t>> ReadWhole(const std::filesystem::path& file, uintmax_t limit) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > limit) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<uint32_t> MidiLengthMs(const std::filesystem::path& file) {
  auto bytes = ReadWhole(file, kMaxMidiBytes);
  if (!bytes) return std::nullopt;
  Reader r(bytes->data(), bytes->size());
  if (r.Left() < 14 || Be(r.Here(), 4) != 0x4D546864 /* MThd */) return std::nullopt;
  const uint32_t headerLen = Be(r.Here() + 4, 4);
  if (headerLen < 6 || !r.Skip(8)) return std::nullopt;
  const uint8_t* h = r.Here();
  const uint32_t format = Be(h, 2), division = Be(h + 4, 2);
  if (format > 2 || division == 0 || !r.Skip(headerLen)) return std::nullopt;

  std::vector<TrackScan> tracks;
  while (r.Left() >= 8) {
    const uint32_t id = Be(r.Here(), 4), len = Be(r.Here() + 4, 4);
    r.Skip(8);
    if (len > r.Left()) return std::nullopt;
    if (id == 0x4D54726B /* MTrk */) {
      auto scan = ScanTrack(r.Here(), len);
      if (!scan) return std::nullopt;
      tracks.push_back(std::move(*scan));
    }
    r.Skip(len);  // other chunks are skipped
  }
  if (tracks.empty()) return std::nullopt;

  uint64_t us = 0;
  if (division & 0x8000) {
    // Time code: frames per second and ticks per frame; no tempo.
    const int fps = -int(int8_t(division >> 8));
    const uint32_t perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) return std::nullopt;
    const double ticksPerSecond = (fps == 29 ? 29.97 : fps) * perFrame;
    uint64_t endTick = 0;
    for (const auto& t : tracks) endTick = format == 2 ? endTick + t.endTick : std::max(endTick, t.endTick);
    us = uint64_t(double(endTick) * 1e6 / ticksPerSecond);
  } else if (format == 2) {
    // Independent patterns played one after another, each with its own tempo.
    for (const auto& t : tracks) us += TicksToUs(t.tempos, t.endTick, division);
  } else {
    // The tracks play together under one tempo map.
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    for (const auto& t : tracks) {
      tempos.insert(tempos.end(), t.tempos.begin(), t.tempos.end());
      endTick = std::max(endTick, t.endTick);
    }
    us = TicksToUs(std::move(tempos), endTick, division);
  }
  return ClampMs(us);
}

std::optional<uint32_t> WaveLengthMs(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  const uintmax_t fileSize = std::filesystem::file_size(file, ec);
  uint8_t head[12];
  if (!in || ec || !in.read(reinterpret_cast<char*>(head), 12)) return std::nullopt;
  if (Be(head, 4) != 0x52494646 /* RIFF */ || Be(head + 8, 4) != 0x57415645 /* WAVE */) return std::nullopt;

  uint64_t at = 12;
  uint32_t bytesPerSecond = 0;
  while (at + 8 <= fileSize) {
    uint8_t chunk[8];
    in.seekg(std::streamoff(at));
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) return std::nullopt;
    const uint32_t id = Be(chunk, 4), len = Le(chunk + 4, 4);
    at += 8;
    if (id == 0x666D7420 /* "fmt " */) {
      uint8_t fmt[16];
      if (len < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      const uint32_t tag = Le(fmt, 2), channels = Le(fmt + 2, 2), rate = Le(fmt + 4, 4);
      const uint32_t blockAlign = Le(fmt + 12, 2), bits = Le(fmt + 14, 2);
      if (tag != 1 && tag != 3 && tag != 0xFFFE) return std::nullopt;  // PCM, float, extensible
      if (channels == 0 || rate == 0 || blockAlign == 0 || bits == 0) return std::nullopt;
      bytesPerSecond = rate * blockAlign;
    } else if (id == 0x64617461 /* data */) {
      if (bytesPerSecond == 0) return std::nullopt;  // data before its format
      const uint64_t present = std::min<uint64_t>(len, fileSize - at);  // a cut file plays what it has
      return ClampMs(present * 1000000 / bytesPerSecond);
    }
    at += uint64_t(len) + (len & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}
