// Counts the filled member slots of the corps in a castle's garrison, as the
// game's lookups do: 3 + 1 = 4. GCC 12.2 at -O3 packs the first corps' four
// comparisons into one vector compare and adds up the lanes' all-ones masks
// (-1 each) instead of ones, and so counts -3 + 1 = -2. Exits 0 when the
// compiler counts right.
#include <cstdint>

uint16_t G[2][4];

__attribute__((noinline)) uint16_t count(const uint16_t* corps) {
  uint16_t n = 0;
  for (int k = 0; k < 3; ++k)
    if (corps[k] != 0xFFFF)
      for (int i = 0; i < 4; ++i) n += (G[corps[k]][i] != 0xFFFF);
  return n;
}

int main() {
  const uint16_t corps[3] = {0, 1, 0xFFFF};
  const uint16_t members[2][4] = {{5, 6, 7, 0xFFFF}, {8, 0xFFFF, 0xFFFF, 0xFFFF}};
  __builtin_memcpy(G, members, sizeof G);
  return count(corps) == 4 ? 0 : 1;
}
