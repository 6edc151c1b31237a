// The in-game help: HELP/ORVANE.TXT, Shift-JIS lines. A line "@N" marks where
// the help on menu command N begins (the help window hides it).
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "generators.h"

namespace content {
namespace {

// Each block: the command it explains (0: none) and its lines.
struct Block {
  // 0 suits only text ahead of the first marker: it writes no marker, so further down its lines
  // would fall under the command above.
  unsigned command;
  const char* text;
};

// Blocks reach the file in this order. Each text ends with a newline, so the one make_help puts
// before a marker leaves a blank line between blocks.
const Block kHelp[] = {
    {0,
     "Orvane ～Dunmarchの果て～シナリオ集  ヘルプ\n"
     "\n"
     "戦国の世に一つの大名家を率い、天下の統一を目指します。\n"
     "一年は春・夏・秋・冬の四季に分かれ、季節ごとに六つのフェイズが進みます。\n"
     "  更新  国の成長、収入、武将の生死、季節の出来事\n"
     "  軍備  徴兵、鉄砲の購入、軍団の編成、城の普請\n"
     "  政略  外交、開発、調略\n"
     "  作戦  軍団の移動と出陣の命令\n"
     "  独立  独立勢力の動き\n"
     "  合戦  出陣した軍団の野戦と籠城戦\n"
     "自家の番になるとコマンドパレットが開きます。「終了」で次のフェイズへ進みます。\n"
     "\n"
     "操作  ↑↓ 一行  PageUp/PageDown 一画面  Home/End 先頭/末尾  Esc 閉じる\n"
     "メニューを開いたままF1を押すと、その項目の説明を表示します。\n"},
    {55530, "【新規開始】\n七つのシナリオから一つを選び、新しいゲームを始めます。\n"},
    {55531, "【シナリオを開く】\n保存したゲームを八つの記録から選んで続けます。\n"},
    {55532, "【シナリオ保存】\n今のゲームを八つの記録のいずれかに保存します。\n"},
    {55539, "【シナリオ終了】\n今のゲームを終え、開始画面に戻ります。先に保存するか尋ねます。\n"},
    {24310, "【終了】\nゲームを終了します。\n"},
    {40004, "【効果音】\n効果音の有り無しを切り替えます。\n"},
    {40002, "【ＢＧＭ】\n音楽の有り無しを切り替えます。\n"},
    {2, "【野戦時の絵】\n野戦で戦場の絵を表示するかを切り替えます。\n"},
    {55550, "【全国地図を上に表示】\n全国地図を国内地図より手前に保ちます。\n"},
    {55542, "【壁紙】\n背景の模様を選びます。「無地」で模様を消します。\n"},
    {40000, "【イベント画表示】\n季節の出来事の絵の組を選ぶか、表示しないようにします。\n"
            "絵をメッセージの上に出すか下に出すかも選べます。\n"},
    {55549, "【コマンドパレット】\nコマンドパレットを横長にするか縦長にするかを選びます。\n"},
    {55551, "【諜報・状況パレット】\n諜報・状況パレットを横長にするか縦長にするかを選びます。\n"},
    {55556, "【国内地図ウィンドウ】\n国内地図を通常の大きさか縮小で表示します。\n"},
    {3, "【大名情報パレット】\n手番の大名家の様子を表示します。\n"},
    {4, "【国情報パレット】\n選んだ国の石高や民心を表示します。\n"},
    {6, "【メッセージパレット】\nゲームからの知らせを一行で表示します。\n"},
    {5, "【年度パレット】\n年、年号、季節、フェイズを表示します。\n"},
    {55554, "【諜報・状況パレット】\n他家の様子を調べるコマンドを並べます。\n"},
    {55541, "【ヘルプ】\nこの説明を表示します。\n"},
};

}  // namespace

void make_help(const std::filesystem::path& out) {
  std::string text;
  for (const Block& b : kHelp) {
    // The number is written in decimal: 55530 gives an empty line, then @55530 on a line of its
    // own.
    if (b.command != 0) text += "\n@" + std::to_string(b.command) + "\n";
    text += b.text;
  }
  const std::filesystem::path dir = out / "HELP";
  std::filesystem::create_directories(dir);
  // Binary mode writes each newline as the single byte it is in the text, and an existing file is
  // replaced.
  std::FILE* f = std::fopen((dir / "ORVANE.TXT").c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write HELP/ORVANE.TXT");
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the test so that the file is closed even after a short write. Its result
  // counts too, because buffered bytes may fail only when they are flushed here.
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write HELP/ORVANE.TXT");
}

}  // namespace content
