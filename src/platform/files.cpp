// The KERNEL file calls over the game folder: open, read, write, seek, close.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;
using namespace files_detail;

namespace {

// Maps game file handles to host descriptors and carries out the file calls on them. OpenFile
// resolves a game path over the two roots, picks or prepares the host file, and registers the
// descriptor with its read and write rights; the other calls look the handle up and check it
// before touching the file. Writing happens only in the user root, so a file found in the data
// root is copied there first. The table is shared by all threads under a lock, while the last
// write error is kept per thread.
struct OpenGameFile {
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;
};

// Guards openFiles and nextHandle. Reads, writes and seeks run after it is released.
std::mutex tableLock;
std::map<HFILE, OpenGameFile> openFiles;
HFILE nextHandle = 1;  // handles are never reused, so a stale one cannot reach another file

// A stand-in for the handle an existence test opens and closes again.
constexpr HFILE kExistHandle = 0x7FFF;

// Fills only the caller's structure; lastError is set separately by the calls that write.
HFILE Fail(OFSTRUCT* of, uint16_t code) {
  of->nErrCode = code;
  return HFILE_ERROR;
}

// Calls that only read leave this alone, so the outcome of an earlier write can still be asked for
// after them.
thread_local uint32_t lastError = ERROR_SUCCESS;

uint16_t ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;  // a folder where a file should go, as Windows has it
    case EBUSY: return ERROR_BUSY;
    default: return ERROR_GEN_FAILURE;
  }
}

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  // With an error code the test does not throw: a path that cannot be looked at simply counts as
  // no regular file. Links are followed.
  return fs::is_regular_file(p, ec);
}

// Copies a file the data root holds into the user root, so that it can be written: 0, or
// what the system said of the failure (errno).
int CopyIntoUserRoot(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  // Reported even after a failed copy, which may have left a new entry behind.
  FolderChanged(to);
  return ec.value();
}

// The table takes over the descriptor, which stays open until _lclose or CloseAllGameFiles.
HFILE Register(int fd, bool canRead, bool canWrite) {
  std::lock_guard lock(tableLock);
  const HFILE h = nextHandle;
  // Wrapping to 1 keeps handles positive, apart from 0 and HFILE_ERROR.
  nextHandle = nextHandle == INT32_MAX - 1 ? 1 : nextHandle + 1;
  openFiles[h] = {fd, canRead, canWrite};
  return h;
}

// Returns a copy, so that a slow read or write does not hold up other threads at the lock.
std::optional<OpenGameFile> Lookup(HFILE h) {
  std::lock_guard lock(tableLock);
  auto it = openFiles.find(h);
  if (it == openFiles.end()) return std::nullopt;
  return it->second;
}

}  // namespace

uint32_t GetLastError() { return lastError; }

void files_detail::BeginWrite() {
  lastError = ERROR_SUCCESS;
  KeepUserRootHeld();
}
void files_detail::WriteFailed(int err) { lastError = err == 0 ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(err); }
void files_detail::WriteRefused(uint32_t code) { lastError = code; }

HFILE OpenFile(const char* gamePath, OFSTRUCT* of, uint32_t style) {
  OFSTRUCT scratch;
  if (of == nullptr) of = &scratch;
  *of = OFSTRUCT{};
  of->cBytes = sizeof(OFSTRUCT);
  if (gamePath == nullptr) return Fail(of, ERROR_INVALID_NAME);
  // The structure was just zeroed, so the last byte stays a terminator: of a 200-byte path 127
  // bytes are kept. The open itself uses the full path.
  std::strncpy(of->szPathName, gamePath, OFS_MAXPATHNAME - 1);

  auto parts = SplitGamePath(gamePath);
  if (!parts || parts->empty()) return Fail(of, ERROR_INVALID_NAME);
  const OneLook look;
  // OF_READ is 0 and cannot be tested for; reading is the absence of the writing bits. OF_EXIST
  // overrides them, so an existence test never prepares a write.
  const bool writes = (style & (OF_CREATE | OF_WRITE | OF_READWRITE)) != 0 && !(style & OF_EXIST);
  // Comes before the look-up, because it may make the user root again.
  if (writes) BeginWrite();
  // A failed open for writing is noted for GetLastError as well.
  const auto fail = [&](uint16_t code) {
    if (writes) lastError = code;
    return Fail(of, code);
  };
  const Entry entry = FindEntry(*parts);
  // A link out of its root opens nothing, in any mode.
  if (entry.what == Entry::Outside) return fail(ERROR_ACCESS_DENIED);
  const std::optional<fs::path> found = entry.what == Entry::Found ? std::optional(entry.path) : std::nullopt;
  const bool inUser = found && entry.inUserRoot;

  if (style & OF_EXIST) {
    // A folder or device under the name does not count as existing. No descriptor is opened for
    // the returned value.
    return found && IsRegularFile(*found) ? kExistHandle : Fail(of, ERROR_FILE_NOT_FOUND);
  }

  int flags = O_RDONLY;
  bool canRead = true, canWrite = false;
  fs::path target;
  // Creating takes precedence over the writing bits and needs no existing file. Nothing is copied
  // from the data root, since the old contents would be truncated anyway.
  if (style & OF_CREATE) {
    auto userPath = files_detail::UserPathFor(*parts);
    if (!userPath || !MakeUserParents(*userPath, *parts)) return fail(ERROR_PATH_NOT_FOUND);
    target = *userPath;
    flags = O_RDWR | O_CREAT | O_TRUNC;
    canWrite = true;
  } else if (style & (OF_WRITE | OF_READWRITE)) {
    if (!found) return fail(ERROR_FILE_NOT_FOUND);
    if (!IsRegularFile(*found)) return fail(ERROR_ACCESS_DENIED);
    if (inUser) {
      target = *found;
    } else {
      auto userPath = files_detail::UserPathFor(*parts);
      if (!userPath || !MakeUserParents(*userPath, *parts)) return fail(ERROR_ACCESS_DENIED);
      // The copy keeps the existing contents available to a caller that changes only part of the
      // file.
      if (const int err = CopyIntoUserRoot(*found, *userPath); err != 0) return fail(ErrorFromErrno(err));
      target = *userPath;
    }
    // OF_WRITE alone opens write-only, and _hread then refuses the handle.
    canRead = (style & OF_READWRITE) != 0;
    canWrite = true;
    flags = canRead ? O_RDWR : O_WRONLY;
  } else {
    if (!found) return fail(ERROR_FILE_NOT_FOUND);
    target = *found;
  }

  // Opened without waiting, so that a pipe with no writer under a file's name cannot hold
  // the game up; only a regular file is kept, and it is read and written as usual.
  const int fd = ::open(target.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  // Saved at once, before FolderChanged can overwrite errno.
  const int err = errno;
  if (flags & O_CREAT) FolderChanged(target);
  if (fd < 0) return fail(ErrorFromErrno(err));
  struct stat st {};
  const int status = ::fcntl(fd, F_GETFL);
  // The type is checked on the open descriptor, not the path, so the answer holds for the very
  // file that is kept. Blocking mode is restored here for the later reads and writes.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return fail(ERROR_ACCESS_DENIED);
  }
  return Register(fd, canRead, canWrite);
}

