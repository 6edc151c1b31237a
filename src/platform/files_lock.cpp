// The user root's lock: one running program a user root, so that two programs never write
// the same folders and files at once.
//
// The lock is on the folder itself, and from then on the program reaches the folder through
// the descriptor it locked (/proc/self/fd/N, or the current folder where there is no /proc):
// a file deleted, a folder renamed or a link re-pointed by another program never lets a
// second copy into the folder this one writes, nor sends this one's writes into a folder
// another copy holds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {
int heldFd = -1;                // the folder, held open for the program's life
fs::path heldName;              // its name in full, for making it again when it is deleted
fs::path givenData, givenUser;  // the roots as they were given, for UnlockUserRoot
fs::path dataInFull;            // the data root named from the folder the program started in
int startFolderFd = -1;         // the folder the program was in, while it is in the one held
UserRootFault lost = UserRootFault::None;  // why the folder held, deleted, could not be made again

constexpr int kLockAttempts = 5;
constexpr useconds_t kLockRetryMicroseconds = 2000;

// The path named from the current folder; as it is when that cannot be told.
fs::path InFull(const fs::path& p) {
  std::error_code ec;
  fs::path full = fs::absolute(p, ec);
  return ec ? p : full;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens the folder and takes its lock: the descriptor, or -1 with the fault and `why`.
// On a file system without locks the folder is opened all the same: NoLock.
int OpenLocked(const fs::path& folder, UserRootFault& fault, std::string& why) {
  fault = UserRootFault::None;
  // Not handed to programs started from here (the opening program), which could outlive
  // this one and keep the lock.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = "cannot be opened for its lock (" + std::string(std::strerror(errno)) + ")";
    fault = UserRootFault::CannotOpen;
    return -1;
  }
  // Another program looking whether the folder is held (IsUserRootLocked) has it for an
  // instant: the lock is tried a few times before the folder is taken for another copy's.
  int result = 0;
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    if (attempt > 0) ::usleep(kLockRetryMicroseconds);
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) return fd;
    if (errno != EWOULDBLOCK) break;
  }
  const int err = errno;
  if (err == EWOULDBLOCK) {
    ::close(fd);
    why = "is in use by another copy of the game";
    fault = UserRootFault::InUse;
    return -1;
  }
  why = "cannot be locked (" + std::string(std::strerror(err)) + "); two copies of the game on it would lose saves";
  fault = UserRootFault::NoLock;
  return fd;
}

// Makes the folder open on fd the user root, reached through the descriptor: under a name
// no other program can change, or, where the system has no such names, as the current
// folder. Only when neither can be had does the folder's own name have to do.
void Hold(int fd) {
  if (heldFd >= 0) ::close(heldFd);
  heldFd = fd;
  const fs::path byFd = "/proc/self/fd/" + std::to_string(fd);
  struct stat locked {}, named {};
  const bool known = ::fstat(fd, &locked) == 0;
  if (known && ::stat(byFd.c_str(), &named) == 0 && SameFile(locked, named)) {
    SetFileRoots(givenData, byFd);
    return;
  }
  if (startFolderFd < 0) startFolderFd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!known || startFolderFd < 0 || ::fchdir(fd) != 0) {
    SetFileRoots(givenData, heldName);
    return;
  }
  SetFileRoots(dataInFull, ".");
}
}  // namespace

UserRootFault LockUserRoot(std::string& why) {
  if (heldFd >= 0) return UserRootFault::None;
  UserRootFault fault;
  const int fd = OpenLocked(UserRoot(), fault, why);
  if (fd < 0) return fault;
  givenData = DataRoot();
  givenUser = UserRoot();
  dataInFull = InFull(givenData);
  heldName = InFull(givenUser);
  Hold(fd);
  return fault;
}

void files_detail::KeepUserRootHeld() {
  lost = UserRootFault::None;
  struct stat st {};
  if (heldFd < 0 || ::fstat(heldFd, &st) != 0 || st.st_nlink != 0) return;
  // Deleted: made again under its name, as at the start, unless another copy holds
  // what stands there now.
  std::string why;
  lost = MakeUserRoot(heldName, dataInFull, why);
  if (lost != UserRootFault::None) return;
  const int fd = OpenLocked(heldName, lost, why);
  if (fd >= 0) {
    Hold(fd);
    lost = UserRootFault::None;
  }
}

UserRootFault UserRootLost() { return lost; }

void UnlockUserRoot() {
  if (heldFd < 0) return;
  if (startFolderFd >= 0) {
    const bool back = ::fchdir(startFolderFd) == 0;  // not when that folder is gone meanwhile
    static_cast<void>(back);
    ::close(startFolderFd);
    startFolderFd = -1;
  }
  SetFileRoots(givenData, givenUser);
  ::close(heldFd);
  heldFd = -1;
}

bool IsUserRootLocked(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  // A shared lock is refused while a program holds the folder's lock, and two programs
  // looking at once do not keep each other out.
  int result;
  while ((result = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
  }
  const bool held = result != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // lets go of the shared lock, if it was taken
  return held;
}
