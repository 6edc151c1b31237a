// Mapping the game's paths onto the data root and the user root.
#include "platform/files.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;
using files_detail::Entry;

namespace {

std::mutex rootsLock;
fs::path dataRoot = ".";
fs::path userRoot = ".";

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Upper-cases the single-byte letters of a Shift-JIS name, leaving double-byte characters
// (whose second byte may look like a letter) as they are.
std::string FoldCase(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(b) && i + 1 < out.size()) {
      ++i;
    } else if (b >= 'a' && b <= 'z') {
      out[i] = static_cast<char>(b - 'a' + 'A');
    }
  }
  return out;
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// What a folder holds, by name without regard to case: for each folded name, its first
// spelling in byte order.
using Names = std::map<std::string, std::string, std::less<>>;

// A folder's names as they were read, with its stamp then: its FileVersion from one look
// at it, its identity and its last change. Every change of what a folder holds (an entry
// made, removed or renamed) sets both its times, so while one look shows the same stamp
// the names are those it held. Kept from the first look until
// the game changes the folder through this layer (FolderChanged), or until a look finds
// another stamp: a folder changed behind the game's back is read again then. `settled` is
// false when it was read so soon after the folder's last change that a further change in
// the same tick of the file system's clock could leave both times as they were: such a
// listing is read again at its next use, unless that use is in the call's look (OneLook)
// that read it.
struct Listing {
  fs::path folder;
  FileVersion stamp;
  bool settled = false;
  uint64_t look = 0;  // the look it was read in; 0: none
  Names names;
};
std::mutex listingsLock;
std::map<std::string, Listing, std::less<>> listings;  // by the folder's path
uint64_t folderReadings = 0;
std::atomic<uint64_t> looksBegun = 0;
thread_local uint64_t currentLook = 0;  // the look of the call this thread runs; 0: none
std::atomic<int64_t> timeResolutionForTest = 0;  // 0: as the file system shows them

int64_t Nanos(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileVersion VersionFrom(const struct stat& st) {
  return {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), Nanos(st.st_mtim), Nanos(st.st_ctim)};
}

// How long after a folder's last change its times may still be those of the next one. The
// kernel takes a change's time from its tick clock, which runs up to a tick behind, and a
// file system keeps it only to its own resolution, seen here in the zeros the times end
// in: whole seconds (two, as FAT keeps them) down to single nanoseconds. A remote file
// system takes the times from its own clock, which this one cannot know; its caching of
// names keeps it from seeing every change at once anyway.
int64_t TimeResolution(const FileVersion& s) {
  if (const int64_t r = timeResolutionForTest; r > 0) return r;
  static const int64_t tick = [] {
    timespec res{};
    return ::clock_getres(CLOCK_REALTIME_COARSE, &res) == 0 ? Nanos(res) : int64_t(10000000);
  }();
  constexpr int64_t kSecond = 1000000000;
  const int64_t fraction = (s.written_ns % kSecond) | (s.changed_ns % kSecond);
  int64_t kept = 1;
  while (kept < kSecond && fraction % (kept * 10) == 0) kept *= 10;
  if (kept == kSecond) kept = 2 * kSecond;
  return kept + tick;
}

std::optional<FileVersion> StampOf(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  FileVersion s = VersionFrom(st);
  if (const int64_t r = timeResolutionForTest; r > 0) {  // a file system that keeps its times no finer
    s.written_ns -= s.written_ns % r;
    s.changed_ns -= s.changed_ns % r;
  }
  return s;
}

// The names `dir` holds now, with its stamp from just before; nullopt when it cannot be
// read through.
std::optional<Listing> ReadListing(const fs::path& dir, const FileVersion& stamp) {
  ++folderReadings;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return std::nullopt;
  Listing listing{dir, stamp, Nanos(now) - std::min(stamp.written_ns, stamp.changed_ns) >= TimeResolution(stamp),
                  currentLook, {}};
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (entry == nullptr) break;
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    auto [at, added] = listing.names.try_emplace(FoldCase(name), name);
    if (!added && name < at->second) at->second = std::move(name);
  }
  const bool whole = errno == 0;
  ::closedir(folder);
  if (!whole) return std::nullopt;
  return listing;
}

