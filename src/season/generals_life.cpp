// Time acting on the generals: aging, illness and death with the successor
// taking over the same record, the decline of the old, and the scheduled
// renamings of generals and rebuildings of castles.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "season/clan_services.h"
#include "season/rule_notice.h"
#include "season/season_rules.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

constexpr uint8_t kSpring = 0;
constexpr uint8_t kOldAge = 100;
constexpr int kNameBytes = 12, kCastleNameBytes = 6;

bool special(const BUSYO_DATA& b) { return b.status == 2 || b.status == 9; }

bool appeared(const BUSYO_DATA& b) { return b.appear_year != NONE8 && NENDO - 1500 >= b.appear_year; }

void lower(uint8_t& ability) {
  if (ability > 0) --ability;
}

// The old lose a point in each ability in the seasons of an odd age, and
// another when past their vigour.
void decline(BUSYO_DATA& b) {
  if (b.age % 2 == 0) return;
  if (b.age > 50) {
    lower(b.war);
    lower(b.politics);
    lower(b.intel);
  }
  if (b.age + 3 > b.vigour) {
    lower(b.war);
    lower(b.politics);
    lower(b.intel);
  }
}

// The notice of a text that begins with the general's 12-byte name.
void name_notice(const char* format, uint16_t general, bool chime) {
  char text[160];
  std::snprintf(text, sizeof text, format, busyo_name(general).c_str());
  ConvertName(text);
  rule_notice::show(text, chime);
}

// The castle of the corps' record, or none.
uint16_t corps_castle(uint16_t corps) { return valid_corps(corps) ? G[corps].castle : NONE16; }

// An independents' castle names its first garrison corps as its band.
void renew_band(uint16_t castle) {
  if (!valid_castle(castle)) return;
  SIRO_DATA& s = S[castle];
  const uint16_t first = s.garrison[0];
  s.band = s.owner == NONE8 && first >= INDEP_CORPS_FIRST && first <= INDEP_CORPS_LAST
               ? uint8_t(first - INDEP_CORPS_FIRST)
               : NONE8;
}

// The dead general's successor takes over his record, keeping his standing;
// a family member moves to the end of the heir list.
void succeed_in_record(uint16_t general, uint8_t clan) {
  BUSYO_DATA& b = B[general];
  const uint8_t status = b.status;
  new_busyo_create(general);
  b.status = status;
  name_notice("%12sが代わりに兵を引き継ぎます", general, false);
  if (status != 1 || !valid_clan(clan)) return;
  const uint16_t pos = yotugi_no(clan, general);
  if (pos == NONE16) {
    b.status = 0;
    return;
  }
  D[clan].heirs[pos] = NONE16;
  yotugi_shift(clan);
  D[clan].heirs[HEIRS_MAX - 1] = general;
  yotugi_shift(clan);
}

// The dead general leaves no successor: out of play, his corps dissolved when
// he was its last member (off the list that names it: a lent corps may stand in
// the castle of another clan), his soldiers and guns handed to the clan.
void die_without_successor(uint16_t general, uint8_t clan) {
  BUSYO_DATA& b = B[general];
  const uint16_t corps = b.corps;
  const uint16_t castle = corps_castle(corps);
  const uint32_t soldiers = b.soldiers, guns = b.guns;
  del_busyo(general);
  gund_busyo_sort(corps);
  if (G[corps].members[0] == NONE16) {
    del_gundan(gund_daim(corps), corps, castle);
    siro_gund_sort(castle);
    renew_band(castle);
  }
  redistribute(clan, soldiers, guns);
}

}  // namespace

uint16_t daim_busyo_su(uint8_t clan) {
  if (!valid_clan(clan)) return 0;
  uint16_t n = 0;
  for (uint16_t c : D[clan].corps) n = uint16_t(n + gund_busyo_su(c));
  return n;
}

void phase_161() {
  if (KISETU != kSpring) return;
  for (BUSYO_DATA& b : B) {
    if (special(b)) continue;
    if (appeared(b) && b.age < 255) ++b.age;
    if (b.corps == NONE16 && b.age >= kOldAge) {
      b.soldiers = b.guns = 0;
      b.appear_year = b.appear_province = b.appear_clan = NONE8;
    }
  }
}

void phase_162() {
  for (uint16_t i = 0; i < BUSYO_MAX; ++i) {
    BUSYO_DATA& b = B[i];
    if (special(b) || !valid_corps(b.corps)) continue;
    const unsigned chance = b.vigour > b.age ? 0 : unsigned(b.age - b.vigour) * 500 / 100;
    const bool dies = rnd(99) < chance || b.age == kOldAge;
    if (dies) {
      const uint16_t castle = corps_castle(b.corps);
      const uint8_t p = siro_to_kuni(castle);
      const uint8_t clan = valid_castle(castle) ? S[castle].owner : NONE8;
      rule_notice::highlight(p);
      name_notice("%12sが病のため死亡しました", i, true);
      if (heir_check(clan, i) == 0) {
        succeed_in_record(i, clan);
        rule_notice::plain(p);
      } else {
        name_notice("%12sの跡継ぎは、いませんでした", i, false);
        rule_notice::plain(p);
        die_without_successor(i, clan);
      }
    }
    decline(b);
  }
  rule_notice::clear();
}

void phase_163() {
  for (RB_NAM_DATA& e : RB_NAM) {
    if (!valid_general(e.general) || e.year > NENDO) continue;
    BUSYO_DATA& b = B[e.general];
    if (!valid_corps(b.corps)) continue;
    if (std::memcmp(b.family, e.old_name, kNameBytes) != 0) continue;
    if (rnd(100) >= 25) continue;
    const uint8_t p = siro_to_kuni(corps_castle(b.corps));
    rule_notice::highlight(p);
    const std::string now = ConvertName(busyo_name(e.general));
    const std::string then = ConvertName(rule_notice::field(e.new_name, kNameBytes));
    char text[160];
    std::snprintf(text, sizeof text, "%14sが名を改め、%14sと名乗りました", now.c_str(), then.c_str());
    rule_notice::show(text, true);
    rule_notice::plain(p);
    std::memcpy(b.family, e.new_name, kNameBytes);
    e.general = NONE16;
  }
  rule_notice::clear();
}

void phase_164() {
  for (RS_NAM_DATA& e : RS_NAM) {
    if (!valid_castle(e.castle) || e.year > NENDO) continue;
    SIRO_DATA& s = S[e.castle];
    if (std::memcmp(s.name, e.name, kCastleNameBytes) == 0) continue;
    if (rnd(100) >= 25) continue;
    const uint8_t p = siro_to_kuni(e.castle);
    rule_notice::highlight(p);
    char text[160];
    std::snprintf(text, sizeof text, "%6s城が取り壊され、%6s城が築かれました",
                  rule_notice::field(s.name, kCastleNameBytes).c_str(),
                  rule_notice::field(e.name, kCastleNameBytes).c_str());
    rule_notice::show(text, true);
    rule_notice::plain(p);
    std::memcpy(s.name, e.name, kCastleNameBytes);
    s.level_max = std::max(s.level_max, e.level_floor);
    s.town_max = std::max(s.town_max, e.town_floor);
    e.castle = NONE16;
  }
  rule_notice::clear();
}
