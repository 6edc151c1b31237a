// Surfaces to and from PNG files: screenshots and golden pictures.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/surface.h"

class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes an RGB PNG through a temporary file renamed into place.
// Throws PngError.
void WritePng(const Surface& s, const std::filesystem::path& file);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped). Throws PngError.
Surface ReadPng(const std::filesystem::path& file);
