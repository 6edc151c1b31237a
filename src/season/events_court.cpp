// The seasonal events of the court: the court's envoy bringing prestige and
// titles, and the exiled shogun seeking the protection of the greatest clan.
#include <cstdio>

#include "season/events_common.h"
#include "ui/message.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

using namespace ev;

constexpr uint8_t kPrestigeMost = 25;
constexpr uint8_t kCapital = 33;
constexpr uint8_t kCapitalTitles = 36;           // titles from here up need the capital
constexpr uint8_t kHighTitle = 38;               // a clan of full prestige holding one wants no more
constexpr uint8_t kRegent1 = 39, kRegent2 = 40;  // the regent's titles are never taken away
constexpr uint8_t kNoTitle = 255;
constexpr uint16_t kShogunFrom = 1560;
constexpr uint8_t kShogunWaiting = 60, kShogunCame = 50;  // years of appearance (from 1500)

bool holds_capital(uint8_t clan) { return K[kCapital].ctrl_clan == clan; }

// A clan without a title ranks below every title.
bool title_below(uint8_t title, uint8_t limit) { return title == kNoTitle || title < limit; }

void envoy_visit(uint8_t i) {
  DAIMYO_DATA& d = D[i];
  const unsigned P = d.prestige;
  const uint8_t T = d.title;
  if (P >= kPrestigeMost && T >= kHighTitle && T <= kRegent2) return;
  if (P >= kPrestigeMost && title_below(T, kCapitalTitles) && !holds_capital(i)) return;
  setd_a_koku(i);
  if ((P + 1) * (P + 1) * 10 >= d.koku) return;
  const uint32_t cost = P * P * 10;
  if (d.money <= 2 * cost) return;

  Scope scope(EV_COURT_ENVOY);
  scope.strike(EVENT_MUSIC_GOOD);
  char family[7];
  std::snprintf(MBUFF, sizeof MBUFF, "%6s家に、朝廷からの特使が来ました", clan_family(i, family));
  say();
  season_show::colour(i, season_show::kByControl);
  d.money -= cost;
  season_show::wait(NOTICE_WAIT);

  for (int k = 0; k < DAIMYO_MAX; ++k)
    if (k != i) relation_add(i, uint8_t(k), 1);
  if (d.prestige < kPrestigeMost) ++d.prestige;

  uint8_t title = 0;
  if (d.prestige > 8) {
    title = ISIN_KANI[d.prestige - 8][rnd(3)];
    if (title >= kCapitalTitles && !holds_capital(i)) title = T;
  }
  if (T == kRegent1 || T == kRegent2) title = T;
  if (title == T) return;
  d.title = title;
  std::snprintf(MBUFF, sizeof MBUFF, "%6s家は朝廷から %s の官位を与えられました", family, KANI_NAME[title]);
  say_wait();
}

// A free entry of the clan's corps list, 0xFFFF when none; `skip` is taken.
uint16_t free_entry(uint8_t clan, uint16_t skip = NONE16) {
  for (uint16_t i = 0; i < CLAN_CORPS_MAX; ++i)
    if (D[clan].corps[i] == NONE16 && i != skip) return i;
  return NONE16;
}

// The largest living clan whose head leads a corps and that may raise two
// more, or 255.
uint8_t shogun_host() {
  uint8_t host = NONE8;
  const ClanKoku koku = daim_koku_all();
  for (int c = 0; c < DAIMYO_MAX; ++c) {
    if (!clan_alive(c)) continue;
    D[c].koku = koku[c];
    if (!takes_part(c) || gundan_su(uint8_t(c)) > 62) continue;
    if (host == NONE8 || D[c].koku > D[host].koku) host = uint8_t(c);
  }
  return host;
}

// The castle of the head's corps when it has room for two more, else the
// last linked castle of the host with such room. The head may serve in a
// castle of another clan, which takes in no corps of the host.
uint16_t shogun_castle(uint8_t host) {
  const uint16_t home = G[B[D[host].head].corps].castle;
  if (!valid_castle(home)) return NONE16;
  if (S[home].owner == host && S[home].garrison[1] == NONE16) return home;
  uint16_t found = NONE16;
  for (uint16_t link : S[home].links) {
    if (link == NONE16) continue;
    const uint16_t c = siro_numb(link);
    if (valid_castle(c) && S[c].owner == host && S[c].garrison[1] == NONE16) found = c;
  }
  return found;
}

// A follower who may come along: in the game, still waiting, without a corps.
bool follower_free(uint16_t b) {
  return valid_general(b) && B[b].appear_year != NONE8 && B[b].corps == NONE16;
}

}  // namespace

void event_court_envoy() {
  if (rnd(99) >= 25) return;
  for (int i = 0; i < DAIMYO_MAX; ++i)
    if (takes_part(i)) envoy_visit(uint8_t(i));
}

void event_shogun() {
  const uint16_t shogun = SP_BUSYO[1];
  if (ZEMBOLA == NONE8 || NENDO < kShogunFrom || clan_alive(ZEMBOLA) || !valid_general(shogun) ||
      B[shogun].appear_year != kShogunWaiting || rnd(99) >= 10)
    return;
  if (B[shogun].corps != NONE16) return;
  const uint8_t h = shogun_host();
  if (h == NONE8) return;
  const uint16_t q = shogun_castle(h);
  if (q == NONE16) return;
  // Both corps need their own record and list entry.
  const uint16_t e1 = emp_gund(h);
  if (e1 == NONE16) return;
  G[e1].members[0] = shogun;  // claimed while the second record is sought
  const uint16_t e2 = emp_gund(h);
  G[e1].members[0] = NONE16;
  const uint16_t slot1 = free_entry(h), slot2 = free_entry(h, slot1);
  if (e2 == NONE16 || slot1 == NONE16 || slot2 == NONE16) return;

  Scope scope(EV_SHOGUN);
  scope.strike(EVENT_MUSIC_GOOD);
  char family[7];
  std::snprintf(MBUFF, sizeof MBUFF, "%12sが、%8s家の庇護を求めて来ました", busyo_name(shogun).c_str(),
                clan_family(h, family));
  say();
  season_show::colour(h, season_show::kByControl);

  DAIMYO_DATA& d = D[h];
  d.money /= 2;
  d.prestige = uint8_t(d.prestige + 2 > kPrestigeMost ? kPrestigeMost : d.prestige + 2);
  for (int k = 0; k < DAIMYO_MAX; ++k)
    if (k != h) relation_add(h, uint8_t(k), 5);

  const uint8_t morale = K[siro_to_kuni(q) < KUNI_MAX ? siro_to_kuni(q) : 0].quality;
  const uint16_t lead[1] = {shogun};
  station_new_corps(e1, q, lead, 1, morale, GF_SUBMITTED);
  d.corps[slot1] = e1;
  uint16_t followers[3];
  int n = 0;
  for (int i = 2; i <= 4; ++i)
    if (follower_free(SP_BUSYO[i])) followers[n++] = SP_BUSYO[i];
  if (n > 0 && station_new_corps(e2, q, followers, n, morale, 0)) d.corps[slot2] = e2;
  B[shogun].appear_year = kShogunCame;
  for (int i = 0; i < n; ++i) B[followers[i]].appear_year = kShogunCame;
  season_show::wait(NOTICE_WAIT);
}
