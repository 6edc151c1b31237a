// KANIME.BIN, the history log: a header with the first season played, then one
// territory snapshot a season and the records of the player's battles.
#include <algorithm>
#include <cstring>

#include "world/file_bytes.h"
#include "world/game_files.h"

const char BTL_HISTORY_MARK[8] = {'H', 'I', 'S', 'T', 'O', 'R', 'Y', 0};

namespace {

// Eras of the era-name table.
constexpr uint8_t kEraCount = 16;

bool is_battle_mark(std::span<const uint8_t> at) {
  return at.size() >= sizeof BTL_HISTORY_MARK && std::memcmp(at.data(), BTL_HISTORY_MARK, sizeof BTL_HISTORY_MARK) == 0;
}

std::string check_side(const BTL_SIDE& s, const char* name) {
  if (s.fallen > BTL_FALLEN_MAX)
    return std::string(name) + ": " + std::to_string(s.fallen) + " fallen generals (at most 12)";
  for (int i = 0; i < s.fallen; ++i)
    if (!terminated(s.fallen_names[i], sizeof s.fallen_names[i]))
      return std::string(name) + ": fallen general " + std::to_string(i) + " has an unterminated name";
  return {};
}

// A snapshot holds two-bit values 0..2 only.
bool snapshot_ok(std::span<const uint8_t> s) {
  for (uint8_t b : s)
    for (int shift = 0; shift < 8; shift += 2)
      if (((b >> shift) & 3) == 3) return false;
  return true;
}

}  // namespace

std::string check_battle_record(const BtlHistory& rec) {
  if (std::memcmp(rec.mark, BTL_HISTORY_MARK, sizeof rec.mark) != 0) return "battle record without its mark";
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

namespace {

// Walks the log; `why` is set at the first fault.
std::optional<HistoryLog> parse_history(std::span<const uint8_t> bytes, std::string& why) {
  if (bytes.size() < KANIME_HEADER_SIZE) {
    why = "history log without its header (" + std::to_string(bytes.size()) + " bytes)";
    return std::nullopt;
  }
  HistoryLog log;
  log.year = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  log.season = bytes[2];
  if (log.season > 3) {
    why = "history log begins in season " + std::to_string(log.season);
    return std::nullopt;
  }
  size_t at = KANIME_HEADER_SIZE;
  while (at < bytes.size()) {
    auto rest = bytes.subspan(at);
    if (is_battle_mark(rest)) {
      if (rest.size() < sizeof(BtlHistory)) {
        why = "battle record cut short at byte " + std::to_string(at);
        return std::nullopt;
      }
      BtlHistory rec;
      std::memcpy(&rec, rest.data(), sizeof rec);
      why = check_battle_record(rec);
      if (!why.empty()) {
        why += " at byte " + std::to_string(at);
        return std::nullopt;
      }
      if (rest.size() < rec.length) {
        why = "battle record cut short at byte " + std::to_string(at);
        return std::nullopt;
      }
      log.records.emplace_back(rec);
      at += rec.length;
    } else {
      if (rest.size() < KANIME_SNAPSHOT_SIZE) {
        why = "territory snapshot cut short at byte " + std::to_string(at);
        return std::nullopt;
      }
      if (!snapshot_ok(rest.first(KANIME_SNAPSHOT_SIZE))) {
        why = "territory snapshot with a value 3 at byte " + std::to_string(at);
        return std::nullopt;
      }
      HistorySnapshot snap;
      std::memcpy(snap.bytes, rest.data(), KANIME_SNAPSHOT_SIZE);
      log.records.emplace_back(snap);
      at += KANIME_SNAPSHOT_SIZE;
    }
  }
  return log;
}

}  // namespace

std::string check_history(std::span<const uint8_t> bytes) {
  std::string why;
  parse_history(bytes, why);
  return why;
}

std::optional<HistoryLog> read_history(std::span<const uint8_t> bytes) {
  std::string why;
  return parse_history(bytes, why);
}

std::string check_history_of(std::span<const uint8_t> history, const GameState& saved) {
  const std::optional<HistoryLog> log = read_history(history);
  if (!log) return check_history(history);
  auto season_no = [](int year, int season) { return year * 4 + season; };
  // The first snapshot is of the header's season.
  int last = season_no(log->year, log->season) - 1;
  int last_battle = last;
  for (const auto& rec : log->records) {
    if (const auto* battle = std::get_if<BtlHistory>(&rec))
      last_battle = std::max(last_battle, season_no(battle->year, battle->season));
    else
      ++last;
  }
  last = std::max(last, last_battle);
  const int now = season_no(saved.nendo, saved.kisetu);
  if (last <= now) return {};
  return "the history log runs to " + std::to_string(last / 4) + " season " + std::to_string(last % 4) +
         ", past the game's " + std::to_string(saved.nendo) + " season " + std::to_string(saved.kisetu);
}

std::vector<uint8_t> encode_history_header(uint16_t year, uint8_t season) {
  return {static_cast<uint8_t>(year), static_cast<uint8_t>(year >> 8), season};
}

std::vector<uint8_t> encode_battle_record(const BtlHistory& rec) { return record_bytes(rec); }
