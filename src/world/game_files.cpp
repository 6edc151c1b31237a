// The folder table, SYSTEM.BIN, SYSDAT.BIN, TITLE.BIN and the table files.
#include "world/game_files.h"

#include <cstring>

#include "world/file_bytes.h"
#include "world/queries.h"
#include "world/roles.h"

// Turns the parts of a game folder into bytes and back: paths, the summary, the game-state block,
// the title and the table list. Callers pass in bytes already read and get back bytes to write. A
// check answers with a reason or an empty string; read_system and read_title run theirs first,
// while decode_sysdat looks at the size alone, so a block's values need check_sysdat. The block's
// encoder and decoder both walk state_fields(), whose order is therefore the file layout. The
// phase stands one lower in a saved block than in its summary, and check_summary_of bridges the
// two.
const char* const D_DIR[D_DIR_COUNT] = {
    ".\\D0\\", ".\\D1\\", ".\\D2\\", ".\\D3\\", ".\\D4\\", ".\\D5\\", ".\\D6\\", ".\\D7\\", ".\\DP2\\",
    ".\\DP3\\", ".\\DP4\\", ".\\DA\\", ".\\DB\\", ".\\DC\\", ".\\DD\\", ".\\DE\\", ".\\DF\\", ".\\DG\\",
};
const char KANIME_PATH[] = ".\\KANIME.BIN";
const char SYS_CONFIG_PATH[] = ".\\SYS\\SYSCFG.SCF";
const char SYSTEM_BIN[] = "SYSTEM.BIN";
const char SYSDAT_BIN[] = "SYSDAT.BIN";
const char TITLE_BIN[] = "TITLE.BIN";
const char KANIME_BIN[] = "KANIME.BIN";
const char SYSCFG_SCF[] = "SYSCFG.SCF";

std::string dir_path(int folder, const char* file) {
  // An unknown folder number gives an empty string, without even the file name, so callers must
  // not take the result for a path. Folder 8 with "SYSTEM.BIN" gives ".\DP2\SYSTEM.BIN".
  if (folder < 0 || folder >= D_DIR_COUNT) return {};
  return std::string(D_DIR[folder]) + file;
}

std::span<const TableFile> table_files() {
  // Each row points at a live array, so writing through `table` changes the world at once. The
  // list is static, which keeps the returned span valid, and its positions are the indexes
  // check_table_file takes.
  static const TableFile files[] = {
      {"BUSYO.BIN", "B", B, sizeof B},
      {"GUNDAN.BIN", "G", G, sizeof G},
      {"DAIMYO.BIN", "D", D, sizeof D},
      {"KUNI.BIN", "K", K, sizeof K},
      {"SIROB.BIN", "S", S, sizeof S},
      {"RBNAM.BIN", "RB_NAM", RB_NAM, sizeof RB_NAM},
      {"RSNAM.BIN", "RS_NAM", RS_NAM, sizeof RS_NAM},
  };
  return files;
}

// ---- SYSDAT.BIN ---------------------------------------------------------------------------

// The block is the globals of state_fields() one after the other, each in its
// little-endian bytes, as GameState holds them.
std::vector<uint8_t> encode_sysdat(const GameState& st) {
  // The phase is lowered in a copy, so the caller's state stays as it is. Phase 3 is stored as 2,
  // and 0 wraps to 255.
  GameState copy = st;
  copy.phase = static_cast<uint8_t>(copy.phase - 1);
  const auto* from = reinterpret_cast<const uint8_t*>(&copy);
  std::vector<uint8_t> out;
  out.reserve(SYSDAT_SIZE);
  for (const StateField& f : state_fields())
    out.insert(out.end(), from + f.offset, from + f.offset + state_field_bytes(f));
  return out;
}

std::vector<uint8_t> encode_scenario_sysdat() {
  auto out = encode_sysdat(capture_game_state());
  // Replaces the byte derived from the live phase, so the block does not depend on where the
  // running game stands.
  out[SYSDAT_PHASE_OFFSET] = SCENARIO_PHASE;
  return out;
}

