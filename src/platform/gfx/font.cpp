// Glyph loading through FreeType.
#include "platform/gfx/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/sjis.h"

namespace {

const char* const kSystemBitmapDir = "/usr/share/fonts/X11/misc";
const char* const kSystemOutlineDir = "/usr/share/fonts/opentype/ipafont-gothic";
constexpr int kBitmapHeights[] = {12, 14, 16};
std::filesystem::path gBitmapDir = kSystemBitmapDir;
std::filesystem::path gOutlineDir = kSystemOutlineDir;

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

std::map<std::pair<FontFace::Kind, int>, std::shared_ptr<const FontFace>>& Registry() {
  static std::map<std::pair<FontFace::Kind, int>, std::shared_ptr<const FontFace>> faces;
  return faces;
}

}  // namespace

struct FontFace::FtFace {
  FT_Face face = nullptr;
  int ascent = 0;
  std::vector<unsigned char> bytes;  // a bitmap face's file, inflated once (the face reads from it)
  ~FtFace() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

// Opens a face, or says once on stderr why it could not and gives null.
FT_Face OpenFace(const std::filesystem::path& file) {
  FT_Face face = nullptr;
  if (!Library() || FT_New_Face(Library(), file.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "orvane: font %s could not be read; its text draws blank\n", file.c_str());
    return nullptr;
  }
  return face;
}

// A bitmap face read from its file inflated into bytes: FreeType would
// inflate a compressed file again from its start for every glyph it looks up.
// Where that fails the file is opened as it stands, which says why.
FT_Face OpenBitmapFace(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
  FT_Face face = nullptr;
  std::filesystem::path inflated = file;
  inflated.replace_extension();
  std::error_code ec;
  if (std::filesystem::is_regular_file(inflated, ec)) return OpenFace(inflated);
  bytes = FontFace::InflatedFile(file);
  if (!bytes.empty() && Library() &&
      FT_New_Memory_Face(Library(), bytes.data(), FT_Long(bytes.size()), 0, &face) == 0)
    return face;
  bytes.clear();
  return OpenFace(file);
}

// Selects a bitmap face's one size and its one charmap, in the face's own
// encoding (JIS X 0208 for the wide face, JIS X 0201 for the narrow one);
// gives the ascent.
int SelectBitmapSize(FT_Face face) {
  if (!face) return 0;
  if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
  if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  return int(face->size->metrics.ascender >> 6);
}

// The file of one part of a bitmap face, as the font package names it.
std::string BitmapFile(bool wide, FontFace::Kind kind, int height) {
  const std::string h = std::to_string(height), w = std::to_string(height / 2);
  const std::string b = kind == FontFace::Kind::BitmapBold ? "b" : "";
  return wide ? "shnmk" + h + b + ".pcf.gz" : "shnm" + w + "x" + h + "r" + b + ".pcf.gz";
}

}  // namespace

// A face is made when a font asks for it, but its files are read only when
// a glyph of that part is first drawn: many fonts are made and never drawn
// with, and most texts need only one of a bitmap face's two files.
FontFace::FontFace(Kind kind, int height) : kind_(kind), height_(height), halfWidth_(height / 2) {}

FontFace::FtFace* FontFace::Wide() const {
  if (wide_) return wide_.get();
  wide_ = std::make_unique<FtFace>();
  if (IsBitmap()) {
    wide_->face = OpenBitmapFace(gBitmapDir / BitmapFile(true, kind_, height_), wide_->bytes);
    wide_->ascent = SelectBitmapSize(wide_->face);
  } else if ((wide_->face = OpenFace(gOutlineDir / (kind_ == Kind::Outline ? "ipag.ttf" : "ipagp.ttf")))) {
    FT_Face f = wide_->face;
    FT_Set_Pixel_Sizes(f, 0, FT_UInt(height_));
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    // Share the cell between ascender and descender as the face does.
    const double span = double(f->ascender) - double(f->descender);
    wide_->ascent = span > 0 ? int(std::lround(height_ * double(f->ascender) / span)) : height_;
  }
  return wide_.get();
}

FontFace::FtFace* FontFace::Narrow() const {
  if (!IsBitmap()) return Wide();
  if (narrow_) return narrow_.get();
  narrow_ = std::make_unique<FtFace>();
  narrow_->face = OpenBitmapFace(gBitmapDir / BitmapFile(false, kind_, height_), narrow_->bytes);
  narrow_->ascent = SelectBitmapSize(narrow_->face);
  return narrow_.get();
}

