#include "resources.h"

#include <cstdio>

namespace content {

std::filesystem::path resource_path(const std::filesystem::path& root, int id) {
  char name[32];
  std::snprintf(name, sizeof name, "BMP%04d.BMP", id);
  return root / "RES" / name;
}

void write_resource(const Image8& img, int id, const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "RES");
  write_bmp(img, resource_path(root, id));
}

Image8 palette_picture() {
  // 16 x 10 swatches of 8 x 8 pixels: entries 0..145 of the colour table; keys shown as black.
  Image8 img(128, 80, kBlack);
  for (int i = 0; i < kResourceColours; ++i)
    if (!is_key(i)) img.fill_rect(i % 16 * 8, i / 16 * 8, 8, 8, Index(i));
  return img;
}

}  // namespace content
