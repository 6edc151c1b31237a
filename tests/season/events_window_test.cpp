// The event picture window: its place by the picture setting and the message
// palette, its pictures and their colours, and the window without pictures.
#include <filesystem>
#include <string>

#include "platform/gfx/dib.h"
#include "season/event_window.h"
#include "ui/ui_fixture.h"

namespace {

TEST(EventWindowPlace, FollowsTheSettingAndTheMessagePalette) {
  const TSize screen{1024, 768};
  const TSize win{480, 280};
  struct Case {
    const char* what;
    int32_t position;
    TPoint msg;
    int msg_height;
    TPoint want;
  } cases[] = {
      {"below an open message palette", 0x00, {100, 300}, 40, {100, 340}},
      {"above it", 0x01, {100, 300}, 40, {100, 20}},
      {"the small set below", 0x10, {100, 300}, 40, {100, 340}},
      {"no saved place: the parent's corner, no offset", 0x00, {0, 0}, 40, {8, 30}},
      {"no saved place, above would leave the screen: below", 0x01, {0, 0}, 40, {8, 30}},
      {"a closed palette gives no offset", 0x00, {100, 300}, 0, {100, 300}},
      {"near the top, above goes below instead", 0x01, {100, 50}, 40, {100, 90}},
      {"near the bottom, below goes above instead", 0x00, {700, 700}, 40, {700, 420}},
      {"the small set near the bottom, above too", 0x10, {100, 700}, 40, {100, 420}},
      {"at the bottom edge, below still fits", 0x00, {100, 448}, 40, {100, 488}},
      {"no room on either side: the side asked", 0x00, {100, 200}, 400, {100, 600}},
      {"no room on either side, above: the side asked", 0x01, {100, 200}, 400, {100, -80}},
  };
  for (const Case& c : cases) {
    const TRect r = ev_window_rect(c.position, c.msg, c.msg_height, {8, 30}, win, screen);
    EXPECT_EQ(r.TopLeft(), c.want) << c.what;
    EXPECT_EQ(r.Width(), win.cx);
    EXPECT_EQ(r.Height(), win.cy);
  }
}

TEST(EventWindowPlace, PicturesByEventAndSet) {
  struct Case {
    int event;
    int32_t position;
    const char* file;
  } cases[] = {
      {EV_EARTHQUAKE, 0x00, ".\\EVENT\\E1.BMP"},    {EV_PHYSICIAN, 0x00, ".\\EVENT\\E20_1.BMP"},
      {EV_FAMILY_FEUD, 0x01, ".\\EVENT\\E25_1.BMP"}, {EV_MINE_EXHAUSTED, 0x00, ".\\EVENT\\E14.BMP"},
      {EV_MINE_FOUND, 0x10, ".\\EVENT2\\E13.BMP"},  {EV_EARTHQUAKE, 0x21, ".\\EVENT2\\E1.BMP"},
  };
  for (const Case& c : cases) EXPECT_STREQ(EvFile[ev_file_row(c.event, c.position)].file, c.file) << c.event;
  EXPECT_EQ(ev_client_size(0x00), kEvLargeClient);
  EXPECT_EQ(ev_client_size(0x10), kEvSmallClient);
  EXPECT_EQ(ev_client_size(0x20), kEvSmallClient);
}

class EventWindow : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    PALETTEENTRY grey[256];
    for (PALETTEENTRY& e : grey) e = {7, 7, 7, 0};
    palette_ = new TPalette(grey, 256);
    GlobalPalette = palette_;
  }
  void TearDown() override {
    GlobalPalette = nullptr;
    delete palette_;
    EvPositionSource = nullptr;
    UiTest::TearDown();
  }
  // A picture whose colour i is (i, 2i, 3i) for the 64 it brings, with one
  // more colour past them that must not be taken.
  void WritePicture(const char* folder, const char* name, TSize size) {
    TDib d(size.cx, size.cy);
    for (int i = 0; i < 65; ++i) d.SetColor(i, TColor(uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)));
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) d.SetPixelAt(x, y, uint8_t(x % 64));
    std::filesystem::create_directories(root_ / folder);
    d.WriteFile(root_ / folder / name);
  }
  void ExpectPictureColours() {
    PALETTEENTRY e[256];
    palette_->GetPaletteEntries(0, 256, e);
    for (int i = 0; i < 256; ++i) {
      const int k = i - kEvPaletteFirst;
      if (k >= 0 && k < kEvColours) {
        EXPECT_EQ(e[i].peRed, k) << i;
        EXPECT_EQ(e[i].peBlue, 3 * k) << i;
        EXPECT_EQ(e[i].peFlags, PC_NOCOLLAPSE) << i;
      } else {
        EXPECT_EQ(e[i].peRed, 7) << "entry " << i << " is not the picture's to change";
      }
    }
  }
  TPalette* palette_ = nullptr;
};

