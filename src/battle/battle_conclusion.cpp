// The battle's conclusion: soldiers and guns back into the world, the
// attackers home or the defenders out (withdrawal, surrender, capture), the
// castle taken, and the screens refreshed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/battle_client.h"
#include "battle/battle_conclusion.h"
#include "flow/command.h"
#include "flow/main_steps.h"
#include "platform/msgbox.h"
#include "ui/question.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {
// A general's 12-byte name as shown.
struct ShownName {
  // The buffer starts zeroed, so the 12 copied bytes are followed by a terminator. An invalid
  // general leaves an empty string.
  char text[40] = {};
  explicit ShownName(uint16_t general) {
    if (valid_general(general)) std::memcpy(text, B[general].family, 12);
    ConvertName(text);
  }
};

// The leader is the general in the first member slot. An invalid corps gives NONE16, and an empty
// corps gives whatever that slot holds, so callers test the result with valid_general before using
// it as an index into B.
uint16_t leader_of(uint16_t corps) { return valid_corps(corps) ? G[corps].members[0] : NONE16; }

// Clears the corps's entry in the clan's list. An invalid clan (independents) or a corps that is
// not listed changes nothing, so callers need not test first.
void leave_list(uint8_t clan, uint16_t corps) {
  if (!valid_clan(clan)) return;
  const uint16_t pos = daim_gund(clan, corps);
  if (pos != NONE16) D[clan].corps[pos] = NONE16;
}

// Decides who keeps status 1 when his corps is broken up: a listed heir does, any other general of
// that status drops to 0.
bool is_heir(uint8_t clan, uint16_t general) {
  if (!valid_clan(clan)) return false;
  for (uint16_t h : D[clan].heirs)
    if (h == general) return true;
  return false;
}

// The stipend is stored in a byte, so the sum is capped at 250 before it is narrowed.
uint8_t capped_stipend(uint32_t value) { return uint8_t(std::min<uint32_t>(value, 250u)); }
}  // namespace

// ---- routes and look-ups ---------------------------------------------------------------------

uint16_t BattleClient::tairo_check(uint16_t a, uint16_t b) { return battle_route_closed(a, b) ? 1 : 0; }

// The tests run from cheapest to most special. Both castles are checked before any table is
// indexed, and the band and province rules are reached only when neither castle belongs to a clan.
bool battle_route_closed(uint16_t a, uint16_t b) {
  if (!valid_castle(b) || !valid_castle(a)) return true;
  // A typhoon closes only sea links. The link from a is searched for, since it carries both the
  // sea mark and the number of the castle it leads to.
  if (SYS_EVENT & SYS_EVENT_TYPHOON)
    for (uint16_t link : S[a].links)
      if (link != NONE16 && link_sea(link) && siro_numb(link) == b) return true;
  if (S[b].owner != S[a].owner) return true;
  // Only the last slot is tested for room, which counts on garrisons being filled from the front.
  if (S[b].garrison[CASTLE_SLOTS - 1] != NONE16) return true;
  // The owners are equal by now, so a valid clan here means both castles are that clan's and the
  // way is open.
  if (valid_clan(S[b].owner)) return false;
  const uint8_t province = siro_to_kuni(b);
  if (valid_province(province) && K[province].indep_mark != 0) return false;
  return S[a].band != S[b].band;
}

// The order of the links decides which refuge is preferred. The search is done anew for each
// corps, because the one before it may have filled the nearest castle.
uint16_t battle_refuge(uint16_t castle) {
  if (!valid_castle(castle)) return NONE16;
  for (uint16_t link : S[castle].links) {
    if (link == NONE16) continue;
    const uint16_t to = siro_numb(link);
    if (!battle_route_closed(castle, to)) return to;
  }
  return NONE16;
}

// Also finds room: called with NONE16 as the corps, it returns the first free attacker slot.
// NONE16 as the result means not found.
uint16_t BattleClient::egund_pos(uint16_t castle, uint16_t corps) {
  if (!valid_castle(castle)) return NONE16;
  for (uint16_t i = 0; i < CASTLE_SLOTS; ++i)
    if (S[castle].attackers[i] == corps) return i;
  return NONE16;
}

