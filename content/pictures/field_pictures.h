// The field battle's pictures: the weather's announcements and fields behind the
// board, the combat strip, the unit panels, and the sprite sheets of the pieces,
// markers and blows (drawn on their key colours).
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "image8.h"

namespace content {

struct FieldPicture {
  std::string file;  // under the data root
  int w, h;
  int key;           // the transparent index of a sprite, -1 for a picture without
  std::string purpose;
  std::function<Image8()> draw;
};

const std::vector<FieldPicture>& field_pictures();
void write_field_pictures(const std::filesystem::path& out);

}  // namespace content
