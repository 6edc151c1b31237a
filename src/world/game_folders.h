// Loading and saving whole games: starting from a scenario folder, continuing from a
// save slot, saving into a slot or an automatic-save folder, and the seasonal entry of
// the history log.
//
// A load reads every file of the folder into buffers and checks them all before one of
// them replaces the world; a file that fails is reported and the world stays exactly as
// it was. A save writes the whole folder afresh beside the old one (SYSTEM.BIN last) and
// puts it in the old one's place in one step, so a failed save leaves the slot as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/game_files.h"

// Summary rows: row r holds the SYSTEM.BIN of folder r as last read.
extern SYSTEM_DATA FD[D_DIR_COUNT];
// Row r's SYSTEM.BIN is there but could not be read as a summary.
extern bool FD_DAMAGED[D_DIR_COUNT];
// The text buffer a scenario title is read into.
extern char MBUF1[80];

// The steps of a load or a save that belong to the windows (dialogs, palettes, maps,
// music, the new-game choices). Each may be left empty; then the step is skipped.
struct GameFileHooks {
  // The slot dialogs: `rows` row texts with enabled flags; return the dialog's result
  // (1000 + row, anything else cancels).
  int (*run_load_dialog)(const char* const* texts, const bool* enabled, int rows, bool save_mode) = nullptr;
  int (*run_new_game_dialog)(const char* const* texts, int rows) = nullptr;
  void (*show_all_palettes)(int cmd_show) = nullptr;  // ShowAllPalette: 0 hide, 5 show
  void (*close_all_palettes)() = nullptr;             // CloseAllPalette
  void (*open_option_palettes)() = nullptr;           // OpenOptionPalette
  void (*before_load)(bool new_game) = nullptr;       // load_data steps 4-5 (map click modes, map place)
  void (*after_load)() = nullptr;                     // load_data step 7 (click modes, castle marks, maps)
  void (*stop_music)() = nullptr;
  void (*end_running_game)() = nullptr;              // clears SENJUTU_END, PHASE_END, GAME_END
  // The new game's choices: usr_set (sets USR), yabou_change of every clan,
  // level_select (sets GAME_LEVEL). Country map drawing goes with the clan choice.
  void (*choose_clan)() = nullptr;
  void (*shuffle_ambitions)() = nullptr;
  void (*choose_level)() = nullptr;
  // The window layout: apply a record read from a slot or from ".\SYS\" (after
  // InitSystemConfiguration for a new game), and the record of the running screen to
  // save (nullptr: the layout last applied, or the default).
  void (*apply_layout)(const SYSCFG_DATA& cfg, bool new_game) = nullptr;
  bool (*current_layout)(SYSCFG_DATA& out) = nullptr;
  // Seconds of the wall clock, for a new game's random seed (nullptr: time()).
  uint32_t (*clock_seconds)() = nullptr;
};
GameFileHooks& game_file_hooks();

// Every new game from now on starts from this random seed instead of the clock's
// (headless scripts, so that a season asks the same questions each run).
void fix_new_game_seed(uint16_t seed);

// The layout a save writes when no window gives one: the last one applied.
extern SYSCFG_DATA LastLayout;

// Checks that the first four scenarios are present (with the retry prompt); raises
// FILE_FAILED when one is missing. Returns 0.
int scenario_check();

// Runs the new-game (mode 0) or load (mode 1) dialog and loads the chosen folder.
// 1 when cancelled, 0 after a load; raises FILE_FAILED when the chosen folder could not
// be loaded (after its message; the world is unchanged and the palettes are shown again
// as they stood). A damaged slot's row can be chosen: its load says what is wrong with it.
int load_data(int mode);

// Loads folder 0..17 into the world. Raises FILE_FAILED after a message when any file
// is missing, short, long or fails its check, is not a regular file (nothing else is
// opened) or lies outside the game's folders through a link; when a save folder's
// summary is damaged or its player's clan is gone. The world, the history log and the
// layout are then exactly as before. A save folder that the save folder holds is read
// from there alone.
void load_data_sub(int folder);

// Runs the save dialog and saves into the chosen slot: -1 cancelled, 0 saved,
// SAVE_FAILED when the save failed (after its message; the slot is as it was).
constexpr int SAVE_FAILED = -2;
int save_data();

