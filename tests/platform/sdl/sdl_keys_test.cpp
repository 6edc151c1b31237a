// The keys of the SDL window: SDL's keys reach the game as its virtual keys,
// keys no window takes reach it as nothing, and every virtual key the game's
// source names has its row in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/sdl/sdl_keys.h"

namespace fs = std::filesystem;

namespace {

TEST(SdlKeys, SdlsKeysReachTheGameAsItsVirtualKeys) {
  struct Case {
    const char* sdlName;  // SDL's own name of the key
    UINT vk;              // what the game receives (0: nothing)
  };
  const Case cases[] = {
      {"PageUp", VK_PRIOR},      {"PageDown", VK_NEXT},     {"Home", VK_HOME},         {"End", VK_END},
      {"Insert", VK_INSERT},     {"Delete", VK_DELETE},     {"Return", VK_RETURN},     {"Keypad Enter", VK_RETURN},
      {"Escape", VK_ESCAPE},     {"Space", VK_SPACE},       {"Backspace", VK_BACK},    {"Tab", VK_TAB},
      {"Left", VK_LEFT},         {"Right", VK_RIGHT},       {"Up", VK_UP},             {"Down", VK_DOWN},
      {"Left Shift", VK_SHIFT},  {"Right Shift", VK_SHIFT}, {"Left Ctrl", VK_CONTROL}, {"Right Ctrl", VK_CONTROL},
      {"Left Alt", VK_MENU},     {"Right Alt", VK_MENU},    {"A", 'A'},                {"H", 'H'},
      {"Z", 'Z'},                {"0", '0'},                {"9", '9'},                {"F1", VK_F1},
      {"F4", VK_F4},             {"F10", VK_F10},           {"F12", VK_F12},
      // Keys no window of the game takes.
      {"F13", 0},                {"CapsLock", 0},           {"PrintScreen", 0},        {"Keypad 5", 0},
      {"Pause", 0},
  };
  for (const Case& c : cases) {
    const int32_t code = SdlKeyNamed(c.sdlName);
    EXPECT_NE(code, 0) << c.sdlName << " is no key of SDL's";
    EXPECT_EQ(GameKeyOf(code), c.vk) << c.sdlName;
  }
  EXPECT_EQ(SdlKeyNamed("No Such Key"), 0);
  EXPECT_EQ(GameKeyOf(0), 0u);
  // One row a key: a second row of the same SDL code would never be read.
  std::set<int32_t> codes;
  for (const SdlKeyRow& r : SdlKeyTable()) EXPECT_TRUE(codes.insert(r.sdl).second) << "SDL key " << r.sdl << " twice";
}

// The virtual keys of the game: their values as platform/messages.h defines
// them, and every name of one in the source files under src (the handlers, the
// window kit, the definitions themselves), but for the SDL backend's own table.
struct SourceKeys {
  std::map<std::string, UINT> defined;
  std::set<std::string> named;
  int filesRead = 0;
};

bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

SourceKeys ReadSourceKeys(const fs::path& src) {
  SourceKeys keys;
  std::error_code ec;
  if (!fs::is_directory(src, ec)) return keys;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    const fs::path& p = e.path();
    if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
    if (p.parent_path().filename() == "sdl" && p.parent_path().parent_path().filename() == "platform") continue;
    std::ifstream in(p, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ++keys.filesRead;
    for (size_t at = text.find("VK_"); at != std::string::npos; at = text.find("VK_", at + 3)) {
      if (at > 0 && IsNamePart(text[at - 1])) continue;
      size_t end = at + 3;
      while (end < text.size() && IsNamePart(text[end])) ++end;
      const std::string name = text.substr(at, end - at);
      keys.named.insert(name);
      // A definition: "inline constexpr UINT VK_X = 0x..;".
      static const std::string kDefinition = "inline constexpr UINT ";
      const size_t line = text.rfind('\n', at) + 1;
      if (text.compare(line, kDefinition.size(), kDefinition) == 0 && text.compare(end, 3, " = ") == 0)
        keys.defined[name] = UINT(std::stoul(text.substr(end + 3, 8), nullptr, 0));
    }
  }
  return keys;
}

// The named keys the table does not deliver (or that have no definition).
std::vector<std::string> Undelivered(const SourceKeys& keys, std::span<const SdlKeyRow> table) {
  std::vector<std::string> out;
  for (const std::string& name : keys.named) {
    const auto d = keys.defined.find(name);
    if (d == keys.defined.end())
      out.push_back(name + " (no definition)");
    else if (std::none_of(table.begin(), table.end(), [vk = d->second](const SdlKeyRow& r) { return r.vk == vk; }))
      out.push_back(name);
  }
  return out;
}

TEST(SdlKeys, EveryKeyAWindowOfTheGameHandlesIsInTheTable) {
  const SourceKeys keys = ReadSourceKeys(ORVANE_SOURCE_DIR);
  ASSERT_GT(keys.filesRead, 100) << "the source under " << ORVANE_SOURCE_DIR << " was not read";
  // The help's paging keys are among the names read, each with its value.
  for (const char* name : {"VK_PRIOR", "VK_NEXT", "VK_HOME", "VK_END", "VK_ESCAPE", "VK_F1"})
    EXPECT_TRUE(keys.named.count(name) && keys.defined.count(name)) << name;
  EXPECT_EQ(keys.defined.at("VK_PRIOR"), VK_PRIOR);
  EXPECT_EQ(Undelivered(keys, SdlKeyTable()), std::vector<std::string>{});
  // The letters and digits: the menus' mnemonics and the game's letter keys.
  for (UINT vk : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
    EXPECT_TRUE(std::any_of(SdlKeyTable().begin(), SdlKeyTable().end(), [vk](const SdlKeyRow& r) { return r.vk == vk; }))
        << char(vk);
}

TEST(SdlKeys, TheCheckNamesAKeyTheTableLacks) {
  const SourceKeys keys = ReadSourceKeys(ORVANE_SOURCE_DIR);
  ASSERT_GT(keys.filesRead, 0);
  // A table of one row for each key defined, then the same without Page Up.
  std::vector<SdlKeyRow> every, lacking;
  for (const auto& [name, vk] : keys.defined) {
    every.push_back({int32_t(every.size() + 1), vk});
    if (name != "VK_PRIOR") lacking.push_back(every.back());
  }
  EXPECT_EQ(Undelivered(keys, every), std::vector<std::string>{});
  EXPECT_EQ(Undelivered(keys, lacking), std::vector<std::string>{"VK_PRIOR"});
  // A name without a definition.
  SourceKeys more = keys;
  more.named.insert("VK_NOWHERE");
  EXPECT_EQ(Undelivered(more, every), std::vector<std::string>{"VK_NOWHERE (no definition)"});
  // A folder without sources reads nothing.
  EXPECT_EQ(ReadSourceKeys(fs::path(ORVANE_SOURCE_DIR) / "no such folder").filesRead, 0);
}

}  // namespace
