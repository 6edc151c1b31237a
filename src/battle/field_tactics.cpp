// The computer's side of a field battle: its formation and the posting of its
// generals, and its move in every round.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/battle_client.h"
#include "world/queries.h"
#include "world/text.h"

namespace {
// Plays a side that the user does not lead. phase_8631 ranks the generals by power, picks a
// formation and mans its posts. phase_8642 makes the move of a round: it refills empty front
// units, lets the front units act, handles the detached unit, rests the idle and checks for the
// end. The small queries above them read BS, BT and SJM and give the distances, threats and
// comparisons on which the commands depend. The acted flag ties the stages of a move together, as
// a general who has it set is passed over by the later ones.
constexpr uint8_t kNone = BT_NONE;

// The enemy units in the cells of rows 1..5 given by the row offsets and one
// column, as grid codes of the other side; calls f(unit) for each.
template <class F>
void enemies_in(int side, int row, int col, int fromRow, int toRow, F f) {
  // Rows 0 and 6, where detached units ride, are left out, and a column off the board yields
  // nothing, so callers may pass col + 2 unchecked. A code of 130 is unit 2 of side 1.
  if (col < 0 || col >= SJM_COLS) return;
  for (int r = row + fromRow; r <= row + toRow; ++r) {
    if (r < 1 || r > 5) continue;
    const uint8_t code = SJM[r][col];
    if (code != BT_NONE && code / 128 == 1 - side) f(code % 128);
  }
}

int16_t spirit_of(int side, int unit) {
  const BS_DATA* e = unit_leader(side, unit);
  return e ? e->spirit : 0;
}

void side_message(BattleClient& c, int side, const char* text) {
  if (K_LEVEL == 0) return;
  if (side == 1) WIN_COL = 2;
  c.kmsg_wait(text);
  WIN_COL = 1;
}
}  // namespace

// ---- measures -------------------------------------------------------------------------------

uint64_t BattleClient::busyo_power(int side, int entry) const {
  const BS_DATA& e = BS[side][entry];
  if (e.general == BS_NONE || !valid_general(e.general)) return 0;
  // War 150, 1000 soldiers, 200 guns and spirit 60 give 15 * 1200 * 60 = 1080000. Negative spirit
  // counts as 0, as it would turn into a huge number in unsigned arithmetic. A general without
  // spirit thus has no power, whatever his numbers.
  return uint64_t(B[e.general].war / 10) * (uint64_t(e.soldiers) + e.guns) * uint64_t(std::max<int>(e.spirit, 0));
}

uint64_t BattleClient::side_force(int side) const {
  uint64_t sum = 0;
  for (int i = 0; i < BS_MAX; ++i) sum += busyo_power(side, i);
  return sum;
}

// 0 means a has at least one and a half times b's force, 2 that it has two thirds or less, and 1
// lies between. Against 100, a force of 150 gives 0, 67 gives 1 and 66 gives 2. Whole products
// avoid rounding.
int BattleClient::yuuretu(int a, int b) const {
  const uint64_t pa = side_force(a), pb = side_force(b);
  if (2 * pa >= 3 * pb) return 0;
  if (3 * pa > 2 * pb) return 1;
  return 2;
}

int BattleClient::yuuretu2(int a, int b) const {
  const uint64_t pa = side_force(a), pb = side_force(b);
  return pa > pb ? 0 : pa < pb ? 2 : 1;
}

// ---- queries --------------------------------------------------------------------------------

uint16_t BattleClient::max_bs(int side) const {
  uint16_t best = BS_NONE;
  for (int i = 0; i < BS_MAX; ++i) {
    const BS_DATA& e = BS[side][i];
    // Candidates are rested reserves with spirit left. The highest spirit wins, and the lower
    // entry on a tie.
    if (e.general == BS_NONE || e.unit != UNIT_RESERVE || e.acted != 0 || e.spirit <= 0) continue;
    if (best == BS_NONE || e.spirit > BS[side][best].spirit) best = uint16_t(i);
  }
  return best;
}

// Unlike max_bs this ranks by power and ignores acted. A reserve whose power is 0 is not returned.
uint8_t BattleClient::yobi(int side) const {
  uint8_t best = kNone;
  uint64_t most = 0;
  for (int i = 0; i < BS_MAX; ++i) {
    const BS_DATA& e = BS[side][i];
    if (e.general == BS_NONE || e.unit != UNIT_RESERVE) continue;
    const uint64_t p = busyo_power(side, i);
    if (p > most) most = p, best = uint8_t(i);
  }
  return best;
}

