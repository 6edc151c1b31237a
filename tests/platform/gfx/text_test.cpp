// Shift-JIS text in the game's faces: fixed cells per byte, blank cells for
// codes without glyphs, and a golden picture of a small text surface.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/png.h"
#include "platform/gfx/sjis.h"

namespace {

constexpr TColor kTextInk = TColor::White;

int InkIn(const Surface& s, const TRect& r) {
  int n = 0;
  const TRect c = r & s.Bounds();
  for (int y = c.top; y < c.bottom; ++y)
    for (int x = c.left; x < c.right; ++x) n += s.At(x, y) == kTextInk.Pixel();
  return n;
}

Surface Draw(const TFont& font, std::string_view text, int width = 240, int height = 24) {
  Surface s(width, height);
  TDC dc(s);
  dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kTextInk);
  dc.TextOut(0, 0, text);
  return s;
}

// Half-width letters and katakana, hiragana, kanji and a full-width digit.
const std::string kMixed = "Aｱｲｳ漢字あ１zﾞ";

TEST(Text, AdvancesExactlyOneCellPerByte) {
  struct Case {
    int height, cell;
  };
  for (const Case c : {Case{12, 6}, Case{14, 7}, Case{16, 8}, Case{20, 10}}) {
    SCOPED_TRACE(c.height);
    const TFont font(kFaceFixedGothic, c.height);
    const Surface whole = Draw(font, kMixed);
    // Each character drawn alone at its byte offset times the cell width
    // gives the same picture as the string.
    Surface pieces(whole.width, whole.height);
    TDC dc(pieces);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTextInk);
    size_t at = 0;
    for (size_t n : {1, 1, 1, 1, 2, 2, 2, 2, 1, 1}) {
      dc.TextOut(int(at) * c.cell, 0, std::string_view(kMixed).substr(at, n));
      EXPECT_EQ(dc.GetTextExtent(std::string_view(kMixed).substr(at, n)), TSize(int(n) * c.cell, c.height));
      at += n;
    }
    ASSERT_EQ(at, kMixed.size());
    EXPECT_EQ(pieces.pixels, whole.pixels);
    EXPECT_EQ(dc.GetTextExtent(kMixed), TSize(int(kMixed.size()) * c.cell, c.height));
    // Every character has a glyph: each cell run has ink.
    at = 0;
    for (size_t n : {1, 1, 1, 1, 2, 2, 2, 2, 1, 1}) {
      EXPECT_GT(InkIn(whole, TRect(int(at) * c.cell, 0, int(at + n) * c.cell, c.height)), 0) << at;
      at += n;
    }
    EXPECT_EQ(InkIn(whole, TRect(int(at) * c.cell, 0, whole.width, whole.height)), 0);
  }
}

TEST(Text, DrawsACodeWithoutAGlyphAsABlankCell) {
  // EB 9F: a double-byte code past the standard rows; F0 40: a user-defined
  // code; 0x82 before a space: a lead byte without its trail; 0x80 and 0xFD: no
  // character at all.
  const std::vector<std::string> blanks = {"\xEB\x9F", "\xF0\x40", "\x82 ", "\x80", "\xFD"};
  for (int height : {12, 16, 20}) {
    const TFont font(kFaceFixedGothic, height);
    for (const std::string& b : blanks) {
      SCOPED_TRACE(std::to_string(height) + " " + std::to_string(uint8_t(b[0])));
      const std::string text = "A" + b + "A";
      const Surface s = Draw(font, text);
      const int cell = height / 2;
      const int blankEnd = cell * int(1 + b.size());
      EXPECT_EQ(InkIn(s, TRect(cell + 1, 0, blankEnd, s.height)), 0);  // one pixel of bold-free margin
      EXPECT_GT(InkIn(s, TRect(blankEnd, 0, blankEnd + cell, s.height)), 0);  // the second A in its place
      // Opaque: the blank cells are filled with the background colour.
      Surface o(s.width, s.height);
      TDC dc(o);
      dc.SelectObject(font);
      dc.SetBkColor(TColor::LtBlue);
      dc.TextOut(0, 0, b);
      EXPECT_EQ(o.At(0, 0), TColor::LtBlue.Pixel());
      EXPECT_EQ(o.At(cell * int(b.size()) - 1, height - 1), TColor::LtBlue.Pixel());
      EXPECT_EQ(o.At(cell * int(b.size()), 0), 0u);
    }
  }
}

