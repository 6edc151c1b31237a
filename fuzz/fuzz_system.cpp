// A folder summary and the slot row text made from it.
#include <cstdint>
#include <cstring>

#include "world/game_folders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  check_system(bytes);
  auto sys = read_system(bytes);
  // A damaged row is shown too: the row text must hold whatever the row holds.
  SYSTEM_DATA row{};
  std::memcpy(&row, data, size < sizeof row ? size : sizeof row);
  FD[0] = sys ? *sys : row;
  char text[ROW_TEXT_SIZE];
  disp_file_panel(0, text);
  return 0;
}
