// The unit commands of the field battle: which of them a unit may use, how
// each is carried out on the grid, and the losses of a combat.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/battle_client.h"
#include "battle/battle_record.h"
#include "world/queries.h"
#include "world/text.h"

namespace {
// Decides what a unit may do and changes the armies accordingly. check_butai_com leaves its answer
// in BCOM_FLG, where 0 means allowed; run_but_com2 carries the command out, taking losses from
// calc_battle, which changes no general itself. Three tables must agree: BT gives a unit's general
// and cell, SJM the unit code in a cell, and BS the general's soldiers, spirit and post.
// place_unit and remove_unit write BT and SJM together, while the post in BS is left to their
// callers. After a blow the order is losses, wounds, then rout, as each step can cause the next.
bool on_board(int row, int col) { return row >= 0 && row < SJM_ROWS && col >= 0 && col < SJM_COLS; }

int64_t nonneg(int64_t v) { return v < 0 ? 0 : v; }

// Guns may not outnumber soldiers, so this has to follow any loss of soldiers.
void cap_guns(BS_DATA& e) { e.guns = std::min(e.guns, e.soldiers); }

// A reserve general who may take over a unit: unit 6, spirit left, not acted;
// the highest spirit, the first of equals; BT_NONE when none.
uint8_t best_reserve(int side) {
  uint8_t best = BT_NONE;
  for (int i = 0; i < BS_MAX; ++i) {
    const BS_DATA& e = BS[side][i];
    if (e.general == BS_NONE || e.unit != UNIT_RESERVE || e.spirit <= 0 || e.acted != 0) continue;
    if (best == BT_NONE || e.spirit > BS[side][best].spirit) best = uint8_t(i);
  }
  return best;
}

// format goes to snprintf with the name as its one argument, so it must hold exactly one string
// field. WIN_COL is back at 1 on return.
void name_message(BattleClient& c, const char* format, uint16_t general, int side) {
  if (K_LEVEL == 0) return;
  char text[160];
  std::snprintf(text, sizeof text, format, busyo_name(general).c_str());
  if (side == 1) WIN_COL = 2;
  c.kmsg_wait(text);
  WIN_COL = 1;
}
}  // namespace

// Returns a pointer into BS, so writing through it changes the general himself. Null covers a bad
// index, an empty post and an entry without a general.
BS_DATA* unit_leader(int side, int unit) {
  if (side < 0 || side > 1 || unit < 0 || unit >= BT_MAX) return nullptr;
  const uint8_t entry = BT[side][unit].entry;
  if (entry >= BS_MAX || BS[side][entry].general == BS_NONE) return nullptr;
  return &BS[side][entry];
}

// Does not clear the cell the unit came from. A caller moving a unit empties that cell first, or
// the unit would stand on the grid twice. Row and column are not checked here.
void place_unit(int side, int unit, uint8_t entry, int row, int col) {
  BT[side][unit].entry = entry;
  BT[side][unit].row = uint8_t(row);
  BT[side][unit].col = uint8_t(col);
  SJM[row][col] = unit_code(side, unit);
}

void remove_unit(int side, int unit) {
  BT_DATA& u = BT[side][unit];
  // The cell is emptied only if it still holds this unit, so another unit standing there is kept.
  if (on_board(u.row, u.col) && SJM[u.row][u.col] == unit_code(side, unit)) SJM[u.row][u.col] = BT_NONE;
  u.entry = u.row = u.col = BT_NONE;
}

// ---- which commands a unit may use -------------------------------------------------------

void BattleClient::make_move_map(int row, int col) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int r = row - 1 + i, c = col - 1 + j;
      uint8_t v = 3;
      // 0 is empty, 1 a unit of side 0, 2 a unit of side 1, 3 barred. Row 6 counts as barred, like
      // the cells beyond the edge.
      if (r >= 0 && r <= 5 && c >= 0 && c < SJM_COLS) v = SJM[r][c] == BT_NONE ? 0 : (SJM[r][c] < 128 ? 1 : 2);
      MM[i][j] = v;
    }
}