int32_t setting = 0;

TEST_F(EventWindow, ThePictureAndItsColoursComeWithTheWindow) {
  WritePicture("EVENT", "E1.BMP", kEvLargeClient);
  setting = 0x00;
  EvPositionSource = [] { return setting; };
  EvPalette* w = new EvPalette(&main, EV_EARTHQUAKE);
  w->Create();
  EvClient* c = w->Client();
  ASSERT_NE(c->Picture(), nullptr);
  EXPECT_STREQ(c->Text(), "");
  EXPECT_EQ(c->Picture()->GetWidth(), kEvLargeClient.cx);
  EXPECT_EQ(c->Picture()->GetColor(64), TColor(0, 0, 0));  // past the picture's 64 colours
  ExpectPictureColours();
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_EQ(w->GetClientRect().Width(), kEvLargeClient.cx);
  EXPECT_EQ(w->GetWindowRect().TopLeft(), main.GetWindowRect().TopLeft());  // no message palette yet
  delete w;
}

// Where the side the picture takes still leaves it partly off the screen, it
// shows moved in onto the screen by the least amount, and nowhere else.
TEST_F(EventWindow, APictureBesideTheMessageLineShowsOnTheScreen) {
  WritePicture("EVENT", "E1.BMP", kEvLargeClient);
  setting = 0x00;
  EvPositionSource = [] { return setting; };
  const TPoint kept = MsgPalPos;
  struct Row {
    const char* what;
    TPoint msg;
    bool offRight, offLeft;
  } rows[] = {
      {"near the bottom-right corner: above it, moved in from the right", {700, 700}, true, false},
      {"past the left edge: moved in from the left", {-300, 100}, false, true},
      {"in the middle: where it was asked", {200, 100}, false, false},
  };
  for (const Row& r : rows) {
    MsgPalPos = r.msg;
    EvPalette* w = new EvPalette(&main, EV_EARTHQUAKE);
    w->Create();
    const TRect shown = w->GetWindowRect();
    const TRect asked = ev_window_rect(setting, r.msg, 0, main.GetWindowRect().TopLeft(), shown.Size(), ScreenSize());
    EXPECT_EQ(shown.top, asked.top) << r.what;
    EXPECT_EQ(shown.left, r.offRight ? ScreenSize().cx - shown.Width() : r.offLeft ? 0 : asked.left) << r.what;
    delete w;
  }
  MsgPalPos = kept;
}

TEST_F(EventWindow, WithoutPicturesTheWindowStaysHiddenYetTheColoursChange) {
  WritePicture("EVENT2", "E3.BMP", kEvSmallClient);
  setting = 0x20;
  EvPositionSource = [] { return setting; };
  EvPalette* w = new EvPalette(&main, EV_DROUGHT);
  w->Create();
  EXPECT_FALSE(w->IsWindowVisible());
  ASSERT_NE(w->Client()->Picture(), nullptr);
  ExpectPictureColours();
  delete w;
}

TEST_F(EventWindow, AMissingPictureIsNamedInTheWindow) {
  setting = 0x00;
  EvPositionSource = [] { return setting; };
  EvPalette* w = new EvPalette(&main, EV_PHYSICIAN);
  w->Create();
  EXPECT_EQ(w->Client()->Picture(), nullptr);
  EXPECT_STREQ(w->Client()->Text(), "ｲﾍﾞﾝﾄ [.\\EVENT\\E20_1.BMP]");
  PALETTEENTRY e;
  palette_->GetPaletteEntries(kEvPaletteFirst, 1, &e);
  EXPECT_EQ(e.peRed, 7);
  delete w;
}

}  // namespace
