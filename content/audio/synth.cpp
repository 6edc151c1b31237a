/*
 * Builds float sample buffers at kSampleRate from sines, noise and a delay line, and filters or
 * mixes them. Durations in seconds become sample counts through frames, so buffers made for the
 * same duration have equal length. tone, drum and pluck allocate with silence, fill sample by
 * sample and finish with shape_edges to soften the ends; noise is returned without that. Random
 * sounds draw from the caller's Rng, so the order of calls affects the samples.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>

namespace content::audio {
namespace {
constexpr double kTwoPi = 6.283185307179586;
size_t frames(double seconds) { return size_t(std::max(0.0, seconds) * kSampleRate + 0.5); }
}  // namespace

Samples silence(double seconds) { return Samples(frames(seconds), 0.0f); }

void mix(Samples& dst, const Samples& src, double at, double gain) {
  const size_t start = frames(at);
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += float(gain * src[i]);
}

Samples tone(double freq, double seconds, const std::vector<Partial>& partials, const ToneShape& shape) {
  Samples out = silence(seconds);
  std::vector<double> phase(partials.size(), 0.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kSampleRate;
    double f = freq;
    // The factor moves linearly to 1: with glide_from 0.5 and glide 0.1, it is 0.75 at t = 0.05.
    if (shape.glide > 0 && t < shape.glide) f *= shape.glide_from + (1.0 - shape.glide_from) * t / shape.glide;
    if (shape.vibrato_depth > 0) f *= 1.0 + shape.vibrato_depth * std::sin(kTwoPi * shape.vibrato_hz * t);
    double v = 0;
    for (size_t k = 0; k < partials.size(); ++k) {
      const Partial& p = partials[k];
      // Phase is accumulated instead of computed from t, so glide and vibrato change the pitch
      // without a jump in the wave.
      phase[k] += kTwoPi * f * p.ratio / kSampleRate;
      const double env = p.decay > 0 ? std::exp(-t / p.decay) : 1.0;
      v += p.amp * env * std::sin(phase[k]);
    }
    out[i] = float(v);
  }
  shape_edges(out, shape.attack, shape.release);
  return out;
}

Samples drum(Rng& rng, double f0, double f1, double sweep, double decay, double seconds, double noise_level) {
  Samples out = silence(seconds);
  // Same seconds as out, so skin[i] stays in range below; the noise dies four times as fast as the
  // sine.
  Samples skin = noise(rng, seconds, decay * 0.25);
  lowpass(skin, 2500);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double f = f1 + (f0 - f1) * std::exp(-t / sweep);
    phase += kTwoPi * f / kSampleRate;
    out[i] = float(std::exp(-t / decay) * std::sin(phase) + noise_level * skin[i]);
  }
  shape_edges(out, 0.001, 0.01);
  return out;
}

Samples pluck(Rng& rng, double freq, double seconds, double brightness, double sustain) {
  Samples out = silence(seconds);
  // One trip round the line is about one cycle: 440 Hz gives 50 samples. The minimum of 2 keeps
  // the line from being empty at very high frequencies.
  const size_t period = std::max<size_t>(2, size_t(kSampleRate / freq + 0.5));
  Samples line(period);
  double mean = 0;
  for (float& x : line) mean += x = float(rng.signed_unit());
  for (float& x : line) x -= float(mean / double(period));  // no offset to ring on
  // A duller pluck starts from smoothed noise.
  for (int pass = 0; pass < int((1.0 - brightness) * 4); ++pass)
    for (size_t i = 1; i < period; ++i) line[i] = 0.5f * (line[i] + line[i - 1]);
  size_t pos = 0;
  float prev = 0;
  for (float& y : out) {
    const float cur = line[pos];
    y = cur;
    // Averaging neighbours on each trip dulls high frequencies sooner than low ones, and a sustain
    // below 1 shortens the whole ring.
    line[pos] = float(sustain) * 0.5f * (cur + prev);
    prev = cur;
    pos = (pos + 1) % period;
  }
  shape_edges(out, 0.001, 0.03);
  return out;
}

Samples noise(Rng& rng, double seconds, double decay) {
  Samples out = silence(seconds);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kSampleRate;
    out[i] = float(rng.signed_unit() * (decay > 0 ? std::exp(-t / decay) : 1.0));
  }
  return out;
}

Samples reverb(const Samples& dry, double tail, double wet) {
  Samples in = dry;
  in.resize(dry.size() + frames(tail), 0.0f);
  Samples out(in.size(), 0.0f);
  // Comb lengths of no common factor, so the echoes do not ring at one pitch.
  for (size_t len : {557u, 593u, 641u, 677u}) {
    std::vector<float> line(len, 0.0f);
    float damp = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      const float y = line[i % len];
      // Smoothing the feedback makes echoes lose treble as they repeat; the factor 0.8 below keeps
      // the loop gain under 1, so they die away.
      damp = 0.7f * y + 0.3f * damp;
      line[i % len] = in[i] + 0.8f * damp;
      out[i] += 0.25f * y;
    }
  }
  // All-pass stages in series, working in place: they smear the comb echoes into a denser tail
  // without favouring any frequency.
  for (size_t len : {278u, 111u}) {
    std::vector<float> line(len, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
      const float x = out[i], y = line[i % len] - 0.5f * x;
      line[i % len] = x + 0.5f * y;
      out[i] = y;
    }
  }
  for (size_t i = 0; i < out.size(); ++i) out[i] = in[i] + float(wet) * out[i];
  // The fade covers just the second half of the added tail, so the dry part keeps its level.
  shape_edges(out, 0, tail * 0.5);
  return out;
}

void lowpass(Samples& s, double cutoff) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
  double y = 0;
  for (float& x : s) x = float(y += a * (x - y));
}

void highpass(Samples& s, double cutoff) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
  double low = 0;
  for (float& x : s) {
    low += a * (x - low);
    x = float(x - low);
  }
}

void bandpass(Samples& s, double centre, double q) {
  // Two-pole resonator (constant peak gain form).
  const double w = kTwoPi * centre / kSampleRate, alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha, b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& x : s) {
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    x = float(y);
  }
}

void shape_edges(Samples& s, double attack, double release) {
  // Ramps are capped at the buffer length, and a ramp of 0 frames skips its loop and so its
  // division. Four attack frames scale by 0, 0.25, 0.5 and 0.75; the release mirrors this, so the
  // last sample becomes 0.
  const size_t n = s.size(), a = std::min(n, frames(attack)), r = std::min(n, frames(release));
  for (size_t i = 0; i < a; ++i) s[i] *= float(double(i) / double(a));
  for (size_t i = 0; i < r; ++i) s[n - 1 - i] *= float(double(i) / double(r));
}

}  // namespace content::audio
