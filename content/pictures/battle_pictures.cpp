// The battle's pictures: the faces of the battle window's commands, of the unit choice and of the
// siege questions, and the siege screen's ground (siege_ground.cpp); also the list palettes' faces.
#include <string>

#include "face_draw.h"
#include "faces.h"
#include "resources.h"

namespace content {
namespace {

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
  v.push_back({"GF/COpBg.bmp", 640, 395, "siege screen", siege_background});
  // The list palettes' faces.
  faces(v, 287, 144, 24, "決定", np, "list palette: confirm");
  faces(v, 289, 144, 24, "中止", np, "list palette: cancel", Ground::Ink);
  faces(v, 291, 144, 24, "終了", np, "list palette: end", Ground::Ink);
}

}  // namespace content
