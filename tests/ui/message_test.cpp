// The message line: what is stored, what the palette shows, and the palette's
// life (flag, pointer, saved place).
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/dc.h"
#include "platform/input.h"
#include "ui_fixture.h"

namespace {

// Checks the message line from its stored text to the pixels of the palette that shows it. With
// the palette closed, disp_msg and disp_err_msg leave their text in HMsg and Msg and the colour in
// MsgColor, and the next palette opened shows them. With it open, the tests read the line and
// colour from its client. Painting waits for the pump, so pixel checks come after d.Run(). MsgPal,
// MsgPalFlag and MsgPalPos are globals that follow the palette's life, which is why tests close it
// with delete and then open it anew.
class MessageLine : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The pictures must be on disk before a palette opens, since opening one is what looks for the
    // background file.
    WriteGamePictures();
  }
  MsgClient& Client() { return *MsgPal->Client(); }
};

TEST_F(MessageLine, HeadingAndTextUpTo159BytesShowTheNoticeFrom160) {
  OpenMsgPalette();
  const std::string notice = kMsgTooLong;
  struct Case {
    size_t head, text;
    bool fits;
  } cases[] = {{20, 139, true}, {20, 140, false}, {0, 159, true}, {0, 160, false}, {39, 200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.head) + " + " + std::to_string(c.text));
    const std::string head(c.head, 'h'), text(c.text, 't');
    // The one-argument disp_msg takes its heading from MSG_HEAD, so the heading is written there
    // first.
    std::strcpy(MSG_HEAD, head.c_str());
    disp_msg(text.c_str());
    EXPECT_EQ(Client().Line(), c.fits ? head + text : notice);
    EXPECT_EQ(Client().Color(), kMsgWhite);
  }
  // The notice keeps the colour of the line it replaces.
  disp_err_msg(std::string(170, 'e').c_str());
  EXPECT_EQ(Client().Line(), notice);
  EXPECT_EQ(Client().Color(), kMsgRed);
}

TEST_F(MessageLine, TheShownLineIsPaintedOverTheBackground) {
  OpenMsgPalette();
  std::strcpy(MSG_HEAD, "［軍備：兵の募集］");
  disp_msg("兵を集めます");
  EXPECT_EQ(std::string(Client().Line()), "［軍備：兵の募集］兵を集めます");
  d.Run();
  EXPECT_FALSE(Client().HasUpdate());
  // A point at the far right of the top row, well past the end of this short line.
  EXPECT_EQ(ClientPixel(Client(), {633, 0}), kMsgBgColor);
  EXPECT_TRUE(ClientShows(Client(), kMsgWhite));
  EXPECT_FALSE(ClientShows(Client(), kMsgRed));
  disp_err_msg("兵が足りません");
  d.Run();
  EXPECT_TRUE(ClientShows(Client(), kMsgRed));
  EXPECT_FALSE(ClientShows(Client(), kMsgWhite)) << "the old line is gone";
}

