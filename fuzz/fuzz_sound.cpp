// The music and effect files whose lengths the sound layer reads: the first byte
// picks MIDI or WAV, the rest is the file. The readers take a path, so the bytes go
// to one scratch file of this process, rewritten each run.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sound.h"

namespace {
std::filesystem::path Scratch(const char* ext) {
  return std::filesystem::temp_directory_path() / ("orvane_fuzz_sound_" + std::to_string(getpid()) + ext);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::filesystem::path midi = Scratch(".mid"), wave = Scratch(".wav");
  const bool isMidi = data[0] & 1;
  const std::filesystem::path& file = isMidi ? midi : wave;
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  if (isMidi)
    (void)MidiLengthMs(file);
  else
    (void)WaveLengthMs(file);
  return 0;
}
