// Folders of the user root: making, removing and swapping them, for saving a slot whole.
#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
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

// A failed write, noted for GetLastError.
bool Failed(int err) {
  WriteFailed(err);
  return false;
}
bool Refused(uint32_t code) {
  WriteRefused(code);
  return false;
}

// A tree of folders and files looked through before anything of it is moved or removed.
class Tree {
 public:
  // Looks through the tree at `p`, links not followed, noting each entry, each folder after
  // what it holds (the order they go in). A folder made unreadable by its owner (a slot the
  // player protected, now swapped out) is opened to him first, so that it can be looked into
  // and emptied. False, with ERROR_SHARING_VIOLATION, when the tree is, or holds at any
  // depth, a folder another running program holds as its user root: what was opened to
  // look is shut again and nothing else has changed.
  bool List(const fs::path& p) {
    root_ = p;
    entries_.clear();
    if (Walk(p)) return true;
    Shut();
    return false;
  }
  // Removes what was listed, from where the tree stands now (renamed since, or where it
  // was); true when it is gone.
  bool Remove(const fs::path& now) {
    std::error_code ec;
    for (const fs::path& e : entries_) {
      const fs::path at = e == root_ ? now : now / e.lexically_relative(root_);
      Step();
      fs::remove(at, ec);
      FolderChanged(at);
    }
    opened_.clear();
    return !fs::exists(fs::symlink_status(now, ec));
  }
  // The folders opened to look get back the rights they had.
  void Shut() {
    std::error_code ec;
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) fs::permissions(it->first, it->second, ec);
    opened_.clear();
  }

 private:
  bool Walk(const fs::path& p) {
    std::error_code ec;
    if (IsDirectory(p)) {
      if (IsUserRootLocked(p)) return Refused(ERROR_SHARING_VIOLATION);
      constexpr fs::perms kEmptying = fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec;
      const fs::perms was = fs::status(p, ec).permissions();
      if (!ec && (was & kEmptying) != kEmptying) {
        Step();
        fs::permissions(p, kEmptying, fs::perm_options::add, ec);
        opened_.emplace_back(p, was);
      }
      for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
        if (!Walk(it->path())) return false;
    }
    entries_.push_back(p);
    return true;
  }

  fs::path root_;
  std::vector<fs::path> entries_;
  std::vector<std::pair<fs::path, fs::perms>> opened_;
};

// Whether nothing in the tree at `p` is held by another program (see Tree::List).
bool HoldsNoHeldFolder(const fs::path& p) {
  Tree tree;
  if (!tree.List(p)) return false;
  tree.Shut();
  return true;
}

// Removes the tree one entry at a time; true when it is gone (or was never there). A tree
// that holds a folder another program holds is looked through first and left whole, not an
// entry of it removed (ERROR_SHARING_VIOLATION).
bool RemoveTree(const fs::path& p) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(p, ec))) return true;
  Tree tree;
  return tree.List(p) && tree.Remove(p);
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

// Every file of the folder, then the folder itself, on disk. False with the sharing
// violation, before anything is flushed, when the folder or one inside it is held by another
// program.
bool FlushTree(const fs::path& dir) {
  if (IsUserRootLocked(dir)) return Refused(ERROR_SHARING_VIOLATION);
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_directory(kind)) {
      files.push_back(it->path());
    } else if (!FlushTree(it->path())) {
      return false;
    }
  }
  if (ec) return Failed(ec.value());
  for (const fs::path& f : files)
    if (!Flush(f, false)) return Failed(errno);
  return Flush(dir, true) || Failed(errno);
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

// Where the swap of a file system without the exchange moves the old folder: beside the
// new one, under a name of the game's own.
fs::path Aside(const fs::path& fresh) {
  fs::path aside = fresh;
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
  // Only a file is replaced: a folder, a link or anything else of the user's in its place
  // stays as it is.
  const GameFileInfo there = InspectGameFile(target);
  if (there.inUserRoot && there.kind == GameFileKind::Outside) return Refused(ERROR_ALREADY_EXISTS);
  auto to = files_detail::UserPathFor(*targetParts);
  if (!to || !MakeUserParents(*to, *targetParts)) return Failed(0);
  std::error_code ec;
  const fs::file_status kind = fs::symlink_status(*to, ec);
  if (fs::exists(kind) && !fs::is_regular_file(kind)) return Refused(ERROR_ALREADY_EXISTS);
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
  // Neither folder, nor the old one's place aside, may hold at any depth a folder another
  // program holds: the swap would carry it off and it would be removed with the old contents.
  // The old folder is looked through once, for that and for its removal.
  const fs::path aside = Aside(*from);
  Tree old;
  if (!old.List(*to)) return false;
  if (!HoldsNoHeldFolder(aside) || !FlushTree(*from)) {
    old.Shut();
    return false;
  }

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
      old.Remove(*from);
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
      const int err = errno;
      old.Shut();
      return Failed(err);
    }
  }
  // A file system without the swap: move the old folder aside first, so that a failure in
  // between leaves either the old folder or the new one in place, never a mixture; a
  // program ended in between leaves both for RecoverGameFolder.
  if (!RemoveTree(aside) || !Rename(*to, aside, 0)) {
    const int err = errno;
    old.Shut();
    return Failed(err);
  }
  if (!Rename(*from, *to, 0)) {
    const int err = errno;
    Rename(aside, *to, 0);
    old.Shut();
    return Failed(err);
  }
  FlushParent(*to);
  old.Remove(aside);
  return true;
}

