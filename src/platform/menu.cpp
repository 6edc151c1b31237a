// Menus from templates, their item state, and the check over templates.
#include "platform/menu.h"

#include <map>
#include <set>

namespace {
template <typename Entry>
std::map<int, std::span<const Entry>>& Registry() {
  // Being local, the map is built on first use, so a table can be registered during static
  // initialisation whatever the order of the source files. Each Entry type has its own map, so a
  // menu and an accelerator table may share an id.
  static std::map<int, std::span<const Entry>> r;
  return r;
}

// Builds items from entries[i..] until the MENU_END that closes this level.
void Build(std::vector<TMenu::Item>& out, std::span<const MenuEntry> entries, size_t& i) {
  while (i < entries.size()) {
    // The index is shared by all levels and moves on before the switch, so a nested call starts at
    // the popup's first entry and leaves i just past its end. With popup, item, end, item, the
    // outer level takes entry 0, the nested one takes 1 and 2, and the outer goes on at 3. If the
    // table runs out, every open level simply ends.
    const MenuEntry& e = entries[i++];
    TMenu::Item item;
    switch (e.kind) {
      case MENU_END: return;
      case MENU_SEPARATOR: item.state = MF_SEPARATOR; break;
      case MENU_POPUP:
        item.text = e.text ? e.text : "";
        // A check flag on a popup entry is dropped; only the two greying bits are taken over.
        item.state = MF_POPUP | (e.flags & (MF_GRAYED | MF_DISABLED));
        item.popup = std::make_unique<TMenu>();
        Build(item.popup->Items(), entries, i);
        break;
      case MENU_ITEM:
        item.id = e.id;
        item.text = e.text ? e.text : "";
        item.state = e.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        break;
    }
    // An item owns its popup through a unique_ptr, so it can be moved but not copied.
    out.push_back(std::move(item));
  }
}

UINT Upper(UINT c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
}  // namespace

// Only the span is stored, so the table itself must outlive its registration. A TMenu built from
// it copies the texts and no longer needs it.
void RegisterMenuResource(int id, std::span<const MenuEntry> entries) { Registry<MenuEntry>()[id] = entries; }

std::span<const MenuEntry> FindMenuResource(int id) {
  auto& r = Registry<MenuEntry>();
  auto it = r.find(id);
  return it == r.end() ? std::span<const MenuEntry>{} : it->second;
}

void RegisterAccelResource(int id, std::span<const AccelEntry> entries) { Registry<AccelEntry>()[id] = entries; }

std::span<const AccelEntry> FindAccelResource(int id) {
  auto& r = Registry<AccelEntry>();
  auto it = r.find(id);
  return it == r.end() ? std::span<const AccelEntry>{} : it->second;
}

TMenu::TMenu(std::span<const MenuEntry> entries) {
  size_t i = 0;
  while (i < entries.size()) Build(items_, entries, i);  // a stray MENU_END at the top is skipped
}

std::unique_ptr<TMenu> TMenu::FromResource(int id) { return std::make_unique<TMenu>(FindMenuResource(id)); }

// The pointer leads into the vector: adding items to this menu may invalidate it.
TMenu::Item* TMenu::ItemAt(int pos) { return pos >= 0 && pos < int(items_.size()) ? &items_[size_t(pos)] : nullptr; }
const TMenu::Item* TMenu::ItemAt(int pos) const {
  return pos >= 0 && pos < int(items_.size()) ? &items_[size_t(pos)] : nullptr;
}

// The search goes depth first in item order, and the first match wins. Popups and separators are
// passed over because Build leaves their id at 0, which a search for command 0 would otherwise
// hit.
TMenu::Item* TMenu::FindCommand(UINT id) {
  for (Item& item : items_) {
    if (!(item.state & (MF_POPUP | MF_SEPARATOR)) && item.id == id) return &item;
    if (item.popup)
      if (Item* found = item.popup->FindCommand(id)) return found;
  }
  return nullptr;
}

TMenu* TMenu::GetSubMenu(int pos) {
  Item* item = ItemAt(pos);
  return item ? item->popup.get() : nullptr;
}

// By position, only this menu's own items count; by command, nested popups are searched too. The
// cast is harmless because FindCommand changes nothing.
const TMenu::Item* TMenu::Locate(UINT item, UINT flags) const {
  if (flags & MF_BYPOSITION) return ItemAt(int(item));
  return const_cast<TMenu*>(this)->FindCommand(item);
}

UINT TMenu::GetMenuState(UINT item, UINT flags) const {
  const Item* it = Locate(item, flags);
  return it ? it->state : MENU_NOT_FOUND;
}

// The check argument carries both the new state and the way to look the item up; the mask keeps
// MF_BYPOSITION out of the stored state. Unchecking an item with state 0x0009 returns 0x0008 and
// leaves 0x0001.
UINT TMenu::CheckMenuItem(UINT item, UINT check) {
  auto* it = const_cast<Item*>(Locate(item, check));
  if (!it) return MENU_NOT_FOUND;
  const UINT old = it->state & MF_CHECKED;
  it->state = (it->state & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

UINT TMenu::EnableMenuItem(UINT item, UINT enable) {
  auto* it = const_cast<Item*>(Locate(item, enable));
  if (!it) return MENU_NOT_FOUND;
  const UINT old = it->state & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together: an item with state 0x000A given MF_GRAYED returns 0x0002 and
  // becomes 0x0009, losing MF_DISABLED and keeping its check.
  it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

void TMenu::AppendMenu(UINT flags, UINT id, const char* text) {
  Item item;
  item.id = id;
  item.text = text ? text : "";
  // MF_POPUP is masked out, since an item appended here has no popup to open.
  item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
  items_.push_back(std::move(item));
}

int TMenu::FindMnemonic(UINT key) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    const std::string& t = items_[i].text;
    for (size_t k = 0; k + 1 < t.size(); ++k) {
      if (uint8_t(t[k]) >= 0x80 && k + 1 < t.size() && ((uint8_t(t[k]) >= 0x81 && uint8_t(t[k]) <= 0x9F) ||
                                                         (uint8_t(t[k]) >= 0xE0 && uint8_t(t[k]) <= 0xFC))) {
        ++k;  // the second byte of a double-byte character is never a '&'
        continue;
      }
      if (t[k] == '&' && t[k + 1] != '&') {
        if (Upper(uint8_t(t[k + 1])) == Upper(key)) return int(i);
        break;
      }
    }
  }
  return -1;
}

std::vector<std::string> CheckMenuTemplate(std::span<const MenuEntry> entries, std::span<const UINT> handledIds) {
  std::vector<std::string> problems;
  std::set<UINT> ids;
  int depth = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& e = entries[i];
    const std::string at = "entry " + std::to_string(i) + ": ";
    switch (e.kind) {
      case MENU_POPUP:
        ++depth;
        if (!e.text || !*e.text) problems.push_back(at + "a popup without text");
        break;
      case MENU_END:
        if (--depth < 0) {
          problems.push_back(at + "an end without its popup");
          // Back to 0, so that one stray end is reported once and later popups still balance. For
          // end, popup, end, only the first entry is a problem.
          depth = 0;
        }
        break;
      case MENU_ITEM:
        if (!e.text || !*e.text) problems.push_back(at + "an item without text");
        if (!ids.insert(e.id).second) problems.push_back(at + "command " + std::to_string(e.id) + " used twice");
        break;
      case MENU_SEPARATOR: break;
    }
  }
  if (depth > 0) problems.push_back(std::to_string(depth) + " popup(s) not closed");
  for (UINT id : handledIds)
    if (!ids.count(id)) problems.push_back("command " + std::to_string(id) + " has a handler but no item");
  return problems;
}
