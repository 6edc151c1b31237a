// The user root's lock: held by one program at a time, for as long as it runs, and never
// by the programs it starts.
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
  // Whether another holder could take the lock now (it lets go again at once).
  bool Free() const {
    const int fd = open((user / USER_ROOT_LOCK_FILE).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
  }
};

TEST_F(UserRootLock, OneHolderAtATime) {
  std::string why;
  ASSERT_EQ(LockUserRoot(why), UserRootFault::None) << why;
  EXPECT_EQ(why, "");
  EXPECT_EQ(std::filesystem::file_size(user / USER_ROOT_LOCK_FILE), 0u);
  EXPECT_FALSE(Free());
  EXPECT_EQ(LockUserRoot(why), UserRootFault::None);  // already held
  UnlockUserRoot();
  EXPECT_TRUE(Free());

  // Held by another: refused, the file as it was.
  const int other = open((user / USER_ROOT_LOCK_FILE).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  EXPECT_EQ(LockUserRoot(why), UserRootFault::InUse);
  EXPECT_NE(why.find("in use"), std::string::npos) << why;
  close(other);
  EXPECT_EQ(LockUserRoot(why), UserRootFault::None);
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
  EXPECT_TRUE(Free());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST_F(UserRootLock, SomethingElseInThePlaceOfTheFileIsRefused) {
  std::filesystem::create_directory(user / USER_ROOT_LOCK_FILE);
  std::string why;
  EXPECT_EQ(LockUserRoot(why), UserRootFault::LockFile);
  EXPECT_NE(why, "");
}

}  // namespace