TEST(Text, MissingFontFilesDrawBlankCellsOfTheSameWidth) {
  struct MissingFonts {
    MissingFonts() { FontFace::SetFontDirs("/nonexistent-fonts", "/nonexistent-fonts"); }
    ~MissingFonts() { FontFace::UseSystemFontDirs(); }
  } missing;
  const TFont bitmap(kFaceFixedGothic, 16), outline(kFaceFixedGothic, 20);
  EXPECT_FALSE(bitmap.Face().Loaded());
  EXPECT_EQ(InkIn(Draw(bitmap, kMixed), TRect(0, 0, 240, 24)), 0);
  EXPECT_EQ(InkIn(Draw(outline, kMixed), TRect(0, 0, 240, 24)), 0);
  Surface s(1, 1);
  TDC dc(s);
  dc.SelectObject(outline);
  EXPECT_EQ(dc.GetTextExtent(kMixed).cx, int(kMixed.size()) * 10);
}

// The bitmap faces stored inflated in a folder of their own (as the content
// generator stores them in the game folder) draw what the font package's
// compressed files draw, in both cuts and every size; a stored folder that
// lacks a face draws it blank.
TEST(Text, StoredInflatedFacesDrawTheSameAsThePackagesFiles) {
  struct StoredFonts {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvane_faces_" + std::to_string(::getpid()));
    StoredFonts() {
      std::filesystem::create_directories(dir);
      for (const std::string& name : FontFace::BitmapFileNames()) {
        if (name.find("16") == std::string::npos && name.find("12") == std::string::npos) continue;
        const std::vector<unsigned char> bytes = FontFace::InflatedFile(FontFace::SystemBitmapDir() / name);
        std::filesystem::path to = dir / name;
        to.replace_extension();
        std::ofstream(to, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      }
    }
    ~StoredFonts() {
      FontFace::UseSystemFontDirs();
      std::filesystem::remove_all(dir);
    }
  };
  std::vector<Surface> fromPackage;
  const int heights[] = {12, 16};
  for (const int weight : {FW_NORMAL, FW_BOLD})
    for (const int h : heights) fromPackage.push_back(Draw(TFont(kFaceFixedGothic, h, 0, 0, 0, weight), kMixed));
  StoredFonts stored;
  FontFace::SetBitmapFontDir(stored.dir);
  size_t i = 0;
  for (const int weight : {FW_NORMAL, FW_BOLD})
    for (const int h : heights) {
      const TFont font(kFaceFixedGothic, h, 0, 0, 0, weight);
      EXPECT_TRUE(font.Face().Loaded()) << h;
      EXPECT_EQ(Draw(font, kMixed).pixels, fromPackage[i++].pixels) << "height " << h << " weight " << weight;
    }
  const TFont unstored(kFaceFixedGothic, 14);
  EXPECT_FALSE(unstored.Face().Loaded());
  EXPECT_EQ(InkIn(Draw(unstored, kMixed), TRect(0, 0, 240, 24)), 0);
}

TEST(Text, VerticalFormStacksCharactersDownAColumn) {
  const TFont font(kFaceVerticalFixedGothic, 18, 0, 2700, 2700, FW_BOLD);
  EXPECT_TRUE(font.IsVertical());
  // The column hangs down to the left of the point written at.
  Surface s(40, 60);
  TDC dc(s);
  dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kTextInk);
  dc.TextOut(20, 2, "一年");
  EXPECT_EQ(dc.GetTextExtent("一年"), TSize(18, 36));
  EXPECT_GT(InkIn(s, TRect(2, 2, 20, 20)), 0);
  EXPECT_GT(InkIn(s, TRect(2, 20, 20, 38)), 0);
  EXPECT_EQ(InkIn(s, TRect(0, 0, 40, 2)) + InkIn(s, TRect(0, 0, 2, 60)) + InkIn(s, TRect(21, 0, 40, 60)) +
                InkIn(s, TRect(0, 39, 40, 60)),
            0);
}

