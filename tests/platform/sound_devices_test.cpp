// Media devices on the recording backend: opens, plays and the one notice of each play.
#include <cstring>

#include "sound_fixture.h"

namespace {

constexpr uintptr_t kMainClient = 7, kOther = 8;

using Devices = SoundTest;

TEST_F(Devices, PlayWithNotifyEndsOnceAfterTheFilesLength) {
  const MCIDEVICEID id = OpenElement(".\\sound\\kassen.mid");
  ASSERT_NE(id, 0u);
  ASSERT_EQ(PlayNotify(id, kMainClient), 0u);
  EXPECT_EQ(NextSoundEnd(), 1000u);
  EXPECT_TRUE(After(999).empty());
  EXPECT_EQ(After(1), (std::vector<Notice>{{kMainClient, MCI_NOTIFY_SUCCESSFUL, id}}));
  EXPECT_TRUE(After(5000).empty());
  EXPECT_EQ(NextSoundEnd(), std::nullopt);
  // Ids are never given twice in a run, so the device's id is whichever it was given.
  const std::string n = std::to_string(id);
  EXPECT_EQ(recorder->Calls(),
            (std::vector<std::string>{"open " + n + " sequencer .\\sound\\kassen.mid 1000", "play " + n + " from 0"}));
}

TEST_F(Devices, StopAbortsThePlayAndNothingFollows) {
  const MCIDEVICEID id = OpenElement(".\\SOUND\\ERROR.WAV");
  ASSERT_EQ(PlayNotify(id, kMainClient), 0u);
  EXPECT_TRUE(After(100).empty());
  ASSERT_EQ(mciSendCommand(id, MCI_STOP, MCI_WAIT, nullptr), 0u);
  EXPECT_EQ(After(0), (std::vector<Notice>{{kMainClient, MCI_NOTIFY_ABORTED, id}}));
  EXPECT_TRUE(After(1000).empty());
  // A stop with nothing playing aborts nothing.
  ASSERT_EQ(mciSendCommand(id, MCI_STOP, 0, nullptr), 0u);
  EXPECT_TRUE(After(0).empty());
}

TEST_F(Devices, AClosedDeviceNeverGetsANotice) {
  // Closed while playing.
  MCIDEVICEID id = OpenElement(".\\SOUND\\ERROR.WAV");
  ASSERT_EQ(PlayNotify(id, kMainClient), 0u);
  ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u);
  EXPECT_TRUE(After(1000).empty());
  // Closed after its play ended but before the notice was handed over.
  id = OpenElement(".\\SOUND\\ERROR.WAV");
  ASSERT_EQ(PlayNotify(id, kMainClient), 0u);
  now += 1000;
  recorder->Poll();  // the end is reported ...
  ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u);
  EXPECT_TRUE(After(0).empty());  // ... but the device is gone
  // Closed after a stop queued its abort.
  id = OpenElement(".\\SOUND\\ERROR.WAV");
  ASSERT_EQ(PlayNotify(id, kMainClient), 0u);
  ASSERT_EQ(mciSendCommand(id, MCI_STOP, 0, nullptr), 0u);
  ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u);
  EXPECT_TRUE(After(0).empty());

  // The id is dead for good and never given again.
  MCI_PLAY_PARMS pp;
  EXPECT_EQ(mciSendCommand(id, MCI_PLAY, MCI_FROM, &pp), MCIERR_INVALID_DEVICE_ID);
  EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), MCIERR_INVALID_DEVICE_ID);
  EXPECT_GT(OpenElement(".\\SOUND\\ERROR.WAV"), id);
}

