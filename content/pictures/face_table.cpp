// The table of the faces and backgrounds: file, size, purpose, and how each is drawn.
#include <cstdio>
#include <utility>

#include "face_draw.h"
#include "faces.h"
#include "resources.h"
#include "scenario/roles.h"

namespace content {
namespace {

// Command palettes: the kanji of each button and where it stands, vertical and horizontal.
struct CommandButton {
  const char* kanji;
  // Top-left corners of the 32-pixel face, in the 91 x 327 and the 337 x 87 panel. They must stay
  // clear of the end and info wells: the rightmost horizontal button, at 250, ends before 282, and
  // the tall end well begins at 289.
  int vx, vy, hx, hy;
};
struct CommandPalette {
  const char* file;  // "P2", "P3", "P4"
  // Resource id of the first button's first face. A button takes three ids, so P2's ten fill 100
  // to 129, P3's twelve 130 to 165 and P4's five 166 to 180. A button added to one palette would
  // run into the ids that follow it.
  int first_face;
  std::vector<CommandButton> buttons;
};
const std::vector<CommandPalette>& command_palettes() {
  static const std::vector<CommandPalette> p = {
      {"P2", 100,
       {{"兵", 21, 23, 25, 18}, {"砲", 54, 23, 25, 51}, {"編", 21, 63, 67, 18}, {"俸", 54, 63, 100, 18},
        {"追", 21, 96, 67, 51}, {"隠", 54, 96, 100, 51}, {"離", 21, 136, 142, 18}, {"郷", 54, 136, 142, 51},
        {"城", 21, 176, 184, 18}, {"糧", 54, 176, 184, 51}}},
      {"P3", 130,
       {{"治", 21, 23, 25, 18}, {"市", 54, 23, 58, 18}, {"鉱", 21, 56, 25, 51}, {"移", 21, 96, 100, 18},
        {"援", 54, 96, 100, 51}, {"使", 21, 136, 142, 18}, {"従", 54, 136, 175, 18}, {"臣", 21, 169, 142, 51},
        {"棄", 54, 169, 175, 51}, {"抜", 21, 209, 217, 18}, {"隣", 54, 209, 250, 18}, {"朝", 21, 242, 217, 51}}},
      {"P4", 166,
       {{"行", 21, 23, 25, 18}, {"総", 21, 63, 67, 18}, {"壊", 21, 103, 109, 18}, {"滅", 54, 103, 142, 18},
        {"混", 21, 136, 109, 51}}},
  };
  return p;
}
constexpr int kCmdSide = 32;
constexpr int kCmdVW = 91, kCmdVH = 327, kCmdHW = 337, kCmdHH = 87;
// The end and info buttons of every command palette: wide in the vertical layout, tall in the
// horizontal one.
constexpr Well kEndWide{1, 281, 89, 21}, kInfoWide{1, 304, 89, 21};
constexpr Well kEndTall{289, 1, 22, 85}, kInfoTall{313, 1, 22, 85};

// The intelligence palette: eight buttons, 65 x 22 in a column or 22 x 68 in a row.
struct InfoButton {
  const char* label;
  // The first of six ids: three tall faces, then three wide ones. 大名情報 has 189 to 191 tall and 192
  // to 194 wide.
  int first_face;
};
constexpr InfoButton kInfoButtons[] = {{"大名情報", 189}, {"国情報", 195},  {"軍団情報", 201},
                                       {"武将情報", 207}, {"自国領", 213}, {"同盟国", 219},
                                       {"従属国", 225},   {"主家国", 439}, {"鉄砲国", 231}};
// A step of 23 leaves one clear pixel between buttons 22 high; the step of 30 from 74 to 104 parts
// the column into two groups of four.
constexpr int kInfoVX = 22, kInfoVY[] = {5, 28, 51, 74, 104, 127, 150, 173};
constexpr int kInfoHY = 16, kInfoHX[] = {4, 27, 50, 73, 101, 124, 147, 170};
constexpr int kInfoWideW = 65, kInfoWideH = 22, kInfoTallW = 22, kInfoTallH = 68;
constexpr int kSubVW = 91, kSubVH = 200, kSubHW = 196, kSubHH = 87;

// generic_string writes forward slashes on any platform, so these names look like the GF/ names
// spelled out below.
std::string res(int id) { return resource_path({}, id).generic_string(); }

struct Builder {
  std::vector<FacePicture> v;
  void add(std::string file, int w, int h, std::string purpose, std::function<Image8()> draw) {
    v.push_back({std::move(file), w, h, std::move(purpose), std::move(draw)});
  }
  // A button's faces from id on, one per state.
  void button(int id, int w, int h, const char* label, std::initializer_list<Press> states, const std::string& what,
              Ground ground = Ground::Lacquer, bool vertical = false) {
    // Indexed by the value of Press, so the order here must follow the enum's.
    static const char* const kState[] = {"normal", "pressed", "disabled"};
    for (Press p : states) {
      // The closure runs after this call has ended, so it captures an owned string; capturing
      // label would copy only the pointer.
      const std::string lbl = label;
      add(res(id++), w, h, what + " (" + kState[int(p)] + ")",
          [=] { return button_face(w, h, lbl, p, ground, vertical); });
    }
  }
};

std::vector<FacePicture> build() {
  Builder b;
  // The order of the states is the order of the ids, since button counts id up as it walks the
  // list. With ndp the command button at 100 is normal at 100, disabled at 101 and pressed at 102.
  const auto np = {Press::Raised, Press::Pressed};
  const auto ndp = {Press::Raised, Press::Disabled, Press::Pressed};
  // The start dialog: 120 x 14 dialog units at 2 pixels a unit.
  b.button(293, 240, 28, "新規ゲームの開始", np, "start dialog: a new game");
  b.button(295, 240, 28, "保存シナリオの継続", np, "start dialog: continue a saved game");
  b.button(297, 240, 28, "終了", np, "start dialog: quit", Ground::Ink);
  // Scenario, slot and clan rows carry their text in white, drawn by the dialog.
  b.button(299, 368, 24, "", np, "scenario and save-slot row plate");
  b.button(301, 320, 24, "", np, "clan-choice row plate");
  b.button(303, 72, 36, "初級", np, "difficulty: easy");
  b.button(305, 72, 36, "中級", np, "difficulty: normal");
  b.button(307, 72, 36, "上級", np, "difficulty: hard");
  b.button(309, 88, 24, "決定", np, "confirm box: confirm");
  b.button(311, 88, 24, "中止", np, "confirm box: cancel", Ground::Ink);
  b.button(313, 96, 24, "ｷｬﾝｾﾙ", np, "scenario, slot and clan dialogs: cancel", Ground::Ink);
  b.button(433, 88, 24, "はい", np, "question box: yes");
  b.button(435, 88, 24, "いいえ", np, "question box: no", Ground::Ink);
  // Command palettes: faces and backgrounds.
  for (const CommandPalette& pal : command_palettes()) {
    int id = pal.first_face;
    // The end and info buttons are in no palette's button list, so their wells are put in here.
    std::vector<Well> vw = {kEndWide, kInfoWide}, hw = {kEndTall, kInfoTall};
    for (const CommandButton& c : pal.buttons) {
      b.button(id, kCmdSide, kCmdSide, c.kanji, ndp, std::string("command button ") + c.kanji);
      // The step has to match the number of states in ndp.
      id += 3;
      vw.push_back({c.vx, c.vy, kCmdSide, kCmdSide});
      hw.push_back({c.hx, c.hy, kCmdSide, kCmdSide});
    }
    // P2's panels take seeds 100 and 101, P3's 130 and 131, P4's 166 and 167, so no two share one.
    const unsigned seed = unsigned(pal.first_face);
    // The closure copies the wells, as vw and hw end with this pass of the loop while the drawing
    // comes later.
    b.add(std::string("GF/") + pal.file + "VBG.bmp", kCmdVW, kCmdVH, "command palette, vertical",
          [=] { return palette_panel(kCmdVW, kCmdVH, vw, seed); });
    b.add(std::string("GF/") + pal.file + "HBG.bmp", kCmdHW, kCmdHH, "command palette, horizontal",
          [=] { return palette_panel(kCmdHW, kCmdHH, hw, seed + 1); });
  }
  b.button(181, kEndTall.w, kEndTall.h, "終了", np, "end of the turn, tall", Ground::Ink, true);
  b.button(183, kEndWide.w, kEndWide.h, "終了", np, "end of the turn, wide", Ground::Ink);
  b.button(185, kInfoTall.w, kInfoTall.h, "諜報･状況", np, "intelligence palette, tall", Ground::Ink, true);
  b.button(187, kInfoWide.w, kInfoWide.h, "諜報･状況", np, "intelligence palette, wide", Ground::Ink);
  // The intelligence palette.
  for (const InfoButton& i : kInfoButtons) {
    const std::string what = std::string("intelligence button ") + i.label;
    b.button(i.first_face, kInfoTallW, kInfoTallH, i.label, ndp, what + ", tall", Ground::Lacquer, true);
    b.button(i.first_face + 3, kInfoWideW, kInfoWideH, i.label, ndp, what + ", wide");
  }
  std::vector<Well> sv, sh;
  // Both position arrays hold eight entries; a place added to them has to be counted here too.
  for (int k = 0; k < 8; ++k) {
    sv.push_back({kInfoVX, kInfoVY[k], kInfoWideW, kInfoWideH});
    sh.push_back({kInfoHX[k], kInfoHY, kInfoTallW, kInfoTallH});
  }
  b.add("GF/SCmdVBG.bmp", kSubVW, kSubVH, "intelligence palette, vertical",
        [=] { return palette_panel(kSubVW, kSubVH, sv, 1189); });
  b.add("GF/SCmdHBG.bmp", kSubHW, kSubHH, "intelligence palette, horizontal",
        [=] { return palette_panel(kSubHW, kSubHH, sh, 1190); });
  // Dialog backgrounds, stretched or copied over the client.
  b.add("GF/NewBg.bmp", 376, 204, "scenario dialog", [] { return dialog_background(376, 204, 2001); });
  b.add("GF/SaveBg.bmp", 376, 228, "save-slot dialog, saving", [] { return dialog_background(376, 228, 2002); });
  b.add("GF/LoadBg.bmp", 376, 228, "save-slot dialog, loading", [] { return dialog_background(376, 228, 2003); });
  b.add("GF/SelDBg.bmp", 328, 152, "clan-choice dialog", clan_choice_background);
  b.add("GF/SelLvBg.bmp", 252, 72, "difficulty dialog", [] { return dialog_background(252, 72, 2004); });
  // The main screen's palettes and reports.
  b.add("GF/MsgBg.bmp", 634, 20, "message line", message_line_background);
  b.add("GF/SDataBg.bmp", 260, 131, "castle report, lower part", castle_report_background);
  b.button(285, 256, 24, "", np, "castle report: corps row plate", Ground::Ink);
  b.add("GF/GDataBg.bmp", 392, 128, "corps report", corps_report_background);
  b.add("GF/DaimBg.bmp", 368, 60, "clan palette", clan_background);
  b.add("GF/KuniBg.bmp", 272, 60, "province palette", province_background);
  b.add("GF/YearBg.bmp", 104, 60, "year palette", year_background);
  for (int n = 0; n < roles::kCastlePictures; ++n) {
    // The fixed text is 14 characters, which leaves room for any int and the closing zero. add
    // takes the name as a string of its own, so the buffer can be used again on the next pass.
    char name[32];
    std::snprintf(name, sizeof name, "GF/SIROPIC%d.BMP", n);
    b.add(name, 260, 98, "castle picture of the castle report", [n] { return castle_picture(n); });
  }
  b.add("RES/ICO1001.BMP", 32, 32, "icon of the main frame and the castle map", game_icon);
  add_report_faces(b.v);
  add_battle_faces(b.v);
  add_field_window_pictures(b.v);
  add_list_grounds(b.v);
  add_ending_pictures(b.v);
  // v is a member of b, so a plain return would copy the whole table; the move hands it over.
  return std::move(b.v);
}

}  // namespace

// Built on the first call and kept to the end of the program, so the reference stays good.
const std::vector<FacePicture>& face_pictures() {
  static const std::vector<FacePicture> v = build();
  return v;
}

// Draws a picture only when its turn to be written comes. The names in the table must stay
// relative: joining an absolute path to out would replace out.
void write_faces(const std::filesystem::path& out) {
  for (const FacePicture& f : face_pictures()) {
    const std::filesystem::path file = out / f.file;
    // Does nothing when the directory is there; a failure throws, and the remaining pictures are
    // not written.
    std::filesystem::create_directories(file.parent_path());
    write_bmp(f.draw(), file);
  }
}

}  // namespace content
