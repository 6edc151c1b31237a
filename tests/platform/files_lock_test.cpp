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

}  // namespace
