// The generated music and effects: every file the game names, well formed, looping
// cleanly, in the scales of the period, and the same bytes on every run.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/audio_fixture.h"
#include "content/audio_smf_reader.h"

namespace {

using audio_test::kEffects;
using audio_test::kMusic;
using audio_test::slurp;

class AudioFiles : public audio_test::GeneratedSound {};

// General MIDI's percussion channel, 10 when counted from one.
constexpr int kDrumChannel = 9;

// Judged by the first note alone. A track without notes is not a drum track, so loops that look at
// notes[0] must test for emptiness themselves.
bool is_drum(const smf_test::Track& t) { return !t.notes.empty() && t.notes[0].channel == kDrumChannel; }

// The tonic a piece closes on: the lowest of the notes each voice ends with.
struct Close {
  // A pitch class from 0 to 11, without its octave.
  int tonic = -1;
  std::vector<int> final_pitches;
};

// Finds, for each pitched voice, the tick at which its last note is struck and collects every note
// struck there, so a closing chord counts in full. The lowest of them all, modulo 12, is the
// tonic: a lowest note of 50 gives 2.
Close closing(const smf_test::File& f) {
  Close c;
  // One above the highest MIDI pitch, so any note replaces it. A piece without pitched notes would
  // still yield a tonic, 128 % 12 = 8, so an empty final_pitches is the sign that nothing was
  // found.
  int lowest = 128;
  for (const smf_test::Track& t : f.tracks) {
    if (t.notes.empty() || is_drum(t)) continue;
    uint32_t last = 0;
    for (const smf_test::Note& n : t.notes) last = std::max(last, n.on);
    for (const smf_test::Note& n : t.notes)
      if (n.on == last) c.final_pitches.push_back(n.pitch), lowest = std::min(lowest, n.pitch);
  }
  c.tonic = lowest % 12;
  return c;
}

TEST_F(AudioFiles, EveryNamedFileAndNothingElse) {
  std::set<std::string> want(kMusic.begin(), kMusic.end());
  want.insert(kEffects.begin(), kEffects.end());
  std::set<std::string> got;
  // Comparing whole sets catches a stray file in the folder as well as a missing one.
  for (const auto& e : std::filesystem::directory_iterator(root_ / "SOUND")) got.insert(e.path().filename().string());
  EXPECT_EQ(got, want);
}

TEST_F(AudioFiles, MidiStructureAndLength) {
  for (const std::string& name : kMusic) {
    SCOPED_TRACE(name);
    const smf_test::File f = smf_test::read(slurp(sound(name)));
    ASSERT_EQ(f.error, "");
    EXPECT_EQ(f.format, 1);
    ASSERT_GE(f.tracks.size(), 3u);
    // Summed over all tracks, since a single track need not use running status; the piece as a
    // whole must.
    int running = 0;
    for (const smf_test::Track& t : f.tracks) {
      SCOPED_TRACE(t.name);
      EXPECT_EQ(t.end, f.end()) << "every track ends at the piece's end";
      EXPECT_EQ(t.hanging, 0);
      EXPECT_EQ(t.restruck, 0);
      // The loop starts again in tune and without vibrato.
      EXPECT_EQ(t.bend, 8192);
      // Controller 1 is the modulation wheel; a track that never sets it counts as 0.
      EXPECT_EQ(t.controls.count(1) ? t.controls.at(1) : 0, 0);
      running += t.running_status_events;
      if (t.notes.empty() || is_drum(t)) continue;
      ASSERT_FALSE(t.programs.empty()) << "a voice without an instrument";
      // The instrument must be chosen no later than the first note, or that note would sound with
      // whatever program the channel had before.
      EXPECT_LE(t.programs[0].first, t.notes[0].on);
      for (int ch : t.channels) EXPECT_EQ(ch, t.notes[0].channel) << "one voice, one channel";
    }
    EXPECT_GT(running, 0);
    const double seconds = f.seconds_at(f.end());
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 180.0);
  }
}

TEST_F(AudioFiles, MidiLoopsCleanlyOnTheTonic) {
  for (const std::string& name : kMusic) {
    SCOPED_TRACE(name);
    const smf_test::File f = smf_test::read(slurp(sound(name)));
    ASSERT_EQ(f.error, "");
    EXPECT_EQ(f.end() % f.ticks_per_bar(), 0u) << "the loop point is a bar line";
    // Both start at the far extreme, so the first note seen replaces them.
    uint32_t first = f.end(), last_off = 0;
    for (const smf_test::Track& t : f.tracks)
      for (const smf_test::Note& n : t.notes) first = std::min(first, n.on), last_off = std::max(last_off, n.off);
    EXPECT_EQ(first, 0u) << "the piece starts at once";
    EXPECT_LT(last_off, f.end()) << "a breath before the loop starts again";
    const Close c = closing(f);
    ASSERT_FALSE(c.final_pitches.empty());
    for (int p : c.final_pitches) {
      // Semitones above the tonic with octaves folded away: tonic 2 and pitch 57 give 67 % 12 = 7,
      // the fifth.
      const int rel = (p - c.tonic + 12) % 12;
      EXPECT_TRUE(rel == 0 || rel == 7) << "a closing note off the tonic and its fifth: " << p;
    }
  }
}

