// The country map MAP000.BMP (640 x 475) and the four looks of each province's overlay.
#pragma once
#include <array>
#include <filesystem>

#include "image8.h"

namespace content {

// Overlay sets: 0 plain, 1 partly held, 2 held (also the cursor), 3 marked.
inline constexpr int kOverlaySets = 4;

struct CountryMap {
  Image8 base;                                              // MAP000.BMP
  std::array<std::array<Image8, 68>, kOverlaySets> overlay;  // [set][province], box-sized
};

CountryMap draw_country_map();
// Writes MAP/MAP000.BMP and MAP/MAPs_pp.BMP under out.
void write_country_map(const CountryMap& m, const std::filesystem::path& out);

}  // namespace content
