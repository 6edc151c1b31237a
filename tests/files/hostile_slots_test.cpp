// Save slots spoilt on the disk rather than in their bytes: a pipe, a folder or a link in
// a file's place, a slot that is no folder or an empty one, files of gigabytes, a file
// the game may not read, a game whose player's clan is gone, and slots mixed from the files
// of two games. The load dialog offers each slot, and choosing it gets one box naming the
// file and the reason; the running game stays exactly as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "files/game_folders_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDamagedSlot = 2;
constexpr char kDamagedRow[] = "----年 -- ---- 破損データ -------- ----万石";

class HostileSlots : public GameFoldersTest {
 protected:
  fs::path good, outside;

  // Slot 3 (folder D2) holds a game saved from the first scenario.
  void SetUp() override {
    GameFoldersTest::SetUp();
    put_empty_slots();
    put_scenario("DA");
    tw::blank_world();
    load_data_sub(11);
    ASSERT_TRUE(save_data_sub(kDamagedSlot));
    good = base / "good";
    outside = base / "outside";
    fs::copy(slot_dir(kDamagedSlot), good);
    fs::copy(slot_dir(kDamagedSlot), outside);
    record_flow_hooks();
    dialog_answer = 1000 + kDamagedSlot;
    boxes() = BoxLog{};
  }

  // The slot put back as saved, with nothing left of the last case.
  void restore() {
    reset_file_calls();
    fs::remove_all(slot_dir(kDamagedSlot));
    fs::copy(good, slot_dir(kDamagedSlot));
  }

  // Continues a game from the slot through the load dialog: what the dialog showed for
  // the slot's row, and whether the load went through.
  struct Pick {
    std::string row;
    bool enabled = false;
    bool loaded = false;
  };
  Pick pick_slot() {
    dialog_rows.clear();
    dialog_enabled.clear();
    Pick p;
    try {
      p.loaded = load_data(1) == 0;
    } catch (int) {
    }
    if (dialog_rows.size() > size_t(kDamagedSlot)) {
      p.row = dialog_rows[kDamagedSlot];
      p.enabled = dialog_enabled[kDamagedSlot];
    }
    return p;
  }
};

void make_pipe(const fs::path& p) {
  fs::remove_all(p);
  ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0) << p;
}

// A file of 5 GB that takes no room on the disk.
void make_huge(const fs::path& p) {
  fs::remove_all(p);
  std::ofstream(p, std::ios::binary).put('\x01');
  ASSERT_EQ(::truncate(p.c_str(), off_t(5) << 30), 0) << p;
}

void link_to(const fs::path& p, const fs::path& target) {
  fs::remove_all(p);
  fs::create_symlink(target, p);
}

// The file of the slot that the system will not open, as it refuses a file that the
// player may not read (whoever runs the game, root too).
std::string unopenable;
HFILE open_but_unopenable(const char* path, OFSTRUCT* of, uint32_t style) {
  if (std::string_view(path) == unopenable) {
    *of = OFSTRUCT{};
    of->nErrCode = ERROR_ACCESS_DENIED;
    return HFILE_ERROR;
  }
  return OpenFile(path, of, style);
}
void refuse_open(const char* name) {
  unopenable = std::string(".\\D2\\") + name;
  file_calls().open = open_but_unopenable;
}

