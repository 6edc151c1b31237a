// The player's windows of the field battle: the formation choice, the posting of generals, the
// sortie and the choice of a general, and the unit command windows; their grounds and faces.
// The grounds keep dark wells where the windows draw the generals' panels (127 x 68, 127 and
// 68 pixels apart) and leave the heading band free for the windows' own white text.
#include <string>

#include "face_draw.h"
#include "faces.h"
#include "resources.h"
#include "terrain.h"

namespace content {
namespace {

constexpr int kPanelW = 127, kPanelH = 68;

std::string res(int id) { return resource_path({}, id).generic_string(); }

Index gold() { return shade(kGold, 6); }

void well(Image8& img, int x, int y, int w, int h) {
  img.fill_rect(x, y, w, h, grey(2));
  bevel(img, x - 1, y - 1, w + 2, h + 2, grey(4), grey(12));
}

// A ground with the 12 general panels of a side from (8, top), 4 across and 3 down.
Image8 panel_ground(int top, unsigned seed) {
  Image8 img = dialog_background(524, 242, seed);
  for (int a = 0; a < 12; ++a) well(img, 8 + kPanelW * (a % 4), top + kPanelH * (a / 4), kPanelW, kPanelH);
  img.fill_rect(4, top - 4, 516, 1, shade(kGold, 3));
  return img;
}

// The formation choice: a heading on the left of the 決定 button, wells under the five buttons.
Image8 formation_ground() {
  Image8 img = dialog_background(580, 100, 5101);
  draw_text_shadowed(img, 24, 14, "陣形を選んで下さい", 16, gold(), kBlack);
  for (int x : {4, 118, 232, 346, 460}) well(img, x, 56, 112, 35);
  well(img, 400, 4, 112, 35);
  return img;
}

// The sortie: six unit buttons of 83 x 27 in two rows under the window's question at (26, 6).
Image8 sortie_ground() {
  Image8 img = dialog_background(261, 85, 5102);
  for (int y : {26, 54})
    for (int x : {4, 89, 174}) well(img, x, y, 83, 27);
  return img;
}

// The unit command windows: six command buttons, 終了 below and, for the detached unit, the
// panel of its general at (8, 94).
Image8 command_ground(int h, unsigned seed) {
  Image8 img = dialog_background(144, h, seed);
  for (int y : {5, 34})
    for (int x : {5, 50, 95}) well(img, x, y, 44, 28);
  well(img, 5, 63, 134, 27);
  if (h > 95) well(img, 8, 94, kPanelW, kPanelH);
  return img;
}

void faces(std::vector<FacePicture>& v, int id, int w, int h, const char* label, std::initializer_list<Press> states,
           Ground ground = Ground::Lacquer) {
  static const char* const kState[] = {"normal", "pressed", "disabled"};
  for (Press p : states) {
    const std::string lbl = label;
    v.push_back({res(id++), w, h, std::string("field window ") + label + " (" + kState[int(p)] + ")",
                 [=] { return button_face(w, h, lbl, p, ground); }});
  }
}

}  // namespace

void add_field_window_pictures(std::vector<FacePicture>& v) {
  const auto np = {Press::Raised, Press::Pressed};
  const auto ndp = {Press::Raised, Press::Disabled, Press::Pressed};
  // The formations and 決定, normal and pressed.
  int id = 315;
  for (const char* label : {"横陣", "鶴翼の陣", "魚鱗の陣", "右斜の陣", "左斜の陣", "決定"}) {
    faces(v, id, 112, 35, label, np);
    id += 2;
  }
  // The unit commands, normal, disabled and pressed; 終了 normal and pressed.
  for (const char* label : {"攻撃", "突撃", "鉄砲", "前進", "後退", "交替"}) {
    faces(v, id, 44, 28, label, ndp);
    id += 3;
  }
  faces(v, 345, 134, 27, "終了", np, Ground::Ink);
  v.push_back({"GF/SZinBg.bmp", 580, 100, "formation choice", formation_ground});
  v.push_back({"GF/PUnitBg.bmp", 524, 242, "posting of generals", [] { return panel_ground(33, 5103); }});
  v.push_back({"GF/SelBBg.bmp", 524, 242, "choice of a general", [] { return panel_ground(34, 5104); }});
  v.push_back({"GF/SelUBg.bmp", 261, 85, "sortie of a reserve", sortie_ground});
  v.push_back({"GF/FComBg1.bmp", 144, 95, "front unit commands", [] { return command_ground(95, 5105); }});
  v.push_back({"GF/FComBg2.bmp", 144, 164, "detached unit commands", [] { return command_ground(164, 5106); }});
}

}  // namespace content
