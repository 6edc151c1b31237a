// The rules behind the new-game choices: the clans a province offers, the
// provinces that can be clicked, the rows of the clan dialog, the first season
// played and the move of the chosen clan's corps into the player's range.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "flow/new_game.h"
#include "support/test_world.h"
#include "world/tables.h"

namespace {

class NewGameRules : public ::testing::Test {
 protected:
  void SetUp() override { tw::blank_world(); }
  // A clan in play with its head.
  uint8_t Clan(uint8_t clan, const char* family, uint8_t level = 0) {
    tw::NewGeneral g;
    g.family = family;
    tw::add_clan(clan, tw::add_general(g), level);
    return clan;
  }
};

TEST_F(NewGameRules, ProvinceOffersDistinctOwnersInCastleOrderUpToTen) {
  tw::set_runs({12});  // province 0 holds castles 0..11
  struct Case {
    const char* what;
    std::vector<uint8_t> owners;  // by castle, 255 nobody
    std::vector<uint8_t> offered;
  } cases[] = {
      {"nobody", {255, 255, 255}, {}},
      {"two clans, repeats", {5, 255, 7, 5, 7}, {5, 7}},
      {"castle order, not clan order", {9, 3, 1}, {9, 3, 1}},
      {"more than ten clans", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int s = 0; s < 12; ++s) S[s].owner = s < int(c.owners.size()) ? c.owners[size_t(s)] : NONE8;
    uint8_t got[PROVINCE_CLANS_MAX];
    const int n = province_clans(0, got);
    EXPECT_EQ(std::vector<uint8_t>(got, got + n), c.offered);
    EXPECT_EQ(clan_choice_code(0), c.offered.empty() ? 4 : 2);
  }
  uint8_t got[PROVINCE_CLANS_MAX];
  EXPECT_EQ(province_clans(KUNI_MAX, got), 0);  // no such province
}

TEST_F(NewGameRules, MarkingWritesEveryProvincesCode) {
  for (auto& k : K) k.map_color = 6;
  tw::own(K[5].castle_last, Clan(2, "上杉"));
  mark_clan_provinces();
  for (int p = 0; p < KUNI_MAX; ++p) EXPECT_EQ(K[p].map_color, p == 5 ? 2 : 4) << p;
}

TEST_F(NewGameRules, ClanRowShowsNameKokuAndLevel) {
  const uint8_t clan = Clan(4, "武田", 2);
  tw::set_name(B[D[clan].head].given, "信玄");
  tw::own(0, clan);
  S[0].defence = 0;
  K[0].koku = 0;
  // The kokudaka is recomputed from the castles: whatever D holds is replaced.
  D[clan].koku = 9999;
  char row[CLAN_ROW_BYTES];
  clan_row_text(clan, row);
  char want[CLAN_ROW_BYTES];
  std::snprintf(want, sizeof want, "%8s家 %6s %3d万%1d千石 %8s", "  武田  ", "信玄  ", D[clan].koku / 10, D[clan].koku % 10,
                LEVEL_TBL[2]);
  EXPECT_STREQ(row, want);
  EXPECT_NE(D[clan].koku, 9999);

  char start[CLAN_ROW_BYTES];
  clan_start_text(clan, start);
  EXPECT_STREQ(start, "  武田  家で始めます");  // the 6-byte family field shown in 8 bytes
  clan_row_text(60, row);  // a clan without head gives no row
  EXPECT_STREQ(row, "");
}

TEST_F(NewGameRules, FirstSeasonPlayedFollowsTheScenarioDate) {
  struct Case {
    const char* what;
    GameDate scenario;
    int changeYear, changeSeason;
    GameDate want;
  } cases[] = {
      {"spring to summer", {1560, 3, 5, 0}, 1600, 0, {1560, 3, 5, 1}},
      {"winter to the next spring", {1560, 3, 5, 3}, 1600, 0, {1561, 3, 6, 0}},
      {"the era ends in that spring", {1560, 3, 5, 3}, 1561, 0, {1561, 4, 1, 0}},
      {"the era ends in the next summer", {1560, 3, 5, 0}, 1560, 1, {1560, 4, 1, 1}},
      {"no change date", {1560, 3, 5, 2}, -1, -1, {1560, 3, 5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(first_played_date(c.scenario, c.changeYear, c.changeSeason), c.want);
  }
}

// A clan with corps outside the player's range, as a scenario leaves them.
class Renumbering : public NewGameRules {
 protected:
  void SetUp() override {
    NewGameRules::SetUp();
    ASSERT_EQ(USR, NONE8);
    clan = Clan(7, "毛利");
    other = Clan(8, "大友");
    for (uint16_t s : {0, 1, 2}) tw::own(s, clan);
    tw::own(3, other);
  }
  uint16_t Corps(uint8_t owner, uint16_t castle, int members) {
    std::vector<uint16_t> m;
    for (int i = 0; i < members; ++i) m.push_back(tw::add_general());
    if (members == 1) return tw::add_corps(owner, castle, {m[0]});
    return tw::add_corps(owner, castle, {m[0], m[1]});
  }
  uint8_t clan = 0, other = 0;
};

TEST_F(Renumbering, CorpsMoveIntoTheFirstRecordsInListOrder) {
  const uint16_t a = Corps(clan, 0, 2), b = Corps(clan, 1, 1), c = Corps(clan, 1, 2);
  const uint16_t theirs = Corps(other, 3, 1);
  ASSERT_GE(a, CLAN_CORPS_FIRST);
  // A gap and a changed order in the list: list order decides, gaps stay gaps.
  D[clan].corps[0] = c;
  D[clan].corps[1] = NONE16;
  D[clan].corps[2] = a;
  D[clan].corps[3] = b;
  const GUNDAN_DATA gc = G[c], ga = G[a], gb = G[b], gt = G[theirs];

  EXPECT_EQ(renumber_player_corps(clan), 3);
  EXPECT_EQ(D[clan].corps[0], 0);
  EXPECT_EQ(D[clan].corps[1], NONE16);
  EXPECT_EQ(D[clan].corps[2], 1);
  EXPECT_EQ(D[clan].corps[3], 2);
  EXPECT_EQ(std::memcmp(&G[0], &gc, sizeof gc), 0);
  EXPECT_EQ(std::memcmp(&G[1], &ga, sizeof ga), 0);
  EXPECT_EQ(std::memcmp(&G[2], &gb, sizeof gb), 0);
  for (uint16_t old : {a, b, c}) EXPECT_EQ(G[old].members[0], NONE16) << old;  // empty records in their place
  for (uint16_t m : G[0].members) {
    if (m != NONE16) {  // braced: the macro holds an if-else of its own
      EXPECT_EQ(B[m].corps, 0);
    }
  }
  EXPECT_EQ(std::memcmp(&G[theirs], &gt, sizeof gt), 0);  // another clan's corps stays where it is
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Renumbering, FullListOfSixtyFourFillsTheRangeExactly) {
  for (int i = 0; i < CLAN_CORPS_MAX; ++i) {
    const uint16_t castle = uint16_t(i % 3);
    // Three garrison slots a castle: stand the rest in castles of the clan further on.
    const uint16_t at = i < 9 ? castle : uint16_t(9 + i);
    if (i >= 9) tw::own(at, clan);
    ASSERT_NE(Corps(clan, at, 1), NONE16) << i;
  }
  EXPECT_EQ(renumber_player_corps(clan), 64);
  std::set<uint16_t> seen(std::begin(D[clan].corps), std::end(D[clan].corps));
  EXPECT_EQ(seen.size(), 64u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 63);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Renumbering, RecordAlreadyInTheRangeKeepsItsReferences) {
  // Not a scenario's state: a corps of another clan in record 0. Its members,
  // garrison slot and list entry follow it to the record it is moved to.
  const uint16_t mine = Corps(clan, 0, 1);
  const uint16_t squatter = Corps(other, 3, 1);
  // Move the other clan's corps into record 0 by hand.
  G[0] = G[squatter];
  G[squatter] = GUNDAN_DATA{};
  std::fill(std::begin(G[squatter].members), std::end(G[squatter].members), NONE16);
  G[squatter].castle = NONE16, G[squatter].target = NONE16, G[squatter].home_clan = NONE8;
  B[G[0].members[0]].corps = 0;
  for (uint16_t& s : S[3].garrison) if (s == squatter) s = 0;
  for (uint16_t& e : D[other].corps) if (e == squatter) e = 0;
  ASSERT_TRUE(tw::world_consistent());

  EXPECT_EQ(renumber_player_corps(clan), 1);
  EXPECT_EQ(D[clan].corps[0], 0);
  EXPECT_EQ(G[0].castle, 0);
  EXPECT_EQ(G[mine].castle, 3);  // the other clan's corps now lives in mine's old record
  EXPECT_TRUE(tw::world_consistent());
}

}  // namespace