// The name the listing of `dir` holds for `folded`, the folder read again unless its kept
// listing shows the folder's stamp and is settled or was read in this call's look. Nothing
// is kept of a folder that cannot be read.
std::optional<std::string> ListedMatch(const fs::path& dir, const std::string& folded) {
  const std::optional<FileVersion> stamp = StampOf(dir);
  std::lock_guard lock(listingsLock);
  auto it = listings.find(dir.native());
  const bool trusted = it != listings.end() && stamp && it->second.stamp == *stamp &&
                       (it->second.settled || (currentLook != 0 && it->second.look == currentLook));
  if (!trusted) {
    std::optional<Listing> fresh = stamp ? ReadListing(dir, *stamp) : std::nullopt;
    if (!fresh) {
      if (it != listings.end()) listings.erase(it);
      return std::nullopt;
    }
    it = listings.insert_or_assign(dir.native(), std::move(*fresh)).first;
  }
  auto found = it->second.names.find(folded);
  if (found == it->second.names.end()) return std::nullopt;
  return found->second;
}

// The entry of `dir` that is `part` without regard to case: the exact spelling when it is
// there, else the first matching name in byte order, so the choice never depends on the
// order the folder lists its entries in.
std::optional<std::string> MatchPart(const fs::path& dir, const std::string& part) {
  std::string spelt = dir.native();
  spelt += '/';
  spelt += part;
  struct stat st {};
  if (::lstat(spelt.c_str(), &st) == 0) return part;  // also a link to nothing
  return ListedMatch(dir, FoldCase(part));
}

bool IsLink(const fs::path& p) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(p, ec));
}

// True when `inner` is `outer` or lies inside it, both without links or dots.
bool Within(const fs::path& inner, const fs::path& outer) {
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Whether `at`, reached from `root` through a link, still lies inside it. `at` need not
// exist past its last existing part (a file about to be written).
bool StaysIn(const fs::path& root, const fs::path& at) {
  std::error_code ec;
  const fs::path home = fs::canonical(root, ec);
  if (ec) return false;
  const fs::path real = fs::weakly_canonical(at, ec);
  return !ec && Within(real, home);
}

// The parts under root: found, missing, or reached through a link that leads out of it.
Entry Resolve(const fs::path& root, const std::vector<std::string>& parts) {
  fs::path at = root;
  for (const auto& part : parts) {
    if (!IsDirectory(at)) return {};
    auto name = MatchPart(at, part);
    if (!name) return {};
    at /= *name;
    if (IsLink(at)) {
      std::error_code ec;
      if (!fs::exists(at, ec)) return {};  // a link to nothing
      if (!StaysIn(root, at)) return {Entry::Outside, {}, false};
    }
  }
  return {Entry::Found, at, false};
}

}  // namespace

