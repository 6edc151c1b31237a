// The field rules of every record layout: what each field may hold when a table
// is read from a file.
#include <cstddef>

#include "world/updates.h"
#include "world/validate.h"

namespace {

// The element count comes from the member's own type: eight bytes of uint16_t give 8 / 2 = 4.
#define ARR(T, f) static_cast<uint8_t>(sizeof(T::f) / sizeof(T::f[0]))
// Name, offset and width are taken from the member itself, so a rule follows its record when the
// layout changes.
#define IDX(T, f, limit) {#f, offsetof(T, f), sizeof(T::f), 1, FieldCheck::Index, 0, limit, 0}
#define IDXN(T, f, limit, none) {#f, offsetof(T, f), sizeof(T::f), 1, FieldCheck::IndexOrNone, 0, limit, none}
// The width here is that of one element, with the count beside it; the width of the whole array
// would make the rule reach far past the member.
#define IDXN_ARR(T, f, limit, none) \
  {#f, offsetof(T, f), sizeof(T::f[0]), ARR(T, f), FieldCheck::IndexOrNone, 0, limit, none}
#define RANGE(T, f, lo, hi) {#f, offsetof(T, f), sizeof(T::f), 1, FieldCheck::Range, lo, hi, 0}
#define RANGE_ARR(T, f, lo, hi) {#f, offsetof(T, f), sizeof(T::f[0]), ARR(T, f), FieldCheck::Range, lo, hi, 0}
#define FLAG(T, f) RANGE(T, f, 0, 1)
// The set has one bit for each allowed value, bit n standing for the value n, unlike BITS, whose
// mask is laid over the field itself.
#define ONE_OF(T, f, set) {#f, offsetof(T, f), sizeof(T::f), 1, FieldCheck::OneOf, 0, set, 0}
#define BITS(T, f, mask) {#f, offsetof(T, f), sizeof(T::f), 1, FieldCheck::Bits, 0, mask, 0}
#define NAME(T, f) {#f, offsetof(T, f), sizeof(T::f), 1, FieldCheck::Name, 0, 0, 0}

// Each field is judged alone here. That the castle runs are in order and join up, and that koku
// and mine stay within the record's maximums, is left to check_provinces.
constexpr FieldRule kKuni[] = {
    NAME(KUNI_DATA, name),
    IDXN(KUNI_DATA, ctrl_clan, DAIMYO_MAX, NONE8),
    RANGE(KUNI_DATA, sentiment, 0, 100),
    RANGE(KUNI_DATA, quality, 0, 150),  // a new corps takes it as its morale (0..150)
    RANGE(KUNI_DATA, region, 0, 9),
    FLAG(KUNI_DATA, event_mark),
    IDXN_ARR(KUNI_DATA, neighbours, KUNI_MAX, NONE8),
    IDX(KUNI_DATA, castle_first, SIRO_MAX),
    IDX(KUNI_DATA, castle_last, SIRO_MAX),
    FLAG(KUNI_DATA, recruit_open),
    FLAG(KUNI_DATA, guns_bought),
    RANGE(KUNI_DATA, gun_level, 0, 12),
    FLAG(KUNI_DATA, indep_mark),
    FLAG(KUNI_DATA, koku_dev_done),
    FLAG(KUNI_DATA, mine_dev_done),
    RANGE(KUNI_DATA, plan_mark, 0, 5),  // the operations planner weighs its targets 5..1 here
    RANGE(KUNI_DATA, visit_mark, 0, 2),
};

// The links rule is written out because no macro builds a Link check. A link holds more than a
// castle number, which check_castles takes out with LINK_CASTLE_MASK, so a plain index limit would
// not fit it.
constexpr FieldRule kSiro[] = {
    NAME(SIRO_DATA, name),
    IDXN(SIRO_DATA, owner, DAIMYO_MAX, NONE8),
    RANGE(SIRO_DATA, provisions, 0, 100),
    IDXN_ARR(SIRO_DATA, garrison, GUNDAN_MAX, NONE16),
    IDXN_ARR(SIRO_DATA, attackers, GUNDAN_MAX, NONE16),
    {"links", offsetof(SIRO_DATA, links), 2, CASTLE_LINKS, FieldCheck::Link, 0, 0, 0},
    // The policy planner keeps its move costs here too.
    RANGE(SIRO_DATA, covert_mark, 0, MOVE_COST_SEA_CLOSED),
    RANGE(SIRO_DATA, move_cost, 0, MOVE_COST_SEA_CLOSED),
    RANGE(SIRO_DATA, icon, 0, 2),
    FLAG(SIRO_DATA, struck),
    RANGE(SIRO_DATA, plan_mark, 0, CASTLE_LINKS),
    FLAG(SIRO_DATA, may_attack),
};

// The overlord has no empty value: a clan that serves nobody names itself, which is how
// check_bonds reads it. Relations start at 1, so an entry left at zero is refused.
constexpr FieldRule kDaimyo[] = {
    IDXN(DAIMYO_DATA, head, BUSYO_MAX, NONE16),
    IDXN_ARR(DAIMYO_DATA, heirs, BUSYO_MAX, NONE16),
    RANGE(DAIMYO_DATA, level, 0, 5),
    // The court draws a title from the row of the prestige above 8; every rule stops at 25.
    RANGE(DAIMYO_DATA, prestige, 0, 25),
    IDXN(DAIMYO_DATA, title, 41, NONE8),
    RANGE(DAIMYO_DATA, mobil_rate, 0, 100),
    RANGE(DAIMYO_DATA, money, 0, 999999),
    IDXN_ARR(DAIMYO_DATA, corps, GUNDAN_MAX, NONE16),
    IDXN_ARR(DAIMYO_DATA, partners, DAIMYO_MAX, NONE8),
    IDXN_ARR(DAIMYO_DATA, partner_kind, 2, NONE8),
    RANGE_ARR(DAIMYO_DATA, relation, 1, 100),
    IDX(DAIMYO_DATA, overlord, DAIMYO_MAX),
    RANGE(DAIMYO_DATA, temperament, 0, 2),
    IDXN_ARR(DAIMYO_DATA, aims, KUNI_MAX, NONE8),
    IDXN_ARR(DAIMYO_DATA, courted, DAIMYO_MAX, NONE8),
    IDXN_ARR(DAIMYO_DATA, targets, KUNI_MAX, NONE8),
    RANGE(DAIMYO_DATA, plan_mode, 0, 2),
    FLAG(DAIMYO_DATA, reform_done),
    FLAG(DAIMYO_DATA, mobilised_done),
    FLAG(DAIMYO_DATA, diplomacy_mark),
};

// A corps without a castle passes here because a free record needs none; check_corps asks for one
// only when the first member slot is filled.
constexpr FieldRule kGundan[] = {
    IDXN_ARR(GUNDAN_DATA, members, BUSYO_MAX, NONE16),
    RANGE(GUNDAN_DATA, morale, 0, 150),
    RANGE(GUNDAN_DATA, fatigue, 0, 100),
    IDXN(GUNDAN_DATA, castle, SIRO_MAX, NONE16),
    IDXN(GUNDAN_DATA, target, SIRO_MAX, NONE16),
    BITS(GUNDAN_DATA, flags, GF_ACTED | GF_ASSIGNED | GF_READY | GF_SUBMITTED),
    IDXN(GUNDAN_DATA, home_clan, DAIMYO_MAX, NONE8),
};

// Guns and soldiers have separate limits: 200 guns with 100 soldiers pass these rules, and only
// check_generals compares the two.
constexpr FieldRule kBusyo[] = {
    {"name_end", offsetof(BUSYO_DATA, name_end), 1, 1, FieldCheck::Zero, 0, 0, 0},
    RANGE(BUSYO_DATA, war, 0, 200),
    RANGE(BUSYO_DATA, intel, 0, 200),
    RANGE(BUSYO_DATA, politics, 0, 200),
    RANGE(BUSYO_DATA, loyalty, 0, 200),
    RANGE(BUSYO_DATA, stipend, 0, 250),
    RANGE(BUSYO_DATA, soldiers, 0, 500),
    RANGE(BUSYO_DATA, guns, 0, 250),
    IDXN(BUSYO_DATA, corps, GUNDAN_MAX, NONE16),
    IDXN(BUSYO_DATA, appear_province, KUNI_MAX, NONE8),
    IDXN(BUSYO_DATA, appear_clan, DAIMYO_MAX, NONE8),
    ONE_OF(BUSYO_DATA, status, 1u << 0 | 1u << 1 | 1u << 2 | 1u << 9),
    FLAG(BUSYO_DATA, model_used),
};

constexpr FieldRule kRbNam[] = {
    IDXN(RB_NAM_DATA, general, BUSYO_MAX, NONE16),
    NAME(RB_NAM_DATA, old_name),
    NAME(RB_NAM_DATA, new_name),
};

constexpr FieldRule kRsNam[] = {
    IDXN(RS_NAM_DATA, castle, SIRO_MAX, NONE16),
    NAME(RS_NAM_DATA, name),
};

#undef ARR
#undef IDX
#undef IDXN
#undef IDXN_ARR
#undef RANGE
#undef RANGE_ARR
#undef FLAG
#undef ONE_OF
#undef BITS
#undef NAME

// A rule carries offsets but not the record they belong to, so the caller names the record as T.
template <typename T, size_t N>
constexpr bool rules_inside(const FieldRule (&rules)[N]) {
  for (const FieldRule& r : rules) {
    // A name's width is already its whole buffer. Elsewhere the width is widened to size_t before
    // it is multiplied by the count.
    const size_t bytes = r.check == FieldCheck::Name ? r.width : size_t{r.width} * r.count;
    // A rule may end exactly at the record's end: in 10 bytes, offset 6 with two elements of 2
    // bytes fits, and a third would end at 12 and fail.
    if (r.offset + bytes > sizeof(T)) return false;
  }
  return true;
}
// Stops the build when a rule leaves its record, before a check could touch bytes that belong to
// something else. A new rule table has to be added here by hand.
static_assert(rules_inside<KUNI_DATA>(kKuni) && rules_inside<SIRO_DATA>(kSiro) &&
              rules_inside<DAIMYO_DATA>(kDaimyo) && rules_inside<GUNDAN_DATA>(kGundan) &&
              rules_inside<BUSYO_DATA>(kBusyo) && rules_inside<RB_NAM_DATA>(kRbNam) &&
              rules_inside<RS_NAM_DATA>(kRsNam));

}  // namespace

// The arrays live as long as the program, so a caller may keep the spans these functions return.
std::span<const FieldRule> kuni_rules() { return kKuni; }
std::span<const FieldRule> siro_rules() { return kSiro; }
std::span<const FieldRule> daimyo_rules() { return kDaimyo; }
std::span<const FieldRule> gundan_rules() { return kGundan; }
std::span<const FieldRule> busyo_rules() { return kBusyo; }
std::span<const FieldRule> rb_nam_rules() { return kRbNam; }
std::span<const FieldRule> rs_nam_rules() { return kRsNam; }
