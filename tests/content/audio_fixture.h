// The game's sound files, generated once into a fresh temporary folder for the tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "generators.h"

namespace audio_test {

// These two lists must equal the SOUND folder's contents exactly, so a sound added to the
// generator needs its name here too.
inline const std::vector<std::string> kMusic{"KOUSHIN.MID", "GOUZOKU.MID", "DAIMYOU.MID", "SENGOKU.MID",
                                             "HASYA.MID",   "TENBITO.MID", "KASSEN.MID",  "CHOUTEI.MID",
                                             "END.MID",     "MAKE.MID",    "GOOD.MID",    "BAD.MID"};
inline const std::vector<std::string> kEffects{"ERROR.WAV",   "HIKINUKI.WAV", "FAIL.WAV",    "KOUGEKI.WAV",
                                               "TOTSU.WAV",   "TEPPOU.WAV",   "ZENSHIN.WAV", "KOUTAI.WAV",
                                               "KYOUSHU.WAV", "HOUI.WAV",     "SEIKOU.WAV",  "SHIPPAI.WAV",
                                               "KOUSHIN.WAV", "TAIKOU.WAV"};

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A data root made by the generator for one test suite, removed afterwards.
class GeneratedSound : public ::testing::Test {
 protected:
  // Clears any leftover folder of the same name before generating. The tag separates folders
  // within one process, the process id those of different ones. Whoever calls it must remove the
  // folder.
  static std::filesystem::path make(const std::string& tag) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("orvane_audio_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    content::make_audio(dir);
    return dir;
  }
  // Generation runs once per suite, not per test, so whatever one test writes under root_ is seen
  // by those after it.
  static void SetUpTestSuite() { root_ = make("a"); }
  static void TearDownTestSuite() { std::filesystem::remove_all(root_); }
  static std::filesystem::path sound(const std::string& name) { return root_ / "SOUND" / name; }
  static inline std::filesystem::path root_;
};

}  // namespace audio_test
