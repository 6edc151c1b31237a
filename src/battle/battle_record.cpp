/*
 * Keeps one global record of the current battle, from its start to the history log.
 * start_battle_record clears it and decides through the mark whether it will be logged, so sides
 * and forces must already be set up. Fallen generals are then added to their side's block, and the
 * final write does nothing unless the mark is set.
 */
#include "battle/battle_record.h"

#include <cstring>

#include "battle/battle_state.h"
#include "world/file_access.h"
#include "world/game_files.h"
#include "world/game_folders.h"
#include "world/queries.h"

namespace {
void start_side(BTL_SIDE& block, const DW_DATA& side) {
  // The zeroed block also supplies the NUL after a name cut by strncpy.
  std::memset(&block, 0, sizeof block);
  std::strncpy(block.name, side.name, sizeof block.name - 1);
  block.soldiers = side.soldiers;
}

bool worth_keeping() {
  const int big = 6 * int(BUSYO_HEISI_MAX);
  if (int16_t(DW[0].soldiers) >= big && int16_t(DW[1].soldiers) >= big) return true;
  const uint8_t clan = DW[0].clan;
  // The zero test guards the division. With 820 soldiers out of 1000 shown the share is 82, which
  // passes the limit of 80.
  if (valid_clan(clan) && D[clan].soldiers_shown != 0 &&
      uint32_t(DW[0].soldiers) * 100u / D[clan].soldiers_shown >= 80u)
    return true;
  for (const auto& side : BS)
    for (const BS_DATA& e : side)
      if (valid_general(e.general) && B[e.general].status == 1) return true;
  return false;
}
}  // namespace

void start_battle_record() {
  BtlHistory& r = BattleHistory;
  std::memset(&r, 0, sizeof r);
  // Seven blanks and the NUL fill the 8 bytes that battle_record_marked compares.
  std::memcpy(r.mark, "       ", 8);
  r.length = BTL_HISTORY_LENGTH;
  // The blank mark is already in place, so a battle without the player is never logged.
  if (K_LEVEL == 0) return;
  if (worth_keeping()) std::memcpy(r.mark, BTL_HISTORY_MARK, 8);
  r.year = NENDO;
  r.era = NENGO;
  r.era_year = NENGO_NENDO;
  r.season = KISETU;
  r.attacker_won = 0;
  start_side(r.attacker, DW[ATK]);
  start_side(r.defender, DW[DEF]);
  r.castle = SIRO;
  if (valid_castle(SIRO)) {
    std::memcpy(r.castle_name, S[SIRO].name, sizeof S[SIRO].name);
    // The copy takes the whole field, so its last byte is forced to NUL.
    r.castle_name[sizeof S[SIRO].name - 1] = 0;
    r.castle_level = S[SIRO].level;
  }
  r.castle_fell = 0;
}

bool battle_record_marked() { return std::memcmp(BattleHistory.mark, BTL_HISTORY_MARK, 8) == 0; }

uint16_t add_dead_busyo(int side, uint16_t general) {
  if (!valid_general(general)) return 0;
  if (B[general].status == 2 || B[general].status == 9) return 0;
  BTL_SIDE& block = side == ATK ? BattleHistory.attacker : BattleHistory.defender;
  if (block.fallen >= BTL_FALLEN_MAX) return 0;
  // The 12 copied bytes leave zeros behind them, which end the name for strcmp.
  char name[20] = {};
  std::memcpy(name, B[general].family, 12);  // family and given name as stored
  // Duplicates are found by name, not by index, so two generals of the same name are entered once.
  for (int i = 0; i < block.fallen; ++i)
    if (std::strcmp(block.fallen_names[i], name) == 0) return 0;
  std::memcpy(block.fallen_names[block.fallen], name, sizeof name);
  block.fallen_names[block.fallen][19] = 0;
  ++block.fallen;
  return 1;
}

void write_battle_record() {
  if (!battle_record_marked()) return;
  const std::vector<uint8_t> bytes = encode_battle_record(BattleHistory);
  add_history(bytes);
}
