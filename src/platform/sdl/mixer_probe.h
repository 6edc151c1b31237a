// Checks that a music or effect file plays through the SDL mixer (MIDI through FluidSynth),
// on the silent audio driver: open the mixer, load the file, start it, let it run a moment,
// stop it. Used by the tests of the generated sound files.
#pragma once
#include <string>

// The General MIDI sound bank the game's music is played with.
extern const char* const kGmSoundFont;

// True when the file loads and is still playing after a short while; otherwise false with
// the reason in error. Files ending in .MID/.MIDI (any case) play as music, others as effects.
bool ProbePlayback(const std::string& path, std::string& error);
