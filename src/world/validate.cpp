// The validator of tables read from files, and of the game-state block.
#include "world/validate.h"

#include <cstring>
#include <iterator>
#include <sstream>

#include "world/roles.h"

// Checks tables and game state against lists of field rules and reports what breaks them, without
// mending anything. Records are read as raw bytes at the offsets the rules give, so one routine
// serves every table and the plain state fields alike. Findings are appended to one list, and
// checking goes on after a bad value. Table checks run the field rules first, then the castle runs
// and the links that may appear only once. Game state is copied between the globals and a
// GameState by walking state_fields(); applying it tests nothing, so a block from a file has to be
// validated beforehand.
TableImage live_tables() { return {K, S, D, G, B, RB_NAM, RS_NAM}; }

GameState capture_game_state() {
  // Starts zeroed, so a member that no listed field covers reads as 0.
  GameState st{};
  auto* to = reinterpret_cast<unsigned char*>(&st);
  for (const StateField& f : state_fields()) std::memcpy(to + f.offset, f.global, state_field_bytes(f));
  return st;
}

// The mirror of the capture: the same offsets and sizes, with the copy turned round. Values go
// into the globals as they are.
void apply_game_state(const GameState& st) {
  const auto* from = reinterpret_cast<const unsigned char*>(&st);
  for (const StateField& f : state_fields()) std::memcpy(f.global, from + f.offset, state_field_bytes(f));
}

namespace {

uint32_t read_le(const unsigned char* p, int width) {
  uint32_t v = 0;
  // Starts from the highest byte: {0x34, 0x12} gives 0x1234. A width above 4 would push the upper
  // bytes out of v.
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::string allowed(const FieldRule& r) {
  std::ostringstream o;
  switch (r.check) {
    // hi is the first value not allowed, unlike in Range, where hi itself is still good.
    case FieldCheck::Index: o << "0.." << r.hi - 1; break;
    case FieldCheck::IndexOrNone: o << "0.." << r.hi - 1 << " or " << r.none; break;
    case FieldCheck::Range: o << r.lo << ".." << r.hi; break;
    case FieldCheck::Link: o << "a castle 0.." << SIRO_MAX - 1 << " or none"; break;
    case FieldCheck::Zero: o << "0"; break;
    case FieldCheck::OneOf: {
      // Lists the set bits of hi: 0b1101 reads "0, 2, 3". The separator is empty until the first
      // value is out.
      const char* sep = "";
      for (uint32_t v = 0; v < 32; ++v)
        if (r.hi >> v & 1) o << sep << v, sep = ", ";
      break;
    }
    case FieldCheck::Bits: o << "bits of 0x" << std::hex << r.hi; break;
    case FieldCheck::Name: break;
  }
  return o.str();
}

void check_record(Findings& out, const char* table, int record, const void* data,
                  std::span<const FieldRule> rules) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (const FieldRule& r : rules) {
    // A name is tested once as a whole field, with `width` as its length, so it never reaches the
    // element loop.
    if (r.check == FieldCheck::Name) {
      if (!std::memchr(bytes + r.offset, 0, r.width))
        out.push_back({table, record, r.field, "name has no terminating NUL"});
      continue;
    }
    for (int i = 0; i < r.count; ++i) {
      const uint32_t v = read_le(bytes + r.offset + i * r.width, r.width);
      bool ok = true;
      switch (r.check) {
        case FieldCheck::Index: ok = v < r.hi; break;
        case FieldCheck::IndexOrNone: ok = v < r.hi || v == r.none; break;
        case FieldCheck::Range: ok = v >= r.lo && v <= r.hi; break;
        // "None" is tested before masking, since the mask would change it. For other words only
        // the castle bits count here.
        case FieldCheck::Link: ok = v == NONE16 || (v & LINK_CASTLE_MASK) < SIRO_MAX; break;
        case FieldCheck::Zero: ok = v == 0; break;
        // The limit of 32 guards the shift, which is undefined for a 32-bit value from 32 upwards.
        case FieldCheck::OneOf: ok = v < 32 && (r.hi >> v & 1); break;
        // With hi 0x0F the value 0x12 fails, because 0x10 is left over.
        case FieldCheck::Bits: ok = (v & ~r.hi) == 0; break;
        case FieldCheck::Name: break;
      }
      if (ok) continue;
      std::string field = r.field;
      if (r.count > 1) field.append("[").append(std::to_string(i)).append("]");  // appended: GCC 12 warns falsely (-Wrestrict) of a literal put before a temporary string
      out.push_back({table, record, field,
                     "value " + std::to_string(v) + " out of range (" + allowed(r) + ")"});
    }
  }
}

template <typename T>
void check_table(Findings& out, const char* table, const T* records, int n, std::span<const FieldRule> rules) {
  for (int i = 0; i < n; ++i) check_record(out, table, i, &records[i], rules);
}

// Links that may appear once only: a corps in one garrison or attacker slot, in
// one clan's list; a general in one member slot.
void check_single_links(Findings& out, const TableImage& t) {
  // Each list holds the first holder found for an index, -1 until then. The first place is
  // therefore taken as right, and each later one is reported against it.
  std::vector<int> garrisoned(GUNDAN_MAX, -1), attacking(GUNDAN_MAX, -1), listed(GUNDAN_MAX, -1),
      member_of(BUSYO_MAX, -1);
  for (int s = 0; s < SIRO_MAX; ++s)
    for (int i = 0; i < CASTLE_SLOTS; ++i) {
      auto once = [&](uint16_t c, std::vector<int>& seen, const char* what) {
        // Keeps empty slots and bad indices from reaching `seen`; a bad index is left to the field
        // rules.
        if (c >= GUNDAN_MAX) return;
        if (seen[c] >= 0)
          out.push_back({"S", s, std::string(what) + "[" + std::to_string(i) + "]",
                         "corps " + std::to_string(c) + " already stands in castle " + std::to_string(seen[c])});
        else
          seen[c] = s;
      };
      // Garrison and attacker slots are counted apart, so a corps may stand once in each without a
      // finding.
      once(t.s[s].garrison[i], garrisoned, "garrison");
      once(t.s[s].attackers[i], attacking, "attackers");
    }
  for (int d = 0; d < DAIMYO_MAX; ++d)
    for (int i = 0; i < CLAN_CORPS_MAX; ++i) {
      uint16_t c = t.d[d].corps[i];
      if (c >= GUNDAN_MAX) continue;
      if (listed[c] >= 0)
        out.push_back({"D", d, "corps[" + std::to_string(i) + "]",
                       "corps " + std::to_string(c) + " is already listed by clan " + std::to_string(listed[c])});
      else
        listed[c] = d;
    }
  for (int g = 0; g < GUNDAN_MAX; ++g) {
    // An empty first slot marks the whole corps as free, and whatever its other slots hold is not
    // counted.
    if (t.g[g].members[0] == NONE16) continue;
    for (int i = 0; i < CORPS_MEMBERS; ++i) {
      uint16_t b = t.g[g].members[i];
      if (b >= BUSYO_MAX) continue;
      if (member_of[b] >= 0)
        out.push_back({"G", g, "members[" + std::to_string(i) + "]",
                       "general " + std::to_string(b) + " already serves in corps " + std::to_string(member_of[b])});
      else
        member_of[b] = g;
    }
  }
}

}  // namespace

