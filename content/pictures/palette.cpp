#include "palette.h"

#include <vector>

namespace content {
namespace {

constexpr int kSlots = kResourceColours - 3;
static_assert(ramp_start(kRampCount) <= kSlots, "resource 1 holds 143 colours besides the keys");
static_assert(slot(kSlots - 1) == kResourceColours - 1);

std::array<TColor, 256> build() {
  std::array<TColor, 256> p{};
  std::vector<TColor> c;
  auto add = [&](std::initializer_list<TColor> l) { c.insert(c.end(), l.begin(), l.end()); };
  // Ink: black, greys by 0x10, white.
  for (int k = 0; k < 15; ++k) c.push_back(TColor(16 * k, 16 * k, 16 * k));
  c.push_back(TColor(255, 255, 255));
  // The text and brush colours of the windows, exact.
  add({{255, 0, 0}, {255, 255, 0}, {0, 255, 255}, {0, 0, 128}, {128, 0, 0}, {128, 128, 0},
       {0, 128, 128}, {0, 128, 0}, {128, 0, 128}, {0, 0, 255}, {0, 255, 0}, {220, 220, 240},
       {240, 220, 220}, {0, 0, 192}, {208, 80, 80}, {240, 160, 192}, {64, 144, 64}, {0, 208, 208}});
  // Washi paper, lacquer, gold leaf.
  add({{120, 96, 64}, {150, 124, 86}, {178, 152, 110}, {200, 178, 136}, {218, 200, 160},
       {232, 218, 184}, {242, 232, 206}, {250, 244, 228}});
  add({{56, 10, 8}, {90, 16, 12}, {126, 24, 16}, {162, 34, 22}, {192, 50, 30}, {216, 78, 44},
       {234, 118, 80}, {246, 166, 128}});
  add({{66, 46, 10}, {106, 76, 18}, {146, 108, 28}, {182, 140, 42}, {212, 174, 62},
       {234, 202, 98}, {246, 226, 148}, {254, 244, 198}});
  // Sea, deep to the foam.
  add({{14, 30, 66}, {20, 40, 84}, {28, 54, 104}, {38, 70, 124}, {52, 88, 144}, {70, 108, 160},
       {94, 132, 178}, {136, 168, 200}, {196, 216, 228}});
  // Land by height: coastal paddies, plains, hills, highland, mountain, peaks; then forest.
  add({{150, 160, 90}, {176, 184, 110}, {198, 204, 134}, {216, 220, 160}});
  add({{96, 134, 70}, {118, 156, 84}, {140, 176, 100}, {164, 194, 122}});
  add({{92, 112, 58}, {114, 134, 70}, {136, 154, 86}, {160, 174, 108}});
  add({{112, 96, 58}, {138, 120, 74}, {162, 144, 94}, {186, 170, 120}});
  add({{98, 74, 50}, {124, 98, 68}, {150, 124, 92}, {176, 152, 120}});
  add({{124, 118, 112}, {156, 150, 144}, {196, 194, 192}, {236, 238, 240}});
  add({{34, 62, 34}, {48, 82, 44}, {64, 102, 56}, {82, 122, 70}});
  // Wood, roof tiles, skin.
  add({{54, 34, 18}, {84, 54, 30}, {114, 78, 46}, {146, 106, 66}, {176, 138, 92}, {204, 170, 124}});
  add({{40, 46, 58}, {60, 68, 84}, {84, 94, 112}, {112, 124, 142}, {150, 160, 176}});
  add({{120, 78, 52}, {154, 106, 74}, {186, 136, 100}, {210, 164, 128}, {230, 192, 160},
       {244, 216, 190}});
  // Clan colours, bright and apart.
  add({{200, 30, 30}, {30, 60, 180}, {230, 180, 20}, {30, 140, 60}, {130, 40, 150}, {240, 120, 20},
       {20, 160, 170}, {230, 110, 160}, {110, 70, 30}, {150, 200, 40}, {90, 110, 200}, {60, 60, 60}});
  // Province looks: gold (partly held), lacquer red (held, the cursor), indigo (marked).
  add({{150, 112, 30}, {188, 150, 50}, {218, 184, 80}, {238, 210, 120}, {250, 232, 168}});
  add({{130, 20, 16}, {168, 36, 26}, {204, 58, 40}, {228, 96, 70}, {244, 142, 116}});
  add({{30, 40, 100}, {46, 62, 134}, {70, 90, 168}, {104, 124, 196}, {146, 164, 220}});
  // Spare entries: warm greys.
  while (int(c.size()) < kSlots) {
    const int k = int(c.size()) - ramp_start(kRampCount);
    c.push_back(TColor(90 + 30 * k, 84 + 30 * k, 76 + 30 * k));
  }
  for (int n = 0; n < kSlots; ++n) p[slot(n)] = c[size_t(n)];
  // The keys get colours of their own that no picture shows.
  p[kOverlayKey] = TColor(255, 0, 255);
  p[kBattleKeyA] = TColor(0, 255, 128);
  p[kBattleKeyB] = TColor(255, 128, 255);
  const TColor basic[8] = {{0, 0, 0},    {0, 0, 192},  {208, 80, 80}, {240, 160, 192},
                           {64, 144, 64}, {0, 208, 208}, {208, 208, 0}, {255, 255, 255}};
  for (int i = 0; i < 8; ++i) p[size_t(kBasicFirst + i)] = basic[i];
  return p;
}

}  // namespace

const std::array<TColor, 256>& global_palette() {
  static const std::array<TColor, 256> p = build();
  return p;
}

}  // namespace content
