// The seasonal events of mines, trade and castle building: a mine found,
// foreign ships in port, a better way of building castles, a mine exhausted.
#include <cstdio>

#include "season/events_common.h"
#include "ui/message.h"
#include "world/queries.h"

// Changes mines, guns, towns and castle levels by chance. The two mine events share mine_tries(),
// which draws provinces, announces each hit and hands the province and step to a lambda. Foreign
// ships go through this table in order, and the place in it sets the odds through port_weight(),
// so reordering the entries changes the chances. Sums are made in unsigned and capped before they
// are stored in bytes.
const uint8_t EV12_TBL[21] = {61, 60, 63, 67, 18, 37, 39, 52, 53, 58, 59, 64, 65, 66, 7, 11, 12, 13, 14, 15, 16};

namespace {

using namespace ev;

constexpr unsigned kMineMost = 250, kGunsMost = 250, kTownMost = 250, kCastleArtMost = 50;
constexpr unsigned kForeignGunLevel = 4;
constexpr int kLastProvince = KUNI_MAX - 1;

unsigned port_weight(int i) { return i < 4 ? 10 : i < 14 ? 5 : 1; }

// A tenth of the mine's maximum, at least 10.
unsigned mine_step(uint8_t p) {
  // A maximum of 180 gives 18; one of 40 gives 10.
  const unsigned d = K[p].mine_max / 10u;
  return d < 10 ? 10 : d;
}

// Tries 1 to 3 provinces drawn at random; each with a mine gets `change`.
template <class Change>
void mine_tries(int event, int music, const char* format, Change change) {
  if (rnd(99) >= 25) return;
  Scope scope(event);
  const int tries = rnd(2) + 1;
  for (int t = 0; t < tries; ++t) {
    const uint8_t p = uint8_t(rnd(kLastProvince));
    // A province without a mine uses up the try, so the event may end without a strike. The same
    // province can also be drawn twice.
    if (K[p].mine_max == 0) continue;
    scope.strike(music);
    std::snprintf(MBUFF, sizeof MBUFF, format, K[p].name);
    say();
    highlight(p);
    change(p, mine_step(p));
    season_show::wait(NOTICE_WAIT);
  }
}

}  // namespace

void event_mine_found() {
  mine_tries(EV_MINE_FOUND, EVENT_MUSIC_GOOD, "%4s国で、鉱山が発見されました", [](uint8_t p, unsigned d) {
    // Both values grow by one step taken from the old maximum: 100 of 180 becomes 118 of 198.
    const unsigned mine = K[p].mine + d, most = K[p].mine_max + d;
    K[p].mine = uint8_t(mine > kMineMost ? kMineMost : mine);
    K[p].mine_max = uint8_t(most > kMineMost ? kMineMost : most);
  });
}

void event_mine_exhausted() {
  mine_tries(EV_MINE_EXHAUSTED, EVENT_MUSIC_BAD, "%6s国の鉱山が、廃鉱になりました", [](uint8_t p, unsigned d) {
    // Once the maximum reaches 0, mine_tries() passes the province over, so a later find cannot
    // reopen it.
    K[p].mine_max = uint8_t(K[p].mine_max > d ? K[p].mine_max - d : 0);
    K[p].mine = uint8_t(K[p].mine > d ? K[p].mine - d : 0);
  });
}

void event_foreign_ships() {
  // Nothing comes before 1546. In 1560 c is 3: it opens the event on 3 draws in 100, then gives a
  // port of weight 10 30 in 1000.
  const int c = (int(NENDO) - 1541) / 5;
  if (c <= 0 || int(rnd(99)) >= c) return;
  Scope scope(EV_FOREIGN_SHIPS);
  for (int i = 0; i < int(sizeof EV12_TBL); ++i) {
    const uint8_t p = EV12_TBL[i];
    if (int(rnd(999)) >= c * int(port_weight(i))) continue;
    scope.strike(EVENT_MUSIC_GOOD);
    std::snprintf(MBUFF, sizeof MBUFF, "%6s国に、南蛮船が来港しました", K[p].name);
    say();
    highlight(p);
    if (K[p].gun_level < kForeignGunLevel) ++K[p].gun_level;
    each_castle(p, [](uint16_t s) {
      // Towns grow with the trade, up to the byte's safe limit.
      const unsigned most = S[s].town_max + rnd(4) + 1;
      S[s].town_max = uint8_t(most > kTownMost ? kTownMost : most);
      if (S[s].town < S[s].town_max) ++S[s].town;
      each_garrison_general(s, [](BUSYO_DATA& b) {
        unsigned guns = b.guns + rnd(4) + 1;
        if (guns > kGunsMost) guns = kGunsMost;
        // Guns stay within the general's soldiers, so a gain of 1 to 5 may be cut short.
        if (guns > b.soldiers) guns = b.soldiers;
        b.guns = uint16_t(guns);
      });
    });
    season_show::wait(NOTICE_WAIT);
  }
}

void event_castle_art() {
  if (rnd(99) >= 10) return;
  const uint8_t j = random_clan(true);
  if (j == NONE8) return;
  Scope scope(EV_CASTLE_ART);
  scope.strike(EVENT_MUSIC_GOOD);
  char family[7];
  std::snprintf(MBUFF, sizeof MBUFF, "%6s家の、築城法が進歩しました", clan_family(j, family));
  say();
  season_show::colour(j, season_show::kByControl);
  for (int s = 0; s < SIRO_MAX; ++s) {
    SIRO_DATA& r = S[s];
    if (r.owner != j || r.level_max == 1) continue;
    // The level rises before its maximum does; the last test pulls it back when the maximum is
    // already at its cap, as with 50 of 50.
    ++r.level;
    const unsigned most = r.level_max + rnd(2) + 1;
    r.level_max = uint8_t(most > kCastleArtMost ? kCastleArtMost : most);
    if (r.level > r.level_max) r.level = r.level_max;
  }
  season_show::wait(NOTICE_WAIT);
}
