// The history log of a running game: a load or a season that meets a full disk, and a save
// folder or log deleted while the game runs, never cost a save its log. Each case plays the
// real game, held at its turns by a pipe while the test spoils or mends its disk, and
// beside it the same game on a disk left alone.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "play/run_game.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
  std::stringstream s;
  s << std::ifstream(file, std::ios::binary).rdbuf();
  return s.str();
}
std::vector<uint8_t> Bytes(const fs::path& file) {
  const std::string s = Read(file);
  return {s.begin(), s.end()};
}

// The slot's history log as its load checks it: "" when the load takes it.
std::string WhyRefused(const fs::path& slot) {
  const std::vector<uint8_t> log = Bytes(slot / "KANIME.BIN");
  const std::optional<GameState> state = decode_sysdat(Bytes(slot / "SYSDAT.BIN"));
  if (!state) return "no game state";
  std::string why = check_history(log);
  return why.empty() ? check_history_of(log, *state) : why;
}

// The slot's log with one battle record more, of the length that makes the log `size` bytes,
// dated at the log's first season (so that any game date takes it).
void PadLog(const fs::path& slot, size_t size) {
  std::vector<uint8_t> log = Bytes(slot / "KANIME.BIN");
  ASSERT_GE(size, log.size() + sizeof(BtlHistory));
  BtlHistory rec{};
  std::memcpy(rec.mark, BTL_HISTORY_MARK, sizeof rec.mark);
  rec.length = static_cast<uint16_t>(size - log.size());
  rec.year = static_cast<uint16_t>(log[0] | (log[1] << 8));
  rec.season = log[2];
  std::memcpy(rec.attacker.name, "attacker    ", 12);
  std::memcpy(rec.defender.name, "defender    ", 12);
  std::memcpy(rec.castle_name, "castle", 7);
  const auto* p = reinterpret_cast<const uint8_t*>(&rec);
  log.insert(log.end(), p, p + sizeof rec);
  log.resize(size);
  std::ofstream(slot / "KANIME.BIN", std::ios::binary).write(reinterpret_cast<const char*>(log.data()),
                                                             std::streamsize(log.size()));
  ASSERT_EQ(WhyRefused(slot), "");
}

// Fills the disk mounted at the folder, and makes room on it again.
void FillDisk(const fs::path& disk) {
  std::ofstream fill(disk / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
  }
}
void MakeRoom(const fs::path& disk) { fs::remove(disk / "filler"); }

const std::string kLoadFirstSlot = U8(u8"run\npress StartDlg 102\nrun\npress 保存シナリオ 101\nrun\nawait 軍備ｺﾏﾝﾄﾞ\n");
// The rest of the season from the armament turn to the next season's armament turn.
const std::string kToNextSeason = ToOperationsScript() + U8(u8"press 作戦ｺﾏﾝﾄﾞ 105\nrun\nawait 軍備ｺﾏﾝﾄﾞ\n");

struct LogSpoiling;

class HistoryLogPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
    for (const char* pipe : {"hold1", "hold2"}) ASSERT_EQ(mkfifo((dir_ / pipe).c_str(), 0600), 0);
  }

  // A line of a script that holds the game there until Release(n).
  std::string Hold(int n) {
    const std::string at = (dir_ / ("ready" + std::to_string(n))).string();
    return "windows " + at + "\nwindows " + (dir_ / ("hold" + std::to_string(n))).string() + "\n";
  }
  // Starts the game on the script; it runs up to its first hold. `before` sets up the
  // system it sees (without /proc with HideProc).
  pid_t Start(const std::string& script, void (*before)() = nullptr) {
    for (const char* f : {"ready1", "ready2"}) fs::remove(dir_ / f);
    std::ofstream(dir_ / "held.script", std::ios::binary) << script;
    return Spawn({ORVANE_BINARY, "--headless", "--script", (dir_ / "held.script").string(), "--data", ORVANE_GAME_DIR,
                  "--user", user_.string(), "--seed", kScriptSeed},
                 {dir_.path(), {}, dir_ / "held.err", before});
  }
  // Waits for the game at hold n; false when it ended before.
  bool ReachedHold(pid_t pid, int n) {
    const fs::path ready = dir_ / ("ready" + std::to_string(n));
    for (int i = 0; i < 2400 && !fs::exists(ready) && StillRunning(pid); ++i) usleep(50000);
    return fs::exists(ready);
  }
  void Release(int n) {
    std::ifstream hold(dir_ / ("hold" + std::to_string(n)));
    std::string ignored((std::istreambuf_iterator<char>(hold)), std::istreambuf_iterator<char>());
  }
  std::string Said() { return Read(dir_ / "held.err"); }
  // A run to its end.
  GameRun Run(const std::string& script) {
    std::ofstream(dir_ / "run.script", std::ios::binary) << script;
    return RunGame(dir_, {"--headless", "--script", (dir_ / "run.script").string(), "--data", ORVANE_GAME_DIR, "--user",
                          user_.string(), "--seed", kScriptSeed});
  }
  // The first slot loads and plays on.
  void ExpectTheFirstSlotLoads() {
    const GameRun r = Run(kLoadFirstSlot + "quit\n");
    EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
    EXPECT_EQ(r.err.find("load refused"), std::string::npos) << r.err;
  }
  // The game, released from its last hold, plays to its end.
  void Finish(pid_t pid) {
    EXPECT_EQ(WaitFor(pid, 300), EXIT_GAME_ENDED) << Said();
  }
  // A small disk mounted on the save folder, with a new game of 南信濃 saved in its first slot.
  void SaveAGameOnASmallDisk() {
    fs::create_directories(user_);
    ASSERT_TRUE(MountSmallDisk(user_, 8 << 20));
    const GameRun made = Run(NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + SaveToFirstSlotScript() + "quit\n");
    ASSERT_EQ(made.code, EXIT_GAME_ENDED) << made.err;
  }
  // The game played through its two holds: the disk full from the first to the second when
  // `full`, with room again from there to its end.
  void PlayFullBetweenTheHolds(pid_t game, bool full) {
    ASSERT_TRUE(ReachedHold(game, 1)) << Said();
    if (full) FillDisk(user_);
    Release(1);
    ASSERT_TRUE(ReachedHold(game, 2)) << Said();
    MakeRoom(user_);
    Release(2);
    Finish(game);
  }
  // The small disk taken off the save folder, and the folder removed.
  void RemoveTheSmallDisk() {
    ASSERT_EQ(umount(user_.c_str()), 0);
    fs::remove_all(user_);
  }

  void PlaySpoiled(const LogSpoiling& c, void (*before)(), std::string& log);

  TestFolder dir_;
  const fs::path user_ = dir_ / "user";
};

// A season whose snapshot and battles meet a full disk: the boxes say so, and once there is
// room the save over the slot the game came from holds the whole log, the same as on a disk
// left alone, and loads. The log is sized so that the season's first record straddles the
// end of a page of the small disk: part of it finds room, the rest does not.
TEST_F(HistoryLogPlay, ASeasonOnAFullDiskLeavesTheNextSaveWhole) {
  if (!OwnMountNamespace()) GTEST_SKIP() << "this system does not let a test make a mount namespace";
  std::string alone;
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "a full disk in the season" : "a disk with room");
    ASSERT_NO_FATAL_FAILURE(SaveAGameOnASmallDisk());
    PadLog(user_ / "D0", 8192 - 5);
    // The boxes of the season on a full disk: its automatic save and its history log.
    const pid_t game = Start(kLoadFirstSlot + ToOperationsScript() + Hold(1) + "answer ok\nanswer ok\n" +
                             U8(u8"press 作戦ｺﾏﾝﾄﾞ 105\nrun\nawait 軍備ｺﾏﾝﾄﾞ\n") + Hold(2) + SaveToFirstSlotScript() +
                             U8(u8"expect 軍備ｺﾏﾝﾄﾞ\nquit\n"));
    ASSERT_NO_FATAL_FAILURE(PlayFullBetweenTheHolds(game, full));
    // The operations turn's automatic save found the disk full as well.
    EXPECT_EQ(fs::exists(user_ / "DP4"), !full);
    EXPECT_EQ(SavedDate(user_ / "D0"), std::make_pair(1553, 1));
    EXPECT_EQ(WhyRefused(user_ / "D0"), "");
    const std::string log = Read(user_ / "D0" / "KANIME.BIN");
    EXPECT_GT(log.size(), size_t(8192 - 5));
    if (!full) alone = log;
    EXPECT_TRUE(log == alone) << log.size() << " bytes, " << alone.size() << " on a disk left alone";
    ExpectTheFirstSlotLoads();
    ASSERT_NO_FATAL_FAILURE(RemoveTheSmallDisk());
  }
}

