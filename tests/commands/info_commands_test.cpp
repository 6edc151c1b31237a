// The information commands: clan information with its fee and its window,
// province information, and the map colourings, each started through the
// dispatcher and ended by its window or the right click.
#include <cstring>
#include <string>

#include "info_fixture.h"
#include "screen/kuni_color.h"
#include "flow/command_entries.h"
#include "ui/question.h"
#include "world/command_costs.h"
#include "world/text.h"

namespace {

class InfoCommands : public InfoTest {
 protected:
  // Clicks the grid cell of a clan, the question answered with `answer` (or none asked).
  void ClickClan(int clan, int answer = -1) {
    if (answer >= 0) driver.Then([this, answer] { driver.Press("McSelectYN", answer); });
    TRect r;
    daim_cell_rect(clan, r);
    ASSERT_TRUE(driver.ClickIn(COM08_GRID_TITLE, {r.left + 4, r.top + 4}));
    driver.Run();
  }
};

TEST_F(InfoCommands, ClanInformationOfAnotherClanCostsItsFee) {
  struct Case {
    uint8_t level;
    uint16_t fee;
  } cases[] = {{0, 5}, {1, 10}, {2, 20}, {3, 30}, {4, 50}, {5, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(hiyou(C00_HIYOU, c.level), c.fee);
  }
  D[USR].level = 3;
  D[USR].cp = 4, D[USR].money = 500;
  Start(8);
  ASSERT_TRUE(DaimListPal);
  EXPECT_EQ(RunCommandNo, 8);
  EXPECT_STREQ(Msg, COM08_PROMPT);
  const TRect gridAt = DaimListPal->GetWindowRect();
  ClickClan(2, kYnOkId);
  EXPECT_EQ(D[USR].cp, 3);
  EXPECT_EQ(uint32_t(D[USR].money), 470u);
  ASSERT_TRUE(DaimInfoPal);
  EXPECT_TRUE(DaimInfoPal->IsWindowVisible());
  EXPECT_FALSE(DaimListPal->IsWindowVisible());
  EXPECT_EQ(DaimyoListPaleteRect, gridAt);
  // The castles are seen from clan 2 while its details are shown.
  EXPECT_EQ(S[2].relation, REL_OWN);
  EXPECT_EQ(S[0].relation, REL_OTHER);
  // Its end: the player's view back, the grid where it was, the command still running.
  driver.Press(COM08_INFO_TITLE, DAIM_INFO_ID + 3);
  driver.Run();
  EXPECT_FALSE(DaimInfoPalFlag);
  EXPECT_EQ(S[0].relation, REL_OWN);
  ASSERT_TRUE(DaimListPal);
  EXPECT_TRUE(DaimListPal->IsWindowVisible());
  EXPECT_EQ(DaimListPal->GetWindowRect(), gridAt);
  EXPECT_STREQ(Msg, COM08_PROMPT);
  EXPECT_EQ(RunCommandNo, 8);
  // Closing the grid ends the command.
  DaimListPal->SendMessage(WM_CLOSE);
  driver.Run();
  EXPECT_FALSE(DaimListPalFlag);
  EXPECT_EQ(RunCommandNo, -1);
}

TEST_F(InfoCommands, ClanInformationRefusals) {
  struct Case {
    uint8_t cp;
    uint32_t money;
    int answer;
    const char* refusal;  // null: asked, then declined
  } cases[] = {
      {0, 500, -1, "ＣＰが足りません（必要ＣＰ  1）"},
      {3, 19, -1, "費用が足りません（必要費用  20）"},
      {3, 20, kYnCancelId, nullptr},
  };
  Start(8);
  for (const Case& c : cases) {
    D[USR].level = 2;
    D[USR].cp = c.cp, D[USR].money = c.money;
    ClickClan(3, c.answer);
    EXPECT_EQ(D[USR].cp, c.cp);
    EXPECT_EQ(uint32_t(D[USR].money), c.money);
    EXPECT_FALSE(DaimInfoPalFlag);
    ASSERT_TRUE(DaimListPal);
    EXPECT_TRUE(DaimListPal->IsWindowVisible());
    if (c.refusal) {
      EXPECT_STREQ(Msg, c.refusal);
    }
  }
}

TEST_F(InfoCommands, OwnClanIsFreeButAsks) {
  D[USR].cp = 0, D[USR].money = 0;
  Start(8);
  ClickClan(USR, kYnOkId);
  ASSERT_TRUE(DaimInfoPal);
  EXPECT_EQ(D[USR].cp, 0);
  EXPECT_FALSE(DaimInfoPal->Client()->Subordination());
  EXPECT_STREQ(DaimInfoPal->Client()->Button(DAIM_INFO_ID + 2)->GetCaption(), "従属国");
  const std::string head = std::string(DaimInfoPal->Client()->LineText(3));
  EXPECT_EQ(std::string(Msg), head + "   [自国領]");
  // Back on the grid, a gone clan's cell asks nothing and opens nothing.
  driver.Press(COM08_INFO_TITLE, DAIM_INFO_ID + 3);
  driver.Run();
  ASSERT_TRUE(DaimListPal && DaimListPal->IsWindowVisible());
  ClickClan(0);
  EXPECT_FALSE(DaimInfoPalFlag);
  EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(InfoCommands, ClanOfAVassalShowsItsOverlordButton) {
  tw::make_vassal(2, 3);
  D[USR].cp = 5, D[USR].money = 500;
  Start(8);
  ClickClan(3, kYnOkId);
  ASSERT_TRUE(DaimInfoPal);
  DaimInfoClient* c = DaimInfoPal->Client();
  EXPECT_TRUE(c->Subordination());
  EXPECT_STREQ(c->Button(DAIM_INFO_ID + 2)->GetCaption(), "主家国");
  driver.Press(COM08_INFO_TITLE, DAIM_INFO_ID + 2);
  driver.Run();
  EXPECT_EQ(std::string(Msg), std::string(c->LineText(3)) + "   [主家国]");
  // Clan 2 is clan 3's overlord: its province share shows in the bond colouring.
  EXPECT_EQ(K[0].map_color, share_color(sihai_status(0, REL_VASSAL)));
  driver.Press(COM08_INFO_TITLE, DAIM_INFO_ID + 1);
  driver.Run();
  EXPECT_EQ(std::string(Msg), std::string(c->LineText(3)) + "   [同盟国]");
}

TEST_F(InfoCommands, CancellingTheCommandClosesBothWindows) {
  D[USR].cp = 5, D[USR].money = 500;
  Start(8);
  ClickClan(2, kYnOkId);
  ASSERT_TRUE(DaimInfoPalFlag);
  // Another command cancels 8: the grid and its information window both go, and
  // the castles are seen from the player again.
  ASSERT_TRUE(CancelCommand(8));
  driver.Run();
  EXPECT_FALSE(DaimListPalFlag);
  EXPECT_FALSE(DaimInfoPalFlag);
  EXPECT_EQ(S[0].relation, REL_OWN);
  EXPECT_EQ(S[2].relation, REL_OTHER);
}

TEST_F(InfoCommands, ClanInformationLines) {
  D[2].cp = 10;
  for (uint8_t& r : D[2].cp_reserve) r = 2;  // (10 + 10) * 4 / 5 = 16
  D[2].prestige = 20, D[2].money = 12345, D[2].mobil_rate = 40;
  S[2].town = 30, S[4].town = 20, S[5].town = 5;
  tw::ally(2, 3);
  struct Title {
    uint8_t title, prestige;
    const char* lead;  // the first two bytes of the title column
  } titles[] = {{255, 20, "なし"}, {0, 20, "  "}};
  char lines[4][DAIM_INFO_LINE_BYTES];
  for (const Title& t : titles) {
    D[2].title = t.title, D[2].prestige = t.prestige;
    ASSERT_TRUE(daim_info_lines(2, lines));
    EXPECT_EQ(std::string(lines[1]).substr(18, 4).substr(0, std::strlen(t.lead)), t.lead);
  }
  // A high title above the prestige is a former one.
  for (int title = 0; title <= 38; ++title) {
    if (kani_level(uint8_t(title)) <= 15) continue;
    D[2].title = uint8_t(title);
    D[2].prestige = uint8_t(kani_level(uint8_t(title)) - 1);
    daim_info_lines(2, lines);
    EXPECT_EQ(std::string(lines[1]).substr(18, 2), "前");
    D[2].prestige = uint8_t(kani_level(uint8_t(title)));
    daim_info_lines(2, lines);
    EXPECT_EQ(std::string(lines[1]).substr(18, 2), "  ");
    break;
  }
  const std::string l0 = lines[0], l1 = lines[1], l2 = lines[2];
  EXPECT_EQ(std::stoi(l0.substr(60, 3)), 3);    // castles 2, 4, 5
  EXPECT_EQ(l0.substr(74, 4), " 40%");
  EXPECT_EQ(std::stoi(l1.substr(51, 1)), 1);    // one ally
  EXPECT_EQ(std::stoi(l1.substr(61, 2)), 3);    // three corps
  unsigned long soldiers = 0;
  int generals = 0;
  for (uint16_t c : fx.corps2)
    for (uint16_t b : G[c].members)
      if (b != NONE16) soldiers += B[b].soldiers, ++generals;
  EXPECT_EQ(std::stoul(l1.substr(71, 7)), soldiers * 10);
  EXPECT_EQ(std::stoi(l2.substr(8, 2)), D[2].prestige);
  EXPECT_EQ(std::stoi(l2.substr(16, 2)), 16);
  EXPECT_EQ(std::stol(l2.substr(24, 6)), 12345);
  EXPECT_EQ(std::stol(l2.substr(36, 5)), 55);
  EXPECT_EQ(std::stoi(l2.substr(51, 1)), 0);
  EXPECT_EQ(std::stoi(l2.substr(60, 3)), generals);
  EXPECT_EQ(std::string(lines[3]), ConvertName(family_name(fx.head2)) + "家の支配状況");
  // The player's own command points are shown as they are.
  D[USR].cp = 7;
  daim_info_lines(USR, lines);
  EXPECT_EQ(std::stoi(std::string(lines[2]).substr(16, 2)), 7);
  EXPECT_FALSE(daim_info_lines(0, lines));
}

TEST_F(InfoCommands, KokudakaShareOfTheClan) {
  // Clan 2 holds castles 2 (province 0), 4 and 5 (province 1): its shares of
  // provinces 0 and 1, each term truncated, then a tenth.
  char lines[4][DAIM_INFO_LINE_BYTES];
  ASSERT_TRUE(daim_info_lines(2, lines));
  const long want = (K[0].koku * sihai_ritu(0, 2) / 100 + K[1].koku * sihai_ritu(1, 2) / 100) / 10;
  EXPECT_EQ(std::stol(std::string(lines[0]).substr(37, 4)), want);
}

TEST_F(InfoCommands, ProvinceInformationFollowsClicksUntilTheRightClick) {
  KUNI_CSR0 = 1;
  Start(9);
  EXPECT_EQ(RunCommandNo, 9);
  EXPECT_EQ(Map.left, 8);
  EXPECT_EQ(Map.right, 8);
  EXPECT_EQ(KUNI_CSRB, 1);
  EXPECT_EQ(SaveKuni, -1);
  // No country map here: a click finds no province and does nothing.
  info_com_09_click({10, 10});
  EXPECT_FALSE(KuniInfoPalFlag);
  // Provinces as the map would find them.
  KUNI_CSR0 = 2;
  info_com_09_sub();
  EXPECT_TRUE(KuniInfoPalFlag);
  com_09_end();
  driver.Run();
  EXPECT_EQ(KUNI_CSR0, 1);
  EXPECT_EQ(KUNI_CSR1, 1);
  EXPECT_EQ(Map.put[1], MAP_CONTROLLED);
  EXPECT_EQ(Map.left, 5);
  EXPECT_EQ(Map.right, -1);
  EXPECT_FALSE(KuniInfoPalFlag);
  EXPECT_EQ(RunCommandNo, -1);
}

TEST_F(InfoCommands, MapColourings) {
  tw::ally(USR, 2);
  siro_stat0_set(USR);
  K[0].gun_level = 2, K[1].gun_level = 1, K[2].gun_level = 5;
  struct Case {
    uint8_t n;
    int32_t right;
    const char* head;
  } cases[] = {{56, 10, "自国領"}, {57, 20, "同盟国"}, {58, 30, "従属国"}, {59, 40, "鉄砲国"}};
  for (const Case& c : cases) {
    Map.put.clear();
    Start(c.n);
    EXPECT_EQ(RunCommandNo, c.n);
    EXPECT_EQ(Map.left, -1);
    EXPECT_EQ(Map.right, c.right);
    EXPECT_NE(std::string(MSG_HEAD).find(c.head), std::string::npos) << c.n;
    EXPECT_STREQ(Msg, COM5X_PROMPT);
    if (c.n == 59) {
      EXPECT_EQ(Map.put[0], MAP_CONTROLLED);
      EXPECT_EQ(Map.put[1], MAP_PLAIN);
      EXPECT_EQ(Map.put[2], MAP_CONTROLLED);
    } else {
      const uint8_t rel = c.n == 56 ? REL_OWN : c.n == 57 ? REL_ALLIED : REL_VASSAL;
      for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(K[p].map_color, share_color(sihai_status(uint8_t(p), rel))) << p;
      }
    }
    // The right click ends it.
    switch (c.n) {
      case 56: com_56_end(); break;
      case 57: com_57_end(); break;
      case 58: com_58_end(); break;
      default: com_59_end(); break;
    }
    EXPECT_EQ(RunCommandNo, -1);
    EXPECT_EQ(Map.left, 5);
    EXPECT_EQ(Map.right, -1);
    EXPECT_EQ(Map.put[KUNI_CSR0], MAP_CONTROLLED);
  }
  // A vassal player's heading names his overlord house.
  tw::make_vassal(3, USR);
  Start(58);
  EXPECT_NE(std::string(MSG_HEAD).find("主家"), std::string::npos);
  com_58_end();
}

TEST_F(InfoCommands, ReportsOpenOnce) {
  Start(10);
  GunListPalette* first = GunListPal;
  info_com_10();
  EXPECT_EQ(GunListPal, first);
  Start(11);  // cancels 10: its report closes
  EXPECT_FALSE(GunListPalFlag);
  EXPECT_TRUE(BListPalFlag);
  EXPECT_EQ(RunCommandNo, 11);
}

}  // namespace

namespace {

class ClanInfoWindow : public InfoTest {};

TEST_F(ClanInfoWindow, LinesKeepTheirTextOnBadInput) {
  DaimInfoPal = new DaimInfoPalette(MainWin, COM08_INFO_TITLE);
  DaimInfoClient* c = DaimInfoPal->Client();
  c->Line(0, "first");
  const std::string tooLong(160, 'x');
  struct Case {
    int index;
    const char* text;
  } cases[] = {{0, tooLong.c_str()}, {4, "other"}, {-1, "other"}};
  for (const Case& k : cases) {
    c->Line(k.index, k.text);
    EXPECT_STREQ(c->LineText(0), "first") << k.index;
    for (int i = 1; i < DAIM_INFO_LINES; ++i) {
      EXPECT_STREQ(c->LineText(i), "") << k.index;
    }
  }
  c->Line(3, std::string(159, 'y').c_str());
  EXPECT_EQ(std::strlen(c->LineText(3)), 159u);
  DaimInfoPal->Create();
  driver.Run();
  // The info window alone: closing it restores the player's view and shows no grid.
  siro_stat0_set(2);
  driver.Press(COM08_INFO_TITLE, DAIM_INFO_ID + 3);
  driver.Run();
  EXPECT_FALSE(DaimInfoPalFlag);
  EXPECT_EQ(DaimInfoPal, nullptr);
  EXPECT_EQ(S[0].relation, REL_OWN);
  EXPECT_EQ(Map.put[KUNI_CSR0], MAP_CONTROLLED);
}

}  // namespace
