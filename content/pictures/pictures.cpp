// The pictures of the content pack. Bitmap resources are files of the pack looked up by id:
// RES/BMPnnnn.BMP holds bitmap resource nnnn (four digits, e.g. RES/BMP0001.BMP).

#include "backgrounds.h"
#include "castle_icons.h"
#include "castle_map.h"
#include "country_map.h"
#include "event_pictures.h"
#include "faces.h"
#include "field_pictures.h"
#include "generators.h"
#include "resources.h"

namespace content {

void make_pictures(const std::filesystem::path& out) {
  write_resource(palette_picture(), 1, out);
  write_resource(castle_icon_sheet(12), 8, out);
  write_resource(castle_icon_sheet(24), 9, out);
  write_backgrounds(out);
  write_faces(out);
  write_country_map(draw_country_map(), out);
  write_castle_maps(out);
  write_event_pictures(out);
  write_field_pictures(out);
}

}  // namespace content
