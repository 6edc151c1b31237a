// The castle report and the corps report: their lines on the test world, the
// corps buttons, and screenshots of both over the generated pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "castlemap_fixture.h"
#include "support/test_folders.h"
#include "world/queries.h"
#include "world/text.h"

namespace {

// Checks the text that the two report windows build from the world's global tables. Some tests
// open the map and click a castle, so the castle report, its corps buttons and the corps report
// run as windows linked through global pointers and flags. Others construct a client on a null
// parent, fill it with its disp_ method or setters, and read the lines back. Either way the table
// entries must be set before the report is filled, as its lines are compared as finished text.
std::string name12(uint16_t general) { return ConvertName(busyo_name(general)); }

TEST_F(CastleMapTest, CastleReportLinesAndCorpsRows) {
  Open(1);
  S[0].defence = 7, S[0].level = 12, S[0].level_max = 20, S[0].town = 5, S[0].town_max = 80, S[0].provisions = 100;
  ClickCastle(0);
  ASSERT_TRUE(SiroDataPalFlag);
  SiroDataClient& r = *SiroDataPal->Client();
  char want[160];
  // At most six bytes of the castle's name are taken, while the family name is padded on the left
  // to six.
  std::snprintf(want, sizeof want, "%.6s城 %6s家", S[0].name, ConvertName(family_name(f_.head1)).c_str());
  EXPECT_STREQ(r.InfoText(0), want);
  EXPECT_STREQ(r.InfoText(1), "12/20");
  EXPECT_STREQ(r.InfoText(2), "+ 7");
  EXPECT_STREQ(r.InfoText(3), "  5/80 ");
  EXPECT_STREQ(r.InfoText(4), "100");
  // Soldiers are stored in tens and shown as men, hence the factor of ten.
  std::snprintf(want, sizeof want, "%5u", siro_heisi(0) * 10u);
  EXPECT_STREQ(r.InfoText(5), want);
  // A castle with no soldiers would let the line above pass on a plain zero.
  ASSERT_GT(siro_heisi(0), 0);
  // Two corps and an empty slot, whose button is disabled and does nothing.
  EXPECT_TRUE(r.GundanEnabled(0));
  EXPECT_TRUE(r.GundanEnabled(1));
  EXPECT_FALSE(r.GundanEnabled(2));
  EXPECT_STREQ(r.GundanName(2), "------------------ --- --   ");
  const GUNDAN_DATA& g = G[S[0].garrison[0]];
  // The three closing blanks are a separator and an empty two-byte mark.
  std::snprintf(want, sizeof want, "%s軍団 %3d %2d   ", name12(g.members[0]).c_str(), g.morale, g.fatigue);
  EXPECT_STREQ(r.GundanName(0), want);
  d.Press("城情報", 102);
  EXPECT_FALSE(GunDataPalFlag);
}

// The flags and home clan are written to the corps; the mark is the last two bytes of its row, one
// Shift-JIS character or two blanks.
struct MarkCase {
  const char* what;
  uint8_t flags, homeClan;
  const char* mark;
};

TEST_F(CastleMapTest, CorpsRowsMarkLentAndSubmittedCorps) {
  Open(1);
  const MarkCase cases[] = {
      {"own corps", 0, NONE8, "  "},
      {"lent by another clan", 0, 3, "援"},
      {"of a submitted clan", GF_SUBMITTED, NONE8, "臣"},
      {"both: submitted wins", GF_SUBMITTED, 3, "臣"},
  };
  const uint16_t corps = S[0].garrison[0];
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    G[corps].flags = c.flags, G[corps].home_clan = c.homeClan;
    // A new client for each case, so no row text is carried over from the case before.
    SiroDataClient r(nullptr);
    r.disp_siro_report(0);
    const std::string row = r.GundanName(0);
    EXPECT_EQ(row.substr(row.size() - 2), c.mark);
  }
}

TEST_F(CastleMapTest, AnIndependentsCastleShowsBandsWithoutMarks) {
  Open(1);
  SiroDataClient r(nullptr);
  r.disp_siro_report(8);
  // Nine bytes precede the owner: six of name, two of 城 and one blank.
  EXPECT_EQ(std::string(r.InfoText(0)).substr(9), "独立勢力");
  const GUNDAN_DATA& g = G[f_.indep];
  char want[160];
  // The row ends at the fatigue, without the mark columns that a clan's corps has.
  std::snprintf(want, sizeof want, "%s勢力 %3d %2d", name12(g.members[0]).c_str(), g.morale, g.fatigue);
  EXPECT_STREQ(r.GundanName(0), want);
  EXPECT_FALSE(r.GundanEnabled(1));
}