void BattleClient::check_butai_com(uint8_t code) {
  // A flag of 1 forbids the command. Starting from all forbidden, the early return for a missing
  // or acted general allows nothing.
  std::memset(BCOM_FLG, 1, sizeof BCOM_FLG);
  const int s = code / 128, k = code % 128;
  const BS_DATA* g = unit_leader(s, k);
  if (g == nullptr || g->acted) return;
  const BT_DATA& u = BT[s][k];
  if (k == UNIT_DETACHED) {
    if (u.col != 0) BCOM_FLG[UC_ADVANCE] = 0;
    if (u.col != 7) BCOM_FLG[UC_BACK] = 0;
    // The detached unit charges along its column, so an enemy anywhere in rows 1..5 of it is
    // enough.
    for (int r = 1; r <= 5; ++r)
      if (SJM[r][u.col] != BT_NONE && SJM[r][u.col] >= 128) BCOM_FLG[UC_CHARGE] = 0;
    return;
  }
  const uint8_t enemy = s == 0 ? 2 : 1;
  const int d = facing(s);
  make_move_map(u.row, u.col);
  // Read as nine cells in a row, index 4 is the unit, 4 + d the cell ahead, 1 + d and 7 + d the
  // diagonals ahead, and 4 - d the cell behind.
  const uint8_t* mm = &MM[0][0];
  if (mm[4 + d] == enemy) BCOM_FLG[UC_CHARGE] = 0;
  // Relies on the charge flag before low spirit takes it away below: a unit with spirit 30 or less
  // may still attack the enemy ahead of it.
  if (BCOM_FLG[UC_CHARGE] == 0 || mm[1 + d] == enemy || mm[7 + d] == enemy) BCOM_FLG[UC_ATTACK] = 0;
  // An enemy within attack reach rules out the advance.
  if (BCOM_FLG[UC_ATTACK] != 0 && mm[4 + d] != 3) BCOM_FLG[UC_ADVANCE] = 0;
  if (TENKI != TENKI_RAIN && g->guns > 0)
    BCOM_FLG[UC_GUNS] = (unit_exists(1 - s, k) || BCOM_FLG[UC_ATTACK] == 0) ? 0 : 1;
  if (g->spirit <= 30) BCOM_FLG[UC_CHARGE] = 1;
  // A change of general takes the unit one cell back, so it needs the same cell behind as a
  // fall-back, and a fit reserve general besides.
  if (mm[4 - d] != 3) BCOM_FLG[UC_BACK] = BCOM_FLG[UC_SWAP] = 0;
  if (best_reserve(s) == BT_NONE) BCOM_FLG[UC_SWAP] = 1;
}

// ---- the losses of a combat ----------------------------------------------------------------

// The arithmetic is 64-bit and (soldiers - guns) is never below 0: an attacker
// who brought his guns but only the one unit of soldiers fights with what he has.
FieldLoss BattleClient::calc_battle(int command, int side, int unit, int eside, int target) const {
  FieldLoss out;
  const BS_DATA* a = unit_leader(side, unit);
  const BS_DATA* t = target >= 0 && target < BT_MAX ? unit_leader(eside, target) : nullptr;
  if (a == nullptr || t == nullptr) return out;
  const int64_t mil = B[a->general].war;
  const int64_t sp = nonneg(a->spirit);
  const int64_t sol = a->soldiers, gun = a->guns;
  const int64_t esol = t->soldiers, esp = nonneg(t->spirit);
  const int64_t strength = nonneg(sol - gun);
  // War 80 and spirit 60 give (8 * 3 + 6) * 60 / 2 = 900.
  const int64_t k = ((mil / 10) * 3 + 6) * sp / 2;
  int64_t sl = 0, ml = 0, osl = 0, oml = 0;
  if (command == UC_ATTACK || command == UC_CHARGE) {
    const bool charge = command == UC_CHARGE;
    // With k = 900, 300 soldiers, 100 guns and a roll of 50, an attack costs the enemy 900 * 200 *
    // 100 / 3000000 + 1 = 7 soldiers, a charge 10. The loss is at least 1 but not more than he
    // has.
    sl = std::min(k * strength * (rnd(100) + 50) / (charge ? 2000000 : 3000000) + 1, esol);
    // Fewer survivors lose more spirit. When none survive, the division would be by zero, so the
    // whole spirit goes instead.
    if (esol > sl)
      ml = std::min(k * strength * (rnd(100) + 50) / ((esol - sl) * (charge ? 7000 : 9000)) + 1, esp);
    else
      ml = esp;
    if (charge) {
      osl = (rnd(100) + 50) * (esol - sl) / 20000 + 1;
      // A charging unit keeps at least one soldier (and a unit without any loses none).
      if (osl >= sol) osl = std::max<int64_t>(sol - 1, 0);
      oml = std::min((rnd(100) + 50) * (esol - sl) / 7000 + 1, sp);
      // A front unit's charge counts only against the enemy unit of its own number, and not with
      // spirit 30 or less. Otherwise neither side loses anything.
      if ((unit < UNIT_DETACHED && target != unit) || sp <= 30) sl = ml = osl = oml = 0;
    }
  } else if (command == UC_GUNS) {
    // The two branches join at 20 guns: 30 * 30 = 900, then 5 more for each further gun. Ten guns
    // give 400.
    const int64_t g = gun <= 20 ? (gun + 10) * (gun + 10) : 5 * (gun - 20) + 900;
    const int64_t p = g * (mil / 10 + 5) * sp;
    // The effect shrinks as NENDO rises: 1560 gives 186 of 200, and from 1716 on it stays at 30.
    const int64_t y = std::max<int64_t>(NENDO < 1746 ? 1746 - NENDO : 0, 30);
    const BT_DATA& ua = BT[side][unit];
    const BT_DATA& ut = BT[eside][target];
    // In the same row the distance is counted in columns; a target in another row counts as 2
    // away. An adjacent target in the same row therefore has reach 7.
    const int64_t dist = ua.row == ut.row ? std::abs(int(ua.col) - int(ut.col)) : 2;
    const int64_t reach = std::max<int64_t>(8 - dist, 0);
    sl = (rnd(100) + 50) * p * reach / 70000000;
    sl = sl * y / 200;
    if (TENKI == TENKI_FOG) sl /= 2;
    // The floor of 1 comes after the fog's halving, so a volley still hits someone; rain or a lack
    // of guns sets the result to zero below.
    sl = std::min(std::max<int64_t>(sl, 1), esol);
    ml = (rnd(100) + 50) * p * reach / 175000000 + 2 * reach;
    ml = ml * y / 200;
    if (TENKI == TENKI_FOG) ml /= 2;
    ml = std::min(ml, esp);
    if (TENKI == TENKI_RAIN || gun == 0) sl = ml = 0;
  }
  out.enemy_soldiers = uint32_t(sl);
  out.enemy_spirit = uint32_t(ml);
  out.own_soldiers = uint32_t(osl);
  out.own_spirit = uint32_t(oml);
  return out;
}