// True when a folder of this name (any case) is one a save writes or replaces in a save
// folder: a slot or automatic-save folder ("D0".."D7", "DP2".."DP4"), or the work folder
// its new folder is written in. A save folder kept in one of these would be swapped or
// cleared away by the next save into that slot.
bool is_save_slot_name(std::string_view name);

// What a save writes before it takes its place stands in the save folder's work folder,
// never beside the slots under a name a player might give a folder of his own: a slot's new
// folder (".\.orvane-work\D0") and the old one moved aside for it on a file system that
// cannot swap two folders (".\.orvane-work\D0.old"). The folder carries the game's mark from
// the moment it is made, and goes when the save is done with it. A folder of its name without
// the mark is not the game's (unless it is empty: the game ended between making and marking
// it).
extern const char WORK_FOLDER[];       // ".\.orvane-work"
extern const char WORK_FOLDER_MARK[];  // "ORVANE.WRK", the empty file that marks it the game's
// The path of an entry of the work folder.
std::string work_path(const char* name);
// Whether the work folder there is the game's own, with its mark.
bool is_work_folder_ours();
// Makes the work folder, with its mark, unless the game's own is there (`made`, when given,
// says whether it was made now, and so holds nothing yet). False after a box when anything
// else stands under its name (which stays as it is) or it cannot be made (the box names
// `shown`, the folder the player asked for).
bool open_work_folder(const char* shown, bool* made = nullptr);
// Removes the work folder once nothing but its mark is left in it.
void close_work_folder();
// The box of a folder in the way of a save, which the save does not touch: the save folder of
// another running copy (the last write's sharing violation), or one that will not go, with
// what the player must do.
void tell_in_the_way(const std::string& folder);

// At start, when the game's own work folder is there: a save cut off by the program's end
// between its two renames leaves its slot missing; the slot gets back the finished new
// folder, else the old one; then the leftovers of any save are removed, and the work folder
// with them. A history log written beside its place (".\.orvane-KANIME.NEW") is removed too.
// Nothing else is looked at: a folder of the player's named like a slot's leftover of old
// ("D0.old", "D3_NEW") is his.
void recover_save_folders();

// Writes the running game into folder 0..10 (0xFFFF does nothing). True when the whole
// folder was written; false after a message, with the folder as it was. Never raises.
bool save_data_sub(int folder);

// The row text of folder 0..17 from FD (a scenario also reads its TITLE.BIN into MBUF1);
// `out` holds at least ROW_TEXT_SIZE bytes. 1 for a saved game or a scenario, 0 for an empty or
// damaged slot; a damaged slot's row says so, lest it pass for an empty one.
constexpr int ROW_TEXT_SIZE = 160;
int disp_file_panel(int row, char* out);

// Reads the SYSTEM.BIN of folder r into FD[r]. False (the row left as an empty slot)
// when the file is missing or damaged (then FD_DAMAGED[r]); no prompt, no exception.
// A slot of the save folder that is not a folder, or lacks its summary, is damaged;
// only a regular file of the summary's size is opened.
bool read_summary_row(int row);

// The running game's history log, whole: what a save keeps with its slot. Empty until a
// load gives the game its log.
const std::vector<uint8_t>& history_log();
// The log becomes the running game's (a load that has written it, below).
void keep_history_log(std::vector<uint8_t> log);
// Writes ".\KANIME.BIN" whole, beside its place first and then renamed into it: false after
// the warning, with the old copy as it was.
bool write_history_log(std::span<const uint8_t> log);
// Adds a record (a territory snapshot, a battle record) to the running game's log and to
// its copy on disk: appended there, or the copy written whole when it is missing or
// behind the log. A write that fails warns and leaves the copy as it was; the log in
// memory has the record all the same. Nothing without a game.
void add_history(std::span<const uint8_t> record);
// Removes a copy of the log that a program ended before renaming it left beside its place.
void remove_history_leftover();

// Adds this season's territory snapshot to the history log.
void create_kanime();
// The snapshot of this season: the player's control of each province in two bits.
HistorySnapshot kanime_snapshot();