TEST_F(MessageLine, EveryRepaintShowsTheBackgroundAsThePictureIs) {
  // A background of many colours, narrower than the client.
  TDib picture(600, 20);
  // Red equals the index, so no two entries share a colour and an equal colour means an equal
  // index.
  for (int i = 0; i < 256; ++i) picture.SetColor(i, TColor(i, 255 - i, (i * 7) % 256));
  // The cast wraps at 256: pixel (100, 5) is 300 + 85 = 385, stored as 129. Neighbours differ by 3
  // across and 17 down, so a picture drawn one pixel off does not pass.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 600; ++x) picture.SetPixelAt(x, y, uint8_t(x * 3 + y * 17));
  picture.WriteFile(root_ / "GF" / "MSGBG.BMP");
  const auto showsPicture = [&](const TRect& part) {
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x)
        if (ClientPixel(Client(), {x, y}) != picture.GetColor(picture.PixelAt(x, y))) return false;
    return true;
  };
  OpenMsgPalette();
  d.Run();
  EXPECT_TRUE(showsPicture({0, 0, 600, 20}));
  // Scribbled over, then a part repainted: that part is the picture again,
  // the rest keeps the scribble.
  constexpr TColor kScribble{1, 2, 3};
  {
    // The DC lives in its own block, so it is gone before the client repaints.
    TClientDC dc(Client());
    dc.FillRect(Client().GetClientRect(), kScribble);
  }
  const TRect part(97, 5, 251, 12);
  Client().InvalidateRect(part, false);
  d.Run();
  EXPECT_TRUE(showsPicture(part));
  // The first four points lie just outside the left, right, top and bottom edges; 251 and 12 are
  // already outside because a rectangle excludes its right and bottom. The last is beyond the
  // 600-pixel picture.
  for (const TPoint p : {TPoint{96, 5}, TPoint{251, 11}, TPoint{97, 4}, TPoint{250, 12}, TPoint{620, 10}})
    EXPECT_EQ(ClientPixel(Client(), p), kScribble) << p.x << "," << p.y;
  // A whole repaint shows the whole picture again, the part included.
  Client().RePaint();
  d.Run();
  EXPECT_TRUE(showsPicture({0, 0, 600, 20}));
}

TEST_F(MessageLine, AnErrorWithThePaletteClosedIsStoredRedWithoutHeading) {
  std::strcpy(MSG_HEAD, "［政略：外交］");
  disp_err_msg("資金が足りません");
  EXPECT_EQ(Effects(), std::vector<int>{0}) << "the error sound plays with the palette closed";
  // The heading is dropped, not just hidden: MSG_HEAD still holds it, yet the palette opened below
  // shows the bare text.
  EXPECT_STREQ(HMsg, "");
  EXPECT_STREQ(Msg, "資金が足りません");
  EXPECT_EQ(MsgColor, kMsgRed);
  OpenMsgPalette();
  EXPECT_STREQ(Client().Line(), "資金が足りません");
  EXPECT_EQ(Client().Color(), kMsgRed);
  // With the palette open the line is shown under the heading.
  disp_err_msg("兵糧が足りません");
  EXPECT_STREQ(Client().Line(), "［政略：外交］兵糧が足りません");
  EXPECT_EQ(Effects(), (std::vector<int>{0, 0}));
}

TEST_F(MessageLine, ClosingKeepsTheLineAndAClearedLineStaysClear) {
  OpenMsgPalette();
  disp_msg("［年度］", "春になりました");
  delete MsgPal;
  EXPECT_EQ(MsgPalFlag, 0);
  EXPECT_EQ(MsgPal, nullptr);
  disp_msg("夏になりました");  // stored only
  OpenMsgPalette();
  EXPECT_STREQ(Client().Line(), "夏になりました");
  EXPECT_EQ(Client().Color(), kMsgWhite);
  // Clears the stored line as well as the shown one, or the palette opened next would bring the
  // old text back.
  disp_msg_wind();
  delete MsgPal;
  OpenMsgPalette();
  EXPECT_STREQ(Client().Line(), "");
}

TEST_F(MessageLine, OverlongStoredTextsAreCutOnACharacterBoundary) {
  const std::string kanji = "国";  // two bytes
  std::string head, text;
  for (int i = 0; i < 100; ++i) head += kanji, text += kanji + kanji;
  disp_msg(("x" + head).c_str(), ("x" + text).c_str());
  // 1 + 79 * 2 = 159, which leaves one byte for the terminator.
  EXPECT_EQ(std::strlen(HMsg), 159u) << "x and 79 whole characters in 160 bytes";
  // 1 + 119 * 2 = 239, so the text may be 80 bytes longer than the heading.
  EXPECT_EQ(std::strlen(Msg), 239u);
}