std::optional<GameState> decode_sysdat(std::span<const uint8_t> bytes) {
  if (bytes.size() != SYSDAT_SIZE) return std::nullopt;
  GameState st{};
  auto* to = reinterpret_cast<uint8_t*>(&st);
  size_t at = 0;
  // The copies stay inside the block as long as the field sizes add up to SYSDAT_SIZE; a field
  // added to state_fields() must change that constant too.
  for (const StateField& f : state_fields()) {
    std::memcpy(to + f.offset, bytes.data() + at, state_field_bytes(f));
    at += state_field_bytes(f);
  }
  return st;
}

std::string check_sysdat(std::span<const uint8_t> bytes) {
  auto st = decode_sysdat(bytes);
  if (!st) return size_reason(bytes.size(), SYSDAT_SIZE);
  Findings f = validate_game_state(*st);
  // Runs only when the first check found nothing, so the reason comes from one of the two, not
  // both.
  if (f.empty()) f = check_game_state(*st);
  return f.empty() ? std::string() : describe(f);
}

// ---- SYSTEM.BIN -------------------------------------------------------------------------------

std::string check_system(std::span<const uint8_t> bytes) {
  if (bytes.size() != sizeof(SYSTEM_DATA)) return size_reason(bytes.size(), sizeof(SYSTEM_DATA));
  SYSTEM_DATA s;
  std::memcpy(&s, bytes.data(), sizeof s);
  // An empty slot passes whatever its other bytes hold, so look at the year before using the rest.
  if (s.year == 0xFFFF) return {};
  // The years of the game's calendar (a game at its end may stand in the year after).
  if (s.year < roles::kFirstYear || s.year > roles::kLastYear + 1)
    return "year " + std::to_string(s.year) + " out of range (" + std::to_string(roles::kFirstYear) + ".." +
           std::to_string(roles::kLastYear + 1) + ")";
  if (s.season > 3) return "season " + std::to_string(s.season) + " out of range (0..3)";
  if (s.phase > 6) return "phase " + std::to_string(s.phase) + " out of range (0..6)";
  if (s.level > 5) return "clan level " + std::to_string(s.level) + " out of range (0..5)";
  if (!terminated(s.family, sizeof s.family)) return "family name not terminated";
  return {};
}

std::optional<SYSTEM_DATA> read_system(std::span<const uint8_t> bytes) {
  if (!check_system(bytes).empty()) return std::nullopt;
  SYSTEM_DATA s;
  std::memcpy(&s, bytes.data(), sizeof s);
  return s;
}

std::vector<uint8_t> encode_system(const SYSTEM_DATA& sys) { return record_bytes(sys); }

SYSTEM_DATA empty_summary() {
  SYSTEM_DATA s{};
  s.year = 0xFFFF;
  return s;
}

SYSTEM_DATA summary_of(const TableImage& t, const GameState& st) {
  SYSTEM_DATA s{};
  s.year = st.nendo;
  s.season = st.kisetu;
  s.phase = st.phase;
  // valid_clan comes first because it guards the index into the table. Without a clan that has a
  // head, the family, level and koku stay 0.
  if (valid_clan(st.usr) && t.d[st.usr].head != NONE16) {
    const DAIMYO_DATA& d = t.d[st.usr];
    // Six bytes are copied; the seventh stays 0 from the initialiser and is the NUL check_system
    // asks for.
    if (valid_general(d.head)) std::memcpy(s.family, t.b[d.head].family, 6);
    s.level = d.level;
    // Whole division drops the remainder: 12345 becomes 1234.
    s.koku = static_cast<uint16_t>(d.koku / 10);
  }
  return s;
}

SYSTEM_DATA summary_of_world() { return summary_of(live_tables(), capture_game_state()); }

