// Whole field battles between computer clans: the steps of the battle window
// in turn on a small war, and the battles of real seasons of the first
// scenario, season after season with nobody playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "battle/battle.h"
#include "battle/battle_record.h"
#include "battle_fixture.h"
#include "field_fixture.h"
#include "platform/headless/headless.h"
#include "season/season_fixture.h"
#include "season/season_flow.h"
#include "ui/controls.h"
#include "world/validate.h"

namespace {
using bt::BattleTest;

// The world checker between the battles of a march phase. The corps that still
// wait in a castle's attacker slots for their own battle are the only ones
// allowed outside their home castle's garrison.
::testing::AssertionResult consistent_between_battles() {
  Findings found = check_world();
  std::erase_if(found, [](const Finding& f) {
    if (f.table != "G" || f.field != "castle") return false;
    for (const SIRO_DATA& s : S)
      for (uint16_t a : s.attackers)
        if (a == f.record) return true;
    return false;
  });
  if (found.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << describe(found);
}

TEST_F(BattleTest, AFieldBattleBetweenComputerClansStepByStep) {
  const bt::War w = bt::make_war();
  KISETU = 2;  // in autumn the attackers bring all their soldiers
  SIRO = bt::kCastle;
  ASSERT_TRUE(client->RunBattleStep(0x00000000u));
  ASSERT_TRUE(client->RunBattleStep(0x02000000u));
  ASSERT_EQ(K_LEVEL, 0);
  // What the generals left at home, and the relation before the field.
  uint16_t kept[2][BS_MAX];
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < BS_MAX; ++i) kept[s][i] = valid_general(BS[s][i].general) ? B[BS[s][i].general].soldiers : 0;
  const uint8_t relation = D[1].relation[2];
  K_STATUS = KS_FIELD;  // the defender takes the field
  rnd_seed(5);
  ASSERT_TRUE(client->RunBattleStep(0x05000000u));
  ASSERT_TRUE(client->RunBattleStep(0x06000000u));
  EXPECT_NE(TENKO, 255) << "the weather of the field was rolled";
  EXPECT_EQ(D[1].relation[2], relation - 4) << "four generals met in the field";
  EXPECT_EQ(D[2].relation[1], relation - 4);
  EXPECT_TRUE(K_STATUS == KS_ATK_WITHDRAW || K_STATUS == KS_DEF_WITHDRAW || K_STATUS == KS_DEF_BEATEN) << K_STATUS;
  EXPECT_TRUE(ff::grid_consistent());
  // What the field left: packed sides, nobody fallen still listed, soldiers within reason.
  for (int s = 0; s < 2; ++s)
    for (const BS_DATA& e : BS[s]) {
      if (e.general == BS_NONE) continue;
      EXPECT_NE(e.fate, 2);
      EXPECT_TRUE(valid_general(e.general));
      EXPECT_LE(e.guns, e.soldiers);
      EXPECT_EQ(e.split, 0);
    }
  const int16_t field = K_STATUS;
  uint16_t fought[2][BS_MAX], left[2][BS_MAX];
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < BS_MAX; ++i) {
      fought[s][i] = BS[s][i].general;
      left[s][i] = BS[s][i].soldiers;
    }
  ASSERT_TRUE(client->RunBattleStep(0x08000000u));  // the siege, when the defender was driven back
  ASSERT_TRUE(client->RunBattleStep(0x09000000u));
  if (field == KS_ATK_WITHDRAW) {
    // No siege: the write-back gives each survivor what he kept plus what he brought back.
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < BS_MAX; ++i) {
        const uint16_t g = fought[s][i];
        if (!valid_general(g) || B[g].corps == NONE16) continue;
        uint16_t before = 0;
        for (int j = 0; j < BS_MAX; ++j)
          if (BS[s][j].general == g) before = kept[s][j];
        EXPECT_EQ(B[g].soldiers, before + left[s][i]) << "side " << s << " entry " << i;
      }
  }
  ASSERT_TRUE(client->RunBattleStep(0x0A000000u));
  ASSERT_TRUE(client->RunBattleStep(0x0F000000u));
  EXPECT_FALSE(battle_record_marked()) << "a battle without the player is not kept in the history log";
  EXPECT_TRUE(bt::after_battle(bt::kCastle, {w.atkCorps, w.defCorps}));
}

