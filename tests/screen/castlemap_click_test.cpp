// Clicks on the castle map: the castle report, the ties to the open list, the
// view centred on a province and the castle-name tooltips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "castlemap_fixture.h"
#include "world/queries.h"

namespace {

// What the list hooks were asked.
struct ListCalls {
  bool open = true;
  std::vector<int> picked, positions;
  std::vector<char> redrawn;  // 'b' generals, 's' castles, 'g' corps
};
ListCalls* calls = nullptr;

void install_list_hooks(ListCalls& c) {
  calls = &c;
  CastleListHook.list_open = [] { return calls->open; };
  CastleListHook.from_map = [](int castle) { calls->picked.push_back(castle); };
  CastleListHook.set_list_pos = [](int row) { calls->positions.push_back(row); };
  CastleListHook.disp_busyo_list_sub = [] { calls->redrawn.push_back('b'); };
  CastleListHook.disp_siro_list_sub = [] { calls->redrawn.push_back('s'); };
  CastleListHook.disp_gundan_list_sub = [] { calls->redrawn.push_back('g'); };
}

TEST_F(CastleMapTest, AClickOnACastleOpensItsReportAndAClickBesideForgetsIt) {
  Open(1);
  ClickCastle(2);
  ASSERT_TRUE(SiroDataPalFlag);
  ASSERT_NE(SiroDataPal, nullptr);
  EXPECT_EQ(SiroDataPal->Client()->Castle(), 2);
  EXPECT_EQ(Map().LastClicked(), 2);

  // Another castle replaces the report, in the place the first one was left (beside the map).
  SiroDataPal->MoveWindow(740, 450, SiroDataPal->GetWindowRect().Width(), SiroDataPal->GetWindowRect().Height());
  d.Run();
  ClickCastle(5);
  EXPECT_EQ(SiroDataPal->Client()->Castle(), 5);
  EXPECT_EQ(SiroDataPal->GetWindowRect().TopLeft(), TPoint(740, 450));

  // ReDraw rebuilds the open report from the world...
  S[5].provisions = 42;
  Map().ReDraw();
  EXPECT_STREQ(SiroDataPal->Client()->InfoText(4), " 42");
  // ...until a click on no castle.
  int x, y;
  Map().siro_pos(5, x, y);
  d.Click(Map().MapToScreen(TPoint(x + 40, y + 40) - Map().ScrollPos()));
  EXPECT_EQ(Map().LastClicked(), -1);
  S[5].provisions = 7;
  Map().ReDraw();
  EXPECT_STREQ(SiroDataPal->Client()->InfoText(4), " 42");
  // Closing the map closes the report.
  frame_.reset();
  EXPECT_FALSE(SiroDataPalFlag);
}

struct ClickCase {
  const char* what;
  int32_t mode;
  bool listOpen;
  int castle;
  std::vector<int> picked, positions;
  std::vector<char> redrawn;
  int top;  // LST_TOP afterwards
};

TEST_F(CastleMapTest, ClickModesRouteTheCastleToTheList) {
  Open(1);
  // The list rows: empty, a general without a corps, then castle 4's general,
  // corps and castle in the rows the three lists would hold them.
  const uint16_t noCorps = tw::add_general({.family = "浪人"});
  const uint16_t atFour = G[f_.corps2[2]].members[0];
  const uint16_t ids[] = {NONE16, noCorps, 3, atFour, f_.corps2[2], 4, 4};
  const ClickCase cases[] = {
      {"report mode opens no list call", SIRO_CLICK_REPORT, true, 4, {}, {}, {}, 0},
      {"pick mode hands the castle on", SIRO_CLICK_TO_LIST, true, 4, {4}, {}, {}, 0},
      {"pick mode, no list", SIRO_CLICK_TO_LIST, false, 4, {}, {}, {}, 0},
      {"general list scrolls to his row", SIRO_CLICK_GENERALS, true, 4, {}, {3}, {'b'}, 3},
      {"castle list: the first row of the castle", SIRO_CLICK_CASTLES, true, 4, {}, {5}, {'s'}, 5},
      {"corps list", SIRO_CLICK_CORPS, true, 4, {}, {4}, {'g'}, 4},
      {"no row holds the castle: the list stays", SIRO_CLICK_CASTLES, true, 7, {}, {}, {}, 0},
      {"castle list, no list open", SIRO_CLICK_CASTLES, false, 4, {}, {}, {}, 0},
      {"mode 5 does nothing", SIRO_CLICK_NONE, true, 4, {}, {}, {}, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (int r = 0; r < LST_ROWS; ++r) LST[r].id = r < 7 ? ids[r] : NONE16;
    LST_TOP = 0;
    ListCalls seen;
    seen.open = c.listOpen;
    install_list_hooks(seen);
    Map().SetMode(c.mode);
    ClickCastle(c.castle);
    EXPECT_EQ(seen.picked, c.picked);
    EXPECT_EQ(seen.positions, c.positions);
    EXPECT_EQ(seen.redrawn, c.redrawn);
    EXPECT_EQ(LST_TOP, c.top);
    EXPECT_EQ(SiroDataPalFlag != 0, c.mode == SIRO_CLICK_REPORT);
    if (SiroDataPalFlag) delete SiroDataPal;
  }
}

TEST(CastleListRows, RowsStandForTheirCastle) {
  tw::blank_world();
  const tw::Fixture f = tw::build_fixture();
  const uint16_t loner = tw::add_general({.family = "浪人"});
  EXPECT_EQ(list_row_castle(SIRO_CLICK_GENERALS, f.head2), 2);
  EXPECT_EQ(list_row_castle(SIRO_CLICK_GENERALS, loner), -1);
  EXPECT_EQ(list_row_castle(SIRO_CLICK_GENERALS, NONE16), -1);
  EXPECT_EQ(list_row_castle(SIRO_CLICK_CORPS, f.corps3), 6);
  EXPECT_EQ(list_row_castle(SIRO_CLICK_CORPS, 575), -1);  // a free record
  EXPECT_EQ(list_row_castle(SIRO_CLICK_CORPS, NONE16), -1);
  EXPECT_EQ(list_row_castle(SIRO_CLICK_CASTLES, 430), 430);
  EXPECT_EQ(list_row_castle(SIRO_CLICK_CASTLES, 431), -1);
  EXPECT_EQ(list_row_castle(SIRO_CLICK_REPORT, 3), -1);
  for (auto& row : LST) row.id = NONE16;
  LST[200].id = 6, LST[255].id = 6;
  EXPECT_EQ(find_list_row(SIRO_CLICK_CASTLES, 6), 200);
  EXPECT_EQ(find_list_row(SIRO_CLICK_CASTLES, 7), -1);
}

TEST_F(CastleMapTest, CentringOnAProvinceKeepsTheViewInsideThePicture) {
  Open(1);
  const TRect c = Map().GetClientRect();
  const int w = c.Width(), h = c.Height();
  // Province 0 holds castles 0..2, all in the north-east corner.
  int lo = 1 << 30, hi = 0, top = 1 << 30, bottom = 0;
  for (int s = 0; s <= 2; ++s) {
    int x, y;
    Map().siro_pos(s, x, y);
    lo = std::min(lo, x), hi = std::max(hi, x + 12), top = std::min(top, y), bottom = std::max(bottom, y + 12);
  }
  Map().ReDrawK(0);
  int wantX = lo + (hi - lo) / 2 - w / 2;
  if (wantX + w > SubMapWSize) wantX = SubMapWSize - w;
  const int wantY = std::max(0, top + (bottom - top) / 2 - h / 2);
  EXPECT_EQ(Map().ScrollPos(), TPoint(wantX, wantY));
  EXPECT_EQ(Map().GetScrollPos(SB_HORZ), wantX);
  EXPECT_EQ(Map().GetScrollPos(SB_VERT), wantY);
  ASSERT_EQ(wantY, 0);  // the northern edge holds

  // A province without castles leaves the view as it is.
  const TPoint before = Map().ScrollPos();
  K[40].castle_first = 100, K[40].castle_last = 99;
  Map().ReDrawK(40);
  EXPECT_EQ(Map().ScrollPos(), before);
  Map().ReDrawK(68);
  EXPECT_EQ(Map().ScrollPos(), before);
}

TEST_F(CastleMapTest, TheTooltipNamesTheCastleUnderThePointer) {
  Open(1);
  Map().ReDrawK(0);
  d.Run();
  int x, y;
  Map().siro_pos(1, x, y);
  const TPoint at = TPoint(x + 6, y + 6) - Map().ScrollPos();
  Map().PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  d.Run(50);
  EXPECT_EQ(Map().TooltipCastle(), 1);
  TToolInfo tool(Map().GetHandle(), TRect(), SIRO_TOOL_ID);
  ASSERT_TRUE(Map().Tooltip()->GetToolInfo(tool));
  EXPECT_EQ(tool.text, std::string(S[1].name, strnlen(S[1].name, 7)));
  EXPECT_EQ(tool.rect, TRect(x, y, x + 12, y + 12).OffsetBy(-Map().ScrollPos().x, -Map().ScrollPos().y));
  EXPECT_EQ(Map().Tooltip()->GetToolCount(), 1);
}

}  // namespace
