// The game's files: its DOS-style paths (".\MAP\MAP000.BMP") over two folders on the host,
// and the KERNEL file calls it reads and writes them with.
//
// A game path is relative: backslashes (or slashes) separate its parts, a leading ".\" is
// the game folder, and every part is matched without regard to case. Paths are Shift-JIS
// bytes, so the second byte of a double-byte character is never taken for a separator.
// A path that could leave the game folder (an absolute path, a drive letter, a "..") is
// refused, and so is a symbolic link that leads out of the root it lies in.
//
// Two roots make the game folder: the data root, never written, and the user root, where
// every write goes and which is read first when it holds the file. Both may be one folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ---- The roots --------------------------------------------------------------------------
// Sets both roots (they may be the same folder). Neither is created; each is kept in one
// form, its "." parts and doubled or trailing slashes dropped.
void SetFileRoots(const std::filesystem::path& dataRoot, const std::filesystem::path& userRoot);
const std::filesystem::path& DataRoot();
const std::filesystem::path& UserRoot();
// The data root when none is given: "game" beside the executable.
std::filesystem::path DefaultDataRoot();
// The user root when none is given: the folder `name` under $XDG_DATA_HOME, or under
// ~/.local/share when that variable is unset, empty or relative. nullopt when there is no
// home folder to put it in.
std::optional<std::filesystem::path> DefaultUserRoot(std::string_view name);
// What keeps a user root from being used.
enum class UserRootFault : uint8_t {
  None,
  NoHome,         // none was given and there is no home folder to put it in
  NotFound,       // its path cannot be followed
  InsideData,     // it is the data root or lies inside it
  CannotMake,     // it is missing and cannot be made
  NotAFolder,     // a file stands in its place
  LinkToNothing,  // a link to nothing stands in its place
  ReadOnly,       // this program cannot write in it
  CannotOpen,     // it cannot be opened to be locked
  InUse,          // another running program holds its lock
  NoLock,         // its file system cannot lock it: the game goes on unlocked
  InsideSlot,     // it is a slot folder of a save folder, or lies inside one
  HoldsAnother,   // a slot's place in it holds the user root of another running program
};
// Readies the user root for the game: it is made, with its parents, when missing, and must
// then be a folder this program can write in. It may not be the data root nor lie inside
// it. On failure `why` says what is wrong (in a few words after the folder's name).
UserRootFault MakeUserRoot(const std::filesystem::path& userRoot, const std::filesystem::path& dataRoot,
                           std::string& why);

// A user root is used by one running program at a time. The folder itself is locked, from
// LockUserRoot to the program's end, however it ends: the system lets go of it with the
// program. From then on the user root is reached through the locked folder's descriptor,
// never again by its name, so that whatever is renamed, removed or re-pointed on the way,
// this program writes only in the folder it holds: as /proc/self/fd/N, or, where the system
// has no such names, as the current folder ("."), the program having moved into the folder
// it holds (the data root is then named in full). Nothing is written for the lock. None
// when held (also when already held); InUse or CannotOpen (with `why`) when not. On a file
// system without locks the folder is held all the same, unlocked: NoLock, with `why`.
UserRootFault LockUserRoot(std::string& why);
// Lets go of the lock, the roots named again as they were given and the program back in
// the folder it was in (for tests).
void UnlockUserRoot();
// True when a running program holds the lock of this folder as LockUserRoot takes it
// (this one too, for the folder it holds); false when none does, or the folder cannot be
// opened. Told by the lock itself, with or without /proc: taken shared without waiting and
// let go at once, so a program taking the lock in that instant only waits a moment for it.
bool IsUserRootLocked(const std::filesystem::path& folder);
// What kept the last write from making the user root again after it was deleted (another
// program holds what now stands under its name: InUse; a link to nothing: LinkToNothing...);
// None while the folder held is there, or was made again.
UserRootFault UserRootLost();

// True when the path stays inside the game folder (no absolute path, drive, ".." or ':').
bool IsGamePathSafe(std::string_view gamePath);

