/*
 * Tests the rules that decide whether a command may be run at the moment. A check reads the
 * world's global records and stores a reason code in COM_CHK under the command's number, 0 meaning
 * the command is open; the checks of 13 and 48 also write a cost digit into the command's name.
 * The tests start from the same wealthy player, spoil one or a few conditions, run the check and
 * compare the code. Where several conditions fail at once, the expected code also fixes which rule
 * is tested first. The setup must come before the changes, because it rebuilds the world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "commands/check_reasons.h"
#include "flow/command.h"
#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

// The standard fixture with a player who can pay for anything: the province
// under the cursor is 0 (castles 0 and 1 are the player's, 2 clan 2's).
void rich_player() {
  tw::build_fixture();
  // The checks of 13 and 48 write into COM_NAME, so the names are put back before each use of this
  // setup.
  reset_com_name();
  // Some cases move the cursor province or the season, so both are set again here; autumn, for
  // one, closes command 48 with reason 34.
  KUNI_CSR0 = 0;
  KISETU = 0;
  D[1].cp = 50;
  D[1].money = 100000;
  D[1].level = 5;
  D[1].prestige = 5;
  // A rate of 50 leaves room both ways: at 100 command 20 is refused with 18, at 0 command 21 is
  // refused with 19.
  D[1].mobil_rate = 50;
  D[1].reform_step = 1;
  K[0].recruits = 20;
  K[0].gun_level = 5;
  K[0].guns_on_sale = 10;
  K[0].koku = 900;
  K[0].mine_max = 5;
  for (uint16_t s : {0, 1}) {
    // Both castles stay below their maximum, so the works have something to do. At level 2 the
    // cheapest work of command 24 costs 15, which the cases test with 14 and 15 money.
    S[s].level = 2, S[s].level_max = 8, S[s].defence = 3;
    S[s].provisions = 50;
    S[s].town = 20, S[s].town_max = 100;
  }
  siro_stat0_set(USR);
}

struct CheckCase {
  const char* name;
  void (*check)();
  int command;
  // Runs after rich_player() and changes only what the case is about, so it can overrule anything
  // set there.
  std::function<void()> setup;
  // The code expected in COM_CHK; 0 means that the command may be run.
  uint8_t reason;
};

// Castle 2 goes to the player, who then holds all three castles of province 0. Without this,
// command 28 is refused with 32.
void own_province_0() { tw::own(2, 1); }

// Clan 4's head serves in the player's castle 1, and the corps lent to clan 4
// stands there with him: it is not the player's to command. Returns it.
uint16_t lent_into_castle_1() {
  // The cases that use this prove something only if the lent corps really stands in castle 1, so
  // the slot is verified as well as the number of corps lent. ASSERT macros need a void function,
  // hence ADD_FAILURE and a return of 0: the test is marked failed but the case still runs on.
  const tw::LentAbroad w = tw::lend_abroad(1, 1, 1);
  if (w.lent.size() == 1 && S[1].garrison[2] == w.lent[0]) return w.lent[0];
  ADD_FAILURE() << "no corps lent into castle 1";
  return 0;
}

// Every record of the player's side taken while the corps list still has
// room: the records are held by corps outside the list.
void fill_player_records() {
  // Both ends of the range belong to the player. Only records whose first member is NONE16 are
  // filled, so the corps already standing keep their members.
  for (uint16_t g = PLAYER_CORPS_FIRST; g <= PLAYER_CORPS_LAST; ++g)
    if (G[g].members[0] == NONE16) G[g].members[0] = 0;
}

// When adding a case, break a second rule along with the first to pin down their order. "12 no CP"
// also removes the recruits and still expects 1, not 10; "13 level 1" also removes the CP and
// still expects 11, not 1.
const std::vector<CheckCase>& cases() {
  static const std::vector<CheckCase> all = {
      // recruiting
      {"12 open", com_check_12, 12, [] {}, 0},
      {"12 no CP", com_check_12, 12, [] { D[1].cp = 0; K[0].recruits = 0; }, 1},
      {"12 no money", com_check_12, 12, [] { D[1].money = 0; }, 2},
      {"12 no recruits", com_check_12, 12, [] { K[0].recruits = 0; }, 10},
      {"12 at the ceiling", com_check_12, 12, [] { BUSYO_HEISI_MAX = 1000; D[1].level = 0; D[1].prestige = 0; K[0].koku = 0; K[1].koku = 0; }, 39},
      {"12 every general full", com_check_12, 12, [] { BUSYO_HEISI_MAX = 10; }, 3},
      // guns
      {"13 open", com_check_13, 13, [] {}, 0},
      {"13 level 1", com_check_13, 13, [] { K[0].gun_level = 1; D[1].cp = 0; }, 11},
      {"13 short of CP", com_check_13, 13, [] { D[1].cp = 4; }, 1},
      {"13 short of CP after a purchase", com_check_13, 13, [] { D[1].cp = 0; D[1].money = 0; K[0].guns_bought = 1; }, 0},
      {"13 short of money", com_check_13, 13, [] { D[1].money = 39; }, 2},
      {"13 none on sale", com_check_13, 13, [] { K[0].guns_on_sale = 0; }, 12},
      {"13 every general armed", com_check_13, 13, [] { for (BUSYO_DATA& b : B) b.guns = b.soldiers; }, 3},
      {"13 every general armed but those of a corps lent to another clan", com_check_13, 13,
       [] {
         // The corps is lent before the guns are handed out, so that its generals are armed with
         // the rest and then disarmed. They are the only ones left with room for guns, and reason
         // 3 shows that they don't count.
         const uint16_t lent = lent_into_castle_1();
         for (BUSYO_DATA& b : B) b.guns = b.soldiers;
         for (uint16_t m : G[lent].members)
           if (valid_general(m)) B[m].guns = 0;
       },
       3},
      // organising and generals
      {"16 two generals in one corps", com_check_16, 16, [] { KUNI_CSR0 = 1; tw::own(3, 1); tw::add_corps(1, 3, {tw::add_general()}); }, 0},
      {"16 one general per castle", com_check_16, 16, [] { KUNI_CSR0 = 1; }, 13},
      {"16 no CP", com_check_16, 16, [] { D[1].cp = 0; }, 1},
      {"17 open", com_check_17, 17, [] {}, 0},
      {"17 every stipend 250", com_check_17, 17, [] { for (BUSYO_DATA& b : B) b.stipend = 250; }, 14},
      {"18 only family", com_check_18, 18, [] { for (BUSYO_DATA& b : B) b.status = 1; }, 15},
      {"19 all young", com_check_19, 19, [] {}, 16},
      {"19 an old retainer", com_check_19, 19, [] { B[G[tw::build_fixture().corps1[1]].members[0]].age = 45; D[1].cp = 1; KUNI_CSR0 = 0; }, 0},
      // reforms
      {"20 open", com_check_20, 20, [] {}, 0},
      {"20 CP 4", com_check_20, 20, [] { D[1].cp = 4; }, 1},
      {"20 rate 100", com_check_20, 20, [] { D[1].mobil_rate = 100; D[1].reform_step = 0; }, 18},
      {"20 may not", com_check_20, 20, [] { D[1].reform_step = 0; }, 40},
      {"20 done", com_check_20, 20, [] { D[1].reform_done = 1; }, 4},
      {"21 rate 0", com_check_21, 21, [] { D[1].mobil_rate = 0; }, 19},
      {"21 done", com_check_21, 21, [] { D[1].reform_done = 1; }, 4},
      // castle works
      {"24 open", com_check_24, 24, [] {}, 0},
      {"24 nobody in the castles", com_check_24, 24, [] { KUNI_CSR0 = 2; tw::own(7, 1); S[7].garrison[0] = NONE16; }, 56},
      {"24 all at maximum", com_check_24, 24, [] { S[0].level = S[1].level = 8; }, 20},
      {"24 cheapest 15 unaffordable", com_check_24, 24, [] { D[1].money = 14; }, 21},
      {"24 cheapest 15 affordable", com_check_24, 24, [] { D[1].money = 15; }, 0},
      {"25 one affordable castle", com_check_25, 25, [] { S[1].defence = 0; S[1].level = 1; D[1].money = 6; }, 0},
      {"25 none affordable", com_check_25, 25, [] { D[1].money = 29; }, 23},
      {"25 all full", com_check_25, 25, [] { S[0].provisions = 100; S[1].covert_mark = 1; }, 22},
      // development
      {"28 open", com_check_28, 28, own_province_0, 0},
      {"28 money 49", com_check_28, 28, [] { own_province_0(); D[1].money = 49; }, 2},
      {"28 done", com_check_28, 28, [] { own_province_0(); K[0].koku_dev_done = 1; }, 4},
      {"28 at maximum", com_check_28, 28, [] { own_province_0(); K[0].koku = K[0].koku_max; }, 24},
      {"28 not ruled", com_check_28, 28, [] {}, 32},
      {"28 all acted", com_check_28, 28, [] { own_province_0(); for (GUNDAN_DATA& g : G) g.flags |= GF_ACTED; }, 5},
      {"28 all acted but a corps lent to another clan", com_check_28, 28,
       [] {
         own_province_0();
         const uint16_t lent = lent_into_castle_1();
         for (GUNDAN_DATA& g : G) g.flags |= GF_ACTED;
         // Cleared after the loop has marked all corps, leaving the lent one as the only corps yet
         // to act. Reason 5 is still expected, since it can't develop the player's land.
         G[lent].flags &= uint8_t(~GF_ACTED);
       },
       5},
      {"29 open", com_check_29, 29, [] {}, 0},
      {"29 towns full", com_check_29, 29, [] { S[0].town = S[0].town_max; S[1].phase_mark = 1; }, 38},
      {"29 no money", com_check_29, 29, [] { D[1].money = 0; }, 25},
      {"30 no mine", com_check_30, 30, [] { own_province_0(); K[0].mine_max = 0; }, 26},
      {"30 mine full", com_check_30, 30, [] { own_province_0(); K[0].mine = 5; }, 27},
      {"30 open", com_check_30, 30, own_province_0, 0},
      // movement and diplomacy
      {"32 open", com_check_32, 32, [] {}, 0},
      {"32 money below the level's cost", com_check_32, 32, [] { D[1].money = 19; }, 2},
      {"32 nowhere to go", com_check_32, 32, [] { KUNI_CSR0 = 2; tw::own(8, 1); tw::own(7, 3); G[tw::add_corps(1, 8, {tw::add_general()})].flags = 0; }, 28},
      {"33 no vassal", com_check_33, 33, [] {}, 29},
      {"33 vassal", com_check_33, 33, [] { tw::make_vassal(1, 2); }, 0},
      {"33 vassal, level 1", com_check_33, 33, [] { tw::make_vassal(1, 2); D[1].level = 1; }, 6},
      {"33 list has room, every corps record in use", com_check_33, 33, [] { tw::make_vassal(1, 2); fill_player_records(); }, 31},
      {"36 open", com_check_36, 36, [] {}, 0},
      {"36 everybody negotiated, no CP", com_check_36, 36, [] { D[2].diplomacy_mark = D[3].diplomacy_mark = 1; D[1].cp = 0; }, 46},
      {"37 has an overlord", com_check_37, 37, [] { tw::make_vassal(2, 1); }, 44},
      {"38 small kokudaka", com_check_38, 38, [] { tw::make_vassal(1, 2); }, 33},
      {"39 no bonds", com_check_39, 39, [] {}, 46},
      {"39 ally", com_check_39, 39, [] { tw::ally(1, 2); }, 0},
      // covert
      {"40 enemy garrison next door", com_check_40, 40, [] {}, 0},
      {"40 list has room, every corps record in use", com_check_40, 40, fill_player_records, 31},
      {"40 nobody to poach", com_check_40, 40, [] { KUNI_CSR0 = 2; tw::own(6, 1); tw::own(7, 1); tw::own(8, 1); S[5].garrison[0] = NONE16; }, 30},
      {"41 open", com_check_41, 41, own_province_0, 0},
      {"41 money below 360", com_check_41, 41, [] { own_province_0(); D[1].money = 359; }, 2},
      {"42 prestige 25 title 38", com_check_42, 42, [] { D[1].prestige = 25; D[1].title = 38; }, 53},
      {"42 prestige 25 without a title", com_check_42, 42, [] { D[1].prestige = 25; D[1].title = 255; D[1].money = 100000; }, 33},
      // operations
      {"44 open", com_check_44, 44, [] {}, 0},
      {"44 all acted, no CP", com_check_44, 44, [] { D[1].cp = 0; for (GUNDAN_DATA& g : G) g.flags |= GF_ACTED; }, 37},
      {"48 autumn, no CP", com_check_48, 48, [] { KISETU = 2; D[1].cp = 0; }, 34},
      {"48 rate 0 needs 6", com_check_48, 48, [] { D[1].mobil_rate = 0; D[1].cp = 5; }, 1},
      {"48 rate 100", com_check_48, 48, [] { D[1].mobil_rate = 100; }, 18},
      {"48 done", com_check_48, 48, [] { D[1].mobilised_done = 1; }, 4},
      {"48 summer", com_check_48, 48, [] { KISETU = 1; }, 0},
      {"52 target next door", com_check_52, 52, [] {}, 0},
      {"52 only plotted castles", com_check_52, 52, [] { S[2].covert_mark = 1; }, 35},
      {"52 money", com_check_52, 52, [] { D[1].money = 119; }, 2},
      {"54 target without garrison", com_check_54, 54, [] { S[2].garrison[0] = S[2].garrison[1] = NONE16; }, 35},
  };
  return all;
}

TEST(Checks, EachCommandsRulesInOrder) {
  for (const CheckCase& c : cases()) {
    rich_player();
    c.setup();
    // No case expects 99, so a check that returns without storing a reason fails instead of
    // passing on a value left by the case before.
    COM_CHK[c.command] = 99;
    c.check();
    // The casts make a failure print the codes as numbers; a uint8_t would be shown as a
    // character.
    EXPECT_EQ(int(COM_CHK[c.command]), int(c.reason)) << c.name << ": " << err_text(COM_CHK[c.command]);
  }
}

TEST(Checks, NoCPRefusesEveryCommandWhoseCPRuleComesFirst) {
  rich_player();
  own_province_0();
  D[1].cp = 0;
  check_armament();
  check_policy();
  check_operations();
  // Commands 13, 36 and 48 are left out because another rule comes before their CP rule: with no
  // CP the table expects 11 at gun level 1, 46 when everybody has been negotiated with, and 34 in
  // autumn.
  for (int n : {12, 16, 17, 18, 19, 20, 21, 24, 25, 28, 29, 30, 32, 40, 41, 42, 52, 53, 54})
    EXPECT_EQ(COM_CHK[n], 1) << n;
  EXPECT_EQ(COM_CHK[44], 0);  // operations cost nothing to start
}

TEST(Checks, PlottingTheProvisionsFollowsWreckingTheCastle) {
  // No money makes command 52 refuse and plenty opens it, so 53 is compared with both outcomes.
  for (uint32_t money : {0u, 100000u}) {
    rich_player();
    D[1].money = money;
    // A value that 52 does not take, so the comparison holds only if check_operations() really
    // writes 53.
    COM_CHK[53] = 77;
    check_operations();
    EXPECT_EQ(COM_CHK[53], COM_CHK[52]) << money;
  }
}

TEST(Checks, GunCostDigitFollowsTheGunLevel) {
  // The gun level is the index: levels 0 and 1 give a dash, level 2 gives 8, level 5 gives 5, and
  // from level 7 on the digit stays at 3. The two literals join into thirteen characters, one for
  // each level from 0 to 12.
  const char want[] = "--8765433333" "3";
  for (uint8_t level = 0; level <= 12; ++level) {
    rich_player();
    K[0].gun_level = level;
    com_check_13();
    // Position 9 of the name holds the digit, so a change to the wording of the command's name
    // must keep it there.
    EXPECT_EQ(COM_NAME[13][9], want[level]) << int(level);
  }
  rich_player();
  K[0].gun_level = 13;  // a damaged province record
  com_check_13();
  EXPECT_EQ(COM_NAME[13][9], '-');
  // The same refusal as at level 1, so a level above 12 counts as having no guns to buy.
  EXPECT_EQ(COM_CHK[13], 11);
}

TEST(Checks, MobilisationCostDigitFollowsTheRate) {
  struct Case {
    uint8_t rate;
    char digit;
  };
  // The digit falls as the rate rises: 6 at rate 0, 4 at 45 and still 1 at 99. At 100 nothing is
  // left to mobilise and a dash takes its place, matching reason 18 in the table.
  for (const Case& c : {Case{0, '6'}, Case{99, '1'}, Case{100, '-'}, Case{45, '4'}}) {
    rich_player();
    D[1].mobil_rate = c.rate;
    com_check_48();
    EXPECT_EQ(COM_NAME[48][9], c.digit) << int(c.rate);
  }
}

TEST(Checks, ReasonTexts) {
  struct Case {
    unsigned code;
    const char* text;
  };
  // Code 0 and the codes from 57 up that are tried here give an empty string, not null, which
  // EXPECT_STREQ would tell apart. The comparison is exact, so the two spaces that end the text of
  // code 10 count too.
  for (const Case& c : {Case{0, ""}, Case{1, "ＣＰが、足りません"}, Case{10, "募集兵が、いません  "},
                        Case{18, "動員率は、すでに100%です"}, Case{56, "国内に武将がいません"}, Case{57, ""},
                        Case{58, ""}, Case{255, ""}})
    EXPECT_STREQ(err_text(c.code), c.text) << c.code;
}

}  // namespace
