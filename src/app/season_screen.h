// The season loop's view of the main screen: the year, clan and province
// palettes and the province colouring of the country map.
#pragma once

// Points the season loop's screen services at the main screen's windows.
void connect_season_screen();
