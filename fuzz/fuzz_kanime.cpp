// The history log, walked record by record as the ending replays it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "world/game_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  HistoryReader reader(bytes);
  HistoryRecord rec;
  while (reader.Next(rec)) {
    if (const auto* b = std::get_if<BtlHistory>(&rec)) {
      if (b->attacker.fallen > BTL_FALLEN_MAX || b->defender.fallen > BTL_FALLEN_MAX) std::abort();
      for (int i = 0; i < b->defender.fallen; ++i)
        if (std::strlen(b->defender.fallen_names[i]) >= sizeof b->defender.fallen_names[i]) std::abort();
      if (std::strlen(b->castle_name) >= sizeof b->castle_name) std::abort();
    }
  }
  // The walk and the load's check agree on whether the log is sound.
  if (reader.Fault().empty() != check_history(bytes).empty()) std::abort();
  return 0;
}