TEST_F(HostileSlots, EachIsOfferedAndRefusedWithItsReasonAndTheGameGoesOnUntouched) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& slot, const fs::path& outside)> spoil;
    const char* named;  // under ".\D2\": the file the box names, "" for the slot folder
    const char* reason;
    bool damagedRow;    // the row shows a damaged slot, else the saved game
  };
  const size_t headAt = sizeof(DAIMYO_DATA) * 1 + offsetof(DAIMYO_DATA, head);
  const Case cases[] = {
      {"the player's clan gone",
       [&](const fs::path& s, const fs::path&) {
         auto d = Bytes(s / "DAIMYO.BIN");
         d[headAt] = d[headAt + 1] = 0xFF;
         Put(s / "DAIMYO.BIN", d);
       },
       "DAIMYO.BIN", kNoClan, false},
      {"a pipe in place of the summary", [](auto& s, auto&) { make_pipe(s / "SYSTEM.BIN"); }, "SYSTEM.BIN",
       kNotAFile, true},
      {"a pipe in place of a table", [](auto& s, auto&) { make_pipe(s / "GUNDAN.BIN"); }, "GUNDAN.BIN", kNotAFile,
       false},
      {"a pipe in place of the history", [](auto& s, auto&) { make_pipe(s / "KANIME.BIN"); }, "KANIME.BIN",
       kNotAFile, false},
      {"a folder in place of the summary",
       [](auto& s, auto&) {
         fs::remove(s / "SYSTEM.BIN");
         fs::create_directories(s / "SYSTEM.BIN");
       },
       "SYSTEM.BIN", kNotAFile, true},
      {"an empty slot folder",
       [](auto& s, auto&) {
         fs::remove_all(s);
         fs::create_directories(s);
       },
       "SYSTEM.BIN", kMissingFile, true},
      {"a slot without its summary", [](auto& s, auto&) { fs::remove(s / "SYSTEM.BIN"); }, "SYSTEM.BIN",
       kMissingFile, true},
      {"a plain file for the slot",
       [](auto& s, auto&) {
         fs::remove_all(s);
         Put(s, std::string(16, '\0'));
       },
       "", kNotAFolder, true},
      {"a table linked out of the save folder", [](auto& s, auto& o) { link_to(s / "BUSYO.BIN", o / "BUSYO.BIN"); },
       "BUSYO.BIN", kOutside, false},
      {"the summary linked out of the save folder",
       [](auto& s, auto& o) { link_to(s / "SYSTEM.BIN", o / "SYSTEM.BIN"); }, "SYSTEM.BIN", kOutside, true},
      {"the slot linked out of the save folder", [](auto& s, auto& o) { link_to(s, o); }, "", kOutside, true},
      {"a table of 5 GB", [](auto& s, auto&) { make_huge(s / "SIROB.BIN"); }, "SIROB.BIN", kWrongSize, false},
      {"a history of 5 GB", [](auto& s, auto&) { make_huge(s / "KANIME.BIN"); }, "KANIME.BIN", kWrongSize, false},
      {"a summary of 5 GB", [](auto& s, auto&) { make_huge(s / "SYSTEM.BIN"); }, "SYSTEM.BIN", kWrongSize, true},
      {"a summary one byte short", [](auto& s, auto&) { Put(s / "SYSTEM.BIN", std::string(15, '\0')); },
       "SYSTEM.BIN", kWrongSize, true},
      {"a summary the system will not open", [](auto&, auto&) { refuse_open("SYSTEM.BIN"); }, "SYSTEM.BIN",
       kUnreadable, true},
      {"a table the system will not open", [](auto&, auto&) { refuse_open("GUNDAN.BIN"); }, "GUNDAN.BIN",
       kUnreadable, false},
      {"a history the system will not open", [](auto&, auto&) { refuse_open("KANIME.BIN"); }, "KANIME.BIN",
       kUnreadable, false},
      {"a summary of season 9",
       [](auto& s, auto&) {
         auto b = Bytes(s / "SYSTEM.BIN");
         b[2] = 9;
         Put(s / "SYSTEM.BIN", b);
       },
       "SYSTEM.BIN", kDamaged, true},
  };
  // The slot as saved loads.
  const Pick sound = pick_slot();
  ASSERT_TRUE(sound.loaded);
  ASSERT_TRUE(sound.enabled);
  ASSERT_NE(sound.row, kDamagedRow);
  ASSERT_TRUE(boxes().texts.empty()) << boxes().all();
  // The game goes on from it, so that a load that got through would show.
  K[1].koku = 321;
  PHASE = 5;
  create_kanime();
  const std::string world_before = world_bytes();
  const std::string log_before = Get(user / "KANIME.BIN");
  const std::string outside_before = folder_bytes(outside);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore();
    c.spoil(slot_dir(kDamagedSlot), outside);
    boxes() = BoxLog{};
    const Pick p = pick_slot();
    EXPECT_FALSE(p.loaded);
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.row, c.damagedRow ? kDamagedRow : sound.row);
    ASSERT_EQ(boxes().texts.size(), 1u) << boxes().all();
    EXPECT_EQ(boxes().texts[0], std::string(".\\D2\\") + c.named + "の読込みに失敗しました(2)\n" + c.reason);
    EXPECT_EQ(flow.back(), "show 5");  // the player has his screen back as it was
    EXPECT_TRUE(world_bytes() == world_before);
    EXPECT_EQ(Get(user / "KANIME.BIN"), log_before);
    EXPECT_TRUE(seq.on);
    EXPECT_EQ(AppQuitFlag, 1);
  }
  fs::remove_all(slot_dir(kDamagedSlot));
  EXPECT_EQ(folder_bytes(outside), outside_before);  // a link's target is never written
}

