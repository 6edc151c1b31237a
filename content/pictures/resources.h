// Bitmap resources of the game, as files of the content pack looked up by id.
#pragma once
#include <filesystem>

#include "image8.h"

namespace content {

// The path of bitmap resource id under the data root: RES/BMPnnnn.BMP.
std::filesystem::path resource_path(const std::filesystem::path& root, int id);
void write_resource(const Image8& img, int id, const std::filesystem::path& root);

// Bitmap resource 1: the carrier of the game's colours, one swatch per entry of its table.
Image8 palette_picture();

}  // namespace content
