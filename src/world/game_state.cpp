// The registrations of the game's state and the one reset of all of it.
#include "world/game_state.h"

#include <cstring>

#include "world/tables.h"

namespace game_state {
namespace {

// Built on first use, because registrations run while other files' statics are initialised, in an
// order between files that the language leaves open.
std::vector<Entry>& all() {
  static std::vector<Entry> list;
  return list;
}

// "src/screen/palette_group.cpp" -> "screen/palette_group.cpp": the folder of src/
// and the file, as the libraries' object files are known.
std::string folder_and_file(const char* path) {
  const std::string p = path;
  const size_t last = p.rfind('/');
  // A slash at 0 has no folder before it, and last - 1 would wrap round to npos.
  if (last == std::string::npos || last == 0) return p;
  const size_t before = p.rfind('/', last - 1);
  return before == std::string::npos ? p : p.substr(before + 1);
}

std::vector<std::string> split_names(const char* names) {
  std::vector<std::string> out;
  std::string name;
  for (const char* c = names;; ++c) {
    if (*c == ',' || *c == 0) {
      // Empty names are dropped, so "" gives an empty list; "A, B" gives A and B, with B pushed at
      // the closing 0.
      if (!name.empty()) out.push_back(name);
      name.clear();
      if (*c == 0) break;
    } else if (*c != ' ' && *c != '\t' && *c != '\n') {
      name += *c;
    }
  }
  return out;
}

}  // namespace

const std::vector<Entry>& entries() { return all(); }

void keep(const char* file, const char* names, size_t i, void* at, size_t size) {
  Entry e;
  e.file = folder_and_file(file);
  e.names = {split_names(names).at(i)};
  e.at = at;
  const auto* bytes = static_cast<const unsigned char*>(at);
  // Copies the bytes as they stand at this call, so it must follow the variable's initialiser and
  // precede any change to it.
  e.initial.assign(bytes, bytes + size);
  all().push_back(std::move(e));
}

void add_reset(const char* file, void (*reset)(), const char* names) {
  Entry e;
  e.file = folder_and_file(file);
  e.names = split_names(names);
  e.reset = reset;
  all().push_back(std::move(e));
}

void reset_registered() {
  for (const Entry& e : all()) {
    // Entries from add_reset have a null address and skip the copy.
    if (e.at) std::memcpy(e.at, e.initial.data(), e.initial.size());
    if (e.reset) e.reset();
  }
}

}  // namespace game_state

void reset_game_state() {
  reset_world();
  game_state::reset_registered();
}