namespace files_detail {

std::optional<std::vector<std::string>> SplitGamePath(std::string_view gamePath) {
  if (gamePath.empty()) return std::nullopt;
  if (gamePath[0] == '\\' || gamePath[0] == '/') return std::nullopt;  // absolute, or a share
  std::vector<std::string> parts;
  std::string part;
  auto finishPart = [&]() -> bool {
    if (part.empty() || part == ".") {
      part.clear();
      return true;
    }
    if (part.find_first_not_of('.') == std::string::npos) return false;  // "..", "..."
    parts.push_back(std::move(part));
    part.clear();
    return true;
  };
  for (size_t i = 0; i < gamePath.size(); ++i) {
    const char c = gamePath[i];
    const auto b = static_cast<unsigned char>(c);
    if (b == 0) return std::nullopt;
    if (IsLeadByte(b) && i + 1 < gamePath.size()) {
      part += c;
      part += gamePath[++i];
      continue;
    }
    if (c == ':') return std::nullopt;  // a drive letter, or a stream name
    if (c == '\\' || c == '/') {
      if (!finishPart()) return std::nullopt;
    } else {
      part += c;
    }
  }
  if (!finishPart()) return std::nullopt;
  return parts;
}

std::optional<fs::path> ResolveIn(const fs::path& root, const std::vector<std::string>& parts) {
  Entry e = Resolve(root, parts);
  if (e.what != Entry::Found) return std::nullopt;
  return std::move(e.path);
}

Entry FindEntry(const std::vector<std::string>& parts) {
  const auto [data, user] = Roots();
  Entry e = Resolve(user, parts);
  if (e.what != Entry::Missing) {
    e.inUserRoot = true;
    return e;
  }
  return Resolve(data, parts);
}

std::optional<fs::path> UserPathFor(const std::vector<std::string>& parts) {
  if (parts.empty()) return std::nullopt;
  const auto [data, user] = Roots();
  fs::path at = user;
  fs::path inData = data;
  bool dataFollows = true;  // the data root holds every part so far
  bool linked = false;      // a part of the user root on the way is a link
  for (const auto& part : parts) {
    std::string spelling = part;
    if (dataFollows) {
      auto d = IsDirectory(inData) ? MatchPart(inData, part) : std::nullopt;
      if (d) {
        inData /= *d;
        spelling = *d;
      } else {
        dataFollows = false;
      }
    }
    auto u = IsDirectory(at) ? MatchPart(at, part) : std::nullopt;
    at /= u ? *u : spelling;
    linked = linked || (u && IsLink(at));
  }
  if (linked && !StaysIn(user, at)) return std::nullopt;
  return at;
}

bool MakeUserParents(const fs::path& userPath, const std::vector<std::string>& parts) {
  const fs::path parent = userPath.parent_path();
  if (IsDirectory(parent)) return true;
  // The folder is part of the game folder when the data root has it: make it in the user root.
  const std::vector<std::string> parentParts(parts.begin(), parts.end() - 1);
  auto inData = ResolveIn(Roots().first, parentParts);
  if (!inData || !IsDirectory(*inData)) return false;
  // The first folder on the way that is missing: it and the ones inside it are made.
  fs::path made = parent;
  while (made.has_relative_path() && !IsDirectory(made.parent_path())) made = made.parent_path();
  std::error_code ec;
  fs::create_directories(parent, ec);
  FolderChanged(made);
  return IsDirectory(parent);
}

void FolderChanged(const fs::path& entry) {
  std::lock_guard lock(listingsLock);
  const fs::path holder = entry.parent_path();
  std::erase_if(listings, [&](const auto& kept) {
    const fs::path& folder = kept.second.folder;
    return folder == holder || Within(folder, entry);
  });
}

uint64_t FolderReadings() {
  std::lock_guard lock(listingsLock);
  return folderReadings;
}

OneLook::OneLook() : outermost_(currentLook == 0) {
  if (outermost_) currentLook = ++looksBegun;
}
OneLook::~OneLook() {
  if (outermost_) currentLook = 0;
}

void SetFolderTimeResolutionForTest(int64_t ns) {
  std::lock_guard lock(listingsLock);
  timeResolutionForTest = ns;
  listings.clear();
}

std::pair<fs::path, fs::path> Roots() {
  std::lock_guard lock(rootsLock);
  return {dataRoot, userRoot};
}

}  // namespace files_detail

using namespace files_detail;

namespace {
// A root in one form however it was spelt ("saves/", "./saves", "saves//"), so that the
// paths built on it name each folder alike: "." parts, doubled and trailing slashes dropped.
fs::path NormalRoot(const fs::path& root) {
  fs::path out;
  for (const fs::path& part : root)
    if (!part.empty() && part != ".") out /= part;
  return out.empty() ? fs::path(".") : out;
}
}  // namespace

