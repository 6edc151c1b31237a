// The economy of the season: the lands grow, the clans collect money and rice,
// pay their upkeep in autumn and receive command points.
#include <algorithm>
#include <array>

#include "season/season_rules.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

const uint8_t LEVEL_VAL18[6] = {1, 2, 5, 8, 11, 15};

namespace {

constexpr uint8_t kSpring = 0, kAutumn = 2;
constexpr uint32_t kMoneyCap = 999999;
constexpr uint16_t kCeilingTop = 999;

// The growth of a value towards its maximum: fast while below half of it.
unsigned growth(unsigned cur, unsigned max) { return 2 * cur <= max ? max / 50 : max / 100; }

// The small lands still grow in spring, and in autumn once past the threshold.
unsigned floor_growth(unsigned g, bool small, unsigned past) {
  if (!small || g != 0) return g;
  if (KISETU == kSpring) return 1;
  if (KISETU == kAutumn && past > 50) return 1;
  return 0;
}

void refresh_clans() {
  if (rule_screen().disp_daimyo_wind) rule_screen().disp_daimyo_wind();
}

// The income after the difficulty: the player's share rises at the easy
// level and falls at the hard one, the computer clans' the other way round.
uint32_t by_difficulty(uint32_t income, bool player) {
  const int level = player ? GAME_LEVEL : 2 - GAME_LEVEL;
  if (level == 0) return income * 6 / 5;
  if (level == 2) return income * 4 / 5;
  return income;
}

// A clan's income before the difficulty: towns + 2 × mines + 2 × rice, the
// rice in autumn only, each province's terms truncated on their own.
struct Income {
  uint32_t rice = 0, mines = 0, towns = 0;
  void add_share(uint8_t p, uint32_t share) {
    if (KISETU == kAutumn) rice += share * K[p].koku * K[p].harvest / 10000;
    mines += share * K[p].mine / 100;
  }
  uint32_t total() const { return towns + 2 * mines + 2 * rice; }
};

}  // namespace

void grow_lands() {
  for (KUNI_DATA& k : K) {
    unsigned g = growth(k.koku, k.koku_max);
    if (k.region == 0) g /= 2;
    g = floor_growth(g, k.koku_max <= 100, k.koku_max);
    k.koku = uint16_t(std::min<unsigned>(k.koku + g, k.koku_max));
  }
  for (KUNI_DATA& k : K) {
    unsigned g = growth(k.mine, k.mine_max);
    g = floor_growth(g, k.mine <= 100, k.mine);
    k.mine = uint8_t(std::min<unsigned>(k.mine + g, k.mine_max));
  }
  for (SIRO_DATA& s : S) {
    unsigned g = 2 * s.town <= s.town_max ? 3u * s.town_max / 100 : 2u * s.town_max / 100;
    if (g < 1) g = 1;
    s.town = uint8_t(std::min<unsigned>(s.town + g, s.town_max));
  }
  for (KUNI_DATA& k : K) {
    const int r = rnd(2);
    int s = k.sentiment;
    if (s <= 50)
      s += r + 1;
    else if (s <= 80)
      s += r;
    else
      s += r - 1;
    k.sentiment = uint8_t(std::min(s, 100));
  }
  if (rule_screen().disp_kuni_wind) rule_screen().disp_kuni_wind();
}

uint32_t clan_income(uint8_t clan) {
  Income in;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) in.add_share(p, sihai_ritu(p, clan));
  for (const SIRO_DATA& s : S)
    if (s.owner == clan) in.towns += s.town;
  return in.total();
}

void collect_income() {
  // Every clan's income reckoned in one walk over the provinces and castles:
  // the money collected changes no share.
  std::array<Income, DAIMYO_MAX> in{};
  for_each_share([&in](uint8_t p, uint8_t clan, uint8_t share) { in[clan].add_share(p, share); });
  for (const SIRO_DATA& s : S)
    if (valid_clan(s.owner)) in[s.owner].towns += s.town;
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    const uint32_t income = by_difficulty(in[c].total(), c == USR);
    const uint32_t money = D[c].money + income;
    D[c].money = money >= kMoneyCap + 1 ? kMoneyCap : money;
  }
  refresh_clans();
}

uint32_t clan_upkeep(uint8_t clan) {
  const DAIMYO_DATA& d = D[clan];
  const uint32_t court = uint32_t(daim_koku_kept(clan)) * d.prestige / 100;
  uint32_t soldiers = 0, stipends = 0;
  for (uint16_t c : d.corps) {
    if (!valid_corps(c)) continue;
    for (uint16_t m : G[c].members) {
      if (!valid_general(m)) continue;
      soldiers += B[m].soldiers;
      if (B[m].status == 0) stipends += B[m].stipend;
    }
  }
  const uint32_t troops = soldiers * (uint32_t(d.mobil_rate) * 25) / 10000;
  uint32_t levels = 0;
  for (const SIRO_DATA& s : S)
    if (s.owner == clan) levels += s.level;
  return court + stipends + troops + levels / 10;
}

void pay_upkeep() {
  if (KISETU != kAutumn) return;
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    const uint32_t total = clan_upkeep(c);
    D[c].money = total < D[c].money ? D[c].money - total : 0;
  }
  refresh_clans();
}

void reset_harvest_and_control() {
  if (KISETU == kAutumn)
    for (KUNI_DATA& k : K) k.harvest = 100;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) set_kuni_sihai(p);
}

void grant_command_points() {
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    DAIMYO_DATA& d = D[c];
    if (!valid_general(d.head)) continue;
    unsigned grant = B[d.head].politics / 10u + LEVEL_VAL18[std::min<unsigned>(d.level, 5)];
    const unsigned cap = 2 * grant;
    if (c != USR) grant = grant * 5 / 4;
    d.cp = uint8_t(std::min(d.cp + grant, cap));
  }
  refresh_clans();
}

void raise_northern_ceiling() {
  for (int p = 0; p < 4; ++p)
    if (K[p].koku_max < kCeilingTop) ++K[p].koku_max;
}
