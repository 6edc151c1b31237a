// The keys the SDL window delivers to the game: a table from SDL's key codes
// to the game's virtual keys. Every key a window of the game handles has its
// row; a key without one never reaches the game.
#pragma once
#include <cstdint>
#include <span>

#include "platform/messages.h"

struct SdlKeyRow {
  int32_t sdl;  // SDL's key code (SDL_Keycode)
  UINT vk;      // the game's virtual key
};

// The whole table: letters, digits, F1..F12, then the named keys.
std::span<const SdlKeyRow> SdlKeyTable();
// The game's virtual key of an SDL key code; 0 for a key the game does not take.
UINT GameKeyOf(int32_t sdlKey);
// SDL's key code of SDL's own name of a key ("PageUp", "Keypad Enter", "A");
// 0 for a name SDL does not know.
int32_t SdlKeyNamed(const char* name);
