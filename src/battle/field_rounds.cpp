// The field battle from the weather to the removal of the fallen: the split
// of a lone general, the formations, the rounds and their end, and the
// bookkeeping after the battle.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "battle/battle_board.h"
#include "battle/battle_client.h"
#include "battle/battle_board.h"
#include "battle/battle_record.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

// Runs one field battle from start to finish and writes its outcome back to the generals, corps
// and clans. phase_86 calls the steps in order: weather, split of a lone general, posting, rounds,
// then joining, casualties, gains and removal. The steps share state instead of passing it on: BS
// holds the generals' entries, BT and SJM the units and the grid, and K_STATUS leaves KS_FIELD
// once a round decides the battle. phase_866 reads K_STATUS to find the loser. With K_LEVEL 0 the
// same rules run without messages.
const char TENKI_NAME[4][4] = {"晴", "雨", "霧", "雪"};
const uint8_t Y_KUNI1[31] = {0,  1,  2,  3,  4,  8,  9,  20, 21, 22, 23, 24, 25, 26, 27, 28,
                             29, 30, 32, 33, 34, 40, 41, 42, 43, 44, 45, 47, 53, 59, 61};
const uint8_t Y_KUNI2[11] = {0, 1, 2, 3, 21, 23, 24, 25, 26, 27, 28};

namespace {
template <size_t N>
bool listed(const uint8_t (&list)[N], uint16_t province) {
  return std::find(std::begin(list), std::end(list), province) != std::end(list);
}

void side_message(BattleClient& c, int side, const char* format, const char* name) {
  if (K_LEVEL == 0) return;
  char text[160];
  std::snprintf(text, sizeof text, format, name);
  if (side == 1) WIN_COL = 2;
  c.kmsg_wait(text);
  WIN_COL = 1;
}

// Looks at units 0 to 4, so neither a detached unit nor men in reserve keep a side in the battle.
bool front_left(int side) {
  for (int k = 0; k < FRONT_UNITS; ++k)
    if (unit_exists(side, k)) return true;
  return false;
}

bool front_in_column(int side, int col) {
  for (int k = 0; k < FRONT_UNITS; ++k)
    if (unit_exists(side, k) && BT[side][k].col == col) return true;
  return false;
}

uint32_t side_soldiers(int side) {
  uint32_t sum = 0;
  for (const BS_DATA& e : BS[side])
    if (e.general != BS_NONE) sum += e.soldiers;
  return sum;
}
}  // namespace

// ---- weather --------------------------------------------------------------------------------

void roll_weather() {
  TENKO = TENKI = 255;
  if ((KISETU == 3 && listed(Y_KUNI1, KUNI)) || (KISETU == 0 && listed(Y_KUNI2, KUNI))) {
    TENKO = 6, TENKI = TENKI_SNOW;
    return;
  }
  // TENKO, the kind of day, stays for the whole battle, while TENKI is the weather of the moment.
  // Draws below 80 start fair, 80 to 89 wet, the rest in fog.
  const uint16_t r = rnd(99);
  if (r < 50)
    TENKO = 0, TENKI = TENKI_FAIR;
  else if (r < 80)
    TENKO = 1, TENKI = TENKI_FAIR;
  else if (r < 85)
    TENKO = 2, TENKI = TENKI_RAIN;
  else if (r < 90)
    TENKO = 3, TENKI = TENKI_RAIN;
  else if (r < 95)
    TENKO = 4, TENKI = TENKI_FOG;
  else
    TENKO = 5, TENKI = TENKI_FOG;
}

