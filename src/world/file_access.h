// Every read and write of a game file goes through these functions. While a file is
// open the main sequencer does not advance and the main window cannot be closed. A
// failed read is fatal to the step that asked for it (the int exception FILE_FAILED,
// raised after any message); a failed write only warns and returns false.
//
// The world knows nothing of windows: the warning boxes, the missing-file prompt and
// the main sequencer are reached through hooks that the application installs. Until it
// does, no box is shown, every question is answered "cancel" and nothing is paused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

// While 0 the main window refuses to close; normally 1.
extern uint8_t AppQuitFlag;

// The exception the layer raises: an int of this value, after its message, if any.
constexpr int FILE_FAILED = 0;

// Caption of every warning of the layer.
extern const char FILE_WARNING_CAPTION[];  // "警告！！"

// ---- hooks -------------------------------------------------------------------------

// The sequencer the file calls pause: the main client's main sequencer.
struct FileSequencer {
  virtual ~FileSequencer() = default;
  virtual bool running() = 0;
  virtual void stop() = 0;
  virtual void start() = 0;
};
// Any sequencer with GetStatus(2) / Stop() / Start(), such as the main sequencer.
template <class Seq>
struct FileSequencerOf final : FileSequencer {
  explicit FileSequencerOf(Seq& s) : seq(s) {}
  bool running() override { return seq.GetStatus(2); }
  void stop() override { seq.Stop(); }
  void start() override { seq.Start(); }
  Seq& seq;
};
// nullptr: nothing to pause. The pointer is not owned.
void set_file_sequencer(FileSequencer* seq);

// Stops the installed sequencer, when it runs, for as long as it lives.
class SequencerPause {
 public:
  SequencerPause();
  ~SequencerPause();
  SequencerPause(const SequencerPause&) = delete;
  SequencerPause& operator=(const SequencerPause&) = delete;

 private:
  bool running_;
};

// Message boxes: text, caption, MB_* type; returns the button chosen (IDOK, IDCANCEL...).
// nullptr (the default): no box, the answer is IDCANCEL.
using FileBoxHook = int (*)(const char* text, const char* caption, unsigned type);
void set_file_box(FileBoxHook box);
// Shows a box through the hook (IDCANCEL without one). For the game files' own warnings.
int file_box(const char* text, const char* caption, unsigned type);

// The platform calls the layer makes. Tests put failing ones in their place.
struct FileCalls {
  HFILE (*open)(const char*, OFSTRUCT*, uint32_t) = OpenFile;
  int32_t (*read)(HFILE, void*, int32_t) = _hread;
  int32_t (*write)(HFILE, const void*, int32_t) = _hwrite;
  int32_t (*seek)(HFILE, int32_t, int) = _llseek;
  HFILE (*close)(HFILE) = _lclose;
  bool (*set_end)(HFILE) = SetEndOfFile;
  bool (*create_folder)(const char*) = CreateGameFolder;
  bool (*remove_folder)(const char*) = RemoveGameFolder;
  bool (*replace_folder)(const char*, const char*) = ReplaceGameFolder;
  bool (*replace_file)(const char*, const char*) = ReplaceGameFile;
  uint32_t (*last_error)() = GetLastError;           // why the last write failed
  UserRootFault (*user_root_lost)() = UserRootLost;  // why the save folder is not there to write in
};
FileCalls& file_calls();            // the calls in use
void reset_file_calls();            // back to the platform's

// ---- the file calls ------------------------------------------------------------------

// Reads exactly n bytes from the start of the file. Raises FILE_FAILED when the file
// cannot be opened (after the missing-file prompt) or holds fewer than n bytes ("(2)").
void f_load(const char* path, void* buffer, int32_t n);
// n = -1: the whole file, which must fit in `capacity` bytes (a longer one fails as a
// short read would); returns the bytes read. Any other n reads exactly n.
int32_t f_load(const char* path, void* buffer, int32_t n, int32_t capacity);
// The whole file, of at most `limit` bytes (a larger one raises after "(2)").
std::vector<uint8_t> f_load_all(const char* path, int32_t limit);
// Reads exactly n bytes from the byte offset.
void fs_load(const char* path, void* buffer, int32_t n, int32_t offset);
// Creates or truncates the file and writes n bytes; false after a warning. `shown`,
// when given, is the path the warning names (a file written beside its final place).
bool f_save(const char* path, const void* buffer, int32_t n, const char* shown = nullptr);
// Appends n bytes to an existing file. A missing file is skipped without a word (false).
// An append that fails is undone: the file ends where it ended before (false, after the
// warning).
bool fa_save(const char* path, const void* buffer, int32_t n);
// Returns when the file exists; raises FILE_FAILED when it does not (after the prompt).
void f_check(const char* path);
// The file's size in bytes; raises FILE_FAILED.
int32_t get_file_size(const char* path);
// Copies the whole source file to the destination. Raises FILE_FAILED (after
// "KANIME.BINが大きすぎです") when the source cannot be read; false when the
// destination could not be written (after its warning).
bool f_copy(const char* source, const char* destination);

// True when the file exists, asking nobody and pausing nothing.
bool file_exists(const char* path);
// Whether the file opens for reading, asking nobody and pausing nothing: 0 when it does,
// else the open's error code (ERROR_ACCESS_DENIED for a file this program may not read).
uint16_t f_open_error(const char* path);

// The biggest history log the game will copy.
constexpr int32_t FILE_COPY_LIMIT = 16 * 1024 * 1024;

// What the player is told of each fault of the save folder (one line).
const char* save_folder_fault_text(UserRootFault fault);

// "%s" of a message filled with a path, as the game's texts are built.
std::string file_message(const char* format, const char* path);
// The same for a write that failed, with why on a line of its own when that can be told:
// the save folder gone and not to be made again, or what the error code says (a full or
// read-only disk, the system's rights, an entry the system uses, a folder another running
// copy holds, a folder or a link of the player's in a file's place); the code is the last
// write's (file_calls().last_error) when none is given.
std::string write_failure(const char* format, const char* path);
std::string write_failure(const char* format, const char* path, uint32_t error);
