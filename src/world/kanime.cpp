// KANIME.BIN, the history log: a header with the first season played, then one
// territory snapshot a season and the records of the player's battles.
#include <algorithm>
#include <cstring>

#include "world/file_bytes.h"
#include "world/game_files.h"

// Reads a history log record by record and checks it, alone or against a saved game. HistoryReader
// holds a position and a fault text; Next moves the position only past a record that passed its
// checks, and a fault stops it for good. Next returns false at the end of the log as well as on a
// fault, so a caller reads until false and then asks Fault. Checks answer with an empty string
// when all is well and otherwise with the first rule broken.
const char BTL_HISTORY_MARK[8] = {'H', 'I', 'S', 'T', 'O', 'R', 'Y', 0};

namespace {

// Eras of the era-name table.
constexpr uint8_t kEraCount = 16;

// The mark cannot be confused with a valid snapshot: its 'S' is 0x53, whose lowest two bits are
// 11, the value 3 that snapshot_ok refuses.
bool is_battle_mark(std::span<const uint8_t> at) {
  return at.size() >= sizeof BTL_HISTORY_MARK && std::memcmp(at.data(), BTL_HISTORY_MARK, sizeof BTL_HISTORY_MARK) == 0;
}

std::string check_side(const BTL_SIDE& s, const char* name) {
  // Tested before the loop, because the count is what bounds the index into fallen_names.
  if (s.fallen > BTL_FALLEN_MAX)
    return std::string(name) + ": " + std::to_string(s.fallen) + " fallen generals (at most 12)";
  for (int i = 0; i < s.fallen; ++i)
    if (!terminated(s.fallen_names[i], sizeof s.fallen_names[i]))
      return std::string(name) + ": fallen general " + std::to_string(i) + " has an unterminated name";
  return {};
}

// A snapshot holds two-bit values 0..2 only.
bool snapshot_ok(std::span<const uint8_t> s) {
  // b & (b >> 1) sets the low bit of a pair when both its bits are set, and 0x55 drops the hits
  // that span two pairs. 0x03 gives 1 and is refused; 0x06, the pairs 01 and 10, gives 0x02 before
  // the mask and 0 after it.
  return std::none_of(s.begin(), s.end(), [](uint8_t b) { return (b & (b >> 1) & 0x55) != 0; });
}

}  // namespace

std::string check_battle_record(const BtlHistory& rec) {
  if (std::memcmp(rec.mark, BTL_HISTORY_MARK, sizeof rec.mark) != 0) return "battle record without its mark";
  // Next advances by this length, so the minimum also guarantees that it moves on. A longer record
  // is accepted.
  if (rec.length < BTL_HISTORY_LENGTH)
    return "battle record of " + std::to_string(rec.length) + " bytes (at least 540)";
  if (rec.era >= kEraCount) return "battle record era " + std::to_string(rec.era);
  if (rec.era_year > 99) return "battle record era year " + std::to_string(rec.era_year);
  if (rec.season > 3) return "battle record season " + std::to_string(rec.season);
  if (rec.castle >= SIRO_MAX) return "battle record castle " + std::to_string(rec.castle);
  if (!terminated(rec.castle_name, sizeof rec.castle_name)) return "battle record castle name not terminated";
  for (auto [side, name] : {std::pair{&rec.attacker, "attacker"}, std::pair{&rec.defender, "defender"}}) {
    std::string why = check_side(*side, name);
    if (!why.empty()) return why;
  }
  return {};
}

HistoryReader::HistoryReader(std::span<const uint8_t> bytes) : bytes_(bytes), at_(KANIME_HEADER_SIZE) {
  if (bytes.size() < KANIME_HEADER_SIZE) {
    fault_ = "history log without its header (" + std::to_string(bytes.size()) + " bytes)";
    return;
  }
  // Low byte first, as encode_history_header writes it: 0x0E, 0x06 is 0x060E, the year 1550.
  year_ = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  season_ = bytes[2];
  if (season_ > 3) fault_ = "history log begins in season " + std::to_string(season_);
}

// On false, rec and the position are left as they were.
bool HistoryReader::Next(HistoryRecord& rec) {
  if (!fault_.empty() || at_ >= bytes_.size()) return false;
  const auto rest = bytes_.subspan(at_);
  const auto fail = [&](std::string why) {
    fault_ = std::move(why) + " at byte " + std::to_string(at_);
    return false;
  };
  if (is_battle_mark(rest)) {
    // Two size checks are needed: this one lets the fixed part be copied, and the later one holds
    // the record to the length it states, which is known only after the copy.
    if (rest.size() < sizeof(BtlHistory)) return fail("battle record cut short");
    BtlHistory battle;
    std::memcpy(&battle, rest.data(), sizeof battle);
    std::string why = check_battle_record(battle);
    if (!why.empty()) return fail(std::move(why));
    if (rest.size() < battle.length) return fail("battle record cut short");
    rec = battle;
    // By the stated length and not the struct's size, so extra bytes at the end of a longer record
    // are skipped.
    at_ += battle.length;
    return true;
  }
  if (rest.size() < KANIME_SNAPSHOT_SIZE) return fail("territory snapshot cut short");
  if (!snapshot_ok(rest.first(KANIME_SNAPSHOT_SIZE))) return fail("territory snapshot with a value 3");
  HistorySnapshot snap;
  std::memcpy(snap.bytes, rest.data(), KANIME_SNAPSHOT_SIZE);
  rec = snap;
  at_ += KANIME_SNAPSHOT_SIZE;
  return true;
}

std::string check_history(std::span<const uint8_t> bytes) {
  HistoryReader log(bytes);
  HistoryRecord rec;
  while (log.Next(rec)) {
  }
  return log.Fault();
}

// Seasons are compared as one running number, year * 4 + season: 1550 season 2 is 6202. Only
// snapshots advance the count, while a battle brings its own date; the latest of both is kept in
// last.
std::string check_history_of(std::span<const uint8_t> history, const GameState& saved) {
  auto season_no = [](int year, int season) { return year * 4 + season; };
  const int now = season_no(saved.nendo, saved.kisetu);
  HistoryReader log(history);
  // The first snapshot is of the header's season. The log is read only as far as its
  // first record past the game's season.
  int snapshot = season_no(log.Year(), log.Season()) - 1;
  int last = snapshot;
  HistoryRecord rec;
  // The order of the two tests matters: once last is past the game's season nothing more is read,
  // so a fault further on is not reported.
  while (last <= now && log.Next(rec)) {
    if (const auto* battle = std::get_if<BtlHistory>(&rec))
      last = std::max(last, season_no(battle->year, battle->season));
    else
      last = std::max(last, ++snapshot);
  }
  // A fault goes before the season test, since last then covers only the part that could be read.
  if (!log.Fault().empty()) return log.Fault();
  if (last <= now) return {};
  return "the history log runs to " + std::to_string(last / 4) + " season " + std::to_string(last % 4) +
         ", past the game's " + std::to_string(saved.nendo) + " season " + std::to_string(saved.kisetu);
}

std::vector<uint8_t> encode_history_header(uint16_t year, uint8_t season) {
  return {static_cast<uint8_t>(year), static_cast<uint8_t>(year >> 8), season};
}

std::vector<uint8_t> encode_battle_record(const BtlHistory& rec) { return record_bytes(rec); }