// The host file a read of the game path finds: the user root's if it has one, else the
// data root's; nullopt when neither holds it or the path is refused. A link of the user
// root that leads out of it is refused, and the data root's copy does not show through it.
std::optional<std::filesystem::path> FindGameFile(std::string_view gamePath);

// What a read of the game path would find, looked at without opening anything, so that
// a pipe or a device under a file's name holds nothing up.
enum class GameFileKind : uint8_t {
  Missing,  // neither root has it
  File,     // a regular file
  Folder,
  Other,    // a pipe, a socket, a device
  Outside,  // a link that leads out of its root, or a path that could leave the game folder
};
struct GameFileInfo {
  GameFileKind kind = GameFileKind::Missing;
  uint64_t size = 0;        // of a file, in bytes
  bool inUserRoot = false;  // the user root holds it (whatever it is)
};
GameFileInfo InspectGameFile(std::string_view gamePath);

// Where a write of the game path goes: inside the user root, its existing parts matched
// without regard to case and the missing ones spelt as the data root (or the game) spells
// them. nullopt when the path is refused, leads out of the user root through a link, or
// is the game folder itself.
std::optional<std::filesystem::path> UserPathFor(std::string_view gamePath);

// ---- Files read once ----------------------------------------------------------------------
// A host file as it was when read: which file it is, its size and the times it was
// written and changed.
struct FileVersion {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t written_ns = 0, changed_ns = 0;
  bool operator==(const FileVersion&) const = default;
};
// nullopt when the file cannot be looked at.
std::optional<FileVersion> VersionOf(const std::filesystem::path& file);

// What the game makes of host files (a picture, a clip's length), each kept until its file
// is rewritten; what make throws reaches the caller and nothing is kept.
template <class T>
class FileCache {
 public:
  template <class Make>
  T Get(const std::filesystem::path& file, Make&& make) {
    const std::optional<FileVersion> version = VersionOf(file);
    if (!version) return make(file);
    if (auto it = kept_.find(file.native()); it != kept_.end() && it->second.first == *version)
      return it->second.second;
    T value = make(file);
    kept_.insert_or_assign(file.native(), std::pair<FileVersion, T>(*version, value));
    return value;
  }

 private:
  std::map<std::string, std::pair<FileVersion, T>, std::less<>> kept_;  // by the file's path as spelt
};

// ---- KERNEL file calls ------------------------------------------------------------------
using HFILE = int32_t;
inline constexpr HFILE HFILE_ERROR = -1;

inline constexpr uint32_t OF_READ = 0x0000;
inline constexpr uint32_t OF_WRITE = 0x0001;
inline constexpr uint32_t OF_READWRITE = 0x0002;
inline constexpr uint32_t OF_CREATE = 0x1000;
inline constexpr uint32_t OF_PROMPT = 0x2000;  // the game asks the player itself; the open just fails
inline constexpr uint32_t OF_EXIST = 0x4000;

inline constexpr int FILE_BEGIN = 0;
inline constexpr int FILE_CURRENT = 1;
inline constexpr int FILE_END = 2;

inline constexpr int OFS_MAXPATHNAME = 128;

// Error codes left in OFSTRUCT::nErrCode by a failed open, and by GetLastError.
inline constexpr uint16_t ERROR_SUCCESS = 0;
inline constexpr uint16_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint16_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr uint16_t ERROR_ACCESS_DENIED = 5;       // the system's rights keep this program out
inline constexpr uint16_t ERROR_WRITE_PROTECT = 19;      // a read-only disk, or a file the system keeps from change
inline constexpr uint16_t ERROR_GEN_FAILURE = 31;        // the system failed for another reason (an I/O error...)
inline constexpr uint16_t ERROR_SHARING_VIOLATION = 32;  // a folder another running program holds as its user root
inline constexpr uint16_t ERROR_DISK_FULL = 112;         // no room left on the disk (or in the user's quota)
inline constexpr uint16_t ERROR_INVALID_NAME = 123;
inline constexpr uint16_t ERROR_BUSY = 170;  // the system is using the entry (a mount point, say)
inline constexpr uint16_t ERROR_ALREADY_EXISTS = 183;  // a folder, a link... where a file should go

