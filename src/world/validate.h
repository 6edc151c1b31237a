// Checks of the world: the validator of tables as they come from files (every
// index in range or "none", names terminated, nothing that would make the game read
// out of bounds), and the consistency checker of a world in play (links between
// the tables agree at both ends, slots packed, values in their ranges). Both only
// report: they never change a table and never read outside one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "world/tables.h"

struct Finding {
  std::string table;    // "K", "S", "D", "G", "B", "RB_NAM", "RS_NAM" or "state"
  int record;           // record index, -1 for the table as a whole
  std::string field;    // field name as in the record type
  std::string message;
};
using Findings = std::vector<Finding>;

// A full set of tables, each array of its table's capacity: the live world or
// buffers just read from files.
struct TableImage {
  const KUNI_DATA* k;
  const SIRO_DATA* s;
  const DAIMYO_DATA* d;
  const GUNDAN_DATA* g;
  const BUSYO_DATA* b;
  const RB_NAM_DATA* rb;
  const RS_NAM_DATA* rs;
};
TableImage live_tables();

// The saved game-state globals as values, so that a block read from a file can be
// checked before it replaces the live ones.
struct GameState {
  uint16_t nendo, nendo_end;
  uint8_t kisetu, nengo, nengo_nendo, phase, usr;
  uint8_t daim_jun[DAIMYO_MAX];
  uint16_t doku_jun[256];
  uint16_t busyo_heisi_max;
  uint8_t sys_event, sinko, sound;
  uint16_t r_seed;
  uint8_t ninmei, game_level, battle_wind;
  uint16_t sp_busyo[5];
  uint8_t zembola;
};
GameState capture_game_state();
void apply_game_state(const GameState& st);

// One rule per field of a record layout: where it lies, how wide, and which
// values it may hold.
enum class FieldCheck : uint8_t {
  Index,        // value < limit
  IndexOrNone,  // value < limit, or the none value
  Range,        // lo <= value <= hi
  Link,         // castle link word: 0xFFFF, or a neighbour castle < 431
  Name,         // a NUL within the field
  Zero,         // always 0
  OneOf,        // value < 32 and bit `value` of hi set
  Bits,         // no bit set outside hi
};
struct FieldRule {
  const char* field;
  uint16_t offset;   // of the first element within the record
  uint8_t width;     // bytes per element (1, 2 or 4); for Name the field's length
  uint8_t count;     // elements
  FieldCheck check;
  uint32_t lo, hi;   // Index/IndexOrNone: hi is the limit; Range: lo..hi
  uint32_t none;     // IndexOrNone
};
std::span<const FieldRule> kuni_rules();
std::span<const FieldRule> siro_rules();
std::span<const FieldRule> daimyo_rules();
std::span<const FieldRule> gundan_rules();
std::span<const FieldRule> busyo_rules();
std::span<const FieldRule> rb_nam_rules();
std::span<const FieldRule> rs_nam_rules();

// One entry per saved game-state global, in the order of the game-state block
// SYSDAT.BIN: the block is each global's little-endian bytes in turn. The capture
// and the application of a GameState, the block's encoder and decoder, its check,
// the reset of the world and the world's digest all walk this list.
struct StateField {
  const char* name;   // the global's name
  void* global;
  uint16_t offset;    // of the value within GameState
  uint8_t width;      // bytes per element, 1 or 2
  uint16_t count;     // elements
  FieldCheck check;   // Index, IndexOrNone or Range, as for a table field
  uint32_t lo, hi, none;
  bool order;         // a turn order: each of lo..hi exactly once
  bool digested;      // counted by the digest of a whole run; not the phase, the
                      // player's clan or his two menu settings
};
std::span<const StateField> state_fields();
constexpr size_t state_field_bytes(const StateField& f) { return size_t{f.width} * f.count; }

// Tables as they come from files: every field rule, plus the links that would
// break the game if doubled (a corps in two castles or two clans' lists, a general
// in two corps) and castle runs that hold no castle.
Findings validate_tables(const TableImage& t);
// Every field of the game state within its rule.
Findings validate_game_state(const GameState& st);
// Fields of the game state in range that disagree with each other: a last year before
// the year, an era the year does not lie in.
Findings check_game_state(const GameState& st);

// The world in play: corps membership and back links, garrison and attacker
// slots packed, clan corps lists, castle runs per province, link words, values
// within their maximums, the bonds between clans (heads, heirs, overlords,
// partners, the clan of each castle and corps), and every finding of
// validate_tables, so that a world it passes is one a load takes.
Findings check_world(const TableImage& t);
inline Findings check_world() { return check_world(live_tables()); }

// One line per finding, for test failures and logs.
std::string describe(const Findings& findings);
