#include "audio/compose.h"

#include <algorithm>
#include <array>
#include <string>

#include "rng.h"
#include "audio/smf.h"

namespace content::audio {
namespace {

constexpr uint32_t kEighth = kTicksPerQuarter / 2;
constexpr uint32_t kSixteenth = kTicksPerQuarter / 4;
constexpr uint32_t kBar = 4 * kTicksPerQuarter;
constexpr int kBarsPerSection = 8;
constexpr int kDrumChannel = 9;

const std::array<int, 5>& steps_of(Scale s) {
  static const std::array<int, 5> in{0, 1, 5, 7, 8}, yo{0, 2, 5, 7, 10}, ritsu{0, 2, 5, 7, 9};
  return s == Scale::In ? in : s == Scale::Yo ? yo : ritsu;
}

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Scale degree (0 = tonic, 5 = the tonic an octave up, negative below) to a pitch.
int pitch_of(const PieceSheet& s, int base, int degree) {
  const int octave = floor_div(degree, 5);
  return base + 12 * octave + steps_of(s.scale)[size_t(degree - 5 * octave)];
}

// One melodic note inside a bar, in eighths.
struct MNote {
  int at, len, degree;
};
using Bar = std::vector<MNote>;

// One-bar rhythms in eighths, by density.
const std::vector<std::vector<int>>& rhythms(int density) {
  static const std::vector<std::vector<int>> slow{{4, 4}, {3, 1, 4}, {6, 2}, {2, 2, 4}, {4, 2, 2}, {8}};
  static const std::vector<std::vector<int>> medium{{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4},
                                                    {1, 1, 2, 4}, {2, 2, 3, 1}, {4, 2, 2}};
  static const std::vector<std::vector<int>> fast{{1, 1, 1, 1, 2, 2}, {1, 1, 2, 1, 1, 2},
                                                  {2, 1, 1, 2, 1, 1}, {1, 1, 2, 2, 2}, {2, 2, 1, 1, 2}};
  return density == 0 ? slow : density == 1 ? medium : fast;
}

struct Motif {
  std::vector<int> rhythm;
  std::vector<int> steps;  // degree change before each note after the first
};

Motif make_motif(Rng& rng, int density) {
  Motif m;
  m.rhythm = rng.pick(rhythms(density));
  static const int step_choices[] = {-2, -1, -1, 1, 1, 2, -3, 3, 0};
  for (size_t i = 1; i < m.rhythm.size(); ++i) m.steps.push_back(step_choices[rng.below(9)]);
  return m;
}

// Keeps a degree inside the voice's compass by reflecting at its edges.
int fold(int d, int lo, int hi) {
  while (d < lo || d > hi) d = d < lo ? 2 * lo - d : 2 * hi - d;
  return d;
}

// The nearest degree to d that sounds well over the bar's root (root, third or fourth step above).
int settle(int d, int root) {
  for (int off : {0, 1, -1, 2, -2}) {
    const int rel = ((d + off - root) % 5 + 5) % 5;
    if (rel == 0 || rel == 2 || rel == 3) return d + off;
  }
  return d;
}

Bar realise(const Motif& m, int start, int root, int lo, int hi, bool invert) {
  Bar bar;
  int d = fold(settle(start, root), lo, hi);
  int at = 0;
  for (size_t i = 0; i < m.rhythm.size(); ++i) {
    if (i > 0) d = fold(d + (invert ? -m.steps[i - 1] : m.steps[i - 1]), lo, hi);
    bar.push_back({at, m.rhythm[i], d});
    at += m.rhythm[i];
  }
  return bar;
}

// A bar that runs into a held target degree.
Bar cadence(int density, int from, int target) {
  static const std::vector<std::vector<int>> shapes{{2, 6}, {2, 2, 4}, {1, 1, 2, 4}};
  const std::vector<int>& r = shapes[size_t(density)];
  Bar bar;
  int at = 0;
  const int dir = from >= target ? 1 : -1;
  for (size_t i = 0; i < r.size(); ++i) {
    const int remaining = int(r.size() - 1 - i);
    bar.push_back({at, r[i], target + dir * std::min(remaining, 2)});
    at += r[i];
  }
  return bar;
}

// Harmonic roots of the eight bars of a section (scale degrees).
const std::array<int, 8>& roots(bool middle) {
  static const std::array<int, 8> a{0, 0, 2, 3, 0, 2, 3, 0}, b{2, 2, 0, 3, 4, 2, 3, 0};
  return middle ? b : a;
}

struct Section {
  bool middle;    // B section (the answering voice leads)
  int variation;  // how often this kind of section came before
  double level;   // loudness, 0..1
  int index;
  int bars;       // bars the accompaniment fills (the piece's closing bar is written apart)
};

// The tracks of a piece: track 0 holds the tempo, each voice has a track and channel of
// its own, the drums the percussion channel.
struct Score {
  std::vector<SmfTrack> tracks;
  int grandeur;  // fuller pieces set every voice a little softer, so all play at one loudness

