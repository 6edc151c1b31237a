// A strict reader of Standard MIDI Files for the sound tests: it walks the chunks and
// events the way a player does and reports every structural fault it meets.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace smf_test {

// Ticks are absolute, summed from the deltas. A note is stored when its release is read, so a
// track lists its notes in order of release, not of onset.
struct Note {
  int channel, pitch, velocity;
  uint32_t on, off;
};

struct Track {
  std::string name;
  std::vector<Note> notes;
  std::vector<std::pair<uint32_t, int>> programs;  // tick, program
  std::vector<int> channels;                        // channels of its channel events
  uint32_t end = 0;                                 // tick of end-of-track
  int running_status_events = 0;                    // events written without their status byte
  int hanging = 0;                                  // notes never released
  int restruck = 0;                                 // note-ons on a pitch already sounding
  int bend = 8192;                                  // pitch bend left at the end
  std::map<int, int> controls;                      // controller values left at the end
};

struct File {
  // Format stays -1 when the header check fails.
  int format = -1, division = 0;
  std::vector<Track> tracks;
  std::vector<std::pair<uint32_t, uint32_t>> tempos;  // tick, microseconds per quarter
  int numerator = 4, denominator = 4;
  std::string error;  // empty when the file read cleanly

  uint32_t end() const {
    uint32_t e = 0;
    for (const Track& t : tracks) e = std::max(e, t.end);
    return e;
  }
  // Multiplying before dividing keeps odd meters exact: at 96 ticks a quarter, 6/8 gives 96 * 4 *
  // 6 / 8 = 288.
  uint32_t ticks_per_bar() const { return uint32_t(division * 4 * numerator / denominator); }
  // Adds up the stretches between tempo changes, each at the tempo in force before it. The changes
  // must stand in ascending ticks, since t - at is unsigned. Until the first change the MIDI
  // default of 500000 microseconds a quarter holds.
  double seconds_at(uint32_t tick) const {
    double s = 0;
    uint32_t at = 0, tempo = 500000;
    for (auto [t, us] : tempos) {
      if (t >= tick) break;
      s += double(t - at) * tempo / 1e6 / division;
      at = t;
      tempo = us;
    }
    return s + double(tick - at) * tempo / 1e6 / division;
  }
};

inline File read(const std::vector<uint8_t>& b) {
  File f;
  size_t i = 0;
  // Sees i by reference, so the message gives the position reached. The caller gets a copy of f
  // holding the tracks completed so far; the failing track is not among them.
  auto fail = [&](const std::string& why) {
    f.error = why + " at byte " + std::to_string(i);
    return f;
  };
  // Reads n bytes, highest first, without a bounds check: callers must first make sure the bytes
  // are there.
  auto be = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 8) | b[at + size_t(k)];
    return v;
  };
  // The size test must come first, because it covers the reads of the 14 header bytes that follow
  // it.
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || be(4, 4) != 6) return fail("no MThd");
  f.format = int(be(8, 2));
  const uint32_t ntracks = be(10, 2);
  f.division = int(be(12, 2));
  // A set high bit means SMPTE time rather than ticks per quarter, which the tick arithmetic here
  // cannot use; zero would make seconds_at divide by zero.
  if (f.division <= 0 || f.division >= 0x8000) return fail("bad division");
  i = 14;
  for (uint32_t n = 0; n < ntracks; ++n) {
    if (i + 8 > b.size() || std::string(b.begin() + long(i), b.begin() + long(i) + 4) != "MTrk")
      return fail("no MTrk");
    const size_t len = be(i + 4, 4), end = i + 8 + len;
    if (end > b.size()) return fail("MTrk runs past the file");
    i += 8;
    Track t;
    uint32_t tick = 0;
    // Zero means no status is in force; a real status byte has its high bit set.
    uint8_t running = 0;
    bool ended = false;
    std::map<std::pair<int, int>, std::pair<uint32_t, int>> sounding;  // (channel, pitch) -> on, velocity
    // Reads a variable-length number, seven bits a byte, the high bit meaning that more follow:
    // 0x83 0x60 gives 3 * 128 + 96 = 480. It fails at the track's end, or when a fourth byte still
    // asks for another.
    auto varlen = [&](uint32_t& v) {
      v = 0;
      for (int k = 0; k < 4; ++k) {
        if (i >= end) return false;
        const uint8_t c = b[i++];
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80)) return true;
      }
      return false;
    };
    while (i < end && !ended) {
      uint32_t delta;
      if (!varlen(delta)) return fail("bad delta time");
      tick += delta;
      uint8_t status = b[i];
      if (status == 0xFF) {
        if (i + 2 > end) return fail("short meta event");
        const uint8_t type = b[i + 1];
        i += 2;
        uint32_t mlen;
        // The length is read first and moves i to the payload, so the bound is measured from
        // there.
        if (!varlen(mlen) || i + mlen > end) return fail("bad meta length");
        if (type == 0x2F) ended = true, t.end = tick;
        if (type == 0x03) t.name.assign(b.begin() + long(i), b.begin() + long(i + mlen));
        // Three bytes, highest first: 06 1A 80 is 400000 microseconds a quarter.
        if (type == 0x51 && mlen == 3) f.tempos.push_back({tick, be(i, 3)});
        // The denominator is stored as a power of two, so a byte of 3 means 8.
        if (type == 0x58 && mlen == 4) f.numerator = b[i], f.denominator = 1 << b[i + 1];
        i += mlen;
        // A meta event cancels running status, so the next channel event must carry its own status
        // byte.
        running = 0;
        continue;
      }
      if (status == 0xF0 || status == 0xF7) return fail("unexpected system exclusive");
      if (status & 0x80) {
        running = status;
        ++i;
      } else {
        if (!running) return fail("running status without a status");
        status = running;
        ++t.running_status_events;
      }
      const int kind = status & 0xF0, ch = status & 0x0F;
      // Program change and channel pressure carry one data byte, the other channel messages two.
      const size_t ndata = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (i + ndata > end) return fail("short channel event");
      for (size_t k = 0; k < ndata; ++k)
        if (b[i + k] & 0x80) return fail("data byte with the high bit");
      t.channels.push_back(ch);
      const int d1 = b[i], d2 = ndata > 1 ? b[i + 1] : 0;
      i += ndata;
      if (kind == 0xC0) t.programs.push_back({tick, d1});
      if (kind == 0xB0) t.controls[d1] = d2;
      // The low seven bits come first: 8 then 53 gives 8 + 53 * 128 = 6792.
      if (kind == 0xE0) t.bend = d1 | (d2 << 7);
      // A note-on of velocity 0 is a release, which lets a writer keep one status byte for onsets
      // and releases.
      const bool on = kind == 0x90 && d2 > 0, off = kind == 0x80 || (kind == 0x90 && d2 == 0);
      const auto key = std::make_pair(ch, d1);
      if (on) {
        if (sounding.count(key)) ++t.restruck;
        // A restrike replaces the sounding entry, so the earlier note never reaches the notes
        // list.
        sounding[key] = {tick, d2};
      } else if (off) {
        auto it = sounding.find(key);
        if (it == sounding.end()) return fail("note-off of a note not sounding");
        t.notes.push_back({ch, d1, it->second.second, it->second.first, tick});
        sounding.erase(it);
      }
    }
    if (!ended) return fail("track without end-of-track");
    // The loop stops at end-of-track, so bytes left in the chunk show up here.
    if (i != end) return fail("bytes after end-of-track");
    t.hanging = int(sounding.size());
    f.tracks.push_back(std::move(t));
  }
  if (i != b.size()) return fail("bytes after the last track");
  return f;
}

}  // namespace smf_test