TEST_F(Devices, ANewPlayTakesOverThePendingNotice) {
  const MCIDEVICEID id = OpenElement(".\\SOUND\\KASSEN.MID");
  ASSERT_EQ(PlayNotify(id, kMainClient), 0u);
  EXPECT_TRUE(After(600).empty());
  // Another play with notify: the old notice is superseded, the new play runs its full length.
  ASSERT_EQ(PlayNotify(id, kOther), 0u);
  EXPECT_EQ(After(0), (std::vector<Notice>{{kMainClient, MCI_NOTIFY_SUPERSEDED, id}}));
  EXPECT_TRUE(After(999).empty());
  EXPECT_EQ(After(1), (std::vector<Notice>{{kOther, MCI_NOTIFY_SUCCESSFUL, id}}));

  // A play without notify aborts the pending one and ends silently.
  ASSERT_EQ(PlayNotify(id, kMainClient), 0u);
  ASSERT_EQ(mciSendCommand(id, MCI_PLAY, 0, nullptr), 0u);
  EXPECT_EQ(After(0), (std::vector<Notice>{{kMainClient, MCI_NOTIFY_ABORTED, id}}));
  EXPECT_TRUE(After(2000).empty());
}

TEST_F(Devices, PlayStartsWhereItIsTold) {
  const MCIDEVICEID id = OpenElement(".\\SOUND\\KASSEN.MID");
  ASSERT_EQ(PlayNotify(id, kMainClient, 400), 0u);
  EXPECT_TRUE(After(599).empty());
  EXPECT_EQ(After(1).size(), 1u);
  EXPECT_EQ(PlayNotify(id, kMainClient, 1001), MCIERR_OUTOFRANGE);
  // From the very end: nothing to play, the notice comes at once.
  ASSERT_EQ(PlayNotify(id, kMainClient, 1000), 0u);
  EXPECT_EQ(After(0), (std::vector<Notice>{{kMainClient, MCI_NOTIFY_SUCCESSFUL, id}}));
}

TEST_F(Devices, OpenFailuresOpenNothing) {
  Put(data / "SOUND" / "BROKEN.MID", "MThd not really");
  Put(data / "SOUND" / "NOTES.TXT", "text");
  Put(base / "OUTSIDE.WAV", soundfiles::WaveOfMs(10));
  struct Case {
    const char* element;
    uint32_t flags;
    const char* type;
    MCIERROR error;
  } cases[] = {
      {".\\SOUND\\MISSING.MID", MCI_OPEN_ELEMENT, nullptr, MCIERR_FILE_NOT_FOUND},
      {".\\", MCI_OPEN_ELEMENT, nullptr, MCIERR_EXTENSION_NOT_FOUND},  // an empty table entry
      {".\\SOUND", MCI_OPEN_ELEMENT | MCI_OPEN_TYPE, "sequencer", MCIERR_FILE_NOT_FOUND},
      {".\\SOUND\\NOTES.TXT", MCI_OPEN_ELEMENT, nullptr, MCIERR_EXTENSION_NOT_FOUND},
      {".\\SOUND\\BROKEN.MID", MCI_OPEN_ELEMENT, nullptr, MCIERR_INVALID_FILE},
      {".\\SOUND\\KASSEN.MID", MCI_OPEN_ELEMENT | MCI_OPEN_TYPE, "waveaudio", MCIERR_INVALID_FILE},
      {".\\SOUND\\KASSEN.MID", MCI_OPEN_ELEMENT | MCI_OPEN_TYPE, "cdaudio", MCIERR_INVALID_DEVICE_NAME},
      {"..\\OUTSIDE.WAV", MCI_OPEN_ELEMENT, nullptr, MCIERR_FILE_NOT_FOUND},
      {".\\SOUND\\KASSEN.MID", 0, nullptr, MCIERR_MISSING_PARAMETER},
  };
  for (const auto& c : cases) {
    MCI_OPEN_PARMS op;
    op.lpstrElementName = c.element;
    op.lpstrDeviceType = c.type;
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, c.flags, &op), c.error) << c.element;
    char text[128];
    EXPECT_TRUE(mciGetErrorString(c.error, text, sizeof text));
    EXPECT_GT(std::strlen(text), 0u);
  }
  EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, nullptr), MCIERR_NULL_PARAMETER_BLOCK);
  EXPECT_TRUE(recorder->Calls().empty());
  // The type given by name opens a file whatever its extension.
  Put(data / "SOUND" / "TUNE.DAT", soundfiles::MidiOfQuarters(1));
  MCI_OPEN_PARMS op;
  op.lpstrElementName = ".\\SOUND\\TUNE.DAT";
  op.lpstrDeviceType = "Sequencer";
  EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_TYPE, &op), 0u);
}

