// The save folder's work folder: where a save or a load writes what is not yet in its place.
#include "platform/messages.h"
#include "world/file_access.h"
#include "world/game_folders.h"

const char WORK_FOLDER[] = ".\\.orvane-work";

namespace {

// The game's mark, written into the work folder as soon as it is made.
const char kMark[] = "ORVANE.WRK";
const char kMarkText[] =
    "orvane: this folder holds a save or a load that is not finished yet.\n"
    "The game removes it when the save is done, or at its next start.\n";
const char kCannotOpen[] = "%sはオープン出来ません";
const char kInTheWay[] = "%sが削除出来ないためセーブ出来ません\nセーブデータのフォルダからこのフォルダを削除して下さい";

std::string mark_path() { return work_path(kMark); }

}  // namespace

std::string work_path(const char* name) { return std::string(WORK_FOLDER) + "\\" + name; }

void tell_in_the_way(const std::string& folder) {
  const std::string shown = folder + "\\";
  const std::string text = file_calls().last_error() == ERROR_SHARING_VIOLATION
                               ? write_failure(kCannotOpen, shown.c_str())
                               : file_message(kInTheWay, shown.c_str());
  file_box(text.c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
}

bool is_work_folder_ours() { return IsMarkedGameFolder(WORK_FOLDER, kMark); }

bool open_work_folder(const char* shown) {
  if (is_work_folder_ours()) return true;
  // Not there, or left empty by a game that ended while making it. Anything else under its
  // name is not the game's: it stays as it is, and nothing is saved.
  if (!RemoveMarkedGameFolder(WORK_FOLDER, kMark)) {
    tell_in_the_way(WORK_FOLDER);
    return false;
  }
  if (!file_calls().create_folder(WORK_FOLDER)) {
    file_box(write_failure(kCannotOpen, shown).c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (!f_save(mark_path().c_str(), kMarkText, static_cast<int32_t>(sizeof kMarkText - 1), shown)) {
    close_work_folder();
    return false;
  }
  return true;
}

void close_work_folder() { RemoveMarkedGameFolder(WORK_FOLDER, kMark); }
