// The generator's random numbers: a fixed-seed SplitMix64 stream, the same on
// every build. Content is never drawn from the clock or the C library.
#pragma once
#include <cstdint>
#include <vector>

namespace content {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0..n-1; 0 when n is 0.
  uint32_t below(uint32_t n) { return n ? uint32_t(next() % n) : 0; }
  int between(int lo, int hi) { return lo + int(below(uint32_t(hi - lo + 1))); }
  bool chance(int percent) { return int(below(100)) < percent; }
  // Uniform in [-1, 1).
  double signed_unit() { return double(next() >> 11) / double(1ull << 52) - 1.0; }
  template <class T>
  const T& pick(const std::vector<T>& v) { return v[below(uint32_t(v.size()))]; }

 private:
  uint64_t state_;
};

}  // namespace content
