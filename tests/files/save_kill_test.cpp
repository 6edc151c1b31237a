// A save killed at any moment: a child process saves into a slot and is killed with SIGKILL
// before its n-th change on disk (n = 1, 2, ... until a save runs to its end); at the next
// start the slot loads as the game it held before or as the new one, with that game's
// history log, and no leftover stays in the save folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>

#include "files/files_fixture.h"
#include "support/test_world.h"
#include "world/queries.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOldSlot = 4, kSlot = 5;

int steps = 0, kill_at = 0;
void step() {
  if (++steps == kill_at) ::raise(SIGKILL);
}
HFILE counted_open(const char* p, OFSTRUCT* of, uint32_t style) {
  step();
  return OpenFile(p, of, style);
}
// Half a file, a kill point, the rest: a kill can leave a file cut short.
int32_t counted_write(HFILE h, const void* b, int32_t n) {
  step();
  const int32_t half = _hwrite(h, b, n / 2);
  if (half != n / 2) return half;
  step();
  const int32_t rest = _hwrite(h, static_cast<const char*>(b) + half, n - half);
  return rest < 0 ? half : half + rest;
}
HFILE counted_close(HFILE h) {
  step();
  return _lclose(h);
}
bool counted_create(const char* p) {
  step();
  return CreateGameFolder(p);
}
bool counted_remove(const char* p) {
  step();
  return RemoveGameFolder(p);
}

struct Game {
  std::string world, history;
};

// A file's bytes, told apart in few characters: their count and their hash.
std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
}

// Every entry under a folder, links not followed: its path and, for a file, its bytes.
std::map<std::string, std::string> tree_bytes(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    out[fs::relative(it->path(), root).string()] = it->is_regular_file() ? bytes_of(it->path()) : "<folder>";
  return out;
}

// The player's own folders and files, named as a save's leftovers were named once, in any
// case: plain copies of a slot (`cp -a D4 D0.old`) and folders of photos and notes.
struct PlayersEntry {
  const char* name;
  bool copy_of_a_slot;  // else a folder (or, named like a file, a file) of his own
};
constexpr PlayersEntry kPlayers[] = {
    {"D0.old", true}, {"D5.old", true}, {"d5_new", true},   {"D3_NEW", false},
    {"dp2_new", false}, {"Dp4_New", false}, {"KANIME.NEW", false},
};

class SaveKillTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    tw::build_fixture();
    NENDO = 1560;
    KISETU = 1;
    PHASE = 4;
    R_SEED = 777;
    for (int f = 0; f < SAVE_FOLDER_COUNT; ++f) Put(data / (std::string("D").append(std::to_string(f))) / SYSTEM_BIN, encode_system(empty_summary()));
    Put(user / "KANIME.BIN", encode_history_header(NENDO, KISETU));
    ASSERT_TRUE(save_data_sub(kOldSlot)) << boxes().all();
    SetFolderFlushForTest(false);  // a kill loses nothing written; only a power cut would
  }
  void TearDown() override {
    SetFolderFlushForTest(true);
    FilesTest::TearDown();
  }

  fs::path slot() const { return user / (std::string("D").append(std::to_string(kSlot))); }

  fs::path old_slot() const { return user / (std::string("D").append(std::to_string(kOldSlot))); }

  // The old game in the slot (or the slot left to the data root) and in the history log,
  // with the player's folders beside it.
  void put_old(bool slot_in_user_root) {
    fs::remove_all(slot());
    fs::remove_all(work);
    if (slot_in_user_root) fs::copy(old_slot(), slot());
    Put(user / "KANIME.BIN", Get(old_slot() / KANIME_BIN));
    put_players();
  }
  void put_players() {
    for (const PlayersEntry& e : kPlayers) {
      fs::remove_all(user / e.name);
      if (e.copy_of_a_slot) {
        fs::copy(old_slot(), user / e.name, fs::copy_options::recursive);
      } else if (fs::path(e.name).has_extension() && !std::string(e.name).ends_with(".old")) {
        Put(user / e.name, "a file of mine");
      } else {
        Put(user / e.name / "photo.png", "a photo");
        Put(user / e.name / "notes" / "notes.txt", "notes");
      }
    }
  }
  // The player's entries as they stand.
  std::map<std::string, std::string> players() {
    std::map<std::string, std::string> out;
    for (const PlayersEntry& e : kPlayers) {
      const fs::path p = user / e.name;
      out[e.name] = fs::is_regular_file(p) ? bytes_of(p) : fs::is_directory(p) ? "<folder>" : "<missing>";
      for (const auto& [rel, bytes] : tree_bytes(p)) out[std::string(e.name) + "/" + rel] = bytes;
    }
    return out;
  }
  // Every file of the slot, named, as bytes ("" when the slot is not in the user root).
  std::string folder_bytes(const fs::path& dir) {
    std::string out;
    for (const char* name : {SYSTEM_BIN, SYSDAT_BIN, KANIME_BIN, SYSCFG_SCF})
      if (fs::exists(dir / name)) out += std::string(name) + ":" + Get(dir / name) + ";";
    for (const TableFile& t : table_files())
      if (fs::exists(dir / t.name)) out += std::string(t.name) + ":" + Get(dir / t.name) + ";";
    return out;
  }
  // The game goes on: a province changes and the season's snapshot joins the log.
  static void move_on() {
    K[0].koku = 999;
    create_kanime();
  }
  Game loaded(int folder) {
    load_data_sub(folder);
    return {world_bytes(), Get(user / "KANIME.BIN")};
  }

  // Forks a child that saves and is killed before its n-th step (0: never); the steps a
  // whole save took, or 0 when it was killed.
  int save_killed_at(int n, bool exchange) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      SetFolderExchangeForTest(exchange);
      move_on();
      FileCalls& c = file_calls();
      c.open = counted_open;
      c.write = counted_write;
      c.close = counted_close;
      c.create_folder = counted_create;
      c.remove_folder = counted_remove;
      SetFolderStepHookForTest(step);
      kill_at = n;
      const bool saved = save_data_sub(kSlot);
      ::_exit(saved ? std::min(steps, 250) : 255);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 255) << "status " << status;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  }
};

