// The buttons of the three phase palettes: command number, text, place in the
// horizontal and the vertical layout, faces. Command faces are 32 x 32 in
// three consecutive bitmaps (normal, disabled, pressed); the end and info
// buttons have a normal and a pressed face in a tall and a wide shape.
#include "screen/command_palette.h"

namespace {

// Builds the three phase palettes as constant data, with no drawing or input here. Cmd, End and
// Info turn short argument lists into CmdButton rows at compile time, one table per phase gathers
// the rows, and a PhaseCmdDef joins each table to its phase number, title, backgrounds and button
// count. phase_cmd_def picks the definition for a phase number.
constexpr TSize kCmdFace{32, 32};

// The arguments take the vertical place first, but the row stores the horizontal one first; both
// are TPoint, so a swapped pair compiles and only shows as a misplaced button. A face of 103
// yields 103, 104 and 105, used in both layouts.
constexpr CmdButton Cmd(int index, int command, const char* text, TPoint vertical, TPoint horizontal, int face) {
  return {100 + index, command, text, {horizontal, vertical}, {kCmdFace, kCmdFace},
          {face, face + 1, face + 2}, {face, face + 1, face + 2}};
}
// Command -1 marks a button without a command number, and the 0 between the faces fills the unused
// disabled slot. The tall 22 x 85 shape goes with the horizontal layout, the wide 89 x 21 one with
// the vertical.
constexpr CmdButton End(int id) {
  return {id, -1, kEndCmdText, {{289, 1}, {1, 281}}, {{22, 85}, {89, 21}}, {181, 0, 182}, {183, 0, 184}};
}
constexpr CmdButton Info(int id) {
  return {id, -1, kInfoCmdText, {{313, 1}, {1, 304}}, {{22, 85}, {89, 21}}, {185, 0, 186}, {187, 0, 188}};
}

constexpr CmdButton kGunbiButtons[] = {
    Cmd(0, 12, "兵", {21, 23}, {25, 18}, 100),  Cmd(1, 13, "砲", {54, 23}, {25, 51}, 103),
    Cmd(2, 16, "編", {21, 63}, {67, 18}, 106),  Cmd(3, 17, "俸", {54, 63}, {100, 18}, 109),
    Cmd(4, 18, "追", {21, 96}, {67, 51}, 112),  Cmd(5, 19, "隠", {54, 96}, {100, 51}, 115),
    Cmd(6, 20, "離", {21, 136}, {142, 18}, 118), Cmd(7, 21, "郷", {54, 136}, {142, 51}, 121),
    Cmd(8, 24, "城", {21, 176}, {184, 18}, 124), Cmd(9, 25, "糧", {54, 176}, {184, 51}, 127),
    End(110),                                    Info(111),
};

// Indices 0 to 11 take ids 100 to 111, so End and Info must follow with 112 and 113; another
// command here moves both up by one.
constexpr CmdButton kSeiryakuButtons[] = {
    Cmd(0, 28, "治", {21, 23}, {25, 18}, 130),    Cmd(1, 29, "市", {54, 23}, {58, 18}, 133),
    Cmd(2, 30, "鉱", {21, 56}, {25, 51}, 136),    Cmd(3, 32, "移", {21, 96}, {100, 18}, 139),
    Cmd(4, 33, "援", {54, 96}, {100, 51}, 142),   Cmd(5, 36, "使", {21, 136}, {142, 18}, 145),
    Cmd(6, 37, "従", {54, 136}, {175, 18}, 148),  Cmd(7, 38, "臣", {21, 169}, {142, 51}, 151),
    Cmd(8, 39, "棄", {54, 169}, {175, 51}, 154),  Cmd(9, 40, "抜", {21, 209}, {217, 18}, 157),
    Cmd(10, 41, "隣", {54, 209}, {250, 18}, 160), Cmd(11, 42, "朝", {21, 242}, {217, 51}, 163),
    End(112),                                     Info(113),
};

constexpr CmdButton kSakusenButtons[] = {
    Cmd(0, 44, "行", {21, 23}, {25, 18}, 166),   Cmd(1, 48, "総", {21, 63}, {67, 18}, 169),
    Cmd(2, 52, "壊", {21, 103}, {109, 18}, 172), Cmd(3, 53, "滅", {54, 103}, {142, 18}, 175),
    Cmd(4, 54, "混", {21, 136}, {109, 51}, 178), End(105),
    Info(106),
};

// Takes the length from the array's type, so the count in a PhaseCmdDef follows when rows are
// added or removed.
template <size_t N>
constexpr int Count(const CmdButton (&)[N]) {
  return int(N);
}

}  // namespace

const PhaseCmdDef kGunbiCmd{2, "軍備ｺﾏﾝﾄﾞ", {".\\GF\\P2HBG.bmp", ".\\GF\\P2VBG.bmp"}, "GF\\P2XBg.bmp",
                            kGunbiButtons, Count(kGunbiButtons)};
const PhaseCmdDef kSeiryakuCmd{3, "政略ｺﾏﾝﾄﾞ", {".\\GF\\P3HBG.bmp", ".\\GF\\P3VBG.bmp"}, "GF\\P3XBg.bmp",
                               kSeiryakuButtons, Count(kSeiryakuButtons)};
const PhaseCmdDef kSakusenCmd{4, "作戦ｺﾏﾝﾄﾞ", {".\\GF\\P4HBG.bmp", ".\\GF\\P4VBG.bmp"}, "GF\\P4XBg.bmp",
                              kSakusenButtons, Count(kSakusenButtons)};

// Null for a phase other than 2, 3 or 4, so a caller has to test the result.
const PhaseCmdDef* phase_cmd_def(int phase) {
  switch (phase) {
    case 2: return &kGunbiCmd;
    case 3: return &kSeiryakuCmd;
    case 4: return &kSakusenCmd;
    default: return nullptr;
  }
}