TEST_F(CastleMapTest, TextsOf160BytesAreNotStored) {
  Open(1);
  SiroDataClient r(nullptr);
  // 159 characters and the terminator fill 160 bytes exactly; one more character is refused whole,
  // not cut short, and the earlier text stays.
  const std::string fits(159, 'a'), over(160, 'b');
  r.SetInfoText(6, fits.c_str());
  r.SetInfoText(6, over.c_str());
  r.SetInfoText(7, "x");
  EXPECT_EQ(r.InfoText(6), fits);
  r.SetGundanName(1, over.c_str(), false);
  r.SetGundanName(3, "x", false);
  EXPECT_STREQ(r.GundanName(1), "");
  // The refused call passed false, yet the row is still enabled: neither the text nor the state
  // was taken.
  EXPECT_TRUE(r.GundanEnabled(1));
  GunDataClient g(nullptr);
  g.SetInfoText(5, fits.c_str(), GUN_CYAN);
  g.SetInfoText(5, over.c_str(), GUN_YELLOW);
  g.SetInfoText(6, "x", GUN_YELLOW);
  EXPECT_EQ(g.Line(5), fits);
  // The colour is refused together with the text, so the line stays cyan and not yellow.
  EXPECT_EQ(g.LineColor(5), TColor(0, 255, 255));
}

// The first three values are set up in the tables; the rest are the expected columns, already
// padded to their widths, and the line's colour.
struct GeneralCase {
  const char* what;
  uint8_t status;
  bool head;        // the general is the owner clan's head
  bool independents;  // the castle belongs to nobody
  const char* age;  // the age, loyalty and stipend columns
  const char* loyalty;
  const char* stipend;
  TColor color;
};

// Cyan for the owner's head comes before yellow for family, and needs an owner: in an
// independents' castle the same head is yellow.
TEST_F(CastleMapTest, CorpsReportLinesShowStatusAndHeadByColour) {
  Open(1);
  const TColor white = TColor::White, yellow(255, 255, 0), cyan(0, 255, 255);
  const GeneralCase cases[] = {
      {"retainer", 0, false, false, "41", " 9", " 123", white},
      {"family member", 1, false, false, "41", "--", "----", yellow},
      {"special status 2", 2, false, false, "--", "--", "----", white},
      {"special status 9", 9, false, false, "--", "--", "----", white},
      {"the owner's head, though family", 1, true, false, "41", "--", "----", cyan},
      {"a head serving in an independents' castle", 1, true, true, "41", "--", "----", yellow},
  };
  const uint16_t corps = f_.corps1[1];  // one general at castle 0
  const uint16_t gen = G[corps].members[0];
  for (const GeneralCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases change the clan's head and the castle's owner, so the world is rebuilt lest one
    // case leak into the next.
    tw::build_fixture();
    BUSYO_DATA& b = B[gen];
    // Abilities and loyalty are shown in whole tens: war 200 gives 20, intelligence 59 gives 5,
    // politics 9 gives 0 and loyalty 99 gives 9.
    b.status = c.status, b.age = 41, b.loyalty = 99, b.stipend = 123, b.war = 200, b.intel = 59, b.politics = 9;
    b.soldiers = 321, b.guns = 7;
    // The head is set while the castle still has its owner; after the next line the owner is
    // NONE8, which is no clan to index by.
    if (c.head) D[S[0].owner].head = gen;
    if (c.independents) S[0].owner = NONE8;
    GunDataClient g(nullptr);
    g.disp_gundan_report(0, corps);
    char want[160];
    std::snprintf(want, sizeof want, "%s %2s %2s 20  5  0 %4s   3210     70", name12(gen).c_str(), c.age, c.loyalty,
                  c.stipend);
    EXPECT_STREQ(g.Line(1), want);
    EXPECT_EQ(g.LineColor(1), c.color);
    // The corps has a single general, so the other three member lines are dashes in white,
    // whatever the case.
    for (int line = 2; line <= 4; ++line) {
      EXPECT_STREQ(g.Line(line), "-------------- -- -- -- -- -- ---- ------ ------");
      EXPECT_EQ(g.LineColor(line), white);
    }
    // The last line sums up the corps: morale and fatigue stand under the name and age columns,
    // and soldiers and guns are again multiplied by ten.
    std::snprintf(want, sizeof want, "        %3u      %3u %2d %2d %2d ---- %6u %6u", G[corps].morale, G[corps].fatigue,
                  gund_gunji(corps), gund_chibou(corps), gund_seiji(corps), gundan_heisi(corps) * 10u,
                  gundan_teppo(corps) * 10u);
    EXPECT_STREQ(g.Line(5), want);
  }
}

