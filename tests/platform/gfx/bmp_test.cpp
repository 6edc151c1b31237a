// The BMP reader refuses damaged and hostile files with a typed error and
// reads back exactly what the writer writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/dib.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the value low byte first, the order BMP header fields use, whatever the byte order of the
// machine: 0x10000 becomes 00 00 01 00. The buffer must already reach at + 4, since nothing here
// checks or grows it.
void Poke32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// Two-byte fields need their own helper: the planes at 26 and the bit count at 28 are neighbours,
// so a four-byte write to the first would overwrite the second as well.
void Poke16(Bytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// A 5 x 3 picture (rows padded to 8 bytes) with 4 colours.
TDib SmallPicture() {
  // As a file this takes 14 + 40 header bytes, 16 for the colour table and 3 rows of 8, so the
  // pixels start at byte 70 and the file ends at 94. The damage cases rely on these numbers.
  TDib dib(5, 3, 4);
  // The pattern makes the three rows differ (0 1 2 3 0, then 1 2 3 0 1, then 2 3 0 1 2), so rows
  // read in the wrong order cannot pass as correct.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) dib.SetPixelAt(x, y, uint8_t((x + y * 5) % 4));
  dib.SetColor(0, TColor(1, 2, 3));
  dib.SetColor(1, TColor(250, 0, 0));
  dib.SetColor(2, TColor(0, 250, 0));
  dib.SetColor(3, TColor(0, 0, 250));
  return dib;
}

// Header field offsets of the file.
constexpr size_t kOffBits = 10, kInfoSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26, kBitCount = 28,
                 kCompression = 30, kClrUsed = 46;

// One way to spoil a good file and the error it must give. The damage edits the bytes in place and
// may also shorten them.
struct HostileCase {
  const char* name;
  std::function<void(Bytes&)> damage;
  BmpErrorKind expected;
};

TEST(BmpReader, RefusesDamagedAndHostileFiles) {
  const Bytes good = SmallPicture().ToBytes();
  // The expected kinds follow from the 94-byte picture. Cut to 60 bytes, its pixel offset of 70
  // lies past the end, hence BadOffset and not Truncated; one byte short, the offset still fits
  // but the rows need 24 bytes and find 23. Offset 58 falls inside the table at 54 to 69, and an
  // offset of 86 leaves only 8 bytes for the pixels.
  const std::vector<HostileCase> cases = {
      {"empty file", [](Bytes& b) { b.clear(); }, BmpErrorKind::Truncated},
      {"cut inside the file header", [](Bytes& b) { b.resize(10); }, BmpErrorKind::Truncated},
      {"cut inside the info header", [](Bytes& b) { b.resize(30); }, BmpErrorKind::Truncated},
      {"cut inside the colour table", [](Bytes& b) { b.resize(60); }, BmpErrorKind::BadOffset},
      {"last pixel row one byte short", [](Bytes& b) { b.pop_back(); }, BmpErrorKind::Truncated},
      {"no signature", [](Bytes& b) { b[1] = 'A'; }, BmpErrorKind::NotBmp},
      {"old core header", [](Bytes& b) { Poke32(b, kInfoSize, 12); }, BmpErrorKind::BadHeader},
      {"huge info header", [](Bytes& b) { Poke32(b, kInfoSize, 0xFFFFFFF0u); }, BmpErrorKind::BadHeader},
      {"zero planes", [](Bytes& b) { Poke16(b, kPlanes, 0); }, BmpErrorKind::BadHeader},
      {"4 bits per pixel", [](Bytes& b) { Poke16(b, kBitCount, 4); }, BmpErrorKind::NotEightBit},
      {"24 bits per pixel", [](Bytes& b) { Poke16(b, kBitCount, 24); }, BmpErrorKind::NotEightBit},
      {"1 bit per pixel", [](Bytes& b) { Poke16(b, kBitCount, 1); }, BmpErrorKind::NotEightBit},
      {"RLE8", [](Bytes& b) { Poke32(b, kCompression, 1); }, BmpErrorKind::Compressed},
      {"bit fields", [](Bytes& b) { Poke32(b, kCompression, 3); }, BmpErrorKind::Compressed},
      {"zero width", [](Bytes& b) { Poke32(b, kWidth, 0); }, BmpErrorKind::BadSize},
      {"negative width", [](Bytes& b) { Poke32(b, kWidth, uint32_t(-5)); }, BmpErrorKind::BadSize},
      {"zero height", [](Bytes& b) { Poke32(b, kHeight, 0); }, BmpErrorKind::BadSize},
      {"most negative height", [](Bytes& b) { Poke32(b, kHeight, 0x80000000u); }, BmpErrorKind::BadSize},
      {"largest sizes", [](Bytes& b) { Poke32(b, kWidth, 0x7FFFFFFF); Poke32(b, kHeight, 0x7FFFFFFF); },
       BmpErrorKind::BadSize},
      {"sizes whose product wraps in 32 bits",
       [](Bytes& b) { Poke32(b, kWidth, 0x10000); Poke32(b, kHeight, 0x10000); }, BmpErrorKind::BadSize},
      // Within the side limit, but far more rows than the file holds.
      {"rows past the end", [](Bytes& b) { Poke32(b, kWidth, 30000); Poke32(b, kHeight, 30000); },
       BmpErrorKind::Truncated},
      {"257 colours", [](Bytes& b) { Poke32(b, kClrUsed, 257); }, BmpErrorKind::BadColorCount},
      {"colour count all ones", [](Bytes& b) { Poke32(b, kClrUsed, 0xFFFFFFFFu); }, BmpErrorKind::BadColorCount},
      // 0 means 256 colours, whose table would run over the 4-entry one.
      {"table overlapping pixels", [](Bytes& b) { Poke32(b, kClrUsed, 0); }, BmpErrorKind::BadOffset},
      {"pixel offset zero", [](Bytes& b) { Poke32(b, kOffBits, 0); }, BmpErrorKind::BadOffset},
      {"pixel offset inside the table", [](Bytes& b) { Poke32(b, kOffBits, 58); }, BmpErrorKind::BadOffset},
      {"pixel offset past the end", [](Bytes& b) { Poke32(b, kOffBits, uint32_t(b.size()) + 1); },
       BmpErrorKind::BadOffset},
      {"pixel offset near 4 GiB", [](Bytes& b) { Poke32(b, kOffBits, 0xFFFFFFF0u); }, BmpErrorKind::BadOffset},
      {"pixel offset leaving too few bytes", [](Bytes& b) { Poke32(b, kOffBits, uint32_t(b.size()) - 8); },
       BmpErrorKind::Truncated},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that damage does not add up from one to the next.
    Bytes bytes = good;
    c.damage(bytes);
    try {
      TDib::FromBytes(bytes);
      // Reached only if the reader did not throw. The failure is recorded without ending the test,
      // so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const BmpError& e) {
      // Compared as int so that a mismatch prints readable numbers.
      EXPECT_EQ(int(e.Kind()), int(c.expected)) << e.what();
      EXPECT_GT(std::string(e.what()).size(), 6u);
    }
  }
}

TEST(BmpReader, ReadsBackTheWritersBytesExactly) {
  const TDib dib = SmallPicture();
  const Bytes bytes = dib.ToBytes();
  // Headers, four colours of 4 bytes, and three rows padded from 5 to 8 bytes: 94 in all.
  ASSERT_EQ(bytes.size(), 14u + 40 + 4 * 4 + 8 * 3);
  const TDib back = TDib::FromBytes(bytes);
  EXPECT_EQ(back.Width(), 5);
  EXPECT_EQ(back.Height(), 3);
  EXPECT_FALSE(back.IsTopDown());
  EXPECT_EQ(back.NumColors(), 4);
  // Goes through all 256 entries though the file stores four, so the unstored ones must also come
  // back as they were.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(back.GetColor(i), dib.GetColor(i)) << i;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.PixelAt(x, y), dib.PixelAt(x, y)) << x << "," << y;
  // Comparing whole files also covers what the getters above do not show, such as header fields
  // and row padding.
  EXPECT_EQ(back.ToBytes(), bytes);
}

TEST(BmpReader, StoresRowsBottomUpAsTheFileDoes) {
  TDib dib(2, 2, 2);
  dib.SetPixelAt(0, 0, 1);  // top-left
  const Bytes bytes = dib.ToBytes();
  // Two pixels pad to a 4-byte row, so the bottom row is at byte 62 and the top one at 66.
  const size_t pixels = 14 + 40 + 2 * 4;
  EXPECT_EQ(bytes[pixels], 0);      // first stored row is the bottom one
  EXPECT_EQ(bytes[pixels + 4], 1);  // second stored row is the top one
  // The picture in memory keeps the same row order as the file.
  EXPECT_EQ(dib.GetBits()[4], 1);
}

TEST(BmpReader, TurnsTopDownFilesBottomUp) {
  TDib dib(2, 2, 2);
  dib.SetPixelAt(0, 0, 1);
  Bytes bytes = dib.ToBytes();
  // Make it a top-down file: negative height, rows in top-first order.
  Poke32(bytes, kHeight, uint32_t(-2));
  const size_t pixels = 14 + 40 + 2 * 4;
  // Swaps bytes 62 to 65 with 66 to 69. Together with the negative height this describes the same
  // picture, so only the storage order changes.
  std::swap_ranges(bytes.begin() + long(pixels), bytes.begin() + long(pixels) + 4, bytes.begin() + long(pixels) + 4);
  const TDib back = TDib::FromBytes(bytes);
  EXPECT_FALSE(back.IsTopDown());
  EXPECT_EQ(back.PixelAt(0, 0), 1);
  EXPECT_EQ(back.PixelAt(0, 1), 0);
  // Once read, nothing of the top-down form remains: written again, the file equals the one made
  // before the height and rows were altered.
  EXPECT_EQ(back.ToBytes(), dib.ToBytes());
}

TEST(BmpFile, WritesAndReadsThroughTheFileSystem) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvane_bmp_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const TDib dib = SmallPicture();
  dib.WriteFile(dir / "small.bmp");
  EXPECT_FALSE(std::filesystem::exists(dir / "small.bmp.tmp"));
  EXPECT_EQ(TDib(dir / "small.bmp").ToBytes(), dib.ToBytes());
  try {
    TDib missing(dir / "missing.bmp");
    ADD_FAILURE() << "read a missing file";
  } catch (const BmpError& e) {
    EXPECT_EQ(int(e.Kind()), int(BmpErrorKind::Unreadable));
  }
  // The writer does not create a missing parent folder; it reports the failure as a BmpError.
  EXPECT_THROW(dib.WriteFile(dir / "no_such_dir" / "x.bmp"), BmpError);
  std::filesystem::remove_all(dir);
}

