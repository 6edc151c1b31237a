// orvane: the game's executable.
//
//   orvane [--headless --script FILE [--seed N]] [--screen WxH] [--data DIR] [--user DIR]
//
// The data folder (--data, else "game" beside the executable) is only read; saves and
// settings go to the save folder (--user, else $XDG_DATA_HOME/orvane), which one running
// copy has at a time. It exits with one of the statuses of app/exit_status.h.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "app/program_start.h"
#include "app/r7app.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/sound_recording.h"
#include "platform/headless/script.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sound_mixer.h"
#include "platform/sound.h"
#include "platform/single_copy.h"
#include "platform/termination.h"
#include "world/game_folders.h"

namespace {

struct Options {
  bool headless = false;
  std::optional<std::filesystem::path> script;
  TSize screen{1024, 768};
  std::optional<std::filesystem::path> data;
  std::optional<std::filesystem::path> user;
  std::optional<uint16_t> seed;
};

void Usage() {
  std::fputs("usage: orvane [--headless --script FILE [--seed N]] [--screen WxH] [--data DIR] [--user DIR]\n", stderr);
}

bool ParseScreen(const std::string& s, TSize& out) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 640 || h < 480 || w > 8192 || h > 8192) return false;
  out = {w, h};
  return true;
}

// A seed of the random numbers: a whole number from 0 to 65535.
bool ParseSeed(const std::string& s, uint16_t& out) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long v = std::stoul(s);
  if (v > 65535) return false;
  out = static_cast<uint16_t>(v);
  return true;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "orvane: %s needs %s\n", a.c_str(), what);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      const char* v = value("a file");
      if (!v) return false;
      o.script = v;
    } else if (a == "--screen") {
      const char* v = value("a size WxH");
      if (!v) return false;
      if (!ParseScreen(v, o.screen)) {
        std::fprintf(stderr, "orvane: bad screen size \"%s\" (WxH, from 640x480 to 8192x8192)\n", v);
        return false;
      }
    } else if (a == "--data") {
      const char* v = value("a folder");
      if (!v) return false;
      o.data = v;
    } else if (a == "--user") {
      const char* v = value("a folder");
      if (!v) return false;
      o.user = v;
    } else if (a == "--seed") {
      const char* v = value("a number");
      if (!v) return false;
      uint16_t seed = 0;
      if (!ParseSeed(v, seed)) {
        std::fprintf(stderr, "orvane: bad seed \"%s\" (a whole number from 0 to 65535)\n", v);
        return false;
      }
      o.seed = seed;
    } else {
      std::fprintf(stderr, "orvane: unknown option \"%s\"\n", a.c_str());
      return false;
    }
  }
  if (o.script && !o.headless) {
    std::fputs("orvane: --script needs --headless\n", stderr);
    return false;
  }
  if (o.seed && !o.headless) {
    std::fputs("orvane: --seed needs --headless\n", stderr);
    return false;
  }
  return true;
}

// Reads the script's lines into commands, before anything moves the program to another
// folder: false after saying what is wrong.
bool ReadScript(const Options& o, std::vector<ScriptCommand>& commands) {
  std::vector<std::string> lines;
  if (o.script) {
    std::ifstream in(*o.script, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "orvane: cannot read the script %s\n", o.script->c_str());
      return false;
    }
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::string error;
  if (!ParseScript(lines, commands, error)) {
    std::fprintf(stderr, "orvane: %s: %s\n", o.script->c_str(), error.c_str());
    return false;
  }
  return true;
}

// Runs `play` on the headless machine under the script's commands.
int RunHeadless(const Options& o, const std::vector<ScriptCommand>& commands, const std::function<int()>& play) {
  // The same answer to SIGTERM and SIGINT as the real game's, so that scripts can
  // signal any window.
  CatchTerminationSignals();
  TestDriver driver(o.screen);
  // Music and effects are recorded and end after their length on the virtual clock.
  SetSoundBackend(std::make_unique<RecordingSoundBackend>());
  DeliverMciNoticesAsMessages();
  std::vector<std::string> errors;
  const std::shared_ptr<const ScriptReach> reach = QueueScript(driver, commands, [&](const std::string& e) {
    errors.push_back(e);
    PostQuitMessage(EXIT_FAILED);
  });
  const int code = play();
  SetSoundBackend(nullptr);
  const char* name = o.script ? o.script->c_str() : "script";
  for (const std::string& e : errors) std::fprintf(stderr, "orvane: %s: %s\n", name, e.c_str());
  if (!errors.empty()) return EXIT_FAILED;
  // A script the game's end cut short never reached its later lines: they have not passed.
  // A run of random input (mayend) that the game's own end cut short says where it ended.
  if (const std::string on = ScriptEndedOn(commands, *reach); !on.empty())
    std::fprintf(stderr, "orvane: %s: %s\n", name, on.c_str());
  const std::string cut = ScriptCutShort(commands, *reach);
  if (cut.empty()) return code;
  std::fprintf(stderr, "orvane: %s: %s\n", name, cut.c_str());
  return EXIT_SCRIPT_CUT_SHORT;
}

