// The frames as the player sees them, compared pixel for pixel with pictures
// kept beside this file. ORVANE_UPDATE_GOLDEN=1 writes the pictures anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/button.h"
#include "platform/frame.h"
#include "platform/gfx/png.h"
#include "platform/msgbox.h"
#include "window_probe.h"

namespace fs = std::filesystem;

namespace {

void ExpectGolden(const Surface& shot, const char* name) {
  const fs::path file = fs::path(__FILE__).parent_path() / "golden" / name;
  const char* update = std::getenv("ORVANE_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    WritePng(shot, file);
    return;
  }
  ASSERT_TRUE(fs::exists(file)) << file << " is missing; run with ORVANE_UPDATE_GOLDEN=1";
  const Surface want = ReadPng(file);
  ASSERT_EQ(want.width, shot.width);
  ASSERT_EQ(want.height, shot.height);
  int diff = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (shot.At(x, y) != want.At(x, y) && diff++ == 0) firstX = x, firstY = y;
  EXPECT_EQ(diff, 0) << name << ": first difference at " << firstX << "," << firstY;
}

TEST(ChromeGolden, FrameButtonAndFloatingPalette) {
  TestDriver d(TSize{360, 220});
  TFrameWindow frame(nullptr, "本陣 Orvane");
  frame.Attr.X = 4, frame.Attr.Y = 4, frame.Attr.W = 300, frame.Attr.H = 150;
  new TButton(&frame, 100, "決定", 16, 16, 88, 24, true);
  new TButton(&frame, 101, "中止(&C)", 120, 16, 88, 24);
  frame.Create();
  TFloatingFrame palette(&frame, "年度ｺﾏﾝﾄﾞ");
  palette.Attr.Style &= ~WS_THICKFRAME;
  const TSize size = palette.WindowSizeForClient({160, 40});
  palette.Attr.X = 180, palette.Attr.Y = 120, palette.Attr.W = size.cx, palette.Attr.H = size.cy;
  palette.Create();
  d.Run();
  ExpectGolden(d.Screen(), "frame_palette.png");
}

TEST(ChromeGolden, MessageBoxWithIconAndThreeButtons) {
  TestDriver d(TSize{360, 160});
  d.AnswerByInput();
  d.Then([&] {
    ExpectGolden(d.Screen(), "message_box.png");
    d.Key("Escape");
  });
  EXPECT_EQ(MessageBox(0, "シナリオを保存しますか？\nSave ｾｰﾌﾞ", "保存確認", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
}

}  // namespace
