// The game-state block: its check, and a block that passes decodes and encodes back.
#include <cstdint>
#include <cstdlib>

#include "world/game_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  if (!check_sysdat(bytes).empty()) return 0;
  auto st = decode_sysdat(bytes);
  if (!st) std::abort();
  st->phase = static_cast<uint8_t>(st->phase + 1);
  if (encode_sysdat(*st) != std::vector<uint8_t>(data, data + size)) std::abort();
  return 0;
}
