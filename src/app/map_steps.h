// The two maps between the steps of the game: the country map's click modes
// kept across a load or the battle phase, and both maps brought back to the
// player's province afterwards.
#pragma once
#include <cstdint>

#include "screen/countrymap.h"

struct MapClickModes {
  int32_t left = LCLICK_NONE, right = RCLICK_NONE;
};

// The country map's click modes as they are now (none without the map).
MapClickModes KeepMapClickModes();
// The kept modes put back into the country map, when it exists.
void PutBackMapClickModes(const MapClickModes& kept);
// The castles' relation marks written for the player, the castle map centred
// on the current province and the country map on the castle map's view.
void CentreMapsForPlayer();
