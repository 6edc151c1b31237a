// Resources of the content pack by id.
#include "platform/resources.h"

#include <cstdio>

#include "platform/files.h"

// Turns a resource kind and id into a pack path, so bitmap 12 becomes RES\BMP0012.BMP, and finds
// or loads that file; ids outside 0 to 9999 find nothing, and a bitmap not found throws BmpError.
std::string ResourceGamePath(ResourceKind kind, int id) {
  const char* prefix = kind == ResourceKind::Bitmap ? "BMP" : kind == ResourceKind::Icon ? "ICO" : "CUR";
  char name[32];
  std::snprintf(name, sizeof name, "RES\\%s%04d.BMP", prefix, id);
  return name;
}

std::optional<std::filesystem::path> FindResource(ResourceKind kind, int id) {
  if (id < 0 || id > 9999) return std::nullopt;
  return FindGameFile(ResourceGamePath(kind, id));
}

TDib LoadBitmapResource(int id) {
  const auto file = FindResource(ResourceKind::Bitmap, id);
  if (!file) throw BmpError(BmpErrorKind::Unreadable, "bitmap resource " + std::to_string(id) + " is missing");
  return TDib(*file);
}
