// How long music and effect files play, and which files are refused.
#include "sound_fixture.h"

namespace {

using namespace soundfiles;

// Each helper writes hand-built bytes to a file in the data folder and measures it by its path, so
// a row covers the reading of the file as well as the sum.
class SoundLengths : public GameFolderTest {
 protected:
  std::optional<uint32_t> MidiMs(const std::string& bytes) {
    // All rows share this one name, so each row counts on Put replacing what the row before left.
    Put(data / "T.MID", bytes);
    return MidiLengthMs(data / "T.MID");
  }
  std::optional<uint32_t> WaveMs(const std::string& bytes) {
    Put(data / "T.WAV", bytes);
    return WaveLengthMs(data / "T.WAV");
  }
};

// Deltas count from the event before, and a tempo holds from its own tick on. In the row slower
// half way, 480 ticks at the default 500000 microseconds a quarter give 500 ms and the next 480 at
// 1000000 give 1000, so 1500. Format 2 tracks add up where format 1 tracks overlap. Division
// 0xE728 is -25 and 40, so 1000 ticks a second.
TEST_F(SoundLengths, MidiFollowsTheTempoMap) {
  const std::string none;
  struct Case {
    const char* what;
    std::string file;
    // Empty where the file must be refused.
    std::optional<uint32_t> ms;
  } cases[] = {
      {"two quarters at the default tempo", MidiOfQuarters(2), 1000},
      {"twice as fast", Midi(0, 480, {Tempo(0, 250000) + Note(0, true) + Note(960, false) + EndOfTrack()}), 500},
      {"slower half way",
       Midi(0, 480, {Note(0, true) + Tempo(480, 1000000) + Note(480, false) + EndOfTrack()}), 1500},
      {"tempo track and note track played together",
       Midi(1, 480, {Tempo(0, 250000) + EndOfTrack(), Note(0, true) + Note(1920, false) + EndOfTrack()}), 1000},
      {"running status", Midi(0, 480, {Note(0, true) + Vlq(960) + std::string("\x3C\x00", 2) + EndOfTrack()}), 1000},
      {"silence up to a later end marker", Midi(0, 480, {Note(0, true) + Note(480, false) + EndOfTrack(480)}), 1000},
      {"patterns one after another", Midi(2, 480, {MidiOfQuarters(1).substr(22), MidiOfQuarters(1).substr(22)}), 1000},
      {"time code: 25 frames of 40 ticks", Midi(0, 0xE728, {Note(0, true) + Note(2000, false) + EndOfTrack()}), 2000},
      {"a track cut before its end marker", Midi(0, 480, {Note(0, true) + Note(480, false)}), 500},
      {"not a MIDI file", Riff(""), std::nullopt},
      {"division 0", Midi(0, 0, {EndOfTrack()}), std::nullopt},
      {"no track", Midi(0, 480, {}), std::nullopt},
      {"running status before any status", Midi(0, 480, {Vlq(0) + "\x3C\x40" + EndOfTrack()}), std::nullopt},
      {"a five-byte delta", Midi(0, 480, {"\x81\x81\x81\x81\x01\x90\x3C\x40" + EndOfTrack()}), std::nullopt},
      {"meta event longer than its track", Midi(0, 480, {Vlq(0) + "\xFF\x01\x7F" + "abc"}), std::nullopt},
      {"track longer than the file", Midi(0, 480, {EndOfTrack()}).substr(0, 24), std::nullopt},
  };
  // EXPECT, not ASSERT, so one bad row does not hide those after it.
  for (const auto& c : cases) EXPECT_EQ(MidiMs(c.file), c.ms) << c.what;
}

// The length comes from the bytes really there: 16000 claimed but 1600 present, at 16000 bytes a
// second, is 100 ms. An odd-sized chunk is followed by a pad byte that its size leaves out.
TEST_F(SoundLengths, WaveFollowsItsFormatAndData) {
  struct Case {
    const char* what;
    std::string file;
    // 0 is a valid length for an empty data chunk; only a refused file is empty here.
    std::optional<uint32_t> ms;
  } cases[] = {
      {"a second of 22050 Hz mono 16-bit", Riff(WaveFmt(1, 1, 22050, 16) + WaveData(44100, 44100)), 1000},
      {"stereo 8-bit", Riff(WaveFmt(1, 2, 8000, 8) + WaveData(8000, 8000)), 500},
      {"an odd-sized chunk before the format",
       Riff("LIST" + Le(3, 4) + "abc" + std::string(1, '\0') + WaveFmt(1, 1, 8000, 16) + WaveData(1600, 1600)), 100},
      {"data cut short of its claimed size", Riff(WaveFmt(1, 1, 8000, 16) + WaveData(16000, 1600)), 100},
      {"no sound at all", Riff(WaveFmt(1, 1, 8000, 16) + WaveData(0, 0)), 0},
      {"not RIFF", MidiOfQuarters(1), std::nullopt},
      {"data before its format", Riff(WaveData(16, 16) + WaveFmt(1, 1, 8000, 16)), std::nullopt},
      {"a compressed format", Riff(WaveFmt(2, 1, 8000, 4) + WaveData(16, 16)), std::nullopt},
      {"rate 0", Riff(WaveFmt(1, 1, 0, 16) + WaveData(16, 16)), std::nullopt},
      {"no data chunk", Riff(WaveFmt(1, 1, 8000, 16)), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WaveMs(c.file), c.ms) << c.what;
}

}  // namespace
