// Music and effect requests on the recording device: what is opened, when, and what
// happens when a piece ends by itself or is stopped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/sound_recording.h"
#include "platform/window.h"
#include "ui/sound.h"
#include "ui/ui_hooks.h"
#include "world/paths.h"
#include "world/tables.h"

namespace {

// Runs the game's music and effect requests against a recording sound device, with small generated
// MIDI and wave files in a temporary folder. A request opens a device; After moves a hand-driven
// clock and polls, and a piece that has ended sends a notice through the sink to SendNotify, which
// restarts music and closes effects. Other tests use Sound players directly. The requests keep
// their state in globals such as MidiId, MusicNo and SOUND, so SetUp resets them. The last test
// replaces the sink with window messages and uses the driver's clock.
std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xFF);
  return s;
}
// One quarter note at 120 beats a minute: 500 ms.
std::string ShortMidi() {
  // The lengths are given because the bytes contain zeros, where a plain C string would end.
  std::string events = std::string("\x00\x90\x3C\x40", 4) + std::string("\x83\x60\x80\x3C\x00", 5) +
                       std::string("\x00\xFF\x2F\x00", 4);
  // One char is enough for the low byte of the length: the events take 4 + 5 + 4 = 13 bytes.
  std::string trk = "MTrk" + std::string{0, 0, 0, char(events.size())} + events;
  return "MThd" + std::string{0, 0, 0, 6, 0, 0, 0, 1, 0x01, char(0xE0)} + trk;
}
// 16-bit mono at 8000 Hz for `ms` milliseconds.
std::string ShortWave(uint32_t ms) {
  // 8000 samples of 2 bytes a second are 16 bytes a millisecond, so 200 ms take 3200.
  const uint32_t bytes = ms * 16;
  std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) + Le(16, 2);
  std::string data = "data" + Le(bytes, 4) + std::string(bytes, '\0');
  // The RIFF size leaves out its own 8-byte header: for 200 ms it is 4 + 24 + 3208 = 3236.
  return "RIFF" + Le(uint32_t(4 + fmt.size() + data.size()), 4) + "WAVE" + fmt + data;
}

struct Notice {
  uint32_t flags;
  MCIDEVICEID id;
};

class SoundRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running at the same time out of each other's files.
    root_ = std::filesystem::temp_directory_path() /
            ("orvane_sound_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    // Just these three pieces exist, so a request for any other number finds no file.
    for (const char* name : {"KASSEN.MID", "KOUSHIN.MID", "GOUZOKU.MID"}) Put("SOUND/" + std::string(name), ShortMidi());
    for (const char* name : {"ERROR.WAV", "FAIL.WAV"}) Put("SOUND/" + std::string(name), ShortWave(200));
    SetFileRoots(root_, root_);
    GetExePath(".\\");
    // The device reads now_ through this lambda, so time stands still until a test calls After.
    auto b = std::make_unique<RecordingSoundBackend>([this] { return now_; });
    // Taken before the move hands the backend over. Use rec_, and so Calls() and Open(), only
    // while this backend is installed.
    rec_ = b.get();
    SetSoundBackend(std::move(b));
    // The main client's part: every notice goes to SendNotify, as the window would pass it.
    SetMciNoticeSink([this](uintptr_t, uint32_t flags, MCIDEVICEID id) {
      notices_.push_back({flags, id});
      SendNotify(flags, int32_t(id));
    });
    // These globals outlive a test. MusicNo -1 stands for no piece requested.
    NowMusic = 0, MusicNo = -1, NowMidi = 0, NowWav = 0, MidiId = 0, WavId = 0;
    AppSoundFlag = 1;
    // Music and effects are both on: bit 0 set enables music, while bit 1 set would silence
    // effects.
    SOUND = 0x01;
  }
  void TearDown() override {
    // The backend's clock and the sink both hold this fixture's address, so both must go before it
    // does.
    SetSoundBackend(nullptr);
    SetMciNoticeSink(nullptr);
    std::filesystem::remove_all(root_);
  }
  void Put(const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << bytes;
  }
  void After(uint32_t ms) {
    now_ += ms;
    // The end of a piece is noticed in this poll; moving now_ alone sends nothing.
    PollSound();
  }
  // The device calls since the last look.
  std::vector<std::string> Calls() {
    auto c = rec_->Calls();
    rec_->ClearCalls();
    return c;
  }
  std::vector<std::string> Open() const { return rec_->OpenElements(); }

  std::filesystem::path root_;
  uint32_t now_ = 0;
  RecordingSoundBackend* rec_ = nullptr;
  std::vector<Notice> notices_;
};

