// The user root's lock: held by one program at a time, for as long as it runs, and never
// by the programs it starts; the folder it holds is the one written, whatever happens to
// its name meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files_fixture.h"
#include "support/sandbox.h"

namespace {

class UserRootLock : public GameFolderTest {
 protected:
  void TearDown() override {
    UnlockUserRoot();
    GameFolderTest::TearDown();
  }
  // Whether another holder could take the lock of the folder now (it lets go again at once).
  static bool Free(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
  }
  static bool Write(const char* gamePath, const std::string& bytes) {
    OFSTRUCT of;
    const HFILE h = OpenFile(gamePath, &of, OF_CREATE);
    if (h == HFILE_ERROR) return false;
    const bool written = _hwrite(h, bytes.data(), int32_t(bytes.size())) == int32_t(bytes.size());
    return _lclose(h) == 0 && written;
  }
};

TEST_F(UserRootLock, OneHolderAtATimeAndNothingWrittenForIt) {
  std::string why;
  ASSERT_EQ(LockUserRoot(why), UserRootFault::None) << why;
  EXPECT_EQ(why, "");
  EXPECT_TRUE(std::filesystem::is_empty(user));
  EXPECT_FALSE(Free(user));
  EXPECT_TRUE(IsUserRootLocked(user));
  EXPECT_EQ(LockUserRoot(why), UserRootFault::None);  // already held
  UnlockUserRoot();
  EXPECT_TRUE(Free(user));
  EXPECT_EQ(UserRoot(), user);
  EXPECT_FALSE(IsUserRootLocked(user));
  EXPECT_FALSE(IsUserRootLocked(user / "missing"));

  // Held by another: refused, the folder as it was.
  const int other = open(user.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  EXPECT_TRUE(IsUserRootLocked(user));
  EXPECT_EQ(LockUserRoot(why), UserRootFault::InUse);
  EXPECT_NE(why.find("in use"), std::string::npos) << why;
  EXPECT_EQ(UserRoot(), user);
  close(other);
  EXPECT_EQ(LockUserRoot(why), UserRootFault::None);
}

// Once locked, the folder is written whatever becomes of its name: renamed with a new
// folder in its place, or reached through a link that is then re-pointed, the game's files
// go on into the folder it holds, and that one stays locked.
TEST_F(UserRootLock, TheLockedFolderIsWrittenWhateverBecomesOfItsName) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    bool byLink;
  };
  for (const Case c : {Case{"renamed", false}, Case{"its link re-pointed", true}}) {
    SCOPED_TRACE(c.what);
    const fs::path held = base / "held", other = base / "other", link = base / "link";
    fs::create_directories(held);
    fs::create_directories(other);
    if (c.byLink) fs::create_directory_symlink(held, link);
    SetFileRoots(data, c.byLink ? link : held);
    std::string why;
    ASSERT_EQ(LockUserRoot(why), UserRootFault::None) << why;
    ASSERT_TRUE(Write(".\\A.BIN", "before"));

    if (c.byLink) {
      fs::remove(link);
      fs::create_directory_symlink(other, link);
    } else {
      fs::rename(held, base / "moved");
      fs::rename(other, held);
    }
    const fs::path nowHeld = c.byLink ? held : base / "moved", nowOther = c.byLink ? other : held;
    ASSERT_TRUE(CreateGameFolder(".\\D0"));
    ASSERT_TRUE(Write(".\\D0\\B.BIN", "after"));
    EXPECT_EQ(Get(nowHeld / "D0" / "B.BIN"), "after");
    EXPECT_EQ(Get(nowHeld / "A.BIN"), "before");
    EXPECT_TRUE(fs::is_empty(nowOther));
    EXPECT_FALSE(Free(nowHeld));
    EXPECT_TRUE(Free(nowOther));
    UnlockUserRoot();
    fs::remove_all(held);
    fs::remove_all(other);
    fs::remove_all(base / "moved");
    fs::remove(link);
  }
}

