// The figures of the province palettes.
#include <cstdio>
#include <cstring>
#include <string>

#include "screen/province_palette.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/text.h"

namespace {
constexpr const char* kMixedForces = "勢力混在";

// Castles of the province's run (none when the run is empty) and how many of
// them the player holds; a run reaching past the castle table counts the
// castles that exist. 16-bit counts show the compiler that the figures fit
// the line.
void castle_counts(const KUNI_DATA& k, uint16_t& own, uint16_t& total) {
  total = own = 0;
  for (unsigned s = k.castle_first; s <= k.castle_last && s < SIRO_MAX; ++s) {
    ++total;
    if (S[s].owner == USR) ++own;
  }
}

std::string ruler_text(uint8_t clan) {
  if (!valid_clan(clan)) return kMixedForces;
  char text[16];
  std::snprintf(text, sizeof text, "%8s家", ConvertName(family_name(D[clan].head)).c_str());
  return text;
}
}  // namespace

bool make_kuni_lines(unsigned province, char (&lines)[kInfoLines][kKuniLineBytes]) {
  if (!valid_province(province)) return false;
  const auto p = static_cast<uint8_t>(province);
  const KUNI_DATA& k = K[p];
  uint16_t own = 0, total = 0;
  castle_counts(k, own, total);
  const std::string name(k.name, strnlen(k.name, sizeof k.name));
  const std::string ruler = ruler_text(kuni_sihai(p));
  const int control = valid_clan(DAIMYO) ? sihai_ritu(p, static_cast<uint8_t>(DAIMYO)) : 0;

  std::snprintf(lines[0], kKuniLineBytes, "%6s国  %10s        %2d/%2d", name.c_str(), ruler.c_str(), k.koku / 10,
                k.koku_max / 10);
  std::snprintf(lines[1], kKuniLineBytes, "     %3d        %3d         %2d/%2d", control, k.harvest, k.mine / 10,
                k.mine_max / 10);
  std::snprintf(lines[2], kKuniLineBytes, "     %3d        %3d         %2d/%2d", k.sentiment, k.quality, own, total);
  return true;
}
