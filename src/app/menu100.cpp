/*
 * Keeps the main frame's menu as two constant tables: one lays out the popups and items in display
 * order, the other gives each command id the condition under which it is offered. The two are tied
 * only by the ids. The main client looks an id up in the second table and passes its condition,
 * with the current palette and command states, to the rule at the end, both when it updates an
 * item and before it runs a handler.
 */
#include "app/menu100.h"

namespace {
// Opens a nesting level that lasts until its matching kEnd. It has no command of its own, so its
// id stays 0.
constexpr MenuEntry Popup(const char* text) { return {MENU_POPUP, 0, text, 0}; }
constexpr MenuEntry Item(UINT id, const char* text) { return {MENU_ITEM, id, text, 0}; }
constexpr MenuEntry kSeparator{MENU_SEPARATOR, 0, nullptr, 0};
constexpr MenuEntry kEnd{MENU_END, 0, nullptr, 0};

// The tree is stored flat, so order and balance carry the structure: a missing kEnd would put the
// following popups inside the one left open. The sound popup, for example, closes after two items,
// and the battle picture item is then back at the options level.
constexpr MenuEntry kMenu100[] = {
    Popup("ﾌｧｲﾙ(&F)"),
      Item(CM_NEW, "新規開始(&N)"),
      Item(CM_OPEN, "シナリオを開く(&O)"),
      Item(CM_SAVE, "シナリオ保存(&S)"),
      kSeparator,
      Item(CM_END, "シナリオ終了(&E)"),
      kSeparator,
      Item(CM_EXIT, "終了(&X)\tAlt+F4"),
    kEnd,
    Popup("オプション(&O)"),
      Popup("サウンド"),
        Item(CM_WAVE, "効果音"),
        Item(CM_MIDI, "ＢＧＭ"),
      kEnd,
      Item(CM_BATTLE_PIC, "野戦時の絵(&B)"),
      Item(CM_MAP_PRI, "全国地図を上に表示"),
      kSeparator,
      Popup("壁紙(&W)"),
        // Each pattern carries its own number (the mnemonics count from 0).
        Item(CM_WALL0, "ﾊﾟﾀｰﾝ1(&0)"), Item(CM_WALL1, "ﾊﾟﾀｰﾝ2(&1)"), Item(CM_WALL2, "ﾊﾟﾀｰﾝ3(&2)"),
        Item(CM_WALL3, "ﾊﾟﾀｰﾝ4(&3)"), Item(CM_WALL4, "ﾊﾟﾀｰﾝ5(&4)"), Item(CM_WALL5, "ﾊﾟﾀｰﾝ6(&5)"),
        Item(CM_WALL6, "ﾊﾟﾀｰﾝ7(&6)"), Item(CM_WALL7, "ﾊﾟﾀｰﾝ8(&7)"), Item(CM_WALL8, "ﾊﾟﾀｰﾝ9(&8)"),
        Item(CM_WALL9, "ﾊﾟﾀｰﾝ10(&9)"),
        Item(CM_NO_WALL, "無地(&N)"),
      kEnd,
      Popup("ｲﾍﾞﾝﾄ画表示(&E)"),
        Item(CM_EV_PIC_DUNMARCH, "Dunmarchイベント表示"),
        Item(CM_EV_PIC_HARROWEN, "Harrowenイベント表示"),
        Item(CM_EV_PIC_NONE, "表示しない"),
        kSeparator,
        Item(CM_EV_UPPER, "ﾒｯｾｰｼﾞの上(&U)"),
        Item(CM_EV_LOWER, "ﾒｯｾｰｼﾞの下(&L)"),
      kEnd,
      Popup("ｺﾏﾝﾄﾞﾊﾟﾚｯﾄ(&C)"),
        Item(CM_H_CMD, "横表示(&H)"),
        Item(CM_V_CMD, "縦表示(&V)"),
      kEnd,
      Popup("諜報・状況ﾊﾟﾚｯﾄ(&I)"),
        Item(CM_H_INFO, "横表示(&H)"),
        Item(CM_V_INFO, "縦表示(&V)"),
      kEnd,
      Popup("国内地図ｳｨﾝﾄﾞｳ(&M)"),
        Item(CM_STDMAP, "通常地図(&S)"),
        Item(CM_MINMAP, "縮小地図(&M)"),
      kEnd,
    kEnd,
    Popup("ｳｨﾝﾄﾞｳ(&W)"),
      Item(CM_DAIM, "大名情報ﾊﾟﾚｯﾄ(&D)"),
      Item(CM_KUNI, "国情報ﾊﾟﾚｯﾄ(&K)"),
      Item(CM_MSG, "ﾒｯｾｰｼﾞﾊﾟﾚｯﾄ(&M)"),
      Item(CM_YEAR, "年度ﾊﾟﾚｯﾄ(&Y)"),
      Item(CM_SUBCMD, "諜報･状況ﾊﾟﾚｯﾄ(&I)"),
    kEnd,
    Popup("ﾍﾙﾌﾟ(&H)"),
      Item(CM_ORVANE_HELP, "ヘルプ(&H)"),
    kEnd,
};

using E = MenuEnabling;
// Found by id, so the order here is free. An id left out counts as disabled in EnabledNow, so a
// new item with a handler needs a row here too.
constexpr MenuCommand kCommands[] = {
    {CM_NEW, E::Game}, {CM_OPEN, E::Game}, {CM_SAVE, E::Game}, {CM_END, E::Game}, {CM_EXIT, E::Game},
    {CM_WAVE, E::Palette}, {CM_MIDI, E::Palette}, {CM_BATTLE_PIC, E::Palette}, {CM_MAP_PRI, E::Palette},
    {CM_WALL0, E::Always}, {CM_WALL1, E::Always}, {CM_WALL2, E::Always}, {CM_WALL3, E::Always},
    {CM_WALL4, E::Always}, {CM_WALL5, E::Always}, {CM_WALL6, E::Always}, {CM_WALL7, E::Always},
    {CM_WALL8, E::Always}, {CM_WALL9, E::Always}, {CM_NO_WALL, E::Always},
    {CM_EV_PIC_DUNMARCH, E::Palette}, {CM_EV_PIC_HARROWEN, E::Palette}, {CM_EV_PIC_NONE, E::Palette},
    {CM_EV_UPPER, E::Palette}, {CM_EV_LOWER, E::Palette},
    {CM_H_CMD, E::Palette}, {CM_V_CMD, E::Palette}, {CM_H_INFO, E::Palette}, {CM_V_INFO, E::Palette},
    {CM_STDMAP, E::Palette}, {CM_MINMAP, E::Palette},
    {CM_DAIM, E::Palette}, {CM_KUNI, E::Palette}, {CM_MSG, E::Palette}, {CM_YEAR, E::Palette},
    {CM_SUBCMD, E::Palette},
    {CM_ORVANE_HELP, E::Always},
};
}  // namespace

// A view of the static table, not a copy; it stays valid for the whole run.
std::span<const MenuEntry> menu100() { return kMenu100; }
std::span<const MenuCommand> menu100_commands() { return kCommands; }

// With the palette open and a command running, Game gives false while Palette and Always give
// true; with the palette closed only Always does.
bool menu_item_enabled(MenuEnabling e, bool phasePaletteOpen, bool commandRunning) {
  switch (e) {
    case MenuEnabling::Game: return phasePaletteOpen && !commandRunning;
    case MenuEnabling::Palette: return phasePaletteOpen;
    case MenuEnabling::Always: return true;
  }
  // Reached only by a value outside the enumerators, which counts as not offered.
  return false;
}

void register_menu100() { RegisterMenuResource(MENU_MAIN, kMenu100); }
