// Pictures read from the game's files and resources, and shown on a DC
// through their own colours.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/gfx/gdi.h"
#include "ui/bitmap8.h"

namespace {

// Checks that pictures come in correctly from disk and go out correctly to a surface. The fixture
// gives each test a fresh folder holding GF for game paths and RES for numbered resources, points
// the file lookup at it, and removes it afterwards. Tests write a small known picture or damaged
// bytes there, then read them back through BitMap8, LoadPattern or PutBmp. The display test at the
// end builds its picture in memory and needs no files.
class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("orvane_ui_pics_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "GF");
    std::filesystem::create_directories(root_ / "RES");
    SetFileRoots(root_, root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // A 4 x 2 picture: top row 1 2 3 4, bottom row 5 6 7 8; entry i is (10 i, 0, 0).
  static TDib Sample(int colors = 256) {
    TDib d(4, 2, colors);
    // Red wraps past entry 25: entry 26 is 260 mod 256 = 4.
    for (int i = 0; i < 256; ++i) d.SetColor(i, TColor(10 * i % 256, 0, 0));
    for (int x = 0; x < 4; ++x) d.SetPixelAt(x, 0, uint8_t(1 + x)), d.SetPixelAt(x, 1, uint8_t(5 + x));
    return d;
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a test reads it.
    std::ofstream(root_ / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::filesystem::path root_;
};

TEST_F(PictureFiles, ReadFromGamePathsAndResources) {
  Sample().WriteFile(root_ / "GF" / "Pic.bmp");
  Sample().WriteFile(root_ / "RES" / "BMP0309.BMP");
  // The case differs from the name on disk and the separators are backslashes, so the lookup has
  // to resolve both.
  const BitMap8 a(".\\gf\\PIC.BMP");
  // Resource 309 is found as RES/BMP0309.BMP, the number padded to four digits.
  const BitMap8 b(nullptr, 309);
  for (const BitMap8* p : {&a, &b}) {
    EXPECT_EQ(p->GetWidth(), 4);
    EXPECT_EQ(p->GetHeight(), 2);
    EXPECT_EQ(p->GetSkipColor(), -1);
    EXPECT_EQ(p->PixelAt(0, 0), 1);
    EXPECT_EQ(p->PixelAt(3, 1), 8);
    EXPECT_EQ(p->GetColor(3), TColor(30, 0, 0)) << "the file's own table";
  }
}

// Pictures are kept once read; a file rewritten since, or gone, is not served
// from what was kept.
TEST_F(PictureFiles, APictureRewrittenOrRemovedIsNotTheKeptOne) {
  namespace fs = std::filesystem;
  const fs::path file = root_ / "GF" / "KEPT.BMP";
  Sample().WriteFile(file);
  EXPECT_EQ(BitMap8(".\\GF\\KEPT.BMP").PixelAt(0, 0), 1);
  EXPECT_EQ(BitMap8(".\\GF\\KEPT.BMP").PixelAt(0, 0), 1);
  // The same size, written later.
  TDib same = Sample();
  same.SetPixelAt(0, 0, 9);
  same.WriteFile(file);
  // With the size unchanged, only the time tells the files apart; two seconds forward keeps a
  // coarse file clock from hiding the rewrite.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
  EXPECT_EQ(BitMap8(".\\GF\\KEPT.BMP").PixelAt(0, 0), 9);
  // Another size, at once.
  TDib wider(6, 2);
  wider.SetPixelAt(0, 0, 4);
  wider.WriteFile(file);
  const BitMap8 now(".\\GF\\KEPT.BMP");
  EXPECT_EQ(now.GetWidth(), 6);
  EXPECT_EQ(now.PixelAt(0, 0), 4);
  fs::remove(file);
  EXPECT_THROW(BitMap8(".\\GF\\KEPT.BMP"), BmpError);
}

TEST_F(PictureFiles, NotEightBitThrowsZeroOtherFailuresTheirOwnError) {
  std::vector<uint8_t> bytes = Sample().ToBytes();
  // Offset 28 is the 14-byte file header plus 14 bytes into the info header.
  bytes[28] = 4;  // bits per pixel
  Write("GF/FOUR.BMP", bytes);
  try {
    BitMap8 p(".\\GF\\FOUR.BMP");
    FAIL() << "a 4-bit picture was taken";
  } catch (int e) {
    EXPECT_EQ(e, 0);
  }
  EXPECT_THROW(BitMap8(".\\GF\\NONE.BMP"), BmpError);
  EXPECT_THROW(BitMap8(nullptr, 999), BmpError);
  EXPECT_THROW(BitMap8("..\\outside.bmp"), BmpError);
  std::vector<uint8_t> cut = Sample().ToBytes();
  // Header and colour table stay whole; only 5 of the 8 pixel bytes remain.
  cut.resize(cut.size() - 3);
  Write("GF/CUT.BMP", cut);
  EXPECT_THROW(BitMap8(".\\GF\\CUT.BMP"), BmpError);
  // LoadPattern turns both kinds of exception, the int and BmpError, into a null pointer.
  EXPECT_EQ(LoadPattern(".\\GF\\FOUR.BMP", nullptr), nullptr);
  EXPECT_EQ(LoadPattern(".\\GF\\CUT.BMP", nullptr), nullptr);
}

TEST_F(PictureFiles, LoadPatternTakesThePaletteAndKeepsTheIndices) {
  Sample().WriteFile(root_ / "GF" / "BG.BMP");
  std::vector<PALETTEENTRY> entries(256);
  for (int i = 0; i < 256; ++i) entries[size_t(i)] = {0, uint8_t(i), 7, 0};
  const TPalette palette(entries.data(), 256);
  // The caller owns the returned picture and deletes it.
  BitMap8* p = LoadPattern(".\\GF\\BG.BMP", &palette);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->PixelAt(2, 0), 3);
  // Index 3 now shows the palette's colour, not the file's (30, 0, 0).
  EXPECT_EQ(p->GetColor(3), TColor(0, 3, 7));
  EXPECT_EQ(p->GetColor(255), TColor(0, 255, 7));
  delete p;
}

TEST_F(PictureFiles, PutBmpStampsClippedAndCopiesAsManyColoursAsTheFileHas) {
  Sample(16).WriteFile(root_ / "GF" / "SMALL.BMP");
  BitMap8 pic(6, 3);
  for (int i = 0; i < 256; ++i) pic.SetPalette(i, 1, 1, 1);
  // Of the 4 x 2 stamp at (3, 2), only columns 3..5 of row 2 lie inside the 6 x 3 picture, so 1 2
  // 3 land.
  EXPECT_TRUE(pic.PutBmp(".\\GF\\SMALL.BMP", 3, 2, true));
  EXPECT_EQ(pic.PixelAt(3, 2), 1);  // the file's top row, cut by the bottom edge
  EXPECT_EQ(pic.PixelAt(5, 2), 3);
  EXPECT_EQ(pic.PixelAt(2, 2), 0);
  EXPECT_EQ(pic.GetColor(15), TColor(150, 0, 0));
  // The file has 16 colours, so entries from 16 on keep the filler set above.
  EXPECT_EQ(pic.GetColor(16), TColor(1, 1, 1));
  EXPECT_FALSE(pic.PutBmp(".\\GF\\NONE.BMP", 0, 0, true));
}

// The colour a DC put at a point.
TColor At(const Surface& s, int x, int y) { return TColor::FromPixel(s.At(x, y)); }

TEST(BitMap8Display, ThreeOutputsThroughThePicturesOwnColours) {
  BitMap8 pic(4, 2);
  for (int i = 0; i < 9; ++i) pic.SetPalette(i, uint8_t(20 * i), 0, 0);
  for (int x = 0; x < 4; ++x) pic.SetPixelAt(x, 0, uint8_t(1 + x)), pic.SetPixelAt(x, 1, uint8_t(5 + x));
  const TColor none(0, 0, 255);

  Surface s(8, 8, none.Pixel());
  TDC dc(s);
  EXPECT_TRUE(pic.Display(dc));
  EXPECT_EQ(At(s, 0, 0), TColor(20, 0, 0));
  EXPECT_EQ(At(s, 3, 1), TColor(160, 0, 0));
  EXPECT_EQ(At(s, 4, 0), none);

  // The part under a rectangle, at the same place; a rectangle running past
  // the picture is cut to it.
  Surface s2(8, 8, none.Pixel());
  TDC dc2(s2);
  // Cut to the 4 x 2 picture this leaves x 2..3 of row 1, the pixels 7 and 8.
  TRect r(2, 1, 10, 10);
  pic.Display(dc2, r);
  EXPECT_EQ(At(s2, 2, 1), TColor(140, 0, 0));
  EXPECT_EQ(At(s2, 3, 1), TColor(160, 0, 0));
  EXPECT_EQ(At(s2, 2, 0), none);
  EXPECT_EQ(At(s2, 4, 1), none);
  TRect outside(20, 20, 30, 30);
  pic.Display(dc2, outside);

  // Inclusive corners in either order: the top-left 2 x 1 doubled.
  Surface s3(8, 8, none.Pixel());
  TDC dc3(s3);
  // Source x 0..1 of row 0 fills x 0..3, y 0..1. Both corner pairs are given backwards, yet
  // nothing is mirrored: pixel 1 stays on the left.
  EXPECT_TRUE(pic.Display(dc3, 1, 0, 0, 0, 3, 1, 0, 0));
  EXPECT_EQ(At(s3, 0, 0), TColor(20, 0, 0));
  EXPECT_EQ(At(s3, 1, 1), TColor(20, 0, 0));
  EXPECT_EQ(At(s3, 2, 0), TColor(40, 0, 0));
  EXPECT_EQ(At(s3, 3, 1), TColor(40, 0, 0));
  EXPECT_EQ(At(s3, 4, 0), none);
  EXPECT_EQ(At(s3, 0, 2), none);
}

}  // namespace
