// Shift-JIS text on device contexts.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/sjis.h"

namespace {

// Length of a character along a vertical column: a double-byte character
// takes a full cell, a single byte half of one.
int VerticalAdvance(const FontFace& face, const SjisChar& c) {
  return c.IsDouble() ? face.Height() : face.HalfWidth();
}

}  // namespace

void TDC::DrawGlyph(const Glyph& g, int x, int y, uint32_t pixel, bool bold) {
  if (g.Empty()) return;
  // The glyph's cell (one pixel wider in bold) cut to what may be written,
  // in the glyph's own coordinates.
  const TPoint at{x + g.left + origin_.x, y + g.top + origin_.y};
  const TRect cut = TRect(at.x, at.y, at.x + g.width + (bold ? 1 : 0), at.y + g.height) & Writable();
  if (cut.IsEmpty()) return;
  for (const Glyph::Run& run : g.runs) {
    const int ty = at.y + run.y;
    if (ty < cut.top || ty >= cut.bottom) continue;
    // Bold draws each ink pixel again one to the right: each run one longer.
    const int from = std::max(at.x + run.from, cut.left);
    const int to = std::min(at.x + run.to + (bold ? 1 : 0), cut.right);
    if (from < to) std::fill(target_->Row(ty) + from, target_->Row(ty) + to, pixel);
  }
}

TSize TDC::GetTextExtent(std::string_view s) const {
  const TFont& font = GetFont();
  const FontFace& face = font.Face();
  int length = 0;
  for (size_t i = 0; i < s.size();) {
    const SjisChar c = SjisCharAt(s, i);
    i += size_t(c.bytes);
    length += font.IsVertical() ? VerticalAdvance(face, c) : face.Advance(c.code);
  }
  if (font.IsVertical()) return {face.Height(), length};
  return {length, face.Height()};
}

TSize TDC::GetTextExtent(const char* s, int len) const {
  return GetTextExtent(std::string_view(s, len < 0 ? std::char_traits<char>::length(s) : size_t(len)));
}

bool TDC::TextOut(int x, int y, std::string_view s) {
  const TFont& font = GetFont();
  const FontFace& face = font.Face();
  // The vertical form turns the line a quarter clockwise: the column hangs
  // down from (x, y) on its left.
  TPoint pen{font.IsVertical() ? x - face.Height() : x, y};
  if (bkMode_ == OPAQUE) FillRect(TRect(pen, GetTextExtent(s)), bkColor_);
  const uint32_t ink = PixelOf(textColor_);
  const bool bold = font.IsBold() && !face.HasBoldCut();  // drawn twice, one pixel apart
  for (size_t i = 0; i < s.size();) {
    const SjisChar c = SjisCharAt(s, i);
    i += size_t(c.bytes);
    const Glyph& g = face.GlyphFor(c.code);
    if (font.IsVertical()) {
      // Upright glyphs stacked down the column, each centred across it.
      DrawGlyph(g, pen.x + (face.Height() - face.Advance(c.code)) / 2, pen.y, ink, bold);
      pen.y += VerticalAdvance(face, c);
    } else {
      DrawGlyph(g, pen.x, pen.y, ink, bold);
      pen.x += face.Advance(c.code);
    }
  }
  return true;
}

bool TDC::TextOut(int x, int y, const char* s, int len) {
  return TextOut(x, y, std::string_view(s, len < 0 ? std::char_traits<char>::length(s) : size_t(len)));
}

void TDC::DrawLineOfText(std::string_view line, const TRect& r, int y, unsigned format) {
  std::string shown;
  size_t underlined = std::string::npos;
  for (size_t i = 0; i < line.size();) {
    if (!(format & DT_NOPREFIX) && line[i] == '&' && i + 1 < line.size()) {
      ++i;  // "&&" shows one '&'; "&x" underlines x
      if (line[i] != '&') underlined = shown.size();
    }
    const SjisChar c = SjisCharAt(line, i);
    shown.append(line.substr(i, size_t(c.bytes)));
    i += size_t(c.bytes);
  }
  const TSize extent = GetTextExtent(shown);
  int x = r.left;
  if (format & DT_CENTER)
    x = r.left + (r.Width() - extent.cx) / 2;
  else if (format & DT_RIGHT)
    x = r.right - extent.cx;
  TextOut(x, y, shown);
  if (underlined != std::string::npos) {
    const int from = x + GetTextExtent(std::string_view(shown).substr(0, underlined)).cx;
    const SjisChar c = SjisCharAt(shown, underlined);
    const int to = from + GetTextExtent(std::string_view(shown).substr(underlined, size_t(c.bytes))).cx;
    FillRect({from, y + extent.cy - 1, to, y + extent.cy}, textColor_);
  }
}

int TDC::DrawText(std::string_view s, const TRect& r, unsigned format) {
  std::vector<std::string_view> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back(s);
  } else {
    for (size_t start = 0;;) {
      const size_t end = s.find('\n', start);
      std::string_view line = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  const int lineHeight = GetFont().Face().Height();
  const int height = lineHeight * int(lines.size());
  int y = r.top;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
    y = r.top + (r.Height() - height) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
    y = r.bottom - height;
  for (std::string_view line : lines) {
    DrawLineOfText(line, r, y, format);
    y += lineHeight;
  }
  return height;
}
