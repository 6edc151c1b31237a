// The user root's lock: one running program a user root, so that two programs never write
// the same folders and files at once.
//
// The lock is on the folder itself, and from then on the program reaches the folder through
// the descriptor it locked (/proc/self/fd/N): a file deleted, a folder renamed or a link
// re-pointed by another program never lets a second copy into the folder this one writes,
// nor sends this one's writes into a folder another copy holds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace {
int lockFd = -1;                     // the folder, held open for the program's life
std::filesystem::path lockedByName;  // the user root as it was given, for UnlockUserRoot

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
}  // namespace

UserRootFault LockUserRoot(std::string& why) {
  if (lockFd >= 0) return UserRootFault::None;
  const std::filesystem::path root = UserRoot();
  // Not handed to programs started from here (the opening program), which could outlive
  // this one and keep the lock.
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = "cannot be opened for its lock (" + std::string(std::strerror(errno)) + ")";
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
  lockedByName = root;
  // The locked folder under a name no other program can change; where the system has no
  // such names, the folder's own name has to do.
  const std::filesystem::path held = "/proc/self/fd/" + std::to_string(fd);
  struct stat locked {}, named {};
  if (::fstat(fd, &locked) == 0 && ::stat(held.c_str(), &named) == 0 && SameFile(locked, named)) {
    const std::filesystem::path data = DataRoot();
    SetFileRoots(data, held);
  }
  return UserRootFault::None;
}

void UnlockUserRoot() {
  if (lockFd < 0) return;
  if (UserRoot() == "/proc/self/fd/" + std::to_string(lockFd)) {
    const std::filesystem::path data = DataRoot();
    SetFileRoots(data, lockedByName);
  }
  ::close(lockFd);
  lockFd = -1;
}
