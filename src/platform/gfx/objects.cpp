// Fonts, brushes and pens.
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/gfx/font.h"
#include "platform/gfx/gdi.h"

namespace {

// Font requests are reduced to a glyph kind and a pixel height, and the face fetched for that pair
// then answers the width queries. The default font and the null brush and pen are function-local
// statics, built on first call and shared by reference.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

}  // namespace

TFont::TFont(const char* face, int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
             uint8_t pitchAndFamily, uint8_t /*italic*/, uint8_t /*underline*/, uint8_t /*strikeout*/,
             uint8_t /*charSet*/)
    : height_(height == 0 ? 16 : std::abs(height)), weight_(weight) {
  std::string_view name = face ? face : "";
  vertical_ = !name.empty() && name.front() == '@';
  // The '@' comes off first, or a vertical proportional face would fail the name match below.
  if (vertical_) name.remove_prefix(1);
  fixed_ = !SameName(name, kFaceProportionalGothic) && (pitchAndFamily & 3) != VARIABLE_PITCH;
  FontFace::Kind kind = FontFace::Kind::Outline;
  // Bitmap kinds serve only fixed, horizontal text: height -14 becomes 14 and gets one, while 13
  // gets an outline.
  if (!fixed_)
    kind = FontFace::Kind::OutlineProportional;
  else if (!vertical_ && (height_ == 12 || height_ == 14 || height_ == 16))
    kind = IsBold() ? FontFace::Kind::BitmapBold : FontFace::Kind::Bitmap;
  face_ = FontFace::Get(kind, height_);
}

int TFont::CellWidth() const { return face_->HalfWidth(); }

const TFont& TFont::Default() {
  static const TFont font(kFaceFixedGothic, 16);
  return font;
}

const TBrush& TBrush::Null() {
  static const TBrush brush{NullTag{}};
  return brush;
}

const TPen& TPen::Null() {
  static const TPen pen{NullTag{}};
  return pen;
}