// Counts only castles with a corps in the first garrison slot. An owned but empty castle does not
// count, which matters to surrender_chance, where a leader of status 1 gives in only when at most
// one such castle is left.
uint16_t BattleClient::daim_siro_in_busyo(uint8_t clan) {
  uint16_t n = 0;
  for (const SIRO_DATA& s : S)
    if (s.owner == clan && s.garrison[0] != NONE16) ++n;
  return n;
}

// ---- write-back ------------------------------------------------------------------------------

void BattleClient::phase_89() {
  // Entries lie in groups of four per corps, as take_corps laid them out, so group g covers
  // entries 4*g to 4*g+3 and its first entry names the corps.
  for (int side = 0; side < 2; ++side) {
    for (int g = 0; g < 3; ++g) {
      if (!group_present(side, g)) continue;
      // The corps is read before anyone of it leaves play.
      const uint16_t corps = B[BS[side][4 * g].general].corps;
      for (int k = 0; k < 4; ++k) {
        const BS_DATA& e = BS[side][4 * g + k];
        if (!valid_general(e.general)) continue;
        BUSYO_DATA& b = B[e.general];
        // The survivors are added to what stayed in the record when take_general took his share.
        // With 100 soldiers and a rate of 60, 60 went out and 40 stayed; if 45 come back he has
        // 85. The sum is clamped to fit 16 bits.
        b.soldiers = uint16_t(std::min<uint32_t>(uint32_t(b.soldiers) + e.soldiers, 0xFFFFu));
        b.guns = uint16_t(std::min<uint32_t>(uint32_t(b.guns) + e.guns, 0xFFFFu));
        // A general never ends up with more guns than soldiers to carry them.
        if (b.guns > b.soldiers) b.guns = b.soldiers;
        if (e.fate == 1) {
          const int x = rnd(4) + 1;
          // Vigour stops at 1 instead of wrapping below zero: a loss of 3 turns 5 into 2, but 3 or
          // less into 1.
          b.vigour = b.vigour <= x ? 1 : uint8_t(b.vigour - x);
        } else if (e.fate == 2) {
          del_busyo(e.general);
        }
      }
      if (!valid_corps(corps)) continue;
      // The corps is sorted before its first slot is tested, so that an empty first slot can stand
      // for a corps with nobody left. Only then is it deleted, with the castle named for a
      // defender alone, as attackers hold no garrison slot there.
      gund_busyo_sort(corps);
      if (G[corps].members[0] == NONE16) del_gundan(gund_daim(corps), corps, side == DEF ? SIRO : NONE16);
    }
  }
  siro_gund_sort(SIRO);
}

// ---- moving corps out ------------------------------------------------------------------------

// A corps with nowhere to go breaks up: its generals leave the castle on their own.
void BattleClient::scatter_corps(uint16_t corps, uint8_t clan) {
  // Works through a reference to the member slot, so each general is taken out of the corps before
  // del_gundan removes the corps itself.
  for (uint16_t& m : G[corps].members) {
    const uint16_t general = m;
    if (!valid_general(general)) continue;
    BUSYO_DATA& b = B[general];
    m = NONE16;
    b.corps = NONE16;
    // Status 1 is kept only by the clan's heirs; the others become ordinary generals of status 0,
    // and only status 0 gets a stipend below.
    if (b.status == 1 && valid_clan(clan) && !is_heir(clan, general)) b.status = 0;
    // Must come before soldiers and guns are reset, since both count in the sum. War 70, intel 60,
    // politics 50, 100 soldiers and 20 guns make 300, and 300 / 20 gives a stipend of 15.
    b.stipend = b.status == 0 ? capped_stipend((uint32_t(b.war) + b.intel + b.politics + b.soldiers + b.guns) / 20u) : 0;
    b.soldiers = 1;
    b.guns = 0;
    char text[160];
    std::snprintf(text, sizeof text, "%12sは城から落ち延びました", ShownName(general).text);
    kmsg_wait(text);
  }
  del_gundan(gund_daim(corps), corps, NONE16);
  for (uint16_t& slot : S[SIRO].garrison)
    if (slot == corps) slot = NONE16;
  G[corps].castle = NONE16;
  G[corps].flags = 0;
}

