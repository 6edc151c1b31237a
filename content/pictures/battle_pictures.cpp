// The battle's pictures: the faces of the battle window's commands, of the unit choice and of the
// siege questions, and the siege screen's background; also the list palettes' faces.
#include <string>
#include <utility>

#include "face_draw.h"
#include "faces.h"
#include "resources.h"

namespace content {
namespace {

// The siege screen fills the battle window's client in its siege size.
constexpr int kSiegeBgW = 640, kSiegeBgH = 395;

std::string res(int id) { return resource_path({}, id).generic_string(); }

// Faces from id on, one per state, in the order the battle keeps them.
void faces(std::vector<FacePicture>& v, int id, int w, int h, const char* label, std::initializer_list<Press> states,
           const std::string& what, Ground ground = Ground::Lacquer) {
  static const char* const kState[] = {"normal", "pressed", "disabled"};
  for (Press p : states) {
    const std::string lbl = label;
    v.push_back({res(id++), w, h, what + " (" + kState[int(p)] + ")",
                 [=] { return button_face(w, h, lbl, p, ground); }});
  }
}

// The siege screen: the castle's picture and boxes above, the groups' panels in two columns,
// sunk into a lacquer ground. The boxes are dark: the window writes its values on them in white.
Image8 siege_background() {
  Image8 img(kSiegeBgW, kSiegeBgH);
  fill_lacquer(img, 0, 0, img.w, img.h, 4001);
  const Well boxes[] = {{8, 3, 260, 98},    {9, 102, 258, 38},  {9, 146, 258, 33},
                        {13, 184, 608, 27}, {374, 250, 261, 15}};
  for (const Well& b : boxes) {
    img.fill_rect(b.x, b.y, b.w, b.h, grey(2));
    bevel(img, b.x - 1, b.y - 1, b.w + 2, b.h + 2, grey(4), grey(12));
  }
  for (int g = 0; g < 3; ++g) {
    for (const auto& [x, y] : {std::pair{275, 5 + 60 * g}, std::pair{10, 217 + 60 * g}}) {
      img.fill_rect(x, y, 357, 53, grey(2));
      img.fill_rect(x, y, 357, 19, shade(kLacquer, 2));
      gold_frame(img, x - 1, y - 1, 359, 55);
    }
  }
  gold_frame(img, 0, 0, img.w, img.h);
  return img;
}

}  // namespace

void add_battle_faces(std::vector<FacePicture>& v) {
  const auto ndp = {Press::Raised, Press::Disabled, Press::Pressed};
  const auto np = {Press::Raised, Press::Pressed};
  // The battle window's commands: field orders, then the siege's four.
  const struct {
    int id, w, h;
    const char* label;
  } commands[] = {{347, 94, 27, "全軍進撃"}, {350, 94, 27, "全軍後退"}, {353, 94, 27, "命令終了"},
                  {356, 94, 27, "全軍退却"}, {359, 94, 27, "予備出陣"}, {362, 94, 27, "戦力一覧"},
                  {365, 83, 27, "第壱部隊"}, {368, 83, 27, "第弐部隊"}, {371, 83, 27, "第参部隊"},
                  {374, 83, 27, "第四部隊"}, {377, 83, 27, "第五部隊"}, {380, 83, 27, "別動隊"},
                  {383, 71, 35, "強襲"},     {386, 71, 35, "包囲"},     {389, 71, 35, "内応"},
                  {392, 44, 35, "退却"}};
  for (const auto& c : commands) faces(v, c.id, c.w, c.h, c.label, ndp, std::string("battle command ") + c.label);
  // The siege's questions, as the confirm box's pair of faces.
  faces(v, 395, 88, 24, "受諾", np, "siege: accept the enemy's talks");
  faces(v, 397, 88, 24, "拒否", np, "siege: refuse the enemy's talks", Ground::Ink);
  faces(v, 423, 88, 24, "はい", np, "siege: offer talks");
  faces(v, 425, 88, 24, "いいえ", np, "siege: no talks", Ground::Ink);
  faces(v, 427, 88, 24, "受諾", np, "battle: accept a surrender");
  faces(v, 429, 88, 24, "拒否", np, "battle: refuse a surrender", Ground::Ink);
  faces(v, 431, 200, 24, "", np, "siege retreat: group row plate", Ground::Ink);
  faces(v, 437, 88, 24, "確認", np, "battle notice: confirm");
  v.push_back({"GF/COpBg.bmp", kSiegeBgW, kSiegeBgH, "siege screen", siege_background});
  // The list palettes' faces.
  faces(v, 287, 144, 24, "決定", np, "list palette: confirm");
  faces(v, 289, 144, 24, "中止", np, "list palette: cancel", Ground::Ink);
  faces(v, 291, 144, 24, "終了", np, "list palette: end", Ground::Ink);
}

}  // namespace content
