// The list fillers: which records of the current province each command lists,
// and the colour class of every row (the last rule that matches wins).
#include <cstdio>
#include <cstring>

#include "commands/check_reasons.h"
#include "commands/list_rows.h"
#include "flow/command.h"
#include "ui/message.h"
#include "world/command_costs.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

// Castles of the province, first to last inclusive, within the table.
template <class F>
void each_castle_of(uint8_t province, F f) {
  // A province's castles are one run of consecutive numbers. An invalid province visits nothing,
  // and the castle test ends the loop at the table's end even if castle_last lies beyond it.
  if (!valid_province(province)) return;
  for (unsigned s = K[province].castle_first; s <= K[province].castle_last && valid_castle(s); ++s) f(uint16_t(s));
}

// The castle each filled link of castle s leads to.
template <class F>
void each_link_of(uint16_t s, F f) {
  // Links are stored in a form siro_numb must turn into a castle number; those that give no valid
  // castle are skipped.
  for (uint16_t link : S[s].links) {
    const uint16_t n = siro_numb(link);
    if (valid_castle(n)) f(n);
  }
}

// Clears the whole table, so rows past the new count hold NONE16 and draw as dashes. The flags
// name the columns a filler does not set itself; extra1 and extra2 are left alone.
void clear_rows(bool aux, bool amount) {
  for (LstEntry& r : LST) {
    r.id = NONE16;
    r.state = 0;
    if (aux) r.aux = 0;
    if (amount) r.amount = 0;
  }
}

// Rows beyond the table's 256 are not written.
LstEntry* next_row(int& count) { return count < LST_ROWS ? &LST[count++] : nullptr; }

// Goes last in a filler: it scrolls to the top, sets only the colour slots named and reports the
// row count to the window. A slot not named keeps the colour of an earlier list, so a filler must
// name each class it uses.
void finish(int count, std::initializer_list<std::pair<int, uint8_t>> colours) {
  LST_TOP = 0;
  for (auto [cls, code] : colours) LST_COL[cls] = code;
  if (ListViewNow) ListViewNow->SetListMax(count);
}

uint16_t clan_head(uint8_t clan) { return valid_clan(clan) ? D[clan].head : NONE16; }

// A corps in a castle of the player's that the player's clan does not list: one
// lent to another clan whose head serves there. It takes no command of the player's.
bool anothers_in_players_castle(uint16_t castle, uint16_t corps) {
  return S[castle].owner == USR && !clan_lists(USR, corps);
}

}  // namespace

void set_busyo_list() {
  clear_rows(true, true);
  // Castles are marked first and listed afterwards, so one reached over several links appears
  // once, and the rows follow castle number.
  for (SIRO_DATA& s : S) s.plan_mark = 0;
  each_castle_of(KUNI_CSR0, [](uint16_t s) {
    // Command 40 looks for generals of others: castles not the player's, in this province or one
    // link away from it. The other commands take the player's own castles in the province.
    if (COMMAND == 40) {
      if (S[s].owner != USR) S[s].plan_mark = 1;
      each_link_of(s, [](uint16_t n) {
        if (S[n].owner != USR) S[n].plan_mark = 1;
      });
    } else if (S[s].owner == USR) {
      S[s].plan_mark = 1;
    }
  });
  int count = 0;
  for (uint16_t s = 0; s < SIRO_MAX; ++s) {
    if (S[s].plan_mark != 1) continue;
    for (uint16_t k : S[s].garrison) {
      if (!valid_corps(k) || anothers_in_players_castle(s, k)) continue;
      for (int m = 0; m < CORPS_MEMBERS; ++m) {
        const uint16_t g = G[k].members[m];
        if (!valid_general(g)) continue;
        LstEntry* r = next_row(count);
        // This leaves the member loop only. The outer loops run on, but next_row keeps returning
        // null, so nothing more is written.
        if (!r) break;
        const BUSYO_DATA& b = B[g];
        r->id = g;
        // The first member is the corps commander; busyo_line turns this 1 into the role text.
        r->aux = m == 0 ? 1 : 0;
        // Each rule below can only raise the state to 1, so their order does not matter and one
        // match is enough to bar the general.
        const bool personal = COMMAND == 17 || COMMAND == 18 || COMMAND == 19 || COMMAND == 40;
        if (personal && b.status != 0) r->state = 1;
        if (COMMAND == 40 && G[k].home_clan != NONE8) r->state = 1;
        if (COMMAND == 19 && b.age < 45) r->state = 1;
        if (COMMAND == 12 && b.soldiers >= BUSYO_HEISI_MAX) r->state = 1;
        // Guns may not exceed the general's soldiers, nor 250 in stored units: 30 soldiers with 30
        // guns is full, and so is 300 soldiers with 250 guns.
        if (COMMAND == 13 && (b.guns >= b.soldiers || b.guns >= 250)) r->state = 1;
        if ((COMMAND == 18 || COMMAND == 19) && (G[k].flags & GF_SUBMITTED)) r->state = 1;
      }
    }
  }
  finish(count, {{0, LST_WHITE}, {1, LST_YELLOW}, {7, LST_RED}});
}

