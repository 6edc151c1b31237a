// The generated pictures the checks read: the build's data root, or a fresh one when the build
// has not made it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/dib.h"

namespace picture_test {

// The data root holding MAP/ and RES/.
const std::filesystem::path& data_root();

// A picture as its indices, top row first, plus its colour table.
struct Picture {
  int w = 0, h = 0, bits = 0, colours = 0;
  std::vector<unsigned char> px;
  std::vector<TColor> table;
  unsigned char at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};
Picture load(const std::filesystem::path& file);

// The file of bitmap resource id under the data root ("RES/BMP0067.BMP").
std::string res(int id);
// Whether a colour is light (takes black text) rather than dark (takes white).
inline bool light(const TColor& c) { return c.Red() + c.Green() + c.Blue() >= 384; }

}  // namespace picture_test
