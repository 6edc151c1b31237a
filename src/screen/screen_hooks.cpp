/*
 * Defines the shared hook table, empty at first, and the castle map's starting size.
 */
#include "screen/screen_hooks.h"

ScreenHooks ScreenHook;
int32_t SubMapWSize = 4738;
int32_t SubMapHSize = 3522;
