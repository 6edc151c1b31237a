// The MIDI writer on small hand-made tracks.
#include <gtest/gtest.h>

#include "audio/smf.h"
#include "content/audio_smf_reader.h"

using content::audio::encode_smf;
using content::audio::SmfTrack;

namespace {

// Writes a single track at 96 ticks a quarter, closed at tick end, and reads it straight back.
smf_test::File one_track(const SmfTrack& t, uint32_t end) { return smf_test::read(encode_smf({t}, 96, end)); }

TEST(AudioSmf, NotesOfOneChannelShareTheirStatusByte) {
  SmfTrack t("line", 2);
  t.program(0, 77);
  // Onsets fall at 0, 96, 192 and 288, and each note lasts 96 ticks, so each release but the last
  // shares its tick with the next onset.
  for (int k = 0; k < 4; ++k) t.note(96u * uint32_t(k), 96, 60 + k, 90);
  const smf_test::File f = one_track(t, 4 * 96);
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.tracks.size(), 1u);
  const smf_test::Track& tr = f.tracks[0];
  EXPECT_EQ(tr.name, "line");
  ASSERT_EQ(tr.notes.size(), 4u);
  EXPECT_EQ(tr.notes[3].pitch, 63);
  EXPECT_EQ(tr.notes[3].on, 288u);
  EXPECT_EQ(tr.notes[3].off, 384u);
  // The program change is recorded here too, so this checks its channel as well as that of the
  // notes.
  for (int ch : tr.channels) EXPECT_EQ(ch, 2);
  // Eight note events, one status byte: every later event relies on running status.
  EXPECT_EQ(tr.running_status_events, 7);
  EXPECT_EQ(tr.end, 384u);
}

TEST(AudioSmf, MetaEventsBreakRunningStatus) {
  SmfTrack t("tempo", 0);
  t.note(0, 50, 60, 90);
  t.tempo(50, 400000);  // between the note's on and off
  const smf_test::File f = one_track(t, 100);
  ASSERT_EQ(f.error, "");
  // The release at tick 50 must follow the tempo event and repeat its status. Were it written
  // before the tempo event, it could run on from the onset and the count would be 1.
  EXPECT_EQ(f.tracks[0].running_status_events, 0);
  ASSERT_EQ(f.tempos.size(), 1u);
  EXPECT_EQ(f.tempos[0].second, 400000u);
  // The first 50 ticks run at the default half second a quarter, the rest at 0.4: 25/96 + 20/96 =
  // 0.46875 seconds.
  EXPECT_NEAR(f.seconds_at(100), 50 * 0.5 / 96 + 50 * 0.4 / 96, 1e-9);
}

TEST(AudioSmf, OverlapsAndOverhangsAreCut) {
  // Each case gives the notes as asked for and the (on, off) pairs that must come back, in
  // ascending order to match the sorted result. In the first case the note of 0 to 200 is cut at
  // 100, where its pitch is struck again.
  struct Case {
    const char* what;
    std::vector<std::array<uint32_t, 3>> notes;  // tick, length, pitch
    uint32_t end;
    std::vector<std::array<uint32_t, 2>> want;  // on, off
  };
  const Case cases[] = {
      {"restruck while sounding", {{0, 200, 60}, {100, 50, 60}}, 400, {{0, 100}, {100, 150}}},
      {"past the end", {{300, 500, 60}}, 400, {{300, 400}}},
      {"starting at the end", {{400, 10, 60}}, 400, {}},
      {"other pitches overlap freely", {{0, 200, 60}, {100, 200, 64}}, 400, {{0, 200}, {100, 300}}},
  };
  for (const Case& c : cases) {
    SmfTrack t("t", 0);
    for (auto [tick, len, pitch] : c.notes) t.note(tick, len, int(pitch), 80);
    const smf_test::File f = one_track(t, c.end);
    ASSERT_EQ(f.error, "") << c.what;
    const smf_test::Track& tr = f.tracks[0];
    EXPECT_EQ(tr.hanging, 0) << c.what;
    // Where one note is cut at the onset of the next, the release must be written first; the other
    // order would count as a restrike.
    EXPECT_EQ(tr.restruck, 0) << c.what;
    std::vector<std::array<uint32_t, 2>> got;
    for (const smf_test::Note& n : tr.notes) got.push_back({n.on, n.off});
    // The reader lists notes by release, so a long early note can come after a short later one;
    // sorting restores the order of onsets.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(AudioSmf, BendsAndControlsInterleaveWithNotes) {
  SmfTrack t("flute", 3);
  // The note is added before the bend of the same tick, yet the bend must be written first, so
  // that the note starts already bent.
  t.note(0, 96, 62, 90);
  t.pitch_bend(0, 8192 - 1400);
  t.pitch_bend(24, 8192);
  t.control(48, 1, 40);
  t.control(96, 1, 0);
  const smf_test::File f = one_track(t, 96);
  ASSERT_EQ(f.error, "");
  const smf_test::Track& tr = f.tracks[0];
  EXPECT_EQ(tr.bend, 8192);
  // Both the control set to 0 and the release fall on tick 96, the track's last.
  EXPECT_EQ(tr.controls.at(1), 0);
  ASSERT_EQ(tr.notes.size(), 1u);
  EXPECT_EQ(tr.notes[0].off, 96u);
  // In time order: bend, note-on, bend, control, control, note-off; only the second
  // control follows an event of its own status.
  EXPECT_EQ(tr.running_status_events, 1);
}

TEST(AudioSmf, LongDeltasUseFourByteLengths) {
  SmfTrack t("t", 0);
  // The first delta needs all four bytes, FF FF FF 70, and the end tick 0x0FFFFFFF is the largest
  // value four bytes can hold. The release comes at 0x0FFFFFF8, seven ticks before the end.
  t.note(0x0FFFFFF0u, 8, 60, 80);
  const std::vector<uint8_t> bytes = encode_smf({t}, 96, 0x0FFFFFFFu);
  const smf_test::File f = smf_test::read(bytes);
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.tracks[0].notes.size(), 1u);
  EXPECT_EQ(f.tracks[0].notes[0].on, 0x0FFFFFF0u);
  EXPECT_EQ(f.tracks[0].end, 0x0FFFFFFFu);
}

TEST(AudioSmf, HeaderNamesFormatOneAndEveryTrack) {
  // Track a has no events of its own but must still be written, named and closed at the common end
  // tick.
  SmfTrack a("a", 0), b("b", 9);
  b.note(0, 10, 35, 100);
  const smf_test::File f = smf_test::read(encode_smf({a, b}, 480, 960));
  ASSERT_EQ(f.error, "");
  EXPECT_EQ(f.format, 1);
  EXPECT_EQ(f.division, 480);
  ASSERT_EQ(f.tracks.size(), 2u);
  EXPECT_EQ(f.tracks[1].notes[0].channel, 9);
  EXPECT_EQ(f.tracks[0].end, 960u);
  EXPECT_EQ(f.tracks[1].end, 960u);
}

}  // namespace
