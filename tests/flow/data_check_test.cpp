// The consistency check on the standard small world with one fault each: the
// exact words of every finding, and no read outside a table when an index is
// out of range (the sanitizers would stop the test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(DataCheckMessage, OneFindingStandsAloneAndManyAreCountedWithTheFirstFew) {
  EXPECT_EQ(data_check_message({"a"}), "a");
  const Texts seven{"1", "2", "3", "4", "5", "6", "7"};
  EXPECT_EQ(data_check_message(seven), std::string("データの不整合が7件あります\n1\n2\n3\n4\n5\n…"));
  const Texts two{"1", "2"};
  EXPECT_EQ(data_check_message(two), std::string("データの不整合が2件あります\n1\n2"));
}

}  // namespace
