// A whole save slot through the load: the input is cut into the folder's files, the
// summary, the seven tables, the game state and the layout, each at its size (a short
// input leaves the last file cut and the later ones missing), the rest being the history
// log. A world the load takes in must be sound: the consistency checker finds nothing in
// it and the player's clan stands.
//
// A slot saved by the game itself is the seed worth starting from (fuzz/slot_seed.sh
// writes one into the corpus); a mutation of it gets past the sizes to every check.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "world/file_access.h"
#include "world/game_files.h"
#include "world/game_folders.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/validate.h"

namespace fs = std::filesystem;

namespace {
const fs::path& Root() {
  static const fs::path root = fs::temp_directory_path() / ("orvane_fuzz_slot_" + std::to_string(getpid()));
  return root;
}

// The folder is made afresh for the run and goes with it.
fs::path MakeRoot() {
  fs::remove_all(Root());
  fs::create_directories(Root() / "D0");
  SetFileRoots(Root(), Root());
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Root(), ec);
  });
  return Root();
}

// Writes the next `size` bytes (fewer at the end of the input) as the file; none left: no file.
void Put(const fs::path& file, const uint8_t*& data, size_t& left, size_t size) {
  if (left == 0) {
    std::error_code ec;
    fs::remove(file, ec);
    return;
  }
  const size_t n = left < size ? left : size;
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, n, f);
    std::fclose(f);
  }
  data += n;
  left -= n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path slot = MakeRoot() / "D0";
  size_t left = size;
  Put(slot / SYSTEM_BIN, data, left, sizeof(SYSTEM_DATA));
  for (const TableFile& t : table_files()) Put(slot / t.name, data, left, size_t(t.size));
  Put(slot / SYSDAT_BIN, data, left, SYSDAT_SIZE);
  Put(slot / SYSCFG_SCF, data, left, sizeof(SYSCFG_DATA));
  Put(slot / KANIME_BIN, data, left, left);
  reset_world();
  try {
    load_data_sub(0);
  } catch (int) {
    return 0;  // refused, with its message
  }
  const Findings found = check_world();
  if (!found.empty() || !clan_alive(USR)) {
    std::fprintf(stderr, "a slot the load took in is not sound: USR %d; %s\n", USR, describe(found).c_str());
    std::abort();
  }
  return 0;
}