TEST_F(MessageLine, PaletteFlagPlaceAndSavedPosition) {
  const TPoint mainTopLeft = main.GetWindowRect().TopLeft();
  MsgPalette* p = OpenMsgPalette();
  EXPECT_EQ(MsgPalFlag, 1);
  EXPECT_EQ(p->GetWindowRect().TopLeft(), mainTopLeft) << "none saved: the parent's corner";
  EXPECT_EQ(MsgPalPos, mainTopLeft);
  EXPECT_EQ(Client().GetClientRect().Size(), kMsgClientSize);
  EXPECT_EQ(p->GetClientRect().Size(), kMsgClientSize);

  // Dragging by the caption saves the place at once.
  const TRect w = p->GetWindowRect();
  const TPoint grab{w.left + 40, w.top + 6};
  PostInput({InputEvent::LButtonDown, grab});
  PostInput({InputEvent::MouseMove, {grab.x + 100, grab.y + 200}});
  d.Run(0);
  // The button is still down here, so the place is stored during the drag and not on release.
  EXPECT_EQ(MsgPalPos, mainTopLeft + TPoint(100, 200));
  PostInput({InputEvent::LButtonUp, {grab.x + 100, grab.y + 200}});
  d.Run(0);
  delete MsgPal;
  OpenMsgPalette();
  EXPECT_EQ(MsgPal->GetWindowRect().TopLeft(), mainTopLeft + TPoint(100, 200));

  // Dragged to the screen's corner: (0, 0) means none saved.
  MsgPal->MoveWindow(0, 0, MsgPal->Attr.W, MsgPal->Attr.H);
  EXPECT_EQ(MsgPalPos, TPoint(0, 0));
  delete MsgPal;
  OpenMsgPalette();
  EXPECT_EQ(MsgPal->GetWindowRect().TopLeft(), mainTopLeft);

  // A saved place off the screen (a damaged layout file) is brought back.
  delete MsgPal;
  // Written while no palette is open, so the opening itself has to correct it: x comes back until
  // the right edge meets 1024, and y rises from -300 to 0.
  MsgPalPos = {5000, -300};
  OpenMsgPalette();
  const TRect r = MsgPal->GetWindowRect();
  EXPECT_EQ(r.right, 1024);
  EXPECT_EQ(r.top, 0);
}

TEST_F(MessageLine, ThePointerIsClearedOnlyWhileItNamesTheClosedPalette) {
  MsgPalette* first = OpenMsgPalette();
  auto* second = new MsgPalette(&main, kMsgCaption);
  second->Create();
  MsgPal = first;  // the second hands the pointer back to the first
  // MsgPal names the first palette now, so this destructor must leave it alone; clearing it
  // regardless would lose a palette that is still open.
  delete second;
  EXPECT_EQ(MsgPal, first);
  delete first;
  EXPECT_EQ(MsgPal, nullptr);
}

TEST_F(MessageLine, AMissingBackgroundIsReportedOnceAndThePaletteStillWorks) {
  std::filesystem::remove(root_ / "GF" / "MSGBG.BMP");
  // Queued before the opening, because the report box comes up inside it and waits for an answer.
  d.Answer(IDOK);
  OpenMsgPalette();
  ASSERT_EQ(d.Machine().Boxes().size(), 1u);
  EXPECT_EQ(d.Machine().Boxes()[0].caption, "No file find!!");
  EXPECT_EQ(d.Machine().Boxes()[0].text, "GF\\MsgBg.bmp");
  EXPECT_EQ(Client().Background(), nullptr);
  disp_err_msg("城がありません");
  d.Run();
  EXPECT_TRUE(ClientShows(Client(), kMsgRed));
  EXPECT_EQ(ClientPixel(Client(), {633, 19}), TColor::Black) << "a plain fill, not the last picture";
  // Still one box after a new message and a repaint, so painting without the picture does not
  // report it again.
  EXPECT_EQ(d.Machine().Boxes().size(), 1u);
}

}  // namespace