TEST_F(SoundRequests, MusicSoundsOnlyWhenActiveAndSwitchedOn) {
  struct Case {
    uint8_t active, sound;
    bool heard;
  } cases[] = {
      {1, 0x01, true}, {1, 0x03, true},  // bit 1 is the effects' switch, not the music's
      {1, 0x00, false}, {0, 0x01, false}, {0, 0x00, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << int(c.active) << " SOUND " << int(c.sound));
    // Closes the piece left from the previous case, which would otherwise still be listed as open.
    music_init();
    AppSoundFlag = c.active;
    SOUND = c.sound;
    play_music(MUSIC_BATTLE);
    // The request is recorded even when nothing is heard, which lets start_music play it later.
    EXPECT_EQ(NowMusic, 1);
    EXPECT_EQ(MusicNo, MUSIC_BATTLE);
    if (c.heard) EXPECT_EQ(Open(), std::vector<std::string>{".\\SOUND\\KASSEN.MID"});
    else EXPECT_TRUE(Open().empty());
  }
}

TEST_F(SoundRequests, InactiveRequestIsRememberedAndPlaysOnActivation) {
  AppSoundFlag = 0;
  play_music(MUSIC_BATTLE);
  EXPECT_TRUE(Open().empty());
  EXPECT_EQ(MusicNo, MUSIC_BATTLE);
  AppSoundFlag = 1;
  start_music();
  EXPECT_EQ(Open(), std::vector<std::string>{".\\SOUND\\KASSEN.MID"});
}

TEST_F(SoundRequests, MinusOneChangesNothing) {
  play_music(MUSIC_SEASON);
  // Empties the record, so that the check below sees only what the -1 request did.
  Calls();
  play_music(-1);
  EXPECT_EQ(MusicNo, MUSIC_SEASON);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SoundRequests, SameRequestRestartsFromTheBeginning) {
  play_music(MUSIC_SEASON);
  const uint32_t first = MidiId;
  play_music(MUSIC_SEASON);
  EXPECT_NE(MidiId, first);
  // One open element besides the new id: the first device was closed, not left playing beneath the
  // second.
  EXPECT_EQ(Open(), std::vector<std::string>{".\\SOUND\\KOUSHIN.MID"});
}

TEST_F(SoundRequests, PieceThatEndsStartsAgainWithTheSameFile) {
  play_music(MUSIC_BATTLE);
  const uint32_t first = MidiId;
  Calls();
  After(600);  // the piece is 500 ms long
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].flags, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(NowMidi, 1);
  EXPECT_NE(MidiId, first);
  EXPECT_EQ(Open(), std::vector<std::string>{".\\SOUND\\KASSEN.MID"});
  const auto calls = Calls();
  // Fatal on failure, because the next lines index the first two calls.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "close " + std::to_string(first));
  // rfind with position 0 matches only at the start, so whatever follows the file name in the call
  // is left open.
  EXPECT_EQ(calls[1].rfind("open " + std::to_string(MidiId) + " sequencer .\\SOUND\\KASSEN.MID", 0), 0u) << calls[1];
  // And again on the next end.
  After(600);
  EXPECT_EQ(NowMidi, 1);
  EXPECT_EQ(Open(), std::vector<std::string>{".\\SOUND\\KASSEN.MID"});
}

TEST_F(SoundRequests, StoppedPieceDoesNotComeBack) {
  play_music(MUSIC_BATTLE);
  stop_music();
  EXPECT_EQ(NowMidi, 0);
  After(2000);
  EXPECT_TRUE(Open().empty());
  // Only a completed play counts, whatever other notice arrives for the device.
  play_music(MUSIC_BATTLE);
  for (uint32_t flags : {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_FAILURE}) {
    const uint32_t id = MidiId;
    // Handed straight to SendNotify with the id of the playing device, so only the flag can make
    // it be ignored.
    SendNotify(flags, int32_t(id));
    EXPECT_EQ(MidiId, id);
    EXPECT_EQ(NowMidi, 1);
  }
}

TEST_F(SoundRequests, StopThenStartPlaysLastPieceButNotAfterInit) {
  play_music(MUSIC_LEVEL_FIRST);
  stop_music();
  EXPECT_EQ(MusicNo, MUSIC_LEVEL_FIRST);
  start_music();
  EXPECT_EQ(Open(), std::vector<std::string>{".\\SOUND\\GOUZOKU.MID"});
  // Unlike stop_music, this also forgets the piece, so the start_music that follows has nothing to
  // play.
  music_init();
  EXPECT_TRUE(Open().empty());
  start_music();
  EXPECT_TRUE(Open().empty());
  EXPECT_EQ(NowMusic, 0);
}

TEST_F(SoundRequests, EffectsFollowTheirSwitchAndCutEachOther) {
  SOUND = 0x02;
  play_vbeep(VBEEP_ERROR);
  EXPECT_TRUE(Open().empty());
  // The effects' switch now allows sound, so AppSoundFlag alone keeps this request silent.
  SOUND = 0x00;
  AppSoundFlag = 0;
  play_vbeep(VBEEP_ERROR);
  EXPECT_TRUE(Open().empty());
  AppSoundFlag = 1;
  play_vbeep(VBEEP_ERROR);
  EXPECT_EQ(Open(), std::vector<std::string>{".\\SOUND\\ERROR.WAV"});
  play_vbeep(VBEEP_FAIL);
  EXPECT_EQ(Open(), std::vector<std::string>{".\\SOUND\\FAIL.WAV"});
  // An effect that played to its end is closed and not repeated.
  After(300);
  EXPECT_TRUE(Open().empty());
  EXPECT_EQ(NowWav, 0);
}