// Tries the ways home in order and stops at the first move that succeeds. gundan_move is called
// only for a castle that passes the owner test, and a false result sends the search on.
void BattleClient::send_home(uint16_t corps) {
  const uint8_t clan = DW[ATK].clan;
  const uint16_t slot = egund_pos(SIRO, corps);
  // The attacker slot is cleared before the move, which is why the moves below name NONE16 as the
  // place the corps leaves.
  if (slot != NONE16) S[SIRO].attackers[slot] = NONE16;
  const uint16_t home = G[corps].castle;
  // Home only when it is still the clan's (or, for a corps lent to the clan, the
  // castle of its head, where it was lent into) and has room; else the first
  // linked castle of the clan with room; else the corps breaks up.
  const bool still_home = valid_castle(home) && (S[home].owner == clan ||
                                                 (G[corps].home_clan != NONE8 && home == head_castle(clan)));
  if (still_home && gundan_move(corps, NONE16, home)) return;
  // These are the links of the castle fought over, not of the corps's home, so the corps retreats
  // to a neighbour of the battlefield.
  for (uint16_t link : S[SIRO].links) {
    const uint16_t to = link == NONE16 ? NONE16 : siro_numb(link);
    if (valid_castle(to) && S[to].owner == clan && gundan_move(corps, NONE16, to)) return;
  }
  scatter_corps(corps, clan);
}

// Returns false both when no refuge exists and when the move is refused. The caller must then deal
// with the corps, which is still in the castle.
bool BattleClient::withdraw_garrison(uint16_t corps) {
  const uint16_t to = battle_refuge(SIRO);
  if (to == NONE16) return false;
  return gundan_move(corps, SIRO, to);
}

// The garrison corps is taken: who will not be taken dies, the rest flee.
void BattleClient::capture_corps(uint16_t corps) {
  const uint8_t clan = DW[DEF].clan;
  for (uint16_t& slot : S[SIRO].garrison)
    if (slot == corps) slot = NONE16;
  // The list entry goes while the corps still has its castle and members, before the loop and the
  // last lines below clear them.
  leave_list(gund_daim(corps), corps);
  for (int k = 0; k < CORPS_MEMBERS; ++k) {
    const uint16_t general = G[corps].members[k];
    if (!valid_general(general)) continue;
    BUSYO_DATA& b = B[general];
    char text[160];
    // Status 2 and above always leave play. The others do so more often the more loyal they are:
    // loyalty 85 gives a threshold of 3 * 8 = 24, and loyalty below 10 gives 0.
    if (b.status >= 2 || rnd(99) < 3 * (b.loyalty / 10)) {
      // The text alone differs: status 2 and 9 are reported as having withdrawn, the rest as dead
      // by their own hand. Both are deleted below.
      std::snprintf(text, sizeof text, (b.status == 2 || b.status == 9) ? "%12sは退散しました" : "%12sは切腹しました",
                    ShownName(general).text);
      kmsg_wait(text);
      del_busyo(general);
      continue;
    }
    G[corps].members[k] = NONE16;
    b.corps = NONE16;
    if (b.status == 1 && valid_clan(clan) && !is_heir(clan, general)) b.status = 0;
    // The same sum as in scatter_corps, again taken before the soldiers and guns are reset.
    b.stipend = b.status == 0 ? capped_stipend((uint32_t(b.war) + b.intel + b.politics + b.soldiers + b.guns) / 20u) : 0;
    b.soldiers = 1;
    b.guns = 0;
    std::snprintf(text, sizeof text, "%12sは城から落ち延びました", ShownName(general).text);
    kmsg_wait(text);
  }
  G[corps].castle = NONE16;
  G[corps].flags = 0;
}

// ---- surrender -------------------------------------------------------------------------------

int surrender_chance(uint16_t leader, uint8_t attacker, uint8_t defender, uint16_t defenderCastles) {
  // The leader indexes B unchecked, so the caller must pass a valid general. For a leader who is
  // not of status 1, loyalty 40 gives 5 * (20 - 4) = 80 and loyalty 90 gives 55.
  const BUSYO_DATA& b = B[leader];
  if (b.status != 1) return 5 * (20 - b.loyalty / 10);
  if (!valid_clan(attacker) || !valid_clan(defender)) return 0;
  const uint8_t p = uint8_t(D[defender].level * 4 + D[defender].prestige);
  const uint8_t q = uint8_t(D[attacker].level * 4 + D[attacker].prestige + 20);
  // A leader of status 1 holds out while his clan has another garrisoned castle. On the last one
  // the gap decides: defender level 2 and prestige 30 give 38, attacker level 3 and prestige 40
  // give 72, so the chance is 2 * 34 = 68.
  if (defenderCastles > 1) return 0;
  return q > p ? 2 * (q - p) : 0;
}

