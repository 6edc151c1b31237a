// Notices reaching a window as MM_MCINOTIFY through the pump, and the pump being woken.
#include "platform/app.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "sound_fixture.h"

namespace {

class SoundListener : public TWindow {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> heard;
  SoundListener() : TWindow(nullptr, "listener") { Attr.Style = WS_POPUP; }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == MM_MCINOTIFY) heard.push_back({wp, lp});
    return TWindow::WindowProc(msg, wp, lp);
  }
};

class SoundMessages : public SoundTest {
 protected:
  void TearDown() override {
    SetSoundWaker(nullptr);
    ResetWindowSystem();
    SoundTest::TearDown();
  }
  static void Pump() {
    while (PumpOnce(false) == PumpStep::Worked) {
    }
  }
};

TEST_F(SoundMessages, NoticesArePostedToTheNamedWindow) {
  DeliverMciNoticesAsMessages();
  SoundListener main;
  ASSERT_TRUE(main.Create());
  const MCIDEVICEID id = OpenElement(".\\SOUND\\ERROR.WAV");
  ASSERT_EQ(PlayNotify(id, main.GetHandle()), 0u);
  now += 250;
  recorder->Poll();  // the device reports its end, which wakes the pump
  Pump();
  EXPECT_EQ(main.heard, (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_SUCCESSFUL, LPARAM(id)}}));

  // A stop's abort needs no clock: the pump is woken for it too.
  main.heard.clear();
  ASSERT_EQ(PlayNotify(id, main.GetHandle()), 0u);
  ASSERT_EQ(mciSendCommand(id, MCI_STOP, 0, nullptr), 0u);
  Pump();
  EXPECT_EQ(main.heard, (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_ABORTED, LPARAM(id)}}));

  // A window that is gone gets nothing, and nothing breaks.
  HWND gone;
  {
    SoundListener other;
    ASSERT_TRUE(other.Create());
    gone = other.GetHandle();
  }
  ASSERT_EQ(PlayNotify(id, gone), 0u);
  ASSERT_EQ(mciSendCommand(id, MCI_STOP, 0, nullptr), 0u);
  Pump();
  EXPECT_EQ(main.heard.size(), 1u);
}

// On the headless machine a play ends after its length on the virtual clock,
// with no one polling the devices by hand.
TEST_F(SoundMessages, APlayEndsOnTheVirtualClock) {
  TestDriver driver;
  auto b = std::make_unique<RecordingSoundBackend>();  // the pump's clock
  recorder = b.get();
  SetSoundBackend(std::move(b));
  DeliverMciNoticesAsMessages();
  SoundListener main;
  ASSERT_TRUE(main.Create());
  const MCIDEVICEID id = OpenElement(".\\SOUND\\KASSEN.MID");  // 1000 ms
  const uint32_t start = driver.Now();
  ASSERT_EQ(PlayNotify(id, main.GetHandle()), 0u);
  driver.Advance(999);
  EXPECT_TRUE(main.heard.empty());
  driver.Advance(5);
  EXPECT_EQ(main.heard, (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_SUCCESSFUL, LPARAM(id)}}));
  EXPECT_GE(driver.Now() - start, 1000u);
}

TEST_F(SoundMessages, TheWakerIsAskedOnceUntilThePollRuns) {
  int wakes = 0;
  SetSoundWaker([&] { ++wakes; });
  const MCIDEVICEID id = OpenElement(".\\SOUND\\ERROR.WAV");
  ASSERT_EQ(PlayNotify(id, 7), 0u);
  ASSERT_EQ(mciSendCommand(id, MCI_STOP, 0, nullptr), 0u);
  ReportPlayEnd(id, 99, PlayEnd::Completed);  // a stale end from another thread
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(After(0).size(), 1u);
  ReportPlayEnd(id, 99, PlayEnd::Completed);
  EXPECT_EQ(wakes, 2);
  EXPECT_TRUE(After(0).empty());
}

}  // namespace