bool FontFace::Loaded() const { return Wide()->face && Narrow()->face; }

FontFace::~FontFace() = default;

std::vector<unsigned char> FontFace::InflatedFile(const std::filesystem::path& file) {
  std::vector<unsigned char> out;
  gzFile in = gzopen(file.c_str(), "rb");
  if (!in) return out;
  unsigned char chunk[1 << 16];
  int n = 0;
  while ((n = gzread(in, chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + n);
  if (n < 0) out.clear();
  gzclose(in);
  return out;
}

std::shared_ptr<const FontFace> FontFace::Get(Kind kind, int height) {
  auto& faces = Registry();
  auto key = std::make_pair(kind, height);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  std::shared_ptr<const FontFace> face(new FontFace(kind, height));
  faces.emplace(key, face);
  return face;
}

void FontFace::SetFontDirs(const std::filesystem::path& bitmapDir, const std::filesystem::path& outlineDir) {
  gBitmapDir = bitmapDir;
  gOutlineDir = outlineDir;
  Registry().clear();
}

void FontFace::UseSystemFontDirs() { SetFontDirs(kSystemBitmapDir, kSystemOutlineDir); }

void FontFace::SetBitmapFontDir(const std::filesystem::path& dir) { SetFontDirs(dir, gOutlineDir); }

const std::filesystem::path& FontFace::SystemBitmapDir() {
  static const std::filesystem::path dir = kSystemBitmapDir;
  return dir;
}

std::vector<std::string> FontFace::BitmapFileNames() {
  std::vector<std::string> names;
  for (const Kind kind : {Kind::Bitmap, Kind::BitmapBold})
    for (const int h : kBitmapHeights)
      for (const bool wide : {true, false}) names.push_back(BitmapFile(wide, kind, h));
  return names;
}

Glyph FontFace::Render(FtFace* f, uint32_t index, int ascent, int* advance) const {
  Glyph g;
  if (!f || !f->face || index == 0) return g;
  if (FT_Load_Glyph(f->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return g;
  const FT_GlyphSlot slot = f->face->glyph;
  *advance = int(std::lround(double(slot->advance.x) / 64.0));
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.width == 0 || bm.rows == 0 || !bm.buffer) return g;
  g.left = slot->bitmap_left;
  g.top = ascent - slot->bitmap_top;
  g.width = int(bm.width);
  g.height = int(bm.rows);
  g.ink.assign(size_t(g.width) * size_t(g.height), 0);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0 : row[x] >= 128;
      g.ink[size_t(y) * size_t(g.width) + size_t(x)] = on ? 1 : 0;
    }
  }
  g.FindRuns();
  return g;
}

void Glyph::FindRuns() {
  runs.clear();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width;) {
      if (!At(x, y)) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < width && At(x, y)) ++x;
      runs.push_back({int16_t(y), int16_t(from), int16_t(x)});
    }
}

Glyph FontFace::Load(uint16_t code) const {
  const bool wide = code > 0xFF;
  const int cellAdvance = (wide ? 2 : 1) * halfWidth_;
  int advance = 0;
  Glyph g;
  if (IsBitmap()) {
    const bool printable = wide || (code >= 0x20 && code < 0x7F) || IsHalfWidthKana(uint8_t(code));
    if (printable) {
      FtFace* f = wide ? Wide() : Narrow();
      const uint32_t jis = wide ? SjisToJis(code) : code;
      if (f->face && jis != 0) g = Render(f, FT_Get_Char_Index(f->face, jis), f->ascent, &advance);
    }
  } else if (const char32_t u = SjisToUnicode(code); u != 0 && Wide()->face) {
    g = Render(wide_.get(), FT_Get_Char_Index(wide_->face, u), wide_->ascent, &advance);
  }
  advances_[code] = Fixed() || advance <= 0 ? cellAdvance : advance;
  return g;
}

const Glyph& FontFace::GlyphFor(uint16_t code) const {
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(code, Load(code)).first->second;
}

int FontFace::Advance(uint16_t code) const {
  GlyphFor(code);  // loads the advance with the glyph
  return advances_.at(code);
}
