// The file calls of the game, each inside the frame that pauses the main sequencer
// and keeps the main window from closing while a file is open.
#include "world/file_access.h"

#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "world/game_state.h"
#include "world/tables.h"

uint8_t AppQuitFlag = 1;
GAME_STATE(AppQuitFlag);
const char FILE_WARNING_CAPTION[] = "警告！！";

namespace {

// Not owned here. While it is null, SequencerPause does nothing.
FileSequencer* g_sequencer = nullptr;
FileBoxHook g_box = nullptr;
FileCalls g_calls;
GAME_STATE(g_calls);

// The digit tells which step failed: 1 the size, 2 a read from the start or a length out of
// bounds, 3 the seek of fs_load and 4 its read.
const char kReadFailed1[] = "%sの読込みに失敗しました(1)";
const char kReadFailed2[] = "%sの読込みに失敗しました(2)";
const char kReadFailed3[] = "%sの読込みに失敗しました(3)";
const char kReadFailed4[] = "%sの読込みに失敗しました(4)";
const char kCannotOpen[] = "%sはオープン出来ません";
// Here 1 is the write of f_save, 2 the seek to the end in fa_save and 3 its append.
const char kWriteFailed1[] = "%sの書込みに失敗しました(1)";
const char kWriteFailed2[] = "%sの書込みに失敗しました(2)";
const char kWriteFailed3[] = "%sの書込みに失敗しました(3)";
const char kSizeFailed[] = "%sのサイズ取得に失敗しました";
const char kTooBig[] = "KANIME.BINが大きすぎです";
const char kMissing[] = "%sが見つかりません。\nファイルを置いてOKを押すと、もう一度読みます。";

// Pauses the sequencer and holds the main window open for one file call; both come
// back when the call ends, also when it raises, so a refused file never leaves the
// game stopped.
class FileFrame {
 public:
  // Keeps the value it found instead of assuming 1, so a frame inside another puts back 0 and only
  // the outermost lets the window close again.
  FileFrame() : quit_(AppQuitFlag) { AppQuitFlag = 0; }
  ~FileFrame() { AppQuitFlag = quit_; }
  FileFrame(const FileFrame&) = delete;
  FileFrame& operator=(const FileFrame&) = delete;