bool RecoverGameFolder(const char* fresh, const char* target, bool freshIsWhole) {
  BeginWrite();
  if (target == nullptr || fresh == nullptr) return false;
  auto targetParts = SplitGamePath(target), freshParts = SplitGamePath(fresh);
  if (!targetParts || targetParts->empty() || !freshParts || freshParts->empty()) return false;
  auto to = files_detail::UserPathFor(*targetParts);
  auto freshPlace = files_detail::UserPathFor(*freshParts);
  if (!to || !freshPlace) return false;
  const fs::path aside = Aside(*freshPlace);
  auto from = InUserRoot(fresh);
  if (from && !IsDirectory(*from)) from.reset();
  // Nothing moves or goes while either leftover holds a folder another program holds.
  if ((from && !HoldsNoHeldFolder(*from)) || !HoldsNoHeldFolder(aside)) return false;
  if (!IsDirectory(*to)) {
    if (from && freshIsWhole) {
      if (!Rename(*from, *to, 0)) return false;
      from.reset();
      FlushParent(*to);
    } else if (IsDirectory(aside)) {
      if (!Rename(aside, *to, 0)) return false;
      FlushParent(*to);
    }
  }
  const bool freshGone = !from || RemoveTree(*from);
  return RemoveTree(aside) && freshGone;
}

bool IsMarkedGameFolder(const char* gamePath, const char* mark) {
  auto path = InUserRoot(gamePath);
  if (!path || !IsDirectory(*path) || mark == nullptr) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(*path / mark, ec));
}

bool MakeMarkedGameFolder(const char* gamePath, const char* mark, bool* made) {
  BeginWrite();
  if (made) *made = false;
  if (gamePath == nullptr || mark == nullptr) return Failed(0);
  auto parts = SplitGamePath(gamePath);
  if (!parts || parts->empty()) return Failed(0);
  auto path = files_detail::UserPathFor(*parts);
  if (!path || !MakeUserParents(*path, *parts)) return Failed(0);
  const fs::path marked = *path / mark;
  std::error_code ec;
  bool madeNow = false;
  if (IsDirectory(*path)) {
    if (IsUserRootLocked(*path)) return Refused(ERROR_SHARING_VIOLATION);
    if (fs::is_regular_file(fs::symlink_status(marked, ec))) return true;
    // An empty one was left between its making and its mark; anything else is not ours.
    if (!fs::is_empty(*path, ec) || ec) return Refused(ERROR_ALREADY_EXISTS);
  } else if (fs::exists(fs::symlink_status(*path, ec))) {
    return Refused(ERROR_ALREADY_EXISTS);
  } else {
    Step();
    madeNow = ::mkdir(path->c_str(), 0777) == 0;
    const int err = errno;
    FolderChanged(*path);
    if (!madeNow) return Failed(err);
  }
  // The mark is an empty file: it takes no room on a disk that is full.
  Step();
  const int fd = ::open(marked.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  const int err = errno;
  FolderChanged(marked);
  if (fd < 0) {
    if (madeNow) ::rmdir(path->c_str());
    FolderChanged(*path);
    return Failed(err);
  }
  ::close(fd);
  if (made) *made = madeNow;
  return true;
}

bool RemoveMarkedGameFolder(const char* gamePath, const char* mark) {
  BeginWrite();
  auto path = InUserRoot(gamePath);
  if (!path) return true;  // nothing there
  if (!IsDirectory(*path) || mark == nullptr) return false;
  if (IsUserRootLocked(*path)) return Refused(ERROR_SHARING_VIOLATION);
  // The system removes a folder only when it is empty: the mark goes first, and comes back
  // when anything else is left in the folder, which then stays as it is.
  const fs::path marked = *path / mark;
  std::error_code ec;
  const fs::file_status kind = fs::symlink_status(marked, ec);
  if (fs::exists(kind) && !fs::is_regular_file(kind)) return false;
  const bool hadMark = fs::exists(kind);
  if (hadMark) {
    Step();
    fs::remove(marked, ec);
  }
  Step();
  const bool removed = ::rmdir(path->c_str()) == 0;
  if (!removed && hadMark) {
    const int fd = ::open(marked.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
  FolderChanged(*path);
  return removed;
}

void SetFolderExchangeForTest(bool available) { exchangeAvailable = available; }
void SetFolderFlushForTest(bool flush) { flushOn = flush; }
void SetFolderStepHookForTest(void (*step)()) { stepHook = step; }