void BattleClient::fusyo_check(int side, int unit, uint32_t loss) {
  BS_DATA* g = unit_leader(side, unit);
  if (g == nullptr || g->split || g->soldiers >= BUSYO_HEISI_MAX / 2) return;
  // The caller has already taken the loss off, so it is added back to get the strength before the
  // blow.
  const uint32_t held = g->soldiers + loss;
  // Losing 10 of 100 gives 40. War 80 and intel 60 take off 8 and 6, and the general is hit if the
  // roll is below 26.
  int64_t x = int64_t(loss) * 400 / (held == 0 ? 1 : held);
  const BUSYO_DATA& b = B[g->general];
  if (b.war / 10 > x) return;
  x -= b.war / 10;
  if (b.intel / 10 > x) return;
  x -= b.intel / 10;
  if (rnd(119) >= x) return;
  // Spirit 0 makes run_but_com2 treat the unit as routed.
  g->spirit = 0;
  g->fate = 1;
  // For status 1, war 80 and intel 60 the limit is 150 - 24 - 6 = 120, against a roll of rnd(999).
  const int limit = (b.status == 1 ? 150 : 250) - 3 * (b.war / 10) - b.intel / 10;
  if (rnd(999) < limit) g->fate = 2;
}

// ---- carrying a command out ---------------------------------------------------------------