// The player's folders named like the leftovers of a save (kPlayers) stand beside the slot
// throughout and come through every start, whole save and cut save byte for byte.
TEST_F(SaveKillTest, TheSlotHoldsTheOldGameOrTheNewOneWhereverTheSaveIsKilled) {
  struct Mode {
    const char* name;
    bool exchange;           // the file system swaps two folders in one step
    bool slot_in_user_root;  // else the slot's first save: only the data root's empty slot
  };
  const Mode modes[] = {
      {"exchange", true, true},
      {"two renames", false, true},
      {"first save", true, false},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    put_old(m.slot_in_user_root);
    const std::string old_folder = folder_bytes(slot());
    const Game old_game = loaded(kOldSlot);
    move_on();
    ASSERT_TRUE(save_data_sub(kSlot));
    const std::string new_folder = folder_bytes(slot());
    const Game new_game = loaded(kSlot);
    ASSERT_NE(new_game.world, old_game.world);
    ASSERT_NE(new_game.history, old_game.history);
    // Each child goes on from the old game. Each outcome must be one of the two folders
    // byte for byte, as the loader took them above.
    load_data_sub(kOldSlot);

    put_old(m.slot_in_user_root);
    const auto players_before = players();
    recover_save_folders();  // a start with nothing to put right
    EXPECT_EQ(players(), players_before);
    const int total = save_killed_at(0, m.exchange);
    ASSERT_GT(total, 20);
    EXPECT_EQ(players(), players_before) << "after a whole save";
    recover_save_folders();
    EXPECT_EQ(players(), players_before) << "after a whole save and a start";
    int olds = 0, news = 0;
    // Every step of the flush and the swap at the end, every fifth one of the writing.
    for (int n = 1; n <= total; n += n < total - 24 ? 5 : 1) {
      SCOPED_TRACE(n);
      put_old(m.slot_in_user_root);
      EXPECT_EQ(save_killed_at(n, m.exchange), 0);
      recover_save_folders();  // the next start
      EXPECT_FALSE(fs::exists(work));
      EXPECT_EQ(players(), players_before);
      const std::string now = folder_bytes(slot());
      if (now == new_folder) {
        ++news;
      } else if (now == old_folder) {
        ++olds;
      } else {
        ADD_FAILURE() << "the slot holds neither game";
        boxes() = BoxLog{};
        EXPECT_NO_THROW(load_data_sub(kSlot)) << boxes().all();
        load_data_sub(kOldSlot);
      }
    }
    EXPECT_GT(olds, 10);
    EXPECT_GT(news, 0);
  }
}

}  // namespace