TEST(Text, ProportionalFaceFollowsTheGlyphWidths) {
  const TFont font(kFaceProportionalGothic, 12);
  Surface s(1, 1);
  TDC dc(s);
  dc.SelectObject(font);
  EXPECT_LT(dc.GetTextExtent("iiii").cx, dc.GetTextExtent("WWWW").cx);
  EXPECT_EQ(dc.GetTextExtent("iiii").cy, 12);
}

TEST(Text, DrawTextAlignsAndUnderlinesTheMnemonic) {
  Surface s(64, 20);
  TDC dc(s);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kTextInk);
  // "&Go" shows "Go" (16 px) centred in 64: from x = 24, G underlined.
  dc.DrawText("&Go", TRect(0, 0, 64, 20), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(InkIn(s, TRect(0, 0, 24, 20)), 0);
  EXPECT_EQ(InkIn(s, TRect(40, 0, 64, 20)), 0);
  EXPECT_EQ(InkIn(s, TRect(24, 17, 32, 18)), 8);  // the underline, on the text's last row
  EXPECT_EQ(InkIn(s, TRect(32, 17, 40, 18)), 0);
  // "&&" is one '&' and underlines nothing; two lines stack one font height apart.
  Surface t(64, 40);
  TDC dc2(t);
  dc2.SetBkMode(TRANSPARENT);
  dc2.SetTextColor(kTextInk);
  EXPECT_EQ(dc2.DrawText("a&&b\nc", TRect(0, 0, 64, 40), DT_LEFT), 32);
  EXPECT_GT(InkIn(t, TRect(8, 0, 16, 16)), 0);   // the '&'
  EXPECT_GT(InkIn(t, TRect(16, 0, 24, 16)), 0);  // b right after it
  EXPECT_EQ(InkIn(t, TRect(24, 0, 64, 16)), 0);
  EXPECT_GT(InkIn(t, TRect(0, 16, 8, 32)), 0);   // c on the second line
}

// Each character drawn alone lights exactly its glyph's ink pixels, and, in a
// bold outline face, each of them again one to the right: nothing more.
TEST(Text, EachCharacterDrawsExactlyItsGlyphsInk) {
  const TFont fonts[] = {TFont(kFaceFixedGothic, 16), TFont(kFaceFixedGothic, 16, 0, 0, 0, FW_BOLD),
                         TFont(kFaceFixedGothic, 20, 0, 0, 0, FW_BOLD), TFont(kFaceProportionalGothic, 12)};
  for (const TFont& f : fonts) {
    const bool doubled = f.IsBold() && !f.Face().HasBoldCut();
    for (size_t i = 0; i < kMixed.size();) {
      const SjisChar c = SjisCharAt(kMixed, i);
      SCOPED_TRACE(std::to_string(f.GetHeight()) + (f.IsBold() ? " bold" : "") + " character at byte " +
                   std::to_string(i));
      const std::string_view one = std::string_view(kMixed).substr(i, size_t(c.bytes));
      i += size_t(c.bytes);
      const Glyph& g = f.Face().GlyphFor(c.code);
      constexpr TPoint kAt{5, 3};
      const Surface s = [&] {
        Surface out(48, 32);
        TDC dc(out, kAt, out.Bounds());
        dc.SelectObject(f);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kTextInk);
        dc.TextOut(0, 0, one);
        return out;
      }();
      int inked = 0;
      for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
          const int gx = x - kAt.x - g.left, gy = y - kAt.y - g.top;
          const auto ink = [&](int cx) { return cx >= 0 && cx < g.width && gy >= 0 && gy < g.height && g.At(cx, gy); };
          const bool want = ink(gx) || (doubled && ink(gx - 1));
          inked += want;
          ASSERT_EQ(s.At(x, y) == kTextInk.Pixel(), want) << x << "," << y;
        }
      }
      EXPECT_GT(inked, 0);
    }
  }
}