void BattleClient::run_but_com2(int s, int t, int e, uint16_t et, int command) {
  BS_DATA* g = unit_leader(s, t);
  if (g == nullptr) return;
  BT_DATA& u = BT[s][t];
  if (command == UC_ATTACK || command == UC_CHARGE || command == UC_GUNS) {
    const int target = et < BT_MAX ? int(et) : -1;
    BS_DATA* h = target >= 0 ? unit_leader(e, target) : nullptr;
    // Returns before acted is set, so a unit without a valid target keeps its turn.
    if (h == nullptr) return;
    FieldLoss l = calc_battle(command, s, t, e, target);
    const bool shown = BATTLE_WIND == 1;
    if (shown) disp_battle_wind(s, t, e, target, command);
    play_vbeep_kas(command == UC_ATTACK ? 3 : command == UC_CHARGE ? 4 : 5);
    if (shown && K_LEVEL != 0) BattleAnima(s, t, e, target, command);
    // The loss is capped at what is there, since the unsigned count would otherwise wrap round to
    // a huge army.
    h->soldiers = uint16_t(h->soldiers - std::min<uint32_t>(l.enemy_soldiers, h->soldiers));
    h->spirit = int16_t(std::max<int32_t>(h->spirit - int32_t(l.enemy_spirit), 0));
    g->soldiers = uint16_t(g->soldiers - std::min<uint32_t>(l.own_soldiers, g->soldiers));
    g->spirit = int16_t(std::max<int32_t>(g->spirit - int32_t(l.own_spirit), 0));
    cap_guns(*h);
    cap_guns(*g);
    // The strips show both generals as the blow left them.
    auto show_strips = [&] {
      if (!shown) return;
      // Side 0's general goes first, whichever side is attacking.
      disp_battle_sub(s == 0 ? u.entry : BT[e][target].entry, s == 0 ? BT[e][target].entry : u.entry);
      kmsg_wait();
    };
    show_strips();
    // A target left without guns by a volley falls into confusion and suffers a second, newly
    // rolled loss at half strength.
    if (command == UC_GUNS && h->guns == 0) {
      if (K_LEVEL != 0) {
        WIN_COL = 1;
        name_message(*this, "%12s部隊は、鉄砲攻撃で大混乱をおこした", h->general, 0);
      }
      ExOption[e][target] = 2;
      display_all_butai();
      l = calc_battle(command, s, t, e, target);
      h->soldiers = uint16_t(h->soldiers - std::min<uint32_t>(l.enemy_soldiers / 2, h->soldiers));
      h->spirit = int16_t(std::max<int32_t>(h->spirit - int32_t(l.enemy_spirit / 2), 0));
      cap_guns(*h);
      show_strips();
    }
    if (h->soldiers == 0) {
      // A unit shot down to nothing keeps one soldier, and spirit 0 sends it into the rout below.
      h->soldiers = 1;
      h->spirit = 0;
    }
    // Has to come before the rout test, because a wound also sets the spirit to 0.
    fusyo_check(e, target, l.enemy_soldiers);
    const BUSYO_DATA& hb = B[h->general];
    if (h->fate != 0) {
      if (K_LEVEL != 0) {
        const char* word = hb.status > 1 ? "退散" : h->fate == 1 ? "負傷" : "戦死";
        char text[160];
        std::snprintf(text, sizeof text, "%12sは、%4sしました", busyo_name(h->general).c_str(), word);
        if (e == 1) WIN_COL = 2;
        kmsg_wait(text);
        WIN_COL = 1;
      }
      if (h->fate == 2) add_dead_busyo(e, h->general);
    }
    if (h->spirit == 0) name_message(*this, "%12s部隊は、敗走しました", h->general, e);
    if (shown) erase_battle_wind();
    if (h->spirit == 0) {
      h->unit = UNIT_RESERVE;
      remove_unit(e, target);
      disp_butai_panel(e, target);
      // The shock to the rest of the side grows with the loss: a dead general of status 1 gives v
      // = 1 + 5 + 5 = 11, plus a roll. Generals below 20 spirit are spared.
      const int v = 1 + (hb.status == 1 ? 5 : 0) + (h->fate == 2 ? 5 : h->fate == 1 ? 3 : 0);
      for (BS_DATA& x : BS[e])
        if (x.general != BS_NONE && x.spirit >= 20) x.spirit = int16_t(std::max(x.spirit - (rnd(9) + v), 0));
      for (int k = 0; k < FRONT_UNITS; ++k) disp_butai_panel(e, k);
    }
    g->acted = 1;
    return;
  }
  if (command == UC_ADVANCE || command == UC_BACK) {
    const int col = u.col + (command == UC_ADVANCE ? facing(s) : -facing(s));
    // Set before the cell is tested, so a blocked move uses up the turn as well.
    g->acted = 1;
    // A unit moves only into an empty cell of the board.
    if (!on_board(u.row, col) || SJM[u.row][col] != BT_NONE) return;
    SJM[u.row][u.col] = BT_NONE;
    place_unit(s, t, u.entry, u.row, col);
    // all_units_move clears the flag to play one sound for the whole army.
    if (RunButaiCmdSoundFlag == 1) play_vbeep_kas(6);
    return;
  }
  if (command == UC_SWAP) {
    // The player picks the reserve general who takes over; the computer sends
    // the one with the most spirit.
    const uint8_t n = DW[s].clan == USR && valid_clan(USR) ? choose_reserve() : best_reserve(s);
    // Nothing has been changed yet, so a declined choice costs neither general his turn.
    if (n == BT_NONE) return;
    const int col = u.col - facing(s);
    g->unit = UNIT_RESERVE;
    g->acted = 1;
    BS[s][n].unit = uint8_t(t);
    BS[s][n].acted = 1;
    u.entry = n;
    disp_butai_panel(s, t);
    // With the cell behind occupied, the new general takes over where the unit stands.
    if (on_board(u.row, col) && SJM[u.row][col] == BT_NONE) {
      SJM[u.row][u.col] = BT_NONE;
      place_unit(s, t, n, u.row, col);
    }
    play_vbeep_kas(7);
  }
}