TEST(Dib, RefusesUnusableSizesAndIgnoresOutsideColours) {
  EXPECT_THROW(TDib(0, 5), BmpError);
  EXPECT_THROW(TDib(5, 0), BmpError);
  EXPECT_THROW(TDib(TDib::kMaxSide + 1, 1), BmpError);
  // A negative height asks for top-down rows; Height() still gives the positive count.
  const TDib topDown(3, -2);
  EXPECT_TRUE(topDown.IsTopDown());
  EXPECT_EQ(topDown.Height(), 2);
  TDib dib(1, 1);
  // 256 and -1 lie just outside the table's 0 to 255. Entry 255 is checked below because -1 cut to
  // a byte would land there.
  dib.SetColor(256, TColor::White);
  dib.SetColor(-1, TColor::White);
  EXPECT_EQ(dib.GetColor(256), TColor::Black);
  EXPECT_EQ(dib.GetColor(255), TColor::Black);
  // Row strides: 10 -> 12, 12 -> 12, 13 -> 16.
  EXPECT_EQ(TDib(10, 1).Stride(), 12);
  // A width that is already a multiple of 4 gets no padding.
  EXPECT_EQ(TDib(12, 1).Stride(), 12);
  EXPECT_EQ(TDib(13, 1).Stride(), 16);
}

}  // namespace