// A load whose log meets a full disk is refused and the game goes on with its own log: the
// save over the slot it came from, once there is room, holds that log whole and loads. On a
// disk with room the load lands and the save holds the other slot's log.
TEST_F(HistoryLogPlay, ALoadOnAFullDiskLeavesTheRunningGamesLogWhole) {
  if (!OwnMountNamespace()) GTEST_SKIP() << "this system does not let a test make a mount namespace";
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "a full disk in the load" : "a disk with room");
    ASSERT_NO_FATAL_FAILURE(SaveAGameOnASmallDisk());
    // The second slot: the same game with a long log, more than a page of the disk.
    fs::copy(user_ / "D0", user_ / "D1");
    PadLog(user_ / "D1", 64 << 10);
    const std::string own = Read(user_ / "D0" / "KANIME.BIN"), other = Read(user_ / "D1" / "KANIME.BIN");
    const pid_t game = Start(kLoadFirstSlot + Hold(1) + "answer ok\n" +
                             U8(u8"click 20 32\nrun\nclick 40 73\nrun\npress 保存シナリオ 102\nrun\nawait 軍備ｺﾏﾝﾄﾞ\n") +
                             Hold(2) + SaveToFirstSlotScript() + U8(u8"expect 軍備ｺﾏﾝﾄﾞ\nquit\n"));
    ASSERT_NO_FATAL_FAILURE(PlayFullBetweenTheHolds(game, full));
    EXPECT_EQ(WhyRefused(user_ / "D0"), "");
    EXPECT_TRUE(Read(user_ / "D0" / "KANIME.BIN") == (full ? own : other));
    EXPECT_TRUE(Read(user_ / "KANIME.BIN") == (full ? own : other));
    EXPECT_FALSE(fs::exists(user_ / ".orvane-KANIME.NEW"));
    ExpectTheFirstSlotLoads();
    ASSERT_NO_FATAL_FAILURE(RemoveTheSmallDisk());
  }
}

// The save folder, or only its history log, deleted while the game runs (or left alone).
struct LogSpoiling {
  const char* what;
  void (*spoil)(const fs::path& user);
};
const LogSpoiling kLogSpoilings[] = {
    {"left alone", [](const fs::path&) {}},
    {"the save folder deleted", [](const fs::path& user) { fs::remove_all(user); }},
    {"its history log deleted", [](const fs::path& user) { fs::remove(user / "KANIME.BIN"); }},
};

// A new game spoiled by `c` at its first armament turn, on the system `before` sets up,
// played into the next season and saved: the log its save holds, which the seasons have
// gone on adding to, in `log`.
void HistoryLogPlay::PlaySpoiled(const LogSpoiling& c, void (*before)(), std::string& log) {
  SCOPED_TRACE(std::string(c.what) + (before ? ", without /proc" : ", with /proc"));
  const pid_t game = Start(NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + Hold(1) + kToNextSeason +
                               SaveToFirstSlotScript() + U8(u8"expect 軍備ｺﾏﾝﾄﾞ\nquit\n"),
                           before);
  ASSERT_TRUE(ReachedHold(game, 1)) << Said();
  c.spoil(user_);
  Release(1);
  Finish(game);
  EXPECT_EQ(SavedDate(user_ / "D0"), std::make_pair(1553, 1));
  EXPECT_EQ(WhyRefused(user_ / "D0"), "");
  log = Read(user_ / "D0" / "KANIME.BIN");
  // The header and the snapshots of the two seasons played, at least.
  EXPECT_GE(log.size(), size_t(3 + 2 * 17));
  EXPECT_TRUE(Read(user_ / "KANIME.BIN") == log);
  fs::remove_all(user_);
}

// The save after a deleted save folder or log holds the same log as a game whose folder
// was left alone.
TEST_F(HistoryLogPlay, TheSaveAfterADeletedFolderOrLogHoldsTheWholeLog) {
  std::string alone;
  for (const LogSpoiling& c : kLogSpoilings) {
    std::string log;
    ASSERT_NO_FATAL_FAILURE(PlaySpoiled(c, nullptr, log));
    if (alone.empty()) alone = log;
    EXPECT_TRUE(log == alone) << c.what << ": " << log.size() << " bytes, " << alone.size()
                              << " with the folder left alone";
  }
}

// The same where the system shows no /proc, against the game left alone with /proc.
TEST_F(HistoryLogPlay, WithoutProcTheSaveAfterADeletedFolderOrLogHoldsTheWholeLog) {
  if (!CanHideProc()) GTEST_SKIP() << "this system does not let a test make a mount namespace without /proc";
  std::string alone;
  ASSERT_NO_FATAL_FAILURE(PlaySpoiled(kLogSpoilings[0], nullptr, alone));
  for (const LogSpoiling& c : kLogSpoilings) {
    std::string log;
    ASSERT_NO_FATAL_FAILURE(PlaySpoiled(c, HideProc, log));
    EXPECT_TRUE(log == alone) << c.what << ": " << log.size() << " bytes, " << alone.size()
                              << " with the folder left alone";
  }
}

}  // namespace
