// The saved game-state globals: where each lies in the game-state block, which values
// it may hold, and which global it is.
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "world/game_files.h"
#include "world/roles.h"

namespace {

#define WIDTH(f) static_cast<uint8_t>(sizeof(std::remove_all_extents_t<decltype(GameState::f)>))
#define COUNT(f) static_cast<uint16_t>(sizeof(GameState::f) / WIDTH(f))
#define FIELD(f, global, check, lo, hi, none, order, digested) \
  {#global, &global, offsetof(GameState, f), WIDTH(f), COUNT(f), check, lo, hi, none, order, digested}
// Any value of its width.
#define ANY(f, global, digested) FIELD(f, global, FieldCheck::Range, 0, (1u << 8 * WIDTH(f)) - 1, 0, false, digested)
#define RANGE(f, global, lo, hi, digested) FIELD(f, global, FieldCheck::Range, lo, hi, 0, false, digested)
#define IDXN(f, global, limit, none, digested) \
  FIELD(f, global, FieldCheck::IndexOrNone, 0, limit, none, false, digested)
#define ORDER(f, global, first) FIELD(f, global, FieldCheck::Range, first, first + COUNT(f) - 1u, 0, true, true)

constexpr uint32_t kEras = std::size(NENGO_NAME);
static_assert(kEras == std::size(roles::kEraChange));

constexpr StateField kFields[] = {
    RANGE(nendo, NENDO, roles::kFirstYear, roles::kLastYear + 1u, true),
    RANGE(nendo_end, NENDO_END, roles::kFirstYear, roles::kLastYear + 1u, true),
    RANGE(kisetu, KISETU, 0, 3, true),
    RANGE(nengo, NENGO, 0, kEras - 1, true),
    RANGE(nengo_nendo, NENGO_NENDO, 0, 99, true),
    RANGE(phase, PHASE, 0, 6, false),  // as stored: one lower than the phase that ran
    IDXN(usr, USR, DAIMYO_MAX, NONE8, false),
    ORDER(daim_jun, DAIM_JUN, 0u),
    ORDER(doku_jun, DOKU_JUN, INDEP_CORPS_FIRST),
    RANGE(busyo_heisi_max, BUSYO_HEISI_MAX, 100, 500, true),  // the spring's soldier ceiling
    ANY(sys_event, SYS_EVENT, true),
    RANGE(sinko, SINKO, 0, 2, true),
    ANY(sound, SOUND, false),
    ANY(r_seed, R_SEED, true),
    ANY(ninmei, NINMEI, true),
    RANGE(game_level, GAME_LEVEL, 0, 2, true),
    ANY(battle_wind, BATTLE_WIND, false),
    IDXN(sp_busyo, SP_BUSYO, BUSYO_MAX, NONE16, true),
    IDXN(zembola, ZEMBOLA, DAIMYO_MAX, NONE8, true),
};

#undef WIDTH
#undef COUNT
#undef FIELD
#undef ANY
#undef RANGE
#undef IDXN
#undef ORDER

// The fields follow each other in GameState without overlapping, and the block holds
// exactly their bytes.
constexpr bool fields_in_order() {
  size_t end = 0;
  for (const StateField& f : kFields) {
    if (f.offset < end) return false;
    end = f.offset + state_field_bytes(f);
  }
  return end <= sizeof(GameState);
}
constexpr size_t block_bytes() {
  size_t n = 0;
  for (const StateField& f : kFields) n += state_field_bytes(f);
  return n;
}
static_assert(fields_in_order() && block_bytes() == SYSDAT_SIZE);

}  // namespace

std::span<const StateField> state_fields() { return kFields; }
