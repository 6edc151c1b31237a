// Folders of the user root: making, removing and swapping them, for saving a slot whole.
#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace files_detail;

namespace {

// The existing entry of the user root a game path names (never the user root itself).
std::optional<fs::path> InUserRoot(const char* gamePath) {
  if (gamePath == nullptr) return std::nullopt;
  auto parts = SplitGamePath(gamePath);
  if (!parts || parts->empty()) return std::nullopt;
  return ResolveIn(Roots().second, *parts);
}

bool exchangeAvailable = true;
bool flushOn = true;
void (*stepHook)() = nullptr;

// Called before each change a swap or a recovery makes on disk.
void Step() {
  if (stepHook) stepHook();
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(p, ec));
}

// Removes the folder one entry at a time; true when it is gone (or was never there). A
// folder made read-only by its owner (a slot the player protected, now swapped out) is
// made writable for him first, so that it can be emptied. A folder another program holds
// is left whole, and so is every folder around it (ERROR_SHARING_VIOLATION).
bool RemoveTree(const fs::path& p) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(p, ec))) return true;
  if (IsDirectory(p)) {
    if (IsUserRootLocked(p)) {
      WriteRefused(ERROR_SHARING_VIOLATION);
      return false;
    }
    constexpr fs::perms kEmptying = fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec;
    if ((fs::status(p, ec).permissions() & kEmptying) != kEmptying) {
      Step();
      fs::permissions(p, kEmptying, fs::perm_options::add, ec);
    }
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    for (const fs::path& e : entries) {
      if (IsDirectory(e)) {
        if (!RemoveTree(e) && GetLastError() == ERROR_SHARING_VIOLATION) return false;
        continue;
      }
      Step();
      fs::remove(e, ec);
      FolderChanged(e);
    }
  }
  Step();
  fs::remove_all(p, ec);
  FolderChanged(p);
  return !ec;
}

// fsync of one file or folder. A file system that cannot flush a folder says EINVAL.
bool Flush(const fs::path& p, bool folder) {
  Step();
  if (!flushOn) return true;
  const int fd = ::open(p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || (folder && errno == EINVAL);
  ::close(fd);
  return ok;
}

// Every file of the folder, then the folder itself, on disk.
bool FlushTree(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    const bool folder = it->is_directory(kind);
    if (folder ? !FlushTree(it->path()) : !Flush(it->path(), false)) return false;
  }
  return !ec && Flush(dir, true);
}

bool Rename(const fs::path& from, const fs::path& to, unsigned flags) {
  Step();
  const bool renamed = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0;
  FolderChanged(from);
  FolderChanged(to);
  return renamed;
}

// The folder's rename or exchange made lasting. A failure here loses nothing that the
// next start cannot put right, so it is not reported.
void FlushParent(const fs::path& p) { Flush(p.parent_path(), true); }

// A failed write, noted for GetLastError.
bool Failed(int err) {
  WriteFailed(err);
  return false;
}
bool Refused(uint32_t code) {
  WriteRefused(code);
  return false;
}

fs::path Aside(const fs::path& target) {
  fs::path aside = target;
  aside += ".old";
  return aside;
}

}  // namespace

bool CreateGameFolder(const char* gamePath) {
  BeginWrite();
  if (gamePath == nullptr) return Failed(0);
  auto parts = SplitGamePath(gamePath);
  if (!parts || parts->empty()) return Failed(0);
  auto path = files_detail::UserPathFor(*parts);
  if (!path || !MakeUserParents(*path, *parts)) return Failed(0);
  // Not one another program holds: the save would be written into it.
  if (IsDirectory(*path) && IsUserRootLocked(*path)) return Refused(ERROR_SHARING_VIOLATION);
  std::error_code ec;
  fs::create_directory(*path, ec);
  FolderChanged(*path);
  return IsDirectory(*path) || Failed(ec.value());
}

bool RemoveGameFolder(const char* gamePath) {
  BeginWrite();
  if (gamePath == nullptr) return Failed(0);
  auto parts = SplitGamePath(gamePath);
  if (!parts || parts->empty()) return Failed(0);  // refused, or the game folder itself
  auto path = ResolveIn(Roots().second, *parts);
  if (!path) return true;  // nothing there
  return IsDirectory(*path) ? RemoveTree(*path) : Failed(ENOTDIR);
}

