// The history log, walked record by record as the ending replays it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "world/game_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  auto log = read_history(bytes);
  if (log.has_value() != check_history(bytes).empty()) std::abort();
  if (!log) return 0;
  for (const auto& rec : log->records) {
    if (const auto* b = std::get_if<BtlHistory>(&rec)) {
      if (b->attacker.fallen > BTL_FALLEN_MAX || b->defender.fallen > BTL_FALLEN_MAX) std::abort();
      for (int i = 0; i < b->defender.fallen; ++i)
        if (std::strlen(b->defender.fallen_names[i]) >= sizeof b->defender.fallen_names[i]) std::abort();
      if (std::strlen(b->castle_name) >= sizeof b->castle_name) std::abort();
    }
  }
  return 0;
}
