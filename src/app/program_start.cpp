#include "app/program_start.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/r7app.h"
#include "platform/files.h"
#include "platform/gfx/font.h"
#include "platform/msgbox.h"
#include "platform/text_codes.h"
#include "world/file_access.h"
#include "world/game_files.h"
#include "world/game_folders.h"
#include "world/paths.h"

namespace {
// The longest folder name a refusal's box shows (in bytes: 8 pixels each).
constexpr size_t kFolderShownMax = 96;

// The entry of a folder of this name (any case, as the game's paths match), links
// followed, when it is of this kind.
std::optional<std::filesystem::path> entry_of(const std::filesystem::path& folder, const std::string& name,
                                              std::filesystem::file_type kind) {
  const auto entry = files_detail::ResolveIn(folder, {name});
  std::error_code ec;
  if (!entry || std::filesystem::status(*entry, ec).type() != kind) return std::nullopt;
  return entry;
}

// Whether a folder holds a file that a save writes into a slot and nothing else holds: the
// summary, the game-state block, a table or the slot's window layout (a save folder keeps
// a history log of its own, so that one tells nothing).
bool holds_a_slot(const std::filesystem::path& folder) {
  constexpr auto file = std::filesystem::file_type::regular;
  if (entry_of(folder, SYSTEM_BIN, file) || entry_of(folder, SYSDAT_BIN, file) || entry_of(folder, SYSCFG_SCF, file))
    return true;
  for (const TableFile& t : table_files())
    if (entry_of(folder, t.name, file)) return true;
  return false;
}

// Whether a folder is recognisably a save folder, beside its entry `slot`: a running copy
// holds it, or it keeps what the game writes there: the history log of a game begun, the
// default layout, or a slot folder other than `slot` with a slot's files.
bool is_a_save_folder(const std::filesystem::path& folder, const std::filesystem::path& slot) {
  constexpr auto file = std::filesystem::file_type::regular, dir = std::filesystem::file_type::directory;
  if (IsUserRootLocked(folder) || entry_of(folder, KANIME_BIN, file)) return true;
  if (const auto sys = entry_of(folder, "SYS", dir); sys && entry_of(*sys, SYSCFG_SCF, file)) return true;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != slot.string() && is_save_slot_name(name) && it->is_directory(ec) && holds_a_slot(it->path()))
      return true;
  }
  return false;
}
}  // namespace

bool run_opening_program(int argc, char** argv) {
  // Only the data root is searched: a file of the user's or of the current
  // folder is never started.
  const auto parts = files_detail::SplitGamePath(OPENING_PROGRAM);
  if (!parts) return false;
  const auto file = files_detail::ResolveIn(DataRoot(), *parts);
  std::error_code ec;
  if (!file || !std::filesystem::is_regular_file(*file, ec) || ::access(file->c_str(), X_OK) != 0) return false;

  std::string path = file->string();
  std::vector<char*> args{path.data()};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::execv(path.c_str(), args.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

void use_stored_faces(const std::filesystem::path& dataRoot) {
  std::error_code ec;
  const std::filesystem::path fonts = dataRoot / STORED_FACES_FOLDER;
  if (std::filesystem::is_directory(fonts, ec)) FontFace::SetBitmapFontDir(fonts);
}

ExitStatus save_folder_exit_code(UserRootFault fault) {
  return fault == UserRootFault::InUse ? EXIT_SAVE_FOLDER_IN_USE : EXIT_BAD_START;
}

std::string slot_folder_around(const std::filesystem::path& saveFolder) {
  std::error_code ec;
  std::filesystem::path at = std::filesystem::absolute(saveFolder, ec);
  if (!ec) at = std::filesystem::weakly_canonical(at, ec);
  if (ec) return "";
  std::filesystem::path folder;
  for (const std::filesystem::path& part : at) {
    const std::filesystem::path parent = folder;
    folder /= part;
    if (!parent.empty() && is_save_slot_name(part.string()) && (holds_a_slot(folder) || is_a_save_folder(parent, part)))
      return folder.string();
  }
  return "";
}

std::string held_save_folder_in(const std::filesystem::path& saveFolder) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(saveFolder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (is_save_slot_name(it->path().filename().string()) && IsUserRootLocked(it->path()))
      return it->path().string();
  }
  return "";
}

void report_save_folder_fault(UserRootFault fault, const std::filesystem::path& folder, const std::string& why) {
  const std::string text = SjisToUtf8(save_folder_fault_text(fault));
  if (folder.empty())
    std::fprintf(stderr, "orvane: %s: %s\n", text.c_str(), why.c_str());
  else
    std::fprintf(stderr, "orvane: %s: the save folder %s %s; choose another with --user DIR\n", text.c_str(),
                 folder.c_str(), why.c_str());
}

namespace {
// The fault's text, and the folder in full when it fits the box.
std::string save_folder_fault_lines(UserRootFault fault, const std::filesystem::path& folder) {
  std::string text = save_folder_fault_text(fault);
  std::error_code ec;
  const std::string shown = folder.empty() ? "" : Utf8ToSjis(std::filesystem::absolute(folder, ec).string());
  if (!shown.empty() && shown.size() <= kFolderShownMax) text += "\n" + shown;
  return text;
}
}  // namespace

void show_save_folder_fault(UserRootFault fault, const std::filesystem::path& folder,
                            const std::filesystem::path& dataRoot) {
  const std::string text = save_folder_fault_lines(fault, folder) + "\n\n" + APP_FAILED_TEXT;
  use_stored_faces(dataRoot);
  ::MessageBox(0, text.c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONSTOP);
}

void show_unlocked_save_folder(const std::filesystem::path& folder) {
  const std::string text = save_folder_fault_lines(UserRootFault::NoLock, folder) + "\n\n" + UNLOCKED_TEXT;
  use_stored_faces();
  ::MessageBox(0, text.c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONEXCLAMATION);
}

int OrvaneMain(int argc, char** argv, const SingleCopyCheck& anotherCopy) {
  if (anotherCopy && anotherCopy(APP_TITLE)) return EXIT_GAME_ENDED;
  // The game's own paths (".\SOUND\...") are built on the game folder, which
  // the file layer maps onto the data root.
  GetExePath(".\\");
  use_stored_faces();
  recover_save_folders();
  run_opening_program(argc, argv);
  try {
    TR7App app;
    return app.Run();
  } catch (...) {
    ::MessageBox(0, APP_FAILED_TEXT, APP_FAILED_CAPTION, MB_OK);
    return EXIT_FAILED;
  }
}