// What became of this thread's last call that writes (OpenFile for writing or creating,
// _hwrite, CreateGameFolder, RemoveGameFolder, ReplaceGameFolder, ReplaceGameFile...):
// ERROR_SUCCESS when it did what it was asked, else why not (ERROR_PATH_NOT_FOUND where the
// system said nothing).
uint32_t GetLastError();

struct OFSTRUCT {
  uint8_t cBytes = 0;
  uint8_t fFixedDisk = 0;
  uint16_t nErrCode = 0;
  uint16_t Reserved1 = 0;
  uint16_t Reserved2 = 0;
  char szPathName[OFS_MAXPATHNAME] = {};  // the game path that was opened, cut to fit
};

// Opens a game file. OF_READ (the default) reads an existing file; OF_WRITE and OF_READWRITE
// open an existing file for writing (a file that only the data root holds is first copied
// into the user root); OF_CREATE creates or truncates the file in the user root, for reading
// and writing; OF_EXIST only tests that the file exists and returns a non-error value.
// OF_PROMPT changes nothing here. Only a regular file opens, and the open never waits (on a
// pipe with no writer, say). Returns HFILE_ERROR on failure, with of->nErrCode set.
HFILE OpenFile(const char* gamePath, OFSTRUCT* of, uint32_t style);

// Reads up to count bytes; fewer at the end of the file. HFILE_ERROR on a bad handle,
// a negative count, a handle not open for reading or a failed read.
int32_t _hread(HFILE file, void* buffer, int32_t count);
// Writes count bytes (0 writes nothing). Returns the bytes written (fewer when the disk is
// full) or HFILE_ERROR on a bad handle, a negative count or a handle not open for writing.
int32_t _hwrite(HFILE file, const void* buffer, int32_t count);
// Moves the file position; a position past the end is allowed (a later write fills the gap
// with zeros), before the start is an error. Returns the new position or HFILE_ERROR.
int32_t _llseek(HFILE file, int32_t offset, int origin);
// Closes the file: 0, or HFILE_ERROR for a handle that is not open.
HFILE _lclose(HFILE file);
// Ends the file at its position: what lay beyond it is gone. True when done.
bool SetEndOfFile(HFILE file);

// ---- Folders and files, for saving them whole -------------------------------------------
// All of these work in the user root only and return true on success. None of them makes,
// moves or removes a folder another running program holds as its user root (a copy of the
// game started in a slot's place), nor a folder holding one at any depth: each looks
// through the whole tree first and then changes nothing at all (ERROR_SHARING_VIOLATION).

// Makes the folder (its parent must exist in the user root or the data root). True also
// when it already exists in the user root.
bool CreateGameFolder(const char* gamePath);
// Removes the folder and everything in it from the user root, also when it or a folder in
// it is read-only for its owner. True when it is gone.
bool RemoveGameFolder(const char* gamePath);
// Whether the folder is one of the user root, not a link, holding the regular file `mark`.
bool IsMarkedGameFolder(const char* gamePath, const char* mark);
// Makes the folder with the empty file `mark` in it, unless a folder so marked is there
// already; an empty one is taken and marked. True when the marked folder is there; `made`,
// when given, says whether this call made it. Anything else under its name (a folder holding
// other things, a file, a link) stays as it is: ERROR_ALREADY_EXISTS.
bool MakeMarkedGameFolder(const char* gamePath, const char* mark, bool* made = nullptr);
// Removes the folder when it holds nothing but the regular file `mark`, or nothing at all
// (a folder of the game's own, done with): true when it is gone, or was never there. One
// that holds anything else is left as it is.
bool RemoveMarkedGameFolder(const char* gamePath, const char* mark);
// Deletes one file from the user root.
bool DeleteGameFile(const char* gamePath);
// Puts the file `fresh` in the place of the file `target` in one step, `fresh` flushed to
// disk first: afterwards `target` holds what `fresh` held and `fresh` is gone; until then
// `target` is as it was. `target` need not exist yet; when a folder, a link or anything but
// a file stands in its place, that stays as it is (ERROR_ALREADY_EXISTS).
bool ReplaceGameFile(const char* fresh, const char* target);
// Puts the folder `fresh` in the place of the folder `target` in one step: afterwards
// `target` holds what `fresh` held, the old contents are removed and `fresh` is gone. At no
// moment does `target` hold a mixture. `target` need not exist yet. Every file of `fresh`
// and `fresh` itself are flushed to disk before the swap. Where the file system cannot
// swap two folders, the old one is first renamed aside to `fresh` + ".old". True once the
// new folder is in place, even when the old contents could not all be removed: they stay
// under `fresh` or the ".old" name for RecoverGameFolder.
bool ReplaceGameFolder(const char* fresh, const char* target);
// Puts right what a swap cut off by the program's end left behind. When `target` is in the
// user root, the leftovers (`fresh`, `fresh` + ".old") are removed. When it is missing,
// `fresh` takes its place if `freshIsWhole`, else the ".old" folder comes back; whatever
// is left over is removed. True when nothing is left to put right.
bool RecoverGameFolder(const char* fresh, const char* target, bool freshIsWhole);
// For tests: false makes the folder swap take the two renames of a file system without
// the exchange; `step`, when set, is called before each change the swap makes on disk;
// false for `flush` skips the fsync calls (a killed process loses no written data).
void SetFolderExchangeForTest(bool available);
void SetFolderFlushForTest(bool flush);
void SetFolderStepHookForTest(void (*step)());

