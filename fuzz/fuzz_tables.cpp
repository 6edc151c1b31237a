// One table file laid over a sound world, then the checks a load runs on the seven.
// The first byte picks the table.
#include <cstdint>
#include <cstring>

#include "world/game_files.h"
#include "world/validate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto files = table_files();
  const int index = data[0] % static_cast<int>(files.size());
  std::span<const uint8_t> bytes(data + 1, size - 1);
  reset_world();
  check_table_file(index, bytes);
  const size_t n = bytes.size() < static_cast<size_t>(files[index].size) ? bytes.size()
                                                                          : static_cast<size_t>(files[index].size);
  std::memcpy(files[index].table, bytes.data(), n);
  Findings found = validate_tables(live_tables());
  // Only a world the validator passes may be asked the consistency questions.
  if (found.empty()) check_world();
  describe(found);
  return 0;
}
