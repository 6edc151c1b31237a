// Surfaces through PNG files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/gfx/png.h"

namespace {

// Writes a small surface to a PNG in a scratch directory and reads it back, expecting equal size
// and pixels, then gives both functions input they must refuse with PngError.
TEST(Png, RoundTripsEveryPixel) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvane_png_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Surface s(3, 2);
  // Pure red, green and blue would expose swapped channels, which black and white cannot.
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x123456, 0xFF0000, 0x00FF00, 0x0000FF};
  for (size_t i = 0; i < 6; ++i) s.pixels[i] = colours[i];
  WritePng(s, dir / "s.png");
  EXPECT_FALSE(std::filesystem::exists(dir / "s.png.tmp"));
  const Surface back = ReadPng(dir / "s.png");
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, s.pixels);
  // Not a PNG, missing, and an unwritable place: errors, not crashes.
  std::ofstream(dir / "bad.png") << "not a picture";
  EXPECT_THROW(ReadPng(dir / "bad.png"), PngError);
  EXPECT_THROW(ReadPng(dir / "missing.png"), PngError);
  EXPECT_THROW(WritePng(s, dir / "no_dir" / "x.png"), PngError);
  // A default Surface has no pixels to write.
  EXPECT_THROW(WritePng(Surface(), dir / "empty.png"), PngError);
  std::filesystem::remove_all(dir);
}

}  // namespace
