#include "picture_support.h"

#include <algorithm>

#include "generators.h"

namespace picture_test {

const std::filesystem::path& data_root() {
  static const std::filesystem::path root = [] {
    const std::filesystem::path built = ORVANE_GAME_DIR;
    if (std::filesystem::exists(built / "MAP" / "SubMapS.bmp")) return built;
    const auto fresh = std::filesystem::temp_directory_path() / "orvane_picture_test";
    std::filesystem::remove_all(fresh);
    std::filesystem::create_directories(fresh);
    content::make_pictures(fresh);
    return fresh;
  }();
  return root;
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
  for (int i = 0; i < 256; ++i) p.table.push_back(dib.GetColor(i));
  return p;
}

}  // namespace picture_test