// The season loop with the battle window's rules at every march: nobody
// plays; every battle leaves its castle's attacker slots empty, and every
// season starts with a consistent world.
struct BattleSeasons : SeasonFlow {
  int battles = 0, fields = 0;
  std::string findings;
  void end_check() override {}  // nobody plays, so the game never ends
  void phase_8(uint16_t castle) override {
    TENKO = 255;
    battle_entry(castle);
    ++battles;
    if (TENKO != 255) ++fields;
    for (uint16_t a : S[castle].attackers)
      if (a != NONE16 && findings.empty()) findings = std::to_string(NENDO) + ": corps left in the attacker slots";
    if (findings.empty())
      if (const ::testing::AssertionResult ok = consistent_between_battles(); !ok)
        findings = std::to_string(NENDO) + ", after the battle at castle " + std::to_string(castle) + ": " + ok.message();
  }
  void Begin() {
    MainCmd.Reset();
    MainCmd.JumpNext(STEP_DATA_CHECK);
    GAME_END = 1;
  }
  // Plays on until the year has come; false when the loop stopped on the way.
  bool RunUntil(uint16_t year) {
    int season = NENDO * 4 + KISETU;
    for (long i = 0; i < 2000000 && NENDO < year; ++i) {
      BranchMainCommand();
      if (MainCmd.GetStatus(6)) return false;  // nobody may be waited for
      // Each new season begins after the marches and battles of the last.
      if (NENDO * 4 + KISETU != season && findings.empty()) {
        season = NENDO * 4 + KISETU;
        const ::testing::AssertionResult ok = tw::world_consistent();
        if (!ok) findings = std::to_string(NENDO) + ": " + ok.message();
      }
    }
    return NENDO >= year;
  }
};

class ScenarioBattles : public st::ScenarioTest {
 protected:
  ScenarioBattles() : ScenarioTest("field", 1, 2468) {}
  void SetUp() override {
    ScenarioTest::SetUp();
    game_file_hooks().choose_clan = [] {};  // every clan is the computer's
  }
};

TEST_F(ScenarioBattles, DecadesOfMarchesFoughtInTheField) {
  load_data_sub(kFirstScenario);
  ASSERT_EQ(USR, NONE8);
  BattleSeasons flow;
  flow.Begin();
  rnd_seed(20240611u);
  const uint16_t until = uint16_t(NENDO + 30);
  ASSERT_TRUE(flow.RunUntil(until)) << NENDO;
  EXPECT_EQ(flow.findings, "");
  EXPECT_TRUE(tw::world_consistent());
  EXPECT_GT(flow.battles, 0);
  EXPECT_GT(flow.fields, 0) << "defenders took the field";
}


// The march phase of the first scenario's seasons, every battle fought step by
// step, until the first one in which a clan's defenders take the field against
// another clan's attackers. At that battle the test looks on between the steps.
struct FieldBattleOfSeasons : SeasonFlow {
  int play_at = -1;  // the battle (counted from 0) in which the attacking clan is the player's
  int battles = 0, field_at = -1;
  bool failed = false;   // a step of the season ended with an error
  std::string findings;  // the first the checker found after a battle
  std::function<void(BattleClient&, uint16_t)> watch;  // fights the field battle and checks it
  void end_check() override {}
  void StepFailed() override { failed = true; }
  void phase_8(uint16_t castle) override {
    const uint16_t lead = S[castle].attackers[0];
    const uint8_t attacker = valid_corps(lead) ? S[G[lead].castle].owner : NONE8;
    const int battle = battles++;
    if (battle == play_at) USR = attacker;
    BattleClient client(nullptr, "合戦");
    BattleClientPointer = &client;
    SIRO = castle;
    for (uint32_t step : {0x00000000u, 0x02000000u, 0x04000000u}) client.RunBattleStep(step);
    if (field_at < 0 && K_STATUS == KS_FIELD && valid_clan(DW[0].clan) && valid_clan(DW[1].clan) &&
        (play_at < 0 || battle == play_at)) {
      field_at = battle;
      watch(client, castle);
    } else {
      for (uint32_t step : {0x05000000u, 0x06000000u, 0x08000000u, 0x09000000u, 0x0A000000u, 0x0F000000u})
        client.RunBattleStep(step);
    }
    BattleClientPointer = nullptr;
    if (battle == play_at) USR = NONE8;  // the player took part in this battle alone
    if (findings.empty())
      if (const ::testing::AssertionResult ok = consistent_between_battles(); !ok)
        findings = "after battle " + std::to_string(battle) + " at castle " + std::to_string(castle) + ": " + ok.message();
  }
  // Plays the seasons until the watched battle has been fought and the
  // season's marches have ended.
  bool Run() {
    MainCmd.Reset();
    MainCmd.JumpNext(STEP_DATA_CHECK);
    GAME_END = 1;
    int season = -1;
    for (long i = 0; i < 2000000 && (season < 0 || season == NENDO * 4 + KISETU); ++i) {
      BranchMainCommand();
      if (failed || MainCmd.GetStatus(6)) return false;
      if (season < 0 && field_at >= 0) season = NENDO * 4 + KISETU;
    }
    return field_at >= 0;
  }
};

