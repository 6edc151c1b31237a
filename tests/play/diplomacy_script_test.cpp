// The real executable makes an alliance and a vassal in its first policy turn,
// driven by a script. The third scenario's tables are arranged first so that
// both missions must succeed whatever the random numbers: two neighbours of
// the player's clan with a relation of 90 and no kokudaka, free of bonds.
// The automatic save that ends the policy turn shows the bonds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

struct Tables {
  std::vector<DAIMYO_DATA> d;
  std::vector<SIRO_DATA> s;
  std::vector<KUNI_DATA> k;
  std::vector<GUNDAN_DATA> g;

  bool borders(int a, int c) const {
    for (const SIRO_DATA& castle : s) {
      if (castle.owner != a) continue;
      for (int l = 0; l < CASTLE_LINKS; ++l) {
        const size_t to = castle.links[l] & LINK_CASTLE_MASK;
        if (castle.links[l] != NONE16 && to < s.size() && s[to].owner == c) return true;
      }
    }
    return false;
  }
  std::set<int> provinces(int c) const {
    std::set<int> out;
    for (size_t x = 0; x < s.size(); ++x)
      if (s[x].owner == c) out.insert(ProvinceOfCastle(k, int(x)));
    return out;
  }
  // Nobody names the clan as partner or overlord, and it names nobody.
  void free_of_bonds(int c) {
    for (int n = 0; n < DAIMYO_MAX; ++n) {
      for (int i = 0; i < PARTNERS_MAX; ++i)
        if (n == c || d[n].partners[i] == c) d[n].partners[i] = d[n].partner_kind[i] = NONE8;
      if (d[n].overlord == c) d[n].overlord = uint8_t(n);
    }
    d[c].overlord = uint8_t(c);
  }
};

class DiplomacyScript : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = dir_ / "game";
    fs::copy(ORVANE_GAME_DIR, data_, fs::copy_options::recursive);
  }
  TestFolder dir_;
  fs::path data_;
};

TEST_F(DiplomacyScript, AnAllianceAndAVassalInTheFirstPolicyTurn) {
  const fs::path scenario = ThirdScenario(data_);
  Tables t{ReadTable<DAIMYO_DATA>(scenario / "DAIMYO.BIN"), ReadTable<SIRO_DATA>(scenario / "SIROB.BIN"),
           ReadTable<KUNI_DATA>(scenario / "KUNI.BIN"), ReadTable<GUNDAN_DATA>(scenario / "GUNDAN.BIN")};
  ASSERT_EQ(t.d.size(), size_t(DAIMYO_MAX));
  ASSERT_EQ(t.s.size(), size_t(SIRO_MAX));
  ASSERT_EQ(t.k.size(), size_t(KUNI_MAX));
  // The player's clan, the first of 南信濃 in the clan choice, holds 甲斐, whose corps the list shows.
  const int kai = ProvinceNamed(t.k, "甲斐");
  ASSERT_GE(kai, 0);
  const int first = t.k[kai].castle_first, last = t.k[kai].castle_last;
  int player = -1;
  for (int x = first; x <= last && player < 0; ++x)
    if (t.s[x].owner != NONE8) player = t.s[x].owner;
  ASSERT_GE(player, 0);
  const uint16_t head = t.d[player].head;
  // The list rows: the player's corps of 甲斐, castle by castle; two envoys not led by the head.
  std::vector<int> envoyRows;
  int row = 0;
  for (int x = first; x <= last; ++x) {
    if (t.s[x].owner != player) continue;
    for (int slot = 0; slot < CASTLE_SLOTS; ++slot) {
      const uint16_t corps = t.s[x].garrison[slot];
      if (corps == NONE16) continue;
      if (t.g[corps].members[0] != head) envoyRows.push_back(row);
      ++row;
    }
  }
  ASSERT_GE(envoyRows.size(), 2u) << "the player's province needs two envoys";
  ASSERT_LT(envoyRows[1], 10) << "both envoys among the ten rows shown";
  // Two neighbours whose lands the player does not share.
  const std::set<int> ours = t.provinces(player);
  std::vector<int> partners;
  for (int c = 0; c < DAIMYO_MAX && partners.size() < 2; ++c) {
    if (c == player || t.d[c].head == NONE16 || !t.borders(player, c)) continue;
    bool apart = true;
    for (int p : t.provinces(c)) apart &= !ours.count(p);
    if (apart) partners.push_back(c);
  }
  ASSERT_EQ(partners.size(), 2u);
  const int ally = partners[0], vassal = partners[1];
  // The player can pay for everything; the two neighbours can pay for no
  // envoy of their own (whose better relations would bring offers of theirs).
  for (int c : {player, ally, vassal}) {
    if (c != player) t.free_of_bonds(c);  // the player's other bonds stay as the scenario has them
    t.d[c].money = c == player ? 50000 : 0;
  }
  t.d[player].cp = 20;
  for (int c : {ally, vassal}) {
    t.d[player].relation[c] = t.d[c].relation[player] = 90;
    for (int p : t.provinces(c)) t.k[p].koku = 0;
  }
  WriteTable(scenario / "DAIMYO.BIN", t.d);
  WriteTable(scenario / "KUNI.BIN", t.k);

  std::string script = NewGameScriptIn("南信濃", data_) + U8(u8R"(await 軍備ｺﾏﾝﾄﾞ
press 軍備ｺﾏﾝﾄﾞ 110
run
await 政略ｺﾏﾝﾄﾞ
press 政略ｺﾏﾝﾄﾞ 105
run
)");
  script += ClickIn(U8(u8"軍団一覧(使者派遣)"), ListRow(envoyRows[0])) + "run\n";
  script += ClickIn(U8(u8"大名一覧(使者派遣)"), ClanGridCell(ally)) + "run\n";
  script += "press McSelectYN 100\nrun\npress McSelectYN 100\nrun\n";
  script += U8(u8"press 政略ｺﾏﾝﾄﾞ 106\nrun\n");
  script += ClickIn(U8(u8"軍団一覧(大名従属)"), ListRow(envoyRows[1])) + "run\n";
  script += ClickIn(U8(u8"大名一覧(大名従属)"), ClanGridCell(vassal)) + "run\n";
  script += U8(u8"press McSelectYN 100\nrun\npress 政略ｺﾏﾝﾄﾞ 112\nrun\nawait 作戦ｺﾏﾝﾄﾞ\nquit\n");
  const GameRun r = RunScript(dir_, script, data_);
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;

  // The automatic save made as the policy turn ended.
  const std::vector<DAIMYO_DATA> saved = ReadTable<DAIMYO_DATA>(UserRootIn(dir_) / "DP3" / "DAIMYO.BIN");
  ASSERT_EQ(saved.size(), size_t(DAIMYO_MAX));
  auto kind_of = [&](int a, int b) {
    for (int i = 0; i < PARTNERS_MAX; ++i)
      if (saved[a].partners[i] == b) return int(saved[a].partner_kind[i]);
    return -1;
  };
  EXPECT_EQ(kind_of(player, ally), PARTNER_ALLY);
  EXPECT_EQ(kind_of(ally, player), PARTNER_ALLY);
  EXPECT_EQ(kind_of(player, vassal), PARTNER_VASSAL);
  EXPECT_EQ(saved[vassal].overlord, player);
}

}  // namespace
