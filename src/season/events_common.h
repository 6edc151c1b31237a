// What the seasonal events share: the window, music and closing of an event,
// the notices, the loss rule, and the changes several events make alike.
#pragma once
#include <cstdint>

#include "season/events.h"
#include "season/season_flow.h"
#include "season/season_show.h"
#include "world/queries.h"
#include "world/tables.h"

namespace ev {

// Map colour codes of a struck province and of its neighbours.
inline constexpr int STRUCK = 2, NEARBY = 3;

// One event from the moment its picture window is built. The first strike
// plays the event's music and shows the window; when the event ends after a
// strike it closes (message line cleared, map plain, the update's music
// again); the window goes in every case.
class Scope {
 public:
  explicit Scope(int event);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  // The first call plays the music and shows the window.
  void strike(int music);
  bool struck() const { return struck_; }

 private:
  bool struck_ = false;
};

// A province highlighted on the country map.
void highlight(uint8_t province, int code = STRUCK);
// The text in MBUFF (a leading general's name in its long form) on the
// message line, then the notice wait.
void say();
void say_wait();

// The loss rule: d = rnd(n) + base; the value drops by d when d is below it,
// else it becomes the floor.
template <class T>
void lose(T& value, uint16_t n, unsigned base, T floor) {
  const unsigned d = rnd(n) + base;
  value = d < value ? T(value - d) : floor;
}

// Single values scaled by a percentage, with the limits of kuni_stat_change
// and siro_stat_change.
void scale_koku(uint8_t province, unsigned pct);
void scale_mine(uint8_t province, unsigned pct);
void scale_mood(uint8_t province, unsigned pct);
void scale_level(uint16_t castle, unsigned pct);
void scale_food(uint16_t castle, unsigned pct);
void scale_town(uint16_t castle, unsigned pct);

// Each garrison general of the castle, in slot order.
template <class F>
void each_garrison_general(uint16_t castle, F f) {
  for (uint16_t corps : S[castle].garrison) {
    if (corps >= GUNDAN_MAX) continue;
    for (uint16_t b : G[corps].members)
      if (b < BUSYO_MAX) f(B[b]);
  }
}
// Each garrison general of every castle of the province.
template <class F>
void each_province_general(uint8_t province, F f) {
  for (unsigned c = K[province].castle_first; c <= K[province].castle_last && c < SIRO_MAX; ++c)
    each_garrison_general(uint16_t(c), f);
}
// Each castle of the province.
template <class F>
void each_castle(uint8_t province, F f) {
  for (unsigned c = K[province].castle_first; c <= K[province].castle_last && c < SIRO_MAX; ++c) f(uint16_t(c));
}

// The relation of a to b moved by delta, kept within 1..100, written both ways.
void relation_add(uint8_t a, uint8_t b, int delta);

// The living clans counted in index order: the k-th (from 0), 255 when none.
uint8_t nth_living_clan(unsigned k);
unsigned living_clans();
// A random living clan, the draw counted from 0 (or from 1).
uint8_t random_clan(bool from_one);

// Among the province's castles owned by the clan (255: any owner) with no
// garrison, the one of the largest defence bonus + level; the first on a tie;
// 0xFFFF when none.
uint16_t best_empty_castle(uint8_t province, uint8_t owner);

// The soldier rules of the generals of a corps an event makes: at least half
// the soldier cap, then at least a third of the province's kokudaka, then at
// most 500. With gun_floor the guns are raised to (year - 1546) / 5 + 1 when
// that is positive. Guns at most the soldiers.
void soldier_rules(BUSYO_DATA& b, uint8_t province, bool gun_floor);

// Castle owner set; an independents' castle names its band (its first
// garrison corps - 320), any other castle none.
void set_owner(uint16_t castle, uint8_t owner);
// The castle level raised by n, at most its maximum.
void raise_level(uint16_t castle, unsigned n);

// A corps record made ready: the leader in slot 0, the members after him,
// morale, no fatigue, its castle, no target, the flags; home clan none.
void init_corps(uint16_t corps, uint16_t castle, uint8_t morale, uint8_t flags);

// A free corps record filled with the generals (at most four, in slot
// order), made ready by init_corps, and stationed in the castle's garrison
// (third slot, then packed). False, changing nothing, when the castle's
// garrison is full.
bool station_new_corps(uint16_t corps, uint16_t castle, const uint16_t* generals, int n, uint8_t morale,
                       uint8_t flags);

// Whether the general's year of appearance has come (a general out of play
// never has).
bool appeared(const BUSYO_DATA& b);

// The family name of the clan's head as a text.
const char* clan_family(uint8_t clan, char (&out)[7]);

}  // namespace ev