// What a general had before a step, read from his record.
struct Record {
  uint16_t soldiers, guns;
  uint8_t war, intel, loyalty, vigour;
};

// Everything a field battle's side keeps track of between the steps.
struct Snapshot {
  uint16_t general[2][BS_MAX];
  uint16_t soldiers[2][BS_MAX], guns[2][BS_MAX];
  uint8_t fate[2][BS_MAX];
  void take() {
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < BS_MAX; ++i) {
        general[s][i] = BS[s][i].general;
        soldiers[s][i] = BS[s][i].soldiers;
        guns[s][i] = BS[s][i].guns;
        fate[s][i] = BS[s][i].fate;
      }
  }
  // The entry of the side that held the general, -1 when none.
  int find(int s, uint16_t g) const {
    for (int i = 0; i < BS_MAX; ++i)
      if (general[s][i] == g) return i;
    return -1;
  }
};

uintmax_t log_size(const std::filesystem::path& p) {
  return std::filesystem::exists(p) ? std::filesystem::file_size(p) : 0;
}

class SeasonFieldBattle : public ScenarioBattles {
 protected:
  // Loads the first scenario afresh with every clan the computer's and plays
  // its seasons with the same seed.
  bool Play(FieldBattleOfSeasons& flow) {
    reset_game_state();
    load_data_sub(kFirstScenario);
    if (USR != NONE8) return false;
    rnd_seed(20240611u);
    return flow.Run();
  }
  std::filesystem::path Log() const { return user_ / "KANIME.BIN"; }
  // The generals' records when the sides have been collected.
  std::map<uint16_t, Record> home;
  Snapshot collected;
};

