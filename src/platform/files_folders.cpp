// Folders of the user root: making, removing and swapping them, for saving a slot whole.
#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <system_error>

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

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(p, ec));
}

bool RemoveTree(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
  return !ec;
}

}  // namespace

bool CreateGameFolder(const char* gamePath) {
  if (gamePath == nullptr) return false;
  auto parts = SplitGamePath(gamePath);
  if (!parts || parts->empty()) return false;
  auto path = files_detail::UserPathFor(*parts);
  if (!path || !MakeUserParents(*path, *parts)) return false;
  std::error_code ec;
  fs::create_directory(*path, ec);
  return IsDirectory(*path);
}

bool RemoveGameFolder(const char* gamePath) {
  if (gamePath == nullptr) return false;
  auto parts = SplitGamePath(gamePath);
  if (!parts || parts->empty()) return false;  // refused, or the game folder itself
  auto path = ResolveIn(Roots().second, *parts);
  if (!path) return true;  // nothing there
  return IsDirectory(*path) && RemoveTree(*path);
}

bool DeleteGameFile(const char* gamePath) {
  auto path = InUserRoot(gamePath);
  if (!path || IsDirectory(*path)) return false;
  std::error_code ec;
  return fs::remove(*path, ec);
}

bool ReplaceGameFolder(const char* fresh, const char* target) {
  auto from = InUserRoot(fresh);
  if (!from || !IsDirectory(*from) || target == nullptr) return false;
  auto targetParts = SplitGamePath(target);
  if (!targetParts || targetParts->empty()) return false;
  auto to = files_detail::UserPathFor(*targetParts);
  if (!to || !MakeUserParents(*to, *targetParts)) return false;
  if (*from == *to) return true;

  if (!IsDirectory(*to)) {
    // Nothing in the user root yet: one rename puts the folder in place.
    return ::renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) == 0;
  }
  // Swap the two folders in one step, then remove the old contents, now under `fresh`.
  if (::renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_EXCHANGE) == 0)
    return RemoveTree(*from);
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the swap: move the old folder aside first, so that a failure in
  // between leaves either the old folder or the new one in place, never a mixture.
  fs::path aside = *to;
  aside += ".old";
  if (!RemoveTree(aside) || ::rename(to->c_str(), aside.c_str()) != 0) return false;
  if (::rename(from->c_str(), to->c_str()) != 0) {
    ::rename(aside.c_str(), to->c_str());
    return false;
  }
  return RemoveTree(aside);
}
