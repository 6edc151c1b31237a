/*
 * Builds the palette in layers: all black, then the picture's colours, then the eight basic ones
 * from entry 146 on.
 */
#include "app/global_palette.h"

namespace {
constexpr PALETTEENTRY kBasic[8] = {
    {0, 0, 0, 0},     {0, 0, 192, 0},   {208, 80, 80, 0},  {240, 160, 192, 0},
    {64, 144, 64, 0}, {0, 208, 208, 0}, {208, 208, 0, 0},  {255, 255, 255, 0},
};
}  // namespace

std::array<PALETTEENTRY, 256> global_palette_entries(const TDib& source) {
  std::array<PALETTEENTRY, 256> out{};
  const TPalette from(source);
  from.GetPaletteEntries(0, PALETTE_FROM_RESOURCE, out.data());
  for (int i = 0; i < 8; ++i) out[PALETTE_BASIC_FIRST + i] = kBasic[i];
  // Runs last, because the entries copied from kBasic carry a flag of 0.
  for (PALETTEENTRY& e : out) e.peFlags = PC_NOCOLLAPSE;
  return out;
}
