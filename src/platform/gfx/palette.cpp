// Logical palettes.
#include <algorithm>

#include "platform/gfx/dib.h"

// Range calls return 0 for a start outside the table and cut a count that runs past its end;
// otherwise they return how many entries were copied or, for animation, replaced. Colour matching
// works on red, green and blue alone and ignores the flags.
TPalette::TPalette(const PALETTEENTRY* entries, int count)
    : entries_(entries, entries + std::clamp(count, 0, 256)) {}

TPalette::TPalette(const TDib& dib) {
  for (int i = 0; i < dib.NumColors(); ++i) {
    const TColor c = dib.GetColor(i);
    entries_.push_back({c.Red(), c.Green(), c.Blue(), 0});
  }
}

int TPalette::GetPaletteEntries(int start, int count, PALETTEENTRY* out) const {
  if (start < 0 || count <= 0 || start >= GetNumEntries()) return 0;
  const int n = std::min(count, GetNumEntries() - start);
  std::copy_n(entries_.begin() + start, n, out);
  return n;
}

int TPalette::SetPaletteEntries(int start, int count, const PALETTEENTRY* in) {
  if (start < 0 || count <= 0 || start >= GetNumEntries()) return 0;
  // With 16 entries, start 10 and count 20 give n = 6.
  const int n = std::min(count, GetNumEntries() - start);
  std::copy_n(in, n, entries_.begin() + start);
  return n;
}

int TPalette::AnimatePalette(int start, int count, const PALETTEENTRY* in) {
  if (start < 0 || count <= 0 || start >= GetNumEntries()) return 0;
  const int n = std::min(count, GetNumEntries() - start);
  int changed = 0;
  for (int i = 0; i < n; ++i) {
    PALETTEENTRY& e = entries_[size_t(start + i)];
    if (!(e.peFlags & PC_RESERVED)) continue;
    // The flags are replaced too, so an incoming entry without PC_RESERVED makes this slot immune
    // to later animation.
    e = in[i];
    ++changed;
  }
  return changed;
}

int TPalette::GetNearestPaletteIndex(TColor c) const {
  int best = 0;
  // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry is always
  // accepted.
  int bestDistance = 0x30000;
  for (int i = 0; i < GetNumEntries(); ++i) {
    const PALETTEENTRY& e = entries_[size_t(i)];
    const int dr = int(c.Red()) - e.peRed, dg = int(c.Green()) - e.peGreen, db = int(c.Blue()) - e.peBlue;
    const int d = dr * dr + dg * dg + db * db;
    if (d == 0) return i;
    // Strictly less: on a tie the lower index stays.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

TColor TPalette::GetColor(int index) const {
  if (index < 0 || index >= GetNumEntries()) return TColor::Black;
  const PALETTEENTRY& e = entries_[size_t(index)];
  return TColor(e.peRed, e.peGreen, e.peBlue);
}
