// The castle icons stamped into the castle map: which sheet cell a castle
// shows, the grey and crossed variants, blinking and the list mark.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "castlemap_fixture.h"
#include "ui/r7bitmap.h"
#include "ui/wait.h"
#include "world/queries.h"

namespace {

struct IconCase {
  const char* what;
  uint8_t relation, level;
  int corps;       // garrison slots filled
  bool attacked;
  uint8_t icon;    // S byte 42
  int col, row;    // the sheet cell the icon copies
};

// Castles 0..9 take the cases in order.
const IconCase kIcons[] = {
    {"own, level 9: small, ungarrisoned", REL_OWN, 9, 0, false, 0, 0, 2},
    {"other, level 10: middle, one corps", REL_OTHER, 10, 1, false, 0, 1, 4},
    {"allied, level 14: middle, two corps", REL_ALLIED, 14, 2, false, 0, 2, 7},
    {"vassal, level 15: large, three corps", REL_VASSAL, 15, 3, false, 0, 3, 9},
    {"vassal, ungarrisoned: column 0", REL_VASSAL, 15, 0, false, 0, 0, 9},
    {"attacked, plain: the under-attack cell", REL_OTHER, 30, 3, true, 0, 0, 12},
    {"attacked, grey: group 0, column 0 of its size", REL_OTHER, 12, 2, true, 1, 0, 1},
    {"allied, grey", REL_ALLIED, 3, 1, false, 1, 1, 8},
    {"own, crossed (2)", REL_OWN, 20, 2, false, 2, 2, 0},
    {"attacked, crossed (255): group 0, column 0", REL_VASSAL, 20, 1, true, 255, 0, 0},
};

void set_castle(int s, const IconCase& c) {
  S[s].relation = c.relation;
  S[s].level = c.level;
  for (int i = 0; i < 3; ++i) S[s].garrison[i] = i < c.corps ? uint16_t(64 + i) : NONE16;
  S[s].attackers[0] = c.attacked ? uint16_t(100) : NONE16;
  S[s].icon = c.icon;
}

class CastleIconTest : public CastleMapTest, public ::testing::WithParamInterface<int> {};

TEST_P(CastleIconTest, EachCastleShowsTheCellOfItsState) {
  const int view = GetParam();
  Open(view);
  for (int s = 0; s < 10; ++s) set_castle(s, kIcons[s]);
  Map().put_siro();
  const int last = SIRO_CELL[view] - 1;
  for (int s = 0; s < 10; ++s) {
    const IconCase& c = kIcons[s];
    SCOPED_TRACE(c.what);
    const uint8_t cell = cell_index(c.col, c.row);
    // (5, 1) lies on neither diagonal.
    switch (siro_variant(c.icon)) {
      case SiroVariant::Plain:
        EXPECT_EQ(AtCastle(s, 5, 1), cell);
        EXPECT_EQ(AtCastle(s, last, last), cell);
        break;
      case SiroVariant::Grey:
        // Even cells are coloured just below the threshold, odd ones at it.
        EXPECT_EQ(AtCastle(s, 5, 1), cell % 2 ? kWhiteIndex : kBlackIndex);
        EXPECT_EQ(AtCastle(s, last, 0), cell % 2 ? kWhiteIndex : kBlackIndex);
        break;
      case SiroVariant::Crossed:
        EXPECT_EQ(AtCastle(s, 5, 1), cell);
        for (auto [x, y] : {std::pair{0, 0}, {last, last}, {last, 0}, {0, last}, {3, 3}, {last - 3, 3}})
          EXPECT_EQ(AtCastle(s, x, y), kWhiteIndex) << x << "," << y;
        break;
    }
  }
  // Nothing is stamped past an icon's box.
  int x, y;
  Map().siro_pos(0, x, y);
  EXPECT_EQ(At(x + last + 1, y), kLandIndex);
  EXPECT_EQ(At(x, y + last + 1), kLandIndex);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, CastleIconTest, ::testing::Values(0, 1));

TEST(CastleIconRules, SizeClassesAndVariants) {
  for (auto [level, size] : {std::pair{0, 0}, {9, 0}, {10, 1}, {14, 1}, {15, 2}, {255, 2}})
    EXPECT_EQ(siro_size_class(uint8_t(level)), size) << level;
  EXPECT_EQ(siro_variant(0), SiroVariant::Plain);
  EXPECT_EQ(siro_variant(1), SiroVariant::Grey);
  for (int v : {2, 3, 128, 255}) EXPECT_EQ(siro_variant(uint8_t(v)), SiroVariant::Crossed) << v;
}

TEST_F(CastleMapTest, HitBoxesAreInclusiveAndHalvedAtHalfSize) {
  for (int view : {0, 1}) {
    SCOPED_TRACE(view);
    Open(view);
    int x, y;
    ASSERT_EQ(Map().siro_pos(0, x, y), 0);
    EXPECT_EQ(x, McSubMapClient::cAstleXy[0][0] >> view);
    EXPECT_EQ(y, McSubMapClient::cAstleXy[0][1] >> view);
    const int last = SIRO_CELL[view] - 1;
    EXPECT_EQ(Map().get_siro(x, y), 0);
    EXPECT_EQ(Map().get_siro(x + last, y + last), 0);
    EXPECT_EQ(Map().get_siro(x + last + 1, y), -1);
    EXPECT_EQ(Map().get_siro(x, y - 1), -1);
    EXPECT_EQ(Map().siro_pos(431, x, y), -1);
    EXPECT_EQ(Map().siro_pos(-1, x, y), -1);
    frame_.reset();
  }
}

// Looks at one icon pixel every 100 ms of the clock while a blink runs.
class IconSampler : public TWindow {
 public:
  explicit IconSampler(std::function<uint8_t()> look) : TWindow(nullptr, "sampler"), look_(std::move(look)) {
    Attr.Style = WS_POPUP;
  }
  void SetupWindow() override {
    TWindow::SetupWindow();
    SetTimer(1, 100);
  }
  void EvTimer(UINT) override {
    const uint8_t v = look_();
    if (runs.empty() || runs.back() != v) runs.push_back(v);
  }
  std::vector<uint8_t> runs;  // the values seen, repeats folded