// An enemy unit around counts whatever its spirit: one with none left still
// holds its cell. -1 when none stands around.
int BattleClient::ene_seni_max(int side, int unit) const {
  const BT_DATA& u = BT[side][unit];
  int best = -1;
  for (int dc = -1; dc <= 1; ++dc)
    enemies_in(side, u.row, u.col + dc, -1, 1, [&](int k) { best = std::max<int>(best, spirit_of(1 - side, k)); });
  return best;
}

int BattleClient::ene_seni_min(int side, int unit) const {
  const BT_DATA& u = BT[side][unit];
  int best = -1;
  for (int dc = -1; dc <= 1; ++dc)
    enemies_in(side, u.row, u.col + dc, -1, 1, [&](int k) {
      const int sp = spirit_of(1 - side, k);
      if (best < 0 || sp < best) best = sp;
    });
  return best;
}

// Looks at the three cells of the column ahead. A unit of side 0 in row 3, column 5 sees rows 2 to
// 4 of column 4; enemies beside or behind it do not count.
uint8_t BattleClient::ene_min_butai(int side, int unit) const {
  const BT_DATA& u = BT[side][unit];
  uint8_t best = kNone;
  enemies_in(side, u.row, u.col + facing(side), -1, 1, [&](int k) {
    if (best == kNone || spirit_of(1 - side, k) < spirit_of(1 - side, best)) best = uint8_t(k);
  });
  return best;
}

// 0 means a swap is worthwhile, 1 that it is not. The reserve must have at least 10 more spirit:
// for a unit with 35, a reserve with 45 will do and one with 44 will not. In both end columns the
// answer is 1.
uint8_t BattleClient::btchg_chk(int side, int unit) const {
  const BT_DATA& u = BT[side][unit];
  if (u.col == 0 || u.col == 7) return 1;
  const uint8_t y = yobi(side);
  if (y == kNone) return 1;
  return spirit_of(side, unit) + 10 > BS[side][y].spirit ? 1 : 0;
}

uint8_t BattleClient::btbak_chk(int side, int unit) const {
  const BT_DATA& u = BT[side][unit];
  return u.col == 0 || u.col == 7 ? 1 : 0;
}

// 0 means the opposing unit of the same number is within gun range. Range grows by one column per
// 15 guns from a base of 2: 45 guns reach 5 columns, and 60 or more reach the limit of 6.
uint8_t BattleClient::btlen_chk(int side, int unit) const {
  if (!unit_exists(1 - side, unit)) return 1;
  const BS_DATA* g = unit_leader(side, unit);
  const int range = std::min(g ? g->guns / 15 + 2 : 2, 6);
  return std::abs(int(BT[side][unit].col) - int(BT[1 - side][unit].col)) > range ? 1 : 0;
}

// Measures the threat of stepping forward: the strongest enemy two columns ahead, who would face
// the unit after one step. 0 means no such enemy with any power, which callers take as a clear
// way.
uint64_t BattleClient::zensin_chk(int side, int unit) const {
  const BT_DATA& u = BT[side][unit];
  if (side == 0 ? u.col <= 1 : u.col >= 6) return 0;
  uint64_t most = 0;
  enemies_in(side, u.row, u.col + 2 * facing(side), -1, 1, [&](int k) {
    most = std::max(most, busyo_power(1 - side, BT[1 - side][k].entry));
  });
  return most;
}

void BattleClient::bttep_sub(int side, int unit, int& command, uint8_t& target) const {
  const BS_DATA* g = unit_leader(side, unit);
  const BS_DATA* h = unit_leader(1 - side, unit);
  if (g == nullptr || h == nullptr) return;
  // Firing is preferred while the unit is fresh or ahead in guns or spirit. A tired one tries a
  // swap, then a step back, and fires when neither is possible.
  if (g->spirit >= 40 || g->guns > h->guns || g->spirit > h->spirit) {
    command = UC_GUNS, target = uint8_t(unit);
  } else if (btchg_chk(side, unit) == 0) {
    command = UC_SWAP;
  } else if (btbak_chk(side, unit) == 0) {
    command = UC_BACK;
  } else {
    command = UC_GUNS, target = uint8_t(unit);
  }
}

