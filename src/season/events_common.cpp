// The framework every seasonal event follows, and the changes several make alike.
#include "season/events_common.h"

#include <cstring>

#include "flow/command.h"
#include "season/season_flow.h"
#include "season/season_show.h"
#include "ui/message.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace ev {
namespace {

// Gives the seasonal events their shared frame and their bounded changes to the tables. A Scope
// builds the picture window, shows it on the first strike and restores the screen when it ends,
// while say() sends the text left in MBUFF to the message line. The other functions pick clans and
// castles, scale or raise values within limits, and set up corps. For a new corps the order is
// record, generals, garrison, and then set_owner() by the caller.
constexpr unsigned kSoldiersMost = 500;

template <class T>
T clamp_pct(unsigned value, unsigned pct, unsigned lo, unsigned hi) {
  // Fractions are dropped: 7 at 80 percent gives 5. The upper limit is applied last and wins over
  // the lower one, so koku with a maximum of 0 becomes 0, not 1.
  unsigned v = value * pct / 100;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return T(v);
}

}  // namespace

Scope::Scope(int event) {
  if (event_hooks().build) event_hooks().build(event);
}

Scope::~Scope() {
  if (struck_) {
    season_show::message("");
    season_show::colour(USR, season_show::kPlain);
    season_show::music(KOUSHIN_MUSIC);
  }
  if (event_hooks().destroy) event_hooks().destroy();
}

void Scope::strike(int music) {
  // Event loops call strike() for each hit; this keeps the music from starting again.
  if (struck_) return;
  struck_ = true;
  season_show::music(music);
  if (event_hooks().show) event_hooks().show();
}

void highlight(uint8_t province, int code) {
  if (valid_province(province) && CommandScreen.kuni_put) CommandScreen.kuni_put(province, code);
}

void say() {
  // The name is converted inside MBUFF, so the buffer must hold the finished text before the call.
  if (CheckString(MBUFF)) ConvertName(MBUFF);
  season_show::message(MBUFF);
}

void say_wait() {
  say();
  season_show::wait(NOTICE_WAIT);
}

void scale_koku(uint8_t p, unsigned pct) {
  K[p].koku = clamp_pct<uint16_t>(K[p].koku, pct, 1, K[p].koku_max);
}
void scale_mine(uint8_t p, unsigned pct) {
  // A province without a mine keeps none.
  K[p].mine = K[p].mine_max ? clamp_pct<uint8_t>(K[p].mine, pct, 1, K[p].mine_max) : 0;
}
void scale_mood(uint8_t p, unsigned pct) { K[p].sentiment = clamp_pct<uint8_t>(K[p].sentiment, pct, 0, 100); }
void scale_level(uint16_t c, unsigned pct) {
  // A castle whose maximum is 0 is held at level 1.
  S[c].level = clamp_pct<uint8_t>(S[c].level, pct, 1, S[c].level_max ? S[c].level_max : 1);
}
void scale_food(uint16_t c, unsigned pct) { S[c].provisions = clamp_pct<uint8_t>(S[c].provisions, pct, 1, 100); }
void scale_town(uint16_t c, unsigned pct) {
  S[c].town = clamp_pct<uint8_t>(S[c].town, pct, 1, S[c].town_max ? S[c].town_max : 1);
}

void relation_add(uint8_t a, uint8_t b, int delta) {
  if (!valid_clan(a) || !valid_clan(b)) return;
  // Signed arithmetic lets a large loss go below zero before the clamp: 3 with -10 becomes 1.
  int v = D[a].relation[b] + delta;
  if (v < 1) v = 1;
  if (v > 100) v = 100;
  // The value of a towards b replaces that of b towards a, even if the two differed.
  D[a].relation[b] = D[b].relation[a] = uint8_t(v);
}

unsigned living_clans() {
  unsigned n = 0;
  for (int c = 0; c < DAIMYO_MAX; ++c) n += clan_alive(c);
  return n;
}

uint8_t nth_living_clan(unsigned k) {
  // k counts down on living clans only: with clans 0 and 3 alive, k = 1 gives 3.
  for (int c = 0; c < DAIMYO_MAX; ++c)
    if (clan_alive(c) && k-- == 0) return uint8_t(c);
  return NONE8;
}

uint8_t random_clan(bool from_one) {
  const unsigned n = living_clans();
  if (n == 0) return NONE8;
  const unsigned k = rnd(uint16_t(n - 1)) + (from_one ? 1 : 0);
  // Counting from 1, the k-th living clan is the one at place k - 1.
  return nth_living_clan(from_one ? k - 1 : k);
}