TEST_F(AudioFiles, MidiMelodiesUseTheScalesOfThePeriod) {
  // Each scale is given as semitones above the tonic.
  const std::set<std::set<int>> scales{{0, 1, 5, 7, 8}, {0, 2, 5, 7, 10}, {0, 2, 5, 7, 9}};  // in, yo, ritsu
  for (const std::string& name : kMusic) {
    SCOPED_TRACE(name);
    const smf_test::File f = smf_test::read(slurp(sound(name)));
    ASSERT_EQ(f.error, "");
    const int tonic = closing(f).tonic;
    // Gathered from all pitched tracks together, accompaniment included, so one foreign note in
    // any voice fails the piece.
    std::set<int> used;
    for (const smf_test::Track& t : f.tracks)
      if (!is_drum(t))
        for (const smf_test::Note& n : t.notes) used.insert((n.pitch - tonic + 12) % 12);
    // The match is exact: a piece that leaves out one of the scale's five notes fails just like
    // one that adds a sixth.
    EXPECT_TRUE(scales.count(used)) << "pitch classes above the tonic: " << ::testing::PrintToString(used);
  }
}

TEST_F(AudioFiles, MidiScoredForPeriodInstruments) {
  // General MIDI programs counted from zero, as they stand in the file; printed tables usually
  // start at one.
  const std::set<int> japanese{77, 106, 107};  // shakuhachi, shamisen, koto
  constexpr int kTaiko = 116;
  for (const std::string& name : kMusic) {
    SCOPED_TRACE(name);
    const smf_test::File f = smf_test::read(slurp(sound(name)));
    std::set<int> programs;
    for (const smf_test::Track& t : f.tracks)
      for (auto [tick, p] : t.programs) programs.insert(p);
    EXPECT_TRUE(std::any_of(programs.begin(), programs.end(), [&](int p) { return japanese.count(p); }));
    EXPECT_TRUE(programs.count(kTaiko));
  }
}

// Mean number of voices sounding at once (drums aside).
double texture(const smf_test::File& f) {
  // Adds up all note lengths and divides by the piece's length. Two voices sounding throughout
  // give 2.0; rests lower the figure and chords raise it.
  double sounding = 0;
  for (const smf_test::Track& t : f.tracks)
    if (!is_drum(t))
      for (const smf_test::Note& n : t.notes) sounding += n.off - n.on;
  return sounding / f.end();
}

TEST_F(AudioFiles, ClanThemesRiseInGrandeur) {
  const char* levels[] = {"GOUZOKU.MID", "DAIMYOU.MID", "SENGOKU.MID", "HASYA.MID", "TENBITO.MID"};
  double before = 0;
  for (const char* name : levels) {
    const double t = texture(smf_test::read(slurp(sound(name))));
    // Each theme must be more than 5% denser than the one before: after 2.0 the next needs over
    // 2.1. The first only has to contain some sound.
    EXPECT_GT(t, before * 1.05) << name;
    before = t;
  }
}

TEST_F(AudioFiles, EveryPieceIsItsOwn) {
  std::set<std::string> seen;  // kept as text: a set of byte vectors made GCC 12 warn falsely (-Wstringop-overread) in its memcmp
  for (const std::string& name : kMusic) {
    const std::vector<uint8_t> bytes = slurp(sound(name));
    EXPECT_TRUE(seen.emplace(bytes.begin(), bytes.end()).second) << name;
  }
}

// A minimal RIFF/WAVE walk: the fmt and data chunks wherever they sit.
struct Wav {
  // Stays empty when the file was read through without complaint; the other fields are to be
  // trusted only then.
  std::string error;
  int format = 0, channels = 0, rate = 0, bits = 0, block = 0;
  uint32_t byte_rate = 0;
  std::vector<int16_t> samples;
};

