/*
 * Collects timed events and notes per track and serializes them as the bytes of a Standard MIDI
 * File. The add methods only append, so calls may come in any tick order; encode works on copies,
 * pairs note-ons with note-offs, sorts everything and turns absolute ticks into deltas. encode_smf
 * writes the header and wraps each encoded body in a chunk with its length. Out-of-range program,
 * controller, pitch and bend values throw when added, while an event beyond the end tick throws on
 * encoding.
 */
#include "audio/smf.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace content::audio {
namespace {

constexpr int kOrderMeta = 0, kOrderControl = 1, kOrderOff = 2, kOrderOn = 3;

// Seven bits per byte, collected low group first and emitted in reverse; every byte but the last
// has its top bit set. 200 becomes 81 48 in hex, and five bytes are enough for any 32-bit value.
void put_varlen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while ((v >>= 7) != 0) buf[n++] = 0x80 | (v & 0x7F);
  while (n > 0) out.push_back(buf[--n]);
}

void put_be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

uint8_t data7(int v) {
  if (v < 0 || v > 127) throw std::out_of_range("MIDI data byte out of range");
  return uint8_t(v);
}

}  // namespace

void SmfTrack::program(uint32_t tick, int program) {
  events_.push_back({tick, kOrderControl, {uint8_t(0xC0 | channel_), data7(program)}});
}

void SmfTrack::control(uint32_t tick, int controller, int value) {
  events_.push_back({tick, kOrderControl, {uint8_t(0xB0 | channel_), data7(controller), data7(value)}});
}

void SmfTrack::pitch_bend(uint32_t tick, int value) {
  if (value < 0 || value > 16383) throw std::out_of_range("pitch bend out of range");
  // The low seven bits go first: 8192 is sent as 00 40 in hex.
  events_.push_back({tick, kOrderControl, {uint8_t(0xE0 | channel_), uint8_t(value & 0x7F), uint8_t(value >> 7)}});
}

void SmfTrack::note(uint32_t tick, uint32_t length, int pitch, int velocity) {
  if (length == 0) return;
  // Called only for its check, so a bad pitch fails here and encode can cast it unchecked.
  // Velocity is held at 1 or more because a note-on with velocity 0 means note-off.
  data7(pitch);
  notes_.push_back({tick, tick + length, pitch, std::clamp(velocity, 1, 127)});
}

void SmfTrack::tempo(uint32_t tick, uint32_t micros_per_quarter) {
  std::vector<uint8_t> b{0xFF, 0x51, 0x03};
  put_be(b, micros_per_quarter, 3);
  events_.push_back({tick, kOrderMeta, b});
}

void SmfTrack::time_signature(uint32_t tick, int numerator, int denominator_power) {
  events_.push_back({tick, kOrderMeta,
                     {0xFF, 0x58, 0x04, data7(numerator), data7(denominator_power), 24, 8}});
}

std::vector<uint8_t> SmfTrack::encode(uint32_t end_tick) const {
  std::vector<Event> all = events_;
  {
    std::vector<uint8_t> b{0xFF, 0x03};
    put_varlen(b, uint32_t(name_.size()));
    b.insert(b.end(), name_.begin(), name_.end());
    all.insert(all.begin(), Event{0, kOrderMeta, b});
  }
  // A note struck again while it still sounds is cut short at the new stroke.
  std::map<int, std::vector<Note>> by_pitch;
  for (const Note& n : notes_) by_pitch[n.pitch].push_back(n);
  for (auto& [pitch, list] : by_pitch) {
    std::stable_sort(list.begin(), list.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
    for (size_t i = 0; i < list.size(); ++i) {
      Note n = list[i];
      // With strokes at ticks 0 and 240, a first note of length 480 now ends at 240. Of two notes
      // on one tick, the earlier added is left with no length and skipped, so the last added
      // sounds.
      if (i + 1 < list.size()) n.end = std::min(n.end, list[i + 1].tick);
      n.end = std::min(n.end, end_tick);
      if (n.tick >= n.end) continue;
      const uint8_t ch = uint8_t(channel_);
      all.push_back({n.tick, kOrderOn, {uint8_t(0x90 | ch), uint8_t(pitch), uint8_t(n.velocity)}});
      // Note-off as note-on with velocity 0, so running status carries across.
      all.push_back({n.end, kOrderOff, {uint8_t(0x90 | ch), uint8_t(pitch), 0}});
    }
  }
  // Note-offs sort before note-ons of the same tick, or the off of a cut note would silence its
  // successor. Stability keeps the track name, inserted at the front, ahead of other meta events
  // at tick 0.
  std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });

  std::vector<uint8_t> out;
  uint32_t now = 0;
  uint8_t running = 0;
  for (const Event& e : all) {
    if (e.tick > end_tick) throw std::logic_error("MIDI event after the end of its track");
    put_varlen(out, e.tick - now);
    now = e.tick;
    const uint8_t status = e.bytes[0];
    if (status >= 0xF0) {
      running = 0;  // meta and system events cancel running status
      out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    } else {
      out.insert(out.end(), e.bytes.begin() + (status == running ? 1 : 0), e.bytes.end());
      running = status;
    }
  }
  // The loop has thrown for any event past end_tick, so this difference cannot wrap below zero.
  put_varlen(out, end_tick - now);
  out.insert(out.end(), {0xFF, 0x2F, 0x00});
  return out;
}

std::vector<uint8_t> encode_smf(const std::vector<SmfTrack>& tracks, int ticks_per_quarter,
                                uint32_t end_tick) {
  std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
  put_be(out, 6, 4);
  put_be(out, 1, 2);
  put_be(out, uint32_t(tracks.size()), 2);
  put_be(out, uint32_t(ticks_per_quarter), 2);
  for (const SmfTrack& t : tracks) {
    const std::vector<uint8_t> body = t.encode(end_tick);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    put_be(out, uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

}  // namespace content::audio
