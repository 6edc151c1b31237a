// What the game's windows kit takes from the main window of the game. The
// application fills these in when it builds its main client; until then they
// are null and the kit does without (no sequencer to pause, no background,
// the default 16 px face, no sound).
#pragma once

#include "platform/geometry.h"

class TWindow;
class TPalette;
class TFont;
class TDC;
class BitMap8;
class R7Command;

// The main client window: parent of the palettes, questions and waits.
extern TWindow* MainWin;
// The game's one 256-colour palette.
extern TPalette* GlobalPalette;
// The fixed-pitch 16 px face of the palettes and questions.
extern TFont* GSFont;
// The shared background of popups and dialogs.
extern BitMap8* CommonBg;
// The main client's step sequencer.
extern R7Command* MainSequencer;
// The sound effect request of the sound layer (effect number).
extern void (*PlayVbeep)(int n);

// GSFont, or the 16 px fixed face while there is none.
const TFont& GameFont();
// Selects GlobalPalette into the DC and realises it (nothing without one).
void RealizeGlobalPalette(TDC& dc);
// CommonBg at 1:1 over the rectangle (a window's client), with the palette
// realised; only the palette without CommonBg.
void DisplayCommonBg(TDC& dc, const TRect& r);
