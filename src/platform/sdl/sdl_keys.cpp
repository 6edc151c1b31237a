// The SDL key table.
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace {
// Builds one flat table of key pairs at compile time and searches it row by row. MakeTable appends
// these rows after the computed ranges, and GameKeyOf returns the first match. Several SDL keys
// may share a virtual key, as both Enter keys do, so going back from a virtual key is ambiguous.
constexpr SdlKeyRow kNamed[] = {
    {SDLK_RETURN, VK_RETURN},   {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},     {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},
    {SDLK_LEFT, VK_LEFT},       {SDLK_RIGHT, VK_RIGHT},     {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},       {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_HOME, VK_HOME},       {SDLK_END, VK_END},         {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},   {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
};
// These counts size the table: 26 + 10 + 12 and the 22 named rows make 70.
constexpr int kLetters = 26, kDigits = 10, kFunctionKeys = 12;
using Table = std::array<SdlKeyRow, kLetters + kDigits + kFunctionKeys + std::size(kNamed)>;

constexpr Table MakeTable() {
  Table t{};
  size_t n = 0;
  // SDL's letter codes are lowercase ASCII, virtual keys uppercase: i = 2 pairs SDLK_c with 'C'.
  for (int i = 0; i < kLetters; ++i) t[n++] = {SDLK_a + i, UINT('A' + i)};
  for (int i = 0; i < kDigits; ++i) t[n++] = {SDLK_0 + i, UINT('0' + i)};
  // SDL's F1..F12 are consecutive codes, as the game's are.
  static_assert(SDLK_F12 - SDLK_F1 == kFunctionKeys - 1);
  for (int i = 0; i < kFunctionKeys; ++i) t[n++] = {SDLK_F1 + i, VK_F1 + UINT(i)};
  for (const SdlKeyRow& r : kNamed) t[n++] = r;
  return t;
}
// Being constexpr, a row written past the end stops the build.
constexpr Table kTable = MakeTable();
}  // namespace

// The span views static storage, so it stays valid.
std::span<const SdlKeyRow> SdlKeyTable() { return kTable; }

UINT GameKeyOf(int32_t sdlKey) {
  const auto it = std::find_if(kTable.begin(), kTable.end(), [sdlKey](const SdlKeyRow& r) { return r.sdl == sdlKey; });
  return it == kTable.end() ? 0 : it->vk;
}

int32_t SdlKeyNamed(const char* name) { return SDL_GetKeyFromName(name); }
