// Whole games through the folders: a scenario loaded, saved into a slot and loaded
// back; saves cut off at every file; hostile folders refused with the world untouched;
// the history log's seasonal snapshots and the slot row texts.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>

#include "files/game_folders_fixture.h"
#include "world/queries.h"
#include "world/text.h"

namespace {

// The player's words for a folder in the way of a save.
const char kInTheWay[] = "%sが削除出来ないためセーブ出来ません\nセーブデータのフォルダからこのフォルダを削除して下さい";

TEST_F(GameFoldersTest, ScenarioSavedIntoASlotLoadsBackByteForByte) {
  PHASE = 6;
  put_scenario("DA");
  const std::string scenario_world = world_bytes();
  tw::blank_world();
  load_data_sub(11);
  EXPECT_TRUE(world_bytes() == scenario_world);
  EXPECT_EQ(DAIMYO, 1);
  EXPECT_EQ(KUNI_CSR0, siro_to_kuni(G[B[fx.head1].corps].castle));
  // The history log begins with the first season played.
  EXPECT_EQ(Get(user / "KANIME.BIN"), std::string("\x18\x06\x02", 3));

  // The season update moves the date on and logs the season; the game saves in its
  // operations turn.
  next_season(NENDO, KISETU);
  create_kanime();
  PHASE = 4;
  ASSERT_TRUE(save_data_sub(3)) << boxes().all();
  EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
  const std::string saved_world = world_bytes();
  uint16_t after_save[10];
  for (auto& d : after_save) d = rnd_raw();

  // The slot's summary: year, season, the phase as it ran, the head's family, level, koku / 10.
  auto sys = read_system(Bytes(slot_dir(3) / "SYSTEM.BIN"));
  ASSERT_TRUE(sys);
  EXPECT_EQ(sys->year, 1560);
  EXPECT_EQ(sys->season, 2);
  EXPECT_EQ(sys->phase, 4);
  EXPECT_EQ(std::string(sys->family, 6), std::string(B[fx.head1].family, 6));
  EXPECT_EQ(sys->family[6], 0);
  EXPECT_EQ(sys->level, D[1].level);
  EXPECT_EQ(sys->koku, D[1].koku / 10);
  EXPECT_EQ(Bytes(slot_dir(3) / "SYSDAT.BIN")[7], 3);
  EXPECT_EQ(Bytes(slot_dir(3) / "KANIME.BIN").size(), 3u + KANIME_SNAPSHOT_SIZE);

  tw::blank_world();
  Put(user / "KANIME.BIN", std::string("other game"));
  load_data_sub(3);
  EXPECT_EQ(PHASE, 3);  // the phase that was running is played again
  PHASE = 4;
  EXPECT_TRUE(world_bytes() == saved_world);
  EXPECT_EQ(Get(user / "KANIME.BIN"), Get(slot_dir(3) / "KANIME.BIN"));
  for (uint16_t d : after_save) EXPECT_EQ(rnd_raw(), d);
}

TEST_F(GameFoldersTest, ANewGameFromAScenarioRunsTheChoicesAndAWinterScenarioLogsFromSpring) {
  USR = NONE8;
  KISETU = 3;
  for (int i = 0; i < DAIMYO_MAX; ++i) DAIM_JUN[i] = static_cast<uint8_t>(DAIMYO_MAX - 1 - i);
  put_scenario("DB");
  static std::vector<std::string> steps;
  steps.clear();
  GameFileHooks& h = game_file_hooks();
  h.choose_clan = [] {
    steps.push_back("clan");
    USR = 2;
  };
  h.shuffle_ambitions = [] { steps.push_back("ambitions " + std::to_string(rnd_state())); };
  h.choose_level = [] {
    steps.push_back("level");
    GAME_LEVEL = 2;
  };
  h.clock_seconds = [] { return 0x12345678u; };
  h.apply_layout = [](const SYSCFG_DATA&, bool new_game) { steps.push_back(new_game ? "layout new" : "layout"); };
  tw::blank_world();
  load_data_sub(12);
  EXPECT_EQ(steps, (std::vector<std::string>{"clan", "ambitions 22136", "level", "layout new"}));
  EXPECT_EQ(USR, 2);
  EXPECT_EQ(DAIMYO, 2);
  EXPECT_EQ(R_SEED, 0x5678);
  EXPECT_EQ(DAIM_JUN[0], 0);
  EXPECT_EQ(DOKU_JUN[255], 575);
  EXPECT_EQ(Get(user / "KANIME.BIN"), std::string("\x19\x06\x00", 3));
  EXPECT_TRUE(seq.on);
}

// One platform call made to fail.
struct SaveFault {
  int fail_at = -1;       // the n-th file created: it cannot be opened (even n) or the disk fills inside it (odd n)
  int created = 0;
  bool replace = false, create_folder = false;
};
SaveFault save_fault;
HFILE failing_open(const char* p, OFSTRUCT* of, uint32_t style) {
  if ((style & OF_CREATE) && save_fault.created++ == save_fault.fail_at && save_fault.fail_at % 2 == 0) {
    of->nErrCode = ERROR_ACCESS_DENIED;
    return HFILE_ERROR;
  }
  return OpenFile(p, of, style);
}
int32_t failing_write(HFILE h, const void* b, int32_t n) {
  const bool full = save_fault.created - 1 == save_fault.fail_at && save_fault.fail_at % 2 == 1;
  return _hwrite(h, b, full ? n / 2 : n);
}
bool failing_replace(const char* a, const char* b) { return !save_fault.replace && ReplaceGameFolder(a, b); }
bool failing_create(const char* a) { return !save_fault.create_folder && CreateGameFolder(a); }

TEST_F(GameFoldersTest, ASaveCutOffAtAnyFileLeavesTheSlotAsItWas) {
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(5));
  const std::string slot_before = folder_bytes(slot_dir(5));
  const std::string world_in_slot = world_bytes();