// Runs `play` in the real window.
int RunInWindow(const Options& o, const std::function<int()>& play) {
  // SIGTERM and SIGINT end the game as the player would; installed first, they keep
  // SDL from putting its own handlers in their place.
  CatchTerminationSignals();
  SdlBackend backend;
  if (!backend.Open(o.screen, APP_TITLE)) {
    std::fprintf(stderr, "orvane: cannot open the display: %s\n", backend.Error().c_str());
    return EXIT_FAILED;
  }
  InstallBackend(&backend, o.screen);
  SetSoundBackend(std::make_unique<MixerSoundBackend>());
  DeliverMciNoticesAsMessages();
  const int code = play();
  SetSoundBackend(nullptr);
  return code;
}

// Readies the save folder and takes its lock, before anything is written there: the fault
// that keeps the game from using it, with what is wrong in `why`.
UserRootFault ReadySaveFolder(const std::optional<std::filesystem::path>& user, const std::filesystem::path& data,
                              std::string& why) {
  if (!user) {
    why = "no home folder to keep the saves in; choose a save folder with --user DIR";
    return UserRootFault::NoHome;
  }
  // The next save into that slot of the other folder would swap this one away.
  if (const std::string slot = slot_folder_around(*user); !slot.empty()) {
    why = "is or lies inside " + slot + ", a slot folder of another save folder";
    return UserRootFault::InsideSlot;
  }
  // This one's next save into that slot would carry the other copy's folder off.
  if (const std::string held = held_save_folder_in(*user); !held.empty()) {
    why = "holds " + held + " in a slot's place, the save folder of another running copy";
    return UserRootFault::HoldsAnother;
  }
  const UserRootFault fault = MakeUserRoot(*user, data, why);
  if (fault != UserRootFault::None) return fault;
  SetFileRoots(data, *user);
  why.clear();
  return LockUserRoot(why);
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    Usage();
    return EXIT_BAD_START;
  }
  const std::filesystem::path data = o.data ? *o.data : DefaultDataRoot();
  std::error_code ec;
  if (!std::filesystem::is_directory(data, ec)) {
    std::fprintf(stderr, "orvane: the data folder %s does not exist\n", data.c_str());
    return EXIT_BAD_START;
  }
  // One copy at a time: a second start raises the running one and ends. Headless runs are
  // many at once (tests): no such rule for them.
  if (!o.headless) {
    const CopyClaim claim = ClaimSingleCopy("orvane");
    if (claim == CopyClaim::Another) return EXIT_GAME_ENDED;
    if (claim == CopyClaim::Unknown)
      std::fprintf(stderr, "orvane: cannot listen on %s; a second start will not find this one\n",
                   SingleCopySocket("orvane").c_str());
  }
  // One running copy a save folder, whatever their runtime folders: the copy that cannot
  // have it says so and writes nothing.
  const std::optional<std::filesystem::path> user = o.user ? o.user : DefaultUserRoot("orvane");
  // The script is read first: the program may then be moved into the save folder it holds.
  std::vector<ScriptCommand> commands;
  if (o.headless && !ReadScript(o, commands)) return EXIT_BAD_START;
  std::string why;
  const UserRootFault fault = ReadySaveFolder(user, data, why);
  // A save folder that cannot be locked is used all the same, once the player has been told.
  const bool unlocked = fault == UserRootFault::NoLock;
  if (fault != UserRootFault::None) report_save_folder_fault(fault, user.value_or(""), why);
  if (fault != UserRootFault::None && !unlocked) {
    const auto refuse = [&] {
      show_save_folder_fault(fault, user.value_or(""), data);
      return 0;
    };
    if (o.headless)
      RunHeadless(o, commands, refuse);
    else
      RunInWindow(o, refuse);
    return save_folder_exit_code(fault);
  }
  if (o.seed) fix_new_game_seed(*o.seed);
  const auto play = [&] {
    if (unlocked) show_unlocked_save_folder(*user);
    return OrvaneMain(argc, argv, nullptr);
  };
  return o.headless ? RunHeadless(o, commands, play) : RunInWindow(o, play);
}
