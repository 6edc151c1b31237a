// A sound world with one table file damaged, then the checks a load runs on the seven.
// The first byte picks the table, the next two (little-endian, modulo the table's
// size) where the rest of the input is written over it. A whole random table is
// thousands of findings and no consistency question; a patch keeps the world near
// enough to sound that both the validator's edges and the checker behind it are met.
//
// The sound world is made once: every record "none" (all bits set), then each field
// the validator rules on or the consistency checker bounds set to a value they allow,
// and the provinces given ascending castle runs. Each run copies it back, so the validator reports what the input broke
// and not the thousands of findings of an empty world.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "world/game_files.h"
#include "world/tables.h"
#include "world/validate.h"

namespace {

struct Rules {
  std::span<const FieldRule> fields;
  int records;
};
Rules rules_of(const std::string& table) {
  if (table == "K") return {kuni_rules(), KUNI_MAX};
  if (table == "S") return {siro_rules(), SIRO_MAX};
  if (table == "D") return {daimyo_rules(), DAIMYO_MAX};
  if (table == "G") return {gundan_rules(), GUNDAN_MAX};
  if (table == "B") return {busyo_rules(), BUSYO_MAX};
  if (table == "RB_NAM") return {rb_nam_rules(), RB_NAM_MAX};
  return {rs_nam_rules(), RS_NAM_MAX};
}

void allow(uint8_t* record, const FieldRule& r) {
  if (r.check == FieldCheck::Name) {
    std::memset(record + r.offset, 0, r.width);
    return;
  }
  uint32_t v = 0;
  switch (r.check) {
    case FieldCheck::Range: v = r.lo; break;
    case FieldCheck::IndexOrNone: v = r.none; break;
    case FieldCheck::Link: v = NONE16; break;
    default: v = 0; break;
  }
  for (int i = 0; i < r.count; ++i)
    for (int b = 0; b < r.width; ++b) record[r.offset + i * r.width + b] = uint8_t(v >> (8 * b));
}

std::vector<std::vector<uint8_t>> sound_world() {
  std::vector<std::vector<uint8_t>> out;
  for (const TableFile& t : table_files()) {
    std::memset(t.table, 0xFF, size_t(t.size));
    const Rules rules = rules_of(t.table_name);
    const size_t record = size_t(t.size) / size_t(rules.records);
    auto* bytes = static_cast<uint8_t*>(t.table);
    for (int i = 0; i < rules.records; ++i)
      for (const FieldRule& r : rules.fields) allow(bytes + size_t(i) * record, r);
  }
  // The values the consistency checker bounds beside the validator.
  for (BUSYO_DATA& b : B) {
    b.war = b.intel = b.politics = b.loyalty = b.stipend = 0;
    b.soldiers = b.guns = 0;
  }
  for (KUNI_DATA& k : K) k.sentiment = 0;
  for (SIRO_DATA& c : S) c.provisions = 0;
  constexpr int kRun = SIRO_MAX / KUNI_MAX;
  for (int p = 0; p < KUNI_MAX; ++p) {
    K[p].castle_first = uint16_t(p * kRun);
    K[p].castle_last = uint16_t(p == KUNI_MAX - 1 ? SIRO_MAX - 1 : p * kRun + kRun - 1);
  }
  for (const TableFile& t : table_files()) {
    const auto* bytes = static_cast<const uint8_t*>(t.table);
    out.emplace_back(bytes, bytes + t.size);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static const std::vector<std::vector<uint8_t>> sound = sound_world();
  auto files = table_files();
  const size_t index = data[0] % files.size();
  for (size_t i = 0; i < files.size(); ++i) std::memcpy(files[i].table, sound[i].data(), sound[i].size());
  const auto table_size = static_cast<size_t>(files[index].size);
  const size_t at = size_t(data[1] | data[2] << 8) % table_size;
  const size_t n = std::min(size - 3, table_size - at);
  auto* table = static_cast<uint8_t*>(files[index].table);
  std::memcpy(table + at, data + 3, n);
  check_table_file(int(index), {table, table_size});
  Findings found = validate_tables(live_tables());
  // Only a world the validator passes may be asked the consistency questions.
  if (found.empty()) describe(check_world());
  describe(found);
  return 0;
}