  FileCalls& c = file_calls();
  c.open = failing_open;
  c.write = failing_write;
  c.replace_folder = failing_replace;
  c.create_folder = failing_create;
  // Eleven files, then the folder made and the folder put in place.
  for (int k = 0; k < 13; ++k) {
    SCOPED_TRACE(k);
    save_fault = SaveFault{};
    if (k < 11)
      save_fault.fail_at = k;
    else if (k == 11)
      save_fault.create_folder = true;
    else
      save_fault.replace = true;
    boxes() = BoxLog{};
    K[0].koku = static_cast<uint16_t>(500 + k);  // the game has moved on
    EXPECT_FALSE(save_data_sub(5));
    ASSERT_EQ(boxes().texts.size(), 1u);
    EXPECT_NE(boxes().texts[0].find(".\\D5\\"), std::string::npos) << boxes().texts[0];
    EXPECT_TRUE(folder_bytes(slot_dir(5)) == slot_before);
    EXPECT_FALSE(std::filesystem::exists(work));
  }
  reset_file_calls();
  boxes() = BoxLog{};
  load_data_sub(5);
  K[0].koku = 100;
  EXPECT_TRUE(boxes().texts.empty());
}

// A slot whose folder is a link out of the save folder is not saved into: the save is
// refused with the write message, nothing is written where the link leads, and the link
// stays as it was.
TEST_F(GameFoldersTest, ASaveOverASlotLinkedOutOfTheSaveFolderWritesNothingThere) {
  namespace fs = std::filesystem;
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(5));
  const fs::path outside = base / "elsewhere";
  fs::rename(slot_dir(5), outside);  // another game's slot, outside the save folder
  for (const fs::path& target : {outside, base / "nothing"}) {
    SCOPED_TRACE(target);
    fs::remove(slot_dir(5));
    fs::create_directory_symlink(target, slot_dir(5));
    const std::string outside_before = folder_bytes(outside);
    boxes() = BoxLog{};
    EXPECT_FALSE(save_data_sub(5));
    ASSERT_EQ(boxes().texts.size(), 1u);
    EXPECT_EQ(boxes().texts[0], file_message("%sの書込みに失敗しました(1)", ".\\D5\\"));
    EXPECT_TRUE(folder_bytes(outside) == outside_before);
    EXPECT_FALSE(fs::exists(base / "nothing"));
    EXPECT_TRUE(fs::is_symlink(slot_dir(5)));
    EXPECT_FALSE(fs::exists(work));
  }
}

// Sets or clears the file's immutable flag, which keeps even root from removing it;
// false where the file system or the user's rights have no such flag.
bool set_immutable(const std::filesystem::path& p, bool on) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// The province figure the game saved in slot 5, read back without changing the one played.
uint16_t saved_koku() {
  const uint16_t playing = K[0].koku;
  load_data_sub(5);
  const uint16_t in_slot = K[0].koku;
  K[0].koku = playing;
  return in_slot;
}

// A slot folder the player made read-only, in a save folder he may write in, is saved over
// as any slot: the new game takes its place, no failure is shown, nothing is left beside
// it. (Root writes into such a folder anyway; the next test reaches the same path as root.)
TEST_F(GameFoldersTest, ASaveOverAReadOnlySlotPutsTheGameInPlaceAndSaysNoFailure) {
  namespace fs = std::filesystem;
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(5));
  fs::permissions(slot_dir(5), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  K[0].koku = 555;
  boxes() = BoxLog{};
  EXPECT_TRUE(save_data_sub(5));
  EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
  EXPECT_FALSE(fs::exists(work));
  EXPECT_EQ(saved_koku(), 555);
}

// Old contents that will not go after the swap (a file that root cannot remove either)
// leave the new game in place all the same; while they stay, a save into the slot is
// refused before anything moves, and the next start removes them.
TEST_F(GameFoldersTest, OldContentsThatWillNotGoLeaveTheSaveInPlaceUntilTheNextStart) {
  namespace fs = std::filesystem;
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(5));
  struct Unmovable {
    fs::path file;
    bool set;
    ~Unmovable() {
      if (set) set_immutable(file, false);
    }
  } unmovable{slot_dir(5) / "GUNDAN.BIN", set_immutable(slot_dir(5) / "GUNDAN.BIN", true)};
  if (!unmovable.set) GTEST_SKIP() << "no immutable files here (needs root on a file system that has them)";
  K[0].koku = 556;
  boxes() = BoxLog{};
  EXPECT_TRUE(save_data_sub(5));
  EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
  unmovable.file = work / "D5" / "GUNDAN.BIN";  // the old contents, swapped out
  ASSERT_TRUE(fs::exists(unmovable.file));
  EXPECT_EQ(saved_koku(), 556);

  const std::string slot_before = folder_bytes(slot_dir(5));
  K[0].koku = 557;
  EXPECT_FALSE(save_data_sub(5));
  ASSERT_EQ(boxes().texts.size(), 1u);
  EXPECT_EQ(boxes().texts[0], file_message(kInTheWay, (work_path("D5") + "\\").c_str()));
  EXPECT_TRUE(folder_bytes(slot_dir(5)) == slot_before);

  ASSERT_TRUE(set_immutable(unmovable.file, false));
  unmovable.set = false;
  recover_save_folders();
  EXPECT_FALSE(fs::exists(work));
  EXPECT_EQ(saved_koku(), 556);
}

