// Saved games whose tables were damaged one way each: bonds between the tables that
// the rules never leave broken (a castle of a clan that is gone, a corps nobody
// lists, one head for two clans) and values outside their ranges. Each slot is the
// standard fixture saved by the game after one change; its load names the file and
// the reason, and the running game stays exactly as it was.
#include <functional>

#include "files/game_folders_fixture.h"
#include "world/queries.h"

namespace {

struct Damage {
  const char* what;
  std::function<void(const tw::Fixture&)> spoil;
  const char* file;    // the file the message names
  const char* reason;
};

constexpr uint8_t kGoneClan = 5;  // no clan 5 in the fixture

// Corps `c` leaves its clan's list, the slot left free.
void unlist(uint8_t clan, uint16_t c) { D[clan].corps[daim_gund(clan, c)] = NONE16; }

class DamagedTables : public GameFoldersTest {
 protected:
  // The standard fixture in its policy phase, `spoil` applied.
  void make_world(const std::function<void(const tw::Fixture&)>& spoil) {
    fresh_world();
    PHASE = 3;
    if (spoil) spoil(fx);
  }
};

TEST_F(DamagedTables, AreRefusedWithTheirReasonAndTheGameGoesOnUntouched) {
  const Damage cases[] = {
      // Bonds between the tables, each field in its range.
      {"a castle of a clan that is gone", [](auto&) { S[9].owner = kGoneClan; }, "SIROB.BIN", kInconsistent},
      {"a corps in a clan's castle that no clan lists", [](auto& f) { unlist(1, f.corps1[1]); }, "GUNDAN.BIN",
       kInconsistent},
      {"a clan that is gone listing a corps in play",
       [](auto& f) {
         unlist(1, f.corps1[1]);
         D[kGoneClan].corps[0] = f.corps1[1];
       },
       "DAIMYO.BIN", kInconsistent},
      {"an overlord that is gone", [](auto&) { D[2].overlord = kGoneClan; }, "DAIMYO.BIN", kInconsistent},
      {"a partner that is gone",
       [](auto&) {
         D[3].partners[0] = kGoneClan;
         D[3].partner_kind[0] = PARTNER_ALLY;
       },
       "DAIMYO.BIN", kInconsistent},
      {"two clans with one head", [](auto& f) { D[3].head = f.head2; }, "DAIMYO.BIN", kInconsistent},
      {"an heir who heads another clan", [](auto& f) { D[1].heirs[0] = f.head2; }, "DAIMYO.BIN", kInconsistent},
      {"an heir of two clans",
       [](auto&) {
         const uint16_t heir = tw::add_general({.status = 1});
         D[2].heirs[0] = heir;
         D[3].heirs[0] = heir;
       },
       "DAIMYO.BIN", kInconsistent},
      {"kokudaka above the province's maximum", [](auto&) { K[0].koku = K[0].koku_max + 1; }, "KUNI.BIN",
       kInconsistent},
      {"a mine above its maximum",
       [](auto&) {
         K[1].mine_max = 3;
         K[1].mine = 4;
       },
       "KUNI.BIN", kInconsistent},
      // Values outside their ranges.
      {"a general of status 7", [](auto& f) { B[f.head3].status = 7; }, "BUSYO.BIN", kDamaged},
      {"loyalty 201", [](auto& f) { B[f.head2].loyalty = 201; }, "BUSYO.BIN", kDamaged},
      {"251 guns", [](auto& f) { B[f.head1].guns = 251; }, "BUSYO.BIN", kDamaged},
      {"a served-as-model mark of 2", [](auto& f) { B[f.head1].model_used = 2; }, "BUSYO.BIN", kDamaged},
      {"morale 151", [](auto& f) { G[f.corps3].morale = 151; }, "GUNDAN.BIN", kDamaged},
      {"fatigue 101", [](auto& f) { G[f.indep].fatigue = 101; }, "GUNDAN.BIN", kDamaged},
      {"a corps flag no rule knows", [](auto& f) { G[f.corps2[0]].flags = 0x10; }, "GUNDAN.BIN", kDamaged},
      {"money 1000000", [](auto&) { D[2].money = 1000000; }, "DAIMYO.BIN", kDamaged},
      {"a relation of 0", [](auto&) { D[1].relation[2] = 0; }, "DAIMYO.BIN", kDamaged},
      {"a reform mark of 2", [](auto&) { D[3].reform_done = 2; }, "DAIMYO.BIN", kDamaged},
      {"sentiment 101", [](auto&) { K[2].sentiment = 101; }, "KUNI.BIN", kDamaged},
      // What a new corps would take as its morale, and the row of titles the court draws from.
      {"troop quality 151", [](auto&) { K[1].quality = 151; }, "KUNI.BIN", kDamaged},
      {"prestige 26", [](auto&) { D[3].prestige = 26; }, "DAIMYO.BIN", kDamaged},
      {"a development mark of 2", [](auto&) { K[0].koku_dev_done = 2; }, "KUNI.BIN", kDamaged},
      {"provisions 101", [](auto&) { S[4].provisions = 101; }, "SIROB.BIN", kDamaged},
      {"a march cost of 102", [](auto&) { S[1].move_cost = 102; }, "SIROB.BIN", kDamaged},
      {"a picker icon 3", [](auto&) { S[2].icon = 3; }, "SIROB.BIN", kDamaged},
  };
  // The fixture as it stands saves and loads without a word.
  make_world({});
  ASSERT_TRUE(save_data_sub(2)) << boxes().all();
  load_data_sub(2);
  ASSERT_TRUE(boxes().texts.empty()) << boxes().all();

  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    make_world(c.spoil);
    ASSERT_TRUE(save_data_sub(2)) << boxes().all();
    // The running game, which the load must not disturb.
    make_world({});
    K[1].koku = 321;
    PHASE = 4;
    create_kanime();
    const std::string world_before = world_bytes();
    const std::string log_before = Get(user / "KANIME.BIN");
    boxes() = BoxLog{};
    EXPECT_THROW(load_data_sub(2), int);
    ASSERT_EQ(boxes().texts.size(), 1u) << boxes().all();
    EXPECT_EQ(boxes().texts[0], std::string(".\\D2\\") + c.file + "の読込みに失敗しました(2)\n" + c.reason);
    EXPECT_TRUE(world_bytes() == world_before);
    EXPECT_EQ(Get(user / "KANIME.BIN"), log_before);
  }
}

}  // namespace