// Two computer clans meet in the field in a real season: the relation drop,
// the losing side's losses, the experience and morale the field brings, the
// fallen leaving the world, and the write-back of what each side brought back.
TEST_F(SeasonFieldBattle, TwoComputerClansFightAFieldBattleOfARealSeason) {
  FieldBattleOfSeasons flow;
  uintmax_t logBefore = 0;
  flow.watch = [&](BattleClient& c, uint16_t castle) {
    logBefore = log_size(Log());
    EXPECT_EQ(K_LEVEL, 0);
    EXPECT_FALSE(battle_record_marked());
    collected.take();
    for (int s = 0; s < 2; ++s)
      for (uint16_t g : collected.general[s])
        if (g != BS_NONE) home[g] = {B[g].soldiers, B[g].guns, B[g].war, B[g].intel, B[g].loyalty, B[g].vigour};
    const uint8_t a = DW[0].clan, b = DW[1].clan;
    const int met = DW[0].generals + DW[1].generals;
    const uint8_t relation = D[a].relation[b];
    // The morale each corps will have when its leader comes through: 2 more, at most 150.
    std::map<uint16_t, std::pair<uint16_t, int>> morale;
    std::vector<uint16_t> corps;
    for (int s = 0; s < 2; ++s)
      for (int g = 0; g < 3; ++g)
        if (const uint16_t leader = collected.general[s][4 * g]; leader != BS_NONE) {
          const uint16_t c = B[leader].corps;
          morale[c] = {leader, std::min(G[c].morale + 2, 150)};
          corps.push_back(c);
        }
    c.phase_860();
    const uint8_t dropped = relation > met ? uint8_t(relation - met) : uint8_t(1);
    EXPECT_EQ(D[a].relation[b], dropped) << met << " generals met in the field";
    EXPECT_EQ(D[b].relation[a], dropped);
    c.phase_861();
    c.phase_862();
    c.phase_863();
    c.phase_864();
    c.phase_865();
    ASSERT_TRUE(K_STATUS == KS_ATK_WITHDRAW || K_STATUS == KS_ATK_ROUTED || K_STATUS == KS_DEF_WITHDRAW ||
                K_STATUS == KS_DEF_BEATEN)
        << K_STATUS;
    Snapshot fought;
    fought.take();
    c.phase_866();
    EXPECT_TRUE(K_STATUS == KS_ATK_WITHDRAW || K_STATUS == KS_DEF_WITHDRAW || K_STATUS == KS_DEF_BEATEN)
        << "a rout of the attacker ends as his withdrawal";
    const int loser = K_STATUS == KS_ATK_WITHDRAW ? ATK : DEF;
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < BS_MAX; ++i) {
        const BS_DATA& e = BS[s][i];
        if (e.general == BS_NONE) continue;
        SCOPED_TRACE(std::to_string(s) + ":" + std::to_string(i));
        if (s != loser) {
          EXPECT_EQ(e.soldiers, fought.soldiers[s][i]) << "the winner loses nothing after the rounds";
          EXPECT_EQ(e.fate, fought.fate[s][i]);
          continue;
        }
        EXPECT_GE(e.fate, fought.fate[s][i]);
        if (e.fate == 2) {
          EXPECT_EQ(fought.fate[s][i], 1) << "only the wounded fall";
          continue;
        }
        // Each survivor of the losing side loses 1 % to 50 % of his soldiers, at least a unit, but keeps one.
        const int before = fought.soldiers[s][i];
        if (before <= 1) {
          EXPECT_EQ(e.soldiers, 1);
        } else {
          EXPECT_GE(before - e.soldiers, std::max(before / 100, 1));
          EXPECT_LE(before - e.soldiers, std::max(before / 2, 1));
        }
        EXPECT_LE(e.guns, fought.guns[s][i]);
        EXPECT_LE(e.guns, e.soldiers);
      }
    c.phase_867();
    c.phase_868();
    EXPECT_TRUE(ff::grid_consistent());
    // Experience of the survivors; the fallen leave the world.
    Snapshot after;
    after.take();
    for (int s = 0; s < 2; ++s)
      for (uint16_t g : collected.general[s]) {
        if (g == BS_NONE) continue;
        const Record& r = home[g];
        SCOPED_TRACE(g);
        if (after.find(s, g) < 0) {
          EXPECT_EQ(B[g].corps, NONE16) << "a fallen general is removed";
          EXPECT_EQ(B[g].soldiers, 0);
          continue;
        }
        EXPECT_TRUE(B[g].war == r.war || (B[g].war == r.war + 1 && r.war < 200));
        EXPECT_TRUE(B[g].intel == r.intel || (B[g].intel == r.intel + 1 && r.intel < 200));
        EXPECT_TRUE(B[g].loyalty == r.loyalty || (B[g].loyalty + 1 == r.loyalty && B[g].status == 0));
      }
    for (const auto& [c, m] : morale)
      if (after.find(0, m.first) >= 0 || after.find(1, m.first) >= 0) {
        EXPECT_EQ(G[c].morale, m.second) << c;
      }
    const int16_t field = K_STATUS;
    ASSERT_TRUE(c.RunBattleStep(0x08000000u));
    const int16_t outcome = K_STATUS;
    Snapshot left;
    left.take();
    ASSERT_TRUE(c.RunBattleStep(0x09000000u));
    // Each survivor holds what he left at home plus what he brought back.
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < BS_MAX; ++i) {
        const uint16_t g = left.general[s][i];
        if (g == BS_NONE) continue;
        SCOPED_TRACE(g);
        if (left.fate[s][i] == 2) {
          EXPECT_EQ(B[g].corps, NONE16);
          continue;
        }
        const Record& r = home[g];
        EXPECT_EQ(B[g].soldiers, r.soldiers + left.soldiers[s][i]);
        EXPECT_EQ(B[g].guns, std::min<int>(r.guns + left.guns[s][i], B[g].soldiers));
        EXPECT_NE(B[g].corps, NONE16);
        // The wounded lose 1 to 5 of their vigour, keeping at least 1.
        const int lost = r.vigour - B[g].vigour;
        if (left.fate[s][i] == 1) {
          EXPECT_TRUE(B[g].vigour == 1 || (lost >= 1 && lost <= 5)) << lost;
        } else {
          EXPECT_EQ(lost, 0);
        }
      }
    ASSERT_TRUE(c.RunBattleStep(0x0A000000u));
    const bool taken = outcome == KS_DEF_WITHDRAW || outcome == KS_DEF_BEATEN;
    EXPECT_EQ(S[castle].owner, taken ? DW[ATK].clan : DW[DEF].clan) << "after the field ended with " << field;
    ASSERT_TRUE(c.RunBattleStep(0x0F000000u));
    // A battle without the player keeps the blank mark and is not written.
    EXPECT_EQ(std::string(BattleHistory.mark, 8), std::string("       \0", 8));
    EXPECT_EQ(uint16_t(BattleHistory.length), 540);
    EXPECT_FALSE(battle_record_marked());
    EXPECT_EQ(log_size(Log()), logBefore) << "a battle without the player is not written";
    for (uint16_t a : S[castle].attackers) EXPECT_EQ(a, NONE16) << "after the field ended with " << field;
    for (uint16_t c : corps)
      if (valid_corps(c)) {
        EXPECT_FALSE(G[c].flags & GF_ACTED) << c;
      }
  };
  ASSERT_TRUE(Play(flow));
  EXPECT_EQ(flow.findings, "");
  EXPECT_TRUE(tw::world_consistent()) << "when the season's marches have ended";
}