// Whatever keeps the folder written beside a slot from going (another user's files in it),
// each save into that slot names that folder and what the player must do, and moves nothing.
TEST_F(GameFoldersTest, AFolderInTheWayOfASaveIsNamedWithWhatToDo) {
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(9));
  const std::string before = folder_bytes(slot_dir(9));
  Put(work / WORK_FOLDER_MARK, "");  // an earlier save's leftover in the game's work folder
  Put(work / "DP3" / SYSTEM_BIN, "left over");
  file_calls().remove_folder = [](const char* path) { return std::string(path) != work_path("DP3"); };
  boxes() = BoxLog{};
  K[0].koku = 558;
  EXPECT_FALSE(save_data_sub(9));
  EXPECT_FALSE(save_data_sub(9));
  reset_file_calls();
  ASSERT_EQ(boxes().texts.size(), 2u) << boxes().all();
  for (const std::string& text : boxes().texts)
    EXPECT_EQ(text, file_message(kInTheWay, (work_path("DP3") + "\\").c_str()));
  EXPECT_TRUE(folder_bytes(slot_dir(9)) == before);
}

// A save keeps the game's own log, whatever became of its copy on disk; one its load would
// refuse is not written, with a word, and the slot stays as it was.
TEST_F(GameFoldersTest, ASaveKeepsTheGamesLogAndNeverOneItsLoadWouldRefuse) {
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  next_season(NENDO, KISETU);  // the season update's date, then its snapshot
  create_kanime();
  std::filesystem::remove(user / "KANIME.BIN");
  EXPECT_TRUE(save_data_sub(9));
  EXPECT_TRUE(Bytes(slot_dir(9) / "KANIME.BIN") == history_log());
  EXPECT_EQ(history_log().size(), size_t(KANIME_HEADER_SIZE + KANIME_SNAPSHOT_SIZE));
  EXPECT_TRUE(save_data_sub(0xFFFF));
  EXPECT_FALSE(save_data_sub(11));  // scenarios are never written

  const std::vector<uint8_t> whole = history_log();
  std::vector<uint8_t> cut = whole, big = whole;
  cut.pop_back();
  big.resize(size_t(FILE_COPY_LIMIT) + 1, 0);
  uint16_t year = NENDO;
  uint8_t season = KISETU;
  next_season(year, season);
  std::vector<uint8_t> later = encode_history_header(year, season);
  later.resize(later.size() + KANIME_SNAPSHOT_SIZE, 0);
  const std::string damaged = ".\\DP3\\KANIME.BINの書込みに失敗しました(1)\nデータが壊れています";
  struct Case {
    const char* what;
    const std::vector<uint8_t>& log;
    std::string said;  // "": saved
  };
  const Case cases[] = {
      {"a log cut inside a record", cut, damaged},
      {"a log past the game's date", later, damaged},
      {"a log too big to load", big, "KANIME.BINが大きすぎです"},
      {"the game's log", whole, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = folder_bytes(slot_dir(9));
    keep_history_log(c.log);
    boxes() = BoxLog{};
    EXPECT_EQ(save_data_sub(9), c.said.empty());
    EXPECT_EQ(boxes().texts, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    if (c.said.empty())
      EXPECT_TRUE(Bytes(slot_dir(9) / "KANIME.BIN") == c.log);
    else
      EXPECT_TRUE(folder_bytes(slot_dir(9)) == before);
    EXPECT_TRUE(seq.on);
  }
}

TEST_F(GameFoldersTest, TheDialogsPickTheirFolderAndAnythingElseCancels) {
  put_empty_slots();
  put_scenario("DA");
  NENDO = 1570;
  put_scenario("DB");
  NENDO = 1560;
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(3));
  record_flow_hooks();

  // Loading: only slots 1..8 that hold a game.
  for (int answer : {2, 1, 999, 1000, 1008, 1009}) {
    SCOPED_TRACE(answer);
    flow.clear();
    dialog_answer = answer;
    EXPECT_EQ(load_data(1), 1);
    EXPECT_EQ(flow, (std::vector<std::string>{"show 0", "load dialog", "show 5"}));
  }
  ASSERT_EQ(dialog_enabled.size() % 11, 0u);
  EXPECT_TRUE(dialog_enabled[3]);
  EXPECT_FALSE(dialog_enabled[0]);
  flow.clear();
  dialog_answer = 1003;
  EXPECT_EQ(load_data(1), 0);
  EXPECT_EQ(flow, (std::vector<std::string>{"show 0", "load dialog", "before", "close", "open", "after"}));

  // A new game: the scenario of row 1 is folder 12.
  flow.clear();
  dialog_rows.clear();
  dialog_answer = 1001;
  EXPECT_EQ(load_data(0), 0);
  EXPECT_EQ(flow, (std::vector<std::string>{"show 0", "new dialog", "before new", "close", "open", "after"}));
  EXPECT_EQ(NENDO, 1570);  // folder DB's year
  ASSERT_EQ(dialog_rows.size(), 7u);
  EXPECT_NE(dialog_rows[0].find("テスト"), std::string::npos);
  EXPECT_EQ(dialog_rows[6], "");  // scenario 7 is not there

  // A folder that fails: it is refused before anything is closed, the screen comes back
  // as it was and the step hears of it.
  Put(data / "DC" / "SYSTEM.BIN", encode_system(scenario_summary()));
  flow.clear();
  dialog_answer = 1002;
  EXPECT_THROW(load_data(0), int);
  EXPECT_EQ(flow, (std::vector<std::string>{"show 0", "new dialog", "show 5"}));

  // Saving: every row offered, slots 1..8 accepted.
  flow.clear();
  dialog_answer = 1004;
  EXPECT_EQ(save_data(), 0);
  EXPECT_EQ(flow, (std::vector<std::string>{"show 0", "save dialog", "show 5"}));
  EXPECT_TRUE(read_summary_row(4));
  for (int answer : {2, 1008}) {
    dialog_answer = answer;
    EXPECT_EQ(save_data(), -1);
  }
  file_calls().create_folder = [](const char*) { return false; };
  dialog_answer = 1005;
  EXPECT_EQ(save_data(), SAVE_FAILED);
  reset_file_calls();
  EXPECT_FALSE(read_summary_row(5));
}

struct Hostile {
  const char* what;
  const char* file;                                  // the file spoilt, named in the message
  const char* reason;
  std::function<void(std::vector<uint8_t>&)> spoil;  // on the file's bytes; empty: a folder in its place
  const char* named = nullptr;                       // the file the message names, when not the one spoilt
};

template <class T>
void poke(std::vector<uint8_t>& bytes, size_t at, T v) {
  std::memcpy(bytes.data() + at, &v, sizeof v);
}

BtlHistory good_battle() {
  BtlHistory r{};
  std::memcpy(r.mark, BTL_HISTORY_MARK, 8);
  r.length = 540;
  r.year = 1560;  // the summer the saved games stand in
  r.season = 1;
  r.castle = 4;
  std::memcpy(r.castle_name, "Castle", 7);
  std::memset(r.attacker.name, ' ', sizeof r.attacker.name);
  r.attacker.fallen = 1;
  std::memcpy(r.attacker.fallen_names[0], "Someone", 8);
  return r;
}

TEST_F(GameFoldersTest, HostileFilesAreRefusedWithAMessageAndChangeNothing) {
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(2));
  std::vector<uint8_t> log = Bytes(slot_dir(2) / "KANIME.BIN");
  auto battle = encode_battle_record(good_battle());
  log.insert(log.end(), battle.begin(), battle.end());
  Put(slot_dir(2) / "KANIME.BIN", log);
  const std::string good = folder_bytes(slot_dir(2));
  load_data_sub(2);  // the slot as saved, with a battle, is sound
  ASSERT_TRUE(boxes().texts.empty()) << boxes().all();

  const size_t castle0 = 0, kSiro = sizeof(SIRO_DATA), kGundan = sizeof(GUNDAN_DATA), kBusyo = sizeof(BUSYO_DATA);
  const size_t battle_at = log.size() - 540;
  const Hostile cases[] = {
      {"a table cut short", "BUSYO.BIN", kWrongSize, [](auto& b) { b.pop_back(); }},
      {"a table cut in half", "GUNDAN.BIN", kWrongSize, [](auto& b) { b.resize(b.size() / 2); }},
      {"a table too long", "KUNI.BIN", kWrongSize, [](auto& b) { b.push_back(0); }},
      {"an empty table", "SIROB.BIN", kWrongSize, [](auto& b) { b.clear(); }},
      {"a game-state block cut short", "SYSDAT.BIN", kWrongSize, [](auto& b) { b.resize(8); }},
      {"a corps standing in castle 500", "GUNDAN.BIN", kDamaged,
       [&](auto& b) { poke<uint16_t>(b, fx.corps1[0] * kGundan + offsetof(GUNDAN_DATA, castle), 500); }},
      {"a corps in two castles", "SIROB.BIN", kDamaged,
       [&](auto& b) { poke<uint16_t>(b, 8 * kSiro + offsetof(SIRO_DATA, garrison) + 2, fx.corps1[0]); }},
      {"a castle owned by clan 70", "SIROB.BIN", kDamaged,
       [&](auto& b) { b[castle0 + offsetof(SIRO_DATA, owner)] = 70; }},
      {"a general serving in corps 9999", "BUSYO.BIN", kDamaged,
       [&](auto& b) { poke<uint16_t>(b, fx.head1 * kBusyo + offsetof(BUSYO_DATA, corps), 9999); }},
      {"a province name without its end", "KUNI.BIN", kDamaged, [](auto& b) { std::memset(b.data(), 'A', 7); }},
      // Each field in range, the tables at odds with each other.
      {"a corps at a castle that does not hold it", "GUNDAN.BIN", kInconsistent,
       [&](auto& b) { poke<uint16_t>(b, fx.corps1[0] * kGundan + offsetof(GUNDAN_DATA, castle), 5); }},
      {"a clan head naming another clan's corps", "BUSYO.BIN", kInconsistent,
       [&](auto& b) { poke<uint16_t>(b, fx.head1 * kBusyo + offsetof(BUSYO_DATA, corps), fx.corps2[0]); },
       "GUNDAN.BIN"},
      {"a garrison slot cleared under its corps", "SIROB.BIN", kInconsistent,
       [&](auto& b) { poke<uint16_t>(b, 8 * kSiro + offsetof(SIRO_DATA, garrison), NONE16); }, "GUNDAN.BIN"},
      {"a season out of range", "SYSDAT.BIN", kDamaged, [](auto& b) { b[4] = 4; }},
      {"a turn order naming a clan twice", "SYSDAT.BIN", kDamaged, [](auto& b) { b[9 + 1] = b[9]; }},
      {"a game-state block too long", "SYSDAT.BIN", kWrongSize, [](auto& b) { b.push_back(0); }},
      {"a saved game without the player's clan", "SYSDAT.BIN", kNoClan, [](auto& b) { b[8] = NONE8; }},
      {"a layout cut short", "SYSCFG.SCF", kWrongSize, [](auto& b) { b.resize(192); }},
      {"a layout with castle map size 7", "SYSCFG.SCF", kDamaged, [](auto& b) { poke<int32_t>(b, 2, 7); }},
      {"a layout with a turned-over rectangle", "SYSCFG.SCF", kDamaged,
       [](auto& b) {
         poke<int32_t>(b, 26, 100);  // country map left
         poke<int32_t>(b, 34, 50);   // and right
         poke<int32_t>(b, 38, 10);   // bottom below top 0
       }},
      {"a battle record of 500 bytes", "KANIME.BIN", kDamaged,
       [&](auto& b) { poke<uint16_t>(b, battle_at + offsetof(BtlHistory, length), 500); }},
      {"a battle record claiming more bytes than follow", "KANIME.BIN", kDamaged,
       [&](auto& b) { poke<uint16_t>(b, battle_at + offsetof(BtlHistory, length), 600); }},
      {"13 fallen generals", "KANIME.BIN", kDamaged,
       [&](auto& b) { b[battle_at + offsetof(BtlHistory, defender) + offsetof(BTL_SIDE, fallen)] = 13; }},
      {"a fallen general's name without its end", "KANIME.BIN", kDamaged,
       [&](auto& b) {
         std::memset(b.data() + battle_at + offsetof(BtlHistory, attacker) + offsetof(BTL_SIDE, fallen_names), 'x', 20);
       }},
      {"a battle at castle 431", "KANIME.BIN", kDamaged,
       [&](auto& b) { poke<uint16_t>(b, battle_at + offsetof(BtlHistory, castle), 431); }},
      {"a history cut inside a snapshot", "KANIME.BIN", kDamaged, [](auto& b) { b.resize(3 + 10); }},
      {"a history without its header", "KANIME.BIN", kDamaged, [](auto& b) { b.resize(2); }},
      {"a folder in place of a table", "GUNDAN.BIN", kNotAFile, {}},
      {"a folder in place of the game state", "SYSDAT.BIN", kNotAFile, {}},
      {"a folder in place of the history", "KANIME.BIN", kNotAFile, {}},
      {"a folder in place of the layout", "SYSCFG.SCF", kNotAFile, {}},
  };
  // The running game the hostile loads must not disturb.
  K[1].koku = 321;
  PHASE = 5;
  create_kanime();
  const std::string world_before = world_bytes();
  const std::string log_before = Get(user / "KANIME.BIN");
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path at = slot_dir(2) / c.file;
    const auto original = Bytes(at);
    if (c.spoil) {
      auto bytes = original;
      c.spoil(bytes);
      Put(at, bytes);
    } else {
      std::filesystem::remove(at);
      std::filesystem::create_directories(at / "D");
    }
    boxes() = BoxLog{};
    EXPECT_THROW(load_data_sub(2), int);
    // The player reads the file and the reason in the game's words, nothing else.
    ASSERT_EQ(boxes().texts.size(), 1u);
    EXPECT_EQ(boxes().texts[0],
              std::string(".\\D2\\") + (c.named ? c.named : c.file) + "の読込みに失敗しました(2)\n" + c.reason);
    EXPECT_TRUE(world_bytes() == world_before);
    EXPECT_EQ(Get(user / "KANIME.BIN"), log_before);
    EXPECT_TRUE(seq.on);
    EXPECT_EQ(AppQuitFlag, 1);
    std::filesystem::remove_all(at);
    Put(at, original);
  }
  EXPECT_TRUE(folder_bytes(slot_dir(2)) == good);
}