// What the system refuses in the table above, a file of mode 000 gets the same way when
// the game does not run as root.
TEST_F(HostileSlots, AFileThePlayerMayNotReadIsRefusedWithItsReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  const std::string world_before = world_bytes();
  for (const char* name : {"SYSTEM.BIN", "BUSYO.BIN"}) {
    SCOPED_TRACE(name);
    restore();
    fs::permissions(slot_dir(kDamagedSlot) / name, fs::perms::none);
    boxes() = BoxLog{};
    EXPECT_FALSE(pick_slot().loaded);
    ASSERT_EQ(boxes().texts.size(), 1u) << boxes().all();
    EXPECT_EQ(boxes().texts[0], std::string(".\\D2\\") + name + "の読込みに失敗しました(2)\n" + kUnreadable);
    EXPECT_TRUE(world_bytes() == world_before);
  }
}

// Links are refused for leaving the save folder, not for being links: one that stays in
// it is followed.
TEST_F(HostileSlots, LinksThatStayInTheSaveFolderAreFollowed) {
  const fs::path kept = user / "kept";
  fs::copy(good, kept);
  ASSERT_TRUE(pick_slot().loaded);
  const std::string saved_world = world_bytes();
  const std::function<void()> cases[] = {
      [&] { link_to(slot_dir(kDamagedSlot) / "BUSYO.BIN", kept / "BUSYO.BIN"); },
      [&] { link_to(slot_dir(kDamagedSlot) / "SYSTEM.BIN", "../kept/SYSTEM.BIN"); },
      [&] { link_to(slot_dir(kDamagedSlot), kept); },
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    restore();
    cases[i]();
    K[1].koku = 321;
    boxes() = BoxLog{};
    const Pick p = pick_slot();
    EXPECT_TRUE(p.loaded);
    EXPECT_NE(p.row, kDamagedRow);
    EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
    EXPECT_TRUE(world_bytes() == saved_world);
  }
}

// Files of other games in a slot, each sound in itself: a summary, a game-state block or
// a history log taken from another slot or of a date the game does not stand at. What
// tells them apart (the date, the turn, the player's clan, a log that runs past the
// game's season) is refused as the tables of another game are; what agrees loads, a log
// that ends before the game's season too (the game logs what it logs).
class MixedSlots : public HostileSlots {
 protected:
  static constexpr int kEarlier = 5;    // the game of slot 3 three seasons before
  static constexpr int kOtherClan = 6;  // that earlier game played by clan 2

  // Slot 3 holds the game three seasons on from its scenario, in the policy turn of
  // the spring of 1561, its log of a snapshot each season played.
  void SetUp() override {
    HostileSlots::SetUp();
    load_data_sub(kDamagedSlot);
    ASSERT_TRUE(save_data_sub(kEarlier));
    USR = 2;
    ASSERT_TRUE(save_data_sub(kOtherClan));
    USR = 1;
    for (int i = 0; i < 3; ++i) {
      next_season(NENDO, KISETU);  // as the season update moves on, then logs the season
      create_kanime();
    }
    PHASE = 3;
    ASSERT_TRUE(save_data_sub(kDamagedSlot));
    fs::remove_all(good);
    fs::copy(slot_dir(kDamagedSlot), good);
  }

 public:
  // The running game: the slot as saved, played on, so that a load that got through
  // would show.
  void play_on_from_slot() {
    restore();
    load_data_sub(kDamagedSlot);
    K[1].koku = 321;
    PHASE = 5;
    create_kanime();
  }
  // The slot's file in place of slot 3's, or slot 3 replaced by the whole slot.
  void take(int from, const char* name) {
    fs::copy_file(slot_dir(from) / name, slot_dir(kDamagedSlot) / name, fs::copy_options::overwrite_existing);
  }
  void take_all(int from) {
    fs::remove_all(slot_dir(kDamagedSlot));
    fs::copy(slot_dir(from), slot_dir(kDamagedSlot));
  }
  void put(const char* name, const std::vector<uint8_t>& bytes) { Put(slot_dir(kDamagedSlot) / name, bytes); }
  void edit(const char* name, const std::function<void(std::vector<uint8_t>&)>& change) {
    auto bytes = Bytes(slot_dir(kDamagedSlot) / name);
    change(bytes);
    put(name, bytes);
  }
};

