// Clicks on the country map: each mode reaches its handler and nothing else;
// the province choice of the command phases; the province-name tooltips.
#include <cstring>
#include <string>
#include <vector>

#include "countrymap_fixture.h"
#include "support/test_world.h"

namespace {

// The hooks' names are made in place: with the test headers precompiled, GCC 12 at -O3
// reports a false overread on push_back of the longer names.
std::vector<std::string> g_calls;
TPoint g_point;

void record_hooks() {
  g_calls.clear();
  ScreenHook.senjutu_ope = [] { g_calls.emplace_back("senjutu_ope"); };
  ScreenHook.disp_kuni_wind = [] { g_calls.emplace_back("disp_kuni_wind"); };
  ScreenHook.disp_combar = [] { g_calls.emplace_back("disp_combar"); };
  ScreenHook.com_09_click = [](TPoint p) { g_calls.emplace_back("com_09_click"), g_point = p; };
  ScreenHook.com_32_select_kuni = [](TPoint p) { g_calls.emplace_back("com_32_select_kuni"), g_point = p; };
  ScreenHook.com_09_end = [] { g_calls.emplace_back("com_09_end"); };
  ScreenHook.com_56_end = [] { g_calls.emplace_back("com_56_end"); };
  ScreenHook.com_57_end = [] { g_calls.emplace_back("com_57_end"); };
  ScreenHook.com_58_end = [] { g_calls.emplace_back("com_58_end"); };
  ScreenHook.com_59_end = [] { g_calls.emplace_back("com_59_end"); };
}

class CountryMapClicks : public CountryMapTest {
 protected:
  void SetUp() override {
    CountryMapTest::SetUp();
    write_country_pictures(root_);
    tw::blank_world();
    for (auto& k : K) k.map_color = 6;
    Open();
    record_hooks();
  }
};

using Calls = std::vector<std::string>;

TEST_F(CountryMapClicks, EachLeftModeReachesItsHandlerOnly) {
  KUNI_CSR0 = 33;
  struct Case {
    int32_t mode;
    Calls want;
  } cases[] = {{LCLICK_NONE, {}},
               {LCLICK_POLL, {}},
               {LCLICK_PROVINCE, {"senjutu_ope"}},  // the current province again
               {LCLICK_COM09, {"com_09_click"}},
               {LCLICK_COM32, {"com_32_select_kuni"}},
               {7, {}},
               {33, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("left mode " + std::to_string(c.mode));
    g_calls.clear();
    Map().LeftClickPoint = {};
    Map().LeftClickMode = c.mode;
    Map().RightClickMode = RCLICK_COM09;  // never reached by the left button
    ClickMap(province_centre(33));
    EXPECT_EQ(g_calls, c.want);
    EXPECT_EQ(Map().LeftClickPoint, province_centre(33));
    if (!c.want.empty() && c.want[0] != "senjutu_ope") {
      EXPECT_EQ(g_point, province_centre(33));
    }
  }
}

TEST_F(CountryMapClicks, EachRightModeReachesItsHandlerOnly) {
  struct Case {
    int32_t mode;
    Calls want;
  } cases[] = {{RCLICK_NONE, {}},           {RCLICK_COM09, {"com_09_end"}}, {RCLICK_COM56, {"com_56_end"}},
               {RCLICK_COM57, {"com_57_end"}}, {RCLICK_COM58, {"com_58_end"}}, {RCLICK_COM59, {"com_59_end"}},
               {5, {}},                     {11, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("right mode " + std::to_string(c.mode));
    g_calls.clear();
    Map().LeftClickPoint = {};
    Map().RightClickMode = c.mode;
    Map().LeftClickMode = LCLICK_COM09;  // never reached by the right button
    ClickMap(province_centre(40), true);
    EXPECT_EQ(g_calls, c.want);
    EXPECT_EQ(Map().LeftClickPoint, TPoint(0, 0));
  }
}

TEST_F(CountryMapClicks, WithoutTheMainWindowClicksOnlyKeepThePoint) {
  MainWin = nullptr;
  Map().LeftClickMode = LCLICK_COM09;
  Map().RightClickMode = RCLICK_COM56;
  ClickMap(province_centre(20));
  ClickMap(province_centre(20), true);
  EXPECT_EQ(g_calls, Calls{});
  EXPECT_EQ(Map().LeftClickPoint, province_centre(20));
}

TEST_F(CountryMapClicks, ProvinceChoiceMovesTheHighlight) {
  Map().LeftClickMode = LCLICK_PROVINCE;
  KUNI_CSR0 = 33;
  K[33].map_color = 6;
  K[40].map_color = 3;
  Map().kuni_put(33, 2);
  ClickMap(province_centre(40));
  EXPECT_EQ(g_calls, (Calls{"disp_kuni_wind", "disp_combar", "senjutu_ope"}));
  EXPECT_EQ(KUNI_CSR0, 40);
  EXPECT_EQ(KUNI_CSR1, 40);
  EXPECT_EQ(K[40].map_color, 3);  // the highlight is only drawn
  EXPECT_EQ(MapIndex(province_centre(40).x, province_centre(40).y), kSetIndex + 2);
  EXPECT_EQ(MapIndex(province_centre(33).x, province_centre(33).y), kSetIndex + 3);  // back to its own code

  // A plain province is not chosen, and nothing is refreshed.
  g_calls.clear();
  K[20].map_color = 4;
  ClickMap(province_centre(20));
  EXPECT_EQ(g_calls, Calls{});
  EXPECT_EQ(KUNI_CSR0, 40);
  EXPECT_EQ(KUNI_CSR1, 20);

  // The sea chooses nothing, even with no current province.
  KUNI_CSR0 = 255;
  ClickMap({620, 460});
  EXPECT_EQ(g_calls, Calls{});
  EXPECT_EQ(KUNI_CSR0, 255);
  EXPECT_EQ(KUNI_CSR1, 255);
}

TEST_F(CountryMapClicks, TooltipNamesTheProvinceUnderThePointer) {
  std::strcpy(K[33].name, "山城");
  std::strcpy(K[40].name, "摂津");
  const auto tool_text = [&] {
    TToolInfo info(Map().GetHandle(), TRect(), MAP_TOOL_ID);
    return Map().Tooltip()->GetToolInfo(info) ? info.text : std::string("(none)");
  };
  const auto move_to = [&](TPoint mapPoint) {
    Map().PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(mapPoint.x, mapPoint.y));
    d.Run(100);
  };
  EXPECT_EQ(tool_text(), "(none)");
  move_to(province_centre(33));
  EXPECT_EQ(Map().TooltipProvince(), 33);
  EXPECT_EQ(tool_text(), "山城");
  move_to({620, 460});  // the sea keeps the last tool
  EXPECT_EQ(Map().TooltipProvince(), 33);
  EXPECT_EQ(tool_text(), "山城");
  move_to(province_centre(40));
  EXPECT_EQ(tool_text(), "摂津");
  EXPECT_EQ(Map().Tooltip()->GetToolCount(), 1);
}

}  // namespace
