// The running game's history log: kept whole in memory, which is what a save writes, and
// in step with it on disk as ".\KANIME.BIN", which is never left ending inside a record.
#include "platform/messages.h"
#include "world/file_access.h"
#include "world/game_folders.h"
#include "world/game_state.h"

namespace {

std::vector<uint8_t> g_log;
GAME_STATE_RESET([] { g_log.clear(); }, "g_log");

// The working copy written whole goes here first: a file of the game's own, under a name no
// player gives one (a load writes it, and needs no folder made for it).
const char kBeside[] = ".\\.orvane-KANIME.NEW";
const char kWriteFailed[] = "%sの書込みに失敗しました(1)";

}  // namespace

const std::vector<uint8_t>& history_log() { return g_log; }

bool write_history_log(std::span<const uint8_t> log) {
  // Written beside and renamed into place: a write that fails leaves the old copy whole.
  if (!f_save(kBeside, log.data(), static_cast<int32_t>(log.size()), KANIME_PATH)) {
    DeleteGameFile(kBeside);
    return false;
  }
  if (!file_calls().replace_file(kBeside, KANIME_PATH)) {
    const std::string text = write_failure(kWriteFailed, KANIME_PATH);
    DeleteGameFile(kBeside);
    file_box(text.c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  return true;
}

void keep_history_log(std::vector<uint8_t> log) { g_log = std::move(log); }

void add_history(std::span<const uint8_t> record) {
  // No game, no log: a log begins with the header its game's load gives it.
  if (g_log.empty()) return;
  const size_t before = g_log.size();
  g_log.insert(g_log.end(), record.begin(), record.end());
  // The copy on disk takes the record at its end when it holds the log as it was; one that
  // is missing (its folder deleted meanwhile) or behind (an earlier append that failed) is
  // written whole again.
  const GameFileInfo copy = InspectGameFile(KANIME_PATH);
  if (copy.kind == GameFileKind::File && copy.size == before)
    fa_save(KANIME_PATH, record.data(), static_cast<int32_t>(record.size()));
  else
    write_history_log(g_log);
}

void remove_history_leftover() { DeleteGameFile(kBeside); }
