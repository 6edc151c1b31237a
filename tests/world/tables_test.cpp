// The snapshot of the five world tables and the constant tables.
#include <gtest/gtest.h>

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

TEST(ConstantTables, CourtTitleRanksAndNames) {
  struct Case {
    uint8_t title;
    uint16_t level;
  };
  for (Case c : {Case{0, 8}, {1, 9}, {4, 9}, {5, 10}, {28, 15}, {29, 16}, {33, 20}, {38, 25}, {39, 0}, {40, 0},
                 {255, 0}})
    EXPECT_EQ(kani_level(c.title), c.level) << int(c.title);

  EXPECT_STREQ(KANI_NAME[0], "守護");
  EXPECT_STREQ(KANI_NAME[38], "太政大臣");
  EXPECT_STREQ(KANI_NAME[39], "関白");
  EXPECT_STREQ(KANI_NAME[40], "太閤");
  for (int t = 0; t < 41; ++t) {
    const size_t n = std::strlen(KANI_NAME[t]);
    EXPECT_GT(n, 0u) << t;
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
