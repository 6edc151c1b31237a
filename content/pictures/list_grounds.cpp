// The grounds of the command lists and of the organisation window. A list's rows stand at
// x 8, from y 24, 20 pixels apart, one byte of the 16-pixel face 8 pixels wide: the column
// captions above them are the lists' header lines at those same columns, and the footers'
// figures ("      %4d", six blanks first) get their labels in the blanks.
#include "face_draw.h"
#include "faces.h"
#include "terrain.h"

namespace content {
namespace {

constexpr int kListBgH = 276, kRowsX = 8, kCaptionY = 3, kFooterY = 226;

Index gold() { return shade(kGold, 6); }

struct ListGround {
  const char* file;
  int w, rowRight;
  const char* header;
  int cpX, moneyX;  // the footers' left edges; below 0 for footers with labels of their own
};

constexpr ListGround kLists[] = {
    {"GF/CBListBg.bmp", 456, 420, "    武将名     軍 知 政 兵士 鉄砲 齢 忠 俸禄", -1, -1},
    {"GF/CGListBg.bmp", 432, 396, "    軍団名     武 軍 知 政 行動 士気 疲労 所在城", 88, 264},
    {"GF/CSListBg.bmp", 360, 324, "  城   レベル 地形 兵糧 城下町  軍  将", 88, 192},
    {"GF/CKListBg.bmp", 296, 260, "  国   石高 支配 支配状況 感情", 52, 158},
};

Image8 list_ground(const ListGround& l, unsigned seed) {
  Image8 img = dialog_background(l.w, kListBgH, seed);
  draw_text_shadowed(img, kRowsX, kCaptionY, l.header, 16, gold(), kBlack);
  img.fill_rect(4, 21, l.rowRight - 4, 1, shade(kGold, 3));
  img.fill_rect(4, 223, l.rowRight - 4, 1, shade(kGold, 2));
  // The label sits in the footer's six blanks, one byte in.
  if (l.cpX >= 0) draw_text_shadowed(img, l.cpX + 8, kFooterY, "ＣＰ", 16, gold(), kBlack);
  if (l.moneyX >= 0) draw_text_shadowed(img, l.moneyX + 8, kFooterY, "費用", 16, gold(), kBlack);
  return img;
}

// Three sunk panes, one per garrison corps, four 20-pixel rows each from y 28 + 120k; each
// pane's captions stand in the 20 pixels above it, at the row text's columns (x 12 + 8c,
// the general's name in its 14-byte display form first).
Image8 organise_ground() {
  constexpr int W = 376, H = 384, kPaneX = 8, kPaneW = 360, kRowsTop = 28, kPitch = 120, kRowsH = 80;
  Image8 img = dialog_background(W, H, 4111);
  static const char* const kCorps[3] = {"第一軍団", "第二軍団", "第三軍団"};
  struct Caption {
    int c;
    const char* text;
  };
  const Caption heads[] = {{15, "齢"}, {18, "忠"}, {21, "武"}, {24, "知"}, {27, "政"},
                           {30, "俸禄"}, {35, "兵数"}, {40, "鉄砲"}};
  for (int k = 0; k < 3; ++k) {
    const int top = kRowsTop + kPitch * k;
    img.fill_rect(kPaneX, top, kPaneW, kRowsH, grey(2));
    for (int j = 1; j < 4; ++j)
      for (int x = kPaneX + 2; x < kPaneX + kPaneW - 2; x += 2) img.set(x, top + 20 * j, grey(4));
    bevel(img, kPaneX - 1, top - 1, kPaneW + 2, kRowsH + 2, grey(4), grey(12));
    draw_text_shadowed(img, 12, top - 20, kCorps[k], 16, gold(), kBlack);
    for (const Caption& h : heads) draw_text_shadowed(img, 12 + 8 * h.c, top - 20, h.text, 16, gold(), kBlack);
  }
  // Wells behind the two buttons.
  for (int x : {36, 196}) {
    img.fill_rect(x - 1, 355, 146, 26, kBlack);
    bevel(img, x - 2, 354, 148, 28, shade(kGold, 1), shade(kGold, 4));
  }
  return img;
}

}  // namespace

void add_list_grounds(std::vector<FacePicture>& v) {
  unsigned seed = 4101;
  for (const ListGround& l : kLists) {
    const unsigned s = seed++;
    v.push_back({l.file, l.w, kListBgH, "list palette ground", [&l, s] { return list_ground(l, s); }});
  }
  v.push_back({"GF/OrgBg.bmp", 376, 384, "corps organisation window", organise_ground});
}

}  // namespace content