// The dates of a saved game: a year, an end year or an era no scenario and no season
// reaches is refused, the running game untouched; the edges the game itself reaches load.
TEST_F(GameFoldersTest, DatesNoGameReachesAreRefusedAndTheEdgesLoad) {
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(2));
  const std::filesystem::path at = slot_dir(2) / SYSDAT_BIN;
  const auto saved = Bytes(at);
  const auto saved_summary = Bytes(slot_dir(2) / SYSTEM_BIN);
  struct Case {
    const char* what;
    uint16_t year, end;
    uint8_t era;
    const char* reason;  // nullptr: the slot loads
  };
  const Case cases[] = {
      {"the year 65535", 65535, 1600, 7, kDamaged},
      {"the year 1700", 1700, 1700, 15, kDamaged},
      {"the year 0", 0, 1600, 0, kDamaged},
      {"a year before the calendar", 1499, 1600, 0, kDamaged},
      {"an end past the calendar", 1560, 1650, 7, kDamaged},
      {"the end 65535", 1560, 65535, 7, kDamaged},
      {"the last year before the year", 1560, 1559, 7, kInconsistent},
      {"era 16, past the table", 1560, 1600, 16, kDamaged},
      {"era 255", 1560, 1600, 255, kDamaged},
      {"an era that ended before the year", 1590, 1600, 7, kInconsistent},
      {"an era that begins after the year", 1560, 1600, 9, kInconsistent},
      // What the game reaches: the calendar's first year, the year of an era change in
      // either era, the end year itself, and the year after the last one at a game's end.
      {"the first year", 1500, 1600, 0, nullptr},
      {"the year an era gives way, before", 1555, 1600, 5, nullptr},
      {"the year an era gives way, after", 1555, 1600, 6, nullptr},
      {"the year of the end", 1600, 1600, 11, nullptr},
      {"the last era in its first year", 1648, 1649, 15, nullptr},
      {"the year after the last at the end", 1649, 1649, 15, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = saved;
    poke<uint16_t>(bytes, 0, c.year);
    poke<uint16_t>(bytes, 2, c.end);
    bytes[5] = c.era;
    Put(at, bytes);
    // A game of a date the game reaches was saved with a summary and a history log of
    // that date.
    auto summary = saved_summary;
    if (!c.reason) poke<uint16_t>(summary, 0, c.year);
    Put(slot_dir(2) / SYSTEM_BIN, summary);
    Put(slot_dir(2) / KANIME_BIN, encode_history_header(read_system(summary)->year, read_system(summary)->season));
    K[1].koku = 321;  // the running game differs from the slot's
    const std::string world_before = world_bytes();
    boxes() = BoxLog{};
    if (c.reason) {
      EXPECT_THROW(load_data_sub(2), int);
      ASSERT_EQ(boxes().texts.size(), 1u);
      EXPECT_EQ(boxes().texts[0], std::string(".\\D2\\SYSDAT.BINの読込みに失敗しました(2)\n") + c.reason);
      EXPECT_TRUE(world_bytes() == world_before);
    } else {
      load_data_sub(2);
      EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
      EXPECT_EQ(NENDO, c.year);
      EXPECT_EQ(NENDO_END, c.end);
      EXPECT_EQ(NENGO, c.era);
    }
  }
}