// Where a surrendering corps goes: a free attacker slot of the castle (the
// castle itself), else the home castle of an attacker not used yet that is the
// attacker's and has room; NONE16 when there is none.
uint16_t BattleClient::surrender_destination(uint16_t& freeSlot) {
  // freeSlot is meaningful only when the result is SIRO; with a home castle as the result it stays
  // NONE16.
  freeSlot = egund_pos(SIRO, NONE16);
  if (freeSlot != NONE16) return SIRO;
  for (uint16_t corps : S[SIRO].attackers) {
    if (!valid_corps(corps) || (G[corps].flags & GF_ASSIGNED)) continue;
    const uint16_t home = G[corps].castle;
    if (!valid_castle(home) || S[home].owner != DW[ATK].clan || siro_gundan(home) >= CASTLE_SLOTS) continue;
    // The flag marks this attacker's home as used, so the next surrendering corps is offered
    // another one. It works only because phase_8a clears the flag on the attackers before the
    // surrender stage.
    G[corps].flags |= GF_ASSIGNED;
    return home;
  }
  return NONE16;
}

void BattleClient::surrender_stage() {
  const uint8_t a = DW[ATK].clan, d = DW[DEF].clan;
  uint16_t garrison[CASTLE_SLOTS];
  // The loop runs over a copy, because accept_surrender clears garrison slots while it is under
  // way.
  std::memcpy(garrison, S[SIRO].garrison, sizeof garrison);
  for (uint16_t c : garrison) {
    if (!valid_corps(c)) continue;
    // Conditions on the attacker's side end the whole stage, as they would stop the next corps
    // too: independents take corps in only in a marked province, and a clan needs a free place in
    // its list and a free corps record. Conditions on the corps itself only skip that corps.
    if (!valid_clan(a) && !(valid_province(KUNI) && K[KUNI].indep_mark != 0)) return;
    if (valid_clan(a) && daim_gund(a, NONE16) == NONE16) return;
    const uint16_t n = emp_gund(a);
    if (n == NONE16) return;
    const uint16_t leader = leader_of(c);
    if (!valid_general(leader)) continue;
    if (valid_clan(a) && (B[leader].status == 2 || B[leader].status == 9)) continue;
    const int chance = surrender_chance(leader, a, d, valid_clan(d) ? daim_siro_in_busyo(d) : 0);
    // The roll is shifted up by one, so a chance of 0 is never met and a chance of 100 or more
    // cannot fail on a roll up to 99.
    if (int(rnd(99)) + 1 > chance) continue;
    uint16_t freeSlot = NONE16;
    const uint16_t dest = surrender_destination(freeSlot);
    if (dest == NONE16) continue;
    char text[160];
    std::snprintf(text, sizeof text, "%12s軍団は降伏しました", ShownName(leader).text);
    // Only a player who is attacking is asked. Any answer but 1 leaves the corps in the garrison,
    // where phase_8a captures it afterwards.
    if (a == USR && K_LEVEL != 0) {
      McSelectYN box(this, nullptr, nullptr);
      box.Set(text, 427, 428, 429, 430);
      if (box.Execute() != 1) continue;
    } else {
      kmsg_wait(text);
    }
    accept_surrender(c, n, dest, freeSlot);
  }
}

