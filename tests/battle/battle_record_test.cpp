// The battle history record: its 540 bytes, when it is kept, the fallen, and
// when it is appended to the history log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "battle/battle_record.h"
#include "battle_fixture.h"
#include "platform/files.h"
#include "world/game_files.h"
#include "world/game_folders.h"

namespace {
using bt::BattleTest;

// Follows the history record of a battle from its filling to the log. Open fills BattleHistory
// when the player takes part and marks it if the battle is worth keeping, add_dead_busyo adds the
// fallen, and encode_battle_record gives the bytes. The RecordFile fixture moves the files to a
// temporary folder and checks that phase_8c lengthens the log in memory and its copy on disk
// together.
TEST_F(BattleTest, ABattleWithoutThePlayerKeepsOnlyTheBlankMark) {
  bt::make_war();
  Open();
  const std::vector<uint8_t> bytes = encode_battle_record(BattleHistory);
  ASSERT_EQ(bytes.size(), 540u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 8), std::string("       \0", 8));
  // The record's own length, low byte first, is written even when the rest stays empty.
  EXPECT_EQ(bytes[8] | bytes[9] << 8, 540);
  for (size_t i = 10; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_FALSE(battle_record_marked());
}

TEST_F(BattleTest, ThePlayersBattleIsFilledAndMarkedWhenWorthKeeping) {
  struct Case {
    const char* what;
    bool family;       // a family general takes part
    uint32_t clanSoldiers;
    uint16_t bigArmies;  // BUSYO_HEISI_MAX, so that 6 x it is small or large
    bool marked;
  } cases[] = {
      {"a family member", true, 100000, 1000, true},
      {"no family, a small share, small armies", false, 100000, 1000, false},
      {"most of the clan's soldiers", false, 500, 1000, true},
      {"no cached total", false, 0, 1000, false},
      {"both sides large", false, 100000, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bt::War w = bt::make_war(1);
    // Without this status neither head counts as family, so only the soldier figures can earn the
    // mark.
    if (!c.family) B[w.head1].status = B[w.head2].status = 0;
    D[1].soldiers_shown = c.clanSoldiers;
    // With 10 the limit is 60, which the 280 defenders pass. With 1000 it is 6000, which they do
    // not.
    BUSYO_HEISI_MAX = c.bigArmies;
    NENDO = 1560, NENGO = 3, NENGO_NENDO = 4, KISETU = 2;
    S[bt::kCastle].level = 7;
    Open();
    EXPECT_EQ(battle_record_marked(), c.marked);
    const std::vector<uint8_t> b = encode_battle_record(BattleHistory);
    EXPECT_EQ(b[10] | b[11] << 8, 1560);
    EXPECT_EQ(b[12], 3);
    EXPECT_EQ(b[13], 4);
    EXPECT_EQ(b[14], 2);
    EXPECT_EQ(b[15], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[16]), "  山田  軍");
    EXPECT_EQ(b[16 + 12] | b[16 + 13] << 8, DW[ATK].soldiers);
    // Each side's block takes 255 bytes: 16 + 255 = 271 for the defender, and 271 + 255 = 526 for
    // the castle.
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[271]), "  川村  軍");
    EXPECT_EQ(b[271 + 12] | b[271 + 13] << 8, 280);
    EXPECT_EQ(b[526] | b[527] << 8, bt::kCastle);
    EXPECT_EQ(std::memcmp(&b[528], S[bt::kCastle].name, 6), 0);
    EXPECT_EQ(b[538], 7);
    EXPECT_EQ(b[539], 0);
  }
}

TEST_F(BattleTest, TheFallenAreListedOnceEachUpToTwelve) {
  bt::make_war(1);
  Open();
  uint16_t g[14];
  for (uint16_t& x : g) x = tw::add_general({.family = "武", .given = "将"});
  for (int i = 0; i < 14; ++i) {
    char given[7];
    std::snprintf(given, sizeof given, "%02d", i);
    tw::set_name(B[g[i]].given, given);
  }
  const uint16_t special = tw::add_general({.status = 9});
  struct Case {
    int side;
    uint16_t general;
    // Expected return value: 1 for a name added, 0 for one refused. The same general is refused
    // twice on one side but accepted on the other.
    uint16_t added;
  } cases[] = {{ATK, NONE16, 0}, {ATK, special, 0}, {ATK, g[0], 1}, {ATK, g[0], 0}, {DEF, g[0], 1}};
  for (const Case& c : cases) EXPECT_EQ(add_dead_busyo(c.side, c.general), c.added) << c.general;
  // g[1] to g[11] fill the list to twelve, so g[12] is already turned away.
  for (int i = 1; i < 14; ++i) add_dead_busyo(ATK, g[i]);
  EXPECT_EQ(BattleHistory.attacker.fallen, 12);
  EXPECT_EQ(add_dead_busyo(ATK, g[13]), 0);
  EXPECT_EQ(std::memcmp(BattleHistory.attacker.fallen_names[0], B[g[0]].family, 12), 0);
  EXPECT_EQ(BattleHistory.attacker.fallen_names[0][12], 0);
  EXPECT_EQ(BattleHistory.attacker.fallen_names[11][19], 0);
  EXPECT_EQ(BattleHistory.defender.fallen, 1);
}

class RecordFile : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // The process number keeps test runs at the same time out of each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("orvane_battle_record_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    SetFileRoots(root_, root_);
  }
  // The running game's log with its header alone, and its copy on disk.
  void StartLog() {
    keep_history_log(encode_history_header(1560, 0));
    // The three header bytes are 1560 with the low byte first (0x0618), then 0. Both copies must
    // start at the same length, since their sizes are compared later.
    std::ofstream(root_ / "KANIME.BIN", std::ios::binary) << std::string("\x18\x06\x00", 3);
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    BattleTest::TearDown();
  }
  uintmax_t LogSize() const { return std::filesystem::file_size(root_ / "KANIME.BIN"); }
  std::filesystem::path root_;
};

TEST_F(RecordFile, OnlyAMarkedRecordOfThePlayersBattleIsAppended) {
  struct Case {
    uint8_t usr;
    bool family;
    uintmax_t size;
  } cases[] = {{1, true, 3 + 540}, {1, false, 3}, {9, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.usr));
    const bt::War w = bt::make_war(c.usr);  // a fresh game state
    StartLog();
    if (!c.family) B[w.head1].status = B[w.head2].status = 0;
    // A large total keeps the share of soldiers small, so the family status decides the mark.
    D[1].soldiers_shown = 100000;
    Open();
    client->phase_8c();
    EXPECT_EQ(LogSize(), c.size);
    EXPECT_EQ(history_log().size(), c.size);
    if (c.size == 3) continue;
    std::ifstream in(root_ / "KANIME.BIN", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.substr(3, 8), std::string("HISTORY\0", 8));
    // The file must equal the structure's memory byte for byte, so BattleHistory may hold no
    // padding.
    EXPECT_EQ(bytes.substr(3), std::string(reinterpret_cast<const char*>(&BattleHistory), 540));
  }
}

}  // namespace
