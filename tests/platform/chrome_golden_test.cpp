// The frames as the player sees them, compared pixel for pixel with pictures
// kept beside this file. ORVANE_UPDATE_GOLDEN=1 writes the pictures anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/button.h"
#include "platform/frame.h"
#include "platform/gfx/png.h"
#include "platform/msgbox.h"
#include "golden_check.h"
#include "window_probe.h"

namespace {


// Each test builds its windows on a small screen, lets them paint and compares the whole screen
// with a stored picture.
TEST(ChromeGolden, FrameButtonAndFloatingPalette) {
  TestDriver d(TSize{360, 220});
  TFrameWindow frame(nullptr, "本陣 Orvane");
  frame.Attr.X = 4, frame.Attr.Y = 4, frame.Attr.W = 300, frame.Attr.H = 150;
  new TButton(&frame, 100, "決定", 16, 16, 88, 24, true);
  new TButton(&frame, 101, "中止(&C)", 120, 16, 88, 24);
  frame.Create();
  TFloatingFrame palette(&frame, "年度ｺﾏﾝﾄﾞ");
  // Changed before the size is asked for and the window created, so both work from the final
  // style.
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
  // Queued beforehand because MessageBox returns only once answered: this runs while the box
  // stands, and the picture must be taken before Escape closes it with IDCANCEL.
  d.Then([&] {
    ExpectGolden(d.Screen(), "message_box.png");
    d.Key("Escape");
  });
  EXPECT_EQ(MessageBox(0, "シナリオを保存しますか？\nSave ｾｰﾌﾞ", "保存確認", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
}

}  // namespace
