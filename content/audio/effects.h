// The game's sound effects, synthesised, and their WAV encoding.
#pragma once
#include <cstdint>
#include <vector>

#include "audio/synth.h"

namespace content::audio {

struct Effect {
  const char* file;  // name in SOUND/
  Samples (*make)();
};

// Every effect of the game, in the order of its effect table.
const std::vector<Effect>& effects();

// 16-bit PCM mono WAV at kSampleRate: short fades at both ends, peak normalised to -1 dBFS.
std::vector<uint8_t> encode_wav(Samples s);

}  // namespace content::audio