// The same battle with the attacking clan the player's, who plays his side
// through its windows: he takes the first formation, posts his generals in
// the order of their panels and ends every turn with 命令終了. Its history
// record holds the date, both sides as they set out, the castle and the
// fallen, and is appended to the history log when it is worth keeping.
TEST_F(SeasonFieldBattle, ThePlayersFieldBattleOfARealSeasonIsRecorded) {
  TestDriver d;  // the player's battle shows its windows and waits for him, in virtual time
  // The player at each window as it comes; when a siege follows, he calls the
  // attack off at his first command (the siege's retreat button is enabled
  // only while it waits for one).
  BattleClient* fighting = nullptr;
  bool sieging = false;
  int panel = 0, turns = 0;
  bool chose = false;
  std::function<void()> player = [&] {
    if (fighting == nullptr) return;
    if (d.Expect("SelZin")) {
      d.Press("SelZin", 100);  // 横陣
      d.Press("SelZin", 105);  // 決定
      chose = true;
    } else if (d.Expect("PostBClient")) {
      // Each panel in turn; a posted or empty one is not taken, and the
      // window closes by itself with the last post.
      d.ClickIn("PostBClient", {8 + 127 * (panel % 4) + 60, 33 + 68 * (panel % 8 / 4) + 30});
      ++panel;
    } else if (sieging && fighting->kojo_com == -1 && !(fighting->button(109)->Attr.Style & WS_DISABLED)) {
      fighting->CRetreatClicked();
      return;
    } else if (!sieging && COM_END == 1 && fighting->lclick_flag == 1) {
      fighting->CmdEndClicked();
      ++turns;
    }
    d.Advance(100);
    d.ThenNext(player);
  };
  FieldBattleOfSeasons probe;
  probe.watch = [](BattleClient& c, uint16_t) {
    for (uint32_t step : {0x05000000u, 0x06000000u, 0x08000000u, 0x09000000u, 0x0A000000u, 0x0F000000u})
      c.RunBattleStep(step);
  };
  ASSERT_TRUE(Play(probe));
  FieldBattleOfSeasons flow;
  flow.play_at = probe.field_at;
  flow.watch = [&](BattleClient& c, uint16_t castle) {
    EXPECT_EQ(K_LEVEL, 1);
    EXPECT_EQ(DW[ATK].clan, USR);
    if (!std::filesystem::exists(Log())) std::ofstream(Log(), std::ios::binary) << std::string("\x18\x06\x00", 3);
    const uintmax_t logBefore = log_size(Log());
    // Kept when both sides are large, when the player brings most of his soldiers, or a family member fights.
    bool keep = int16_t(DW[0].soldiers) >= 6 * int(BUSYO_HEISI_MAX) && int16_t(DW[1].soldiers) >= 6 * int(BUSYO_HEISI_MAX);
    keep |= D[USR].soldiers_shown != 0 && uint32_t(DW[0].soldiers) * 100u / D[USR].soldiers_shown >= 80u;
    collected.take();
    for (int s = 0; s < 2; ++s)
      for (uint16_t g : collected.general[s]) keep |= g != BS_NONE && B[g].status == 1;
    const DW_DATA attacker = DW[ATK], defender = DW[DEF];
    const uint8_t level = S[castle].level;
    const uint16_t year = NENDO;
    const uint8_t season = KISETU;
    fighting = &c;
    d.Then(player);
    ASSERT_TRUE(c.RunBattleStep(0x05000000u));
    ASSERT_TRUE(c.RunBattleStep(0x06000000u));
    const int16_t field = K_STATUS;
    EXPECT_TRUE(chose) << "the player is asked for his formation";
    EXPECT_GT(panel, 0) << "and posts his generals";
    EXPECT_GT(turns, 0) << "and has his turns";
    // The field's fallen are those its removal took off the sides.
    Snapshot after;
    after.take();
    std::vector<std::string> fallen[2];
    for (int s = 0; s < 2; ++s)
      for (uint16_t g : collected.general[s])
        if (g != BS_NONE && after.find(s, g) < 0 && B[g].status != 2 && B[g].status != 9)
          fallen[s].push_back(std::string(B[g].family, 12).c_str());
    sieging = true;
    d.Then(player);
    ASSERT_TRUE(c.RunBattleStep(0x08000000u));
    fighting = nullptr;
    const int16_t siege = K_STATUS;
    for (uint32_t step : {0x09000000u, 0x0A000000u, 0x0F000000u}) ASSERT_TRUE(c.RunBattleStep(step));
    const BtlHistory& r = BattleHistory;
    EXPECT_EQ(battle_record_marked(), keep);
    EXPECT_EQ(uint16_t(r.length), 540);
    EXPECT_EQ(uint16_t(r.year), year);
    EXPECT_EQ(r.season, season);
    EXPECT_STREQ(r.attacker.name, attacker.name);
    EXPECT_EQ(uint16_t(r.attacker.soldiers), attacker.soldiers);
    EXPECT_STREQ(r.defender.name, defender.name);
    EXPECT_EQ(uint16_t(r.defender.soldiers), defender.soldiers);
    EXPECT_EQ(uint16_t(r.castle), castle);
    EXPECT_EQ(std::memcmp(r.castle_name, S[castle].name, sizeof S[castle].name - 1), 0);
    EXPECT_EQ(r.castle_level, level);
    EXPECT_EQ(r.castle_fell, siege == KS_ATK_WITHDRAW ? 0 : 1) << "the field ended with " << field;
    const BTL_SIDE* block[2] = {ATK == 0 ? &r.attacker : &r.defender, ATK == 0 ? &r.defender : &r.attacker};
    for (int s = 0; s < 2; ++s) {
      std::vector<std::string> listed;
      for (int i = 0; i < block[s]->fallen; ++i) listed.push_back(block[s]->fallen_names[i]);
      for (const std::string& name : fallen[s])
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name << " fell in the field";
      EXPECT_EQ(listed.size(), fallen[s].size()) << "side " << s << ": nobody fell after the field";
    }
    EXPECT_EQ(log_size(Log()), logBefore + (keep ? 540 : 0));
  };
  ASSERT_TRUE(Play(flow));
  EXPECT_EQ(flow.field_at, probe.field_at);
  EXPECT_EQ(flow.findings, "");
  EXPECT_TRUE(tw::world_consistent()) << "when the season's marches have ended";
  EXPECT_TRUE(d.Failures().empty()) << d.Failures().front();
}

}  // namespace