// Closes every open file (for tests and shutdown).
void CloseAllGameFiles();

// ---- Inside the file layer ----------------------------------------------------------------
namespace files_detail {
// The parts of a game path, "." and empty parts dropped; nullopt when the path is refused.
std::optional<std::vector<std::string>> SplitGamePath(std::string_view gamePath);
// The existing entry the parts name under root, each part matched without regard to case;
// nullopt also when a link on the way leads out of the root.
std::optional<std::filesystem::path> ResolveIn(const std::filesystem::path& root,
                                               const std::vector<std::string>& parts);
// What a read of the parts finds: the user root's entry when it has one (also a link out
// of it, which is refused), else the data root's.
struct Entry {
  enum { Found, Missing, Outside } what = Missing;
  std::filesystem::path path;  // when found
  bool inUserRoot = false;
};
Entry FindEntry(const std::vector<std::string>& parts);
// The user root held was deleted while the program runs: it is made again under the name
// it was given, locked and held in its place, so that the next write lands; nothing when
// the folder held is still there, or when none is held.
void KeepUserRootHeld();
// Every call that writes begins here (the user root kept held, GetLastError cleared), and
// a failure notes what the system said of it (errno; 0 when it said nothing).
void BeginWrite();
void WriteFailed(int err);
// A write this layer refuses itself, for the reason `code`.
void WriteRefused(uint32_t code);
// Where the parts go in the user root (see UserPathFor above).
std::optional<std::filesystem::path> UserPathFor(const std::vector<std::string>& parts);
// The game has made, written over, renamed or removed the host entry: the kept listings of
// the folder holding it and of every folder inside it are dropped. Every change this layer
// makes on disk reports itself here, so a look-up never misses what the game wrote.
void FolderChanged(const std::filesystem::path& entry);
// How many times a folder's names have been read, since the program started.
uint64_t FolderReadings();
// One call's look at the folders, standing while the call runs: a folder it has read is
// taken as that read found it for the rest of the call, while the folder shows the same
// stamp, also when the read came too soon after a change to be trusted by a later call. A
// call that looks a path up twice (where the file is, then where it is written) reads each
// folder once. Looks nest: the outermost is the call's.
class OneLook {
 public:
  OneLook();
  ~OneLook();
  OneLook(const OneLook&) = delete;
  OneLook& operator=(const OneLook&) = delete;

 private:
  bool outermost_;
};
// For tests: a file system whose times are kept to `ns` only (0: as the file system shows
// them); the kept listings are dropped.
void SetFolderTimeResolutionForTest(int64_t ns);
// Makes the parent folder of a user-root path when the data root has that folder.
bool MakeUserParents(const std::filesystem::path& userPath, const std::vector<std::string>& parts);
// The data root and the user root.
std::pair<std::filesystem::path, std::filesystem::path> Roots();
}  // namespace files_detail
