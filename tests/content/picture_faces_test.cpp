// The faces and backgrounds of the dialogs, palettes and reports: the sizes the windows need, the
// game's palette, text that can be read where the windows write it, and faces that tell their
// states and commands apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pictures/faces.h"
#include "picture_support.h"
#include "scenario/land.h"

namespace {

using picture_test::data_root;
using picture_test::load;
using picture_test::Picture;

using picture_test::light;
using picture_test::res;

// Runs of bitmap resources with the size their buttons have on screen.
struct FaceRun {
  int first, count, w, h;
};
const FaceRun kFaceRuns[] = {
    {100, 81, 32, 32},   // command buttons: normal, disabled, pressed
    {181, 2, 22, 85},    {183, 2, 89, 21},  {185, 2, 22, 85}, {187, 2, 89, 21},  // end, info
    // intelligence: each button tall (normal, disabled, pressed), then wide
    {189, 3, 22, 68}, {192, 3, 65, 22}, {195, 3, 22, 68}, {198, 3, 65, 22}, {201, 3, 22, 68},
    {204, 3, 65, 22}, {207, 3, 22, 68}, {210, 3, 65, 22}, {213, 3, 22, 68}, {216, 3, 65, 22},
    {219, 3, 22, 68}, {222, 3, 65, 22}, {225, 3, 22, 68}, {228, 3, 65, 22}, {231, 3, 22, 68},
    {234, 3, 65, 22}, {439, 3, 22, 68}, {442, 3, 65, 22},
    {285, 2, 256, 24},   // corps rows of the castle report
    {293, 6, 240, 28},   // start dialog: 120 x 14 units at 2 pixels a unit
    {299, 2, 368, 24},   {301, 2, 320, 24}, {303, 6, 72, 36},  // rows; difficulty at 1.5 a unit
    {309, 4, 88, 24},    {313, 2, 96, 24},  {433, 4, 88, 24},
    {287, 6, 144, 24},   // list palettes: confirm, cancel, end
    {347, 18, 94, 27},   {365, 18, 83, 27}, {383, 9, 71, 35}, {392, 3, 44, 35},  // battle commands
    {395, 4, 88, 24},    {423, 8, 88, 24},  {431, 2, 200, 24}, {437, 2, 88, 24},  // battle questions
    {315, 12, 112, 35},  {327, 18, 44, 28}, {345, 2, 134, 27},  // formations, unit commands
};

struct Background {
  const char* file;
  int w, h;
};
const Background kBackgrounds[] = {
    {"GF/P2VBG.bmp", 91, 327},   {"GF/P3VBG.bmp", 91, 327},  {"GF/P4VBG.bmp", 91, 327},
    {"GF/P2HBG.bmp", 337, 87},   {"GF/P3HBG.bmp", 337, 87},  {"GF/P4HBG.bmp", 337, 87},
    {"GF/SCmdVBG.bmp", 91, 200}, {"GF/SCmdHBG.bmp", 196, 87}, {"GF/MsgBg.bmp", 634, 20},
    {"GF/NewBg.bmp", 376, 204},  {"GF/SaveBg.bmp", 376, 228}, {"GF/LoadBg.bmp", 376, 228},
    {"GF/SelDBg.bmp", 328, 152}, {"GF/SelLvBg.bmp", 252, 72}, {"GF/SDataBg.bmp", 260, 131},
    {"GF/GDataBg.bmp", 392, 128}, {"GF/DaimBg.bmp", 368, 60}, {"GF/KuniBg.bmp", 272, 60},
    {"GF/YearBg.bmp", 104, 60},  {"GF/SIROPIC0.BMP", 260, 98}, {"RES/ICO1001.BMP", 32, 32},
    {"GF/COpBg.bmp", 640, 395},  {"GF/CBListBg.bmp", 456, 276}, {"GF/CGListBg.bmp", 432, 276},
    {"GF/CSListBg.bmp", 360, 276}, {"GF/CKListBg.bmp", 296, 276}, {"GF/OrgBg.bmp", 376, 384},
    {"ENDING/FUSUMAL.BMP", 212, 256}, {"ENDING/FUSUMAR.BMP", 212, 256}, {"ENDING/KANPAKU.BMP", 480, 264},
    {"ENDING/ENDSIRO.BMP", 480, 264}, {"ENDING/RAKUJYO.BMP", 480, 360},
    {"GF/SZinBg.bmp", 580, 100}, {"GF/PUnitBg.bmp", 524, 242}, {"GF/SelBBg.bmp", 524, 242},
    {"GF/SelUBg.bmp", 261, 85},  {"GF/FComBg1.bmp", 144, 95}, {"GF/FComBg2.bmp", 144, 164},
};

TEST(PictureFaces, EveryPictureTheWindowsLoadHasItsSize) {
  // The table of the generator agrees with what the windows need...
  std::set<std::string> listed;
  for (const content::FacePicture& f : content::face_pictures()) listed.insert(f.file);
  for (const FaceRun& r : kFaceRuns)
    for (int id = r.first; id < r.first + r.count; ++id) {
      SCOPED_TRACE(res(id));
      EXPECT_TRUE(listed.count(res(id)));
      const Picture p = load(data_root() / res(id));
      EXPECT_EQ(p.w, r.w);
      EXPECT_EQ(p.h, r.h);
    }
  for (const Background& b : kBackgrounds) {
    SCOPED_TRACE(b.file);
    EXPECT_TRUE(listed.count(b.file));
    const Picture p = load(data_root() / b.file);
    EXPECT_EQ(p.w, b.w);
    EXPECT_EQ(p.h, b.h);
  }
}

TEST(PictureFaces, AreEightBitInTheGamePaletteWithNoKeyIndex) {
  const Picture res1 = load(data_root() / "RES" / "BMP0001.BMP");
  for (const content::FacePicture& f : content::face_pictures()) {
    SCOPED_TRACE(f.file);
    const Picture p = load(data_root() / f.file);
    EXPECT_EQ(p.bits, 8);
    EXPECT_EQ(p.w, f.w);
    EXPECT_EQ(p.h, f.h);
    for (int i = 0; i < 146; ++i) ASSERT_EQ(p.table[size_t(i)], res1.table[size_t(i)]) << "entry " << i;
    std::set<int> used(p.px.begin(), p.px.end());
    EXPECT_LT(*used.rbegin(), 154);
    for (int key : {12, 65, 122}) EXPECT_FALSE(used.count(key)) << "key " << key;
  }
}

// Every castle picture number the castles use has its picture.
TEST(PictureFaces, EveryCastleHasItsPicture) {
  std::set<int> numbers;
  for (const auto& c : content::scenario::castle_land()) numbers.insert(c.picture);
  for (int n : numbers) {
    char name[32];
    std::snprintf(name, sizeof name, "GF/SIROPIC%d.BMP", n);
    EXPECT_TRUE(std::filesystem::exists(data_root() / name)) << name;
  }
}

// Where a window writes its figures, the background must be plain ground of the darkness the
// text needs: white text on dark, black text on light. A label or a rule there would garble
// the figure. Fields are (x, y, bytes) in picture coordinates, 16 pixels high.
struct Field {
  int x, y, bytes;
};
struct Fields {
  const char* file;
  bool dark;  // white text drawn on it
  std::vector<Field> fields;
};

int c8(int c) { return 4 + 8 * c; }

std::vector<Field> list_fields(int rowBytes, int footer1, int footer2, int footerBytes) {
  std::vector<Field> f;
  for (int i = 0; i < 10; ++i) f.push_back({8, 24 + 20 * i, rowBytes});
  f.push_back({footer1, 226, footerBytes});
  f.push_back({footer2, 226, footerBytes});
  return f;
}

// A corps list row: two lines from x 4, y 4 and 24. The first holds the commander's name and
// "軍団", politics, soldiers, the station and two members; the second morale, fatigue, military,
// intellect, guns, the target and the other two members.
std::vector<Field> corps_row_fields() {
  return {{c8(0), 4, 18},  {c8(21), 4, 2},  {c8(26), 4, 5},  {c8(36), 4, 13}, {c8(50), 4, 29},
          {c8(4), 24, 3},  {c8(10), 24, 3}, {c8(16), 24, 2}, {c8(21), 24, 2}, {c8(26), 24, 5},
          {c8(36), 24, 13}, {c8(50), 24, 29}};
}

// The siege screen: the castle's name and clan, its defence, level, provisions and town; the
// player's money (the 20-pixel face); the message lines; the two prices; each panel's
// generals in two columns of two lines of the 12-pixel face.
std::vector<Field> siege_fields() {
  std::vector<Field> f = {{12, 104, 19}, {232, 104, 3}, {40, 121, 2}, {160, 121, 3}, {224, 121, 3},
                          {128, 155, 8}, {14, 190, 75}, {462, 250, 6}, {534, 250, 6}};
  for (int g = 0; g < 3; ++g)
    for (const auto& [x, y] : {std::pair{275, 5 + 60 * g}, std::pair{10, 217 + 60 * g}}) {
      f.push_back({x + 48, y + 24, 31});
      f.push_back({x + 48, y + 36, 31});
    }
  return f;
}

std::vector<Field> organise_fields() {
  std::vector<Field> f;
  for (int row = 0; row < 12; ++row) f.push_back({12, 30 + 120 * (row / 4) + 20 * (row % 4), 44});
  return f;
}

const std::vector<Fields>& written_fields() {
  static const std::vector<Fields> f = {
      // Castle report, lower part (the report's y 98 is its y 0).
      {"GF/SDataBg.bmp", true,
       {{4, 2, 17}, {220, 2, 4}, {30, 20, 5}, {148, 20, 3}, {202, 20, 7}, {90, 38, 5}, {210, 38, 5}}},
      // Corps report: name, age, loyalty, abilities, stipend, soldiers, guns; then the totals.
      {"GF/GDataBg.bmp", true,
       {{c8(0), 26, 14}, {c8(15), 26, 2}, {c8(18), 26, 2}, {c8(21), 26, 2}, {c8(24), 26, 2}, {c8(27), 26, 2},
        {c8(30), 26, 4}, {c8(35), 26, 6}, {c8(42), 26, 6}, {c8(0), 86, 48},
        {c8(8), 106, 3}, {c8(17), 106, 3}, {c8(21), 106, 8}, {c8(30), 106, 4}, {c8(35), 106, 13}}},
      {"GF/DaimBg.bmp", false,
       {{c8(0), 2, 32}, {c8(38), 2, 2}, {c8(4), 22, 4}, {c8(15), 22, 2}, {c8(23), 22, 7}, {c8(41), 22, 4},
        {c8(5), 42, 3}, {c8(14), 42, 3}, {c8(23), 42, 7}, {c8(38), 42, 7}}},
      {"GF/KuniBg.bmp", false,
       {{c8(0), 2, 20}, {c8(28), 2, 5}, {c8(5), 22, 3}, {c8(16), 22, 3}, {c8(28), 22, 5},
        {c8(5), 42, 3}, {c8(16), 42, 3}, {c8(28), 42, 5}}},
      {"GF/YearBg.bmp", false, {{4, 2, 4}, {84, 2, 2}, {4, 22, 12}, {4, 42, 12}}},
      // The clan rows cover all but the heading band, which names their columns.
      {"GF/SelDBg.bmp", true, {}},
      {"GF/MsgBg.bmp", true, {{0, 2, 79}}},
      // The lists: ten rows from (8, 24), the footers' figures (the corps, castle and province
      // footers' labels stand in their six leading blanks).
      {"GF/CBListBg.bmp", true, list_fields(51, 88, 236, 10)},
      {"GF/CGListBg.bmp", true, list_fields(48, 88 + 48, 264 + 48, 4)},
      {"GF/CSListBg.bmp", true, list_fields(38, 88 + 48, 192 + 48, 4)},
      {"GF/CKListBg.bmp", true, list_fields(30, 52 + 48, 158 + 48, 4)},
      // The organisation window: three corps of four rows, text 4 and 2 pixels into the rows.
      {"GF/OrgBg.bmp", true, organise_fields()},
      // The corps list's rows with text: black on paper, white under the mouse.
      {"GF/GListC3.bmp", false, corps_row_fields()},
      {"GF/GListC4.bmp", true, corps_row_fields()},
      {"GF/COpBg.bmp", true, siege_fields()},
      // The field battle's windows write their questions in white across the heading band:
      // the 20-pixel face (ten pixels a byte) in the posting and general choice, 16 in the sortie.
      {"GF/PUnitBg.bmp", true, {{200, 10, 30}}},
      {"GF/SelBBg.bmp", true, {{144, 10, 40}}},
      {"GF/SelUBg.bmp", true, {{26, 6, 26}}},
  };
  return f;
}

TEST(PictureFaces, FiguresFallOnPlainGround) {
  for (const Fields& f : written_fields()) {
    const Picture p = load(data_root() / f.file);
    for (const Field& fd : f.fields) {
      int wrong = 0;
      for (int y = fd.y + 1; y < fd.y + 15; ++y)
        for (int x = fd.x; x < fd.x + 8 * fd.bytes; ++x) wrong += light(p.table[p.at(x, y)]) == f.dark;
      EXPECT_EQ(wrong, 0) << f.file << " field at (" << fd.x << ", " << fd.y << ")";
    }
  }
}

// A labelled background names its figures: each has label ink, light on dark or dark on light.
TEST(PictureFaces, LabelledBackgroundsCarryTheirLabels) {
  for (const Fields& f : written_fields()) {
    if (std::string(f.file) == "GF/MsgBg.bmp") continue;
    const Picture p = load(data_root() / f.file);
    int ink = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) ink += light(p.table[p.at(x, y)]) == f.dark;
    EXPECT_GT(ink, 40) << f.file;
  }
}

