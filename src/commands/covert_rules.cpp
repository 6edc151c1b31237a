// Secret and courtly missions: poaching a general, working on a neighbouring
// province's people, and an envoy to the court for prestige and a title.
#include <algorithm>
#include <cstdio>

#include "commands/policy_rules.h"
#include "season/planner_common.h"
#include "ui/message.h"
#include "ui/sound.h"
#include "ui/wait.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

// Resolves the three missions on the world data. Each one takes the acting clan from the owner of
// the castle where the envoy stands, deducts command points (and money for 41 and 42), rolls, and
// shows the outcome before making the changes that depend on success. Whether the clan can afford
// the mission is not tested here, and the envoy's acted flag is left to the callers. Poaching is
// the most delicate, because general, corps, castle and clan records refer to one another and have
// to be changed together.
constexpr int kNoticeWait = 20;
// Limits both the prestige gained at court and the row drawn_title looks up.
constexpr unsigned kPrestigeMost = 25;
constexpr uint8_t kCapitalProvince = 33;
constexpr uint8_t kCapitalTitles = 36;  // from this title on the capital must be held
// A clan holding either of these titles keeps it whatever com_42_sub draws.
constexpr uint8_t kRegent1 = 39, kRegent2 = 40;

const char* outcome(bool success) { return success ? "成功" : "失敗"; }

// The outcome on the message line with its sound, then the notice wait.
void tell(const char* text, bool success) {
  disp_msg(text);
  play_vbeep(success ? VBEEP_SUCCESS : VBEEP_FAIL);
  msg_wait(kNoticeWait);
}

void say_wait(const char* text) {
  disp_msg(text);
  msg_wait(kNoticeWait);
}

// NONE8 when the corps or its castle is not valid. Each test guards the array access after it, and
// callers check the result with valid_clan.
uint8_t castle_owner(uint16_t corps) {
  return valid_corps(corps) && valid_castle(G[corps].castle) ? S[G[corps].castle].owner : NONE8;
}

// A defector's new loyalty and raised stipend; his worth to the clan he left.
unsigned welcome(uint16_t general, uint8_t clan) {
  BUSYO_DATA& b = B[general];
  // The less loyal he was, the wider the roll: an old loyalty of 60 gives rnd(70) + 30. Capping
  // the old value at 200 keeps the unsigned subtraction from wrapping.
  b.loyalty = uint8_t(rnd(uint16_t((200 - std::min<unsigned>(b.loyalty, 200)) / 2)) + 30);
  const unsigned worth = busyo_kachi(general);
  // A worth of 20 at clan level 2 adds 60. The cap of 250 keeps the sum within the byte.
  b.stipend = uint8_t(std::min<unsigned>(250, b.stipend + worth * (D[clan].level + 1u)));
  return worth / 2;
}

}  // namespace

bool com_40_sub(uint16_t envoy, uint16_t q) {
  if (!valid_general(q) || !corps_filled(B[q].corps)) return false;
  const uint16_t qc = B[q].corps;
  const uint8_t a = castle_owner(envoy);
  const uint8_t z = castle_owner(qc);
  if (!valid_clan(a)) return false;
  DAIMYO_DATA& us = D[a];
  // Subtracting no more than is there makes 2 points end at 0 instead of wrapping round. The other
  // missions do the same.
  us.cp = uint8_t(us.cp - std::min<unsigned>(us.cp, 3));
  const unsigned k = gund_chibou(envoy);
  // Loyalty drops before the roll and stays down when the attempt fails. The comparison below
  // already uses the lowered value.
  fall_to_one(B[q].loyalty, rnd(uint16_t(k)) + k);
  const bool leads = G[qc].members[0] == q;
  // A leader is harder to win over, by 15 percent for each general in his corps.
  const unsigned o = leads ? 100 + 15 * gund_busyo_su(qc) : 100;
  unsigned m = 0, t = 0, l;
  if (valid_clan(z)) {
    // Signed arithmetic, because the rival's prestige may be the higher one. Equal prestige gives
    // 10, and a rival ahead by 10 or more gives 0.
    const int diff = int(us.prestige) + 10 - int(D[z].prestige);
    m = unsigned(std::max(0, diff));
    // The sizes as the clans reckon them (the player's own is current); a
    // clan without kokudaka gives the envoy no advantage of size.
    const unsigned theirs = daim_koku_kept(z);
    // Ten times the ratio of sizes in whole numbers: 300 against 200 gives 15.
    t = theirs != 0 ? unsigned(daim_koku_kept(a)) * 10 / theirs : 0;
    l = rnd(80);
  } else {
    // A general without a valid clan is rolled for with a smaller range, and m and t stay 0.
    l = rnd(50);
  }
  // A leader of three with loyalty 40 counts as 40 * 145 / 100 = 58, so l + m + t must be at least
  // 59.
  const bool success = B[q].loyalty * o / 100 < l + m + t;
  char text[160];
  std::snprintf(text, sizeof text, "%12sの引き抜きに %4s しました", ConvertName(busyo_name(q)).c_str(), outcome(success));
  tell(text, success);
  if (!success) return false;

  const uint16_t n = emp_gund(a);
  const int entry = planner::free_corps_entry(a);
  const uint16_t home = G[envoy].castle;
  // The move needs an unused corps record, a free entry in the clan's corps list and a free last
  // slot in the envoy's castle. All three are tested before any of those records is changed.
  if (!valid_corps(n) || entry < 0 || S[home].garrison[CASTLE_SLOTS - 1] != NONE16) return false;
  D[a].corps[entry] = n;
  unsigned w = 0;
  // A leader brings his whole corps. It is first taken out of its old castle and its old clan's
  // list, while those still know it by the number qc.
  if (leads) {
    const uint16_t from = G[qc].castle;
    if (valid_castle(from)) {
      const uint16_t slot = sgund_pos(from, qc);
      if (slot < CASTLE_SLOTS) S[from].garrison[slot] = NONE16;
      siro_gund_sort(from);
    }
    if (valid_clan(z)) {
      const uint16_t i = daim_gund(z, qc);
      if (i < CLAN_CORPS_MAX) D[z].corps[i] = NONE16;
    }
    // Exchanging the records gives n the whole corps and leaves qc with the contents of the unused
    // one.
    swap(&G[n], &G[qc], sizeof(GUNDAN_DATA));
    for (uint16_t g : G[n].members)
      if (valid_general(g)) {
        // The generals still point to qc, so each one's corps number has to follow the record.
        B[g].corps = n;
        w += welcome(g, a);
      }
  } else {
    GUNDAN_DATA& g = G[n];
    // A general who leaves alone gets a corps of his own, which takes over the morale and fatigue
    // of the one he left.
    g = GUNDAN_DATA{{q, NONE16, NONE16, NONE16}, G[qc].morale, G[qc].fatigue, home, NONE16, 0, NONE8};
    // His slot is looked up while B[q].corps still names the old corps; the sort afterwards closes
    // the gap he leaves.
    const uint16_t slot = gund_busyo(q);
    if (slot < CORPS_MEMBERS) G[qc].members[slot] = NONE16;
    gund_busyo_sort(qc);
    B[q].corps = n;
    w = welcome(q, a);
  }
  GUNDAN_DATA& g = G[n];
  // The last slot was found free above, and the sort moves the corps up behind the others.
  S[home].garrison[CASTLE_SLOTS - 1] = n;
  siro_gund_sort(home);
  // Set after the swap, because a swapped record still carries its old castle and target.
  g.castle = home;
  g.target = NONE16;
  g.flags = GF_ACTED;
  // The old clan's anger is the summed worth of all who left; a general without a clan leaves
  // nobody to offend.
  if (valid_clan(z)) planner::relation_fall(a, z, w);
  return true;
}

