// The save folder at start-up: one running copy of the game has it at a time, and a
// folder the game cannot use is refused in the game's own words. A refused start writes
// nothing, and says why in a box (answered by the script here) and on standard error.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "play/run_game.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

// Every entry under a folder, links not followed: its kind, size and time of change.
std::map<std::string, std::string> FolderState(const fs::path& root) {
  std::map<std::string, std::string> out;
  auto note = [&](const fs::path& p) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) return;
    out[p.string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  };
  note(root);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    note(it->path());
  return out;
}

// The player's words for a refused save folder, as standard error gives them (UTF-8).
const std::string kInUse = U8(u8"セーブデータのフォルダは起動中の別のOrvaneが使用しています");
const std::string kEnd = U8(u8"アプリケーションを終了します");
const char8_t kInSlot[] = u8"セーブデータのフォルダがセーブデータのスロットの中にあります";
const char8_t kHoldsAnother[] = u8"セーブデータのスロットに起動中の別のOrvaneのセーブデータのフォルダがあります";

// A refusal's box names the save folder on a line of its own where it fits the box (up to 96
// characters); a longer one is named on standard error only. Which of the two a test's folder
// is depends on where the system's temporary folder lies.
constexpr size_t kBoxFolderWidth = 96;
std::string FolderLineInBox(const fs::path& folder) {
  return folder.string().size() <= kBoxFolderWidth ? "\n" + folder.string() : "";
}

// A slot folder with a saved game's files in it (the third scenario's).
void PutASavedGame(const fs::path& slot) {
  fs::create_directories(slot.parent_path());
  fs::copy(ThirdScenario(), slot);
}

struct UnusableFolder;

class SaveFolderStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
    ASSERT_EQ(mkfifo((dir_ / "hold").c_str(), 0600), 0);
  }

  // Starts a copy on the save folder that plays to the first armament turn of a new game,
  // says so in "ready" and then holds there until Release, before it saves into the first
  // slot and ends; `before` sets up the system it sees (without /proc with HideProc). Or one
  // that plays the script `upTo`, holds, and plays `after`.
  pid_t StartHolding(const fs::path& user, void (*before)() = nullptr) {
    return StartHolding(user, NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n"),
                        SaveToFirstSlotScript() + U8(u8"expect 軍備ｺﾏﾝﾄﾞ\nquit\n"), before);
  }
  pid_t StartHolding(const fs::path& user, const std::string& upTo, const std::string& after,
                     void (*before)() = nullptr) {
    const std::string script = upTo + "windows " + (dir_ / "ready").string() + "\nwindows " +
                               (dir_ / "hold").string() + "\n" + after;
    std::ofstream(dir_ / "first.script", std::ios::binary) << script;
    const pid_t pid = Spawn({ORVANE_BINARY, "--headless", "--script", (dir_ / "first.script").string(), "--data",
                             ORVANE_GAME_DIR, "--user", user.string(), "--seed", kScriptSeed},
                            {dir_.path(), {}, dir_ / "first.err", before});
    for (int i = 0; i < 1200 && !fs::exists(dir_ / "ready") && StillRunning(pid); ++i) usleep(50000);
    EXPECT_TRUE(fs::exists(dir_ / "ready")) << "the first copy did not reach its turn";
    return pid;
  }
  // Lets the holding copy go on: the window list it writes into the pipe is read.
  void Release() {
    std::ifstream hold(dir_ / "hold");
    std::string ignored((std::istreambuf_iterator<char>(hold)), std::istreambuf_iterator<char>());
  }
  // A second copy on the save folder, from its own runtime folder.
  GameRun Second(const std::string& script, const fs::path& user, void (*before)() = nullptr) {
    fs::create_directories(dir_ / "second");
    std::ofstream(dir_ / "second" / "test.script", std::ios::binary) << script;
    return RunGame(dir_ / "second",
                   {"--headless", "--script", (dir_ / "second" / "test.script").string(), "--data", ORVANE_GAME_DIR,
                    "--user", user.string(), "--seed", kScriptSeed},
                   {"XDG_RUNTIME_DIR=" + (dir_ / "second").string()}, before);
  }
  std::string FirstSaid() {
    std::stringstream err;
    err << std::ifstream(dir_ / "first.err").rdbuf();
    return err.str();
  }

  // The first copy's save, once released: a whole first slot of its new game in `folder`.
  void ExpectTheFirstSavedWholeIn(pid_t first, const fs::path& folder) {
    Release();
    EXPECT_EQ(WaitFor(first, 120), EXIT_GAME_ENDED);
    EXPECT_EQ(SavedDate(folder / "D0"), std::make_pair(1553, 0));
    EXPECT_EQ(ReadTable<BUSYO_DATA>(folder / "D0" / "BUSYO.BIN").size(),
              ReadTable<BUSYO_DATA>(ThirdScenario() / "BUSYO.BIN").size());
    EXPECT_TRUE(fs::is_regular_file(folder / "D0" / "KANIME.BIN"));
    EXPECT_FALSE(fs::exists(WorkFolderIn(folder)));
  }
  // A second copy that would play and save into the first slot: refused, nothing written.
  void ExpectASecondCopyRefused(const fs::path& user) {
    const auto before = FolderState(user);
    const GameRun r =
        Second("answer ok\n" + NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + SaveToFirstSlotScript() + "quit\n",
               user);
    EXPECT_EQ(r.code, EXIT_SAVE_FOLDER_IN_USE) << r.err;
    EXPECT_NE(r.err.find(kInUse), std::string::npos) << r.err;
    EXPECT_EQ(FolderState(user), before);
  }

  // A copy writes into the folder it started on, whatever becomes of the name it was given:
  // the link re-pointed to another save folder, or the folder renamed and a new one made in
  // its place. The other folder is left as it was, and the folder held still keeps a second
  // copy out under its new name.
  void ExpectSavesIntoTheFolderStartedOn(void (*before)()) {
    const fs::path named = dir_ / "named", held = dir_ / "held", other = dir_ / "other";
    struct Case {
      const char* what;
      bool byLink;
    };
    for (const Case c : {Case{"its link re-pointed", true}, Case{"the folder renamed", false}}) {
      SCOPED_TRACE(c.what);
      fs::create_directories(held);
      fs::create_directories(other / "D0");
      std::ofstream(other / "D0" / "SYSTEM.BIN") << "another game's";
      if (c.byLink) fs::create_directory_symlink(held, named);
      const pid_t first = StartHolding(c.byLink ? named : held, before);
      const fs::path nowHeld = c.byLink ? held : dir_ / "moved";
      if (c.byLink) {
        fs::remove(named);
        fs::create_directory_symlink(other, named);
      } else {
        fs::rename(held, nowHeld);
        fs::rename(other, held);
      }
      const fs::path nowOther = c.byLink ? other : held;
      const auto otherBefore = FolderState(nowOther);
      ExpectASecondCopyRefused(nowHeld);
      ExpectTheFirstSavedWholeIn(first, nowHeld);
      EXPECT_EQ(FolderState(nowOther), otherBefore);
      for (const fs::path& p : {named, held, other, dir_ / "moved"}) fs::remove_all(p);
      fs::remove(dir_ / "ready");
    }
  }

  void ExpectUnusableFolderRefused(const UnusableFolder& c);
  // The tests run with /proc and without (`hide` or `before` HideProc), each below its own.
  void ExpectASaveFolderInASlotOfAHeldFolderRefused(void (*hide)());
  void ExpectASaveFolderHoldingAHeldFolderRefused(void (*hide)());
  void ExpectASaveIntoAHeldFolderRefused(void (*hide)());
  void ExpectACopyDeepInASlotToKeepItsSaves(void (*hide)());
  void ExpectADeletedSaveFolderMadeAgain(void (*before)());

  // The first copy, released, fails its save in a box that says `said`, unanswered.
  void ExpectTheFirstsSaveRefused(pid_t first, const std::u8string& said) {
    Release();
    EXPECT_EQ(WaitFor(first, 120), EXIT_FAILED);
    EXPECT_NE(FirstSaid().find(U8(u8"unexpected message box \"警告！！\": ") + U8(said.c_str())), std::string::npos)
        << FirstSaid();
  }

  TestFolder dir_;
  fs::path user_ = UserRootIn(dir_);

  // Used by the cases' own functions too.
 public:
  // Another copy on `user`, from a runtime folder of its own, held at its start dialog
  // until LetTheOtherGo; returned once it holds the folder. `before` as for StartHolding.
  pid_t StartOther(const fs::path& user, void (*before)() = nullptr) {
    const fs::path run = dir_ / "other-run";
    fs::create_directories(run);
    if (!fs::exists(run / "hold")) {
      EXPECT_EQ(mkfifo((run / "hold").c_str(), 0600), 0);
    }
    std::ofstream(run / "test.script", std::ios::binary)
        << "run\nexpect StartDlg\nwindows " + (run / "hold").string() + "\nquit\n";
    const pid_t pid = Spawn({ORVANE_BINARY, "--headless", "--script", (run / "test.script").string(), "--data",
                             ORVANE_GAME_DIR, "--user", user.string(), "--seed", kScriptSeed},
                            {run, {"XDG_RUNTIME_DIR=" + run.string()}, run / "err", before});
    for (int i = 0; i < 1200 && !Held(user) && StillRunning(pid); ++i) usleep(50000);
    EXPECT_TRUE(Held(user)) << "the other copy did not take its folder";
    return pid;
  }
  void LetTheOtherGo(pid_t other) {
    std::ifstream hold(dir_ / "other-run" / "hold");
    std::string ignored((std::istreambuf_iterator<char>(hold)), std::istreambuf_iterator<char>());
    EXPECT_EQ(WaitFor(other, 60), EXIT_GAME_ENDED);
  }
  // Whether a program holds the folder's lock (a shared one is refused then).
  static bool Held(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
  }
  pid_t other_ = -1;  // a copy a case started, to be let go
};

// Two copies on one save folder: the second, which would play and save into the same slot,
// refuses to start in a box of the game's and writes nothing; the first saves whole. A box
// the script does not answer fails the script, and shows what it said.
TEST_F(SaveFolderStart, ASecondCopyOnTheSaveFolderRefusesAndTheFirstSavesWhole) {
  const pid_t first = StartHolding(user_);
  const auto before = FolderState(user_);
  const std::string wouldSave = NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + SaveToFirstSlotScript() + "quit\n";

  const GameRun answered = Second("answer ok\n" + wouldSave, user_);
  EXPECT_EQ(answered.code, EXIT_SAVE_FOLDER_IN_USE);
  EXPECT_NE(answered.err.find(kInUse), std::string::npos) << answered.err;
  EXPECT_NE(answered.err.find(user_.string()), std::string::npos) << answered.err;
  EXPECT_EQ(answered.err.find("unexpected"), std::string::npos) << answered.err;

  const GameRun unanswered = Second(wouldSave, user_);
  EXPECT_EQ(unanswered.code, EXIT_SAVE_FOLDER_IN_USE);
  EXPECT_NE(unanswered.err.find(U8(u8"unexpected message box \"警告！！\": ") + kInUse + FolderLineInBox(user_) + "\n\n" + kEnd),
            std::string::npos)
      << unanswered.err;
  EXPECT_EQ(FolderState(user_), before);

  ExpectTheFirstSavedWholeIn(first, user_);
}

