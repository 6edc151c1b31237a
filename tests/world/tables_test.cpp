// The snapshot of the five world tables and the constant tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

std::vector<unsigned char> image() {
  // Sized once and copied in: inserting each table, GCC 12 took the copies to
  // reach past the tables they come from and warned (-Warray-bounds).
  std::vector<unsigned char> v(sizeof K + sizeof S + sizeof D + sizeof G + sizeof B);
  size_t at = 0;
  auto add = [&](const void* p, size_t n) {
    std::memcpy(v.data() + at, p, n);
    at += n;
  };
  add(K, sizeof K);
  add(S, sizeof S);
  add(D, sizeof D);
  add(G, sizeof G);
  add(B, sizeof B);
  return v;
}

TEST(Snapshot, LoadAfterChangesRestoresTheTablesByteForByte) {
  const tw::Fixture f = tw::build_fixture();
  SaveKSDGB();
  const std::vector<unsigned char> before = image();

  // A spread of changes, as a cancelled command would have made.
  ASSERT_TRUE(gundan_move(f.corps1[1], 0, 1));
  del_busyo(G[f.corps1[3]].members[0]);
  gund_busyo_sort(f.corps1[3]);
  del_gundan(1, f.corps1[3], 3);
  siro_gund_sort(3);
  K[2].koku = 7;
  D[2].money = 123456;
  S[4].owner = 1;
  RB_NAM[0].year = 1570;
  ASSERT_NE(image(), before);

  LoadKSDGB();
  EXPECT_EQ(image(), before);
  EXPECT_EQ(RB_NAM[0].year, 1570) << "the name schedules have no snapshot";
  EXPECT_TRUE(tw::world_consistent());
}

TEST(Snapshot, SecondSaveReplacesTheFirst) {
  tw::build_fixture();
  SaveKSDGB();
  D[1].money = 500;
  SaveKSDGB();
  D[1].money = 900;
  LoadKSDGB();
  EXPECT_EQ(uint32_t{D[1].money}, 500u);  // a copy: the field is unaligned
}

// The court's titles rank by rank, as the envoy to the court grants them: the
// prestige a rank needs, and each title of it by number and name. Every one of
// the 41 numbers stands in the table once.
TEST(ConstantTables, CourtTitlesByRankNumberAndName) {
  struct Title {
    uint8_t index;
    const char* name;
  };
  struct Rank {
    uint16_t prestige;  // kani_level of its titles; 0 for the regent titles
    std::vector<Title> titles;
  };
  const Rank ranks[] = {
      {8, {{0, "守護"}}},
      {9, {{1, "右馬頭"}, {2, "右衛門佐"}, {3, "右兵衛佐"}, {4, "侍従"}}},
      {10, {{5, "左馬頭"}, {6, "左衛門佐"}, {7, "左兵衛佐"}, {8, "鎮守府将軍"}}},
      {11, {{9, "太宰少弐"}, {10, "右近衛少将"}, {11, "左近衛少将"}, {12, "大膳大夫"}}},
      {12, {{13, "奥州探題"}, {14, "九州探題"}, {15, "太宰大弐"}, {16, "政所執事"}}},
      {13, {{17, "右京大夫"}, {18, "右衛門督"}, {19, "右兵衛督"}, {20, "右近衛中将"}}},
      {14, {{21, "左京大夫"}, {22, "左衛門督"}, {23, "左兵衛督"}, {24, "左近衛中将"}}},
      {15, {{25, "関東管領"}, {26, "侍所所司"}, {27, "左大弁"}, {28, "右大弁"}}},
      {16, {{29, "管領"}}},
      {17, {{30, "参議"}}},
      {18, {{31, "右近衛大将"}}},
      {19, {{32, "中納言"}}},
      {20, {{33, "左近衛大将"}}},
      {21, {{34, "大納言"}}},
      {22, {{35, "内大臣"}}},
      {23, {{36, "右大臣"}}},
      {24, {{37, "左大臣"}}},
      {25, {{38, "太政大臣"}}},
      {0, {{39, "関白"}, {40, "太閤"}}},
  };
  int seen[41] = {};
  for (const Rank& r : ranks) {
    SCOPED_TRACE(testing::Message() << "prestige " << r.prestige);
    std::vector<uint8_t> granted;  // the envoy's draw for this prestige
    if (r.prestige > 8) granted.assign(std::begin(ISIN_KANI[r.prestige - 8]), std::end(ISIN_KANI[r.prestige - 8]));
    for (const Title& t : r.titles) {
      ++seen[t.index];
      EXPECT_STREQ(KANI_NAME[t.index], t.name) << int(t.index);
      EXPECT_EQ(kani_level(t.index), r.prestige) << int(t.index);
      if (r.prestige > 8 && r.prestige < 26) {
        EXPECT_NE(std::find(granted.begin(), granted.end(), t.index), granted.end()) << int(t.index);
      }
    }
    for (uint8_t g : granted) {
      bool listed = false;
      for (const Title& t : r.titles) listed |= t.index == g;
      EXPECT_TRUE(listed) << "the envoy draws " << int(g);
    }
  }
  for (int t = 0; t < 41; ++t) EXPECT_EQ(seen[t], 1) << "title " << t;
  EXPECT_EQ(kani_level(255), 0);
  for (int t = 0; t < 41; ++t) {
    const size_t n = std::strlen(KANI_NAME[t]);
    EXPECT_LE(n, 10u) << "title " << t << " must fit a 10-byte column";
    for (int u = 0; u < t; ++u) EXPECT_STRNE(KANI_NAME[t], KANI_NAME[u]) << t << " repeats " << u;
  }
}

TEST(ConstantTables, LevelSeasonAndPhaseNamesHaveTheirWidths) {
  for (const auto& name : LEVEL_TBL) EXPECT_EQ(std::strlen(name), 8u) << name;
  EXPECT_STREQ(LEVEL_TBL[3], "戦国大名");
  for (const auto& name : KISETU_TBL) EXPECT_EQ(std::strlen(name), 2u);
  EXPECT_STREQ(KISETU_TBL[3], "冬");
  EXPECT_STREQ(PHASE_TBL[0], "");
  EXPECT_STREQ(PHASE_TBL[6], "合戦");
}

TEST(ResetWorld, ZeroesTablesStateAndGenerator) {
  tw::build_fixture();
  SaveKSDGB();
  rnd_seed(99);
  rnd_raw();
  reset_world();
  std::vector<unsigned char> zero(image().size(), 0);
  EXPECT_EQ(image(), zero);
  EXPECT_EQ(USR, 0);
  EXPECT_EQ(rnd_state(), 0u);
  LoadKSDGB();
  EXPECT_EQ(image(), zero) << "the snapshot is cleared too";
}

}  // namespace