void BattleClient::accept_surrender(uint16_t c, uint16_t n, uint16_t dest, uint16_t freeSlot) {
  const uint8_t a = DW[ATK].clan, d = DW[DEF].clan;
  // The old clan is looked up before the swap, since afterwards record c holds the free record's
  // data.
  const uint8_t listed = gund_daim(c);
  // The whole corps moves into the free record n and c takes the empty one. From here on the
  // people are in n, while the old clan's list and the garrison still name c and are cleaned up
  // below.
  std::swap(G[c], G[n]);
  if (valid_clan(a)) {
    const uint16_t pos = daim_gund(a, NONE16);
    if (pos != NONE16) D[a].corps[pos] = n;
  }
  leave_list(listed, c);
  for (uint16_t& slot : S[SIRO].garrison)
    if (slot == c) slot = NONE16;
  // Tested on n, as the swap has already happened: does the defending clan's own head lead this
  // corps?
  const bool headsCorps = valid_clan(d) && G[n].members[0] == D[d].head;
  // Of the old flags only GF_SUBMITTED survives. GF_ASSIGNED keeps surrender_destination from
  // offering the newcomer's castle as a home.
  G[n].flags = uint8_t((G[n].flags & GF_SUBMITTED) | GF_ASSIGNED);
  if (headsCorps) G[n].flags |= GF_SUBMITTED;
  G[n].home_clan = NONE8;
  // A corps that joins on the spot sits in an attacker slot, so occupy_castle moves it into the
  // garrison with the victors.
  if (dest == SIRO) {
    S[SIRO].attackers[freeSlot] = n;
    G[n].castle = SIRO;
  } else {
    gundan_move(n, NONE16, dest);
  }
  for (uint16_t general : G[n].members) {
    if (!valid_general(general)) continue;
    BUSYO_DATA& b = B[general];
    b.corps = n;
    // The stipend is worked out before the soldiers are halved. A sum of 300 under a clan of level
    // 3 gives 300 * 4 / 40 = 30. Under independents there is none.
    b.stipend = valid_clan(a) ? capped_stipend(uint16_t((uint32_t(b.war) + b.intel + b.politics + b.soldiers + b.guns) *
                                                        uint32_t(D[a].level + 1)) / 40u)
                              : 0;
    b.loyalty = uint8_t(rnd(50) + 50);
    // Halving rounds up, so 5 become 3 and a single soldier stays 1.
    b.soldiers = uint16_t((b.soldiers + 1) / 2);
    b.guns = uint16_t((b.guns + 1) / 2);
    if (b.guns > b.soldiers) b.guns = b.soldiers;
    if (b.status == 1) b.status = 0;
  }
}

// ---- occupation ------------------------------------------------------------------------------

void BattleClient::occupy_castle() {
  SIRO_DATA& s = S[SIRO];
  // The history shows every castle taken as fallen, also one its garrison
  // gave up before the siege's rounds.
  BattleHistory.castle_fell = 1;
  const uint8_t a = DW[ATK].clan, d = DW[DEF].clan;
  // Each attacker takes the garrison slot of the same number, or the first free one if that is
  // held. The old garrison must be gone by now, or there may be no room.
  for (int i = 0; i < CASTLE_SLOTS; ++i) {
    const uint16_t corps = s.attackers[i];
    if (corps == NONE16) continue;
    s.attackers[i] = NONE16;
    if (s.garrison[i] == NONE16)
      s.garrison[i] = corps;
    else
      for (uint16_t& slot : s.garrison)
        if (slot == NONE16) {
          slot = corps;
          break;
        }
  }
  // The taken castle becomes the home of everyone in it.
  for (uint16_t corps : s.garrison)
    if (valid_corps(corps)) G[corps].castle = SIRO;
  // Sorted before the band is read, because the band is derived from the first garrison slot.
  siro_gund_sort(SIRO);
  s.owner = a;
  // A castle left without a garrison belongs to no band.
  s.band = (!valid_clan(a) && valid_corps(s.garrison[0])) ? uint8_t(s.garrison[0] - INDEP_CORPS_FIRST) : NONE8;
  if (s.provisions == 0) s.provisions = 10;
  if (s.level == 0) s.level = 1;
  if (valid_clan(a) && valid_clan(d)) {
    // Relations drop by 10 but not below 1, so 45 becomes 35 and 8 becomes 1. The attacker's value
    // is written to both sides, which keeps the two tables equal.
    const uint8_t r = D[a].relation[d] > 10 ? uint8_t(D[a].relation[d] - 10) : uint8_t(1);
    D[a].relation[d] = r;
    D[d].relation[a] = r;
  }
  // These follow the change of owner, as do the province's rulers below, so that they work from
  // the new holder.
  setd_a_koku(a);
  setd_a_koku(d);
  if (valid_province(KUNI)) set_kuni_sihai(uint8_t(KUNI));
}

// ---- outcome ---------------------------------------------------------------------------------