// Whatever is done to a file of that name in the save folder (an earlier version's lock
// file, removed by a tidy-up or a sync tool), the folder itself stays locked: a second copy
// is refused after each change, and the first saves whole.
TEST_F(SaveFolderStart, NoFileOfTheSaveFolderLetsASecondCopyIn) {
  fs::create_directories(user_);
  std::ofstream(user_ / ".orvane-lock").close();
  const pid_t first = StartHolding(user_);
  const std::pair<const char*, void (*)(const fs::path&)> changes[] = {
      {"the lock file deleted", [](const fs::path& u) { fs::remove(u / ".orvane-lock"); }},
      {"the lock file replaced", [](const fs::path& u) { std::ofstream(u / ".orvane-lock") << "another"; }},
      {"the lock file renamed", [](const fs::path& u) { fs::rename(u / ".orvane-lock", u / "lock.bak"); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(user_);
    ExpectASecondCopyRefused(user_);
  }
  ExpectTheFirstSavedWholeIn(first, user_);
  EXPECT_EQ(fs::file_size(user_ / "lock.bak"), 7u);  // never written by the game
}

// The link re-pointed, or the folder renamed with a new one in its place.
TEST_F(SaveFolderStart, ACopySavesIntoTheFolderItStartedOnWhateverBecomesOfItsName) {
  ExpectSavesIntoTheFolderStartedOn(nullptr);
}

// The same where the system shows no /proc (a chroot, a sandbox): the copy is then in the
// folder it holds and reaches it as its current folder.
TEST_F(SaveFolderStart, WithoutProcACopySavesIntoTheFolderItStartedOnWhateverBecomesOfItsName) {
  if (!CanHideProc()) GTEST_SKIP() << "this system does not let a test make a mount namespace without /proc";
  ExpectSavesIntoTheFolderStartedOn(HideProc);
}

// In the real window (on SDL's display-less driver) the second copy's box stands until
// the player ends the program; nothing has been written meanwhile.
TEST_F(SaveFolderStart, InTheWindowTheRefusalWaitsInItsBox) {
  const pid_t first = StartHolding(user_);
  const auto before = FolderState(user_);
  fs::create_directories(dir_ / "window");
  const pid_t second = Spawn({ORVANE_BINARY, "--data", ORVANE_GAME_DIR, "--user", user_.string()},
                             {dir_ / "window",
                              {"XDG_RUNTIME_DIR=" + (dir_ / "window").string(), "SDL_VIDEODRIVER=dummy",
                               "SDL_AUDIODRIVER=dummy"},
                              dir_ / "window" / "stderr.txt"});
  // The refusal is written to stderr before its box opens; on a loaded machine the start
  // takes its time, so the box is looked for once the refusal has been written.
  const auto said = [&] {
    std::stringstream err;
    err << std::ifstream(dir_ / "window" / "stderr.txt").rdbuf();
    return err.str();
  };
  for (int i = 0; i < 1200 && said().find(kInUse) == std::string::npos && StillRunning(second); ++i)
    usleep(50000);
  EXPECT_NE(said().find(kInUse), std::string::npos) << said();
  sleep(1);
  EXPECT_TRUE(StillRunning(second)) << "no box waited for the player";
  kill(second, SIGTERM);
  EXPECT_EQ(WaitFor(second, 20), EXIT_SAVE_FOLDER_IN_USE);
  EXPECT_EQ(FolderState(user_), before);
  Release();
  EXPECT_EQ(WaitFor(first, 120), EXIT_GAME_ENDED);
}

// The system lets go of the lock when the copy that held it is killed: the next start plays.
TEST_F(SaveFolderStart, AKilledCopyLeavesTheSaveFolderFree) {
  const pid_t first = StartHolding(user_);
  Stop(first);
  const GameRun next = Second("run\nexpect StartDlg\nquit\n", user_);
  EXPECT_EQ(next.code, EXIT_GAME_ENDED) << next.err;
  EXPECT_EQ(next.err, "");
}

// Sets the immutable flag of a folder (root writes through modes, not through the flag);
// false when the file system or the rights do not allow it.
bool SetImmutable(const fs::path& folder, bool on) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return ok;
}

// A save folder that cannot be used, made by `make` at `place` under the case's folder.
struct UnusableFolder {
  const char* what;
  void (*make)(const fs::path& at, const fs::path& dir);
  std::u8string said;  // the game's words for it
  const char* place = "parent/saves";
  bool readOnly = false;  // made so by its modes
};

// The start on the folder is refused with the game's words for it, in a box and on
// standard error, exits 2 and leaves everything as it was. A folder made read-only is
// made immutable as well where the modes do not hold the test back (run as root); where
// it cannot be, the case is skipped.
void SaveFolderStart::ExpectUnusableFolderRefused(const UnusableFolder& c) {
  SCOPED_TRACE(c.what);
  const fs::path at = dir_ / "case" / c.place;
  fs::create_directories(dir_ / "case");
  c.make(at, dir_.path());
  bool immutable = false;
  if (c.readOnly && access(at.c_str(), W_OK) == 0) {
    immutable = SetImmutable(at, true);
    if (!immutable) {
      fs::remove_all(dir_ / "case");
      GTEST_SKIP() << "\"" << c.what << "\": run as root where a folder cannot be made immutable";
    }
  }
  const auto before = FolderState(dir_ / "case");
  const GameRun r = Second("answer ok\nrun\nquit\n", at);
  if (immutable) SetImmutable(at, false);
  EXPECT_EQ(r.code, EXIT_BAD_START) << r.err;
  EXPECT_NE(r.err.find(U8(c.said.c_str())), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("unexpected"), std::string::npos) << r.err;
  EXPECT_EQ(FolderState(dir_ / "case"), before);
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  std::error_code ec;
  fs::permissions(at, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir_ / "case");
}

// A save folder that cannot be used, as the game finds it at the start.
TEST_F(SaveFolderStart, AnUnusableSaveFolderIsRefusedInTheGamesWords) {
  const UnusableFolder cases[] = {
      {"a file in its place",
       [](const fs::path& at, const fs::path&) {
         fs::create_directories(at.parent_path());
         std::ofstream(at) << "in the way";
       },
       u8"セーブデータのフォルダの場所にファイルがあります"},
      {"a link to nothing",
       [](const fs::path& at, const fs::path& dir) {
         fs::create_directories(at.parent_path());
         fs::create_symlink(dir / "gone", at);
       },
       u8"セーブデータのフォルダへのリンクの先がありません"},
      {"a link to nothing on its way",
       [](const fs::path& at, const fs::path& dir) { fs::create_symlink(dir / "gone", at.parent_path()); },
       u8"セーブデータのフォルダが作成出来ません"},
      {"inside a slot of another save folder that holds a saved game",
       [](const fs::path& at, const fs::path&) { PutASavedGame(at.parent_path()); }, kInSlot, "saves/d0/mine"},
      {"inside an automatic save's folder, through a link, of a save folder with a game begun",
       [](const fs::path& at, const fs::path&) {
         const fs::path saves = at.parent_path().parent_path() / "saves";
         fs::create_directories(saves / "DP2");
         std::ofstream(saves / "KANIME.BIN", std::ios::binary) << std::string("\x10\x06\x01", 3);
         fs::create_directory_symlink(saves / "DP2", at.parent_path());
       },
       kInSlot},
      {"the work folder of a save folder with a slot saved",
       [](const fs::path& at, const fs::path&) { PutASavedGame(at.parent_path() / "D0"); }, kInSlot,
       "saves/.orvane-work"},
      {"inside a slot of a save folder that keeps its default layout",
       [](const fs::path& at, const fs::path&) {
         const fs::path saves = at.parent_path().parent_path();
         fs::create_directories(saves / "SYS");
         fs::copy_file(fs::path(ORVANE_GAME_DIR) / "SYS" / "SYSCFG.SCF", saves / "SYS" / "SYSCFG.SCF");
       },
       kInSlot, "saves/D7/mine"},
      {"a link to a slot folder that holds a saved game",
       [](const fs::path& at, const fs::path& dir) {
         PutASavedGame(dir / "case" / "elsewhere" / "D1");
         fs::create_directories(at.parent_path());
         fs::create_directory_symlink(dir / "case" / "elsewhere" / "D1", at);
       },
       kInSlot},
  };
  for (const UnusableFolder& c : cases) ExpectUnusableFolderRefused(c);
}

// A read-only save folder: as root, made immutable too.
TEST_F(SaveFolderStart, AReadOnlySaveFolderIsRefusedInTheGamesWords) {
  ExpectUnusableFolderRefused({"read-only",
                               [](const fs::path& at, const fs::path&) {
                                 fs::create_directories(at);
                                 fs::permissions(at, fs::perms::owner_read | fs::perms::owner_exec);
                               },
                               u8"セーブデータのフォルダに書込み出来ません", "parent/saves", true});
}

// A folder is judged a slot by what is there, not by its name: save folders named like a
// slot, or lying in folders named like one, with no save folder around them, start and are
// made, a home named d1 among them; the same names where a save folder's slot stands are
// refused (the table above).
TEST_F(SaveFolderStart, ASaveFolderOnAPathOfSlotNamesStartsWhenNoSaveFolderIsAround) {
  struct Case {
    const char* what;
    const char* place;  // under the case's folder
    void (*make)(const fs::path& at, const fs::path& dir) = nullptr;
    bool byHome = false;  // no --user: the default folder under HOME
  };
  const Case cases[] = {
      {"the default folder of a home named d1", "home/d1/.local/share/orvane", nullptr, true},
      {"a folder named like a slot", "mygames/D1"},
      {"a folder named like a slot, played in before",
       "mygames/D1",
       [](const fs::path& at, const fs::path&) {
         PutASavedGame(at / "D0");
         PutASavedGame(at / "DP2");
         std::ofstream(at / "KANIME.BIN", std::ios::binary) << std::string("\x10\x06\x01", 3);
       }},
      {"deep inside a folder named like a slot", "deep/D2/games/orvane"},
      {"a folder named like one moved aside", "backup/d0.old"},
      {"a folder of the player's named like a slot's leftover, in a save folder with a slot saved", "saves/D3_NEW",
       [](const fs::path& at, const fs::path&) { PutASavedGame(at.parent_path() / "D0"); }},
      {"a copy of a slot named like one moved aside, in a save folder",
       "saves/D0.old",
       [](const fs::path& at, const fs::path&) {
         PutASavedGame(at.parent_path() / "D0");
         PutASavedGame(at);
       }},
      {"on a disk mounted at a slot's name", "mnt/D1/orvane"},
      {"inside a folder named like a slot beside others that hold no game",
       "docs/D0/orvane",
       [](const fs::path& at, const fs::path&) {
         const fs::path docs = at.parent_path().parent_path();
         fs::create_directories(docs / "D1");
         std::ofstream(docs / "D1" / "photo.png") << "a photo";
         std::ofstream(docs / "notes.txt") << "notes";
       }},
      {"a link to a folder named like a slot",
       "saves",
       [](const fs::path& at, const fs::path& dir) {
         fs::create_directories(dir / "case" / "mnt" / "D4");
         fs::create_directory_symlink(dir / "case" / "mnt" / "D4", at);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path at = dir_ / "case" / c.place;
    fs::create_directories(c.byHome ? dir_ / "case" / "home" / "d1" : at.parent_path());
    if (c.make) c.make(at, dir_.path());
    const std::string script = "run\nexpect StartDlg\nquit\n";
    GameRun r;
    if (c.byHome) {
      std::ofstream(dir_ / "case" / "test.script", std::ios::binary) << script;
      r = RunGame(dir_ / "case",
                  {"--headless", "--script", (dir_ / "case" / "test.script").string(), "--data", ORVANE_GAME_DIR},
                  {"HOME=" + (dir_ / "case" / "home" / "d1").string(), "XDG_DATA_HOME",
                   "XDG_RUNTIME_DIR=" + (dir_ / "case").string()});
    } else {
      r = Second(script, at);
    }
    EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::is_directory(at));
    fs::remove_all(dir_ / "case");
  }
}

// A save folder in a slot of the folder a running copy holds is refused while nothing is
// written there yet: the copy's lock tells that folder for a save folder. A folder there
// whose name is not a slot's starts. The second copy sees the system `hide` sets up.
void SaveFolderStart::ExpectASaveFolderInASlotOfAHeldFolderRefused(void (*hide)()) {
  const pid_t first = StartHolding(user_, "run\nexpect StartDlg\n", "quit\n");
  ASSERT_TRUE(fs::is_empty(user_));
  for (const char* slot : {"D1", "d1/mine", "DP3/mine", ".orvane-work/mine"}) {
    SCOPED_TRACE(slot);
    const GameRun r = Second("answer ok\nrun\nquit\n", user_ / slot, hide);
    EXPECT_EQ(r.code, EXIT_BAD_START) << r.err;
    EXPECT_NE(r.err.find(U8(kInSlot)), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(user_));
  }
  for (const char* beside : {"photos", "D5_NEW", "d0.old"}) {
    SCOPED_TRACE(beside);
    const GameRun r = Second("run\nexpect StartDlg\nquit\n", user_ / beside, hide);
    EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
    EXPECT_EQ(r.err, "");
  }
  Release();
  EXPECT_EQ(WaitFor(first, 120), EXIT_GAME_ENDED);
}
TEST_F(SaveFolderStart, ASaveFolderInASlotOfTheFolderARunningCopyHoldsIsRefused) {
  ExpectASaveFolderInASlotOfAHeldFolderRefused(nullptr);
}
TEST_F(SaveFolderStart, WithoutProcASaveFolderInASlotOfTheFolderARunningCopyHoldsIsRefused) {
  if (!CanHideProc()) GTEST_SKIP() << "this system does not let a test make a mount namespace without /proc";
  ExpectASaveFolderInASlotOfAHeldFolderRefused(HideProc);
}

// The other way round: a save folder holding, in a slot's place, the folder a running copy
// holds (started there while the save folder was empty) is refused, since its next save into
// that slot would carry the other copy's folder off. The same save folder starts once that
// copy has ended, and beside a held folder whose name is no slot's. The copy started on it
// sees the system `hide` sets up.
void SaveFolderStart::ExpectASaveFolderHoldingAHeldFolderRefused(void (*hide)()) {
  struct Case {
    const char* place;  // of the other copy's folder, in the save folder
    bool running;       // the other copy still runs when this one starts
    bool refused;
  };
  const Case cases[] = {
      {"D4", true, true},   {"dp2", true, true},    {".orvane-work", true, true}, {"D4", false, false},
      {"photos", true, false}, {"D5_NEW", true, false}, {"d0.old", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + (c.running ? "" : ", ended"));
    fs::create_directories(user_);
    const pid_t other = StartOther(user_ / c.place);
    if (!c.running) LetTheOtherGo(other);
    const auto before = FolderState(user_);
    const GameRun r = Second(c.refused ? "answer ok\nrun\nquit\n" : "run\nexpect StartDlg\nquit\n", user_, hide);
    if (c.refused) {
      EXPECT_EQ(r.code, EXIT_BAD_START) << r.err;
      EXPECT_NE(r.err.find(U8(kHoldsAnother)), std::string::npos) << r.err;
      EXPECT_NE(r.err.find((user_ / c.place).string()), std::string::npos) << r.err;
      EXPECT_EQ(FolderState(user_), before);
    } else {
      EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
      EXPECT_EQ(r.err, "");
    }
    if (c.running) LetTheOtherGo(other);
    fs::remove_all(user_);
  }
}
TEST_F(SaveFolderStart, ASaveFolderHoldingARunningCopysFolderInASlotsPlaceIsRefused) {
  ExpectASaveFolderHoldingAHeldFolderRefused(nullptr);
}
TEST_F(SaveFolderStart, WithoutProcASaveFolderHoldingARunningCopysFolderInASlotsPlaceIsRefused) {
  if (!CanHideProc()) GTEST_SKIP() << "this system does not let a test make a mount namespace without /proc";
  ExpectASaveFolderHoldingAHeldFolderRefused(HideProc);
}

// A save into a slot whose place holds the folder another running copy holds (moved there
// while both ran) fails in its box and leaves that folder as it was, whether its row shows
// an empty slot or damaged data (破損データ, saved over after the usual question); once that
// copy has ended the same save lands. The copy that saves sees the system `hide` sets up.
void SaveFolderStart::ExpectASaveIntoAHeldFolderRefused(void (*hide)()) {
  struct Case {
    const char* what;
    const char* place;  // where the other copy's folder is moved, in the save folder
    bool damagedRow, running;
    std::u8string said;  // the box of the refused save
  };
  const std::u8string inSlot = u8".\\D0\\の書込みに失敗しました(1)\nこのフォルダは起動中の別のOrvaneが使用しています";
  const Case cases[] = {
      {"an empty row", "D0", false, true, inSlot},
      {"a row of damaged data", "D0", true, true, inSlot},
      {"two levels inside the slot", "D0/sub", false, true, inSlot},
      {"three levels inside the slot", "D0/a/b", false, true, inSlot},
      {"the work folder's place", ".orvane-work", false, true,
       u8".\\.orvane-work\\はオープン出来ません\nこのフォルダは起動中の別のOrvaneが使用しています"},
      {"a folder named like the slot's leftover", "D0_NEW", false, true, u8""},
      {"the other copy ended", "D0", true, false, u8""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "KEEP.TXT") << "the other copy's";
    if (c.damagedRow) std::ofstream(elsewhere / "SYSTEM.BIN") << "no summary";
    const pid_t other = StartOther(elsewhere);
    const pid_t first = StartHolding(user_, hide);
    fs::create_directories((user_ / c.place).parent_path());
    fs::rename(elsewhere, user_ / c.place);
    if (!c.running) LetTheOtherGo(other);
    if (c.running) {
      const auto before = FolderState(user_ / c.place);
      if (c.said.empty()) {
        ExpectTheFirstSavedWholeIn(first, user_);
      } else {
        ExpectTheFirstsSaveRefused(first, c.said);
        if (c.place != std::string(".orvane-work")) {
          EXPECT_FALSE(fs::exists(WorkFolderIn(user_)));
        }
      }
      EXPECT_EQ(FolderState(user_ / c.place), before);
      LetTheOtherGo(other);
    } else {
      ExpectTheFirstSavedWholeIn(first, user_);
      EXPECT_FALSE(fs::exists(user_ / "D0" / "KEEP.TXT"));
    }
    fs::remove_all(user_);
    fs::remove(dir_ / "ready");
  }
}
TEST_F(SaveFolderStart, ASaveIntoASlotThatIsARunningCopysFolderIsRefused) {
  ExpectASaveIntoAHeldFolderRefused(nullptr);
}
TEST_F(SaveFolderStart, WithoutProcASaveIntoASlotThatIsARunningCopysFolderIsRefused) {
  if (!CanHideProc()) GTEST_SKIP() << "this system does not let a test make a mount namespace without /proc";
  ExpectASaveIntoAHeldFolderRefused(HideProc);
}

// A copy started in a folder deep inside a slot of a save folder that was empty then (its
// D3/sub) plays and saves on while another copy plays on the save folder: that copy's save
// into slot 4 (its row shows damaged data, saved over after the question) fails in its box,
// unanswered here, moves and removes nothing, and neither does its next start; the deep
// copy's folder stands with its last save. The copy on the save folder sees the system `hide` sets up.
void SaveFolderStart::ExpectACopyDeepInASlotToKeepItsSaves(void (*hide)()) {
  for (const char* place : {"D3/sub", "D3/a/b"}) {
    SCOPED_TRACE(place);
    const fs::path deep = user_ / place;
    const pid_t first = StartHolding(deep);
    const auto deepBefore = FolderState(deep);
    const GameRun saved = Second(NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + SaveToSlotScript(4) +
                                     U8(u8"expect 軍備ｺﾏﾝﾄﾞ\nquit\n"),
                                 user_, hide);
    EXPECT_EQ(saved.code, EXIT_FAILED) << saved.err;
    EXPECT_NE(saved.err.find(U8(u8"unexpected message box \"警告！！\": .\\D3\\の書込みに失敗しました(1)\n"
                                u8"このフォルダは起動中の別のOrvaneが使用しています")),
              std::string::npos)
        << saved.err;
    EXPECT_EQ(FolderState(deep), deepBefore);
    EXPECT_FALSE(fs::exists(WorkFolderIn(user_)));
    ExpectTheFirstSavedWholeIn(first, deep);
    const auto afterItsSave = FolderState(deep);
    const GameRun next = Second("run\nexpect StartDlg\nquit\n", user_, hide);
    EXPECT_EQ(next.code, EXIT_GAME_ENDED) << next.err;
    EXPECT_EQ(FolderState(deep), afterItsSave);
    EXPECT_EQ(SavedDate(deep / "D0"), std::make_pair(1553, 0));
    fs::remove_all(user_);
    fs::remove(dir_ / "ready");
  }
}
TEST_F(SaveFolderStart, ACopyDeepInASlotKeepsItsSavesThroughAnotherCopysSaveAndStart) {
  ExpectACopyDeepInASlotToKeepItsSaves(nullptr);
}
TEST_F(SaveFolderStart, WithoutProcACopyDeepInASlotKeepsItsSavesThroughAnotherCopysSaveAndStart) {
  if (!CanHideProc()) GTEST_SKIP() << "this system does not let a test make a mount namespace without /proc";
  ExpectACopyDeepInASlotToKeepItsSaves(HideProc);
}

// The player's own folders named like the leftovers of a save of old, in any case (copies of a
// slot made with `cp -a D0 D0.old`, folders of photos and notes, a file), come through a start,
// a save into the slot beside them and the next start byte for byte, in a save folder and in
// a folder that is none yet; the save lands whole and nothing is left of it.
TEST_F(SaveFolderStart, ThePlayersFoldersNamedLikeLeftoversComeThroughStartsAndSaves) {
  const char* const copies[] = {"D0.old", "D5.old", "d5_new"};
  const char* const own[] = {"D3_NEW", "dp2_new", "Dp4_New"};
  for (const bool saveFolder : {true, false}) {
    SCOPED_TRACE(saveFolder ? "in a save folder" : "in a folder that is none yet");
    fs::create_directories(user_);
    if (saveFolder) {
      PutASavedGame(user_ / "D1");
      std::ofstream(user_ / "KANIME.BIN", std::ios::binary) << std::string("\x10\x06\x01", 3);
    }
    for (const char* name : copies) PutASavedGame(user_ / name);
    for (const char* name : own) {
      fs::create_directories(user_ / name / "notes");
      std::ofstream(user_ / name / "photo.png") << "a photo";
      std::ofstream(user_ / name / "notes" / "notes.txt") << "notes";
    }
    std::ofstream(user_ / "KANIME.NEW") << "a file of mine";
    auto players = [&] {
      std::map<std::string, std::string> all = FolderState(user_ / "KANIME.NEW");
      for (const char* name : copies) all.merge(FolderState(user_ / name));
      for (const char* name : own) all.merge(FolderState(user_ / name));
      return all;
    };
    const auto before = players();
    for (const std::string& script :
         {std::string("run\nexpect StartDlg\nquit\n"),
          NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + SaveToFirstSlotScript() + U8(u8"expect 軍備ｺﾏﾝﾄﾞ\nquit\n"),
          std::string("run\nexpect StartDlg\nquit\n")}) {
      const GameRun r = Second(script, user_);
      EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(players(), before);
      EXPECT_FALSE(fs::exists(user_ / "D5"));  // a copy named like a slot moved aside is no slot
      EXPECT_FALSE(fs::exists(WorkFolderIn(user_)));
    }
    EXPECT_EQ(SavedDate(user_ / "D0"), std::make_pair(1553, 0));
    fs::remove_all(user_);
  }
}

// A save folder whose file system has no locks (every flock fails, as on some network file
// systems): the player is told in a box before play, and the game then plays on. With locks
// the same start shows no box. The box names the folder where it fits: one as wide as the box
// is named, one a character wider is not; standard error names either in full.
TEST_F(SaveFolderStart, AFolderThatCannotBeLockedIsToldInABoxBeforePlay) {
  const auto box = [](const std::string& folderLine) {
    return U8(u8"unexpected message box \"警告！！\": セーブデータのフォルダがロック出来ません") + folderLine +
           U8(u8"\n\nこのフォルダを使う別のOrvaneを同時に起動しないで下さい");
  };
  const auto told = [](const fs::path& folder) {
    return U8(u8"セーブデータのフォルダがロック出来ません: the save folder ") + folder.string() +
           " cannot be locked (No locks available)";
  };
  struct Case {
    const char* what;
    void (*before)();
    std::string script;
    int code;
    bool boxShown, toldOnStderr;
  };
  const Case cases[] = {
      {"without locks, the box answered", NoLocks, "answer ok\nrun\nexpect StartDlg\nquit\n", 0, false, true},
      {"without locks, the box not answered", NoLocks, "run\nexpect StartDlg\nquit\n", 1, true, true},
      {"with locks", nullptr, "run\nexpect StartDlg\nquit\n", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameRun r = Second(c.script, user_, c.before);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.err.find(box(FolderLineInBox(user_))) != std::string::npos, c.boxShown) << r.err;
    EXPECT_EQ(r.err.find(told(user_)) != std::string::npos, c.toldOnStderr) << r.err;
  }

  // A folder of just the box's width, and one a character wider (or as much wider as the
  // temporary folder makes it), each in the test's folder.
  const size_t used = dir_.path().string().size() + 1;  // by the test's folder and a slash
  const bool fits = used < kBoxFolderWidth;
  for (const bool shown : {true, false}) {
    if (shown && !fits) continue;
    const size_t name = fits ? kBoxFolderWidth - used + (shown ? 0 : 1) : 1;
    const fs::path folder = dir_ / std::string(name, shown ? 'f' : 'w');
    SCOPED_TRACE(folder);
    ASSERT_EQ(folder.string().size() <= kBoxFolderWidth, shown);
    const GameRun r = Second("run\nexpect StartDlg\nquit\n", folder, NoLocks);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find(box(shown ? "\n" + folder.string() : "")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(told(folder)), std::string::npos) << r.err;
  }
  if (!fits)
    GTEST_SKIP() << "the temporary folder " << fs::temp_directory_path()
                 << " lies too deep for a save folder in it to fit the box: the folder named in it was not tried";
}

// The save folder deleted while the game runs: the next save makes it again under its name
// and lands there, whole, and loads at the next start. The game that saves sees the system
// `before` sets up.
void SaveFolderStart::ExpectADeletedSaveFolderMadeAgain(void (*before)()) {
  const pid_t first = StartHolding(user_, before);
  fs::remove_all(user_);
  ExpectTheFirstSavedWholeIn(first, user_);
  const GameRun loaded = Second(U8(u8"run\npress StartDlg 102\nrun\npress 保存シナリオ 101\nrun\nawait 軍備ｺﾏﾝﾄﾞ\nquit\n"), user_);
  EXPECT_EQ(loaded.code, EXIT_GAME_ENDED) << loaded.err;
  EXPECT_EQ(loaded.err.find("load refused"), std::string::npos) << loaded.err;
}
TEST_F(SaveFolderStart, ASaveFolderDeletedWhileTheGameRunsIsMadeAgainByTheNextSave) {
  ExpectADeletedSaveFolderMadeAgain(nullptr);
}
TEST_F(SaveFolderStart, WithoutProcASaveFolderDeletedWhileTheGameRunsIsMadeAgainByTheNextSave) {
  if (!CanHideProc()) GTEST_SKIP() << "this system does not let a test make a mount namespace without /proc";
  ExpectADeletedSaveFolderMadeAgain(HideProc);
}

// A save on a full or a read-only disk says why in its box, under the game's own line, and
// leaves nothing of the slot on the disk; on a disk with room the same save lands.
TEST_F(SaveFolderStart, ASaveOnAFullOrReadOnlyDiskSaysWhy) {
  if (!OwnMountNamespace()) GTEST_SKIP() << "this system does not let a test make a mount namespace";
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& disk);
    std::u8string said;  // empty: the save lands
  };
  const Case cases[] = {
      {"a full disk",
       [](const fs::path& disk) {
         std::ofstream fill(disk / "filler", std::ios::binary);
         const std::string block(4096, 'x');
         while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
         }
       },
       u8"の書込みに失敗しました(1)\nディスクの空き容量が足りません"},
      {"a read-only disk", [](const fs::path& disk) { ASSERT_TRUE(SetDiskReadOnly(disk, true)); },
       u8".\\D0\\はオープン出来ません\n書込みが禁止されています"},
      {"a disk with room", [](const fs::path&) {}, u8""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(user_);
    ASSERT_TRUE(MountSmallDisk(user_, 8 << 20));
    const pid_t first = StartHolding(user_);
    c.spoil(user_);
    if (c.said.empty()) {
      ExpectTheFirstSavedWholeIn(first, user_);
    } else {
      Release();
      EXPECT_EQ(WaitFor(first, 120), EXIT_FAILED);
      EXPECT_NE(FirstSaid().find(U8(u8"unexpected message box \"警告！！\": ")), std::string::npos) << FirstSaid();
      EXPECT_NE(FirstSaid().find(U8(c.said.c_str())), std::string::npos) << FirstSaid();
      EXPECT_FALSE(fs::exists(user_ / "D0"));
      EXPECT_FALSE(fs::exists(WorkFolderIn(user_)));
    }
    SetDiskReadOnly(user_, false);
    ASSERT_EQ(umount(user_.c_str()), 0);
    fs::remove_all(user_);
    fs::remove(dir_ / "ready");
  }
}