// Text cut by the DC's clip or the surface's edge is the uncut text with the
// outside left alone, in every face and in both ways of drawing bold.
TEST(Text, ClippedTextIsTheWholeTextCut) {
  const TFont fonts[] = {TFont(kFaceFixedGothic, 16), TFont(kFaceFixedGothic, 16, 0, 0, 0, FW_BOLD),
                         TFont(kFaceFixedGothic, 20, 0, 0, 0, FW_BOLD), TFont(kFaceProportionalGothic, 12)};
  const TRect clips[] = {{3, 2, 37, 13}, {0, 0, 240, 24}, {-10, -10, 9, 30}, {50, 5, 51, 6}, {100, 0, 300, 24}};
  const std::string text = "Wa漢字ｱ家";
  for (const TFont& f : fonts)
    for (const TRect& clip : clips) {
      SCOPED_TRACE(std::to_string(f.GetHeight()) + (f.IsBold() ? " bold" : "") + " clip " +
                   std::to_string(clip.left) + "," + std::to_string(clip.top));
      const Surface whole = Draw(f, text, 120, 24);
      Surface cut(120, 24, 0x102030);
      TDC dc(cut, {-3, 1}, clip);  // drawn at (-3, 1): the first glyph runs off the left
      dc.SelectObject(f);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(kTextInk);
      dc.TextOut(0, 0, text);
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x) {
          const int wx = x + 3, wy = y - 1;
          const bool in = clip.Contains({x, y}) && wx < 120 && wy >= 0;
          const uint32_t want = in && whole.At(wx, wy) == kTextInk.Pixel() ? kTextInk.Pixel() : 0x102030;
          ASSERT_EQ(cut.At(x, y), want) << x << "," << y;
        }
    }
}

// A small text surface of every face, compared with the committed picture.
// ORVANE_UPDATE_GOLDEN=1 rewrites it.
TEST(Text, MatchesTheGoldenPicture) {
  Surface s(240, 112, TColor(0, 0, 128).Pixel());
  TDC dc(s);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  const TFont f12(kFaceFixedGothic, 12), f16(kFaceFixedGothic, 16), f20(kFaceFixedGothic, 20);
  const TFont bold16(kFaceFixedGothic, 16, 0, 0, 0, FW_BOLD), prop(kFaceProportionalGothic, 12);
  dc.SelectObject(f12);
  dc.TextOut(2, 2, "12px 武田ﾀｹﾀﾞ 甲斐 #1");
  dc.SelectObject(f16);
  dc.TextOut(2, 16, "16px 山城 ｶﾅ 戦意 99");
  dc.SelectObject(f20);
  dc.SetTextColor(TColor::LtYellow);
  dc.TextOut(2, 34, "20px 天下統一 ｱｲｳ");
  dc.SelectObject(bold16);
  dc.SetTextColor(TColor::White);
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(TColor(128, 0, 0));
  dc.TextOut(2, 56, "Bold 家は滅亡");
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(prop);
  dc.TextOut(2, 76, "Proportional 難易度 初級");
  const TFont vertical(kFaceVerticalFixedGothic, 18, 0, 2700, 2700, FW_SEMIBOLD);
  dc.SelectObject(vertical);
  dc.TextOut(238, 2, "一五年");
  dc.SelectObject(f16);
  dc.TextOut(2, 92, "\xEB\x9F<blank");

  const std::filesystem::path golden = std::filesystem::path(__FILE__).parent_path() / "golden" / "text.png";
  const char* update = std::getenv("ORVANE_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    WritePng(s, golden);
    GTEST_SKIP() << "rewrote " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing; run with ORVANE_UPDATE_GOLDEN=1";
  const Surface expected = ReadPng(golden);
  ASSERT_EQ(expected.width, s.width);
  ASSERT_EQ(expected.height, s.height);
  int differing = 0;
  for (size_t i = 0; i < s.pixels.size(); ++i) differing += s.pixels[i] != expected.pixels[i];
  EXPECT_EQ(differing, 0) << "pixels differ from " << golden;
}

}  // namespace
