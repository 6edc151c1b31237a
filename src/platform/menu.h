// Menus: menu bars and popups built from constant templates, command enablers
// asked when a popup opens, check marks, greying, mnemonics ("&F"), a right-hand
// part after a tab ("\tAlt+F4"), and accelerator tables.
//
// A menu template is a flat table: MENU_POPUP opens a popup whose items follow
// until the matching MENU_END; MENU_ITEM is a command; MENU_SEPARATOR a line.
// Templates are registered under a resource id (RegisterMenuResource) and a
// frame takes its bar from one (TFrameWindow::AssignMenu).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/messages.h"

// ---- Templates ------------------------------------------------------------------------
enum MenuEntryKind : uint8_t { MENU_ITEM, MENU_POPUP, MENU_SEPARATOR, MENU_END };

struct MenuEntry {
  MenuEntryKind kind = MENU_ITEM;
  UINT id = 0;                // MENU_ITEM: the command id
  const char* text = nullptr;  // Shift-JIS; MENU_ITEM and MENU_POPUP
  UINT flags = 0;             // initial MF_CHECKED / MF_GRAYED
};

struct AccelEntry {
  UINT key = 0;  // virtual key
  bool ctrl = false, shift = false, alt = false;
  UINT id = 0;  // the command it gives
};

// Registers a template under its resource id (a later one replaces it).
void RegisterMenuResource(int id, std::span<const MenuEntry> entries);
std::span<const MenuEntry> FindMenuResource(int id);  // empty when unknown
void RegisterAccelResource(int id, std::span<const AccelEntry> entries);
std::span<const AccelEntry> FindAccelResource(int id);

// Problems of a template, one line each: popups not closed or closed twice,
// items without text, command ids used twice, ids a handler needs but the
// template lacks. Empty when sound.
std::vector<std::string> CheckMenuTemplate(std::span<const MenuEntry> entries, std::span<const UINT> handledIds = {});

// ---- Item state --------------------------------------------------------------------------
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MENU_NOT_FOUND = 0xFFFFFFFF;

// The command of the standard "exit" item: the frame asks itself to close.
inline constexpr UINT CM_EXIT = 24310;

// WM_ENTERIDLE while a menu is open (wParam MSGF_MENU, lParam the popup).
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr WPARAM MSGF_MENU = 2;
inline constexpr UINT WM_INITMENU = 0x0116;

class TMenu {
 public:
  struct Item {
    UINT id = 0;
    std::string text;  // Shift-JIS, with '&' and '\t' as written
    UINT state = 0;    // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    std::unique_ptr<TMenu> popup;
  };
  TMenu() = default;
  // Builds the menu of a template (the whole table is the bar or popup).
  explicit TMenu(std::span<const MenuEntry> entries);
  // The registered template of a resource id (an empty menu when unknown).
  static std::unique_ptr<TMenu> FromResource(int id);

  int GetMenuItemCount() const { return int(items_.size()); }
  Item* ItemAt(int pos);
  const Item* ItemAt(int pos) const;
  Item* FindCommand(UINT id);  // searched at any depth
  TMenu* GetSubMenu(int pos);
  // Returns the previous state (MENU_NOT_FOUND when there is no such item).
  UINT CheckMenuItem(UINT item, UINT check);    // MF_CHECKED / MF_UNCHECKED, MF_BYPOSITION
  UINT EnableMenuItem(UINT item, UINT enable);  // MF_GRAYED / MF_ENABLED, MF_BYPOSITION
  UINT GetMenuState(UINT item, UINT flags = MF_BYCOMMAND) const;
  void AppendMenu(UINT flags, UINT id, const char* text);
  std::vector<Item>& Items() { return items_; }
  const std::vector<Item>& Items() const { return items_; }
  // The item whose mnemonic ('&' letter) is key (upper-case ASCII), or -1.
  int FindMnemonic(UINT key) const;

 private:
  const Item* Locate(UINT item, UINT flags) const;
  std::vector<Item> items_;
};

// Asked for each item of a popup about to open, through the frame to its
// client and the application: Enable and SetCheck set the item's state.
class TCommandEnabler {
 public:
  enum { Unchecked = 0, Checked = 1 };
  explicit TCommandEnabler(UINT id) : id_(id) {}
  virtual ~TCommandEnabler() = default;
  UINT GetId() const { return id_; }
  virtual void Enable(bool enable = true) {
    enabled_ = enable;
    handled_ = true;
  }
  virtual void SetCheck(int state) {
    checked_ = state == Checked;
    checkSet_ = true;
  }
  bool GetHandled() const { return handled_; }
  bool CheckWasSet() const { return checkSet_; }
  bool IsEnabled() const { return enabled_; }
  bool IsChecked() const { return checked_; }

 private:
  UINT id_;
  bool enabled_ = true;
  bool checked_ = false;
  bool checkSet_ = false;
  bool handled_ = false;
};