// Single bits flipped all over each file of a slot: every load either refuses the slot
// with one box and leaves the running game alone, or brings in a world the checks find
// sound. Nothing in between, and nothing else.
TEST_F(GameFoldersTest, ASlotWithAFlippedBitIsRefusedOrLoadsSound) {
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(2));
  load_data_sub(2);
  ASSERT_TRUE(boxes().texts.empty()) << boxes().all();
  uint32_t lcg = 12345;
  auto next = [&lcg](size_t n) {
    lcg = lcg * 1103515245u + 12345u;
    return static_cast<size_t>(lcg >> 8) % n;
  };
  int refused = 0, loaded = 0;
  for (const char* file : {"BUSYO.BIN", "GUNDAN.BIN", "DAIMYO.BIN", "KUNI.BIN", "SIROB.BIN", "RBNAM.BIN",
                           "RSNAM.BIN", "SYSDAT.BIN", "KANIME.BIN", "SYSCFG.SCF"}) {
    const std::filesystem::path at = slot_dir(2) / file;
    const auto original = Bytes(at);
    for (int i = 0; i < 24; ++i) {
      auto bytes = original;
      const size_t pos = next(bytes.size());
      bytes[pos] = static_cast<uint8_t>(bytes[pos] ^ (1u << next(8)));
      SCOPED_TRACE(testing::Message() << file << " byte " << pos);
      Put(at, bytes);
      boxes() = BoxLog{};
      const std::string world_before = world_bytes();
      const std::string log_before = Get(user / "KANIME.BIN");
      try {
        load_data_sub(2);
        ++loaded;
        EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
        EXPECT_TRUE(tw::world_consistent());
        EXPECT_TRUE(validate_tables(live_tables()).empty());
        EXPECT_TRUE(validate_game_state(capture_game_state()).empty());
        EXPECT_TRUE(check_game_state(capture_game_state()).empty());
        EXPECT_NE(USR, NONE8);
      } catch (int) {
        ++refused;
        ASSERT_EQ(boxes().texts.size(), 1u);
        EXPECT_EQ(boxes().texts[0].rfind(".\\D2\\", 0), 0u) << boxes().texts[0];
        EXPECT_NE(boxes().texts[0].find("の読込みに失敗しました(2)\n"), std::string::npos) << boxes().texts[0];
        EXPECT_TRUE(world_bytes() == world_before);
        EXPECT_EQ(Get(user / "KANIME.BIN"), log_before);
      }
      EXPECT_TRUE(seq.on);
      EXPECT_EQ(AppQuitFlag, 1);
    }
    Put(at, original);
  }
  // The sweep reaches both outcomes.
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