Wav read_wav(const std::vector<uint8_t>& b) {
  Wav w;
  // Reads n bytes as a little-endian number, highest byte first: 44 AC in hex gives 0xAC44, which
  // is 44100.
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k) v = (v << 8) | b[at + size_t(k)];
    return v;
  };
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return w.error = "not RIFF/WAVE", w;
  // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
  if (le(4, 4) != b.size() - 8) return w.error = "RIFF size disagrees with the file", w;
  bool fmt = false, data = false;
  for (size_t i = 12; i + 8 <= b.size();) {
    const std::string id(b.begin() + long(i), b.begin() + long(i) + 4);
    const size_t len = le(i + 4, 4), body = i + 8;
    // Checked before the body is used, so that a false length cannot lead the sample loop past the
    // buffer.
    if (body + len > b.size()) return w.error = "chunk runs past the file", w;
    if (id == "fmt ") {
      fmt = len >= 16;
      w.format = int(le(body, 2)), w.channels = int(le(body + 2, 2)), w.rate = int(le(body + 4, 4));
      w.byte_rate = le(body + 8, 4), w.block = int(le(body + 12, 2)), w.bits = int(le(body + 14, 2));
    } else if (id == "data") {
      if (!fmt) return w.error = "data before fmt", w;
      data = true;
      // Samples are byte pairs, and the cast restores the sign: 0xFFFF becomes -1. An odd last
      // byte is ignored.
      for (size_t k = 0; k + 1 < len; k += 2) w.samples.push_back(int16_t(le(body + k, 2)));
    }
    // RIFF chunks are padded to an even length, and the pad byte is not counted in len: a chunk of
    // 5 bytes advances by 6.
    i = body + len + (len & 1);
  }
  if (!fmt || !data) w.error = "missing fmt or data";
  return w;
}

TEST_F(AudioFiles, WavEffectsAreShortCleanAndNormalised) {
  for (const std::string& name : kEffects) {
    SCOPED_TRACE(name);
    const Wav w = read_wav(slurp(sound(name)));
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.block, 2);
    // 22050 samples a second of two bytes each.
    EXPECT_EQ(w.byte_rate, 44100u);
    const double seconds = double(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, 0.15);
    EXPECT_LE(seconds, 3.0);
    // Without samples there would be nothing to index below and the mean would divide by zero.
    ASSERT_FALSE(w.samples.empty());
    // Faded in and out: the first and last few milliseconds start and end near silence.
    for (size_t k = 0; k < 5; ++k) {
      // The start may be louder than the end, 1200 against 300.
      EXPECT_LT(std::abs(w.samples[k]), 1200) << "start " << k;
      EXPECT_LT(std::abs(w.samples[w.samples.size() - 1 - k]), 300) << "end " << k;
    }
    int peak = 0, clipped = 0;
    double sum = 0;
    // Widening to int before abs lets -32768 become 32768, which no int16_t can hold, and so count
    // as clipped.
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s))), clipped += std::abs(int(s)) >= 32767, sum += s;
    EXPECT_GE(peak, 26000) << "normalised near full scale";
    EXPECT_EQ(clipped, 0);
    EXPECT_LT(std::fabs(sum / double(w.samples.size())), 400.0) << "no offset from zero";
  }
}

TEST_F(AudioFiles, SameBytesOnEveryRun) {
  // A second tag gives a second folder, so the suite's shared one is left alone for the
  // comparison.
  const auto again = make("b");
  for (const auto& e : std::filesystem::directory_iterator(root_ / "SOUND")) {
    const std::string name = e.path().filename().string();
    // A file missing from the second run reads as empty and so differs too.
    EXPECT_EQ(slurp(e.path()), slurp(again / "SOUND" / name)) << name;
  }
  // The suite's teardown removes only root_, so this folder has to go here.
  std::filesystem::remove_all(again);
}

}  // namespace

namespace {

// A data root whose SOUND folder cannot be made, or whose files cannot be written, is
// reported, and no partial file is left behind.
TEST(AudioOutput, UnwritableFolderIsReported) {
  // The process id keeps test runs going on side by side out of each other's folders.
  const auto root = std::filesystem::temp_directory_path() / ("orvane_audio_bad_" + std::to_string(::getpid()));
  struct Case {
    const char* what;
    void (*prepare)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"SOUND is a file", [](const std::filesystem::path& r) { std::ofstream(r / "SOUND") << "x"; }},
      {"a target is a folder",
       [](const std::filesystem::path& r) { std::filesystem::create_directories(r / "SOUND" / "KASSEN.MID"); }},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty root; the SOUND file left by the first would otherwise stop
    // the second from making its folder.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    c.prepare(root);
    EXPECT_THROW(content::make_audio(root), std::exception) << c.what;
    // In the first case SOUND is still a plain file, and iterating over it would throw.
    if (!std::filesystem::is_directory(root / "SOUND")) continue;
    for (const auto& e : std::filesystem::directory_iterator(root / "SOUND"))
      EXPECT_NE(e.path().extension(), ".part") << c.what << ": " << e.path();
  }
  std::filesystem::remove_all(root);
}

}  // namespace