bool DeleteGameFile(const char* gamePath) {
  auto path = InUserRoot(gamePath);
  if (!path || IsDirectory(*path)) return false;
  std::error_code ec;
  const bool removed = fs::remove(*path, ec);
  FolderChanged(*path);
  return removed;
}

bool ReplaceGameFile(const char* fresh, const char* target) {
  BeginWrite();
  auto from = InUserRoot(fresh);
  if (!from || IsDirectory(*from) || target == nullptr) return Failed(0);
  auto targetParts = SplitGamePath(target);
  if (!targetParts || targetParts->empty()) return Failed(0);
  auto to = files_detail::UserPathFor(*targetParts);
  if (!to || !MakeUserParents(*to, *targetParts) || IsDirectory(*to)) return Failed(0);
  if (!Flush(*from, false) || !Rename(*from, *to, 0)) return Failed(errno);
  FlushParent(*to);
  return true;
}

bool ReplaceGameFolder(const char* fresh, const char* target) {
  BeginWrite();
  auto from = InUserRoot(fresh);
  if (!from || !IsDirectory(*from) || target == nullptr) return Failed(0);
  auto targetParts = SplitGamePath(target);
  if (!targetParts || targetParts->empty()) return Failed(0);
  auto to = files_detail::UserPathFor(*targetParts);
  if (!to || !MakeUserParents(*to, *targetParts)) return Failed(0);
  if (*from == *to) return true;
  // Neither folder, nor the old one's place aside, may be one another program holds: the
  // swap would carry it off and its contents would be removed as the old ones.
  for (const fs::path& p : {*from, *to, Aside(*to)})
    if (IsDirectory(p) && IsUserRootLocked(p)) return Refused(ERROR_SHARING_VIOLATION);

  if (!FlushTree(*from)) return Failed(errno);

  if (!IsDirectory(*to)) {
    // Nothing in the user root yet: one rename puts the folder in place.
    if (!Rename(*from, *to, RENAME_NOREPLACE)) {
      if (errno != EINVAL && errno != ENOSYS) return Failed(errno);
      if (!Rename(*from, *to, 0)) return Failed(errno);  // a file system without the flag
    }
    FlushParent(*to);
    return true;
  }
  // Swap the two folders in one step, then remove the old contents, now under `fresh`.
  // The new folder is in place from the swap on: old contents that will not go now are
  // left to RecoverGameFolder at the next start.
  if (exchangeAvailable) {
    if (Rename(*from, *to, RENAME_EXCHANGE)) {
      FlushParent(*to);
      RemoveTree(*from);
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return Failed(errno);
  }
  // A file system without the swap: move the old folder aside first, so that a failure in
  // between leaves either the old folder or the new one in place, never a mixture; a
  // program ended in between leaves both for RecoverGameFolder.
  const fs::path aside = Aside(*to);
  if (!RemoveTree(aside) || !Rename(*to, aside, 0)) return Failed(errno);
  if (!Rename(*from, *to, 0)) {
    const int err = errno;
    Rename(aside, *to, 0);
    return Failed(err);
  }
  FlushParent(*to);
  RemoveTree(aside);
  return true;
}

bool RecoverGameFolder(const char* fresh, const char* target, bool freshIsWhole) {
  BeginWrite();
  if (target == nullptr) return false;
  auto targetParts = SplitGamePath(target);
  if (!targetParts || targetParts->empty()) return false;
  auto to = files_detail::UserPathFor(*targetParts);
  if (!to) return false;
  const fs::path aside = Aside(*to);
  auto from = InUserRoot(fresh);
  if (from && !IsDirectory(*from)) from.reset();
  if (!IsDirectory(*to)) {
    if (from && freshIsWhole && !IsUserRootLocked(*from)) {
      if (!Rename(*from, *to, 0)) return false;
      from.reset();
      FlushParent(*to);
    } else if (IsDirectory(aside) && !IsUserRootLocked(aside)) {
      if (!Rename(aside, *to, 0)) return false;
      FlushParent(*to);
    }
  }
  const bool freshGone = !from || RemoveTree(*from);
  return RemoveTree(aside) && freshGone;
}

void SetFolderExchangeForTest(bool available) { exchangeAvailable = available; }
void SetFolderFlushForTest(bool flush) { flushOn = flush; }
void SetFolderStepHookForTest(void (*step)()) { stepHook = step; }