int32_t _hread(HFILE file, void* buffer, int32_t count) {
  auto f = Lookup(file);
  if (!f || !f->canRead || count < 0 || (buffer == nullptr && count > 0)) return HFILE_ERROR;
  auto* at = static_cast<char*>(buffer);
  int32_t total = 0;
  while (total < count) {
    const ssize_t n = ::read(f->fd, at + total, static_cast<size_t>(count - total));
    if (n < 0 && errno == EINTR) continue;
    // An error discards the count so far, unlike in _hwrite, which reports what it managed to
    // write.
    if (n < 0) return HFILE_ERROR;
    // End of file: asking for 256 bytes of a 100-byte file reads 100, then 0, and returns 100.
    if (n == 0) break;
    total += static_cast<int32_t>(n);
  }
  return total;
}

int32_t _hwrite(HFILE file, const void* buffer, int32_t count) {
  lastError = ERROR_SUCCESS;
  auto f = Lookup(file);
  if (!f || !f->canWrite || count < 0 || (buffer == nullptr && count > 0)) return HFILE_ERROR;
  const auto* at = static_cast<const char*>(buffer);
  int32_t total = 0;
  while (total < count) {
    const ssize_t n = ::write(f->fd, at + total, static_cast<size_t>(count - total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a full disk gives a short write
      lastError = n < 0 ? ErrorFromErrno(errno) : ERROR_DISK_FULL;
      // Callers must compare the result with count: if 600 of 1000 bytes fit, 600 is returned and
      // GetLastError gives ERROR_DISK_FULL.
      return total > 0 ? total : HFILE_ERROR;
    }
    total += static_cast<int32_t>(n);
  }
  return total;
}

int32_t _llseek(HFILE file, int32_t offset, int origin) {
  auto f = Lookup(file);
  if (!f) return HFILE_ERROR;
  off_t base = 0;
  if (origin == FILE_CURRENT) {
    base = ::lseek(f->fd, 0, SEEK_CUR);
  } else if (origin == FILE_END) {
    struct stat st {};
    base = ::fstat(f->fd, &st) == 0 ? st.st_size : -1;
  } else if (origin != FILE_BEGIN) {
    return HFILE_ERROR;
  }
  if (base < 0) return HFILE_ERROR;
  // The target is worked out and checked before the file is moved, so a rejected seek leaves the
  // position as it was. From the end of a 100-byte file, -30 gives 70 and -101 is refused.
  const off_t pos = base + offset;
  // The upper limit is there because the position is returned as an int32_t.
  if (pos < 0 || pos > INT32_MAX) return HFILE_ERROR;
  if (::lseek(f->fd, pos, SEEK_SET) != pos) return HFILE_ERROR;
  return static_cast<int32_t>(pos);
}

HFILE _lclose(HFILE file) {
  int fd;
  {
    std::lock_guard lock(tableLock);
    auto it = openFiles.find(file);
    if (it == openFiles.end()) return HFILE_ERROR;
    fd = it->second.fd;
    // The entry goes before the descriptor is closed, so a second close of the same handle finds
    // nothing and cannot hit a descriptor number the system has reused. The handle is gone even if
    // close reports an error.
    openFiles.erase(it);
  }
  return ::close(fd) == 0 ? 0 : HFILE_ERROR;
}

bool SetEndOfFile(HFILE file) {
  auto f = Lookup(file);
  if (!f || !f->canWrite) return false;
  const off_t at = ::lseek(f->fd, 0, SEEK_CUR);
  // At position 40 a 100-byte file is cut to 40 bytes; a position past the end lengthens the file
  // with zeros. The position itself does not move.
  return at >= 0 && ::ftruncate(f->fd, at) == 0;
}

void CloseAllGameFiles() {
  std::lock_guard lock(tableLock);
  for (auto& [h, f] : openFiles) ::close(f.fd);
  // nextHandle keeps counting, so the next file opened does not start again from the old handle
  // numbers.
  openFiles.clear();
}