TEST_F(SoundRequests, MissingOrEmptyFilesLeaveChannelsFree) {
  for (int n : {0, 14, 99, 6 /* HASYA.MID not in the folder */}) {
    SCOPED_TRACE(n);
    play_music(n);
    EXPECT_EQ(NowMidi, 0);
    // The number is remembered even though no device could be opened for it.
    EXPECT_EQ(MusicNo, n);
  }
  play_vbeep(VBEEP_TAIKOU);
  EXPECT_EQ(NowWav, 0);
  EXPECT_TRUE(Open().empty());
}

TEST_F(SoundRequests, EndMusicClosesBothChannels) {
  play_music(MUSIC_BATTLE);
  play_vbeep(VBEEP_ERROR);
  // Effects cut each other but not the music: the two kinds have separate channels.
  EXPECT_EQ(Open().size(), 2u);
  EndMusic();
  EXPECT_TRUE(Open().empty());
  EXPECT_EQ(NowMidi, 0);
  EXPECT_EQ(NowWav, 0);
}

// A player of its own closes its device at the end; a looping one plays again.
class LoopingPlayer : public Sound {
 public:
  uint32_t MciNotify(uint32_t, int32_t id) override {
    // Ignores notices for other devices. Play without a new Open works because Stop leaves the
    // device open.
    if (uint32_t(id) == DeviceId()) {
      ++ends;
      Stop();
      Play();
    }
    return 0;
  }
  int ends = 0;
};

TEST_F(SoundRequests, PlayerClosesItsDeviceWhenThePieceEnds) {
  Sound s;
  EXPECT_EQ(s.Play(), 0u);  // nothing open: nothing to do
  EXPECT_EQ(s.Open(".\\SOUND\\NONE.MID"), MCIERR_FILE_NOT_FOUND);
  EXPECT_FALSE(s.IsOpen());
  ASSERT_EQ(s.Open(".\\SOUND\\KASSEN.MID"), 0u);
  ASSERT_EQ(s.Play(), 0u);
  After(600);
  // The player's own handling of the notice closes the device; LoopingPlayer below overrides it to
  // keep its device.
  EXPECT_FALSE(s.IsOpen());
  EXPECT_TRUE(Open().empty());

  LoopingPlayer loop;
  ASSERT_EQ(loop.Open(".\\SOUND\\KASSEN.MID"), 0u);
  loop.Play();
  After(600);
  // The piece started again at the first poll, so another 600 ms carries it past its 500 ms a
  // second time.
  After(600);
  EXPECT_EQ(loop.ends, 2);
  EXPECT_TRUE(loop.IsOpen());
}

TEST_F(SoundRequests, PlayerDestroyedWhileOpenClosesItsDevice) {
  {
    Sound s;
    s.Open(".\\SOUND\\KASSEN.MID");
    s.Play();
  }
  EXPECT_TRUE(Open().empty());
  After(600);  // the notice of a player that is gone goes nowhere
}

}  // namespace

namespace {

// The main client's part as a window: every MM_MCINOTIFY goes to SendNotify.
class NoticeWindow : public TWindow {
 public:
  NoticeWindow() : TWindow(nullptr, "main client") { Attr.Style = WS_POPUP; }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // MM_MCINOTIFY carries the flags in wp and the device id in lp.
    if (msg == MM_MCINOTIFY) {
      ++notices;
      SendNotify(uint32_t(wp), int32_t(lp));
    }
    return TWindow::WindowProc(msg, wp, lp);
  }
  int notices = 0;
};

TEST_F(SoundRequests, NoticesReachTheMainClientAsMessages) {
  SetMciNoticeSink(nullptr);
  TestDriver d;
  // This replaces the backend that rec_ points to, so the test checks the globals and the window's
  // count instead of Open().
  SetSoundBackend(std::make_unique<RecordingSoundBackend>());  // on the pump's clock
  DeliverMciNoticesAsMessages();
  NoticeWindow main;
  main.Create();
  // Set before any piece can end, since the notices are sent to this window.
  MainWin = &main;
  play_music(MUSIC_BATTLE);
  const uint32_t first = MidiId;
  d.Advance(600);
  EXPECT_EQ(main.notices, 1);
  EXPECT_EQ(NowMidi, 1);
  EXPECT_NE(MidiId, first);  // the same piece again, on a new device
  stop_music();
  d.Advance(2000);
  EXPECT_EQ(main.notices, 1);  // a closed device sends nothing
  // The window and the driver are locals: the global pointer to one and the backend on the other's
  // clock are dropped while both still exist.
  MainWin = nullptr;
  SetSoundBackend(nullptr);
  EXPECT_TRUE(d.Failures().empty());
}

}  // namespace
