// Saves whose tables hold extreme values where a field has no index or set of its own:
// each such field at 0 and at the largest value of its width in every record of its
// table, a year played by the computer from there, saved and loaded again. Each row
// says which it must be: the first load refuses the slot, in its box and with the
// world untouched, or the game plays on and its own save loads (what a load lets in
// never spreads into a save the load refuses). The slot as saved, unchanged, must load
// and play: a load that refused everything fails there, one that let everything in
// fails at the rows it must refuse.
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

enum class Load : uint8_t { Plays, Refused };

struct Field {
  const char* table;
  const char* name;
  void* records;
  size_t record_size;
  int count;           // records of the table
  size_t offset;
  size_t width;        // bytes per element
  size_t elements;
  Load at_zero, at_top;  // what the load does with the field at 0, and at its top
};

#define VALUE(T, table, f, zero, top) \
  Field{#table, #f, table, sizeof(T), int(std::size(table)), offsetof(T, f), sizeof(T::f), 1, Load::zero, Load::top}
#define ARRAY(T, table, f, zero, top)                                                       \
  Field{#table, #f, table, sizeof(T), int(std::size(table)), offsetof(T, f), sizeof(T::f[0]), \
        sizeof(T::f) / sizeof(T::f[0]), Load::zero, Load::top}

// Every field that holds a value of its own rather than an index, a link, a name or a
// mark of a fixed set, and whose range, where it has one, is there only because the
// rules copy it into a field that has one: troop quality into morale, prestige into
// the court's titles. The load holds a few of them to another field or to a range of its
// own, and refuses them there: a most (kokudaka, mine, castle level, town) at 0 below what it
// bounds, the value it bounds at its top above it, quality and prestige at their top.
const Field kFields[] = {
    VALUE(KUNI_DATA, K, ctrl_pct_shown, Plays, Plays),
    VALUE(KUNI_DATA, K, harvest, Plays, Plays),
    VALUE(KUNI_DATA, K, koku, Plays, Refused),
    VALUE(KUNI_DATA, K, koku_max, Refused, Plays),
    VALUE(KUNI_DATA, K, mine, Plays, Refused),
    VALUE(KUNI_DATA, K, mine_max, Refused, Plays),
    VALUE(KUNI_DATA, K, quality, Plays, Refused),
    VALUE(KUNI_DATA, K, recruits, Plays, Plays),
    VALUE(KUNI_DATA, K, guns_on_sale, Plays, Plays),
    VALUE(KUNI_DATA, K, map_color, Plays, Plays),
    VALUE(KUNI_DATA, K, reserved45, Plays, Plays),
    VALUE(KUNI_DATA, K, plan_score, Plays, Plays),
    VALUE(SIRO_DATA, S, defence, Plays, Plays),
    VALUE(SIRO_DATA, S, level, Plays, Refused),
    VALUE(SIRO_DATA, S, level_max, Refused, Plays),
    VALUE(SIRO_DATA, S, picture, Plays, Plays),
    VALUE(SIRO_DATA, S, band, Plays, Plays),
    VALUE(SIRO_DATA, S, town, Plays, Refused),
    VALUE(SIRO_DATA, S, town_max, Refused, Plays),
    VALUE(SIRO_DATA, S, phase_mark, Plays, Plays),
    VALUE(SIRO_DATA, S, relation, Plays, Plays),
    VALUE(SIRO_DATA, S, plot_score, Plays, Plays),
    VALUE(DAIMYO_DATA, D, cp, Plays, Plays),
    VALUE(DAIMYO_DATA, D, prestige, Plays, Refused),
    VALUE(DAIMYO_DATA, D, reform_step, Plays, Plays),
    VALUE(DAIMYO_DATA, D, koku, Plays, Plays),
    VALUE(DAIMYO_DATA, D, soldiers_shown, Plays, Plays),
    VALUE(DAIMYO_DATA, D, rel_threshold, Plays, Plays),
    VALUE(DAIMYO_DATA, D, reserve_diplomacy, Plays, Plays),
    VALUE(DAIMYO_DATA, D, reserve_move, Plays, Plays),
    VALUE(DAIMYO_DATA, D, reserve_ops, Plays, Plays),
    ARRAY(DAIMYO_DATA, D, cp_reserve, Plays, Plays),
    VALUE(DAIMYO_DATA, D, reserved278, Plays, Plays),
    VALUE(DAIMYO_DATA, D, scratch, Plays, Plays),
    ARRAY(BUSYO_DATA, B, family, Plays, Plays),
    ARRAY(BUSYO_DATA, B, given, Plays, Plays),
    VALUE(BUSYO_DATA, B, age, Plays, Plays),
    VALUE(BUSYO_DATA, B, vigour, Plays, Plays),
    VALUE(BUSYO_DATA, B, appear_year, Plays, Plays),
    VALUE(BUSYO_DATA, B, sort_key, Plays, Plays),
    VALUE(RB_NAM_DATA, RB_NAM, year, Plays, Plays),
    VALUE(RS_NAM_DATA, RS_NAM, year, Plays, Plays),
    VALUE(RS_NAM_DATA, RS_NAM, level_floor, Plays, Plays),
    VALUE(RS_NAM_DATA, RS_NAM, town_floor, Plays, Plays),
    VALUE(RS_NAM_DATA, RS_NAM, reserved13, Plays, Plays),
};

#undef VALUE
#undef ARRAY

struct Extreme {
  const Field* field;  // none: the slot as saved
  bool high;           // the largest value of the field's width, else 0
  Load expected;
};

// What the damage of the game being played writes (the hook takes no arguments).
Extreme current{};

void spoil() {
  if (!current.field) return;
  const Field& f = *current.field;
  auto* bytes = static_cast<unsigned char*>(f.records);
  for (int r = 0; r < f.count; ++r)
    std::memset(bytes + r * f.record_size + f.offset, current.high ? 0xFF : 0, f.width * f.elements);
}

std::vector<Extreme> extremes() {
  std::vector<Extreme> out{{nullptr, false, Load::Plays}};
  for (const Field& f : kFields) out.push_back({&f, false, f.at_zero}), out.push_back({&f, true, f.at_top});
  return out;
}

std::string name_of(const Extreme& e) {
  if (!e.field) return "TheSlotAsSaved";
  return std::string(e.field->table) + "_" + e.field->name + (e.high ? "_top" : "_zero");
}

void PrintTo(const Extreme& e, std::ostream* os) {
  *os << name_of(e) << (e.expected == Load::Refused ? ", refused" : ", plays");
}

class ExtremeFields : public ::testing::TestWithParam<Extreme> {};

TEST_P(ExtremeFields, AreRefusedAtTheLoadOrPlayIntoASaveThatLoadsAsTheirRowSays) {
  current = GetParam();
  const soak::Result r = soak::play({.scenario = 0, .years = 1, .seed = 4242, .damage = spoil}, ORVANE_GAME_DIR);
  std::string found;
  for (const soak::Finding& f : r.findings) found += soak::describe(f) + "\n";
  EXPECT_EQ(found, "");
  if (current.expected == Load::Refused) {
    // The load's own box: the file and why.
    ASSERT_TRUE(r.refused) << "the load let the slot in";
    EXPECT_NE(r.refusal.find("の読込みに失敗しました"), std::string::npos) << r.refusal;
    EXPECT_EQ(r.seasons, 0);
  } else {
    ASSERT_FALSE(r.refused) << r.refusal;
    EXPECT_EQ(r.seasons, 4);
    EXPECT_EQ(r.end, soak::End::Years);
  }
}

INSTANTIATE_TEST_SUITE_P(AtZeroAndTheTop, ExtremeFields, ::testing::ValuesIn(extremes()),
                         [](const auto& info) { return name_of(info.param); });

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
