// The consistency check on the standard small world with one fault each: the
// exact words of every finding, and no read outside a table when an index is
// out of range (the sanitizers would stop the test); and the load of a saved
// game, which refuses every world the check would stop on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/game_folders_fixture.h"
#include "flow/data_check.h"
#include "support/test_world.h"
#include "world/queries.h"

namespace {

using Texts = std::vector<std::string>;

struct Case {
  const char* name;
  void (*fault)(const tw::Fixture& f);
  Texts (*expected)(const tw::Fixture& f);
};

std::string Fmt(const char* format, unsigned a, unsigned b = 0) {
  char buf[84];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

const char* const kMemberWrong = "武将データ内の軍団番号が正しくありません[%4X]";
const char* const kPlaceWrong = "軍団データ内の地点情報が正しくありません[%4x:%4x]";
const char* const kNotInCastle = "城データの軍団情報と軍団データの城情報が一致しません[%4x]";
const char* const kGeneralWrong = "武将[%3d]データの軍団情報が正しくありません";
const char* const kWrongCastle = "大名[%2d]の軍団[%4x]が正しい城[%3d]にいません";

std::string WrongCastle(unsigned clan, unsigned corps, unsigned castle) {
  char buf[84];
  std::snprintf(buf, sizeof buf, kWrongCastle, clan, corps, castle);
  return buf;
}

const Case kCases[] = {
    {"sound_world", [](const tw::Fixture&) {}, [](const tw::Fixture&) { return Texts{}; }},
    {"corps_without_castle", [](const tw::Fixture& f) { G[f.corps1[1]].castle = NONE16; },
     [](const tw::Fixture& f) {
       return Texts{Fmt(kPlaceWrong, f.corps1[1], 0xFFFF), WrongCastle(1, f.corps1[1], 0xFFFF)};
     }},
    {"corps_castle_out_of_range", [](const tw::Fixture& f) { G[f.corps1[1]].castle = 500; },
     [](const tw::Fixture& f) { return Texts{Fmt(kPlaceWrong, f.corps1[1], 500), WrongCastle(1, f.corps1[1], 500)}; }},
    // Castle 3 is clan 1's too, but its garrison does not list the corps.
    {"corps_missing_from_its_castle", [](const tw::Fixture& f) { G[f.corps1[1]].castle = 3; },
     [](const tw::Fixture& f) { return Texts{Fmt(kNotInCastle, f.corps1[1])}; }},
    {"member_out_of_range", [](const tw::Fixture& f) { G[f.corps1[1]].members[1] = 2000; },
     [](const tw::Fixture&) { return Texts{Fmt(kMemberWrong, 2000)}; }},
    {"general_names_another_corps",
     [](const tw::Fixture& f) { B[G[f.corps1[1]].members[0]].corps = f.corps1[2]; },
     [](const tw::Fixture& f) {
       const unsigned b = G[f.corps1[1]].members[0];
       return Texts{Fmt(kMemberWrong, b), Fmt(kGeneralWrong, b)};
     }},
    {"general_corps_out_of_range", [](const tw::Fixture& f) { B[f.head3].corps = 600; },
     [](const tw::Fixture& f) { return Texts{Fmt(kMemberWrong, f.head3), Fmt(kGeneralWrong, f.head3)}; }},
    // Without a leader the corps is not looked at, though its second slot is wrong.
    {"corps_without_leader_is_skipped",
     [](const tw::Fixture& f) {
       B[G[f.corps1[1]].members[0]].corps = NONE16;
       G[f.corps1[1]].members[0] = NONE16;
       G[f.corps1[1]].members[1] = G[f.corps1[2]].members[0];
     },
     [](const tw::Fixture&) { return Texts{}; }},
    {"listed_corps_out_of_range", [](const tw::Fixture&) { D[1].corps[10] = 700; },
     [](const tw::Fixture&) { return Texts{WrongCastle(1, 700, 0xFFFF)}; }},
    {"corps_in_a_castle_of_another_clan", [](const tw::Fixture&) { S[3].owner = 2; },
     [](const tw::Fixture& f) { return Texts{WrongCastle(1, f.corps1[3], 3)}; }},
};

class DataCheck : public ::testing::TestWithParam<Case> {};

TEST_P(DataCheck, ReportsEachFaultInTheGamesWords) {
  const tw::Fixture f = tw::build_fixture();
  GetParam().fault(f);
  EXPECT_EQ(data_check_findings(), GetParam().expected(f));
}

INSTANTIATE_TEST_SUITE_P(Faults, DataCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A slot holding each world of the table: the load lets in the sound one, and refuses
// every one the check stops on in its box, naming a file and the reason, the running game
// untouched; so a loaded game never stops at the check.
class DataCheckAtTheLoad : public GameFoldersTest {
 protected:
  // Whether the load refuses the slot of the world `fault` leaves, in the one box of the
  // load and with the running game untouched.
  bool refused(void (*fault)(const tw::Fixture&)) {
    fresh_world();
    PHASE = 3;
    fault(fx);
    EXPECT_TRUE(save_data_sub(2)) << boxes().all();
    fresh_world();
    const std::string before = world_bytes();
    boxes() = BoxLog{};
    try {
      load_data_sub(2);
    } catch (int) {
      EXPECT_EQ(boxes().texts.size(), 1u) << boxes().all();
      const std::string box = boxes().texts.empty() ? "" : boxes().texts[0];
      EXPECT_NE(box.find("の読込みに失敗しました(2)\n"), std::string::npos) << box;
      EXPECT_TRUE(box.ends_with(kInconsistent) || box.ends_with(kDamaged)) << box;
      EXPECT_TRUE(world_bytes() == before);
      return true;
    }
    EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
    return false;
  }
};

TEST_F(DataCheckAtTheLoad, EveryWorldTheCheckStopsOnIsRefused) {
  EXPECT_FALSE(refused(kCases[0].fault)) << "the sound world";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.expected(fx).empty()) continue;
    EXPECT_TRUE(refused(c.fault));
  }
}

// A free corps record that still lists a general who names it: the check passes it,
// but the next corps made in the record fills its slots afresh, and from then on the
// general names a corps that does not list him. The load refuses it at once.
constexpr uint16_t kFreeRecord = 70;  // of the clans' range, free in the fixture

void general_in_free_record(const tw::Fixture& f) {
  const uint16_t b = G[f.corps1[2]].members[1];
  G[f.corps1[2]].members[1] = NONE16;
  G[kFreeRecord].members[1] = b;
  B[b].corps = kFreeRecord;
}

TEST_F(DataCheckAtTheLoad, AGeneralInAFreeCorpsRecordIsRefused) {
  const uint16_t b = G[fx.corps1[2]].members[1];
  ASSERT_NE(b, NONE16);
  ASSERT_EQ(G[kFreeRecord].members[0], NONE16);
  general_in_free_record(fx);
  EXPECT_EQ(data_check_findings(), Texts{});
  // The record's slots filled afresh, as a corps made in it has them.
  G[kFreeRecord].members[0] = fx.head3;
  G[kFreeRecord].members[1] = NONE16;
  const Texts later = data_check_findings();
  EXPECT_NE(std::find(later.begin(), later.end(), Fmt(kGeneralWrong, b)), later.end());

  EXPECT_TRUE(refused(general_in_free_record));
}

TEST(DataCheckMessage, OneFindingStandsAloneAndManyAreCountedWithTheFirstFew) {
  EXPECT_EQ(data_check_message({"a"}), "a");
  const Texts seven{"1", "2", "3", "4", "5", "6", "7"};
  EXPECT_EQ(data_check_message(seven), std::string("データの不整合が7件あります\n1\n2\n3\n4\n5\n…"));
  const Texts two{"1", "2"};
  EXPECT_EQ(data_check_message(two), std::string("データの不整合が2件あります\n1\n2"));
}

}  // namespace