// Writes the date and turn into a summary's or a game-state block's bytes.
void set_summary_date(std::vector<uint8_t>& b, uint16_t year, uint8_t season, uint8_t phase) {
  std::memcpy(b.data(), &year, 2);
  b[2] = season;
  b[3] = phase;
}
void set_state_date(std::vector<uint8_t>& b, uint16_t year, uint8_t season, uint8_t phase) {
  std::memcpy(b.data(), &year, 2);
  b[4] = season;
  b[SYSDAT_PHASE_OFFSET] = static_cast<uint8_t>(phase - 1);  // kept one lower
}

std::vector<uint8_t> battle_of(uint16_t year, uint8_t season) {
  BtlHistory r{};
  std::memcpy(r.mark, BTL_HISTORY_MARK, 8);
  r.length = BTL_HISTORY_LENGTH;
  r.year = year;
  r.season = season;
  r.era = 7;
  std::memcpy(r.castle_name, "Castle", 7);
  return encode_battle_record(r);
}

TEST_F(MixedSlots, FilesOfAnotherGameAreRefusedAndThoseThatAgreeLoad) {
  struct Case {
    const char* what;
    std::function<void(MixedSlots&)> mix;
    const char* named;   // under ".\D2\": the file the box names; nullptr: the slot loads
    const char* reason;
    const char* row;     // the slot row, or how it begins
  };
  auto add_battle = [](uint16_t year, uint8_t season) {
    return [=](MixedSlots& m) {
      m.edit(KANIME_BIN, [&](auto& b) {
        const auto battle = battle_of(year, season);
        b.insert(b.end(), battle.begin(), battle.end());
      });
    };
  };
  const Case cases[] = {
      {"the summary of the game three seasons before", [](auto& m) { m.take(kEarlier, SYSTEM_BIN); }, "SYSTEM.BIN",
       kInconsistent, "1560年 夏"},
      {"the game state of the game three seasons before", [](auto& m) { m.take(kEarlier, SYSDAT_BIN); },
       "SYSTEM.BIN", kInconsistent, "1561年 春"},
      {"the summary of the game played by another clan, its date agreeing",
       [](auto& m) {
         m.take(kOtherClan, SYSTEM_BIN);
         m.edit(SYSTEM_BIN, [](auto& b) { set_summary_date(b, 1561, 0, 3); });
       },
       "SYSTEM.BIN", kInconsistent, "1561年 春"},
      {"the game state of the game played by another clan, its date agreeing",
       [](auto& m) {
         m.take(kOtherClan, SYSDAT_BIN);
         m.edit(SYSDAT_BIN, [](auto& b) { set_state_date(b, 1561, 0, 3); });
       },
       "SYSTEM.BIN", kInconsistent, "1561年 春"},
      {"the game state of another turn of the season (the armament turn's automatic save)",
       [](auto& m) { m.edit(SYSDAT_BIN, [](auto& b) { set_state_date(b, 1561, 0, 2); }); }, "SYSTEM.BIN",
       kInconsistent, "1561年 春"},
      {"a summary of the year 1640", [](auto& m) { m.edit(SYSTEM_BIN, [](auto& b) { set_summary_date(b, 1640, 0, 3); }); },
       "SYSTEM.BIN", kInconsistent, "1640年 春"},
      {"a summary of the year 1", [](auto& m) { m.edit(SYSTEM_BIN, [](auto& b) { set_summary_date(b, 1, 0, 3); }); },
       "SYSTEM.BIN", kDamaged, kDamagedRow},
      {"a summary of the year 1650",
       [](auto& m) { m.edit(SYSTEM_BIN, [](auto& b) { set_summary_date(b, 1650, 0, 3); }); }, "SYSTEM.BIN", kDamaged,
       kDamagedRow},
      {"the history of a game begun after the game's season",
       [](auto& m) { m.put(KANIME_BIN, encode_history_header(1561, 2)); }, "KANIME.BIN", kInconsistent, "1561年 春"},
      {"a history one season past the game's",
       [](auto& m) {
         m.edit(KANIME_BIN, [](auto& b) {
           const std::vector<uint8_t> last(b.end() - KANIME_SNAPSHOT_SIZE, b.end());
           b.insert(b.end(), last.begin(), last.end());
         });
       },
       "KANIME.BIN", kInconsistent, "1561年 春"},
      {"a history with a battle of the summer after", add_battle(1561, 1), "KANIME.BIN", kInconsistent, "1561年 春"},
      // What agrees loads.
      {"the slot as saved", [](auto&) {}, nullptr, nullptr, "1561年 春"},
      {"a history with a battle of the game's season", add_battle(1561, 0), nullptr, nullptr, "1561年 春"},
      {"the history of the game three seasons before, its header alone",
       [](auto& m) { m.take(kEarlier, KANIME_BIN); }, nullptr, nullptr, "1561年 春"},
      {"a history without its last two snapshots",
       [](auto& m) { m.edit(KANIME_BIN, [](auto& b) { b.resize(b.size() - 2 * KANIME_SNAPSHOT_SIZE); }); }, nullptr,
       nullptr, "1561年 春"},
      {"every file of the game three seasons before", [](auto& m) { m.take_all(kEarlier); }, nullptr, nullptr,
       "1560年 夏"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play_on_from_slot();
    const std::string world_before = world_bytes();
    const std::string log_before = Get(user / "KANIME.BIN");

    c.mix(*this);
    const std::string slot_before = folder_bytes(slot_dir(kDamagedSlot));
    const auto summary = read_system(Bytes(slot_dir(kDamagedSlot) / SYSTEM_BIN));
    boxes() = BoxLog{};
    const Pick p = pick_slot();
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.row.rfind(c.row, 0), 0u) << p.row;
    EXPECT_EQ(folder_bytes(slot_dir(kDamagedSlot)), slot_before);
    EXPECT_TRUE(seq.on);
    EXPECT_EQ(AppQuitFlag, 1);
    EXPECT_EQ(flow.back(), c.named ? "show 5" : "after");
    if (c.named) {
      EXPECT_FALSE(p.loaded);
      ASSERT_EQ(boxes().texts.size(), 1u) << boxes().all();
      EXPECT_EQ(boxes().texts[0], std::string(".\\D2\\") + c.named + "の読込みに失敗しました(2)\n" + c.reason);
      EXPECT_TRUE(world_bytes() == world_before);
      EXPECT_EQ(Get(user / "KANIME.BIN"), log_before);
    } else {
      EXPECT_TRUE(p.loaded);
      EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
      ASSERT_TRUE(summary);
      EXPECT_EQ(NENDO, summary->year);
      EXPECT_EQ(KISETU, summary->season);
      EXPECT_FALSE(world_bytes() == world_before);
      EXPECT_EQ(Get(user / "KANIME.BIN"), Get(slot_dir(kDamagedSlot) / KANIME_BIN));
    }
  }
}