void BattleClient::sel_atkcom(int side, int unit, int& command, uint8_t& target) {
  if (ene_seni_min(side, unit) < 0) return;
  uint8_t t = ene_min_butai(side, unit);
  if (t == kNone) return;
  // A weakest enemy with spirit over 40 is no easy prey, so the unit directly opposite is taken
  // instead if it stands in the next column, for instance side 0 in column 5 and side 1 in 4.
  if (spirit_of(1 - side, t) > 40 && unit_exists(1 - side, unit)) {
    const int col0 = side == 0 ? BT[side][unit].col : BT[1 - side][unit].col;
    const int col1 = side == 0 ? BT[1 - side][unit].col : BT[side][unit].col;
    if (col0 == col1 + 1) t = uint8_t(unit);
  }
  target = t;
  uint32_t value[3];
  for (int c = UC_ATTACK; c <= UC_GUNS; ++c) value[c] = calc_battle(c, side, unit, 1 - side, t).enemy_spirit;
  // Picks the command that costs the enemy most spirit. On a tie the later one wins: 12, 12, 9
  // gives the charge, and three equal values give the guns.
  for (int c = UC_ATTACK; c <= UC_GUNS; ++c)
    if (value[c] >= value[(c + 1) % 3] && value[c] >= value[(c + 2) % 3]) command = c;
}

// ---- formation and posting --------------------------------------------------------------------

void BattleClient::phase_8631(int side) {
  struct Rank {
    uint8_t entry;
    uint64_t power;
  } rank[BS_MAX];
  for (int i = 0; i < BS_MAX; ++i)
    rank[i] = BS[side][i].general != BS_NONE ? Rank{uint8_t(i), busyo_power(side, i)} : Rank{kNone, 0};
  // Sorts by falling power. The test for kNone is needed because a general with power 0 would
  // otherwise not move ahead of an empty entry, which also has 0.
  for (int i = 0; i < BS_MAX - 1; ++i)
    for (int j = i + 1; j < BS_MAX; ++j)
      if (rank[i].entry == kNone || rank[i].power < rank[j].power) std::swap(rank[i], rank[j]);
  const uint64_t top = rank[0].power;
  uint64_t low = 0;
  for (int i = 1; i <= 4; ++i)
    if (rank[i].entry != kNone) low = rank[i].power;
  int f;
  // low is the weakest of the best five generals. Powers of 900, 700 and 500 count as even, since
  // 900 is below 2 * 500, and get a formation from the first draw. An uneven side takes the second
  // draw, except that an attacker with the clearly weaker force answers the defender's formation,
  // which must already be set.
  if (top < 2 * low)
    f = rnd(2);
  else if (side == DEF || yuuretu(ATK, DEF) != 2)
    f = rnd(1) + 3;
  else
    f = XJIN[std::min<uint8_t>(DW[DEF].formation, 4)];
  DW[side].formation = uint8_t(f);
  if (K_LEVEL != 0) {
    char text[160];
    std::snprintf(text, sizeof text, "%6sは[%8s]を敷きました", DW[side].name, JIN_NAME[f]);
    WIN_COL = 2;
    kmsg_wait(text);
    WIN_COL = 1;
  }

  jin_map_set(f, DW[side].generals);
  for (int k = 0; k < FRONT_UNITS; ++k)
    for (int j = 0; j < 3; ++j)
      if (JIN_MAP_WRK[k][j] == 1) {
        place_unit(side, k, kNone, k + 1, side == 0 ? 5 + j : 2 - j);
        BT[side][k].entry = kNone;  // manned below
      }
  auto post = [&](int k, uint8_t entry) {
    BT[side][k].entry = entry;
    BS[side][entry].unit = uint8_t(k);
  };
  if (side == DEF) {
    int n = 0;
    for (int d = 0; d < FRONT_UNITS; ++d) {
      const int k = side == 0 ? COM_JIN_POS[f][d] : 4 - COM_JIN_POS[f][d];
      if (BT[side][k].row != BT_NONE && n < BS_MAX && rank[n].entry != kNone) post(k, rank[n++].entry);
    }
  } else {
    const int other = 1 - side;
    for (int k = 0; k < FRONT_UNITS; ++k) BT[0][k].mark = BT[1][k].mark = 0;
    const bool inferior = yuuretu(ATK, DEF) == 2;
    // From the strongest down, each general is set opposite an enemy unit not yet taken. Against
    // enemies of 500, 300 and 100 the first one faces the 500, or the 100 when his side is
    // inferior. Where no enemy is left to match he takes the first free post, or stays in reserve.
    for (int n = 0; n < FRONT_UNITS; ++n) {
      if (rank[n].entry == kNone) continue;
      int best = -1;
      for (int i = 0; i < FRONT_UNITS; ++i) {
        const uint8_t e = BT[other][i].mark == 1 ? kNone : BT[other][i].entry;
        if (e == kNone || BT[side][i].row == BT_NONE) continue;
        const uint64_t pe = busyo_power(other, e);
        if (best < 0 || (!inferior && pe > busyo_power(other, BT[other][best].entry)) ||
            (inferior && pe < busyo_power(other, BT[other][best].entry)))
          best = i;
      }
      int place = best;
      if (best >= 0) {
        BT[other][best].mark = 1;
      } else {
        for (int i = 0; i < FRONT_UNITS && place < 0; ++i)
          if (BT[side][i].row != BT_NONE && BT[side][i].mark == 0) place = i;
        if (place < 0) continue;  // he stays in reserve
      }
      post(place, rank[n].entry);
      BT[side][place].mark = 1;
      // Needed when the post was taken without a match: a later general could otherwise be matched
      // to this row and displace him.
      BT[other][place].mark = 1;
    }
  }
  // A post nobody took is no unit.
  for (int k = 0; k < FRONT_UNITS; ++k)
    if (BT[side][k].entry == kNone && BT[side][k].row != BT_NONE) {
      SJM[BT[side][k].row][BT[side][k].col] = BT_NONE;
      BT[side][k].row = BT[side][k].col = BT_NONE;
    }
  move_all_butai(0);
}