// Each caption stands in the blank the window leaves before its figure: (x0, x1) on the
// figure's 16-pixel line at y. Catches a caption lost, or one shifted onto its figure (which the
// plain-ground check above reports from the figure's side).
struct Blank {
  int x0, x1, y;
};
TEST(PictureFaces, EveryFigureHasItsCaption) {
  auto bytes = [](int from, int to, int y) { return Blank{c8(from), c8(to), y}; };
  const std::vector<Blank> row = {bytes(18, 21, 4),  bytes(23, 26, 4),  bytes(31, 36, 4),
                                  {2, 36, 24},       bytes(7, 10, 24),  bytes(13, 16, 24),
                                  bytes(18, 21, 24), bytes(23, 26, 24), bytes(31, 36, 24)};
  const struct {
    const char* file;
    bool dark;
    std::vector<Blank> blanks;
  } kCaptioned[] = {
      {"GF/GListC3.bmp", false, row},
      {"GF/GListC4.bmp", true, row},
      {"GF/COpBg.bmp", true,
       {{192, 232, 104}, {11, 40, 121}, {120, 160, 121}, {200, 224, 121}, {80, 128, 156}, {374, 446, 250}}},
  };
  for (const auto& c : kCaptioned) {
    const Picture p = load(data_root() / c.file);
    for (const Blank& b : c.blanks) {
      int ink = 0;
      for (int y = b.y + 1; y < b.y + 15; ++y)
        for (int x = b.x0; x < b.x1; ++x) ink += light(p.table[p.at(x, y)]) == c.dark;
      EXPECT_GT(ink, 12) << c.file << " blank at (" << b.x0 << ", " << b.y << ")";
    }
  }
}