bool change_weather() {
  // TENKO 1 leans to fair weather, with 25 for turning wet and 50 for drying; TENKO 2 is the
  // reverse. TENKO 0, 3, 5 and 6 leave p at 0, so their weather holds. The fog of TENKO 4 can lift
  // once: TENKI is then fair, p is 0 and the fog does not return.
  int p = 0;
  if (TENKO == 1) p = TENKI == TENKI_FAIR ? 25 : TENKI == TENKI_RAIN ? 50 : 0;
  if (TENKO == 2) p = TENKI == TENKI_FAIR ? 50 : TENKI == TENKI_RAIN ? 25 : 0;
  if (TENKO == 4 && TENKI == TENKI_FOG) p = 10;
  if (p == 0 || rnd(100) >= p) return false;
  TENKI = TENKI == TENKI_FAIR ? TENKI_RAIN : TENKI_FAIR;
  return true;
}

// ---- the steps ------------------------------------------------------------------------------

void BattleClient::phase_86() {
  // The order matters. phase_860 counts the generals before phase_862 can turn one into two, and
  // phase_865 joins the halves before phase_866 rolls casualties, so a split general is judged
  // once. phase_868 removes the dead last, since the steps before it still go through their
  // entries.
  if (K_STATUS != KS_FIELD) return;
  phase_860();
  phase_861();
  phase_862();
  phase_863();
  phase_864();
  phase_865();
  phase_866();
  phase_867();
  phase_868();
}

void BattleClient::phase_860() {
  // Each general on either side costs one point of relation, down to a floor of 1: with 3 and 4
  // generals 10 falls to 3, and 5 to 1. The value is read from one clan and written to both, so
  // the pair ends up equal.
  const uint8_t a = DW[0].clan, b = DW[1].clan;
  if (!valid_clan(a) || !valid_clan(b)) return;
  const int n = DW[0].generals + DW[1].generals;
  const uint8_t old = D[a].relation[b];
  const uint8_t v = old > n ? uint8_t(old - n) : uint8_t(1);
  D[a].relation[b] = v;
  D[b].relation[a] = v;
}

// The weather's pictures by class: the announcement, and the field behind the board.
const char* const kAnnouncePicture[4] = {".\\GF\\FOpPHBg.BMP", ".\\GF\\FOpPABg.BMP", ".\\GF\\FOpPKBg.BMP",
                                         ".\\GF\\FOpPYBg.BMP"};
const char* const kFieldPicture[4] = {".\\GF\\FOpHBg.BMP", ".\\GF\\FOpABg.BMP", ".\\GF\\FOpKBg.BMP",
                                      ".\\GF\\FOpYBg.BMP"};

void BattleClient::phase_861() {
  roll_weather();
  if (K_LEVEL == 0) return;
  load_background(kAnnouncePicture[TENKI & 3], "GF\\FOpPXBg.bmp", "ﾌｧｲﾙｴﾗｰ(天候1)");
  if (IsWindow()) Invalidate(false);
  if (TWindow* frame = GetParent()) frame->ShowWindow(SW_SHOW);
  static const char* const kShown[4] = {"晴れています", "雨が降っています", "霧が出ています", "雪が降っています"};
  char text[160];
  std::snprintf(text, sizeof text, "天候は、%4sです(%s)", TENKO_NAME[TENKO], kShown[TENKI]);
  kmsg_wait(text);
}

void BattleClient::phase_862() {
  phase_8620(ATK);
  phase_8620(DEF);
}

// A side with one general fights as two units: the second half goes into a
// free entry of his corps group (or any free entry), wherever he stands.
void BattleClient::phase_8620(int side) {
  if (DW[side].generals != 1) return;
  int from = -1, to = -1;
  for (int i = 0; i < BS_MAX && from < 0; ++i)
    if (BS[side][i].general != BS_NONE) from = i;
  if (from < 0) return;
  for (int i = from / 4 * 4; i < BS_MAX && to < 0; ++i)
    if (BS[side][i].general == BS_NONE) to = i;
  for (int i = 0; i < BS_MAX && to < 0; ++i)
    if (BS[side][i].general == BS_NONE) to = i;
  if (to < 0) return;
  BS_DATA& a = BS[side][from];
  BS_DATA& b = BS[side][to];
  // The copy comes before the shares are set, and a keeps what b does not take, so rounding loses
  // nobody: 101 soldiers become 50 in b and 51 in a. The split mark is how phase_8650 finds the
  // half again.
  b = a;
  b.soldiers = uint16_t(a.soldiers / 2);
  b.guns = uint16_t(a.guns / 2);
  a.soldiers = uint16_t(a.soldiers - b.soldiers);
  a.guns = uint16_t(a.guns - b.guns);
  b.split = 1;
  DW[side].generals = 2;
  if (DW[side].clan == USR && valid_clan(USR)) {
    char text[160];
    std::snprintf(text, sizeof text, "%12sの部隊を分割します", busyo_name(a.general).c_str());
    kmsg_wait(text);
  }
}

