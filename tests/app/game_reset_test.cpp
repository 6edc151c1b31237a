// One call puts the whole game back as at program start: every part of the
// game registers the reset of its own state, and a test that sets up its
// world after reset_game_state() inherits nothing from the test before it.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/palette_layout.h"
#include "battle/battle_state.h"
#include "flow/command.h"
#include "flow/main_steps.h"
#include "screen/castlemap_list.h"
#include "screen/command_palette.h"
#include "screen/province_palette.h"
#include "season/season_rules.h"
#include "ui/message.h"
#include "ui/r7bitmap.h"
#include "world/file_access.h"
#include "world/queries.h"
#include "world/tables.h"

namespace {

int no_answer(const char*) { return 1; }
int32_t no_read(HFILE, void*, int32_t) { return HFILE_ERROR; }

struct Part {
  const char* name;
  void (*dirty)();    // what a test before might have left behind
  bool (*at_start)();  // the state as the program starts with it
};

const Part kParts[] = {
    {"the world tables", [] { K[3].koku = 900, NENDO = 1570, USR = 4; },
     [] { return K[3].koku == 0 && NENDO == 0 && USR == 0; }},
    {"the battle", [] { K_STATUS = KS_DEF_BEATEN, ATK = 1, DEF = 0, BS[1][3].soldiers = 40, set_battle_error("x"); },
     [] { return K_STATUS == 0 && ATK == 0 && DEF == 1 && BS[1][3].soldiers == 0 && Error.flag == 0; }},
    {"the command dispatcher", [] { RunCommandNo = 12, CancelOkFlag = 0, DisableCommandFlag = 1; },
     [] { return RunCommandNo == -1 && CancelOkFlag == 1 && DisableCommandFlag == 0; }},
    {"the rules' screen services", [] { rule_screen().ask = no_answer; },
     [] { return rule_screen().ask != nullptr && rule_screen().ask != no_answer; }},
    {"the file calls", [] { file_calls().read = no_read; }, [] { return file_calls().read != no_read; }},
    {"the draws a test laid down", [] { rnd_force({3, 4}); }, [] { return rnd_forced_left() == 0; }},
    {"the main screen's palettes", [] { KuniPalFlag = 1, KuniPalPos = {40, 50}, MainCmdPalViewMode = 1; },
     [] { return KuniPalFlag == 0 && KuniPalPos == TPoint() && MainCmdPalViewMode == 0; }},
    {"the window group", [] { ListPalFlag = 1, BListPalPos = {5, 6}, SubMapRect = TRect(1, 2, 300, 400); },
     [] { return ListPalFlag == 0 && BListPalPos == TPoint() && !RectValid(SubMapRect); }},
    {"the castle map's list rows", [] { LST_TOP = 7, LST[2].id = 55; }, [] { return LST_TOP == 0 && LST[2].id == 0; }},
    {"the message line", [] { std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "見出し"), MsgPalFlag = 1, LEVEL_TILE = 3; },
     [] { return MSG_HEAD[0] == 0 && MsgPalFlag == 0 && LEVEL_TILE == 0; }},
    {"the run flags and the layout", [] { GAME_END = 1, EvPositionNo = 0x11; },
     [] { return GAME_END == 0 && EvPositionNo == 0; }},
};

TEST(GameReset, OneCallPutsEveryPartBackAsAtProgramStart) {
  for (const Part& p : kParts) p.dirty();
  for (const Part& p : kParts) EXPECT_FALSE(p.at_start()) << p.name << ": the case does not change it";
  reset_game_state();
  for (const Part& p : kParts) EXPECT_TRUE(p.at_start()) << p.name;
}

}  // namespace
