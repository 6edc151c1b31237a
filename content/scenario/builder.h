// The scenario builder's working state, shared by its steps: the frame of the land
// (frame.cpp), the people and their corps (people.cpp), and the clans' standing, bonds and
// schedules (standing.cpp). Every step writes the live world tables through the world's own
// update helpers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scenario/names.h"
#include "scenario/plans.h"
#include "rng.h"
#include "world/tables.h"

namespace content::scenario {

// Soldiers (units of 10) one general may lead in a year.
uint16_t heisi_max(int year);

struct Person {
  std::string family, given;  // 6-byte fields
  uint8_t age = 30, vigour = 60;
  uint8_t war = 50, intel = 50, politics = 50, loyalty = 80, stipend = 10;
  uint16_t soldiers = 0, guns = 0;
  uint8_t status = 0;
  uint8_t appear_year = NONE8, province = NONE8, clan = NONE8;
};

class Builder {
 public:
  explicit Builder(const Plan& plan);
  void build();  // the whole scenario, into the live tables and game state

  // ---- frame.cpp
  void lay_land();        // provinces and castles as the country is drawn, developed to the year
  void share_castles();   // owners of the castles: houses, small clans, independents, temples
  // ---- people.cpp
  uint16_t add_general(const Person& p, uint16_t record = NONE16);
  Person warrior(uint8_t clan, int tier);  // a retainer of the clan (255: an independent)
  uint16_t add_corps(uint8_t clan, uint16_t castle, const std::vector<uint16_t>& members);
  void raise_clans();       // heads, families, retainers and corps of every living clan
  std::vector<uint16_t> raise_family(uint8_t clan, const std::string& family);  // heirs of age
  void field_corps(uint8_t clan, int count, const std::vector<uint16_t>& castles, const std::vector<uint16_t>& heirs);
  void arm_clan(uint8_t clan);
  void raise_bands();       // the independents and the temple bands
  void raise_roles();       // the sect leader, the shogun's party, the uprising leaders
  void raise_waiting();     // heirs of fallen houses, generals still to come
  void fill_models();       // every remaining record a named general out of play
  // ---- standing.cpp
  void settle_levels();     // kokudaka, controlling clans and clan levels from the land
  void settle_standing();   // prestige, titles, money, command points
  void bind_clans();        // relations, alliances, vassals, home and ambition provinces
  void schedule();          // renamings and rebuildings
  void set_state();         // the game-state block
  uint8_t largest() const;  // the living clan of the greatest kokudaka, the first on a tie

  const Plan& plan;
  const int year;  // the first year played
  Rng rng;
  Names names;
  uint16_t next_general = 0;
  static constexpr uint8_t kSmall = 255, kAbsent = 254;
  std::array<uint8_t, DAIMYO_MAX> house_of{};  // house number of a clan, kSmall, or kAbsent
  bool living(int clan) const { return house_of[size_t(clan)] != kAbsent; }
  std::vector<uint16_t> band_castles;     // castles of independent bands
  std::vector<uint16_t> temple_castles;   // castles of dormant temple bands
  std::vector<Bond> vassals;              // local lords who serve a great house
  struct YoungHeir {
    uint16_t general;
    uint16_t year;  // the year he may take his formal name
  };
  std::vector<YoungHeir> young_heirs;
  std::array<bool, BUSYO_MAX> written{};  // general records already made
};

}  // namespace content::scenario
