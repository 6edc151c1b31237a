// A scenario title.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "world/game_files.h"

// Feeds arbitrary bytes to read_title and aborts when it accepts more than 80 bytes of input or
// returns over 63 bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  auto title = read_title(bytes);
  if (!title) return 0;
  if (size > 80 || title->size() > 63) std::abort();
  char row[160];
  std::snprintf(row, sizeof row, "[%14s]", title->c_str());
  return 0;
}