void SetFileRoots(const fs::path& data, const fs::path& user) {
  {
    std::lock_guard lock(listingsLock);
    listings.clear();
  }
  std::lock_guard lock(rootsLock);
  dataRoot = NormalRoot(data);
  userRoot = NormalRoot(user);
}

const fs::path& DataRoot() { return dataRoot; }
const fs::path& UserRoot() { return userRoot; }

fs::path DefaultDataRoot() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path(ec) : exe.parent_path()) / "game";
}

std::optional<fs::path> DefaultUserRoot(std::string_view name) {
  auto absolute = [](const char* v) -> std::optional<fs::path> {
    if (v == nullptr || fs::path(v).is_relative()) return std::nullopt;  // also unset or empty
    return fs::path(v);
  };
  if (auto base = absolute(std::getenv("XDG_DATA_HOME"))) return *base / name;
  auto home = absolute(std::getenv("HOME"));
  if (!home) {
    const passwd* pw = ::getpwuid(::getuid());
    if (pw != nullptr) home = absolute(pw->pw_dir);
  }
  if (!home) return std::nullopt;
  return *home / ".local" / "share" / name;
}

UserRootFault MakeUserRoot(const fs::path& user, const fs::path& data, std::string& why) {
  std::error_code ec;
  const fs::path inData = fs::canonical(data, ec);
  fs::path at = fs::absolute(user, ec);
  if (!ec) at = fs::weakly_canonical(at, ec);
  if (ec) {
    why = "cannot be found (" + ec.message() + ")";
    return UserRootFault::NotFound;
  }
  // Nothing is ever written into the data root.
  if (!inData.empty() && Within(at, inData)) {
    why = "is the data folder or lies inside it";
    return UserRootFault::InsideData;
  }
  if (IsLink(at) && !fs::exists(at, ec)) {
    why = "is a link to nothing";
    return UserRootFault::LinkToNothing;
  }
  fs::create_directories(at, ec);
  if (!IsDirectory(at)) {
    if (Exists(at)) {
      why = "is not a folder";
      return UserRootFault::NotAFolder;
    }
    why = "cannot be made (" + ec.message() + ")";
    return UserRootFault::CannotMake;
  }
  if (::access(at.c_str(), W_OK | X_OK) != 0) {
    why = std::string("cannot be written in (") + std::strerror(errno) + ")";
    return UserRootFault::ReadOnly;
  }
  return UserRootFault::None;
}

bool IsGamePathSafe(std::string_view gamePath) { return SplitGamePath(gamePath).has_value(); }

std::optional<fs::path> FindGameFile(std::string_view gamePath) {
  auto parts = SplitGamePath(gamePath);
  if (!parts) return std::nullopt;
  Entry e = FindEntry(*parts);
  if (e.what != Entry::Found) return std::nullopt;
  return std::move(e.path);
}

GameFileInfo InspectGameFile(std::string_view gamePath) {
  auto parts = SplitGamePath(gamePath);
  if (!parts) return {GameFileKind::Outside, 0, false};
  const Entry e = FindEntry(*parts);
  GameFileInfo info;
  info.inUserRoot = e.inUserRoot;
  if (e.what == Entry::Outside) info.kind = GameFileKind::Outside;
  struct stat st {};
  if (e.what != Entry::Found || ::stat(e.path.c_str(), &st) != 0) return info;
  if (S_ISREG(st.st_mode)) {
    info.kind = GameFileKind::File;
    info.size = uint64_t(st.st_size);
  } else {
    info.kind = S_ISDIR(st.st_mode) ? GameFileKind::Folder : GameFileKind::Other;
  }
  return info;
}

std::optional<fs::path> UserPathFor(std::string_view gamePath) {
  auto parts = SplitGamePath(gamePath);
  if (!parts) return std::nullopt;
  return files_detail::UserPathFor(*parts);
}

std::optional<FileVersion> VersionOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return VersionFrom(st);
}
