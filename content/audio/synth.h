// Sound synthesis for the game's effects: tones, bells, drums, plucked strings and noise.
#pragma once
#include <vector>

#include "rng.h"

namespace content::audio {

constexpr int kSampleRate = 22050;
using Samples = std::vector<float>;

// One partial of a struck or blown sound: frequency ratio, level, decay time in seconds
// (0 = no decay).
struct Partial {
  double ratio, amp, decay;
};

Samples silence(double seconds);
// Adds src into dst from at seconds on, growing dst when needed.
void mix(Samples& dst, const Samples& src, double at, double gain = 1.0);

// A sum of partials over a base frequency, with attack time and optional vibrato
// (depth as a frequency fraction) and a glide from glide_from × freq over glide seconds.
struct ToneShape {
  double attack = 0.005;
  double vibrato_hz = 0, vibrato_depth = 0;
  double glide_from = 1.0, glide = 0;
  double release = 0.02;  // linear fade at the end
};
Samples tone(double freq, double seconds, const std::vector<Partial>& partials, const ToneShape& shape = {});

// A drum: a sine falling from f0 to f1 (sweep time constant in seconds) plus a noise skin.
Samples drum(Rng& rng, double f0, double f1, double sweep, double decay, double seconds, double noise);
// A plucked string (Karplus-Strong): koto and shamisen colours by brightness 0..1.
Samples pluck(Rng& rng, double freq, double seconds, double brightness, double sustain);
// White noise with an exponential decay (0 = steady).
Samples noise(Rng& rng, double seconds, double decay);

// The sound in a wooded valley: the dry sound followed by its echoes (a small Schroeder
// reverberator), tail seconds longer.
Samples reverb(const Samples& dry, double tail, double wet);

// In-place filters.
void lowpass(Samples& s, double cutoff);
void highpass(Samples& s, double cutoff);
void bandpass(Samples& s, double centre, double q);
// Multiplies by a rise over attack seconds (from the start) and a fall over the last release seconds.
void shape_edges(Samples& s, double attack, double release);

}  // namespace content::audio
