// From a painted scene to an 8-bit picture: the canvas averaged down to the picture's size, then
// dithered by error diffusion into the colours the picture may use.
#pragma once
#include <cstdint>
#include <vector>

#include "scene_canvas.h"

namespace content::scene {

struct Picture {
  int w = 0, h = 0;
  std::vector<Rgb> rgb;
};
// The canvas averaged over blocks of `over` x `over` pixels.
Picture reduce(const Canvas& c, int over);

// n colours that serve the picture best (median cut, then refined), darkest first.
std::vector<Rgb> choose_colours(const Picture& p, int n);

// The picture in the given colours, dithered; pixel i gets index[k] of colour k.
std::vector<std::uint8_t> diffuse(const Picture& p, const std::vector<Rgb>& colours,
                                  const std::vector<std::uint8_t>& index);

}  // namespace content::scene
