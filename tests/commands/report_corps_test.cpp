// The corps list report: its fill order, its two lines per corps, the colours,
// scrolling and a row click.
#include <string>

#include "info_fixture.h"
#include "world/text.h"

namespace {

std::string Right(const std::string& s, size_t w) { return std::string(w > s.size() ? w - s.size() : 0, ' ') + s; }

class CorpsReport : public InfoTest {};

TEST_F(CorpsReport, RowsFollowTheCastlesKeepingListOrderWithinOne) {
  // The corps list in the order 3, 1, 0 of their castles: castle 3 last, whatever its place.
  std::swap(D[USR].corps[0], D[USR].corps[3]);
  const int n = fill_gundan_report_rows();
  ASSERT_EQ(n, 4);
  uint16_t castles[4];
  for (int i = 0; i < 4; ++i) castles[i] = G[LST[i].id].castle;
  EXPECT_EQ(castles[0], 0);
  EXPECT_EQ(castles[1], 0);
  EXPECT_EQ(castles[2], 1);
  EXPECT_EQ(castles[3], 3);
  // The two corps of castle 0 keep the order of the corps list.
  int seen = 0;
  for (uint16_t c : D[USR].corps)
    if (corps_filled(c) && G[c].castle == 0) {
      EXPECT_EQ(LST[seen++].id, c);
    }
  EXPECT_EQ(LST[4].id, NONE16);
}

TEST_F(CorpsReport, LinesOfACorps) {
  fill_gundan_report_rows();
  LST_TOP = 0;
  const uint16_t c = LST[0].id;  // the head's corps of three
  G[c].morale = 88, G[c].fatigue = 12;
  char first[GLIST_TEXT], second[GLIST_TEXT];
  ASSERT_TRUE(gundan_rep_lines(0, first, second));
  const std::string leader = Right(ConvertName(busyo_name(G[c].members[0])), 14);
  unsigned soldiers = 0, guns = 0;
  for (uint16_t b : G[c].members)
    if (b != NONE16) soldiers += B[b].soldiers, guns += B[b].guns;
  EXPECT_EQ(Col(first, 0, 14), leader);
  EXPECT_EQ(Col(first, 14, 4), "軍団");
  EXPECT_EQ(std::stoi(Col(first, 21, 2)), gund_seiji(c));
  EXPECT_EQ(std::stoul(Col(first, 26, 5)), soldiers * 10);
  EXPECT_EQ(Col(first, 36, 6), std::string(K[siro_to_kuni(G[c].castle)].name));
  EXPECT_EQ(Col(first, 43, 6), std::string(S[G[c].castle].name));
  EXPECT_EQ(Col(first, 50, 14), leader);
  EXPECT_EQ(Col(second, 4, 3), " 88");
  EXPECT_EQ(Col(second, 10, 3), " 12");
  EXPECT_EQ(std::stoi(Col(second, 16, 2)), gund_gunji(c));
  EXPECT_EQ(std::stoi(Col(second, 21, 2)), gund_chibou(c));
  EXPECT_EQ(std::stoul(Col(second, 26, 5)), guns * 10);
  // No march target.
  EXPECT_EQ(Col(second, 36, 13), "------ ------");
  EXPECT_EQ(Col(second, 65, 14), GLIST_NO_MEMBER);  // slot 3 of a corps of three
}

TEST_F(CorpsReport, CommanderOnlyCorpsWithATarget) {
  fill_gundan_report_rows();
  LST[0].id = fx.corps1[1];  // one general
  G[fx.corps1[1]].target = 4;
  char first[GLIST_TEXT], second[GLIST_TEXT];
  LST_TOP = 0;
  ASSERT_TRUE(gundan_rep_lines(0, first, second));
  const uint16_t b = G[fx.corps1[1]].members[0];
  EXPECT_EQ(std::stoul(Col(first, 26, 5)), B[b].soldiers * 10u);
  EXPECT_EQ(Col(first, 65, 14), GLIST_NO_MEMBER);
  EXPECT_EQ(Col(second, 50, 14), GLIST_NO_MEMBER);
  EXPECT_EQ(Col(second, 65, 14), GLIST_NO_MEMBER);
  EXPECT_EQ(Col(second, 36, 6), std::string(K[siro_to_kuni(4)].name));
  EXPECT_EQ(Col(second, 43, 6), std::string(S[4].name));
}

TEST_F(CorpsReport, CommandShowsRowsColoursAndEmptyRows) {
  G[fx.corps1[2]].flags |= GF_ACTED;
  Start(10);
  ASSERT_TRUE(GunListPal);
  EXPECT_EQ(RunCommandNo, 10);
  EXPECT_NE(std::string(Msg).find("軍団総数  4軍団"), std::string::npos) << Msg;
  GunListClient* c = GunListPal->Client();
  for (int r = 0; r < GLIST_ROWS; ++r) {
    const uint16_t corps = LST[r].id;
    if (r < 4) {
      EXPECT_EQ(c->RowColor(r), (G[corps].flags & GF_ACTED) ? TColor(0x008080u) : TColor(0x000000u)) << r;
      EXPECT_EQ(c->RowPicture(r), 2);
    } else {
      EXPECT_STREQ(c->RowText(r, 0), "");
      EXPECT_EQ(c->RowPicture(r), 0);
    }
  }
  // A hovered row is drawn with the hot picture.
  TRect r;
  glist_row_rect(1, r);
  c->EvMouseMove(0, {r.left + 5, r.top + 5});
  EXPECT_TRUE(c->RowHot(1));
  EXPECT_EQ(c->RowPicture(1), 3);
  c->EvMouseMove(MK_LBUTTON, {r.left + 5, r.top + 60});
  EXPECT_TRUE(c->RowHot(1));  // no hover while a button is held
  c->EvMouseMove(0, {r.left + 5, r.top + 60});
  EXPECT_FALSE(c->RowHot(1));
  EXPECT_TRUE(c->RowHot(2));
}

TEST_F(CorpsReport, ScrollingShowsLaterCorps) {
  // Nine corps: the player's castles filled up.
  for (uint16_t castle : {0, 1, 1, 3, 3})
    ASSERT_NE(tw::add_corps(USR, castle, {tw::add_general({.soldiers = castle})}), NONE16);
  Start(10);
  ASSERT_TRUE(GunListPal);
  GunListClient* c = GunListPal->Client();
  int lo = -1, hi = -1;
  c->ScrollBar()->GetRange(lo, hi);
  EXPECT_EQ(hi, 8);
  c->ScrollBar()->SetPosition(5);
  c->EvVScroll(SB_THUMBPOSITION, 5, c->ScrollBar()->GetHandle());
  EXPECT_EQ(LST_TOP, 5);
  char first[GLIST_TEXT], second[GLIST_TEXT];
  for (int r = 0; r < 4; ++r) {
    ASSERT_TRUE(gundan_rep_lines(r, first, second));
    EXPECT_STREQ(c->RowText(r, 0), first) << r;
  }
  for (int r = 4; r < 8; ++r) {
    EXPECT_STREQ(c->RowText(r, 0), "") << r;
  }
}

TEST_F(CorpsReport, RowClickGoesToTheCastleAndCloses) {
  Start(10);
  ASSERT_TRUE(GunListPal);
  const uint16_t corps = LST[3].id;
  const uint8_t province = siro_to_kuni(G[corps].castle);
  KUNI_CSR0 = uint8_t(province == 2 ? 0 : 2);
  TRect r;
  glist_row_rect(3, r);
  ASSERT_TRUE(driver.ClickIn("GunListClient", {r.left, r.top}));
  driver.Run();
  EXPECT_EQ(KUNI_CSR0, province);
  EXPECT_GT(Map.castleRedraws, 0);
  EXPECT_FALSE(GunListPalFlag);
  EXPECT_EQ(RunCommandNo, -1);
}

// The report shut and opened again while the row click goes to its castle: the
// new report stays open, even made in the old one's storage.
TEST_F(CorpsReport, RowClickLeavesAReportOpenedAgainMeanwhile) {
  Start(10);
  ASSERT_TRUE(GunListPal);
  const void* first = GunListPal;
  KUNI_CSR0 = uint8_t(siro_to_kuni(G[LST[3].id].castle) == 2 ? 0 : 2);
  // The hook is a plain function: what it opened is kept here.
  static const GunListPalette* again;
  again = nullptr;
  CommandScreen.disp_kuni_wind = [] {
    if (again) return;
    delete GunListPal;
    run_command(10);
    again = GunListPal;
  };
  TRect r;
  glist_row_rect(3, r);
  ASSERT_TRUE(driver.ClickIn("GunListClient", {r.left, r.top}));
  driver.Run();
  ASSERT_NE(again, nullptr);
  if (again != first) GTEST_SKIP() << "the allocator did not hand the shut report's storage out again at once";
  EXPECT_TRUE(GunListPalFlag);
  EXPECT_EQ(GunListPal, again);
  EXPECT_TRUE(GunListPal && GunListPal->IsWindowVisible());
}

TEST_F(CorpsReport, RowGeometryAndColours) {
  struct Case {
    TPoint p;
    int row;
  } cases[] = {{{4, 4}, 0}, {{644, 49}, 0}, {{645, 10}, -1}, {{10, 50}, -1}, {{10, 52}, 1}, {{10, 385}, 7}, {{10, 386}, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(glist_row_at(c.p.x, c.p.y), c.row) << c.p.x << "," << c.p.y;
  }
  struct Colour {
    int code;
    TColor c;
  } colours[] = {{2, TColor(0x000080u)}, {6, TColor(0x008080u)}, {7, TColor(0x000000u)}, {5, TColor(0x808000u)}};
  for (const Colour& c : colours) {
    EXPECT_EQ(glist_row_color(c.code), c.c) << c.code;
  }
}

}  // namespace