 private:
  std::function<uint8_t()> look_;
};

TEST_F(CastleMapTest, BlinkingAlternatesGreyAndPlainAndEndsPlain) {
  Open(1);
  S[4].icon = 2;  // crossed
  S[4].relation = REL_OTHER, S[4].level = 5;
  Map().put_siro();
  const uint8_t plain = cell_index(siro_gundan(4), 3 + 2);
  ASSERT_EQ(plain % 2, 1);  // its grey form is all white
  IconSampler sampler([this] { return AtCastle(4, 5, 1); });
  sampler.Create();
  Map().BlinkSiro(4);
  const std::vector<uint8_t> want = {kWhiteIndex, plain, kWhiteIndex, plain, kWhiteIndex, plain, kWhiteIndex, plain};
  EXPECT_EQ(sampler.runs, want);
  // Plain at the end, the cross gone, whatever byte 42 says.
  EXPECT_EQ(AtCastle(4, 0, 0), plain);
}

TEST_F(CastleMapTest, SwitchingTheMapSizeDuringABlinkEndsTheBlink) {
  Open(1);
  Map().SetMode(SIRO_CLICK_CASTLES);
  uint32_t start = d.Now();
  msg_wait(SIRO_BLINK_WAIT);
  const uint32_t step = d.Now() - start;  // what one blink step waits
  ASSERT_GT(step, 0u);
  d.Then([] { CmStdmap(); });
  start = d.Now();
  Map().BlinkSiro(4);  // must not touch the deleted window
  EXPECT_LE(d.Now() - start, step) << "the blink ends with the step the switch came in, not after eight";
  ASSERT_NE(SubMapC, nullptr);
  EXPECT_EQ(Map().ViewMode(), 0);
  EXPECT_EQ(SubMapViewMode, 0);
  // The new map is tied to the list as the old one was.
  EXPECT_EQ(Map().Mode(), SIRO_CLICK_CASTLES);
  EXPECT_EQ(SubMapWSize, 4738);
  EXPECT_EQ(SubMapHSize, kFixtureFullHeight);
  // The same size again changes nothing: the map keeps its window (window
  // handles are never reused).
  const HWND kept = Map().GetHandle();
  CmStdmap();
  ASSERT_NE(SubMapC, nullptr);
  EXPECT_EQ(Map().GetHandle(), kept);
  CmMinmap();
  EXPECT_EQ(Map().ViewMode(), 1);
  d.Run();
}

struct IconMarkCase {
  const char* what;
  int32_t mode;
  uint16_t id;  // LST row 3
  uint16_t top;
  int row;
  int castle;  // marked, -1 none
};

TEST_F(CastleMapTest, ListMarkFollowsTheRowOfTheClickMode) {
  Open(1);
  const uint16_t noCorps = tw::add_general({.family = "浪人"});
  const IconMarkCase cases[] = {
      {"castle list", SIRO_CLICK_CASTLES, 4, 0, 3, 4},
      {"castle list, scrolled", SIRO_CLICK_CASTLES, 4, 2, 1, 4},
      {"corps list: the corps' castle", SIRO_CLICK_CORPS, f_.corps2[2], 0, 3, 4},
      {"general list: his corps' castle", SIRO_CLICK_GENERALS, G[f_.corps1[2]].members[0], 0, 3, 1},
      {"general without a corps", SIRO_CLICK_GENERALS, noCorps, 0, 3, -1},
      {"empty row", SIRO_CLICK_CASTLES, NONE16, 0, 3, -1},
      {"past the last row", SIRO_CLICK_CASTLES, 4, 250, 6, -1},
      {"castle out of range", SIRO_CLICK_CASTLES, 431, 0, 3, -1},
      {"report mode marks nothing", SIRO_CLICK_REPORT, 4, 0, 3, -1},
      {"pick mode marks nothing", SIRO_CLICK_TO_LIST, 4, 0, 3, -1},
      {"no-click mode marks nothing", SIRO_CLICK_NONE, 4, 0, 3, -1},
  };
  for (const IconMarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    Map().SetMode(c.mode);
    Map().SiroMark(-1);
    LST[3].id = c.id;
    LST_TOP = c.top;
    Map().SiroMark(c.row);
    if (c.castle < 0) {
      EXPECT_EQ(Map().MarkPos(), TPoint(0, 0));
      continue;
    }
    int x, y;
    Map().siro_pos(c.castle, x, y);
    EXPECT_EQ(Map().MarkPos(), TPoint(x, y));
    EXPECT_EQ(At(x + 2, y + 5), kWhiteIndex);   // outer ring
    EXPECT_EQ(At(x + 4, y + 6), kWhiteIndex);   // inner ring
    EXPECT_NE(At(x + 3, y + 6), kWhiteIndex);   // between them
    EXPECT_NE(At(x + 11, y + 11), kWhiteIndex); // the corner pixel is left
  }
}

TEST_F(CastleMapTest, RedrawCoversTheMarkButKeepsItsPlace) {
  Open(0);
  Map().SetMode(SIRO_CLICK_CASTLES);
  LST[0].id = 2;
  Map().SiroMark(0);
  int x, y;
  Map().siro_pos(2, x, y);
  ASSERT_EQ(At(x + 2, y + 10), kWhiteIndex);
  ASSERT_EQ(At(x + 20, y + 10), kWhiteIndex);
  Map().put_siro();
  EXPECT_NE(At(x + 2, y + 10), kWhiteIndex);
  EXPECT_EQ(Map().MarkPos(), TPoint(x, y));
  // A mark removed in another mode restamps the icon by its state.
  S[2].icon = 1;
  Map().SetMode(SIRO_CLICK_NONE);
  Map().SiroMark(-1);
  EXPECT_EQ(Map().MarkPos(), TPoint(0, 0));
  const uint8_t grey = AtCastle(2, 5, 1);
  EXPECT_TRUE(grey == kBlackIndex || grey == kWhiteIndex);
}

TEST_F(CastleMapTest, WithoutPicturesNothingIsStampedAndTheFileIsNamed) {
  const auto empty = pictures_.parent_path() / (pictures_.filename().string() + "_empty");
  std::filesystem::create_directories(empty);
  SetFileRoots(empty, empty);
  d.Answer(IDOK);
  Open(1);
  ASSERT_EQ(d.Machine().Boxes().size(), 1u);
  EXPECT_EQ(d.Machine().Boxes().back().text, SUB_MAP_FILE[1]);
  EXPECT_EQ(d.Machine().Boxes().back().caption, SUB_MAP_ERROR_CAPTION);
  EXPECT_EQ(Map().MapPicture(), nullptr);
  EXPECT_EQ(SubMapWSize, 2369);
  EXPECT_EQ(SubMapHSize, 1761);
  // Stamping, blinking, marking and painting do nothing, and do not fail.
  Map().SetMode(SIRO_CLICK_CASTLES);
  LST[0].id = 2;
  Map().put_siro();
  Map().BlinkSiro(2);
  Map().SiroMark(0);
  Map().ReDrawK(0);
  d.Run();
  std::filesystem::remove_all(empty);
}

}  // namespace
