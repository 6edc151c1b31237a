// The whole program on the headless machine over the generated game folder, as
// the player meets it, driven by steps queued before it runs: the benchmarks of
// the start, the new game and the played seasons.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/main_client.h"
#include "app/program_start.h"
#include "app/start_dialog.h"
#include "flow/command.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/sound_recording.h"
#include "platform/sound.h"
#include "ui/question.h"
#include "world/game_folders.h"
#include "world/tables.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORVANE_COUNT_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define ORVANE_COUNT_TOGGLE() \
  do {                        \
  } while (0)
#endif

namespace bench {

inline constexpr uint16_t kProgramSeed = 1234;
// Where every scenario's country map shows a clan's province to pick.
inline constexpr TPoint kClanOnMap = {420, 320};

class HeadlessProgram {
 public:
  HeadlessProgram() {
    user_ = std::filesystem::temp_directory_path() / ("orvane_bench_program_" + std::to_string(::getpid()));
    std::filesystem::remove_all(user_);
    std::filesystem::create_directories(user_);
    SetFileRoots(ORVANE_GAME_DIR, user_);
    SetSoundBackend(std::make_unique<RecordingSoundBackend>());
    DeliverMciNoticesAsMessages();
    reset_game_state();
    reset_command_state();
    fix_new_game_seed(kProgramSeed);
    EnableMainCanClose = 1;
  }
  ~HeadlessProgram() {
    SetSoundBackend(nullptr);
    std::filesystem::remove_all(user_);
  }
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  TestDriver& Driver() { return driver_; }
  // An action of the player, then the pump runs on.
  void Do(std::function<void()> action) {
    driver_.Then(std::move(action));
    driver_.Then([this] { driver_.Run(); });
  }
  // Waits (on the running clock) for a window of that title or class, then
  // runs `then`; a window that never comes ends the program.
  void Await(const std::string& window, std::function<void()> then) {
    driver_.Then([this, window, then] { Look(window, then, 0); });
  }
  // Waits for the window, then presses its control `id` and runs on.
  void Answer(const char* window, int id) {
    Await(window, [this, window, id] {
      driver_.Press(window, id);
      driver_.Run();
    });
  }
  // The player's new game from the start dialog: the scenario (0 for the
  // first), the clan of the province at `clanOnMap` on the country map, the
  // level (0 for the first).
  void NewGame(int scenario, TPoint clanOnMap, int level) {
    Answer("StartDlg", START_NEW);
    Answer("NewDataDlg", 101 + scenario);
    Await("McMainMapClient", [this, clanOnMap] {
      driver_.ClickIn("McMainMapClient", clanOnMap);
      driver_.Run();
    });
    Answer("SelDaimyou", 101);
    Answer("McSelectYN", kYnOkId);
    Answer("Level", 101 + level);
  }
  // Runs the program as it starts for the player; answers whether every step
  // found what it looked for.
  bool Run() {
    char name[] = "orvane";
    char* argv[] = {name, nullptr};
    OrvaneMain(1, argv, nullptr);
    return ok_ && driver_.Failures().empty();
  }
  // Ends the program; `failed` marks the run as one that did not get through.
  void Quit(bool failed = false) {
    ok_ = ok_ && !failed;
    EnableMainCanClose = 0;
    PostQuitMessage(0);
  }

 private:
  static constexpr int kMaxPolls = 400;
  void Look(const std::string& window, const std::function<void()>& then, int polls) {
    if (driver_.Expect(window)) {
      then();
      return;
    }
    if (polls >= kMaxPolls) {
      Quit(true);
      return;
    }
    driver_.ThenNext([this, window, then, polls] { Look(window, then, polls + 1); });
    driver_.ThenNext([this] { driver_.Run(); });
  }

  TestDriver driver_;
  std::filesystem::path user_;
  bool ok_ = true;
};

}  // namespace bench
