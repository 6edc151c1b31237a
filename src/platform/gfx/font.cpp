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

// The whole of a file, inflated when it is gzip-compressed; empty when it
// cannot be read.
std::vector<unsigned char> InflatedFile(const std::filesystem::path& file) {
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

// A bitmap face read from its file inflated into bytes: FreeType would
// inflate a compressed file again from its start for every glyph it looks up.
// Where that fails the file is opened as it stands, which says why.
FT_Face OpenBitmapFace(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
  FT_Face face = nullptr;
  bytes = InflatedFile(file);
  if (!bytes.empty() && Library() &&
      FT_New_Memory_Face(Library(), bytes.data(), FT_Long(bytes.size()), 0, &face) == 0)
    return face;
  bytes.clear();
  return OpenFace(file);
}

}  // namespace

FontFace::FontFace(Kind kind, int height) : kind_(kind), height_(height), halfWidth_(height / 2) {
  if (IsBitmap()) {
    const std::string h = std::to_string(height), w = std::to_string(height / 2);
    const std::string b = kind == Kind::BitmapBold ? "b" : "";
    wide_ = std::make_unique<FtFace>();
    narrow_ = std::make_unique<FtFace>();
    wide_->face = OpenBitmapFace(gBitmapDir / ("shnmk" + h + b + ".pcf.gz"), wide_->bytes);
    narrow_->face = OpenBitmapFace(gBitmapDir / ("shnm" + w + "x" + h + "r" + b + ".pcf.gz"), narrow_->bytes);
    for (FtFace* f : {wide_.get(), narrow_.get()}) {
      if (!f->face) continue;
      if (f->face->num_fixed_sizes > 0) FT_Select_Size(f->face, 0);
      // The bitmap faces carry one charmap in their own encoding (JIS X 0208
      // for the wide face, JIS X 0201 for the narrow one).
      if (f->face->num_charmaps > 0) FT_Set_Charmap(f->face, f->face->charmaps[0]);
      f->ascent = int(f->face->size->metrics.ascender >> 6);
    }
    loaded_ = wide_->face && narrow_->face;
  } else {
    wide_ = std::make_unique<FtFace>();
    wide_->face = OpenFace(gOutlineDir / (kind == Kind::Outline ? "ipag.ttf" : "ipagp.ttf"));
    if (FT_Face f = wide_->face) {
      FT_Set_Pixel_Sizes(f, 0, FT_UInt(height));
      FT_Select_Charmap(f, FT_ENCODING_UNICODE);
      // Share the cell between ascender and descender as the face does.
      const double span = double(f->ascender) - double(f->descender);
      wide_->ascent = span > 0 ? int(std::lround(height * double(f->ascender) / span)) : height;
    }
    loaded_ = wide_->face != nullptr;
  }
}

FontFace::~FontFace() = default;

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
  return g;
}

Glyph FontFace::Load(uint16_t code) const {
  const bool wide = code > 0xFF;
  const int cellAdvance = (wide ? 2 : 1) * halfWidth_;
  int advance = 0;
  Glyph g;
  if (IsBitmap()) {
    const bool printable = wide || (code >= 0x20 && code < 0x7F) || IsHalfWidthKana(uint8_t(code));
    if (printable) {
      FtFace* f = wide ? wide_.get() : narrow_.get();
      const uint32_t jis = wide ? SjisToJis(code) : code;
      if (f->face && jis != 0) g = Render(f, FT_Get_Char_Index(f->face, jis), f->ascent, &advance);
    }
  } else if (const char32_t u = SjisToUnicode(code); u != 0 && wide_->face) {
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
