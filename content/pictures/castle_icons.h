// The castle icon sheets: bitmap resource 9 (full-size castle map, 24 x 24 cells, 96 x 312) and
// resource 8 (half size, 12 x 12 cells, 48 x 156). Row 3 * group + (2 - size) for the relation
// group (0 own, 1 other, 2 allied, 3 vassal bond) and size (0 small .. 2 large); column = corps
// in garrison (0..3); row 12 the castle under attack.
#pragma once
#include "image8.h"

namespace content {

inline constexpr int kIconColumns = 4, kIconRows = 13;

// The sheet with cells of cell x cell pixels (24 or 12).
Image8 castle_icon_sheet(int cell);

}  // namespace content
