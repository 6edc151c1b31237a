#include "castle_icons.h"

#include <cmath>

namespace content {
namespace {

// Shapes are laid out on a 24-pixel cell and scaled to the sheet's cell.
struct Shape {
  int x0, y0, x1, y1;  // inclusive, in 24ths of the cell
  Index colour;
};

// The keep of each size: stone base, white walls under dark roofs, a gold finial.
const Index kStone = shade(kRoof, 4), kWall = shade(kPaper, 7), kRoofTile = shade(kRoof, 0),
            kFinial = shade(kGold, 6), kFlag = shade(kGold, 5), kPole = shade(kPaper, 5);

std::vector<Shape> keep(int size) {
  switch (size) {
    case 2:  // three storeys
      return {{3, 17, 15, 20, kStone}, {4, 14, 14, 16, kWall},  {2, 12, 16, 13, kRoofTile},
              {5, 10, 13, 11, kWall},  {3, 8, 15, 9, kRoofTile}, {7, 6, 11, 7, kWall},
              {5, 4, 13, 5, kRoofTile}, {8, 3, 10, 3, kFinial}};
    case 1:  // two storeys
      return {{4, 17, 14, 20, kStone}, {5, 14, 13, 16, kWall}, {3, 12, 15, 13, kRoofTile},
              {6, 10, 12, 11, kWall},  {4, 8, 14, 9, kRoofTile}, {8, 7, 10, 7, kFinial}};
    default:  // a walled fort with a watchtower
      return {{3, 18, 15, 20, kStone}, {3, 15, 15, 17, kWall}, {2, 14, 16, 14, kRoofTile},
              {7, 10, 11, 13, kWall},  {6, 9, 12, 9, kRoofTile}};
  }
}

void draw(Image8& img, int ox, int oy, int cell, const Shape& s) {
  const double k = cell / 24.0;
  const int x0 = int(std::floor(s.x0 * k)), x1 = int(std::floor(s.x1 * k + k - 0.01));
  const int y0 = int(std::floor(s.y0 * k)), y1 = int(std::floor(s.y1 * k + k - 0.01));
  img.fill_rect(ox + x0, oy + y0, x1 - x0 + 1, y1 - y0 + 1, s.colour);
}

// A dark plate in the group's colour (white crosses and marks show on it; the grey picker look
// turns it black and the castle white), framed in black.
void plate(Image8& img, int ox, int oy, int cell, Index ground) {
  img.fill_rect(ox, oy, cell, cell, kBlack);
  img.fill_rect(ox + 1, oy + 1, cell - 2, cell - 2, ground);
}

void castle_cell(Image8& img, int ox, int oy, int cell, Index ground, int size, int corps) {
  plate(img, ox, oy, cell, ground);
  for (const Shape& s : keep(size)) draw(img, ox, oy, cell, s);
  // One banner per corps in garrison, up the right side.
  for (int i = 0; i < corps; ++i) {
    const int y = 15 - 6 * i;
    draw(img, ox, oy, cell, {18, y, 18, y + 5, kPole});
    draw(img, ox, oy, cell, {19, y, 21, y + 2, kFlag});
  }
}

void attack_cell(Image8& img, int ox, int oy, int cell) {
  plate(img, ox, oy, cell, shade(kLacquer, 5));
  // Flames round a black keep.
  const Shape flames[] = {{2, 10, 4, 20, shade(kGold, 6)},  {19, 8, 21, 20, shade(kGold, 6)},
                          {5, 6, 6, 12, shade(kGold, 7)},    {17, 4, 18, 11, shade(kGold, 7)},
                          {9, 2, 10, 5, shade(kGold, 6)},    {13, 3, 14, 6, shade(kGold, 6)}};
  for (const Shape& s : flames) draw(img, ox, oy, cell, s);
  for (Shape s : keep(2)) {
    s.colour = kBlack;
    s.x0 += 3, s.x1 += 3;
    draw(img, ox, oy, cell, s);
  }
}

}  // namespace

Image8 castle_icon_sheet(int cell) {
  static const Index kGround[4] = {shade(kLacquer, 2), shade(kRoof, 1), shade(kForest, 1), shade(kTintIndigo, 1)};
  Image8 img(cell * kIconColumns, cell * kIconRows, kBlack);
  for (int group = 0; group < 4; ++group)
    for (int size = 0; size < 3; ++size)
      for (int corps = 0; corps < kIconColumns; ++corps)
        castle_cell(img, corps * cell, (3 * group + 2 - size) * cell, cell, kGround[group], size, corps);
  for (int c = 0; c < kIconColumns; ++c) attack_cell(img, c * cell, 12 * cell, cell);
  return img;
}

}  // namespace content
