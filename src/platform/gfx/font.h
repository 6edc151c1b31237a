// Glyph sources behind TFont: the bitmap Gothic faces at 12, 14 and 16 px
// and the outline Gothic faces rendered without smoothing at other sizes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// A glyph's ink, placed relative to the top-left of its character cell.
struct Glyph {
  // Columns from..to - 1 of glyph row y are ink.
  struct Run {
    int16_t y, from, to;
  };
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> ink;  // width * height, 1 where the glyph is drawn
  std::vector<Run> runs;     // the same ink, row by row, left to right: what drawing reads
  bool Empty() const { return ink.empty(); }
  bool At(int x, int y) const { return ink[size_t(y) * size_t(width) + size_t(x)] != 0; }
  // Finds the runs of the ink.
  void FindRuns();
};

class FontFace {
 public:
  enum class Kind {
    Bitmap,               // fixed, from the bitmap faces (12, 14 or 16 px)
    BitmapBold,           // the same in their bold cut
    Outline,              // fixed, from the outline face
    OutlineProportional,  // the proportional outline face
  };
  // The shared face of that kind and cell height. Missing font files give a
  // face whose every glyph is blank.
  static std::shared_ptr<const FontFace> Get(Kind kind, int height);
  // Where the faces are read from (tests may point it elsewhere).
  static void SetFontDirs(const std::filesystem::path& bitmapDir, const std::filesystem::path& outlineDir);
  static void UseSystemFontDirs();  // where the Debian font packages put them
  // Where the bitmap faces are read from, the outline faces staying where they
  // are. A face stored there already inflated (its name without ".gz") is read
  // as it stands.
  static void SetBitmapFontDir(const std::filesystem::path& dir);
  static const std::filesystem::path& SystemBitmapDir();
  // The files of every bitmap face, as the font packages name them.
  static std::vector<std::string> BitmapFileNames();
  // The whole of a file, inflated when it is gzip-compressed; empty when it
  // cannot be read.
  static std::vector<unsigned char> InflatedFile(const std::filesystem::path& file);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  Kind GetKind() const { return kind_; }
  int Height() const { return height_; }
  int HalfWidth() const { return halfWidth_; }  // cell width of one byte
  bool Fixed() const { return kind_ != Kind::OutlineProportional; }
  bool IsBitmap() const { return kind_ == Kind::Bitmap || kind_ == Kind::BitmapBold; }
  bool HasBoldCut() const { return kind_ == Kind::BitmapBold; }
  // Whether the face's files could be read (opens them when not yet open).
  bool Loaded() const;
  // The glyph of a character (a single byte, or lead << 8 | trail). A code
  // with no glyph gives an empty glyph.
  const Glyph& GlyphFor(uint16_t code) const;
  // Horizontal advance in pixels: fixed faces one cell per byte.
  int Advance(uint16_t code) const;

 private:
  struct FtFace;
  FontFace(Kind kind, int height);
  Glyph Render(FtFace* face, uint32_t index, int ascent, int* advance) const;
  Glyph Load(uint16_t code) const;
  // The part of the face for double-byte codes (the whole face for outline
  // faces) and the one for single bytes, each opened when first asked for.
  FtFace* Wide() const;
  FtFace* Narrow() const;

  Kind kind_;
  int height_, halfWidth_;
  mutable std::unique_ptr<FtFace> wide_, narrow_;  // the outline faces use wide_ only
  mutable std::unordered_map<uint16_t, Glyph> glyphs_;
  mutable std::unordered_map<uint16_t, int> advances_;
};
