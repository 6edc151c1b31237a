// The game's music, composed by rule from a piece description and a fixed seed.
#pragma once
#include <cstdint>
#include <vector>

namespace content::audio {

// The five-note scales of the period, as semitones above the tonic.
enum class Scale { In, Yo, Ritsu };

// How the percussion of a piece goes.
enum class Drums { Court, Pulse, March, Battle, Festival, Toll, Grand };

// General MIDI programs (0-based) the pieces are scored for.
namespace gm {
constexpr int kAcousticBass = 32, kCello = 42, kContrabass = 43, kStrings = 48, kSlowStrings = 49,
              kChoir = 52, kTrumpet = 56, kTrombone = 57, kFrenchHorn = 60, kBrass = 61,
              kOboe = 68, kFlute = 73, kShakuhachi = 77, kWarmPad = 89, kChoirPad = 91,
              kReedOrgan = 20, kShamisen = 106, kKoto = 107, kTaiko = 116, kTimpani = 47,
              kNone = -1;
}

struct PieceSheet {
  const char* file;  // name in SOUND/
  uint32_t seed;
  Scale scale;
  int tonic;    // MIDI note of the tonic in the melody's octave
  int bpm;
  int seconds;  // wanted length; rounded up to whole eight-bar sections
  int lead;     // melody
  int answer;   // second melodic voice (heterophony, and the lead of the middle sections)
  int accomp;   // plucked accompaniment
  int pad;      // sustained harmony
  int bass;
  Drums drums;
  int grandeur;  // 0 (a lone flute and a koto) .. 5 (the whole ensemble)
};

constexpr int kTicksPerQuarter = 480;

// The Standard MIDI File (format 1) of a piece: a tempo track and one track per voice,
// ending on the tonic at a bar line with every note released.
std::vector<uint8_t> compose(const PieceSheet& sheet);

// Every piece of the game, in the order of its music table.
const std::vector<PieceSheet>& pieces();

}  // namespace content::audio
