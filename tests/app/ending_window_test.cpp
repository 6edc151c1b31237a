// The ending: its words, the door geometry, the history replay and the window
// itself played on the headless clock. Writes <build>/screenshots/<Suite>.<Test>/ending.png.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/ending_text.h"
#include "app/ending_window.h"
#include "app_fixture.h"
#include "platform/msgbox.h"
#include "support/test_folders.h"
#include "ui/message.h"
#include "world/game_files.h"
#include "world/game_folders.h"
#include "world/queries.h"
#include "world/tables.h"

namespace {

// Builds a battle record at its defaults. Twelve names are filled in for each side whatever the
// fallen counts say, so a count of 40 still has twelve names behind it and a count of 3 leaves
// nine unused.
BtlHistory battle(uint8_t fell, uint8_t attacker_fallen, uint8_t defender_fallen) {
  BtlHistory r{};
  std::memcpy(r.mark, BTL_HISTORY_MARK, sizeof r.mark);
  r.length = BTL_HISTORY_LENGTH;
  r.year = 1560;
  r.era = 7;
  r.era_year = 3;
  r.season = 1;
  // The kanji take two bytes each here, so three of them and six blanks make the twelve bytes
  // copied, and no terminator goes with them. The castle name below is copied as 6 + 1 bytes,
  // terminator included.
  std::memcpy(r.attacker.name, "青木軍      ", 12);
  std::memcpy(r.defender.name, "川口軍      ", 12);
  r.attacker.soldiers = 120;
  r.defender.soldiers = 80;
  r.attacker.fallen = attacker_fallen;
  r.defender.fallen = defender_fallen;
  for (int i = 0; i < 12; ++i) {
    std::snprintf(r.attacker.fallen_names[i], 20, "家臣%02d", i);
    std::snprintf(r.defender.fallen_names[i], 20, "敵将%02d", i);
  }
  r.castle = 0;
  std::memcpy(r.castle_name, "稲葉山", 7);
  r.castle_fell = fell;
  return r;
}

// Appends the encoded parts straight after a header dated 1560, with nothing between them, so the
// order of the list is the order of the file. An empty list gives a log of the header alone.
std::vector<uint8_t> history(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out = encode_history_header(1560, 0);
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(EndingWords, TrimAndPackRemoveHalfWidthBlanks) {
  // The first case tells the two functions apart: trimming keeps the blank inside the name,
  // packing drops it too. Empty and all-blank strings must both come out empty.
  struct Case {
    const char *in, *trimmed, *packed;
  } cases[] = {{"  稲葉 山  ", "稲葉 山", "稲葉山"}, {"", "", ""}, {"   ", "", ""}, {"岐阜", "岐阜", "岐阜"}};
  for (const Case& c : cases) {
    // Both functions change the string in place, so each gets its own writable copy of the input.
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%s", c.in);
    std::snprintf(b, sizeof b, "%s", c.in);
    TrimStr(a);
    PackStr(b);
    EXPECT_STREQ(a, c.trimmed) << c.in;
    EXPECT_STREQ(b, c.packed) << c.in;
  }
}

TEST(EndingWords, TheTitleLinesNameTheYearAndTheHead) {
  // The reset clears the world tables, so it has to come before the lines that fill them.
  reset_game_state();
  // The name is reached in steps: USR picks clan 1, its head is general 5, and that row holds the
  // family and given names. The blanks padding both names must not show up in the title.
  USR = 1;
  D[1].head = 5;
  std::memcpy(B[5].family, "青木  ", 6);
  std::memcpy(B[5].given, "一郎  ", 6);
  NENDO = 1582;
  const EndingTitle t = ending_title_text();
  // The year is written digit by digit: 1582 gives 一, 五, 八, 二.
  EXPECT_EQ(t.year, "一五八二年");
  EXPECT_EQ(t.name, "青木家の青木一郎が");
  const std::vector<std::string> letter = ending_text_unify();
  ASSERT_EQ(letter.size(), 10u);
  EXPECT_NE(letter[0].find("青木一郎"), std::string::npos);
  EXPECT_NE(letter[0].find("公、"), std::string::npos);
}

TEST(EndingWords, ABattlePageShowsTheOutcomeAndTheFallen) {
  // Three fallen are few and eight are many; the cases leave open where between them the page
  // changes over.
  struct Case {
    uint8_t fell, fallen;
    const char* result;
    bool many;
  } cases[] = {{1, 3, "勝利", false}, {0, 3, "敗北", false}, {0, 8, "敗北", true}, {1, 40, "勝利", true}};
  for (const Case& c : cases) {
    // The trace packs both inputs into one number: a fallen castle with 40 dead reads 140, a held
    // one with 8 dead reads 8.
    SCOPED_TRACE(int(c.fell) * 100 + c.fallen);
    const BattlePage p = battle_page(battle(c.fell, c.fallen, 0));
    EXPECT_NE(p.result.find(c.result), std::string::npos);
    EXPECT_NE(p.result.find("青木軍"), std::string::npos);
    EXPECT_EQ(p.title, "稲葉山の戦い");
    EXPECT_EQ(p.fell, c.fell != 0);
    EXPECT_EQ(p.attacker.many, c.many);
    EXPECT_EQ(p.attacker.fallen.size(), size_t(std::min<int>(c.fallen, 12))) << "at most twelve";
    // With few fallen the name itself carries the death mark; with many it does not. Reading entry
    // 0 needs at least one fallen, which each case has.
    const bool marked = p.attacker.fallen[0].find(" 討死") != std::string::npos;
    EXPECT_EQ(marked, !c.many);
    EXPECT_NE(p.attacker.total.find("総兵数"), std::string::npos);
  }
}

TEST(EndingWords, TheResultLineTellsHowTheAttackerFaredWhicheverSideThePlayerTook) {
  // The player's army is 青木軍. The line names the attacker: a castle the
  // player lost names the enemy the winner and shows the fall, one he held
  // names the enemy beaten.
  struct Case {
    const char* what;
    const char *attacker, *defender;
    uint8_t fell;
    const char* result;
  } cases[] = {
      {"the player's castle lost", "川口軍      ", "青木軍      ", 1, "寄せ手 川口軍 勝利"},
      {"the player's castle held", "川口軍      ", "青木軍      ", 0, "寄せ手 川口軍 敗北"},
      {"the player took the castle", "青木軍      ", "川口軍      ", 1, "寄せ手 青木軍 勝利"},
      {"the player was beaten off", "青木軍      ", "川口軍      ", 0, "寄せ手 青木軍 敗北"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BtlHistory r = battle(c.fell, 1, 1);
    std::memcpy(r.attacker.name, c.attacker, 12);
    std::memcpy(r.defender.name, c.defender, 12);
    const BattlePage p = battle_page(r);
    EXPECT_EQ(p.result, c.result);
    EXPECT_EQ(p.fell, c.fell != 0);
    // The text of the fall is filled in even for a castle that held, so only the fell flag tells
    // whether it applies.
    EXPECT_EQ(p.fell_text, "稲葉山城 落城");
  }
}

TEST(EndingWords, TheReplayStepsThroughSnapshotsAndBattlesInFileOrder) {
  reset_game_state();
  // Each province takes two bits, the highest pair first: 0x64 is 01 10 01 00.
  const std::vector<uint8_t> snap(17, 0x64);  // provinces 0..3: 1, 2, 1, 0
  const std::vector<uint8_t> log = history({snap, encode_battle_record(battle(1, 1, 1)), snap});
  HistoryReplay r;
  ASSERT_TRUE(r.Open(log));
  HistoryReplay::Kind k;
  ASSERT_TRUE(r.Next(k));
  EXPECT_EQ(k, HistoryReplay::Kind::Snapshot);
  EXPECT_EQ(r.Year(), 1560);
  EXPECT_EQ(r.Season(), 0);
  // The codes run against the stored values: 1 reads as 3, 2 as 2 and 0 as 4, that is, four minus
  // the value.
  EXPECT_EQ(r.ProvinceCode(0), 3);
  EXPECT_EQ(r.ProvinceCode(1), 2);
  EXPECT_EQ(r.ProvinceCode(2), 3);
  EXPECT_EQ(r.ProvinceCode(3), 4);
  ASSERT_TRUE(r.Next(k));
  EXPECT_EQ(k, HistoryReplay::Kind::Battle);
  ASSERT_TRUE(r.Next(k));
  // The first snapshot stood at the header's date; the second one, after the battle, is a season
  // later.
  EXPECT_EQ(r.Season(), 1);
  EXPECT_FALSE(r.Next(k));

  // A log with only a header opens and is at its end at once. One too short for a header fails to
  // open, and Next must still answer false on it.
  HistoryReplay empty;
  ASSERT_TRUE(empty.Open(history({})));
  EXPECT_FALSE(empty.Next(k));
  HistoryReplay broken;
  EXPECT_FALSE(broken.Open(std::vector<uint8_t>{1}));
  EXPECT_FALSE(broken.Next(k));
}

// With doors 100 columns wide, an opening of o leaves 150 - o columns on each side of the span
// from 170 to 470. At 120 that is 30: the left door shows its columns 70 to 99 at x 170, the right
// one its columns 0 to 29 at x 440. At 0 the four spans meet without a gap, and at 150 nothing is
// left to draw.
TEST(EndingDoors, TheDoorLayersOpenFromTheMiddle) {
  struct Case {
    int o;
    TEndingWin::Span want[4];
  } cases[] = {
      {0, {{170, 50, 50}, {420, 0, 50}, {220, 0, 100}, {320, 0, 100}}},
      {120, {{170, 70, 30}, {440, 0, 30}, {170, 70, 30}, {440, 0, 30}}},
      {142, {{170, 92, 8}, {462, 0, 8}, {170, 92, 8}, {462, 0, 8}}},
      {150, {{170, 100, 0}, {470, 0, 0}, {170, 100, 0}, {470, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.o);
    TEndingWin::Span got[4];
    TEndingWin::DoorSpans(100, c.o, got);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(got[i].x, c.want[i].x) << i;
      EXPECT_EQ(got[i].from, c.want[i].from) << i;
      EXPECT_EQ(got[i].cols, c.want[i].cols) << i;
    }
  }
}

class EndingWindow : public AppTest {
 protected:
  void SetUp() override {
    MakeRoot({"MAP", "RES", "GF", "SOUND"});
    USR = 1;
    D[1].head = 5;
    std::memcpy(B[5].family, "青木  ", 6);
    std::memcpy(B[5].given, "一郎  ", 6);
    NENDO = 1582;
    // The closing line of the last year shows this year, while the closing titles show NENDO, so
    // the two differ to tell them apart.
    NENDO_END = 1600;
  }
  // The running game's log; the copy on disk says nothing to the replay.
  void WriteHistory(const std::vector<uint8_t>& bytes) {
    keep_history_log(bytes);
    std::ofstream(base_ / "user" / "KANIME.BIN", std::ios::binary) << "not the log";
  }
  // Looks only at the texts on the window now; one that has come and gone is not found.
  bool Shows(const TEndingWin& w, const std::string& part) {
    for (const TEndingWin::Text& t : w.Texts())
      if (t.text.find(part) != std::string::npos) return true;
    return false;
  }
  // Ticks until the test holds or the limit passes; true when it held.
  template <class F>
  bool TickUntil(TEndingWin& w, F done, int limit = 20000) {
    // The condition is tested before each tick, so the window stops at the very tick that made it
    // true, and the next wait goes on from there.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      w.Tick();
    }
    return done();
  }
};

TEST_F(EndingWindow, TheLastYearShowsTheClosingLineOverTheMapAndClosesByItself) {
  TEndingWin win(nullptr);
  win.SetMode(EM_TIMEUP);
  bool sawLine = false;
  // Execute() returns only when the window has closed, so the steps are queued first and the
  // result is kept in a flag to be checked afterwards.
  driver.Then([&] { driver.Advance(1500); });
  driver.Then([&] {
    sawLine = Shows(win, "1600年 春、長すぎた戦国の世は暮れていきます");
    const std::filesystem::path shot = ScreenshotFolder() / "ending.png";
    driver.Screenshot(shot);
  });
  EXPECT_EQ(win.Execute(), 0);
  EXPECT_TRUE(sawLine);
}

TEST_F(EndingWindow, TheHistoryAloneShowsEachBattleThenTheClosingTitles) {
  const std::vector<uint8_t> snap(17, 0);
  // Two fallen attackers and eight fallen defenders put both forms of the list on one page: marked
  // names, and names with a closing line.
  WriteHistory(history({snap, encode_battle_record(battle(1, 2, 8)), snap}));
  TEndingWin win(nullptr);
  ASSERT_TRUE(win.Create());
  win.SetMode(EM_HISTORY);
  EXPECT_TRUE(TickUntil(win, [&] { return Shows(win, "稲葉山の戦い"); }));
  EXPECT_TRUE(TickUntil(win, [&] { return Shows(win, "勝利"); }));
  EXPECT_TRUE(TickUntil(win, [&] { return Shows(win, "以上討死"); })) << "eight fallen defenders";
  EXPECT_TRUE(TickUntil(win, [&] { return Shows(win, "稲葉山城 落城"); }));
  EXPECT_TRUE(TickUntil(win, [&] { return Shows(win, "一五八二年"); }));
  EXPECT_TRUE(TickUntil(win, [&] { return win.ClickEnds(); }));
  win.EvLButtonUp(0, TPoint(10, 10));
  EXPECT_EQ(win.State(), 2) << "the click fades the window out";
}

TEST_F(EndingWindow, WithoutAHistoryTheReplayGoesStraightToTheClosingTitles) {
  // The round without a log has to come first, as the second round leaves one in memory.
  for (bool headerOnly : {false, true}) {
    SCOPED_TRACE(headerOnly);
    if (headerOnly) WriteHistory(history({}));
    TEndingWin win(nullptr);
    ASSERT_TRUE(win.Create());
    win.SetMode(EM_HISTORY);
    bool battleShown = false;
    EXPECT_TRUE(TickUntil(win, [&] {
      // Gathered on each tick, because a battle page shown briefly would be gone by the time the
      // titles appear.
      battleShown |= Shows(win, "の戦い");
      return Shows(win, "一五八二年");
    }));
    EXPECT_FALSE(battleShown);
    win.Destroy();
  }
}

TEST_F(EndingWindow, TheFallenCastleWaitsForAClickEnterOrEscapeAfterItsScene) {
  struct Way {
    const char* name;
    std::function<void(TEndingWin&)> end;
  };
  const Way ways[] = {
      {"click", [](TEndingWin& w) { w.EvLButtonUp(0, TPoint(1, 1)); }},
      {"Enter", [](TEndingWin& w) { w.EvKeyDown(VK_RETURN, 1, 0); }},
      {"Escape", [](TEndingWin& w) { w.EvKeyDown(VK_ESCAPE, 1, 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // The window takes its sentence from MBUFF, so this is set before the mode. The padded family
    // name fills the six bytes, and its blanks are gone from the text shown.
    std::snprintf(MBUFF, sizeof MBUFF, "%6s家は、滅亡しました", "青木  ");
    driver.Answer(IDOK);  // no fallen-castle picture in this data root
    TEndingWin win(nullptr);
    ASSERT_TRUE(win.Create());
    win.SetMode(EM_RAKUJYO);
    // Keys before the scene waits change nothing.
    win.EvKeyDown(VK_RETURN, 1, 0);
    EXPECT_NE(win.State(), 2);
    EXPECT_TRUE(TickUntil(win, [&] { return win.ClickEnds(); }));
    EXPECT_TRUE(Shows(win, "青木家は、滅亡しました"));
    // The scene stays as long as nobody answers; another key does nothing.
    for (int i = 0; i < 2000; ++i) win.Tick();
    win.EvKeyDown(VK_SPACE, 1, 0);
    EXPECT_TRUE(win.ClickEnds());
    EXPECT_TRUE(Shows(win, "滅亡しました"));
    way.end(win);
    EXPECT_EQ(win.State(), 2);
    // Once the fade has begun the window no longer counts as waiting for an answer.
    EXPECT_FALSE(win.ClickEnds());
    win.Destroy();
  }
}

}  // namespace
