// The user root's lock: one running program a user root, so that two programs never write
// the same folders and files at once.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace {
int lockFd = -1;  // held open for the program's life
}  // namespace

UserRootFault LockUserRoot(std::string& why) {
  if (lockFd >= 0) return UserRootFault::None;
  const std::filesystem::path file = UserRoot() / USER_ROOT_LOCK_FILE;
  // Never through a link, never waiting on a pipe, and not handed to programs started
  // from here (the opening program), which could outlive this one and keep the lock.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  files_detail::FolderChanged(file);  // it may have just been made
  if (fd < 0) {
    why = "has a lock file that cannot be opened (" + std::string(std::strerror(errno)) + ")";
    return UserRootFault::LockFile;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = std::string("has something other than a file in the place of its lock file ") + USER_ROOT_LOCK_FILE;
    return UserRootFault::LockFile;
  }
  int result;
  while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      why = "is in use by another copy of the game";
      return UserRootFault::InUse;
    }
    why = "cannot be locked (" + std::string(std::strerror(err)) + "); two copies of the game on it would lose saves";
    return UserRootFault::None;
  }
  lockFd = fd;
  return UserRootFault::None;
}

void UnlockUserRoot() {
  if (lockFd < 0) return;
  ::close(lockFd);
  lockFd = -1;
}
