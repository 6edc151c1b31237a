// The generated sound plays through the SDL mixer (MIDI through FluidSynth) on the silent
// audio driver, and the probe itself tells a broken file from a good one.
#include <fstream>

#include "content/audio_fixture.h"
#include "platform/sdl/mixer_probe.h"

namespace {

class AudioPlayback : public audio_test::GeneratedSound {};

TEST_F(AudioPlayback, EveryFilePlays) {
  ASSERT_TRUE(std::filesystem::exists(kGmSoundFont));
  std::vector<std::string> all = audio_test::kMusic;
  all.insert(all.end(), audio_test::kEffects.begin(), audio_test::kEffects.end());
  for (const std::string& name : all) {
    std::string error;
    EXPECT_TRUE(ProbePlayback(sound(name).string(), error)) << name << ": " << error;
  }
}

TEST_F(AudioPlayback, BrokenFilesAreRefused) {
  struct Case {
    const char* file;
    std::string bytes;  // empty: the file is not written at all
  };
  const Case cases[] = {
      {"MISSING.MID", ""},
      {"MISSING.WAV", ""},
      {"NOISE.MID", std::string("MThd\0\0\0\x06\0\x01\0\x02\x01\xE0MTrk\0\0\xFF\xFF garbage", 29)},
      {"NOISE.WAV", "RIFF....WAVEjunk"},
  };
  for (const Case& c : cases) {
    const auto path = root_ / c.file;
    if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
    std::string error;
    EXPECT_FALSE(ProbePlayback(path.string(), error)) << c.file;
    EXPECT_NE(error, "") << c.file;
  }
}

}  // namespace