// One line of /proc/self/status in bytes ("VmRSS:   1234 kB"); nullopt when it is not there.
std::optional<size_t> StatusBytes(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0 && line[std::strlen(field)] == ':')
      return size_t(std::strtoull(line.c_str() + std::strlen(field) + 1, nullptr, 10)) * 1024;
  return std::nullopt;
}

// The most memory the process held while `run` ran beyond what it held before: the kernel's
// high-water mark of its resident memory, set back to the present first. nullopt when the
// system does not tell it.
std::optional<size_t> MemoryHeldBeyond(const std::function<void()>& run) {
  const bool reset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5" << std::flush);
  const std::optional<size_t> before = StatusBytes("VmRSS");
  run();
  const std::optional<size_t> peak = StatusBytes("VmHWM");
  if (!reset || !before || !peak) return std::nullopt;
  return *peak > *before ? *peak - *before : 0;
}

// Logs at the size a save keeps (FILE_COPY_LIMIT): one that is sound, of battles of the
// game's season, loads whole; one damaged anywhere, at its end too, is refused at its
// first bad record, and one of sound snapshots for more seasons than the game has played
// for its date, with the game's box, the world and the running log as they were; a byte
// more is refused for its size. Loading any of them holds little more memory than the
// log's own bytes.
TEST_F(MixedSlots, AHistoryLogAtTheSizeLimitLoadsWhenSoundAndIsRefusedAtItsFirstFault) {
  const std::vector<uint8_t> saved = Bytes(good / KANIME_BIN);
  const size_t limit = size_t(FILE_COPY_LIMIT);
  // The saved log and battles of the game's season up to `size` bytes, the last battle
  // record lengthened to fill them.
  auto battles_to = [&](size_t size) {
    std::vector<uint8_t> log = saved;
    const std::vector<uint8_t> battle = battle_of(1561, 0);
    while (size - log.size() >= 2 * battle.size()) log.insert(log.end(), battle.begin(), battle.end());
    BtlHistory last;
    std::memcpy(&last, battle.data(), sizeof last);
    last.length = static_cast<uint16_t>(size - log.size());
    std::vector<uint8_t> longer = encode_battle_record(last);
    longer.resize(last.length, 0);
    log.insert(log.end(), longer.begin(), longer.end());
    return log;
  };
  // Where battles_to(limit) begins its last record.
  const size_t last_battle = limit - 540 - (limit - saved.size()) % 540;
  // A header and empty snapshots up to `size` bytes (the last one cut short unless the
  // size leaves room for whole ones).
  auto snapshots_to = [&](size_t size) {
    std::vector<uint8_t> log = encode_history_header(1560, 1);
    log.resize(size, 0);
    return log;
  };
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> log;
    const char* reason;  // nullptr: the slot loads
    std::string why;     // what the check names
  };
  const Case cases[] = {
      {"sound, of battles", [&] { return battles_to(limit); }, nullptr, ""},
      {"battles and a snapshot cut short at its end",
       [&] {
         std::vector<uint8_t> log = battles_to(limit - 10);
         log.resize(limit, 0);
         return log;
       },
       kDamaged, "territory snapshot cut short at byte " + std::to_string(limit - 10)},
      {"snapshots, the last cut short", [&] { return snapshots_to(limit); }, kDamaged,
       "territory snapshot cut short at byte " + std::to_string(limit - (limit - 3) % 17)},
      {"snapshots running past the game's season",
       [&] { return snapshots_to(limit - (limit - 3) % 17); }, kInconsistent, ""},
      {"battles, the last claiming a byte more than follows",
       [&] {
         std::vector<uint8_t> log = battles_to(limit);
         ++log[last_battle + offsetof(BtlHistory, length)];
         return log;
       },
       kDamaged, "battle record cut short at byte " + std::to_string(last_battle)},
      {"a value 3 in a snapshot before the battles",
       [&] {
         std::vector<uint8_t> log = battles_to(limit);
         log[saved.size() - KANIME_SNAPSHOT_SIZE] = 0xFF;
         return log;
       },
       kDamaged, "territory snapshot with a value 3 at byte " + std::to_string(saved.size() - KANIME_SNAPSHOT_SIZE)},
      {"a byte over the limit",
       [&] {
         std::vector<uint8_t> log = battles_to(limit);
         log.push_back(0);
         return log;
       },
       kWrongSize, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play_on_from_slot();
    const std::string world_before = world_bytes();
    const std::string log_before = Get(user / KANIME_BIN);

    const std::vector<uint8_t> log = c.log();
    ASSERT_GE(log.size(), limit - KANIME_SNAPSHOT_SIZE);
    put(KANIME_BIN, log);
    if (c.reason != kWrongSize) {
      EXPECT_EQ(check_history(log), c.why);
    }
    boxes() = BoxLog{};
    Pick p;
    const std::optional<size_t> held = MemoryHeldBeyond([&] { p = pick_slot(); });
    ASSERT_TRUE(held) << "the process's resident memory cannot be told";
    // The log is read in place: the load holds its bytes and little more, where a copy
    // of each record would take over thirty times a log of snapshots.
    EXPECT_LT(*held, 6 * limit);
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(AppQuitFlag, 1);
    if (c.reason) {
      EXPECT_FALSE(p.loaded);
      ASSERT_EQ(boxes().texts.size(), 1u) << boxes().all();
      EXPECT_EQ(boxes().texts[0], std::string(".\\D2\\KANIME.BINの読込みに失敗しました(2)\n") + c.reason);
      EXPECT_EQ(flow.back(), "show 5");
      EXPECT_TRUE(world_bytes() == world_before);
      EXPECT_TRUE(Get(user / KANIME_BIN) == log_before);
    } else {
      EXPECT_TRUE(p.loaded);
      EXPECT_TRUE(boxes().texts.empty()) << boxes().all();
      EXPECT_EQ(NENDO, 1561);
      EXPECT_EQ(KISETU, 0);
      EXPECT_FALSE(world_bytes() == world_before);
      EXPECT_TRUE(Bytes(user / KANIME_BIN) == log);
    }
  }
}

}  // namespace
