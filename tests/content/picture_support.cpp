/*
 * Settles which folder the checks read from and turns its bitmaps into plain index and colour
 * arrays. data_root() prefers the build's folder and generates a temporary one on the first call
 * that finds no SubMapS.bmp there. load() copies everything out of the TDib, so a Picture outlives
 * it.
 */
#include "picture_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "generators.h"

namespace picture_test {

// A data root made for this run alone, removed when the run ends.
struct FreshRoot {
  std::filesystem::path dir;
  FreshRoot() : dir(std::filesystem::temp_directory_path() / ("orvane_pictures_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    content::make_pictures(dir);
  }
  ~FreshRoot() {
    // With an error_code a failed removal is ignored; an exception leaving a destructor would end
    // the process.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

std::string res(int id) {
  char name[32];
  std::snprintf(name, sizeof name, "RES/BMP%04d.BMP", id);
  return name;
}

const std::filesystem::path& data_root() {
  static const std::filesystem::path built = ORVANE_GAME_DIR;
  if (std::filesystem::exists(built / "MAP" / "SubMapS.bmp")) return built;
  static const FreshRoot fresh;
  return fresh.dir;
}

Picture load(const std::filesystem::path& file) {
  const TDib dib(file);
  Picture p;
  p.w = dib.Width();
  p.h = dib.Height();
  p.bits = dib.BitsPerPixel();
  p.colours = dib.NumColors();
  p.px.resize(size_t(p.w) * size_t(p.h));
  for (int y = 0; y < p.h; ++y) std::copy_n(dib.ScreenRow(y), p.w, p.px.begin() + long(y) * p.w);
  // All 256 entries are taken, so any pixel byte can index the table.
  for (int i = 0; i < 256; ++i) p.table.push_back(dib.GetColor(i));
  return p;
}

}  // namespace picture_test
