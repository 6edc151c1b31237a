// The figures of the clan palette.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "screen/clan_palette.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/text.h"

namespace {
constexpr const char* kNoTitle = "なし";
constexpr const char* kFormerTitle = "前%-10s";
constexpr const char* kTitle = "  %-10s";
constexpr uint16_t kFormerTitleLevel = 16;  // titles from here on need the prestige to match
constexpr int kFullMobilisation = 100;

// A fixed-width name field as a text, never read past its width.
std::string field(const char* name, size_t width) { return std::string(name, strnlen(name, width)); }

// The mines of the clan: each province's mine level weighted by the clan's
// share, each term truncated, then in tens.
long daim_mines(uint8_t clan) {
  long m = 0;
  for (int p = 0; p < KUNI_MAX; ++p) m += K[p].mine * sihai_ritu(static_cast<uint8_t>(p), clan) / 100;
  return m / 10;
}
}  // namespace

void daim_title_text(uint8_t title, uint8_t prestige, char (&out)[16]) {
  if (title >= std::size(KANI_NAME)) {
    std::snprintf(out, sizeof out, "%s", kNoTitle);
    return;
  }
  const std::string name = field(KANI_NAME[title], sizeof KANI_NAME[title]);
  const uint16_t k = kani_level(title);
  const bool former = k >= kFormerTitleLevel && k > prestige;
  std::snprintf(out, sizeof out, former ? kFormerTitle : kTitle, name.c_str());
}

bool make_daim_lines(unsigned clan, char (&lines)[kInfoLines][kDaimLineBytes]) {
  if (!valid_clan(clan) || !valid_clan(USR)) return false;
  const auto c = static_cast<uint8_t>(clan);
  const DAIMYO_DATA& d = D[c];

  const std::string name = ConvertName(family_name(d.head));
  const char* level = d.level < std::size(LEVEL_TBL) ? LEVEL_TBL[d.level] : "";
  char title[16];
  daim_title_text(d.title, d.prestige, title);
  // The player's kokudaka is always shown current; another clan's as last stored.
  const int koku = daim_koku_kept(c);
  const int mobilisation = d.mobilised_done == 1 ? kFullMobilisation : d.mobil_rate;

  std::snprintf(lines[0], kDaimLineBytes, "%8s家 %8s %-12s      %2d", name.c_str(), level, title, d.prestige);
  std::snprintf(lines[1], kDaimLineBytes, "    %4d       %2d      %7lu           %4ld", koku / 10, d.cp,
                static_cast<unsigned long>(d.money), daim_mines(c));
  std::snprintf(lines[2], kDaimLineBytes, "     %3d      %3d      %6lu0        %7lu", mobilisation, gundan_su(c),
                static_cast<unsigned long>(daim_heisi(c)), static_cast<unsigned long>(daim_teppo(c)) * 10);
  return true;
}