void BattleClient::phase_863() {
  if (board) board->SetMode(1);
  std::memset(SJM, BT_NONE, sizeof SJM);
  std::memset(SJM_OLD, BT_NONE, sizeof SJM_OLD);
  // The defender is posted first because phase_8631 reads his formation and units when it places a
  // computer attacker.
  for (int side : {int(DEF), int(ATK)}) {
    if (DW[side].clan == USR && valid_clan(USR))
      phase_8630(side);
    else
      phase_8631(side);
  }
  if (board) board->SetMode(0);
  if (K_LEVEL == 0) return;
  if (load_background(kFieldPicture[TENKI & 3], "GF\\FOpXBg.bmp", "ﾌｧｲﾙｴﾗｰ(天候3)")) put_background_strips();
  for (int k = 0; k < FRONT_UNITS; ++k) {
    disp_butai_panel(0, k);
    disp_butai_panel(1, k);
  }
  SetPaintMode(1);
  SetButtonMode(1);
  DisableAllUnitCmdBtn();
  if (IsWindow()) Invalidate(false);
}

void BattleClient::phase_864() {
  for (ROUND = 0; ROUND < FIELD_ROUNDS; ++ROUND) {
    if (K_LEVEL != 0) {
      WIN_COL = 1;
      char text[40];
      std::snprintf(text, sizeof text, "ＲＯＵＮＤ %2d", ROUND + 1);
      kmsg_wait(text);
    }
    const bool attackerFirst = rnd(99) < 50;
    const int first = attackerFirst ? ATK : DEF;
    JUN = 0;
    phase_8640(first);
    if (K_STATUS != KS_FIELD) break;
    JUN = 1;
    phase_8640(1 - first);
    if (K_STATUS != KS_FIELD) break;
    // Nothing changes after the last round. change_weather stands before the K_LEVEL test so that
    // a silent battle has changing weather too.
    if (ROUND != FIELD_ROUNDS - 1 && change_weather() && K_LEVEL != 0) {
      load_background(kFieldPicture[TENKI & 3], "GF\\FOpXBg.bmp", "ﾌｧｲﾙｴﾗｰ(天候2)");
      if (IsWindow()) Invalidate(false);
      kmsg_wait(TENKI == TENKI_FAIR ? "  晴れました" : "雨が降りました");
      move_all_butai(1);
    }
  }
  // ROUND reaches FIELD_ROUNDS only when no break ended the loop. A decision in the last round
  // therefore stands, and an undecided battle counts as the attacker withdrawing.
  if (ROUND >= FIELD_ROUNDS) K_STATUS = KS_ATK_WITHDRAW;
  switch (K_STATUS) {
    case KS_ATK_WITHDRAW: side_message(*this, ATK, "%8sは、退却します", DW[ATK].name); break;
    case KS_DEF_WITHDRAW: side_message(*this, DEF, "%8sは、退却します", DW[DEF].name); break;
    case KS_ATK_ROUTED: side_message(*this, ATK, "%8sは、敗走します", DW[ATK].name); break;
    case KS_DEF_BEATEN: side_message(*this, DEF, "%8sは、敗走します", DW[DEF].name); break;
    default: break;
  }
}

void BattleClient::phase_8640(int side) {
  if (DW[side].clan == USR && valid_clan(USR))
    phase_8641(side);
  else
    phase_8642(side);
}

