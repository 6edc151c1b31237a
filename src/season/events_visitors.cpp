// Famous visitors who improve the generals of the province they visit: a
// physician, a sword master, a master of the art of war, and books from the
// Ming and the Europeans. The visitors' names come from the content's role
// sheet, the one list of them the scenarios are checked against.
#include <cstdio>

#include "world/roles.h"
#include "season/events_common.h"
#include "ui/message.h"
#include "world/queries.h"

namespace {

using namespace ev;

// The sword masters, three for each period.
constexpr auto& EV22_TBL = roles::kSwordMasters;
constexpr int kLastProvince = KUNI_MAX - 1;
constexpr int kPlain = 4;

// The period of the visitors: 0 up to 1570, 1 up to 1590, 2 after.
int period() { return NENDO <= 1570 ? 0 : NENDO <= 1590 ? 1 : 2; }

// p = rnd(67); a visit needs a corps in the first garrison slot of one of its castles.
uint8_t visited_province() {
  const uint8_t p = uint8_t(rnd(kLastProvince));
  bool manned = false;
  each_castle(p, [&](uint16_t c) { manned = manned || S[c].garrison[0] != NONE16; });
  return manned ? p : NONE8;
}

template <class Name, class Raise>
void visit(int event, Name text, Raise raise) {
  if (rnd(99) >= 50) return;
  const uint8_t p = visited_province();
  if (p == NONE8) return;
  Scope scope(event);
  scope.strike(EVENT_MUSIC_GOOD);
  text(p);
  say();
  highlight(p);
  each_province_general(p, raise);
  season_show::wait(NOTICE_WAIT);
  highlight(p, kPlain);
}

void raise_ability(uint8_t& v) {
  const unsigned x = v + rnd(4) + 1;
  v = uint8_t(x > 200 ? 200 : x);
}

}  // namespace

void event_physician() {
  visit(
      EV_PHYSICIAN,
      [](uint8_t p) {
        std::snprintf(MBUFF, sizeof MBUFF, "名医の%10sが、%4s国を訪れました", roles::kPhysicians[period()],
                      K[p].name);
      },
      [](BUSYO_DATA& b) {
        const unsigned x = b.vigour + rnd(5) + 2;
        b.vigour = uint8_t(x > 99 ? 99 : x);
      });
}

void event_sword_master() {
  visit(
      EV_SWORD_MASTER,
      [](uint8_t p) {
        const int who = period() * 3 + rnd(2);
        std::snprintf(MBUFF, sizeof MBUFF, "剣聖の%10sが、%6s国を訪れました", EV22_TBL[who], K[p].name);
      },
      [](BUSYO_DATA& b) { raise_ability(b.war); });
}

void event_strategy_lecture() {
  visit(
      EV_STRATEGY_LECTURE,
      [](uint8_t p) {
        std::snprintf(MBUFF, sizeof MBUFF, "兵法家の%10sが、%6s国で兵法書を講じました",
                      roles::kScholars[period()], K[p].name);
      },
      [](BUSYO_DATA& b) { raise_ability(b.intel); });
}

void event_new_books() {
  visit(
      EV_NEW_BOOKS,
      [](uint8_t p) { std::snprintf(MBUFF, sizeof MBUFF, "%6s国に、明や南蛮の書物が渡来しました", K[p].name); },
      [](BUSYO_DATA& b) { raise_ability(b.politics); });
}
