// The eleven empty save folders and the default window layout.
#include <stdexcept>

#include "files/game_folder.h"
#include "generators.h"

namespace content {

void make_save_folders(const std::filesystem::path& out) {
  const auto empty = encode_system(empty_summary());
  for (int f = 0; f < SAVE_FOLDER_COUNT; ++f) {
    std::string dir = D_DIR[f] + 2;  // ".\D0\" -> "D0\"
    dir.pop_back();
    if (!write_file(out / dir / SYSTEM_BIN, empty)) throw std::runtime_error("cannot write " + dir + "/SYSTEM.BIN");
  }
  if (!write_file(out / "SYS" / SYSCFG_SCF, encode_syscfg(default_layout(1024, 768))))
    throw std::runtime_error("cannot write SYS/SYSCFG.SCF");
}

}  // namespace content
