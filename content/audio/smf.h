// Standard MIDI File (format 1) writer for the game's music.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace content::audio {

// One track of timed events. Notes are added with their length; the track turns
// them into note-on/note-off pairs and never lets two notes of one pitch overlap.
class SmfTrack {
 public:
  SmfTrack(std::string name, int channel) : name_(std::move(name)), channel_(channel) {}

  int channel() const { return channel_; }
  void program(uint32_t tick, int program);
  void control(uint32_t tick, int controller, int value);
  // 0..16383, 8192 the written pitch.
  void pitch_bend(uint32_t tick, int value);
  void note(uint32_t tick, uint32_t length, int pitch, int velocity);
  void tempo(uint32_t tick, uint32_t micros_per_quarter);
  void time_signature(uint32_t tick, int numerator, int denominator_power);

  // The chunk body (without the MTrk header), ending with end-of-track at end_tick.
  std::vector<uint8_t> encode(uint32_t end_tick) const;

 private:
  struct Event {
    uint32_t tick;
    int order;  // at one tick: meta first, then controls, note-offs, note-ons
    std::vector<uint8_t> bytes;
  };
  struct Note {
    uint32_t tick, end;
    int pitch, velocity;
  };
  std::string name_;
  int channel_;
  std::vector<Event> events_;
  std::vector<Note> notes_;
};

// A whole file: MThd then one MTrk per track, all ending at end_tick.
std::vector<uint8_t> encode_smf(const std::vector<SmfTrack>& tracks, int ticks_per_quarter,
                                uint32_t end_tick);

}  // namespace content::audio
