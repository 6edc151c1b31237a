// A map colouring of the intelligence palette (自国領) ends by a right click in the country
// map. With the map's sheet 全国地図 pushed down to the foot of the main client, nothing of
// the map shows there: a player drags the sheet back by its caption (the message palette
// moved aside first when it lies over the whole caption) and right-clicks the map. So does
// the script's unwind with the monkey's closers, up to the menu's シナリオ保存; without the
// map's right-click closer it gives up.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

const std::string kMapCloser = "rcloser McMainMapClient";
// The colouring's button in the intelligence palette: disabled while its command runs.
const std::string kOwnLands = U8(u8"2 MButton 104 \"自国領\"");

struct Case {
  const char* what;
  TPoint drag;  // of the sheet by its caption, from its place at the client's top
  std::vector<std::string> left_out;  // of the monkey's closers
  bool ends;
};

// The sheet dragged, the colouring started, then the unwind.
void Check(const Case& c) {
  const TestFolder dir;
  const std::string script = NewGameScript(420, 320) + U8(u8"await 軍備ｺﾏﾝﾄﾞ\ndrag 全国地図 ") +
                             std::to_string(c.drag.x) + " " + std::to_string(c.drag.y) +
                             U8(u8"\nrun\npress 諜報･状況 104\nrun\nwindows before.txt\n") +
                             MonkeyClosers(c.left_out) + "unwind 55532\nwindows after.txt\nquit\n";
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  // The colouring waits with nothing of the map in the client: the map below its foot.
  const std::optional<TRect> client = ListedRect(dir / "before.txt", "TR7MDIClient");
  const std::optional<TRect> map = ListedRect(dir / "before.txt", "McMainMapClient");
  ASSERT_TRUE(client && map) << r.err;
  EXPECT_GE(map->top, client->bottom);
  EXPECT_EQ(VisibleEnabled(dir / "before.txt", kOwnLands), "1 0") << "the colouring runs";
  if (!c.ends) {
    EXPECT_EQ(r.code, EXIT_FAILED) << r.err;
    EXPECT_NE(r.err.find("the menu command 55532 never became available"), std::string::npos) << r.err;
    return;
  }
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  EXPECT_EQ(VisibleEnabled(dir / "after.txt", kOwnLands), "1 1") << "the colouring is over";
  const std::optional<TRect> back = ListedRect(dir / "after.txt", "McMainMapClient");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back & *client, *back) << "the map stands wholly in the client again";
}

TEST(MapSheetUnwind, TheUnwindDragsTheMapBackToRightClickIt) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  ASSERT_NE(MonkeyClosers().find(kMapCloser), std::string::npos) << "the monkey's closers: " << MonkeyClosers();
  const Case cases[] = {
      {"straight down: its caption beneath the message palette", {0, 1000}, {}, true},
      {"down and to the right: its caption beside the message palette", {400, 1000}, {}, true},
      {"without the map's closer", {0, 1000}, {kMapCloser}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Check(c);
  }
}

}  // namespace
