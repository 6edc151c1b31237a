// The game's folders and the files in them: the seven scenario folders, the eight save
// slots, the three automatic saves, and the history log. Every format has one record
// type, one encoder, one decoder and one check; a file that fails its check is refused
// with a message and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "world/tables.h"
#include "world/validate.h"

// ---- folders ---------------------------------------------------------------------------

constexpr int D_DIR_COUNT = 18;
constexpr int SLOT_COUNT = 8;          // 0..7 save slots 1..8
constexpr int AUTO_SAVE_FIRST = 8;     // 8, 9, 10: end of the armament, policy, operations turns
constexpr int SAVE_FOLDER_COUNT = 11;  // 0..10 are written by the game
constexpr int SCENARIO_FIRST = 11;     // 11..17 scenarios 1..7
constexpr int SCENARIO_COUNT = 7;
extern const char* const D_DIR[D_DIR_COUNT];  // ".\D0\" .. ".\D7\", ".\DP2\" .. ".\DP4\", ".\DA\" .. ".\DG\"

// The folder prefix followed by the file name.
std::string dir_path(int folder, const char* file);

// The working copy of the history log, and the default window layout.
extern const char KANIME_PATH[];       // ".\KANIME.BIN"
extern const char SYS_CONFIG_PATH[];   // ".\SYS\SYSCFG.SCF"

// File names and sizes of a folder.
extern const char SYSTEM_BIN[], SYSDAT_BIN[], TITLE_BIN[], KANIME_BIN[], SYSCFG_SCF[];
struct TableFile {
  const char* name;
  const char* table_name;  // as the validator names the table: "B", "G", ...
  void* table;
  int32_t size;
};
// BUSYO, GUNDAN, DAIMYO, KUNI, SIROB, RBNAM, RSNAM in the order they are read, each
// naming its live table.
std::span<const TableFile> table_files();

#pragma pack(push, 1)

// ---- SYSTEM.BIN: the summary of a folder (16 bytes) --------------------------------------
struct SYSTEM_DATA {
  uint16_t year;        // 0xFFFF = empty slot
  uint8_t season;
  uint8_t phase;        // PHASE at the time of saving, not reduced
  char family[7];       // the player's clan head's family name, 6 bytes and a NUL
  uint8_t level;        // the player's clan level
  uint16_t koku;        // the player's kokudaka / 10 (units of 10,000 koku)
  uint8_t reserved[2];  // written 0
};
static_assert(sizeof(SYSTEM_DATA) == 16);

// ---- SYSCFG.SCF: the window layout (193 bytes) -------------------------------------------
struct CFG_RECT {
  int32_t left, top, right, bottom;
};
struct CFG_PALETTE {
  uint8_t open;  // meaningful for entries 1..5 only
  int32_t x, y;
};
constexpr int CFG_PALETTES = 15;
// Palette entries of the layout.
enum CfgPalette : int {
  CFG_MAIN_CMD = 0, CFG_SUB_CMD, CFG_MSG, CFG_KUNI, CFG_DAIM, CFG_YEAR, CFG_KUNI_INFO, CFG_LIST,
  CFG_DAIM_LIST, CFG_DAIM_INFO, CFG_GUN_LIST, CFG_B_LIST, CFG_SIRO_DATA, CFG_GUN_DATA, CFG_BATTLE,
};
struct SYSCFG_DATA {
  uint8_t main_cmd_view;   // 0 horizontal, 1 vertical
  uint8_t sub_cmd_view;    // 0 horizontal, 1 vertical
  int32_t sub_map_view;    // castle map: 0 standard, 1 reduced
  int32_t ev_position;     // high nibble picture set 0..2, low nibble 1 above / 0 below
  CFG_RECT main_window;    // all zero, or left < right and top < bottom
  CFG_RECT main_map;
  CFG_RECT sub_map;
  CFG_PALETTE palettes[CFG_PALETTES];
};
static_assert(sizeof(SYSCFG_DATA) == 193 && offsetof(SYSCFG_DATA, palettes) == 58);

// ---- KANIME.BIN: the history log ---------------------------------------------------------
constexpr int KANIME_HEADER_SIZE = 3;
constexpr int KANIME_SNAPSHOT_SIZE = 17;
constexpr int BTL_FALLEN_MAX = 12;

struct BTL_SIDE {
  char name[12];             // side name, blank-padded
  uint16_t soldiers;         // units of 10
  uint8_t fallen;            // fallen generals 0..12
  char fallen_names[12][20]; // each ending in a NUL
};
struct BtlHistory {
  char mark[8];              // "HISTORY" and a NUL
  uint16_t length;           // 540
  uint16_t year;
  uint8_t era;
  uint8_t era_year;
  uint8_t season;
  uint8_t attacker_won;
  BTL_SIDE attacker;
  BTL_SIDE defender;
  uint16_t castle;
  char castle_name[10];      // ending in a NUL
  uint8_t castle_level;
  uint8_t castle_fell;
};
static_assert(sizeof(BTL_SIDE) == 255 && sizeof(BtlHistory) == 540 && offsetof(BtlHistory, castle) == 526);