void set_siro_list() {
  // aux must start at zero because siro_line adds it to the level or provisions as a pending
  // order.
  clear_rows(true, false);
  int count = 0;
  each_castle_of(KUNI_CSR0, [&](uint16_t s) {
    if (S[s].owner != USR) return;
    LstEntry* r = next_row(count);
    if (!r) return;
    const SIRO_DATA& c = S[s];
    r->id = s;
    // Command 16 needs a corps in the castle and at least two generals there.
    if (COMMAND == 16 && (c.garrison[0] == NONE16 || siro_busyo(s) < 2)) r->state = 1;
    if (COMMAND == 24 && (c.phase_mark || c.level >= c.level_max)) r->state = 1;
    if (COMMAND == 25 && (c.covert_mark || c.provisions >= 100)) r->state = 1;
  });
  finish(count, {{0, LST_WHITE}, {1, LST_YELLOW}, {2, LST_RED}, {7, LST_RED}});
}

void set_siro_list2(uint16_t castle) {
  clear_rows(true, false);
  int count = 0;
  // An invalid castle skips the fill but still reaches finish, giving an empty list instead of the
  // previous one.
  if (valid_castle(castle))
    each_link_of(castle, [&](uint16_t n) {
      // The player's own castles are left out altogether, while unsuitable targets stay visible in
      // yellow.
      if (S[n].owner == USR) return;
      LstEntry* r = next_row(count);
      if (!r) return;
      r->id = n;
      // Command 54 also needs a corps in the target castle; 52 and 53 accept an empty one.
      if (S[n].covert_mark || S[n].relation != REL_OTHER || (COMMAND == 54 && S[n].garrison[0] == NONE16))
        r->state = 1;
    });
  finish(count, {{0, LST_WHITE}, {1, LST_YELLOW}, {2, LST_YELLOW}, {7, LST_RED}});
}

void set_gundan_list() {
  // Only id and state need clearing, since each row written below gets all its value columns.
  clear_rows(false, false);
  const uint16_t head = clan_head(USR);
  int count = 0;
  each_castle_of(KUNI_CSR0, [&](uint16_t s) {
    if (S[s].owner != USR) return;
    for (uint16_t k : S[s].garrison) {
      if (!valid_corps(k) || anothers_in_players_castle(s, k)) continue;
      LstEntry* r = next_row(count);
      // This ends the current castle only; later castles find the table full in the same way.
      if (!r) return;
      r->id = k;
      r->state = 0;
      r->aux = uint8_t(gund_busyo_su(k));
      r->amount = gund_gunji(k);
      r->extra1 = uint8_t(gund_chibou(k));
      r->extra2 = uint8_t(gund_seiji(k));
      const bool led_by_head = G[k].members[0] == head;
      switch (COMMAND) {
        case 29:
          // The later test wins: a castle with a full town and a phase mark ends as class 1. Both
          // classes draw yellow in this list, so only the stored number differs.
          if (S[s].town >= S[s].town_max) r->state = 2;
          if (S[s].phase_mark) r->state = 1;
          break;
        case 33: case 36: case 37: case 38: case 39: case 41: case 42:
          if (led_by_head) r->state = 1;
          break;
        case 40:
          // A filled third garrison slot bars the corps, as does being led by the clan's head.
          if (S[s].garrison[2] != NONE16) r->state = 1;
          if (led_by_head) r->state = 1;
          break;
        case 44:
          if (sakusen_chk(k) == 1) r->state = 1;
          break;
        case 52: case 53: case 54:
          if (bouryaku_chk(k) == 1) r->state = 2;
          break;
        default:
          break;
      }
      // Stands after the switch so that having acted overrides any other class: under command 52 a
      // corps without a target goes from 2 to 1.
      if (G[k].flags & GF_ACTED) r->state = 1;
    }
  });
  finish(count, {{0, LST_WHITE}, {1, LST_YELLOW}, {2, LST_YELLOW}, {7, LST_RED}});
}

