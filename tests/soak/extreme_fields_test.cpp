// Saves whose tables hold extreme values where a field has no index or set of its own:
// each such field at 0 and at the largest value of its width in every record of its
// table, a year played by the computer from there, saved and loaded again. Either the
// first load refuses the slot, in its box and with the world untouched, or the game
// plays on and its own save loads: what a load lets in never spreads into a save the
// load refuses.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "support/soak_run.h"
#include "world/tables.h"
#include "world/validate.h"

namespace {

struct Field {
  const char* table;
  const char* name;
  void* records;
  size_t record_size;
  int count;           // records of the table
  size_t offset;
  size_t width;        // bytes per element
  size_t elements;
};

#define VALUE(T, table, f) Field{#table, #f, table, sizeof(T), int(std::size(table)), offsetof(T, f), sizeof(T::f), 1}
#define ARRAY(T, table, f)                                                                          \
  Field{#table, #f, table, sizeof(T), int(std::size(table)), offsetof(T, f), sizeof(T::f[0]), \
        sizeof(T::f) / sizeof(T::f[0])}

// Every field that holds a value of its own rather than an index, a link, a name or a
// mark of a fixed set, and whose range, where it has one, is there only because the
// rules copy it into a field that has one: troop quality into morale, prestige into
// the court's titles.
const Field kFields[] = {
    VALUE(KUNI_DATA, K, ctrl_pct_shown),
    VALUE(KUNI_DATA, K, harvest),
    VALUE(KUNI_DATA, K, koku),
    VALUE(KUNI_DATA, K, koku_max),
    VALUE(KUNI_DATA, K, mine),
    VALUE(KUNI_DATA, K, mine_max),
    VALUE(KUNI_DATA, K, quality),
    VALUE(KUNI_DATA, K, recruits),
    VALUE(KUNI_DATA, K, guns_on_sale),
    VALUE(KUNI_DATA, K, map_color),
    VALUE(KUNI_DATA, K, reserved45),
    VALUE(KUNI_DATA, K, plan_score),
    VALUE(SIRO_DATA, S, defence),
    VALUE(SIRO_DATA, S, level),
    VALUE(SIRO_DATA, S, level_max),
    VALUE(SIRO_DATA, S, picture),
    VALUE(SIRO_DATA, S, band),
    VALUE(SIRO_DATA, S, town),
    VALUE(SIRO_DATA, S, town_max),
    VALUE(SIRO_DATA, S, phase_mark),
    VALUE(SIRO_DATA, S, relation),
    VALUE(SIRO_DATA, S, plot_score),
    VALUE(DAIMYO_DATA, D, cp),
    VALUE(DAIMYO_DATA, D, prestige),
    VALUE(DAIMYO_DATA, D, reform_step),
    VALUE(DAIMYO_DATA, D, koku),
    VALUE(DAIMYO_DATA, D, soldiers_shown),
    VALUE(DAIMYO_DATA, D, rel_threshold),
    VALUE(DAIMYO_DATA, D, reserve_diplomacy),
    VALUE(DAIMYO_DATA, D, reserve_move),
    VALUE(DAIMYO_DATA, D, reserve_ops),
    ARRAY(DAIMYO_DATA, D, cp_reserve),
    VALUE(DAIMYO_DATA, D, reserved278),
    VALUE(DAIMYO_DATA, D, scratch),
    ARRAY(BUSYO_DATA, B, family),
    ARRAY(BUSYO_DATA, B, given),
    VALUE(BUSYO_DATA, B, age),
    VALUE(BUSYO_DATA, B, vigour),
    VALUE(BUSYO_DATA, B, appear_year),
    VALUE(BUSYO_DATA, B, sort_key),
    VALUE(RB_NAM_DATA, RB_NAM, year),
    VALUE(RS_NAM_DATA, RS_NAM, year),
    VALUE(RS_NAM_DATA, RS_NAM, level_floor),
    VALUE(RS_NAM_DATA, RS_NAM, town_floor),
    VALUE(RS_NAM_DATA, RS_NAM, reserved13),
};

#undef VALUE
#undef ARRAY

struct Extreme {
  const Field* field;
  bool high;  // the largest value of the field's width, else 0
};

// What the damage of the game being played writes (the hook takes no arguments).
Extreme current{};

void spoil() {
  const Field& f = *current.field;
  auto* bytes = static_cast<unsigned char*>(f.records);
  for (int r = 0; r < f.count; ++r)
    std::memset(bytes + r * f.record_size + f.offset, current.high ? 0xFF : 0, f.width * f.elements);
}

std::vector<Extreme> extremes() {
  std::vector<Extreme> out;
  for (const Field& f : kFields) out.push_back({&f, false}), out.push_back({&f, true});
  return out;
}

void PrintTo(const Extreme& e, std::ostream* os) {
  *os << e.field->table << "." << e.field->name << (e.high ? " at the top" : " at 0");
}

class ExtremeFields : public ::testing::TestWithParam<Extreme> {};

TEST_P(ExtremeFields, AreRefusedAtTheLoadOrPlayIntoASaveThatLoads) {
  current = GetParam();
  const soak::Result r = soak::play({.scenario = 0, .years = 1, .seed = 4242, .damage = spoil}, ORVANE_GAME_DIR);
  std::string found;
  for (const soak::Finding& f : r.findings) found += soak::describe(f) + "\n";
  EXPECT_EQ(found, "");
  if (r.refused) {
    // The load's own box: the file and why.
    EXPECT_NE(r.refusal.find("の読込みに失敗しました"), std::string::npos) << r.refusal;
    EXPECT_EQ(r.seasons, 0);
  } else {
    EXPECT_EQ(r.seasons, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(AtZeroAndTheTop, ExtremeFields, ::testing::ValuesIn(extremes()), [](const auto& info) {
  return std::string(info.param.field->table) + "_" + info.param.field->name + (info.param.high ? "_top" : "_zero");
});

// The list holds every field of a layout that its rules do not: a field added to a
// record without a rule of its own is played at its extremes too.
TEST(ExtremeFields, CoverEveryByteNoRuleLimits) {
  struct Layout {
    const char* table;
    size_t size;
    std::span<const FieldRule> rules;
  };
  for (auto [table, size, rules] : {Layout{"K", sizeof(KUNI_DATA), kuni_rules()},
                                    Layout{"S", sizeof(SIRO_DATA), siro_rules()},
                                    Layout{"D", sizeof(DAIMYO_DATA), daimyo_rules()},
                                    Layout{"B", sizeof(BUSYO_DATA), busyo_rules()},
                                    Layout{"RB_NAM", sizeof(RB_NAM_DATA), rb_nam_rules()},
                                    Layout{"RS_NAM", sizeof(RS_NAM_DATA), rs_nam_rules()}}) {
    std::vector<bool> covered(size);
    for (const FieldRule& r : rules) {
      const size_t bytes = r.check == FieldCheck::Name ? r.width : size_t{r.width} * r.count;
      for (size_t i = 0; i < bytes; ++i) covered[r.offset + i] = true;
    }
    for (const Field& f : kFields)
      if (std::strcmp(f.table, table) == 0)
        for (size_t i = 0; i < f.width * f.elements; ++i) covered[f.offset + i] = true;
    for (size_t i = 0; i < size; ++i) EXPECT_TRUE(covered[i]) << table << " byte " << i;
  }
  // Every field of a corps has its rule.
  std::vector<bool> corps(sizeof(GUNDAN_DATA));
  for (const FieldRule& r : gundan_rules())
    for (size_t i = 0; i < size_t{r.width} * r.count; ++i) corps[r.offset + i] = true;
  for (size_t i = 0; i < corps.size(); ++i) EXPECT_TRUE(corps[i]) << "G byte " << i;
}

}  // namespace