  SmfTrack& voice(const std::string& name, int program, int volume, int pan) {
    tracks.emplace_back(name, int(tracks.size()) - 1);
    SmfTrack& t = tracks.back();
    t.program(0, program);
    t.control(0, 7, volume * (100 - 2 * grandeur) / 100);
    t.control(0, 10, pan);
    t.control(0, 91, 64);
    return t;
  }
};

int velocity(Rng& rng, double level, int base, bool accent) {
  return int(base * (0.7 + 0.3 * level)) + (accent ? 10 : 0) + rng.between(-5, 5);
}

// A returning tune is ornamented: in some bars the longest note (never a cadence) gives
// its last beat or eighth to a neighbouring step.
void vary(std::vector<Bar>& bars, uint32_t seed, int lo, int hi) {
  Rng rng(seed);
  for (size_t b = 0; b < bars.size(); ++b) {
    if (b % 4 == 3 || rng.below(2) == 0) continue;
    Bar& bar = bars[b];
    auto longest = std::max_element(bar.begin(), bar.end(), [](const MNote& x, const MNote& y) { return x.len < y.len; });
    if (longest->len < 2) continue;
    const int split = longest->len >= 4 ? 2 : 1;
    const MNote turn{longest->at + longest->len - split, split, fold(longest->degree + (rng.below(2) ? 1 : -1), lo, hi)};
    longest->len -= split;
    bar.insert(longest + 1, turn);
  }
}

// A bar that would leap more than an octave from the end of the one before moves by an
// octave toward it, when the compass allows (the same notes, so the harmony holds).
void smooth(std::vector<Bar>& bars, int lo, int hi) {
  for (size_t b = 1; b < bars.size(); ++b) {
    const int gap = bars[b].front().degree - bars[b - 1].back().degree;
    if (gap >= -5 && gap <= 5) continue;
    const int by = gap > 0 ? -5 : 5;
    const bool fits = std::all_of(bars[b].begin(), bars[b].end(),
                                  [&](const MNote& n) { return n.degree + by >= lo && n.degree + by <= hi; });
    if (fits)
      for (MNote& n : bars[b]) n.degree += by;
  }
}

// The melody of one section: two four-bar phrases, the first ending on the fifth, the
// second on the tonic. Material is drawn from a stream seeded by the kind of section, so
// a returning section brings back its tune; the variation ornaments it.
std::vector<Bar> section_tune(const PieceSheet& sheet, int density, const Section& sec) {
  Rng material(sheet.seed * 2654435761u + (sec.middle ? 77 : 11));
  const Motif m1 = make_motif(material, density), m2 = make_motif(material, density);
  const int lo = 0, hi = 9;
  const int start = sec.middle ? 5 + int(material.below(3)) : 2 + int(material.below(3));
  const int shift = material.below(2) ? 1 : -1;
  const auto& r = roots(sec.middle);
  std::vector<Bar> bars;
  for (int phrase = 0; phrase < 2; ++phrase) {
    const int b0 = phrase * 4;
    bars.push_back(realise(m1, start, r[size_t(b0)], lo, hi, false));
    // The motif again a step or two away; never on the very notes it just sounded.
    int again = start + shift * (1 + sec.variation % 2);
    if (settle(again, r[size_t(b0 + 1)]) == settle(start, r[size_t(b0)])) again += shift;
    bars.push_back(realise(m1, again, r[size_t(b0 + 1)], lo, hi, false));
    bars.push_back(realise(m2, start + 2 * shift, r[size_t(b0 + 2)], lo, hi, phrase == 1));
    const int target = phrase == 0 ? 3 : (sec.middle ? 0 : 5);
    bars.push_back(cadence(density, bars.back().back().degree, target));
  }
  if (sec.variation > 0) vary(bars, sheet.seed + 7919u * uint32_t(sec.variation) + (sec.middle ? 1 : 0), lo, hi);
  smooth(bars, lo, hi);
  return bars;
}

// Louder into the third bar of a phrase, easing at the cadence.
constexpr int kPhraseArch[4] = {0, 4, 8, -4};

void play_line(SmfTrack& t, Rng& rng, const PieceSheet& sheet, int base, const std::vector<Bar>& bars,
               uint32_t at, const Section& sec, int vel, bool breath) {
  for (size_t b = 0; b < bars.size(); ++b) {
    for (const MNote& n : bars[b]) {
      const uint32_t tick = at + uint32_t(b) * kBar + uint32_t(n.at) * kEighth;
      const uint32_t len = uint32_t(n.len) * kEighth - kSixteenth / 2;
      const int v = velocity(rng, sec.level, vel, n.at == 0) + kPhraseArch[b % 4];
      if (breath && n.len >= 4) {
        // A flute's turn into a long note: a quick stroke from the step above...
        if (n.at > 0 && rng.below(3) == 0) t.note(tick - kSixteenth, kSixteenth, pitch_of(sheet, base, n.degree + 1), v - 12);
        // ...a scoop up into the pitch, and a swaying breath in its second half.
        static const int scoop[] = {-1400, -900, -450, -150, 0};
        for (int k = 0; k < 5; ++k) t.pitch_bend(tick + uint32_t(k) * kSixteenth / 4, 8192 + scoop[k]);
        t.control(tick, 1, 0);
        t.control(tick + len / 2, 1, 24);
        t.control(tick + len * 3 / 4, 1, 48);
        t.control(tick + len, 1, 0);
      }
      t.note(tick, len, pitch_of(sheet, base, n.degree), v);
    }
  }
}

// The second voice follows the tune in long notes (shift steps away), as period ensembles do.
std::vector<Bar> heterophony(const std::vector<Bar>& tune, int shift) {
  std::vector<Bar> out;
  for (const Bar& bar : tune) {
    Bar h;
    for (const MNote& n : bar) {
      if (n.at % 4 == 0) h.push_back({n.at, 4, n.degree + shift});
    }
    for (size_t i = 0; i + 1 < h.size(); ++i) h[i].len = h[i + 1].at - h[i].at;
    if (!h.empty()) h.back().len = 8 - h.back().at;
    out.push_back(h);
  }
  return out;
}

void accompany(SmfTrack& t, Rng& rng, const PieceSheet& sheet, int base, uint32_t at, const Section& sec,
               const std::vector<int>& figure, bool ring) {
  const auto& r = roots(sec.middle);
  const uint32_t step = kBar / uint32_t(figure.size());
  // A koto opens the middle sections with a sweep up the scale over the first beat.
  const bool sweep = ring && sec.middle;
  if (sweep) {
    for (int k = 0; k < 8; ++k)
      t.note(at + uint32_t(k) * kTicksPerQuarter / 8, kTicksPerQuarter, pitch_of(sheet, base, r[0] + k),
             velocity(rng, sec.level, 48 + 3 * k, false));
  }
  for (int b = 0; b < sec.bars; ++b) {
    for (size_t i = 0; i < figure.size(); ++i) {
      const uint32_t tick = at + uint32_t(b) * kBar + uint32_t(i) * step;
      if (sweep && b == 0 && tick < at + kTicksPerQuarter) continue;
      const uint32_t len = ring ? 2 * step : step * 3 / 5;
      t.note(tick, len, pitch_of(sheet, base, r[size_t(b)] + figure[i]), velocity(rng, sec.level, 62, i == 0));
    }
  }
}

void sustain(SmfTrack& t, Rng& rng, const PieceSheet& sheet, int base, uint32_t at, const Section& sec,
             const std::vector<int>& chord, int vel) {
  const auto& r = roots(sec.middle);
  for (int b = 0; b < sec.bars;) {
    int e = b + 1;
    while (e < sec.bars && r[size_t(e)] == r[size_t(b)]) ++e;
    for (int c : chord) {
      t.note(at + uint32_t(b) * kBar, uint32_t(e - b) * kBar - kSixteenth,
             pitch_of(sheet, base, r[size_t(b)] + c), velocity(rng, sec.level, vel, false));
    }
    b = e;
  }
}

void bass_line(SmfTrack& t, Rng& rng, const PieceSheet& sheet, int base, uint32_t at, const Section& sec) {
  const auto& r = roots(sec.middle);
  const bool driving = sheet.drums == Drums::Battle || sheet.drums == Drums::March;
  for (int b = 0; b < sec.bars; ++b) {
    const uint32_t bar = at + uint32_t(b) * kBar;
    const int root = r[size_t(b)];
    if (driving) {
      for (int q = 0; q < 4; ++q)
        t.note(bar + uint32_t(q) * kTicksPerQuarter, kEighth, pitch_of(sheet, base, root + (q == 2 ? 3 : 0)),
               velocity(rng, sec.level, 84, q == 0));
    } else {
      t.note(bar, 2 * kTicksPerQuarter - kSixteenth, pitch_of(sheet, base, root), velocity(rng, sec.level, 76, true));
      t.note(bar + 2 * kTicksPerQuarter, 2 * kTicksPerQuarter - kSixteenth, pitch_of(sheet, base, root + 3),
             velocity(rng, sec.level, 70, false));
    }
  }
}

// Percussion: sixteen steps a bar; 'X' an accented stroke, 'x' a plain one.
struct Stroke {
  int key;  // GM percussion key
  const char* steps;
  int vel;
};

std::vector<Stroke> kit(Drums d) {
  switch (d) {
    case Drums::Court: return {{75, "x.......x...x...", 56}, {77, "....x...........", 50}};
    case Drums::Pulse: return {{76, "x...x...x...x...", 50}, {77, "..x...x...x...x.", 44}};
    case Drums::March: return {{35, "X.......x.......", 90}, {45, "......x.......x.", 70}, {77, "x.x.x.x.x.x.x.x.", 40}};
    case Drums::Battle:
      return {{35, "X...x...X...x...", 96}, {41, "x..x..x.x..x..x.", 80}, {45, "..x...x...x...xx", 72},
              {76, "x.x.x.x.x.x.x.x.", 46}};
    case Drums::Festival: return {{76, "x.xxx.xxx.xxx.x.", 52}, {53, "x...x...x...x...", 50}, {35, "X.......X..x....", 70}};
    case Drums::Toll: return {{41, "X...............", 70}};
    case Drums::Grand: return {{35, "X.......X...x.x.", 86}, {43, "....x.......x...", 64}};
  }
  return {};
}

// Taiko on its own channel: strokes on the root, 'o' on the step a fifth above.
const char* taiko_steps(Drums d) {
  switch (d) {
    case Drums::Court: return "X...............";
    case Drums::Pulse: return "X.......x.......";
    case Drums::March: return "X...x...X...x.o.";
    case Drums::Battle: return "X.x.x.X.x.x.X.oo";
    case Drums::Festival: return "X...X...X..oX...";
    case Drums::Toll: return "X.......o.......";
    case Drums::Grand: return "X.......X...o.o.";
  }
  return "";
}

void percussion(SmfTrack& drums, SmfTrack& taiko, Rng& rng, const PieceSheet& sheet, uint32_t at,
                const Section& sec) {
  const std::vector<Stroke> strokes = kit(sheet.drums);
  const bool fills = sheet.drums == Drums::Battle || sheet.drums == Drums::March || sheet.drums == Drums::Grand;
  const int low = sheet.tonic - 24 - (sheet.tonic - 24 > 45 ? 12 : 0);
  for (int b = 0; b < kBarsPerSection; ++b) {
    const uint32_t bar = at + uint32_t(b) * kBar;
    if (b == sec.bars) {  // the closing stroke, then silence to the bar line
      taiko.note(bar, kTicksPerQuarter, pitch_of(sheet, low, 0), velocity(rng, 1.0, 100, true));
      return;
    }
    // A quiet piece strikes only every other bar.
    if ((sheet.drums == Drums::Court || sheet.drums == Drums::Toll) && b % 2 == 1) continue;
    const char* tk = taiko_steps(sheet.drums);
    for (int s = 0; s < 16; ++s) {
      if (tk[s] == '.') continue;
      taiko.note(bar + uint32_t(s) * kSixteenth, kEighth, pitch_of(sheet, low, tk[s] == 'o' ? 3 : 0),
                 velocity(rng, sec.level, tk[s] == 'X' ? 100 : 80, false));
    }
    const bool fill = fills && b % 4 == 3;
    for (const Stroke& st : strokes) {
      for (int s = 0; s < 16; ++s) {
        if (st.steps[s] == '.' || (fill && s >= 8)) continue;
        drums.note(bar + uint32_t(s) * kSixteenth, kSixteenth, st.key,
                   velocity(rng, sec.level, st.vel, st.steps[s] == 'X'));
      }
    }
    if (fill) {  // a roll down the toms into the next phrase
      static const int toms[] = {50, 48, 47, 45, 43, 41, 41, 35};
      for (int s = 8; s < 16; ++s)
        drums.note(bar + uint32_t(s) * kSixteenth, kSixteenth, toms[s - 8], velocity(rng, sec.level, 70 + 3 * s, false));
    }
    if (b == 0 && sec.index > 0 && (sheet.drums == Drums::Battle || sheet.drums == Drums::Grand)) {
      drums.note(bar, kBar / 2, 49, velocity(rng, sec.level, 90, true));
    }
  }
}

// The last bar of the piece: every voice holds the tonic (the harmony adds its fifth) and
// lets go an eighth before the bar line, so the loop starts clean.
struct Held {
  SmfTrack* track;
  int base;
  bool fifth;
};

void close_piece(const std::vector<Held>& voices, uint32_t bar, const PieceSheet& sheet) {
  for (const Held& h : voices) {
    if (!h.track) continue;
    h.track->note(bar, kBar - kEighth, pitch_of(sheet, h.base, 0), 80);
    if (h.fifth) h.track->note(bar, kBar - kEighth, pitch_of(sheet, h.base, 3), 70);
  }
}

}  // namespace

std::vector<uint8_t> compose(const PieceSheet& sheet) {
  const int beats = 4;
  const double bars_wanted = sheet.seconds * sheet.bpm / 60.0 / beats;
  const int sections = std::max(2, int((bars_wanted + kBarsPerSection - 1) / kBarsPerSection));
  const int density = sheet.bpm < 80 ? 0 : sheet.bpm < 110 ? 1 : 2;
  const uint32_t end = uint32_t(sections * kBarsPerSection) * kBar;

  Score w{{}, sheet.grandeur};
  w.tracks.reserve(8);  // tempo, six voices, drums: the pointers below stay valid
  w.tracks.emplace_back(sheet.file, 0);
  w.tracks.back().tempo(0, uint32_t(60'000'000 / sheet.bpm));
  w.tracks.back().time_signature(0, beats, 2);

  auto breathes = [](int program) { return program == gm::kShakuhachi || program == gm::kFlute; };
  SmfTrack* lead = &w.voice("lead", sheet.lead, 100, 60);
  SmfTrack* answer = sheet.answer >= 0 ? &w.voice("answer", sheet.answer, 88, 76) : nullptr;
  SmfTrack* accomp = sheet.accomp >= 0 ? &w.voice("accompaniment", sheet.accomp, 84, 44) : nullptr;
  SmfTrack* pad = sheet.pad >= 0 ? &w.voice("harmony", sheet.pad, 70, 64) : nullptr;
  SmfTrack* bass = sheet.bass >= 0 ? &w.voice("bass", sheet.bass, 90, 64) : nullptr;
  SmfTrack* taiko = &w.voice("taiko", gm::kTaiko, 90, 64);
  w.tracks.emplace_back("drums", kDrumChannel);
  SmfTrack* drums = &w.tracks.back();
  drums->control(0, 7, 80 * (100 - 2 * sheet.grandeur) / 100);
  drums->control(0, 91, 50);

  const int lead_base = sheet.tonic, low_base = sheet.tonic - 12, bass_base = sheet.tonic - 24 - (sheet.tonic >= 60 ? 12 : 0);
  Rng rng(sheet.seed);
  const std::vector<int> figure =
      density == 0 ? std::vector<int>{0, 3, 5, 3} : density == 1 ? std::vector<int>{0, 3, 5, 7, 5, 3, 2, 3}
                                                                 : std::vector<int>{0, 5, 3, 5, 0, 5, 3, 5};
  // The grandest pieces spread the harmony over two octaves;
  // the court's mouth organ sounds clusters of neighbouring steps.
  const std::vector<int> chord = sheet.grandeur >= 5            ? std::vector<int>{0, 3, 5, 8}
                                 : sheet.drums == Drums::Court ? std::vector<int>{0, 1, 3, 5}
                                                              : std::vector<int>{0, 3, 5};
  int seen[2] = {0, 0};
  for (int i = 0; i < sections; ++i) {
    const bool last = i == sections - 1;
    const bool middle = !last && i >= 2 && i % 2 == 0;
    Section sec{middle, seen[middle]++, std::min(1.0, 0.55 + 0.45 * i / std::max(1, sections - 2)), i,
                last ? kBarsPerSection - 1 : kBarsPerSection};
    const uint32_t at = uint32_t(i * kBarsPerSection) * kBar;
    std::vector<Bar> tune = section_tune(sheet, density, sec);
    if (last) tune.pop_back();  // the closing bar is written below
    SmfTrack* melody = middle && answer ? answer : lead;
    SmfTrack* follow = middle && answer ? lead : answer;
    play_line(*melody, rng, sheet, lead_base, tune, at, sec, 92, breathes(melody == lead ? sheet.lead : sheet.answer));
    if (follow && (middle || sec.variation > 0 || sheet.grandeur >= 3))
      play_line(*follow, rng, sheet, lead_base, heterophony(tune, follow == answer ? -5 : 0), at, sec, 72, false);
    if (accomp) accompany(*accomp, rng, sheet, low_base, at, sec, figure, sheet.accomp == gm::kKoto);
    if (pad && (i > 0 || sheet.grandeur >= 4)) sustain(*pad, rng, sheet, low_base, at, sec, chord, 58);
    if (bass && (i > 0 || sheet.grandeur >= 2)) bass_line(*bass, rng, sheet, bass_base, at, sec);
    const bool drums_now = i > 0 || sheet.drums == Drums::Battle || sheet.drums == Drums::March ||
                           sheet.drums == Drums::Festival || sheet.drums == Drums::Grand;
    if (drums_now) percussion(*drums, *taiko, rng, sheet, at, sec);
  }
  close_piece({{lead, lead_base, false}, {answer, lead_base - 12, false}, {accomp, low_base, false},
               {pad, low_base, true}, {bass, bass_base, false}},
              end - kBar, sheet);
  return encode_smf(w.tracks, kTicksPerQuarter, end);
}

}  // namespace content::audio