// A program started while the lock is held (the opening program) does not hold it: the
// lock goes with this program even while that one runs on.
TEST_F(UserRootLock, AProgramStartedMeanwhileDoesNotKeepIt) {
  std::string why;
  ASSERT_EQ(LockUserRoot(why), UserRootFault::None) << why;
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  usleep(100000);  // the child has started its program
  UnlockUserRoot();
  EXPECT_TRUE(Free(user));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// The folder held deleted while the program runs: the next write makes it again under its
// name and holds it, locked; unless another program holds what stands there by then, when
// the write fails and nothing goes into that folder.
TEST_F(UserRootLock, ADeletedFolderIsMadeAgainAtTheNextWrite) {
  namespace fs = std::filesystem;
  std::string why;
  ASSERT_EQ(LockUserRoot(why), UserRootFault::None) << why;
  ASSERT_TRUE(Write(".\\A.BIN", "before"));
  fs::remove_all(user);
  ASSERT_TRUE(Write(".\\B.BIN", "after"));
  EXPECT_EQ(Get(user / "B.BIN"), "after");
  EXPECT_FALSE(fs::exists(user / "A.BIN"));
  EXPECT_FALSE(Free(user));
  ASSERT_TRUE(CreateGameFolder(".\\D0"));
  EXPECT_TRUE(fs::is_directory(user / "D0"));

  fs::remove_all(user);
  fs::create_directories(user);
  const int other = open(user.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  EXPECT_FALSE(Write(".\\C.BIN", "held by another"));
  EXPECT_FALSE(CreateGameFolder(".\\D1"));
  EXPECT_TRUE(fs::is_empty(user));
  close(other);
}

// On a file system without locks (every flock fails with ENOLCK) the folder is held all the
// same, unlocked, and written whatever becomes of its name. Run in a child process, whose
// system calls are filtered; its exit status is the first check that failed.
TEST_F(UserRootLock, AFolderWithoutLocksIsHeldUnlocked) {
  namespace fs = std::filesystem;
  const pid_t child = fork();
  if (child == 0) {
    NoLocks();
    std::string why;
    if (LockUserRoot(why) != UserRootFault::NoLock) _exit(1);
    if (why.find("cannot be locked (No locks available)") == std::string::npos) _exit(2);
    std::error_code ec;
    fs::rename(user, base / "moved", ec);
    fs::create_directories(user, ec);
    if (!Write(".\\A.BIN", "held")) _exit(3);
    if (Get(base / "moved" / "A.BIN") != "held" || !fs::is_empty(user)) _exit(4);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not NoLock, 2: not said why, 3: not written, 4: written by the name";
}

// A write that the disk refuses says why: full, or read-only. A tmpfs of its own, in a
// mount namespace of the test's.
TEST_F(UserRootLock, AWriteTheDiskRefusesSaysWhy) {
  namespace fs = std::filesystem;
  if (!OwnMountNamespace()) GTEST_SKIP() << "this system does not let a test make a mount namespace";
  ASSERT_TRUE(MountSmallDisk(user, 64 << 10));
  const std::string big(128 << 10, 'x');

  OFSTRUCT of;
  HFILE h = OpenFile(".\\ROOM.BIN", &of, OF_CREATE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_hwrite(h, "abc", 3), 3);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  const int32_t written = _hwrite(h, big.data(), int32_t(big.size()));
  EXPECT_LT(written, int32_t(big.size()));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  _lclose(h);
  ASSERT_TRUE(Write(".\\SMALL.BIN", ""));  // a call that writes clears what the last one said
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

  ASSERT_TRUE(SetDiskReadOnly(user, true));
  EXPECT_EQ(OpenFile(".\\NEW.BIN", &of, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ERROR_WRITE_PROTECT);
  EXPECT_EQ(GetLastError(), ERROR_WRITE_PROTECT);
  EXPECT_FALSE(CreateGameFolder(".\\D0"));
  EXPECT_EQ(GetLastError(), ERROR_WRITE_PROTECT);
  EXPECT_FALSE(fs::exists(user / "NEW.BIN"));
  ASSERT_TRUE(SetDiskReadOnly(user, false));
  EXPECT_EQ(umount(user.c_str()), 0);
}

}  // namespace