// The tests do not exclude each other, and a later one overwrites K_STATUS. If both fronts are
// empty, the defender is marked beaten first and the attacker routed after him, so the attacker
// loses.
void BattleClient::kassen_end_check() {
  if (!front_left(DEF)) {
    side_message(*this, DEF, "%8sは、全部隊敗走しました", DW[DEF].name);
    K_STATUS = KS_DEF_BEATEN;
    COM_END = 0;
  }
  if (!front_left(ATK)) {
    side_message(*this, ATK, "%8sは、全部隊敗走しました", DW[ATK].name);
    K_STATUS = KS_ATK_ROUTED;
    COM_END = 0;
  }
  if (front_in_column(0, 0)) {
    side_message(*this, 0, "%8sは、敵陣を突破しました", DW[0].name);
    K_STATUS = ATK == 0 ? KS_DEF_BEATEN : KS_ATK_ROUTED;
    COM_END = 0;
  }
  if (front_in_column(1, 7)) {
    side_message(*this, 1, "%8sは、自陣を突破しました", DW[1].name);
    K_STATUS = ATK == 1 ? KS_DEF_BEATEN : KS_ATK_ROUTED;
    COM_END = 0;
  }
}

void BattleClient::phase_865() {
  phase_8650(ATK);
  phase_8650(DEF);
}

// The second half of a split general goes back to him: his soldiers and guns
// are his again; the half's spirit and fate are dropped.
void BattleClient::phase_8650(int side) {
  for (BS_DATA& half : BS[side]) {
    if (half.general == BS_NONE || half.split != 1) continue;
    for (BS_DATA& whole : BS[side])
      if (&whole != &half && whole.general == half.general && whole.split == 0) {
        whole.soldiers = uint16_t(whole.soldiers + half.soldiers);
        whole.guns = uint16_t(whole.guns + half.guns);
        break;
      }
    half = BS_DATA{};
    half.general = BS_NONE;
    half.unit = BT_NONE;
    DW[side].generals--;
  }
}

void BattleClient::phase_866() {
  // A withdrawal with no more than a fifth of the defender's soldiers becomes a rout: against
  // 5000, an attacker with 1000 is routed and one with 1001 withdraws.
  if (K_STATUS == KS_ATK_WITHDRAW && side_soldiers(DEF) / 5 >= side_soldiers(ATK)) K_STATUS = KS_ATK_ROUTED;
  const int L = (K_STATUS == KS_ATK_WITHDRAW || K_STATUS == KS_ATK_ROUTED) ? ATK : DEF;
  if (K_STATUS == KS_ATK_ROUTED || K_STATUS == KS_DEF_BEATEN)
    for (BS_DATA& e : BS[L]) {
      if (e.general == BS_NONE || e.fate != 0) continue;
      const BUSYO_DATA& b = B[e.general];
      // War 150 and intel 100 add up to 25, so with status 0 a draw below 15 sets fate 1, which
      // the next loop decides. A fate already set during the battle is kept.
      if (b.war / 10 + b.intel / 10 + rnd(199) < (b.status == 0 ? 40 : 30)) e.fate = 1;
    }
  for (BS_DATA& e : BS[L]) {
    if (e.general == BS_NONE || e.fate != 1) continue;
    const BUSYO_DATA& b = B[e.general];
    // For war 150 and intel 100 the limit is 150 - 30 - 20 = 100, or 200 with status 1. A draw
    // below it gives fate 2 and removal in phase_8680; otherwise he keeps fate 1 and stays.
    const int limit = (b.status == 1 ? 250 : 150) - 2 * (b.war / 10) - 2 * (b.intel / 10);
    const bool special = b.status == 2 || b.status == 9;
    if (rnd(999) < limit) {
      side_message(*this, L, special ? "%12sは、退散しました" : "%12s様、討ち死に", busyo_name(e.general).c_str());
      e.fate = 2;
      add_dead_busyo(L, e.general);
    } else if (!special) {
      side_message(*this, L, "%12sは、負傷しました", busyo_name(e.general).c_str());
    }
  }
  for (BS_DATA& e : BS[L]) {
    if (e.general == BS_NONE || e.fate == 2) continue;
    const BUSYO_DATA& b = B[e.general];
    // War 150 and intel 100 make t 35. An x of 95 then costs 30 percent, 300 of 1000 men, while 35
    // or less costs the minimum of 1 percent. One soldier remains in any case.
    const int t = b.war / 10 + 2 * (b.intel / 10);
    const int x = rnd(99) + 1;
    const int percent = std::max(x > t ? (x - t) / 2 : 0, 1);
    const uint32_t loss = std::max<uint32_t>(uint32_t(e.soldiers) * uint32_t(percent) / 100u, 1u);
    e.soldiers = e.soldiers > loss ? uint16_t(e.soldiers - loss) : uint16_t(1);
    // Higher war saves guns: at 150 the factor is 10, so 200 guns with a draw of 49 lose 200 * 10
    // * 100 / 10000 = 20. Afterwards guns are cut to the soldiers left.
    const uint32_t gunLoss = uint32_t(e.guns) * uint32_t(25 - b.war / 10) * uint32_t(rnd(99) + 51) / 10000u;
    e.guns = uint16_t(e.guns - std::min<uint32_t>(gunLoss, e.guns));
    e.guns = std::min(e.guns, e.soldiers);
  }
  if (K_STATUS == KS_ATK_ROUTED) K_STATUS = KS_ATK_WITHDRAW;
}