void set_kuni_list() {
  clear_rows(false, false);
  // Old marks must go before new ones are set, as the listing below trusts plan_mark alone. Only
  // command 41 sets any, so other commands get an empty list.
  for (KUNI_DATA& k : K) k.plan_mark = 0;
  if (COMMAND == 41)
    each_castle_of(KUNI_CSR0, [](uint16_t s) {
      each_link_of(s, [](uint16_t n) {
        const uint8_t p = siro_to_kuni(n);
        if (valid_province(p)) K[p].plan_mark = 1;
      });
    });
  int count = 0;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    if (K[p].plan_mark != 1) continue;
    LstEntry* r = next_row(count);
    if (!r) break;
    r->id = p;
    // The current province can be marked through links between its own castles; it is listed but
    // barred. Sentiment must be above 30, so 30 is refused and 31 passes, and a province wholly
    // the player's is refused too.
    if (p == KUNI_CSR0 || K[p].sentiment <= 30 || sihai_ritu(p, USR) == 100) r->state = 1;
  }
  finish(count, {{0, LST_WHITE}, {1, LST_YELLOW}, {7, LST_RED}});
}

// ---- clan rows ------------------------------------------------------------------------

namespace {

// Code 0 lets the clan be chosen. Any other code becomes the row's state, from which
// sel_daimyo_list finds the message.
struct Judgement {
  uint8_t code;
  uint8_t colour;
};
constexpr Judgement kMayChoose{0, LST_WHITE};

bool negotiated(uint8_t n) { return D[n].diplomacy_mark != 0; }

// Here the first match decides, unlike the fillers' row rules, so the order of the tests fixes
// which reason the player reads when several apply.
Judgement judge_clan(uint8_t n) {
  const DAIMYO_DATA& me = D[USR];
  const DAIMYO_DATA& them = D[n];
  const uint32_t money = me.money;
  // Holds a border flag only under commands 33, 37 and 38, for which set_daimyo_list has just
  // rebuilt it; the other cases do not read it.
  const bool border = them.scratch != 0;
  // The price depends on the levels of both clans. It is refused only when above the money, so
  // having exactly the price is enough.
  auto both = [&](const uint16_t (&t)[CLAN_LEVEL_COUNT]) {
    return uint32_t(hiyou(t, me.level)) + hiyou(t, them.level);
  };
  switch (COMMAND) {
    case 33:
      if (!border) return {48, LST_RED};
      if (them.overlord != USR) return {47, LST_RED};
      if (negotiated(n)) return {49, LST_YELLOW};
      return kMayChoose;
    case 36:
      if (both(C36_HIYOU) > money) return {2, LST_RED};
      if (negotiated(n)) return {49, LST_YELLOW};
      return kMayChoose;
    case 37:
      if (!border) return {48, LST_RED};
      if (them.overlord == USR) return {50, LST_RED};
      // A clan that is its own overlord is independent; any other value at this point means it
      // serves a third clan.
      if (them.overlord != n) return {LST_CLAN_SERVES, LST_RED};
      // The division drops the remainder: with 1001 koku the player may approach a clan of up to
      // 500, and 501 is refused.
      if (me.koku / 2 < them.koku) return {33, LST_RED};
      if (both(C37_HIYOU) > money) return {2, LST_RED};
      if (negotiated(n)) return {49, LST_YELLOW};
      // Either lookup finding something is enough; code 54 is given only when both return NONE16.
      if (daimyo_domei(USR, n) != NONE16) return kMayChoose;
      if (daimyo_domei(USR, NONE8) != NONE16) return kMayChoose;
      return {54, LST_RED};
    case 38:
      if (!border) return {48, LST_RED};
      if (them.overlord != USR) return {47, LST_RED};
      if (me.koku / 3 < them.koku) return {33, LST_RED};
      // The two clans' corps are counted together, and a total of exactly CLAN_CORPS_MAX still
      // passes.
      if (gundan_su(USR) + gundan_su(n) > CLAN_CORPS_MAX) return {51, LST_RED};
      if (both(C38_HIYOU) > money) return {2, LST_RED};
      if (negotiated(n)) return {49, LST_YELLOW};
      return kMayChoose;
    case 39:
      if (daimyo_kankei2(n) == 0) return {52, LST_RED};
      if (money < hiyou(C39_HIYOU, me.level)) return {2, LST_RED};
      if (negotiated(n)) return {49, LST_YELLOW};
      return kMayChoose;
    default:
      return kMayChoose;
  }
}

}  // namespace