 private:
  // Being a member, it stops the sequencer before the flag is cleared and starts it again after
  // the destructor has put the flag back.
  SequencerPause pause_;
  uint8_t quit_;
};

void warn_written(const std::string& text) {
  file_box(text.c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
}
void warn(const char* format, const char* path) { warn_written(file_message(format, path)); }

// A null format raises without a message; the loaders use it when open_with_prompt has given up.
[[noreturn]] void fail(const char* format, const char* path) {
  if (format) warn(format, path);
  throw FILE_FAILED;
}

// An open handle, closed when it goes.
class Handle {
 public:
  // Takes HFILE_ERROR too, so the result of an open can be wrapped first and tested with ok()
  // after; such a handle is not closed.
  explicit Handle(HFILE h) : h_(h) {}
  ~Handle() {
    if (h_ != HFILE_ERROR) g_calls.close(h_);
  }
  // A copy would close the same handle twice.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != HFILE_ERROR; }
  HFILE get() const { return h_; }

 private:
  HFILE h_;
};

// Opens for reading; a missing file asks the player to put it back and retry.
HFILE open_with_prompt(const char* path, uint32_t style) {
  for (;;) {
    OFSTRUCT of;
    HFILE h = g_calls.open(path, &of, style | OF_PROMPT);
    if (h != HFILE_ERROR) return h;
    const bool missing = of.nErrCode == ERROR_FILE_NOT_FOUND || of.nErrCode == ERROR_PATH_NOT_FOUND;
    if (!missing) return HFILE_ERROR;
    // With no box hook set, file_box answers IDCANCEL, so the loop ends here instead of asking
    // forever.
    if (file_box(file_message(kMissing, path).c_str(), FILE_WARNING_CAPTION,
                 MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
      return HFILE_ERROR;
  }
}

// Size by seeking to the end and back; -1 when a seek fails.
int32_t size_of(HFILE h) {
  int32_t size = g_calls.seek(h, 0, FILE_END);
  // The seek back matters as much as the size: the callers read on from this position.
  if (size < 0 || g_calls.seek(h, 0, FILE_BEGIN) != 0) return -1;
  return size;
}

bool read_exact(HFILE h, void* buffer, int32_t n) {
  // A short read counts as a failure. Zero bytes succeed without a call, so the null data() of an
  // empty vector is never passed on.
  return n == 0 || g_calls.read(h, buffer, n) == n;
}

}  // namespace

void set_file_sequencer(FileSequencer* seq) { g_sequencer = seq; }

// Remembers whether the sequencer was running, so that one already stopped by someone else is not
// started when this pause ends.
SequencerPause::SequencerPause() : running_(g_sequencer && g_sequencer->running()) {
  if (running_) g_sequencer->stop();
}
SequencerPause::~SequencerPause() {
  // The pointer is tested again because set_file_sequencer may have cleared it during the pause.
  if (running_ && g_sequencer) g_sequencer->start();
}
void set_file_box(FileBoxHook box) { g_box = box; }
int file_box(const char* text, const char* caption, unsigned type) {
  return g_box ? g_box(text, caption, type) : IDCANCEL;
}
FileCalls& file_calls() { return g_calls; }
void reset_file_calls() { g_calls = FileCalls{}; }

// Replaces each %s with the path and copies the rest as it stands. The path is not scanned, so a
// percent sign in a file name does no harm, as it could in a printf format.
std::string file_message(const char* format, const char* path) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += path;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

const char* save_folder_fault_text(UserRootFault fault) {
  switch (fault) {
    case UserRootFault::None: return "";
    case UserRootFault::NoHome: return "セーブデータを置くホームフォルダがありません";
    case UserRootFault::NotFound: return "セーブデータのフォルダが見つかりません";
    case UserRootFault::InsideData: return "セーブデータのフォルダがゲームのフォルダの中にあります";
    case UserRootFault::CannotMake: return "セーブデータのフォルダが作成出来ません";
    case UserRootFault::NotAFolder: return "セーブデータのフォルダの場所にファイルがあります";
    case UserRootFault::LinkToNothing: return "セーブデータのフォルダへのリンクの先がありません";
    case UserRootFault::ReadOnly: return "セーブデータのフォルダに書込み出来ません";
    case UserRootFault::CannotOpen: return "セーブデータのフォルダがオープン出来ません";
    case UserRootFault::NoLock: return "セーブデータのフォルダがロック出来ません";
    case UserRootFault::InsideSlot: return "セーブデータのフォルダがセーブデータのスロットの中にあります";
    case UserRootFault::HoldsAnother:
      return "セーブデータのスロットに起動中の別のOrvaneのセーブデータのフォルダがあります";
    case UserRootFault::InUse: return "セーブデータのフォルダは起動中の別のOrvaneが使用しています";
  }
  return "";
}

std::string write_failure(const char* format, const char* path, uint32_t error) {
  std::string out = file_message(format, path);
  // The save folder itself gone and not to be made again says more than what became of
  // the file in it.
  if (const UserRootFault lost = g_calls.user_root_lost(); lost != UserRootFault::None)
    return out + "\n" + save_folder_fault_text(lost);
  switch (error) {
    case ERROR_DISK_FULL: return out + "\nディスクの空き容量が足りません";
    case ERROR_WRITE_PROTECT: return out + "\n書込みが禁止されています";
    case ERROR_ACCESS_DENIED: return out + "\nアクセスが拒否されました";
    case ERROR_BUSY: return out + "\nシステムが使用中のため変更出来ません";
    case ERROR_SHARING_VIOLATION: return out + "\nこのフォルダは起動中の別のOrvaneが使用しています";
    case ERROR_ALREADY_EXISTS: return out + "\nその場所に同じ名前のフォルダかリンクがあります";
    default: return out;
  }
}
// Reads the last error at the moment of the call, so it has to come before any other file call
// that could replace it.
std::string write_failure(const char* format, const char* path) {
  return write_failure(format, path, g_calls.last_error());
}

bool file_exists(const char* path) { return FindGameFile(path).has_value(); }

// Returns 0 when the file opens and the error code otherwise, without a message or a retry; the
// handle closes on return.
uint16_t f_open_error(const char* path) {
  OFSTRUCT of;
  const Handle h(g_calls.open(path, &of, OF_READ));
  return h.ok() ? 0 : of.nErrCode;
}

// An n of -1 means the whole file, and the result is the number of bytes read. With a capacity of
// 100, a file of 120 bytes is refused before the buffer is touched, while an n of 100 reads just
// its first 100 bytes.
int32_t f_load(const char* path, void* buffer, int32_t n, int32_t capacity) {
  FileFrame frame;
  Handle h(open_with_prompt(path, OF_READ));
  if (!h.ok()) fail(nullptr, path);
  if (n == -1) {
    n = size_of(h.get());
    if (n < 0) fail(kReadFailed1, path);
  }
  if (n < 0 || n > capacity || !read_exact(h.get(), buffer, n)) fail(kReadFailed2, path);
  return n;
}

void f_load(const char* path, void* buffer, int32_t n) {
  // The longer f_load would take -1 as the whole file, so negative lengths are turned away before
  // the file is opened.
  if (n < 0) fail(kReadFailed2, path);
  f_load(path, buffer, n, n);
}

std::vector<uint8_t> f_load_all(const char* path, int32_t limit) {
  FileFrame frame;
  Handle h(open_with_prompt(path, OF_READ));
  if (!h.ok()) fail(nullptr, path);
  int32_t n = size_of(h.get());
  if (n < 0) fail(kReadFailed1, path);
  // Tested before the vector is made, so an oversized file costs no memory.
  if (n > limit) fail(kReadFailed2, path);
  std::vector<uint8_t> out(static_cast<size_t>(n));
  if (!read_exact(h.get(), out.data(), n)) fail(kReadFailed2, path);
  return out;
}

void fs_load(const char* path, void* buffer, int32_t n, int32_t offset) {
  FileFrame frame;
  Handle h(open_with_prompt(path, OF_READ));
  if (!h.ok()) fail(nullptr, path);
  // The seek must land exactly on the offset, or the read would fill the buffer from the wrong
  // place.
  if (offset < 0 || g_calls.seek(h.get(), offset, FILE_BEGIN) != offset) fail(kReadFailed3, path);
  if (n < 0 || !read_exact(h.get(), buffer, n)) fail(kReadFailed4, path);
}

// Unlike the loaders, it reports a failure with a message and false instead of raising, so the
// caller has to look at the result. The messages name the file as shown when that is given,
// otherwise by its path.
bool f_save(const char* path, const void* buffer, int32_t n, const char* shown) {
  FileFrame frame;
  OFSTRUCT of;
  Handle h(g_calls.open(path, &of, OF_CREATE));
  if (!h.ok()) {
    // A failed open leaves its code in the OFSTRUCT; a failed write is explained from the last
    // error instead.
    warn_written(write_failure(kCannotOpen, shown ? shown : path, of.nErrCode));
    return false;
  }
  if (n < 0 || (n > 0 && g_calls.write(h.get(), buffer, n) != n)) {
    warn_written(write_failure(kWriteFailed1, shown ? shown : path));
    return false;
  }
  return true;
}

// Appends to a file that can already be opened for writing. When the open fails it returns false
// without a message, while a failed seek or write also warns.
bool fa_save(const char* path, const void* buffer, int32_t n) {
  FileFrame frame;
  OFSTRUCT of;
  Handle h(g_calls.open(path, &of, OF_WRITE));
  if (!h.ok()) return false;
  // Nothing is written anywhere but at the end: a failed seek skips the append.
  const int32_t end = g_calls.seek(h.get(), 0, FILE_END);
  if (end < 0) {
    warn(kWriteFailed2, path);
    return false;
  }
  if (n < 0 || (n > 0 && g_calls.write(h.get(), buffer, n) != n)) {
    // What reached the disk of a record cut short goes again, so that the file never
    // ends inside one (a full disk always takes a shorter file back).
    const std::string text = write_failure(kWriteFailed3, path);
    // The message is made first, since these calls could replace the last error. If 20 bytes of a
    // 50-byte record reached a file of 300, the file is cut back to 300.
    if (g_calls.seek(h.get(), end, FILE_BEGIN) == end) g_calls.set_end(h.get());
    warn_written(text);
    return false;
  }
  return true;
}

// Returns normally only when the file is found, if need be after the player has put it back;
// otherwise it raises.
void f_check(const char* path) {
  FileFrame frame;
  // An existence test leaves nothing open.
  if (open_with_prompt(path, OF_EXIST) == HFILE_ERROR) fail(nullptr, path);
}

int32_t get_file_size(const char* path) {
  FileFrame frame;
  Handle h(open_with_prompt(path, OF_READ));
  if (!h.ok()) fail(nullptr, path);
  int32_t n = size_of(h.get());
  if (n < 0) fail(kSizeFailed, path);
  return n;
}

// Trouble with the source raises, but a failed write of the destination comes back as false from
// f_save.
bool f_copy(const char* source, const char* destination) {
  const int32_t size = get_file_size(source);
  std::vector<uint8_t> buffer;
  try {
    if (size > FILE_COPY_LIMIT) throw FILE_FAILED;
    // The limit is given again because the file is opened a second time and may have grown since
    // its size was taken.
    buffer = f_load_all(source, FILE_COPY_LIMIT);
  } catch (...) {
    // The frames of the earlier calls have ended by now, so the box needs one of its own.
    FileFrame frame;
    file_box(kTooBig, FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
    throw FILE_FAILED;
  }
  return f_save(destination, buffer.data(), static_cast<int32_t>(buffer.size()));
}