Findings validate_tables(const TableImage& t) {
  Findings out;
  check_table(out, "K", t.k, KUNI_MAX, kuni_rules());
  check_table(out, "S", t.s, SIRO_MAX, siro_rules());
  check_table(out, "D", t.d, DAIMYO_MAX, daimyo_rules());
  check_table(out, "G", t.g, GUNDAN_MAX, gundan_rules());
  check_table(out, "B", t.b, BUSYO_MAX, busyo_rules());
  check_table(out, "RB_NAM", t.rb, RB_NAM_MAX, rb_nam_rules());
  check_table(out, "RS_NAM", t.rs, RS_NAM_MAX, rs_nam_rules());
  // Equal ends are a run of one castle; only first 12 with last 11, say, is reported.
  for (int p = 0; p < KUNI_MAX; ++p)
    if (t.k[p].castle_first > t.k[p].castle_last)
      out.push_back({"K", p, "castle_last", "castle run holds no castle (last before first)"});
  check_single_links(out, t);
  return out;
}

Findings validate_game_state(const GameState& st) {
  Findings out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&st);
  for (const StateField& f : state_fields()) {
    if (!f.order) {
      // The state passes for a single record whose offsets count from the start of GameState.
      // FieldRule counts elements in one byte, so a field taking this path can have at most 255.
      const FieldRule rule{f.name, f.offset, f.width, static_cast<uint8_t>(f.count), f.check, f.lo, f.hi, f.none};
      check_record(out, "state", -1, &st, {&rule, 1});
      continue;
    }
    std::vector<bool> seen(f.hi - f.lo + 1);
    for (int i = 0; i < f.count; ++i) {
      const uint32_t v = read_le(bytes + f.offset + i * f.width, f.width);
      // The range tests come first so that `seen` is not read outside its bounds. With 0..3
      // allowed, entries 0, 2, 2, 3 give one finding, for the second 2; the missing 1 shows only
      // through it.
      if (v < f.lo || v > f.hi || seen[v - f.lo]) {
        out.push_back({"state", -1, f.name,
                       "entry " + std::to_string(i) + " (" + std::to_string(v) + ") breaks the turn order"});
        continue;
      }
      seen[v - f.lo] = true;
    }
  }
  return out;
}

Findings check_game_state(const GameState& st) {
  Findings out;
  auto bad = [&](const char* field, const std::string& message) { out.push_back({"state", -1, field, message}); };
  // Equal years pass: the current year may be the last.
  if (st.nendo_end < st.nendo)
    bad("NENDO_END", "the game ends in " + std::to_string(st.nendo_end) + ", before its year " + std::to_string(st.nendo));
  // An era lasts from the year it begins in to the year it gives way in; in either year
  // both eras are right, for the season of the change.
  if (st.nengo < std::size(roles::kEraChange)) {
    // The first era has no change before it and so counts from year 0. If changes 0 and 1 fell in
    // 1570 and 1573, era 1 would hold 1570..1573, both ends included.
    const uint16_t from = st.nengo == 0 ? 0 : roles::kEraChange[st.nengo - 1].year;
    const uint16_t to = roles::kEraChange[st.nengo].year;
    if (st.nendo < from || st.nendo > to)
      bad("NENGO", "era " + std::to_string(st.nengo) + " (" + std::to_string(from) + ".." + std::to_string(to) +
                       ") does not hold the year " + std::to_string(st.nendo));
  }
  return out;
}

std::string describe(const Findings& findings) {
  std::string s;
  // A line reads like "K[3].castle_last: message"; state findings show their record as [-1]. No
  // findings give an empty text.
  for (const Finding& f : findings)
    s += f.table + "[" + std::to_string(f.record) + "]." + f.field + ": " + f.message + "\n";
  return s;
}