void BattleClient::phase_8a() {
  char text[160];
  uint16_t garrison[CASTLE_SLOTS];
  // A copy, since corps leave the garrison slots while the branches below walk through them.
  std::memcpy(garrison, S[SIRO].garrison, sizeof garrison);
  if (K_STATUS == KS_ATK_WITHDRAW) {
    std::snprintf(text, sizeof text, "%8sは退却しました", DW[ATK].name);
    kmsg_wait(text);
    uint16_t attackers[CASTLE_SLOTS];
    std::memcpy(attackers, S[SIRO].attackers, sizeof attackers);
    for (uint16_t corps : attackers)
      if (valid_corps(corps)) send_home(corps);
  } else if (K_STATUS == KS_DEF_WITHDRAW) {
    std::snprintf(text, sizeof text, "%8sは退却しました", DW[DEF].name);
    kmsg_wait(text);
    for (uint16_t corps : garrison) {
      if (!valid_corps(corps) || withdraw_garrison(corps)) continue;
      // No way out: the corps is taken with the castle.
      if (K_LEVEL != 0) ::MessageBox(GetHandle(), "退路がありません", "", MB_OK);
      capture_corps(corps);
    }
    occupy_castle();
  } else if (K_STATUS == KS_DEF_BEATEN) {
    const uint8_t d = DW[DEF].clan;
    auto flee = [&](uint16_t corps) {
      const uint16_t leader = leader_of(corps);
      // A corps that finds no refuge says nothing and stays in the castle for the later steps.
      if (!withdraw_garrison(corps)) return;
      std::snprintf(text, sizeof text, "%12s軍団は退却しました", ShownName(leader).text);
      kmsg_wait(text);
    };
    // The order gives the scarce places in the refuges to the clan's head first, then to leaders
    // of status 1, then to the others. The sgund_pos tests skip corps that have already left.
    if (valid_clan(d)) {
      for (uint16_t corps : garrison)
        if (sgund_pos(SIRO, corps) != NONE16 && leader_of(corps) == D[d].head) flee(corps);
      for (uint16_t corps : garrison) {
        const uint16_t leader = leader_of(corps);
        if (sgund_pos(SIRO, corps) != NONE16 && valid_general(leader) && B[leader].status == 1) flee(corps);
      }
    }
    for (uint16_t corps : garrison) {
      const uint16_t leader = leader_of(corps);
      if (sgund_pos(SIRO, corps) == NONE16 || !valid_general(leader)) continue;
      // About half of the rest get away; leaders of status 9 do not try.
      if (B[leader].status != 9 && rnd(100) <= 50) flee(corps);
    }
    for (uint16_t corps : S[SIRO].attackers)
      if (valid_corps(corps)) G[corps].flags &= uint8_t(~GF_ASSIGNED);
    surrender_stage();
    // The garrison is read again, so that corps which fled or surrendered are not captured as
    // well.
    std::memcpy(garrison, S[SIRO].garrison, sizeof garrison);
    for (uint16_t corps : garrison)
      if (valid_corps(corps)) capture_corps(corps);
    occupy_castle();
  }
  // The attackers of an undecided battle go home too: nothing is left in the
  // castle's attacker slots for the march to fight over again.
  if (K_STATUS != KS_ATK_WITHDRAW) {
    // After an occupation the attacker slots are already empty, so this finds corps only when the
    // castle was not taken.
    uint16_t attackers[CASTLE_SLOTS];
    std::memcpy(attackers, S[SIRO].attackers, sizeof attackers);
    for (uint16_t corps : attackers)
      if (valid_corps(corps)) send_home(corps);
  }
  TWindow* frame = GetParent();
  if (frame && frame->IsWindow()) {
    const TRect r = frame->GetWindowRect();
    // Without SWP_NOSIZE the zero width and height take effect: the frame is shrunk at its own
    // corner, keeping its place in the stacking order.
    frame->SetWindowPos(0, r.left, r.top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// ---- screens ---------------------------------------------------------------------------------

void BattleClient::phase_8b() {
  // Nothing is redrawn when the player had no part in the battle or there is no main window.
  if (K_LEVEL == 0 || MainWin == nullptr) return;
  SCREEN_MODE = 0;
  disp_senryaku();
  disp_amap_wind();
  if (CommandScreen.kuni_put && valid_province(KUNI)) CommandScreen.kuni_put(KUNI, COM_KUNI_CURSOR);
  siro_stat0_set(USR);
  SCREEN_MODE = 1;
  // The province cursor is lent to the battle's province for the drawing and given back only after
  // the wait, so the player's own choice survives.
  const uint8_t saved = KUNI_CSR0;
  KUNI_CSR0 = uint8_t(KUNI);
  disp_senryaku();
  disp_smap();
  kmsg_wait();
  KUNI_CSR0 = saved;
}
