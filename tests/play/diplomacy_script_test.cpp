// The real executable makes an alliance and a vassal in its first policy turn,
// driven by a script. The third scenario's tables are arranged first so that
// both missions must succeed whatever the random numbers: two neighbours of
// the player's clan with a relation of 90 and no kokudaka, free of bonds.
// The automatic save that ends the policy turn shows the bonds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// Record sizes and the byte offsets the arrangement reads and writes.
constexpr int kClans = 61, kClanSize = 280, kCastles = 431, kCastleSize = 48, kProvinces = 68, kProvinceSize = 48;
constexpr int kCorpsSize = 16, kGeneralSize = 32;
constexpr int kHead = 0, kCp = 15, kMoney = 26, kPartners = 158, kKinds = 166, kRelations = 174, kOverlord = 235;
constexpr int kOwner = 11, kGarrison = 16, kLinks = 28, kKoku = 10, kFirstCastle = 28, kLastCastle = 30;
constexpr uint8_t kNone = 255;

using Bytes = std::vector<uint8_t>;

Bytes Load(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void Store(const fs::path& f, const Bytes& b) {
  std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
uint16_t Word(const Bytes& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
void SetWord(Bytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

struct Tables {
  Bytes d, s, k, g, b;
  uint8_t& clan(int c, int at) { return d[size_t(c) * kClanSize + at]; }
  uint8_t owner(int castle) const { return s[size_t(castle) * kCastleSize + kOwner]; }
  int province_of(int castle) const {
    for (int p = 0; p < kProvinces; ++p)
      if (castle >= Word(k, size_t(p) * kProvinceSize + kFirstCastle) &&
          castle <= Word(k, size_t(p) * kProvinceSize + kLastCastle))
        return p;
    return -1;
  }
  bool borders(int a, int c) const {
    for (int x = 0; x < kCastles; ++x) {
      if (owner(x) != a) continue;
      for (int l = 0; l < 5; ++l) {
        const uint16_t link = Word(s, size_t(x) * kCastleSize + kLinks + 2 * l);
        if (link != 0xFFFF && owner(link & 0x1FF) == c) return true;
      }
    }
    return false;
  }
  std::set<int> provinces(int c) const {
    std::set<int> out;
    for (int x = 0; x < kCastles; ++x)
      if (owner(x) == c) out.insert(province_of(x));
    return out;
  }
  // Nobody names the clan as partner or overlord, and it names nobody.
  void free_of_bonds(int c) {
    for (int n = 0; n < kClans; ++n) {
      for (int i = 0; i < 8; ++i)
        if (n == c || clan(n, kPartners + i) == c) clan(n, kPartners + i) = clan(n, kKinds + i) = kNone;
      if (clan(n, kOverlord) == c) clan(n, kOverlord) = uint8_t(n);
    }
    clan(c, kOverlord) = uint8_t(c);
  }
};

class DiplomacyScript : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvane_play_diplomacy_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    data_ = dir_ / "game";
    fs::copy(ORVANE_GAME_DIR, data_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, data_;
};

TEST_F(DiplomacyScript, AnAllianceAndAVassalInTheFirstPolicyTurn) {
  const fs::path scenario = data_ / "DC";
  Tables t{Load(scenario / "DAIMYO.BIN"), Load(scenario / "SIROB.BIN"), Load(scenario / "KUNI.BIN"),
           Load(scenario / "GUNDAN.BIN"), Load(scenario / "BUSYO.BIN")};
  ASSERT_EQ(t.d.size(), size_t(kClans * kClanSize));
  // The player's clan is the one picked on the map at 甲斐, whose corps the list shows.
  int kai = -1;
  for (int p = 0; p < kProvinces; ++p)
    if (std::string(reinterpret_cast<const char*>(&t.k[size_t(p) * kProvinceSize])).find("甲斐") != std::string::npos)
      kai = p;
  ASSERT_GE(kai, 0);
  const int first = Word(t.k, size_t(kai) * kProvinceSize + kFirstCastle);
  const int last = Word(t.k, size_t(kai) * kProvinceSize + kLastCastle);
  int player = -1;
  for (int x = first; x <= last && player < 0; ++x)
    if (t.owner(x) != kNone) player = t.owner(x);
  ASSERT_GE(player, 0);
  const uint16_t head = Word(t.d, size_t(player) * kClanSize + kHead);
  // The list rows: the player's corps of 甲斐, castle by castle; two envoys not led by the head.
  std::vector<int> envoyRows;
  int row = 0;
  for (int x = first; x <= last; ++x) {
    if (t.owner(x) != player) continue;
    for (int slot = 0; slot < 3; ++slot) {
      const uint16_t corps = Word(t.s, size_t(x) * kCastleSize + kGarrison + 2 * slot);
      if (corps == 0xFFFF) continue;
      if (Word(t.g, size_t(corps) * kCorpsSize) != head) envoyRows.push_back(row);
      ++row;
    }
  }
  ASSERT_GE(envoyRows.size(), 2u) << "the player's province needs two envoys";
  ASSERT_LT(envoyRows[1], 10) << "both envoys among the ten rows shown";
  // Two neighbours whose lands the player does not share.
  const std::set<int> ours = t.provinces(player);
  std::vector<int> partners;
  for (int c = 0; c < kClans && partners.size() < 2; ++c) {
    if (c == player || Word(t.d, size_t(c) * kClanSize + kHead) == 0xFFFF || !t.borders(player, c)) continue;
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
    SetWord(t.d, size_t(c) * kClanSize + kMoney, c == player ? 50000 : 0);
    SetWord(t.d, size_t(c) * kClanSize + kMoney + 2, 0);
  }
  t.clan(player, kCp) = 20;
  for (int c : {ally, vassal}) {
    t.clan(player, kRelations + c) = t.clan(c, kRelations + player) = 90;
    for (int p : t.provinces(c)) SetWord(t.k, size_t(p) * kProvinceSize + kKoku, 0);
  }
  Store(scenario / "DAIMYO.BIN", t.d);
  Store(scenario / "KUNI.BIN", t.k);

  auto cell = [](int clan) {
    return std::to_string(152 * (clan % 4) + 18) + " " + std::to_string(20 * (clan / 4) + 4);
  };
  auto list_row = [](int r) { return "20 " + std::to_string(20 * r + 30); };
  std::string script = NewGameScript(420, 320) + U8(u8R"(await 軍備ｺﾏﾝﾄﾞ
press 軍備ｺﾏﾝﾄﾞ 110
run
await 政略ｺﾏﾝﾄﾞ
press 政略ｺﾏﾝﾄﾞ 105
run
)");
  script += U8(u8"clickin 軍団一覧(使者派遣) ") + list_row(envoyRows[0]) + "\nrun\n";
  script += U8(u8"clickin 大名一覧(使者派遣) ") + cell(ally) + "\nrun\n";
  script += "press McSelectYN 100\nrun\npress McSelectYN 100\nrun\n";
  script += U8(u8"press 政略ｺﾏﾝﾄﾞ 106\nrun\n");
  script += U8(u8"clickin 軍団一覧(大名従属) ") + list_row(envoyRows[1]) + "\nrun\n";
  script += U8(u8"clickin 大名一覧(大名従属) ") + cell(vassal) + "\nrun\n";
  script += U8(u8"press McSelectYN 100\nrun\npress 政略ｺﾏﾝﾄﾞ 112\nrun\nawait 作戦ｺﾏﾝﾄﾞ\nquit\n");
  const GameRun r = RunScript(dir_, script, data_);
  ASSERT_EQ(r.code, 0) << r.err;

  // The automatic save made as the policy turn ended.
  Tables saved{Load(UserRootIn(dir_) / "DP3" / "DAIMYO.BIN"), {}, {}, {}, {}};
  ASSERT_EQ(saved.d.size(), size_t(kClans * kClanSize));
  auto kind_of = [&](int a, int b) {
    for (int i = 0; i < 8; ++i)
      if (saved.clan(a, kPartners + i) == b) return int(saved.clan(a, kKinds + i));
    return -1;
  };
  EXPECT_EQ(kind_of(player, ally), 0);
  EXPECT_EQ(kind_of(ally, player), 0);
  EXPECT_EQ(kind_of(player, vassal), 1);
  EXPECT_EQ(saved.clan(vassal, kOverlord), player);
}

}  // namespace
