// The save folder's work folder: where a save writes what is not yet in its place.
#include "platform/messages.h"
#include "world/file_access.h"
#include "world/game_folders.h"

const char WORK_FOLDER[] = ".\\.orvane-work";
const char WORK_FOLDER_MARK[] = "ORVANE.WRK";

namespace {

const char kCannotOpen[] = "%sはオープン出来ません";
const char kInTheWay[] = "%sが削除出来ないためセーブ出来ません\nセーブデータのフォルダからこのフォルダを削除して下さい";

}  // namespace

std::string work_path(const char* name) { return std::string(WORK_FOLDER) + "\\" + name; }

void tell_in_the_way(const std::string& folder) {
  const std::string shown = folder + "\\";
  const std::string text = file_calls().last_error() == ERROR_SHARING_VIOLATION
                               ? write_failure(kCannotOpen, shown.c_str())
                               : file_message(kInTheWay, shown.c_str());
  file_box(text.c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
}

bool is_work_folder_ours() { return IsMarkedGameFolder(WORK_FOLDER, WORK_FOLDER_MARK); }

bool open_work_folder(const char* shown, bool* made) {
  if (MakeMarkedGameFolder(WORK_FOLDER, WORK_FOLDER_MARK, made)) return true;
  // Anything else under its name is not the game's: it stays as it is, and nothing is saved.
  if (const uint32_t why = file_calls().last_error(); why == ERROR_ALREADY_EXISTS || why == ERROR_SHARING_VIOLATION)
    tell_in_the_way(WORK_FOLDER);
  else
    file_box(write_failure(kCannotOpen, shown).c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
  return false;
}

void close_work_folder() { RemoveMarkedGameFolder(WORK_FOLDER, WORK_FOLDER_MARK); }