void set_daimyo_list() {
  if (!valid_clan(USR)) return;
  if (COMMAND == 33 || COMMAND == 37 || COMMAND == 38) {
    // This pass must finish before the border pass, or clearing a later clan would erase its flag.
    // It also refreshes each clan's koku, which the size tests of 37 and 38 read.
    for (uint8_t n = 0; n < DAIMYO_MAX; ++n) {
      setd_a_koku(n);
      D[n].scratch = 0;
    }
    for (uint16_t s = 0; s < SIRO_MAX; ++s) {
      if (S[s].owner != USR) continue;
      each_link_of(s, [](uint16_t n) {
        // A clan borders the player when one of its castles is linked from one of his. His own
        // clan may be flagged too, without effect, since its row is settled before judge_clan.
        if (valid_clan(S[n].owner)) D[S[n].owner].scratch = 1;
      });
    }
  }
  for (uint8_t n = 0; n < DAIMYO_MAX; ++n) {
    LstEntry& r = LST[n];
    // Resets the row but keeps extra2, which clan rows do not use.
    r = {NONE16, 0, 0, 0, LST_WHITE, r.extra2};
    if (D[n].head == NONE16) {
      r.state = LST_CLAN_GONE;
      r.extra1 = LST_RED;
      continue;
    }
    r.id = D[n].head;
    const unsigned rel = D[USR].relation[n];
    // Bands are 20 wide: 1 to 20 give 1, 21 to 40 give 2, 81 to 100 give 5, and higher values are
    // capped below. Zero is handled apart because the unsigned subtraction would wrap.
    r.aux = uint8_t(rel == 0 ? 1 : (rel - 1) / 20 + 1);
    if (r.aux > 5) r.aux = 5;
    r.amount = daimyo_kankei(n);
    // The own clan's nonzero state keeps it from being chosen, and skipping judge_clan keeps that
    // code in place.
    if (n == USR) {
      r.state = LST_CLAN_OWN;
      r.aux = 0;
      r.extra1 = LST_YELLOW;
      continue;
    }
    const Judgement j = judge_clan(n);
    r.state = j.code;
    r.extra1 = j.colour;
  }
}

uint8_t sel_daimyo_list(uint8_t row) {
  if (row >= DAIMYO_MAX) return 1;
  LstEntry& r = LST[row];
  if (r.state == 0) {
    r.state |= LST_CHOSEN;
    return 0;
  }
  char text[160];
  // These three codes lie outside the reason table and get their text here; the first also needs
  // both family names filled in.
  switch (r.state) {
    case LST_CLAN_SERVES: {
      const uint8_t lord = D[row].overlord;
      std::snprintf(text, sizeof text, "%6s家は、%6s家に従属しています", family_name(D[row].head).c_str(),
                    family_name(clan_head(lord)).c_str());
      break;
    }
    case LST_CLAN_GONE: std::snprintf(text, sizeof text, "既に滅亡しています"); break;
    case LST_CLAN_OWN: std::snprintf(text, sizeof text, "当家です"); break;
    default: std::snprintf(text, sizeof text, "%s", err_text(r.state)); break;
  }
  disp_err_msg(text);
  return 1;
}

uint16_t sakusen_chk(uint16_t corps) {
  if (!valid_corps(corps) || !valid_castle(G[corps].castle)) return 1;
  // Starts as true, so a castle with no valid links also gives 1: there is nothing to attack from
  // it.
  bool all_ours = true;
  each_link_of(G[corps].castle, [&](uint16_t n) {
    if (S[n].owner != USR) all_ours = false;
  });
  return all_ours ? 1 : 0;
}

uint16_t bouryaku_chk(uint16_t corps) {
  if (!valid_corps(corps) || !valid_castle(G[corps].castle)) return 1;
  bool target = false;
  each_link_of(G[corps].castle, [&](uint16_t n) {
    // One suitable castle is enough. The tests match those by which set_siro_list2 leaves a row
    // white for 52 and 53, so such a corps has a target to pick.
    if (S[n].owner != USR && S[n].covert_mark == 0 && S[n].relation == REL_OTHER) target = true;
  });
  return target ? 0 : 1;
}
