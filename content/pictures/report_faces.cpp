// The faces and row pictures of the information reports: the clan grid's rank
// buttons and hot cell, the clan information window's background and buttons,
// the general list's headers and rows, and the corps list's rows with their captions.
#include <string>

#include "face_draw.h"
#include "faces.h"
#include "palette.h"
#include "resources.h"

namespace content {
namespace {

std::string res(int id) { return resource_path({}, id).generic_string(); }

// The clan information window's lines are 78 bytes, 624 pixels: the window is wider by
// this much on each side so that no figure touches its border.
constexpr int kClanInfoMargin = 4;

Image8 cell_highlight() {
  Image8 img(146, 18);
  fill_paper(img, 0, 0, 146, 18, 4101);
  bevel(img, 0, 0, 146, 18, shade(kGold, 6), shade(kGold, 2));
  return img;
}

Image8 clan_info_background() {
  // The three lines of figures start at x 4, y 2 / 22 / 42, a margin from each side;
  // each label stands in the blanks before its figure (see the lines' formats). The
  // buttons sit at y 64.
  const int w = 624 + 2 * kClanInfoMargin;
  Image8 img(w, 88);
  fill_paper(img, 0, 0, w, 88, 4102);
  for (int x = 2; x < w - 2; x += 2) img.set(x, 60, shade(kPaper, 3));
  const struct {
    int y;
    std::initializer_list<FieldLabel> labels;
  } lines[] = {
      {2, {{10, 15, "当主"}, {30, 37, "石高"}, {41, 50, "国数"}, {52, 60, "城数"}, {63, 74, "動員率"}}},
      {22, {{0, 4, "家格"}, {12, 17, "官位"}, {30, 37, "鉱山"}, {41, 51, "同盟"}, {52, 61, "軍団"}, {63, 71, "兵数"}}},
      {42, {{0, 8, "威信"}, {10, 16, "ＣＰ"}, {18, 24, "金銭"}, {30, 36, "城下"}, {41, 51, "従属"}, {52, 60, "武将"},
            {63, 71, "鉄砲"}}},
  };
  for (const auto& line : lines)
    for (const FieldLabel& l : line.labels) {
      const LabelPlace p = place_field_label(kClanInfoMargin, line.y, l);
      draw_text(img, p.x, p.y, l.text, p.px, shade(kTintRed, 3));
    }
  bevel(img, 0, 0, w, 88, shade(kPaper, 7), shade(kPaper, 2));
  return img;
}

// A row plate: light paper for dark text, dark lacquer for white text.
Image8 row_plate(int w, int h, bool dark, unsigned seed) {
  Image8 img(w, h);
  if (dark)
    fill_lacquer(img, 0, 0, w, h, seed);
  else
    fill_paper(img, 0, 0, w, h, seed);
  return img;
}

// A corps list row: its two lines start at x 4, y 4 and 24, one byte of the 16-pixel face
// 8 pixels wide. The captions fill the blanks the lines leave before their figures, dark on
// the paper row, gold on the lacquer of the row under the mouse; a faint rule parts the lines.
Image8 corps_row(bool hot, unsigned seed) {
  Image8 img = row_plate(640, 45, hot, seed);
  struct Caption {
    int line, from, to;  // the blank, in bytes of the line
    const char* text;
  };
  static const Caption kCaptions[] = {
      {0, 18, 21, "政"},   {0, 23, 26, "兵数"}, {0, 31, 36, "所在"}, {1, 0, 4, "士気"}, {1, 7, 10, "疲労"},
      {1, 13, 16, "軍"},   {1, 18, 21, "知"},   {1, 23, 26, "鉄砲"}, {1, 31, 36, "目標"}};
  for (int x = 4; x < 636; x += 2) img.set(x, 22, hot ? shade(kLacquer, 3) : shade(kPaper, 4));
  for (const Caption& c : kCaptions) {
    // The first blank reaches back over the four pixels before the line, short of the frame.
    const int x0 = c.from == 0 ? 2 : 4 + 8 * c.from, x1 = 4 + 8 * c.to, y = 4 + 20 * c.line;
    if (hot)
      draw_caption(img, x0, x1, y, c.text, shade(kGold, 6), kBlack);
    else
      draw_caption(img, x0, x1, y, c.text, shade(kLacquer, 3));
  }
  return img;
}

}  // namespace

void add_report_faces(std::vector<FacePicture>& v) {
  auto add = [&](std::string file, int w, int h, std::string purpose, std::function<Image8()> draw) {
    v.push_back({std::move(file), w, h, std::move(purpose), std::move(draw)});
  };
  auto pair = [&](int id, int w, int h, const char* label, const std::string& what, Ground ground) {
    const std::string lbl = label;
    add(res(id), w, h, what + " (normal)", [=] { return button_face(w, h, lbl, Press::Raised, ground); });
    add(res(id + 1), w, h, what + " (pressed)", [=] { return button_face(w, h, lbl, Press::Pressed, ground); });
  };
  static const char* const kRanks[] = {"国人", "豪族", "小大名", "戦国大名", "覇者", "天下人"};
  for (int k = 0; k < 6; ++k) pair(237 + 2 * k, 100, 24, kRanks[k], std::string("clan grid rank ") + kRanks[k], Ground::Lacquer);
  pair(249, 100, 24, "終了", "clan information: end", Ground::Ink);
  pair(251, 100, 24, "自国領", "clan information: own territory", Ground::Lacquer);
  pair(253, 100, 24, "同盟国", "clan information: allies", Ground::Lacquer);
  pair(255, 100, 24, "従属国", "clan information: vassals", Ground::Lacquer);
  pair(445, 100, 24, "主家国", "clan information: overlord", Ground::Lacquer);
  add(res(257), 32, 44, "general list header 番号", [] { return button_face(32, 44, "番号", Press::Raised, Ground::Ink); });
  struct Header {
    int id, w;
    const char* label;
  };
  static const Header kHeaders[] = {{259, 112, "武将名"}, {261, 24, "年"}, {263, 24, "忠"}, {265, 24, "軍"},
                                    {267, 24, "知"},      {269, 24, "政"}, {271, 32, "俸禄"}, {273, 32, "兵士"},
                                    {275, 32, "鉄砲"},    {277, 48, "国"}, {279, 48, "城"},   {281, 48, "軍団"},
                                    {283, 32, "身上"}};
  for (const Header& h : kHeaders)
    pair(h.id, h.w, 44, h.label, std::string("general list header ") + h.label, Ground::Lacquer);
  add("GF/DListC.bmp", 146, 18, "clan grid: the cell under the mouse", cell_highlight);
  add("GF/DInfoBg.bmp", 624 + 2 * kClanInfoMargin, 88, "clan information window", clan_info_background);
  add("GF/BListC1.bmp", 608, 21, "general list row", [] { return row_plate(608, 21, false, 4103); });
  add("GF/BListC2.bmp", 608, 21, "general list row under the mouse", [] { return row_plate(608, 21, true, 4104); });
  add("GF/GListC1.bmp", 640, 45, "corps list row, empty", [] { return row_plate(640, 45, true, 4105); });
  add("GF/GListC2.bmp", 640, 45, "corps list row, empty, under the mouse",
      [] { return row_plate(640, 45, true, 4106); });
  add("GF/GListC3.bmp", 640, 45, "corps list row", [] { return corps_row(false, 4107); });
  add("GF/GListC4.bmp", 640, 45, "corps list row under the mouse", [] { return corps_row(true, 4108); });
}

}  // namespace content
