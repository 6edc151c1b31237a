// The frame of a scenario: provinces and castles as the country is drawn, developed to the
// year, and who holds each castle.
#include <algorithm>
#include <cstring>

#include "data/castle_links.h"
#include "world/castle_xy.h"
#include "data/province_names.h"
#include "scenario/builder.h"
#include "scenario/land.h"
#include "scenario/roles.h"

namespace content::scenario {

namespace {

void put_name(char* field, const std::string& six) {
  std::memcpy(field, six.data(), 6);
  field[6] = 0;
}

uint8_t region_of(int p) {
  for (int r = 0; r < 10; ++r)
    if (p >= roles::kRegions[r].first && p < roles::kRegions[r].first + roles::kRegions[r].count)
      return uint8_t(r);
  return 0;
}

int run_first(int p) { return geo::kProvinceCastles[p][0]; }
int run_last(int p) { return geo::kProvinceCastles[p][1]; }

}  // namespace

uint16_t heisi_max(int year) { return uint16_t(std::clamp(100 + 5 * (year - 1540), 100, 500)); }

void Builder::lay_land() {
  const int dev = development(year);
  // Gun production as it spread season by season up to the winter before the first spring.
  std::array<uint8_t, KUNI_MAX> guns{};
  for (int y = 1545; y < year; ++y)
    for (int season = 0; season < 4; ++season) {
      if (season == 0) {
        for (int p = 0; p < KUNI_MAX; ++p)
          if (roles::kGunArrival[region_of(p)] == y && guns[size_t(p)] == 0) guns[size_t(p)] = 1;
        if (y == 1568) guns[roles::kGunPort] = uint8_t(std::min(12, guns[roles::kGunPort] + 5));
        if (y == 1570) guns[roles::kGunTown] = uint8_t(std::min(12, guns[roles::kGunTown] + 5));
      }
      for (auto& g : guns) {
        const uint16_t from = roles::kGunRise[g];
        if (from != 0 && from <= y && rng.below(100) < 2) ++g;
      }
    }

  for (int p = 0; p < KUNI_MAX; ++p) {
    KUNI_DATA& k = K[p];
    std::memset(&k, 0, sizeof k);
    put_name(k.name, family_field(geo::kProvinceName[p]));
    k.ctrl_clan = NONE8;
    k.harvest = 100;
    int full = std::min(999, kLand[p].koku_max * 135 / 100);
    if (p <= 3) full = std::min(999, full + 4 * (year - 1530));  // the north's land is still won
    k.koku_max = uint16_t(full);
    k.koku = uint16_t(std::min(full, full * dev / 1000 * rng.between(94, 105) / 100));
    k.mine_max = kLand[p].mine_max;
    k.mine = uint8_t(k.mine_max * dev / 1000);
    k.sentiment = uint8_t(rng.between(46, 88));
    k.quality = kLand[p].quality;
    k.region = region_of(p);
    std::memcpy(k.neighbours, geo::kProvinceNeighbour[p], sizeof k.neighbours);
    k.castle_first = uint16_t(run_first(p));
    k.castle_last = uint16_t(run_last(p));
    k.gun_level = guns[size_t(p)];
    k.map_color = 4;
  }

  const auto& land = castle_land();
  for (int c = 0; c < SIRO_MAX; ++c) {
    SIRO_DATA& s = S[c];
    const CastleLand& l = land[size_t(c)];
    std::memset(&s, 0, sizeof s);
    put_name(s.name, family_field(castle_name(c)));
    s.defence = l.defence;
    s.level_max = l.level_max;
    s.level = uint8_t(std::max(2, l.level_max * (40 + (year - 1530) * 2 / 3) / 100 + rng.between(-2, 2)));
    s.level = std::min(s.level, s.level_max);
    s.picture = l.picture;
    s.owner = NONE8;
    s.band = NONE8;
    s.town_max = l.town_max;
    s.town = uint8_t(std::max(1, l.town_max * dev / 1000 - rng.between(0, 4)));
    s.provisions = uint8_t(rng.between(60, 100));
    for (auto& g : s.garrison) g = NONE16;
    for (auto& g : s.attackers) g = NONE16;
    std::memcpy(s.links, geo::kCastleLink[c], sizeof s.links);
  }
}

void Builder::share_castles() {
  std::array<bool, SIRO_MAX> taken{};
  std::array<uint8_t, KUNI_MAX> liege{};  // the house a province's local lord looks to
  liege.fill(NONE8);
  // A dormant temple band in one castle of each follower province while the sects are strong.
  if (year <= 1585)
    for (uint8_t p : roles::kFollowers) {
      int c = run_last(p);
      if (castle_land()[size_t(c)].main) --c;
      if (c < run_first(p)) continue;
      temple_castles.push_back(uint16_t(c));
      taken[size_t(c)] = true;
    }

  for (const Holding& h : plan.holdings) {
    house_of[h.house] = h.house;
    for (uint8_t p : h.whole) {
      // In a large province a local lord may keep an outlying castle under the house's wing.
      int local = -1;
      if (run_last(p) - run_first(p) >= 3 && rng.chance(30 + (year - 1530) / 3)) {
        local = run_last(p);
        if (castle_land()[size_t(local)].main || taken[size_t(local)]) local = -1;
        if (local >= 0) liege[size_t(p)] = h.house;
      }
      for (int c = run_first(p); c <= run_last(p); ++c)
        if (!taken[size_t(c)] && c != local) S[c].owner = h.house, taken[size_t(c)] = true;
    }
    for (uint8_t p : h.part) {
      std::vector<int> free;
      bool claimed = false;
      for (int c = run_first(p); c <= run_last(p); ++c) {
        if (!taken[size_t(c)])
          free.push_back(c);
        else if (S[c].owner != NONE8)
          claimed = true;
      }
      const size_t n = claimed ? free.size() : (free.size() + 1) / 2;
      for (size_t i = 0; i < n; ++i) S[free[i]].owner = h.house, taken[size_t(free[i])] = true;
    }
  }

  // Small clans, and independents, in what the houses do not hold. When every clan record is
  // in use, a small clan next door takes the rest in.
  int next_clan = kHouseCount;
  for (int p = 0; p < KUNI_MAX; ++p) {
    std::vector<int> rest;
    for (int c = run_first(p); c <= run_last(p); ++c) {
      if (taken[size_t(c)]) continue;
      taken[size_t(c)] = true;
      const int r = int(rng.below(100));
      if (r < 8 && liege[size_t(p)] == NONE8)
        band_castles.push_back(uint16_t(c));
      else if (r >= 97)
        continue;  // held by nobody
      else
        rest.push_back(c);
    }
    if (rest.empty()) continue;
    const int groups = rest.size() >= 4 && rng.chance(40) ? 2 : 1;
    for (int gi = 0; gi < groups; ++gi) {
      uint8_t clan = NONE8;
      if (next_clan < DAIMYO_MAX) {
        clan = uint8_t(next_clan++);
        house_of[clan] = kSmall;
        if (liege[size_t(p)] != NONE8 && rng.chance(60)) vassals.push_back({liege[size_t(p)], clan, true});
      }
      const size_t from = rest.size() * size_t(gi) / size_t(groups), to = rest.size() * size_t(gi + 1) / size_t(groups);
      for (size_t i = from; i < to; ++i) {
        uint8_t owner = clan;
        for (uint16_t link : S[rest[i]].links)  // no record left: the lord next door takes it
          if (owner == NONE8 && link != NONE16 && S[link & LINK_CASTLE_MASK].owner != NONE8)
            owner = S[link & LINK_CASTLE_MASK].owner;
        if (owner != NONE8)
          S[rest[i]].owner = owner;
        else
          band_castles.push_back(uint16_t(rest[i]));
      }
    }
  }
  // A clan left without a castle does not take the field.
  for (int c = 0; c < DAIMYO_MAX; ++c) {
    bool owns = false;
    for (const SIRO_DATA& s : S) owns = owns || s.owner == c;
    if (!owns) house_of[size_t(c)] = kAbsent;
  }
}

}  // namespace content::scenario