#pragma pack(pop)

extern const char BTL_HISTORY_MARK[8];   // "HISTORY\0"
constexpr uint16_t BTL_HISTORY_LENGTH = 540;

// ---- the game-state block SYSDAT.BIN (603 bytes) -----------------------------------------
constexpr int SYSDAT_SIZE = 603;
// PHASE is written one lower; decoding keeps the stored byte.
std::vector<uint8_t> encode_sysdat(const GameState& st);
// A scenario's block from the live globals: its phase byte is 6, so that a new game
// begins with the season update.
constexpr int SYSDAT_PHASE_OFFSET = 7;
constexpr uint8_t SCENARIO_PHASE = 6;
std::vector<uint8_t> encode_scenario_sysdat();
// nullopt when the block is not exactly 603 bytes.
std::optional<GameState> decode_sysdat(std::span<const uint8_t> bytes);

// ---- checks --------------------------------------------------------------------------------
// Each returns "" when the bytes are a sound file of its kind, else the reason.
std::string check_system(std::span<const uint8_t> bytes);
std::string check_sysdat(std::span<const uint8_t> bytes);
std::string check_title(std::span<const uint8_t> bytes);
std::string check_syscfg(std::span<const uint8_t> bytes);
std::string check_battle_record(const BtlHistory& rec);
std::string check_history(std::span<const uint8_t> bytes);
// The table file of table_files()[index]: size exact and every field rule kept; the
// seven together through validate_tables (done by the loader).
std::string check_table_file(int index, std::span<const uint8_t> bytes);
// Whether the files of a saved game are of one game, each file sound in itself; "" when
// they agree, else what differs. The summary against the game-state block as read (its
// phase one lower) and the tables: the date, the phase and the player's clan (its head's
// family name, its level and kokudaka) as the save wrote them together.
std::string check_summary_of(const SYSTEM_DATA& summary, const TableImage& t, const GameState& saved);
// The history log against the game's date: a log runs to the season the game stands in at
// the latest (one snapshot each season update writes after it moves the date on, battles
// dated as they were fought); it may end before it, or hold its header alone.
std::string check_history_of(std::span<const uint8_t> history, const GameState& saved);

// ---- readers (nullopt when the check fails) ------------------------------------------------
std::optional<SYSTEM_DATA> read_system(std::span<const uint8_t> bytes);
std::optional<std::string> read_title(std::span<const uint8_t> bytes);  // the title's bytes, no NUL
std::optional<SYSCFG_DATA> read_syscfg(std::span<const uint8_t> bytes);

struct HistorySnapshot {
  uint8_t bytes[KANIME_SNAPSHOT_SIZE];
};
// A record of the log: a territory snapshot, or a battle record (a longer one keeps its
// first 540 bytes).
using HistoryRecord = std::variant<HistorySnapshot, BtlHistory>;
// Reads a history log record by record from its bytes in place: each record is checked
// against what is left of the log before it is taken, and the reading stops at the first
// fault, so that a damaged log is told at its first bad record and reading one takes no
// memory beyond its bytes. The bytes must outlive the reader.
class HistoryReader {
 public:
  explicit HistoryReader(std::span<const uint8_t> bytes = {});
  // The next record; false at the end of the log or at a fault.
  bool Next(HistoryRecord& rec);
  // "" while the log is sound as far as it has been read, else what is wrong with it.
  const std::string& Fault() const { return fault_; }
  // The first season played (the header's).
  uint16_t Year() const { return year_; }
  uint8_t Season() const { return season_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_;
  std::string fault_;
  uint16_t year_ = 0;
  uint8_t season_ = 0;
};

// ---- writers (bytes) ------------------------------------------------------------------------
std::vector<uint8_t> encode_system(const SYSTEM_DATA& sys);
std::vector<uint8_t> encode_title(const char* title);         // 16 zero bytes, the title, a NUL
std::vector<uint8_t> encode_syscfg(const SYSCFG_DATA& cfg);
std::vector<uint8_t> encode_history_header(uint16_t year, uint8_t season);
std::vector<uint8_t> encode_battle_record(const BtlHistory& rec);

// The summary of a game (as a save writes it): year, season, PHASE, the player's
// head's family name, clan level and kokudaka / 10; nothing of a player when he has no
// clan. Of the running game, or of the tables and game state given (phase as PHASE).
SYSTEM_DATA summary_of(const TableImage& t, const GameState& st);
SYSTEM_DATA summary_of_world();
// The summary a scenario folder carries: the first season played (one season after
// the scenario's date), phase 6, nothing of a player.
SYSTEM_DATA scenario_summary();
// The empty slot: year 0xFFFF, the rest 0.
SYSTEM_DATA empty_summary();
// The layout of InitSystemConfiguration: view modes 0, castle map reduced, no event
// offset, rectangles 0, the intelligence, message, province, clan and year palettes
// open, every position (0, 0).
SYSCFG_DATA default_syscfg();

// The season after (year, season): season + 1, or season 0 of the next year.
void next_season(uint16_t& year, uint8_t& season);