std::string check_summary_of(const SYSTEM_DATA& summary, const TableImage& t, const GameState& saved) {
  GameState at_save = saved;
  // A stored 2 becomes 3, and 255 wraps back to 0, undoing encode_sysdat. A scenario's files do
  // not fit this rule: its block and summary both hold 6, where 7 would be wanted here.
  ++at_save.phase;  // the block keeps the phase one lower than the summary
  const SYSTEM_DATA want = summary_of(t, at_save);
  auto date = [](const SYSTEM_DATA& s) {
    return std::to_string(s.year) + " season " + std::to_string(s.season) + " phase " + std::to_string(s.phase);
  };
  if (summary.year != want.year || summary.season != want.season || summary.phase != want.phase)
    return "the summary says " + date(summary) + ", the game state " + date(want);
  if (std::memcmp(summary.family, want.family, 6) != 0 || summary.level != want.level || summary.koku != want.koku)
    return "the summary's clan (level " + std::to_string(summary.level) + ", kokudaka " +
           std::to_string(summary.koku) + ") is not the player's clan " + std::to_string(saved.usr) + " (level " +
           std::to_string(want.level) + ", kokudaka " + std::to_string(want.koku) + ")";
  return {};
}

void next_season(uint16_t& year, uint8_t& season) {
  // Season 3 of 1560 becomes season 0 of 1561; a value above 3 rolls over the same way.
  if (season >= 3) {
    season = 0;
    ++year;
  } else {
    ++season;
  }
}

SYSTEM_DATA scenario_summary() {
  SYSTEM_DATA s{};
  s.year = NENDO;
  s.season = KISETU;
  // Moves on the summary's own copies; NENDO and KISETU keep the scenario's date.
  next_season(s.year, s.season);
  s.phase = 6;
  return s;
}

// ---- TITLE.BIN ----------------------------------------------------------------------------------

namespace {
constexpr size_t kTitleOffset = 16;
}  // namespace

std::string check_title(std::span<const uint8_t> bytes) {
  if (bytes.size() > 80) return "longer than 80 bytes (" + std::to_string(bytes.size()) + ")";
  // Also keeps the subtraction below from wrapping. Seventeen bytes ending in 0 are an empty
  // title, which passes.
  if (bytes.size() <= kTitleOffset) return "no title (" + std::to_string(bytes.size()) + " bytes)";
  if (!terminated(reinterpret_cast<const char*>(bytes.data()) + kTitleOffset, bytes.size() - kTitleOffset))
    return "title not terminated";
  return {};
}

std::optional<std::string> read_title(std::span<const uint8_t> bytes) {
  if (!check_title(bytes).empty()) return std::nullopt;
  // The text ends at the first NUL, which check_title has found within the bytes; whatever follows
  // it is dropped.
  return std::string(reinterpret_cast<const char*>(bytes.data()) + kTitleOffset);
}

std::vector<uint8_t> encode_title(const char* title) {
  size_t n = std::strlen(title);
  // 16 + 63 + 1 makes 80, the longest file check_title accepts.
  if (n > 63) n = 63;
  // Sized once and copied in: an insert after the 16 zero bytes made GCC 12
  // warn falsely (-Warray-bounds) of a write past them.
  std::vector<uint8_t> out(kTitleOffset + n + 1, 0);
  // The last byte keeps its 0 from the fill and ends the title.
  std::memcpy(out.data() + kTitleOffset, title, n);
  return out;
}

// ---- table files ----------------------------------------------------------------------------------

std::string check_table_file(int index, std::span<const uint8_t> bytes) {
  auto files = table_files();
  if (index < 0 || index >= static_cast<int>(files.size())) return "no such table";
  // Compares the size alone; the values in the records are not looked at here.
  if (bytes.size() != static_cast<size_t>(files[index].size))
    return size_reason(bytes.size(), static_cast<size_t>(files[index].size));
  return {};
}