// ---- the computer's move --------------------------------------------------------------------

void BattleClient::phase_8642(int F) {
  const int E = 1 - F;
  char text[160];
  std::snprintf(text, sizeof text, "%6sの攻撃", DW[F].name);
  side_message(*this, F, text);
  for (int s = 0; s < 2; ++s) {
    for (BS_DATA& e : BS[s]) e.acted = 0;
    for (int32_t& x : ExOption[s]) x = -1;
  }
  draw_field();

  // Refill the empty front units from the reserve.
  for (int i = 0; i < FRONT_UNITS; ++i) {
    const int t = JIN_XPOS[F == 0 ? i : 6 + i] - 1;
    if (unit_exists(F, t)) continue;
    // No unit enters while an enemy in its own or a neighbouring row stands within two columns of
    // the edge. The refill sets acted, so the newcomer takes no action and gets no rest this move.
    bool blocked = false;
    for (int k = t - 1; k <= t + 1; ++k)
      if (k >= 0 && k < FRONT_UNITS && unit_exists(E, k) && (F == 0 ? BT[E][k].col >= 6 : BT[E][k].col <= 1))
        blocked = true;
    const int col = F == 0 ? 7 : 0;
    if (blocked || SJM[t + 1][col] != BT_NONE) continue;
    const uint16_t g = max_bs(F);
    if (g == BS_NONE) continue;
    BS[F][g].unit = uint8_t(t);
    BS[F][g].acted = 1;
    place_unit(F, t, uint8_t(g), t + 1, col);
    disp_butai_panel(F, t);
    move_all_butai(1);
  }

  // The front units act, those facing the weakest enemies first.
  struct Turn {
    uint8_t unit, key;
  } order[FRONT_UNITS];
  // The key is the spirit of the opposing unit if it is at most one column away, else 255. Keys
  // 30, 255 and 12 thus act in the order 12, 30, 255, with empty places last.
  for (int t = 0; t < FRONT_UNITS; ++t) {
    order[t] = {kNone, 255};
    if (!unit_exists(F, t)) continue;
    order[t].unit = uint8_t(t);
    if (unit_exists(E, t) && std::abs(int(BT[F][t].col) - int(BT[E][t].col)) <= 1)
      order[t].key = uint8_t(spirit_of(E, t) & 0xFF);
  }
  for (int p = 0; p < FRONT_UNITS - 1; ++p)
    for (int q = p + 1; q < FRONT_UNITS; ++q)
      if (order[q].unit != kNone && (order[p].unit == kNone || order[p].key > order[q].key))
        std::swap(order[p], order[q]);

  for (const Turn& turn : order) {
    const int t = turn.unit;
    if (t == kNone) continue;
    BS_DATA* gp = unit_leader(F, t);
    if (gp == nullptr || gp->acted) continue;
    const uint8_t ge = BT[F][t].entry;
    BS_DATA& g = *gp;
    int command = UC_NONE;
    uint8_t target = kNone;
    const int m = ene_seni_max(F, t);
    const int sp = g.spirit;
    if (m >= 0) {
      // In contact, a unit fights if it has 50 spirit, 40 unless its status is 1, or is no more
      // than 5 behind the strongest enemy around. With status 1, 45 fights against 48 but against
      // 55 tries to swap or fall back first.
      if (sp >= 50 || (B[g.general].status != 1 && sp >= 40) || sp + 5 >= m)
        sel_atkcom(F, t, command, target);
      else if (btchg_chk(F, t) == 0)
        command = UC_SWAP;
      else if (btbak_chk(F, t) == 0)
        command = UC_BACK;
      else
        sel_atkcom(F, t, command, target);
    } else if (F == DEF) {
      const bool canFire = unit_exists(E, t) && g.guns > 0 && TENKI != TENKI_RAIN;
      // A defender in an end column leaves it freely when the way is clear. Facing a threat, a
      // tired unit can at most use bttep_sub, while a fresh one advances if the enemy has already
      // moved this round (JUN 1) and otherwise fires.
      if (btbak_chk(F, t) == 1) {
        if (zensin_chk(F, t) == 0)
          command = UC_ADVANCE;
        else if (sp < 50) {
          if (canFire) bttep_sub(F, t, command, target);
        } else if (JUN == 1)
          command = UC_ADVANCE;
        else if (canFire)
          bttep_sub(F, t, command, target);
      } else if (canFire) {
        bttep_sub(F, t, command, target);
      } else if (sp < 50) {
        if (btchg_chk(F, t) == 0)
          command = UC_SWAP;
        else if (btbak_chk(F, t) == 0)
          command = UC_BACK;
      } else if (zensin_chk(F, t) == 0 && yuuretu2(F, E) == 0) {
        command = UC_ADVANCE;
      }
    } else {
      if (sp < 40) {
        if (btchg_chk(F, t) == 0)
          command = UC_SWAP;
        else if (btbak_chk(F, t) == 0)
          command = UC_BACK;
      } else if (TENKI != TENKI_RAIN && g.guns > 0 && unit_exists(E, t)) {
        // ROUND counts from 0, so for the first five rounds an attacker fires whenever he is in
        // range. After that he presses on, and fires only when a threat lies ahead and he moves
        // first.
        if (ROUND < 5)
          command = btlen_chk(F, t) == 0 ? UC_GUNS : UC_ADVANCE;
        else
          command = (zensin_chk(F, t) == 0 || JUN == 1) ? UC_ADVANCE : UC_GUNS;
        if (command == UC_GUNS) target = uint8_t(t);
      } else {
        const uint64_t z = zensin_chk(F, t);
        const bool enemyGuns = TENKI != TENKI_RAIN && unit_exists(E, t) && unit_leader(E, t)->guns > 0;
        // Without a shot of his own he holds back only early in the battle, when moving first,
        // against an enemy ahead with at least half his power and no usable guns opposite.
        if (z == 0 || JUN == 1 || enemyGuns || ROUND >= 5 || z < busyo_power(F, ge) / 2) command = UC_ADVANCE;
      }
    }
    // With no enemy in its own or the neighbouring rows, resting or retreating gains nothing, so
    // the unit marches on.
    if ((command == UC_NONE || command == UC_BACK || command == UC_SWAP) && !unit_exists(E, t) &&
        (t == 0 || !unit_exists(E, t - 1)) && (t == 4 || !unit_exists(E, t + 1)))
      command = UC_ADVANCE;
    if (command <= UC_GUNS && (target == kNone || !unit_exists(E, target))) {
      target = kNone;
      command = UC_NONE;
    }
    if (K_LEVEL != 0 && command <= UC_GUNS) {
      static const char* const kWords[3] = {"%12sの攻撃", "%12sの突撃", "%12sの鉄砲攻撃"};
      std::snprintf(text, sizeof text, kWords[command], busyo_name(g.general).c_str());
      side_message(*this, F, text);
      const uint8_t own = unit_code(F, t), aim = unit_code(E, target);
      xor_butai_panel(own);
      xor_butai_panel(aim);
      kmsg_wait();
      xor_butai_panel(own);
      xor_butai_panel(aim);
    }
    run_but_com2(F, t, E, target == kNone ? NO_TARGET : target, command);
    g.acted = 1;
    // With a draw of 50 and recovery 20, stepping back restores 100 * 20 / 200 + 1 = 11 spirit and
    // standing still 7; an advance at war 150 gives 7. Fighting and swapping leave gain at -1. The
    // gain goes to the general who led when the command was chosen, up to spirit_max.
    int gain = -1;
    if (command == UC_ADVANCE)
      gain = B[g.general].war / 20;
    else if (command == UC_BACK)
      gain = (rnd(100) + 50) * g.recovery / 200 + 1;
    else if (command == UC_NONE)
      gain = (rnd(100) + 50) * g.recovery / 300 + 1;
    if (gain >= 0) g.spirit = int16_t(std::min<int>(g.spirit + gain, g.spirit_max));
    disp_butai_panel(F, t);
    move_all_butai(1);
  }

  // The detached unit.
  if (!unit_exists(F, UNIT_DETACHED)) {
    // Unless its force is clearly inferior, the side keeps back the reserve with the most spirit
    // and sends the next one, so a single reserve stays home. A unit sent out here does not charge
    // until a later move.
    uint16_t g = max_bs(F);
    if (g != BS_NONE && yuuretu(F, E) != 2) {
      BS[F][g].acted = 1;  // the best reserve stays back
      g = max_bs(F);
    }
    const int row = F == 0 ? 0 : 6, col = F == 0 ? 7 : 0;
    if (g != BS_NONE && TENKI != TENKI_FOG && SJM[row][col] == BT_NONE) {
      BS[F][g].unit = UNIT_DETACHED;
      place_unit(F, UNIT_DETACHED, uint8_t(g), row, col);
      move_all_butai(1);
    }
  } else {
    BT_DATA& d = BT[F][UNIT_DETACHED];
    // The weakest enemy in the rider's own column is preferred, but if he has more than 40 spirit,
    // or none is there, the weakest anywhere is chosen. With 55 in the column and 30 elsewhere he
    // heads for the 30.
    int target = -1;
    for (int k = 0; k < FRONT_UNITS; ++k)
      if (unit_exists(E, k) && BT[E][k].col == d.col && (target < 0 || spirit_of(E, k) < spirit_of(E, target)))
        target = k;
    if (target < 0 || spirit_of(E, target) > 40)
      for (int k = 0; k < FRONT_UNITS; ++k)
        if (unit_exists(E, k) && (target < 0 || spirit_of(E, k) < spirit_of(E, target))) target = k;
    if (target >= 0) {
      BS_DATA& dg = BS[F][d.entry];
      if (BT[E][target].col == d.col) {
        const uint8_t aim = unit_code(E, target);
        if (K_LEVEL != 0) {
          display_butai(d.row, d.col, unit_code(F, UNIT_DETACHED), 0);
          std::snprintf(text, sizeof text, "%12sの突撃", busyo_name(dg.general).c_str());
          side_message(*this, F, text);
          xor_butai_panel(aim);
          kmsg_wait();
          xor_butai_panel(aim);
        }
        run_but_com2(F, UNIT_DETACHED, E, uint16_t(target), UC_CHARGE);
        if (!unit_exists(E, target)) move_all_butai(1);
        // A charge ends the detachment. dg refers to the BS entry, so the general can still be
        // returned to the reserve after his unit has left the grid, and acted denies him the rest
        // below.
        ride_off(F);
        remove_unit(F, UNIT_DETACHED);
        dg.unit = UNIT_RESERVE;
        dg.acted = 1;
      } else {
        const int col = d.col + (BT[E][target].col > d.col ? 1 : -1);
        if (SJM[d.row][col] == BT_NONE) {
          SJM[d.row][d.col] = BT_NONE;
          place_unit(F, UNIT_DETACHED, d.entry, d.row, col);
          move_all_butai(0);
        }
      }
    }
  }

  // Rest for those who did not act.
  for (BS_DATA& e : BS[F])
    if (e.general != BS_NONE && e.spirit > 0 && e.acted == 0)
      e.spirit = int16_t(std::min<int>(e.spirit + (rnd(100) + 50) * e.recovery / 100 + 1, e.spirit_max));
  // Comes last, because phase_864 reads K_STATUS as soon as this move returns.
  kassen_end_check();
}