TEST_F(CastleMapTest, ACorpsButtonOpensTheReportOfItsGeneralsAndClosingTheCastleReportClosesIt) {
  Open(1);
  ClickCastle(0);
  ASSERT_TRUE(d.Press("城情報", 100));
  ASSERT_TRUE(GunDataPalFlag);
  const uint16_t corps = S[0].garrison[0];
  EXPECT_EQ(std::string(GunDataPal->Client()->Line(1)).substr(0, 14), name12(G[corps].members[0]));
  // With no saved place it opened where the castle report stands.
  EXPECT_EQ(GunDataPalPos, SiroDataPalPos);
  // Another corps replaces it.
  ASSERT_TRUE(d.Press("城情報", 101));
  EXPECT_EQ(std::string(GunDataPal->Client()->Line(1)).substr(0, 14), name12(G[S[0].garrison[1]].members[0]));
  EXPECT_EQ(d.Find("GunDataPalette") != nullptr, true);
  // Only the castle report is deleted here; the corps report must go with it, as both flags show.
  delete SiroDataPal;
  EXPECT_FALSE(SiroDataPalFlag);
  EXPECT_FALSE(GunDataPalFlag);
  d.Run();
}

TEST_F(CastleMapTest, ReportsOpenBesideTheProvinceIntelligencePalette) {
  // Static, so that the lambda can read it without a capture.
  static TPoint intel{500, 300};
  KuniInfoPalPlace = [](TPoint& at) {
    at = intel;
    return true;
  };
  Open(1);
  ClickCastle(3);
  EXPECT_EQ(SiroDataPal->GetWindowRect().TopLeft(), intel);
  // The hook is global and would otherwise outlast this test.
  KuniInfoPalPlace = nullptr;
  // A saved place wins.
  delete SiroDataPal;
  SiroDataPalPos = {600, 100};
  ClickCastle(3);
  EXPECT_EQ(SiroDataPal->GetWindowRect().TopLeft(), TPoint(600, 100));
}

// Over the generated content: the castle map at half size, a castle report
// and a corps report, for looking at.
TEST_F(CastleMapTest, ScreenshotOverTheGameContent) {
  // No pixels are compared: the test fails only if the content is absent or the corps button does
  // not respond.
  const std::filesystem::path game = ORVANE_GAME_DIR;
  ASSERT_TRUE(std::filesystem::exists(game / "MAP" / "SubMapS.bmp")) << "no generated content in " << game;
  std::filesystem::create_directories(pictures_ / "user");
  SetFileRoots(game, pictures_ / "user");  // the generated content is only read
  S[4].icon = 1, S[5].icon = 2, S[7].attackers[0] = f_.corps2[0];
  Open(1);
  Map().SetMode(SIRO_CLICK_CASTLES);
  LST[0].id = 6;
  Map().ReDrawK(1);
  Map().SiroMark(0);
  Map().SetMode(SIRO_CLICK_REPORT);
  ClickCastle(0);
  ASSERT_TRUE(d.Press("城情報", 100));
  const TRect at = GunDataPal->GetWindowRect();
  // The corps report opens on top of the castle report, so it is moved with its size kept.
  GunDataPal->MoveWindow(300, 520, at.Width(), at.Height());  // both reports in view
  d.Run();
  d.Screenshot(ScreenshotFolder() / "castle_map_reports.png");
  KUNI_CSR0 = 1;  // the new map centres on the cursor province
  SetSubMapViewMode(0);
  d.Run();
  d.Screenshot(ScreenshotFolder() / "castle_map_full.png");
}

}  // namespace
