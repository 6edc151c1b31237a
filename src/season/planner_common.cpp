// Services shared by the computer clans' planners.
#include "season/planner_common.h"

#include <algorithm>
#include <cstdio>

#include "flow/command.h"
#include "season/season_show.h"
#include "ui/question.h"
#include "world/command_costs.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

int ask_player(const char* text) { return select_yn(text, YES_STR, NO_STR); }

// The provinces of the two groups of temple followers, and their uprising
// level by five-year period from 1546 (group A bytes 0..8, group B 9..17).
constexpr uint8_t EV10A_TBL[] = {15, 27, 28, 35, 39};
constexpr uint8_t EV10B_TBL[] = {16, 18, 25, 26, 30, 31, 36, 37};
constexpr uint8_t HASSEI[18] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 0, 0, 1, 2, 3, 2, 1, 0, 0};

template <size_t N>
bool listed(const uint8_t (&table)[N], uint8_t province) {
  return std::find(std::begin(table), std::end(table), province) != std::end(table);
}

}  // namespace

PlannerHooks& planner_hooks() {
  static PlannerHooks hooks{ask_player, nullptr, nullptr};
  return hooks;
}

namespace planner {

void relation_fall(uint8_t a, uint8_t b, unsigned x) {
  if (!valid_clan(a) || !valid_clan(b)) return;
  uint8_t& r = D[a].relation[b];
  r = r > x ? uint8_t(r - x) : 1;
  D[b].relation[a] = r;
}

void relation_rise(uint8_t a, uint8_t b, unsigned x) {
  if (!valid_clan(a) || !valid_clan(b)) return;
  uint8_t& r = D[a].relation[b];
  r = uint8_t(std::min<unsigned>(100, r + x));
  D[b].relation[a] = r;
}

std::string clan_name(uint8_t clan) {
  if (!clan_alive(clan)) return "";
  return ConvertName(family_name(D[clan].head));
}

std::string general_name(uint16_t general) { return ConvertName(busyo_name(general)); }

void show(const char* text) { season_show::message(text); }

void put_province(uint8_t province, int code) {
  if (CommandScreen.kuni_put) CommandScreen.kuni_put(province, code);
}

void highlight(uint8_t clan) {
  for (uint8_t p = 0; p < KUNI_MAX; ++p)
    if (sihai_ritu(p, clan) != 0) put_province(p, 6);
}

void announce(const char* text) {
  show(text);
  season_show::wait(NOTICE_WAIT);
  show("");
  season_show::colour(uint8_t(DAIMYO), season_show::kByControl);
}

void thinking_again() {
  char line[160];
  std::snprintf(line, sizeof line, "%8s家の政略思考中", clan_name(uint8_t(DAIMYO)).c_str());
  show(line);
  season_show::colour(uint8_t(DAIMYO), season_show::kByControl);
}

bool uprising_province(uint8_t province) { return listed(EV10A_TBL, province) || listed(EV10B_TBL, province); }

unsigned uprising_level(uint8_t province) {
  if (NENDO < 1550 || NENDO > 1585) return 0;
  const unsigned period = (NENDO - 1546u) / 5u;
  if (listed(EV10A_TBL, province)) return HASSEI[period];
  if (listed(EV10B_TBL, province)) return HASSEI[9 + period];
  return 0;
}

bool has_garrison_in(uint8_t province, uint8_t clan) {
  if (!valid_province(province)) return false;
  for (unsigned s = K[province].castle_first; s <= K[province].castle_last && s < SIRO_MAX; ++s)
    if (S[s].owner == clan && S[s].garrison[0] != NONE16) return true;
  return false;
}

uint16_t best_scored(const std::vector<uint16_t>& scored) {
  uint16_t best = NONE16;
  for (uint16_t s : scored)
    if (S[s].plot_score != 0 && (best == NONE16 || S[s].plot_score > S[best].plot_score)) best = s;
  return best;
}

void sort_castles(std::vector<uint16_t>& castles) {
  std::sort(castles.begin(), castles.end());
  castles.erase(std::unique(castles.begin(), castles.end()), castles.end());
}

int free_corps_entry(uint8_t clan) {
  if (!valid_clan(clan)) return -1;
  for (int i = 0; i < CLAN_CORPS_MAX; ++i)
    if (D[clan].corps[i] == NONE16) return i;
  return -1;
}

unsigned member_count(uint16_t corps) { return valid_corps(corps) ? gund_busyo_su(corps) : 0; }

uint16_t move_money(uint8_t clan) { return valid_clan(clan) ? hiyou(C32_HIYOU, D[clan].level) : 0; }

bool move_corps(uint16_t corps, uint16_t to, uint8_t& cp) {
  if (!valid_corps(corps) || !valid_castle(to)) return false;
  const uint8_t fatigue = uint8_t(std::min<unsigned>(100, G[corps].fatigue + S[to].move_cost));
  if (!gundan_move(corps, G[corps].castle, to)) return false;
  G[corps].fatigue = fatigue;
  G[corps].flags |= GF_ACTED;
  if (cp > 0) --cp;
  DAIMYO_DATA& d = D[DAIMYO];
  const uint16_t cost = move_money(uint8_t(DAIMYO));
  if (d.money >= cost) d.money -= cost;
  return true;
}

}  // namespace planner

namespace planner {

std::array<bool, DAIMYO_MAX> courted_clans(const DAIMYO_DATA& d) {
  std::array<bool, DAIMYO_MAX> courted{};
  for (uint8_t c : d.courted)
    if (valid_clan(c)) courted[c] = true;
  return courted;
}

void mark_attackable(bool threshold_always) {
  const uint8_t a = uint8_t(DAIMYO);
  siro_stat0_set(a);
  const DAIMYO_DATA& d = D[a];
  // Whether a castle of another clan may be attacked depends on its owner
  // alone: weighed once for each clan.
  const std::array<bool, DAIMYO_MAX> courted = courted_clans(d);
  uint8_t by_owner[DAIMYO_MAX];
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    const bool friendly = (threshold_always || SINKO != 2) && d.relation[c] >= d.rel_threshold;
    by_owner[c] = (friendly || courted[c]) ? 0 : 1;
  }
  for (SIRO_DATA& s : S) {
    s.may_attack = 0;
    if (s.relation != REL_OTHER) continue;
    if (s.owner == NONE8) {
      const uint16_t g = s.garrison[0];
      const bool dormant = valid_corps(g) && valid_general(G[g].members[0]) && B[G[g].members[0]].status == 9;
      s.may_attack = dormant ? 0 : 1;
      continue;
    }
    if (valid_clan(s.owner)) s.may_attack = by_owner[s.owner];
  }
}

}  // namespace planner
