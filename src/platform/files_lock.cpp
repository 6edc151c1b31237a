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
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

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

bool IsUserRootLocked(const std::filesystem::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // The system's list of locks names each locked file by its device (major:minor, in hex)
  // and inode: "1: FLOCK  ADVISORY  WRITE 4321 fe:00:123456 0 EOF".
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, locked;
    // A line "->" is a program waiting for the lock, not holding it.
    if (fields >> number >> kind >> mode >> access >> pid >> locked && kind == "FLOCK" && locked == file) return true;
  }
  return false;
}