void com_41_sub(uint16_t envoy, uint8_t p) {
  const uint8_t a = castle_owner(envoy);
  if (!valid_clan(a) || !valid_province(p)) return;
  DAIMYO_DATA& us = D[a];
  const unsigned l = (valid_clan(USR) ? D[USR].level : 0) + 1u;
  us.cp = uint8_t(us.cp - std::min<unsigned>(us.cp, 2));
  pay_money(a, l * l * 10);
  const unsigned k = gund_chibou(envoy);
  // The sharper the envoy, the more the people see through him.
  const bool success = !(k > rnd(30));
  char text[160];
  std::snprintf(text, sizeof text, "%6s国への工作は%4sしました", K[p].name, outcome(success));
  tell(text, success);
  if (!success) return;
  DownKanjo(envoy, p);
  uint8_t& sentiment = K[p].sentiment;
  fall_to_one(sentiment, k + rnd(20));
  // With sentiment 45 and a fall of 25 the value would be 20 and is lifted back to 30, the limit
  // com_41b_left also uses.
  if (sentiment < 30) sentiment = 30;
  std::snprintf(text, sizeof text, "%6s国の住民感情は、%3dになりました", K[p].name, sentiment);
  say_wait(text);
}

// Prestige 9 draws one of three titles from row 1, and 25 or more from row 17. Up to 8 the answer
// is 0, which also keeps the index from going below zero.
uint8_t drawn_title(unsigned prestige) {
  if (prestige <= 8) return 0;
  return ISIN_KANI[std::min(prestige, kPrestigeMost) - 8][rnd(3)];
}

void com_42_sub(uint16_t corps) {
  const uint8_t c = castle_owner(corps);
  if (!valid_clan(c)) return;
  DAIMYO_DATA& d = D[c];
  d.cp = uint8_t(d.cp - std::min<unsigned>(d.cp, 1));
  // Paid before prestige can rise, so the sum matches the price shown when the command was opened.
  pay_money(c, uint32_t(d.prestige) * d.prestige * 10);
  const bool success = gund_chibou(corps) + gund_seiji(corps) > rnd(50);
  char text[160];
  std::snprintf(text, sizeof text, "朝廷への工作は%4sしました", outcome(success));
  tell(text, success);
  if (!success) return;
  if (d.prestige < kPrestigeMost) ++d.prestige;
  const uint8_t old = d.title;
  uint8_t title = drawn_title(d.prestige);
  // Called before ctrl_clan is read, as the higher titles depend on who controls the capital
  // province.
  set_kuni_sihai(kCapitalProvince);
  if (title >= kCapitalTitles && K[kCapitalProvince].ctrl_clan != c) title = old;
  if (old == kRegent1 || old == kRegent2) title = old;
  d.title = title;
  const std::string family = ConvertName(family_name(d.head));
  std::snprintf(text, sizeof text, "%8s家の威信は、%2dになりました", family.c_str(), d.prestige);
  say_wait(text);
  // An unchanged title is not announced, and numbers above kRegent2 are never used to look up a
  // name.
  if (title == old || title > kRegent2) return;
  std::snprintf(text, sizeof text, "%8s家は朝廷から %s の官位を与えられました", family.c_str(), KANI_NAME[title]);
  say_wait(text);
}
