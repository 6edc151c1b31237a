// The window layout: its check, and a layout that passes writes back as it was read.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "world/game_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  auto cfg = read_syscfg(bytes);
  if (!cfg) return 0;
  auto again = read_syscfg(encode_syscfg(*cfg));
  if (!again || std::memcmp(&*again, &*cfg, sizeof *cfg) != 0) std::abort();
  return 0;
}
