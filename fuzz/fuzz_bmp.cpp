// A picture file: either refused with a BmpError or read whole, its rows inside its pixels.
#include <cstdint>
#include <cstdlib>

#include "platform/gfx/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const TDib dib = TDib::FromBytes({data, size});
    if (dib.Width() <= 0 || dib.Height() <= 0) std::abort();
    // The bottom-right pixel is there to read, and the picture writes back out.
    volatile uint8_t last = dib.GetBits()[size_t(dib.Height() - 1) * size_t(dib.Stride()) + size_t(dib.Width() - 1)];
    (void)last;
    if (TDib::FromBytes(dib.ToBytes()).Width() != dib.Width()) std::abort();
  } catch (const BmpError&) {
  }
  return 0;
}