void BattleClient::phase_867() {
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < BS_MAX; ++i) {
      BS_DATA& e = BS[side][i];
      if (e.general == BS_NONE || e.fate == 2) continue;
      BUSYO_DATA& b = B[e.general];
      if (rnd(100) < 75 && b.war < 200) b.war++;
      if (rnd(100) < 50 && b.intel < 200) b.intel++;
      if (rnd(100) < 50 && b.loyalty > 0 && b.status == 0) b.loyalty--;
      const uint16_t corps = b.corps;
      // Morale rises once per group, through its first entry, and stops at 150. If that general
      // has fate 2, the corps gains nothing.
      if (i % 4 == 0 && valid_corps(corps)) G[corps].morale = uint8_t(std::min(G[corps].morale + 2, 150));
    }
}

void BattleClient::phase_868() {
  phase_8680(ATK);
  phase_8680(DEF);
  siro_gund_sort(SIRO);
}

void BattleClient::phase_8680(int side) {
  for (int g = 0; g < 3; ++g) {
    if (!group_present(side, g)) continue;
    const uint16_t corps = B[BS[side][4 * g].general].corps;  // read before anyone leaves it
    for (int i = 4 * g; i < 4 * g + 4; ++i) {
      BS_DATA& e = BS[side][i];
      if (e.general == BS_NONE || e.fate != 2) continue;
      del_busyo(e.general);
      e.general = BS_NONE;
      e.unit = BT_NONE;
    }
    if (!valid_corps(corps)) continue;
    gund_busyo_sort(corps);
    if (G[corps].members[0] == NONE16) del_gundan(gund_daim(corps), corps, SIRO);
  }
  bs_data_sort(side);
}

// Closes gaps first inside each group, then between groups, keeping the order: A, none, C becomes
// A, C, none, and group 2 moves to place 1 if that is empty. Entry numbers held in BT are not
// adjusted, so this belongs after the fighting.
void BattleClient::bs_data_sort(int side) {
  BS_DATA* s = BS[side];
  for (int g = 0; g < 3; ++g) {
    int to = 4 * g;
    for (int i = 4 * g; i < 4 * g + 4; ++i)
      if (s[i].general != BS_NONE) std::swap(s[to++], s[i]);
  }
  int to = 0;
  for (int g = 0; g < 3; ++g)
    if (s[4 * g].general != BS_NONE) {
      if (to != g)
        for (int k = 0; k < 4; ++k) std::swap(s[4 * to + k], s[4 * g + k]);
      ++to;
    }
}