TEST_F(Devices, ErrorTextsFitTheBuffer) {
  char text[8] = "xxxxxxx";
  EXPECT_TRUE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, text, sizeof text));
  EXPECT_EQ(std::strlen(text), 7u);
  EXPECT_FALSE(mciGetErrorString(0, text, sizeof text));
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(mciGetErrorString(12345, text, sizeof text));
}

// The ending's player: it stops its piece, lets the messages run so the abort comes in, and
// only then plays the next piece on a wrapper of its own.
class Player : public TMci {
 public:
  std::vector<std::pair<uint32_t, int32_t>> heard;
  MCIDEVICEID device = 0;
  bool closeOnNotice = true;
  uint32_t MciNotify(uint32_t flags, int32_t id) override {
    heard.push_back({flags, id});
    if (closeOnNotice && MCIDEVICEID(id) == device) {
      SendCommand(device, MCI_STOP, MCI_WAIT, nullptr);
      SendCommand(device, MCI_CLOSE, 0, nullptr);
    }
    return 0;
  }
  MCIERROR Play() {
    MCI_PLAY_PARMS pp;
    return SendCommand(device, MCI_PLAY, MCI_NOTIFY | MCI_FROM, &pp);
  }
};

TEST_F(Devices, AWrapperHearsItsOwnNotices) {
  Player player;
  player.device = OpenElement(".\\SOUND\\KASSEN.MID");
  ASSERT_EQ(player.Play(), 0u);
  EXPECT_TRUE(After(1000).empty());  // nothing reaches the windows
  ASSERT_EQ(player.heard.size(), 1u);
  EXPECT_EQ(player.heard[0], (std::pair<uint32_t, int32_t>{MCI_NOTIFY_SUCCESSFUL, int32_t(player.device)}));
  // Its handler closed the device.
  EXPECT_EQ(mciSendCommand(player.device, MCI_STOP, 0, nullptr), MCIERR_INVALID_DEVICE_ID);

  // Stopped: the abort arrives at the next pass, and its handler's close ends the story.
  player.heard.clear();
  player.device = OpenElement(".\\SOUND\\KASSEN.MID");
  ASSERT_EQ(player.Play(), 0u);
  ASSERT_EQ(player.SendCommand(player.device, MCI_STOP, MCI_WAIT, nullptr), 0u);
  EXPECT_TRUE(player.heard.empty());
  After(0);
  EXPECT_EQ(player.heard, (std::vector<std::pair<uint32_t, int32_t>>{{MCI_NOTIFY_ABORTED, int32_t(player.device)}}));
  After(5000);
  EXPECT_EQ(player.heard.size(), 1u);
}

TEST_F(Devices, ANoticeForAWrapperThatIsGoneIsDropped) {
  MCIDEVICEID id;
  {
    Player player;
    player.closeOnNotice = false;
    player.device = id = OpenElement(".\\SOUND\\ERROR.WAV");
    ASSERT_EQ(player.Play(), 0u);
  }
  Player another;  // a new wrapper never receives the old one's notices
  EXPECT_TRUE(After(1000).empty());
  EXPECT_TRUE(another.heard.empty());
  EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u);
}

TEST_F(Devices, ReplacingTheBackendClosesDevicesQuietly) {
  const MCIDEVICEID id = OpenElement(".\\SOUND\\KASSEN.MID");
  ASSERT_EQ(PlayNotify(id, kMainClient), 0u);
  SetSoundBackend(nullptr);
  EXPECT_TRUE(After(5000).empty());
  EXPECT_EQ(mciSendCommand(id, MCI_PLAY, 0, nullptr), MCIERR_INVALID_DEVICE_ID);
  // The default backend plays silently and its plays never end by themselves.
  const MCIDEVICEID silent = OpenElement(".\\SOUND\\KASSEN.MID");
  ASSERT_EQ(PlayNotify(silent, kMainClient), 0u);
  EXPECT_TRUE(After(60000).empty());
  EXPECT_EQ(NextSoundEnd(), std::nullopt);
}

}  // namespace