// The kinds of a sound log's records in order: 's' a territory snapshot, 'b' a battle.
std::string records_of(std::span<const uint8_t> bytes) {
  std::string kinds;
  HistoryReader log(bytes);
  HistoryRecord rec;
  while (log.Next(rec)) kinds += std::holds_alternative<HistorySnapshot>(rec) ? 's' : 'b';
  EXPECT_EQ(log.Fault(), "");
  return kinds;
}

// The log's copy on disk never ends inside a record: an append that fails is undone and
// the next one writes the copy whole again; a copy that is missing is written whole; a
// whole write that fails leaves the old copy as it was. The game's log has every record.
TEST_F(GameFoldersTest, TheLogsCopyOnDiskIsNeverLeftCut) {
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  const auto copy = [&] { return Bytes(user / "KANIME.BIN"); };
  const auto failing = [](bool on) {
    reset_file_calls();
    if (on) file_calls().write = [](HFILE h, const void* b, int32_t n) { return _hwrite(h, b, n > 1 ? n - 1 : n); };
  };
  const std::vector<uint8_t> battle = encode_battle_record(good_battle());
  struct Step {
    const char* what;
    std::function<void()> spoil;
    bool fails;
    bool copy_is_log;  // else the copy stands as it was before the step
  };
  const Step steps[] = {
      {"an append", [] {}, false, true},
      {"an append cut short", [&] { failing(true); }, true, false},
      {"an append after one that failed", [&] { failing(false); }, false, true},
      {"the copy deleted", [&] { std::filesystem::remove(user / "KANIME.BIN"); }, false, true},
      {"a whole write cut short",
       [&] {
         Put(user / "KANIME.BIN", std::string("\x18\x06\x02", 3));
         failing(true);
       },
       true, false},
      {"a whole write that cannot take its place",
       [&] {
         failing(false);
         file_calls().replace_file = [](const char*, const char*) { return false; };
       },
       true, false},
      {"a whole write", [&] { reset_file_calls(); }, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.spoil();
    const std::vector<uint8_t> before = copy();
    const size_t records = history_log().size();
    boxes() = BoxLog{};
    add_history(battle);
    EXPECT_EQ(history_log().size(), records + battle.size());
    EXPECT_EQ(boxes().texts.size(), s.fails ? 1u : 0u) << boxes().all();
    EXPECT_TRUE(copy() == (s.copy_is_log ? history_log() : before));
    EXPECT_EQ(check_history(copy()), "");
    EXPECT_FALSE(std::filesystem::exists(user / ".orvane-KANIME.NEW"));
  }
}

// An entry of the player's in the history log's place (a folder, a link) stops a load, which
// says on its second line what is in the way; the game goes on as it was and the entry stays
// as it is. Beside the log, a file or folder named like the one the log was once written
// into first keeps no load from going.
TEST_F(GameFoldersTest, AnEntryInTheLogsPlaceStopsALoadThatSaysWhatIsInTheWay) {
  namespace fs = std::filesystem;
  put_scenario("DA");
  tw::blank_world();
  load_data_sub(11);
  ASSERT_TRUE(save_data_sub(2));
  struct Case {
    const char* what;
    void (*make)(const fs::path& user, const fs::path& base);
    bool loads;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& u, const fs::path&) { Put(u / "KANIME.BIN" / "notes.txt", "mine"); }, false},
      {"a link to the slot's log",
       [](const fs::path& u, const fs::path&) { fs::create_symlink(u / "D2" / "KANIME.BIN", u / "KANIME.BIN"); },
       false},
      {"a link to a folder outside",
       [](const fs::path& u, const fs::path& b) {
         fs::create_directories(b / "outside");
         fs::create_directory_symlink(b / "outside", u / "KANIME.BIN");
       },
       false},
      {"a link to nothing", [](const fs::path& u, const fs::path&) { fs::create_symlink(u / "NOTHING", u / "KANIME.BIN"); },
       false},
      {"a folder named KANIME.NEW beside the log",
       [](const fs::path& u, const fs::path&) { Put(u / "KANIME.NEW" / "notes.txt", "mine"); }, true},
      {"a file named KANIME.NEW beside the log", [](const fs::path& u, const fs::path&) { Put(u / "KANIME.NEW", "mine"); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(user / "KANIME.BIN");
    c.make(user, base);
    K[0].koku = 321;  // the game has moved on since its save
    const std::string playing = world_bytes();
    const std::vector<uint8_t> log = history_log();
    const bool link = fs::is_symlink(user / "KANIME.BIN");
    boxes() = BoxLog{};
    if (c.loads) {
      EXPECT_NO_THROW(load_data_sub(2));
      EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
      EXPECT_TRUE(Bytes(user / "KANIME.BIN") == Bytes(slot_dir(2) / "KANIME.BIN"));
      EXPECT_EQ(Get(fs::is_directory(user / "KANIME.NEW") ? user / "KANIME.NEW" / "notes.txt" : user / "KANIME.NEW"),
                "mine");
    } else {
      EXPECT_THROW(load_data_sub(2), int);
      ASSERT_EQ(boxes().texts.size(), 1u);
      EXPECT_EQ(boxes().texts[0], ".\\KANIME.BINの書込みに失敗しました(1)\nその場所に同じ名前のフォルダかリンクがあります");
      EXPECT_EQ(world_bytes(), playing);
      EXPECT_TRUE(history_log() == log);
      EXPECT_EQ(fs::is_symlink(user / "KANIME.BIN"), link);
      if (!link) {
        EXPECT_EQ(Get(user / "KANIME.BIN" / "notes.txt"), "mine");
      }
    }
    EXPECT_FALSE(fs::exists(user / ".orvane-KANIME.NEW"));
    fs::remove_all(user / "KANIME.NEW");
    fs::remove_all(base / "outside");
  }
}

TEST_F(GameFoldersTest, TheHistoryGetsOneSnapshotASeasonAndBattlesOnlyInAnExistingLog) {
  // Shares of provinces 0..2 for the player's clan 1: 0 %, 1..79 %, 80 % and more.
  struct Share {
    std::vector<uint16_t> castles;  // the player's castles of province 0
    uint8_t want;
  };
  const Share shares[] = {{{}, 0}, {{0}, 1}, {{0, 1, 2}, 2}};
  for (const Share& s : shares) {
    tw::build_fixture();
    for (uint16_t c : {0, 1, 2}) S[c].owner = 2;
    for (uint16_t c : s.castles) S[c].owner = 1;
    SCOPED_TRACE(static_cast<int>(sihai_ritu(0, 1)));
    EXPECT_EQ(kanime_snapshot().bytes[0] >> 6, s.want);
  }
  const uint8_t pct = sihai_ritu(0, 1);
  EXPECT_GE(pct, 80);

  // Without a game there is no log to add to.
  create_kanime();
  EXPECT_FALSE(std::filesystem::exists(user / "KANIME.BIN"));
  EXPECT_TRUE(history_log().empty());
  EXPECT_TRUE(boxes().texts.empty());
  keep_history_log(encode_history_header(1560, 2));
  create_kanime();
  create_kanime();
  add_history(encode_battle_record(good_battle()));
  auto bytes = Bytes(user / "KANIME.BIN");
  EXPECT_TRUE(bytes == history_log());
  ASSERT_EQ(bytes.size(), 3u + 2 * 17 + 540);
  ASSERT_EQ(check_history(bytes), "");
  EXPECT_EQ(records_of(bytes), "ssb");
  HistoryReader log(bytes);
  EXPECT_EQ(log.Year(), 1560);
  EXPECT_EQ(log.Season(), 2);

  // A longer battle record is passed over by its length.
  BtlHistory longer = good_battle();
  longer.length = 560;
  auto more = encode_battle_record(longer);
  more.resize(560, 0xEE);
  bytes.insert(bytes.end(), more.begin(), more.end());
  auto snap = kanime_snapshot();
  bytes.insert(bytes.end(), snap.bytes, snap.bytes + 17);
  ASSERT_EQ(check_history(bytes), "");
  EXPECT_EQ(records_of(bytes), "ssbbs");
}

TEST_F(GameFoldersTest, RowTextsOfSlotsAndScenarios) {
  put_empty_slots();
  put_scenario("DC", "関ヶ原");
  ASSERT_TRUE(save_data_sub(0));
  char text[ROW_TEXT_SIZE];
  EXPECT_TRUE(read_summary_row(0));
  EXPECT_EQ(disp_file_panel(0, text), 1);
  char family[16] = {};
  std::memcpy(family, B[fx.head1].family, 6);
  ConvertName(family);
  char want[ROW_TEXT_SIZE];
  std::snprintf(want, sizeof want, "%4d年 %2s %4s %8s家 %8s %4d万石", 1560, KISETU_TBL[1], PHASE_TBL[6], family,
                LEVEL_TBL[D[1].level], D[1].koku / 10);
  EXPECT_STREQ(text, want);

  EXPECT_FALSE(read_summary_row(1));
  EXPECT_EQ(disp_file_panel(1, text), 0);
  EXPECT_STREQ(text, "----年 -- ---- --------家 -------- ----万石");

  EXPECT_TRUE(read_summary_row(13));
  EXPECT_EQ(disp_file_panel(13, text), 1);
  std::snprintf(want, sizeof want, "%4d年 %2s  シナリオ名 [%14s]", 1560, KISETU_TBL[2], "関ヶ原");
  EXPECT_STREQ(text, want);

  // Damaged summaries, a folder in the summary's place among them, show as damaged
  // slots, not as empty ones waiting to be written over; no box.
  const std::string damaged[] = {std::string(15, '\0'), std::string(17, '\0'),
                                 std::string("\x10\x06\x09", 3) + std::string(13, '\0'), ""};
  for (const std::string& d : damaged) {
    SCOPED_TRACE(d.size());
    std::filesystem::remove_all(slot_dir(4) / "SYSTEM.BIN");
    if (d.empty())
      std::filesystem::create_directories(slot_dir(4) / "SYSTEM.BIN");
    else
      Put(slot_dir(4) / "SYSTEM.BIN", d);
    EXPECT_FALSE(read_summary_row(4));
    EXPECT_EQ(disp_file_panel(4, text), 0);
    EXPECT_STREQ(text, "----年 -- ---- 破損データ -------- ----万石");
  }
  // A missing slot folder is empty.
  EXPECT_FALSE(read_summary_row(6));
  EXPECT_EQ(disp_file_panel(6, text), 0);
  EXPECT_STREQ(text, "----年 -- ---- --------家 -------- ----万石");
  // So is a slot removed from outside while the game runs, at its next look.
  std::filesystem::remove_all(slot_dir(0));
  EXPECT_FALSE(read_summary_row(0));
  EXPECT_EQ(disp_file_panel(0, text), 0);
  EXPECT_STREQ(text, "----年 -- ---- --------家 -------- ----万石");
  EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
}

TEST_F(GameFoldersTest, TheFirstFourScenariosMustBePresent) {
  for (const char* d : {"DA", "DB", "DC"}) put_scenario(d);
  EXPECT_THROW(scenario_check(), int);
  EXPECT_NE(boxes().all().find(".\\DD\\SYSTEM.BIN"), std::string::npos);
  put_scenario("DD");
  EXPECT_EQ(scenario_check(), 0);
}

}  // namespace