// Beside the attackers' panels, under the cost line, the siege screen shows the siege lines: a
// picture, not a bare ground.
TEST(PictureFaces, SiegeScreenPicturesItsSiegeLines) {
  const Picture p = load(data_root() / "GF/COpBg.bmp");
  std::set<int> colours;
  for (int y = 274; y < 388; ++y)
    for (int x = 376; x < 630; ++x) colours.insert(p.at(x, y));
  EXPECT_GE(colours.size(), 10u);
}

// The captioned grounds come out the same on every run.
TEST(PictureFaces, CaptionedGroundsAreDrawnAlikeEveryTime) {
  for (const content::FacePicture& f : content::face_pictures()) {
    if (f.file != "GF/COpBg.bmp" && f.file.rfind("GF/GListC", 0) != 0) continue;
    EXPECT_EQ(f.draw().px, f.draw().px) << f.file;
  }
}

// The plates the windows write white text on are dark behind the text.
TEST(PictureFaces, TextPlatesAreDark) {
  for (int id : {285, 286, 299, 300, 301, 302}) {
    const Picture p = load(data_root() / res(id));
    int lit = 0;
    for (int y = 4; y < p.h - 4; ++y)
      for (int x = 4; x < p.w - 4; ++x) lit += light(p.table[p.at(x, y)]);
    EXPECT_EQ(lit, 0) << res(id);
  }
}

