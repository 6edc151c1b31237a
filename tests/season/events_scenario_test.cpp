// The seasonal events on the first scenario, decades of seasons in a row:
// whatever strikes, the world stays sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "season/clan_services.h"
#include "season/events_fixture.h"
#include "world/game_folders.h"

namespace {

namespace fs = std::filesystem;

TEST(EventsOnTheScenario, DecadesOfEventsKeepTheWorldSound) {
  const fs::path user = fs::temp_directory_path() / ("orvane_events_" + std::to_string(::getpid()));
  fs::create_directories(user);
  SetFileRoots(ORVANE_GAME_DIR, user);
  reset_game_state();
  GameFileHooks& h = game_file_hooks();
  const GameFileHooks saved = h;
  h.choose_clan = [] {
    for (uint8_t c = 0; c < DAIMYO_MAX && USR == NONE8; ++c)
      if (takes_part(c)) USR = c;
  };
  h.shuffle_ambitions = [] {};
  h.choose_level = [] { GAME_LEVEL = 1; };
  h.clock_seconds = [] { return uint32_t(77); };
  load_data_sub(11);
  evt::install();
  ASSERT_TRUE(tw::world_consistent());
  // Every second year from the scenario's start to 1600 gets its four seasons,
  // so the dated events (sect uprisings, foreign ships, the shogun) all come round.
  for (uint16_t year = NENDO; year <= 1600; year = uint16_t(year + 2)) {
    for (uint8_t season = 0; season < 4; ++season) {
      NENDO = year;
      KISETU = season;
      BUSYO_HEISI_MAX = uint16_t(std::min(500, 100 + 5 * std::max(0, year - 1540)));
      run_season_events();
      ASSERT_TRUE(tw::world_consistent()) << year << " season " << int(season);
    }
  }
  EXPECT_FALSE(st::messages().empty());
  h = saved;
  event_hooks() = EventHooks{};
  CommandScreen = CommandScreenHooks{};
  fs::remove_all(user);
}

}  // namespace