// A save that fails for another cause also says why, on the second line of its box, and
// leaves nothing of the slot on the disk: the system's rights keeping the game from making
// the slot's folder, the save folder made immutable, the slot a mount point the system will
// not move, the save folder behind a --user link deleted with its link left, or deleted and
// its name taken by another copy. With nothing in the way the same save lands. A cause the
// system here does not let the test make is skipped.
struct FailedSaveCause {
  const char* name;  // of the test
  bool byLink;       // --user names a link to the folder
  bool mounts;       // made in a mount namespace of the test's own
  void (*before)();  // the system the copy runs in
  bool (*spoil)(SaveFolderStart& t, const fs::path& folder);  // once it plays; false: not here
  std::u8string said;  // empty: the save lands
};

const FailedSaveCause kFailedSaveCauses[] = {
    {"NoRightToMakeAFolder", false, false, NoFolderMaking, [](SaveFolderStart&, const fs::path&) { return true; },
     u8".\\D0\\はオープン出来ません\nアクセスが拒否されました"},
    {"TheSaveFolderMadeImmutable", false, false, nullptr,
     [](SaveFolderStart&, const fs::path& folder) { return SetImmutable(folder, true); },
     u8".\\D0\\はオープン出来ません\nアクセスが拒否されました"},
    {"TheSlotAMountPoint", false, true, nullptr,
     [](SaveFolderStart&, const fs::path& folder) {
       return fs::create_directories(folder / "D0") && MountSmallDisk(folder / "D0", 1 << 20);
     },
     u8".\\D0\\の書込みに失敗しました(1)\nシステムが使用中のため変更出来ません"},
    {"TheFolderBehindTheLinkDeleted", true, false, nullptr,
     [](SaveFolderStart&, const fs::path& folder) { return fs::remove_all(folder) > 0; },
     u8".\\D0\\はオープン出来ません\nセーブデータのフォルダへのリンクの先がありません"},
    {"TheFolderDeletedAndItsNameTakenByAnotherCopy", false, false, nullptr,
     [](SaveFolderStart& t, const fs::path& folder) {
       fs::remove_all(folder);
       t.other_ = t.StartOther(folder);
       return true;
     },
     u8".\\D0\\はオープン出来ません\nセーブデータのフォルダは起動中の別のOrvaneが使用しています"},
    {"NothingInTheWay", false, false, nullptr, [](SaveFolderStart&, const fs::path&) { return true; }, u8""},
};