// A button's states look different, and no two commands share a face.
TEST(PictureFaces, StatesAndCommandsDiffer) {
  std::set<std::string> normal;  // kept as text: a set of byte vectors made GCC 12 warn falsely (-Wstringop-overread) in its memcmp
  for (int id = 100; id < 181; id += 3) {
    const Picture n = load(data_root() / res(id)), d = load(data_root() / res(id + 1)),
                  pr = load(data_root() / res(id + 2));
    EXPECT_NE(n.px, d.px) << res(id);
    EXPECT_NE(n.px, pr.px) << res(id);
    EXPECT_TRUE(normal.emplace(n.px.begin(), n.px.end()).second) << res(id) << " looks like another command";
  }
  const std::vector<std::pair<int, int>> pairs = {{181, 182}, {183, 184}, {185, 186}, {187, 188}, {293, 294},
                                                  {295, 296}, {297, 298}, {299, 300}, {303, 304}, {309, 310},
                                                  {311, 312}, {313, 314}, {433, 434}, {435, 436}};
  for (auto [a, b] : pairs) EXPECT_NE(load(data_root() / res(a)).px, load(data_root() / res(b)).px) << res(a);
  // The vassal-state and overlord-state buttons (225.. and 439..) must not be taken for each other.
  EXPECT_NE(load(data_root() / res(225)).px, load(data_root() / res(439)).px);
  EXPECT_NE(load(data_root() / res(228)).px, load(data_root() / res(442)).px);
}

}  // namespace
