// PNG files of surfaces, through libpng's simplified interface.
#include "platform/gfx/png.h"

#include <png.h>

#include <cstring>
#include <system_error>
#include <vector>

// Pictures pass between 0xRRGGBB pixel words and a packed buffer of three bytes per pixel, which
// libpng writes or fills in one call. Writing goes to a ".tmp" sibling first, so a failed encode
// leaves an existing picture untouched. Failures reported by libpng or the rename end in PngError,
// after the image has been freed.
void WritePng(const Surface& s, const std::filesystem::path& file) {
  if (s.width <= 0 || s.height <= 0) throw PngError("PNG: cannot write an empty picture to " + file.string());
  std::vector<uint8_t> rgb(size_t(s.width) * size_t(s.height) * 3);
  // Needs pixels.size() to equal width * height, which sized the buffer; 0x123456 becomes the
  // bytes 12 34 56.
  for (size_t i = 0; i < s.pixels.size(); ++i) {
    rgb[i * 3] = uint8_t(s.pixels[i] >> 16);
    rgb[i * 3 + 1] = uint8_t(s.pixels[i] >> 8);
    rgb[i * 3 + 2] = uint8_t(s.pixels[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(s.width);
  image.height = png_uint_32(s.height);
  image.format = PNG_FORMAT_RGB;
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  const bool ok = png_image_write_to_file(&image, tmp.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  const std::string why = ok ? "" : image.message;
  png_image_free(&image);
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, file, ec);
  if (!ok || ec) {
    // This overwrites the rename's error code; as why is empty when only the rename failed, that
    // message carries just the path.
    std::filesystem::remove(tmp, ec);
    throw PngError("PNG: cannot write " + file.string() + (why.empty() ? "" : ": " + why));
  }
}

Surface ReadPng(const std::filesystem::path& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    const std::string why = image.message;
    png_image_free(&image);
    throw PngError("PNG: cannot read " + file.string() + ": " + why);
  }
  // Checked before the buffer is allocated, which bounds it at 16384 * 16384 * 3 = 805306368
  // bytes.
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    throw PngError("PNG: unusable size in " + file.string());
  }
  image.format = PNG_FORMAT_RGB;  // whatever the file holds, read as 8-bit RGB
  // The size macro reads image.format, so the format has to be set first.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    const std::string why = image.message;
    png_image_free(&image);
    throw PngError("PNG: cannot read " + file.string() + ": " + why);
  }
  Surface s(int(image.width), int(image.height));
  for (size_t i = 0; i < s.pixels.size(); ++i)
    s.pixels[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
  png_image_free(&image);
  return s;
}
