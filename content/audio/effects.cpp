#include "audio/effects.h"

#include <algorithm>
#include <cmath>

namespace content::audio {
namespace {

// Struck metal: a temple bell's inharmonic partials.
const std::vector<Partial> kBell{{1.0, 1.0, 0.9}, {2.76, 0.5, 0.35}, {5.40, 0.25, 0.15}, {8.93, 0.12, 0.08}};
// A large gong: low, dense, slowly beating partials.
const std::vector<Partial> kGong{{1.0, 1.0, 1.6}, {1.52, 0.7, 1.3}, {2.03, 0.5, 1.0}, {2.41, 0.45, 0.9},
                                 {3.11, 0.3, 0.6}, {4.27, 0.2, 0.4}, {1.013, 0.6, 1.4}};
// A sword blade: bright partials that die at once.
const std::vector<Partial> kBlade{{1.0, 1.0, 0.12}, {1.44, 0.8, 0.10}, {2.10, 0.6, 0.08}, {2.79, 0.4, 0.05}};
// A conch shell trumpet: a breathy reed of few harmonics.
const std::vector<Partial> kConch{{1, 1.0, 0}, {2, 0.55, 0}, {3, 0.35, 0}, {4, 0.18, 0}, {5, 0.08, 0}};

Samples conch(Rng& rng, double freq, double seconds) {
  ToneShape shape;
  shape.attack = 0.12;
  shape.release = 0.3;
  shape.vibrato_hz = 5.2;
  shape.vibrato_depth = 0.006;
  shape.glide_from = 0.88;
  shape.glide = 0.15;
  Samples s = tone(freq, seconds, kConch, shape);
  Samples breath = noise(rng, seconds, 0);
  bandpass(breath, freq * 2, 3);
  shape_edges(breath, 0.1, 0.3);
  mix(s, breath, 0, 0.6);
  return s;
}

Samples taiko(Rng& rng) { return drum(rng, 140, 62, 0.03, 0.28, 0.9, 0.35); }

Samples clash(Rng& rng, double freq) {
  Samples s = tone(freq, 0.5, kBlade, {.attack = 0.0008, .release = 0.05});
  Samples hit = noise(rng, 0.5, 0.012);
  highpass(hit, 3000);
  mix(s, hit, 0, 1.2);
  return s;
}

Samples shot(Rng& rng) {
  Samples crack = noise(rng, 0.7, 0.035);
  lowpass(crack, 4500);
  Samples tail = noise(rng, 0.7, 0.18);
  lowpass(tail, 900);
  mix(crack, tail, 0, 0.5);
  mix(crack, drum(rng, 110, 45, 0.02, 0.09, 0.3, 0.2), 0, 0.9);
  shape_edges(crack, 0.0005, 0.05);
  return crack;
}

// Plucked koto notes at the given times; returns their sum.
Samples koto_run(Rng& rng, std::initializer_list<std::pair<double, double>> notes, double ring) {
  Samples out;
  for (auto [at, freq] : notes) mix(out, pluck(rng, freq, ring, 0.7, 0.996), at);
  return out;
}

Samples make_error() {
  const std::vector<Partial> reed{{1, 1.0, 0.15}, {3, 0.33, 0.08}, {5, 0.2, 0.05}, {7, 0.14, 0.03}};
  Samples s;
  mix(s, tone(392.0, 0.13, reed, {.attack = 0.004, .release = 0.02}), 0);
  mix(s, tone(311.1, 0.17, reed, {.attack = 0.004, .release = 0.04}), 0.14);
  return s;
}

Samples make_hikinuki() {  // covert success: a bell climbing the scale
  Samples s;
  const double notes[] = {659.3, 784.0, 987.8};
  for (int i = 0; i < 3; ++i) mix(s, tone(notes[i], 0.7, kBell, {.attack = 0.002, .release = 0.1}), 0.11 * i, 0.8);
  return s;
}

Samples make_fail() {  // covert failure: two dull plucks falling a half step, and a muffled drum
  Rng rng(2);
  Samples s = koto_run(rng, {{0.0, 233.1}, {0.22, 220.0}}, 0.55);
  lowpass(s, 1500);
  Samples d = drum(rng, 90, 55, 0.03, 0.15, 0.4, 0.1);
  mix(s, d, 0.22, 0.6);
  return s;
}

Samples make_kougeki() {  // attack: blades meeting twice
  Rng rng(3);
  Samples s;
  mix(s, clash(rng, 1870), 0);
  mix(s, clash(rng, 2210), 0.2, 0.8);
  return s;
}

Samples make_totsu() {  // charge: a taiko roll that quickens under the rush of feet
  Rng rng(4);
  Samples s;
  double at = 0, gap = 0.16;
  for (int i = 0; i < 9; ++i, at += gap, gap *= 0.86) mix(s, taiko(rng), at, 0.5 + 0.06 * i);
  Samples rush = noise(rng, 1.3, 0);
  lowpass(rush, 400);
  for (size_t i = 0; i < rush.size(); ++i) rush[i] *= float(double(i) / double(rush.size()));
  shape_edges(rush, 0.05, 0.2);
  mix(s, rush, 0, 1.4);
  return reverb(s, 0.3, 0.25);
}

Samples make_teppou() {  // a ragged volley of matchlocks
  Rng rng(5);
  Samples s;
  const double at[] = {0.0, 0.09, 0.17, 0.31};
  const double gain[] = {1.0, 0.8, 0.9, 0.6};
  for (int i = 0; i < 4; ++i) mix(s, shot(rng), at[i], gain[i]);
  return reverb(s, 0.6, 0.5);
}

Samples make_zenshin() {  // advance: the conch sounds over two drum strokes
  Rng rng(6);
  Samples s = conch(rng, 233.1, 1.25);
  mix(s, taiko(rng), 0, 0.8);
  mix(s, taiko(rng), 0.45, 0.7);
  return reverb(s, 0.5, 0.35);
}

Samples make_koutai() {  // swap and fall back: the camp bell struck twice
  Samples s;
  mix(s, tone(523.3, 1.0, kBell, {.attack = 0.001, .release = 0.15}), 0);
  mix(s, tone(523.3, 1.0, kBell, {.attack = 0.001, .release = 0.3}), 0.35, 0.8);
  return reverb(s, 0.4, 0.3);
}

Samples make_kyoushu() {  // storming: heavy drums, a clash and a roar
  Rng rng(8);
  Samples s;
  for (int i = 0; i < 3; ++i) mix(s, taiko(rng), 0.13 * i, 0.9);
  mix(s, clash(rng, 1660), 0.42, 0.7);
  Samples roar = noise(rng, 1.1, 0);
  bandpass(roar, 500, 0.7);
  shape_edges(roar, 0.3, 0.4);
  mix(s, roar, 0.1, 0.8);
  return reverb(s, 0.4, 0.35);
}

Samples make_houi() {  // encirclement: the conch calls low, then high
  Rng rng(9);
  Samples s = conch(rng, 196.0, 0.9);
  mix(s, conch(rng, 293.7, 0.9), 0.85);
  return reverb(s, 0.5, 0.35);
}

Samples make_seikou() {  // a plot succeeds: koto climbing to the octave over a bell
  Rng rng(10);
  Samples s = koto_run(rng, {{0.0, 587.3}, {0.1, 659.3}, {0.2, 784.0}, {0.3, 1174.7}}, 0.7);
  mix(s, tone(1174.7, 0.9, kBell, {.attack = 0.002, .release = 0.2}), 0.3, 0.35);
  return s;
}

Samples make_shippai() {  // a plot fails: a low run falling in the dark scale, a muffled drum
  Rng rng(11);
  Samples s = koto_run(rng, {{0.0, 220.0}, {0.14, 174.6}, {0.28, 164.8}, {0.42, 146.8}}, 0.6);
  lowpass(s, 1800);
  mix(s, drum(rng, 80, 50, 0.03, 0.2, 0.5, 0.1), 0.42, 0.7);
  return s;
}

Samples make_koushin() {  // an announcement: two clapper strokes, then a soft bell
  Rng rng(12);
  Samples s;
  for (int i = 0; i < 2; ++i) {
    Samples clack = noise(rng, 0.12, 0.008);
    bandpass(clack, 1400, 4);
    mix(clack, tone(1400, 0.12, {{1, 0.8, 0.02}, {2.3, 0.4, 0.01}}, {.attack = 0.0005, .release = 0.02}), 0);
    mix(s, clack, 0.11 * i, 1.0);
  }
  mix(s, tone(880.0, 0.6, kBell, {.attack = 0.002, .release = 0.1}), 0.26, 0.5);
  return s;
}

Samples make_taikou() {  // the highest title: a great gong over a rolling drum
  Rng rng(13);
  Samples s = tone(110.0, 2.4, kGong, {.attack = 0.004, .release = 0.4});
  Samples strike = noise(rng, 0.2, 0.02);
  lowpass(strike, 1500);
  mix(s, strike, 0, 0.8);
  for (int i = 0; i < 8; ++i) mix(s, taiko(rng), 0.7 + 0.08 * i, 0.2 + 0.04 * i);
  mix(s, taiko(rng), 1.4, 0.8);
  return reverb(s, 0.5, 0.3);
}

void put16(std::vector<uint8_t>& out, uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
// Byte by byte: inserting the four into the reserved vector, GCC 12 warned
// falsely (-Wstringop-overflow) of a write into no room.
void tag(std::vector<uint8_t>& out, const char (&t)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
}

}  // namespace

const std::vector<Effect>& effects() {
  static const std::vector<Effect> all{
      {"ERROR.WAV", make_error},     {"HIKINUKI.WAV", make_hikinuki}, {"FAIL.WAV", make_fail},
      {"KOUGEKI.WAV", make_kougeki}, {"TOTSU.WAV", make_totsu},       {"TEPPOU.WAV", make_teppou},
      {"ZENSHIN.WAV", make_zenshin}, {"KOUTAI.WAV", make_koutai},     {"KYOUSHU.WAV", make_kyoushu},
      {"HOUI.WAV", make_houi},       {"SEIKOU.WAV", make_seikou},     {"SHIPPAI.WAV", make_shippai},
      {"KOUSHIN.WAV", make_koushin}, {"TAIKOU.WAV", make_taikou},
  };
  return all;
}

std::vector<uint8_t> encode_wav(Samples s) {
  highpass(s, 20);  // nothing below hearing, no offset
  shape_edges(s, 0.003, 0.015);
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  const double gain = peak > 0 ? 0.891 / peak : 0.0;  // -1 dBFS
  const uint32_t bytes = uint32_t(s.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + bytes);
  tag(out, "RIFF");
  put32(out, 36 + bytes);
  tag(out, "WAVE");
  tag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kSampleRate);
  put32(out, kSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  tag(out, "data");
  put32(out, bytes);
  for (float x : s) {
    const long v = std::lround(std::clamp(x * gain, -1.0, 1.0) * 32767.0);
    put16(out, uint16_t(int16_t(v)));
  }
  return out;
}

}  // namespace content::audio
