// Scenario folders through the game's own file formats (world/game_files.h).
#include "scenario/files.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "world/game_files.h"
#include "world/tables.h"
#include "world/validate.h"

namespace content::scenario {

namespace {

using Bytes = std::vector<uint8_t>;

// The explicit flush brings out a late write error, such as a full disk, while it can still be
// thrown; the stream's destructor would swallow it.
void save(const std::filesystem::path& file, const void* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}
void save(const std::filesystem::path& file, const Bytes& b) { save(file, b.data(), b.size()); }

Bytes load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An empty reason means the check passed.
void refuse_unless(const std::string& reason, const std::filesystem::path& file) {
  if (!reason.empty()) throw std::runtime_error(file.string() + ": " + reason);
}

}  // namespace

// Files are written one by one as the steps succeed, so an exception leaves a partly written
// folder behind.
void write_scenario(const std::filesystem::path& dir, uint16_t year, const std::string& title) {
  std::filesystem::create_directories(dir);
  for (const TableFile& t : table_files()) save(dir / t.name, t.table, size_t(t.size));
  save(dir / SYSDAT_BIN, encode_scenario_sysdat());
  const SYSTEM_DATA summary = scenario_summary();
  // A wrong year or season is a mistake in the built world, not on the disk, hence logic_error
  // rather than runtime_error.
  if (summary.year != year || summary.season != 0) throw std::logic_error("scenario does not open in spring");
  save(dir / SYSTEM_BIN, encode_system(summary));
  const Bytes head = encode_title(title.c_str());
  refuse_unless(check_title(head), dir / TITLE_BIN);
  save(dir / TITLE_BIN, head);
}

// Each table goes live as soon as it passes its check, and the game state follows before the
// summary and title are even loaded. A failure there leaves the world already replaced.
ScenarioHeader read_scenario(const std::filesystem::path& dir) {
  const auto files = table_files();
  for (size_t i = 0; i < files.size(); ++i) {
    const Bytes b = load(dir / files[i].name);
    // The check must come before the copy, whose length is taken from the file and not from the
    // table. The table's position in table_files() tells the check which one it is.
    refuse_unless(check_table_file(int(i), b), dir / files[i].name);
    std::memcpy(files[i].table, b.data(), b.size());
  }
  const Bytes state = load(dir / SYSDAT_BIN);
  refuse_unless(check_sysdat(state), dir / SYSDAT_BIN);
  apply_game_state(*decode_sysdat(state));
  const Bytes summary = load(dir / SYSTEM_BIN);
  const Bytes title = load(dir / TITLE_BIN);
  const auto sys = read_system(summary);
  const auto text = read_title(title);
  // The check is called again here only to word the error for a summary that could not be read;
  // the title is handled the same way.
  if (!sys) throw std::runtime_error((dir / SYSTEM_BIN).string() + ": " + check_system(summary));
  if (!text) throw std::runtime_error((dir / TITLE_BIN).string() + ": " + check_title(title));
  return {sys->year, sys->season, *text};
}

}  // namespace content::scenario
