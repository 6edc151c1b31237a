/*
 * Fills the tooltip rows in two passes: every row first gets the unused mark, then the listed
 * commands overwrite theirs, so an unlisted number such as 6 keeps the mark.
 */
#include <cstring>

#include "flow/command.h"
#include "world/game_state.h"

char COM_NAME[COM_MAX][COM_NAME_SIZE];

namespace {

constexpr const char* kUnused = "**********";

struct NameRow {
  int n;
  const char* text;
};

// Each command's tooltip: its name, a blank and its command-point cost.
constexpr NameRow kNames[] = {
    {0, " ＬＯＡＤ "}, {1, " ＳＡＶＥ "}, {2, " 環境設定 "}, {3, " ＱＵＩＴ "},
    {4, " 戦略地図へ "}, {5, "フェイズ終了"},
    {8, "大名情報 1"}, {9, " 国情報  0"}, {10, "軍団情報 0"}, {11, "武将情報 0"},
    {12, "兵の募集 1"}, {13, "鉄砲購入 5"},
    {16, "軍団編成 1"}, {17, "俸禄加増 1"}, {18, "武将追放 1"}, {19, "武将隠居 1"},
    {20, "兵農分離 5"}, {21, "郷士制度 2"},
    {24, "城の普請 1"}, {25, "兵糧増加 1"},
    {28, "治水開墾 2"}, {29, "楽市楽座 1"}, {30, "鉱山開発 1"},
    {32, "領内移動 1"}, {33, "援軍要請 1"},
    {36, "使者派遣 1"}, {37, "大名従属 1"}, {38, "大名臣従 1"}, {39, "同盟破棄 2"},
    {40, "武将引抜 3"}, {41, "隣国工作 2"}, {42, "朝廷使者 1"},
    {44, "作戦行動 0"},
    {48, " 総動員  4"},
    {52, "城の破壊 3"}, {53, "兵糧減少 3"}, {54, "敵の混乱 3"},
    {56, " 自国領　0"}, {57, " 同盟国  0"}, {58, " 従属国  0"}, {59, " 鉄砲国  0"},
};

}  // namespace

void reset_com_name() {
  for (auto& row : COM_NAME) {
    // The copy below leaves out the NUL; these zeros terminate the row.
    std::memset(row, 0, COM_NAME_SIZE);
    std::memcpy(row, kUnused, std::strlen(kUnused));
  }
  for (const NameRow& r : kNames) {
    // With two-byte characters this text takes 5 * 2 + 2 blanks + NUL = 13 bytes; in UTF-8 it
    // would need 18 and stop the build.
    static_assert(sizeof(" 戦略地図へ ") <= COM_NAME_SIZE);
    // Clears the mark first, or a shorter name would keep trailing asterisks.
    std::memset(COM_NAME[r.n], 0, COM_NAME_SIZE);
    std::memcpy(COM_NAME[r.n], r.text, std::strlen(r.text));
  }
}

// The names are there before anything reads them, and a reset puts them back so.
AT_PROGRAM_START(reset_com_name());
GAME_STATE(COM_NAME);