uint16_t best_empty_castle(uint8_t province, uint8_t owner) {
  uint16_t best = NONE16;
  int best_value = -1;
  each_castle(province, [&](uint16_t c) {
    // NONE8 switches the owner test off; it does not mean castles without an owner.
    if (owner != NONE8 && S[c].owner != owner) return;
    if (S[c].garrison[0] != NONE16) return;
    const int v = S[c].defence + S[c].level;
    if (v > best_value) best = c, best_value = v;
  });
  return best;
}

void soldier_rules(BUSYO_DATA& b, uint8_t province, bool gun_floor) {
  unsigned soldiers = b.soldiers;
  if (soldiers < BUSYO_HEISI_MAX / 2u) soldiers = BUSYO_HEISI_MAX / 2u;
  // The order decides: koku 1200 raises a general to at least 400 soldiers, koku 1800 asks for 600
  // and the cap below brings it to 500.
  if (valid_province(province) && soldiers < K[province].koku / 3u) soldiers = K[province].koku / 3u;
  if (soldiers > kSoldiersMost) soldiers = kSoldiersMost;
  b.soldiers = uint16_t(soldiers);
  if (gun_floor) {
    // Division rounds toward zero, so 1542 to 1550 all give 1; 1560 gives 14 / 5 + 1 = 3.
    const int g = (int(NENDO) - 1546) / 5 + 1;
    if (g > 0 && b.guns < g) b.guns = uint16_t(g);
  }
  // Comes last, since both the soldier cap and the gun floor can leave more guns than men.
  if (b.guns > b.soldiers) b.guns = b.soldiers;
}

void set_owner(uint16_t castle, uint8_t owner) {
  SIRO_DATA& s = S[castle];
  s.owner = owner;
  const uint16_t first = s.garrison[0];
  // The castle's first corps must already be in the garrison, or the band comes out wrong.
  s.band = owner == NONE8 && first >= INDEP_CORPS_FIRST && first <= INDEP_CORPS_LAST ? uint8_t(first - INDEP_CORPS_FIRST)
                                                                                    : NONE8;
}

void raise_level(uint16_t castle, unsigned n) {
  unsigned v = S[castle].level + n;
  if (v > S[castle].level_max) v = S[castle].level_max;
  // A level already above the maximum is left alone, not lowered: 18 of 20 raised by 5 gives 20,
  // but 22 of 20 stays 22.
  if (v > S[castle].level) S[castle].level = uint8_t(v);
}

void init_corps(uint16_t corps, uint16_t castle, uint8_t morale, uint8_t flags) {
  GUNDAN_DATA& g = G[corps];
  g.morale = morale;
  g.fatigue = 0;
  g.castle = castle;
  g.target = NONE16;
  g.flags = flags;
  g.home_clan = NONE8;
}

bool station_new_corps(uint16_t corps, uint16_t castle, const uint16_t* generals, int n, uint8_t morale,
                       uint8_t flags) {
  // Tested before anything is written, so a refusal leaves the record and the generals untouched.
  if (!valid_corps(corps) || !valid_castle(castle) || siro_gundan(castle) >= CASTLE_SLOTS) return false;
  GUNDAN_DATA& g = G[corps];
  for (int i = 0; i < CORPS_MEMBERS; ++i) g.members[i] = i < n ? generals[i] : NONE16;
  // The corps starts without a castle, as gundan_move() is told it comes from nowhere.
  init_corps(corps, NONE16, morale, flags);
  for (int i = 0; i < n && i < CORPS_MEMBERS; ++i) B[generals[i]].corps = corps;
  return gundan_move(corps, NONE16, castle);
}

bool appeared(const BUSYO_DATA& b) { return b.appear_year != NONE8 && b.appear_year + 1500u <= NENDO; }

const char* clan_family(uint8_t clan, char (&out)[7]) {
  std::memset(out, 0, sizeof out);
  // Six bytes are copied into seven zeroed ones, so the text is terminated even when the name
  // fills them. Without a valid clan or head it is empty.
  if (valid_clan(clan) && valid_general(D[clan].head)) std::memcpy(out, B[D[clan].head].family, 6);
  return out;
}

}  // namespace ev

void kuni_stat_change(uint8_t province, uint16_t koku, uint16_t mine, uint16_t mood) {
  if (!valid_province(province)) return;
  ev::scale_koku(province, koku);
  ev::scale_mine(province, mine);
  ev::scale_mood(province, mood);
}

void siro_stat_change(uint16_t castle, uint16_t level, uint16_t food, uint16_t town) {
  if (!valid_castle(castle)) return;
  ev::scale_level(castle, level);
  ev::scale_food(castle, food);
  ev::scale_town(castle, town);
}
