// The history log as the ending window replays it: every record stepped through,
// every page of a battle laid out, every province's colour asked.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/ending_text.h"
#include "world/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HistoryReplay replay;
  if (!replay.Open(std::vector<uint8_t>(data, data + size))) return 0;
  HistoryReplay::Kind kind;
  while (replay.Next(kind)) {
    if (replay.Season() > 3) std::abort();
    if (kind == HistoryReplay::Kind::Snapshot)
      for (int p = 0; p < KUNI_MAX; ++p) (void)replay.ProvinceCode(p);
  }
  return 0;
}
