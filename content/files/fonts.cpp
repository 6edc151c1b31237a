// The bitmap faces, inflated once here so that the game need not inflate them
// at every start.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/game_folder.h"
#include "generators.h"
#include "platform/gfx/font.h"
#include "world/paths.h"

namespace content {

void make_fonts(const std::filesystem::path& out) {
  const std::filesystem::path& from = FontFace::SystemBitmapDir();
  const std::vector<std::string> names = FontFace::BitmapFileNames();
  std::error_code ec;
  for (const std::string& name : names)
    if (!std::filesystem::is_regular_file(from / name, ec)) return;
  for (const std::string& name : names) {
    const std::vector<unsigned char> bytes = FontFace::InflatedFile(from / name);
    std::filesystem::path to = out / STORED_FACES_FOLDER / name;
    to.replace_extension();  // without ".gz"
    if (bytes.empty() || !write_file(to, bytes)) throw std::runtime_error("cannot write " + to.string());
  }
}

}  // namespace content