void PrintTo(const FailedSaveCause& c, std::ostream* os) { *os << c.name; }

class ASaveThatFailsForAnotherCause : public SaveFolderStart, public ::testing::WithParamInterface<FailedSaveCause> {
 protected:
  void TearDown() override {
    SetImmutable(user_, false);
    if (other_ >= 0) LetTheOtherGo(other_);
    umount((user_ / "D0").c_str());
  }
};

TEST_P(ASaveThatFailsForAnotherCause, SaysWhy) {
  const FailedSaveCause& c = GetParam();
  if (c.mounts && !OwnMountNamespace()) GTEST_SKIP() << "this system does not let a test make a mount namespace";
  fs::create_directories(user_);
  const fs::path link = dir_ / "link";
  if (c.byLink) fs::create_directory_symlink(user_, link);
  const pid_t first = StartHolding(c.byLink ? link : user_, c.before);
  if (!c.spoil(*this, user_)) {
    Release();
    WaitFor(first, 120);
    GTEST_SKIP() << "the file system here does not allow it";
  }
  if (c.said.empty()) {
    ExpectTheFirstSavedWholeIn(first, user_);
    return;
  }
  // What is in the folder (it may itself be written, by the fresh slot made and removed).
  const auto inside = [&] {
    auto state = FolderState(user_);
    state.erase(user_.string());
    return state;
  };
  const auto before = inside();
  ExpectTheFirstsSaveRefused(first, c.said);
  EXPECT_FALSE(fs::exists(WorkFolderIn(user_)));
  EXPECT_FALSE(fs::exists(user_ / "D0" / "SYSTEM.BIN"));
  EXPECT_EQ(inside(), before);
}

INSTANTIATE_TEST_SUITE_P(SaveFolderStart, ASaveThatFailsForAnotherCause, ::testing::ValuesIn(kFailedSaveCauses),
                         [](const ::testing::TestParamInfo<FailedSaveCause>& info) { return std::string(info.param.name); });

}  // namespace
