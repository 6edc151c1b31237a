// The game-end checks after the march phase: the player's clan destroyed, the
// country unified, the last year run out; and the court's appointments of
// regents and retired regents, the player's with the offer to stop there.
#include "season/game_end.h"

#include <cstdio>
#include <cstring>

#include "flow/command.h"
#include "season/season_flow.h"
#include "season/season_show.h"
#include "ui/message.h"
#include "ui/sound.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

namespace {

// Decides after the march phase whether the game is over, and grants the court's two titles on the
// way. SeasonFlow::end_check runs the separate checks in a fixed order, and GAME_END carries the
// result between them: EndGame sets it to 0, and the later groups run only while it is still 1.
// The title checks rest on kanpaku_ok and daim_koku_sum, which weigh a clan together with its
// direct vassals.
constexpr uint8_t STATUS_SPECIAL = 2;
constexpr uint8_t STATUS_DORMANT = 9;

void wait_ms(int ms) {
  if (season_hooks().wait_ms) season_hooks().wait_ms(ms);
}

void daimyo_wind() {
  if (CommandScreen.disp_daimyo_wind) CommandScreen.disp_daimyo_wind();
}

const char* head_name(uint8_t clan) {
  const uint16_t head = D[clan].head;
  return valid_general(head) ? B[head].family : "";
}

// partners and partner_kind are parallel arrays, so both must match in the same slot. An invalid
// owner, such as that of an independent castle, is never a vassal.
bool vassal_of(uint8_t clan, uint8_t other) {
  if (!valid_clan(clan) || !valid_clan(other)) return false;
  for (int i = 0; i < PARTNERS_MAX; ++i)
    if (D[clan].partners[i] == other && D[clan].partner_kind[i] == PARTNER_VASSAL) return true;
  return false;
}

// Looks only at corps standing in a castle garrison.
bool special_band_left() {
  for (const SIRO_DATA& s : S)
    for (uint16_t c : s.garrison) {
      if (!corps_filled(c)) continue;
      for (uint16_t g : G[c].members)
        if (valid_general(g) && (B[g].status == STATUS_SPECIAL || B[g].status == STATUS_DORMANT)) return true;
    }
  return false;
}

}  // namespace

// Adds direct vassals only; a vassal's own vassals are not followed.
uint32_t daim_koku_sum(uint8_t clan) {
  if (!valid_clan(clan)) return 0;
  setd_a_koku(clan);
  uint32_t sum = D[clan].koku;
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    const uint8_t p = D[clan].partners[i];
    if (!valid_clan(p) || D[clan].partner_kind[i] != PARTNER_VASSAL) continue;
    setd_a_koku(p);
    sum += D[p].koku;
  }
  return sum;
}

bool kanpaku_ok(uint8_t clan) {
  if (!clan_alive(clan)) return false;
  if (sihai_ritu(CAPITAL_PROVINCE, clan) < 80) return false;
  bool allows30 = false, has30 = false;
  for (const SIRO_DATA& s : S) {
    if (s.owner != clan) continue;
    if (s.level_max >= 30) allows30 = true;
    if (s.level >= 30) has30 = true;
  }
  // A clan that owns a castle able to reach level 30 must have one at 30 or more. A clan with no
  // such castle is excused.
  if (allows30 && !has30) return false;
  const DAIMYO_DATA& d = D[clan];
  if (d.prestige < 18 || d.level != 5) return false;
  const uint32_t sum = daim_koku_sum(clan);
  // Prestige counts as 500 each: at 18 it brings 9000, so the sum must be above 11000.
  if (sum + uint32_t(d.prestige) * 500 <= 20000) return false;
  uint32_t rival = 0;
  for (int c = 0; c < DAIMYO_MAX; ++c) {
    if (c == clan || !clan_alive(c)) continue;
    const uint32_t other = daim_koku_sum(uint8_t(c));
    if (other > rival) rival = other;
  }
  // Rivals are also counted with their vassals, and the clan's own vassals are among those
  // compared. A strongest rival of 4000 calls for 12000; with no rival left the test passes.
  return sum >= 3 * rival;
}

bool country_unified(uint8_t clan) {
  for (const SIRO_DATA& s : S)
    if (s.owner != clan && !vassal_of(clan, s.owner)) return false;
  return true;
}

void SeasonFlow::end_check() {
  if (GAME_END != 1) return;
  stop_music();
  music_init();
  PumpMessages();
  if (valid_clan(USR) && valid_general(D[USR].head)) std::memcpy(playerFamily_, B[D[USR].head].family, 6);
  end_check1();
  end_check3();
  // The retired title is tested before any regent is named, so a clan cannot gain both titles in
  // one pass.
  if (GAME_END == 1) {
    end_check5();
    end_check2();
    if (GAME_END == 1) {
      end_check6();
      end_check4();
    }
  }
  if (endingShown_) {
    CloseGameScreen();
    MainCmd.Reset();
    endingShown_ = 0;
  }
}

// Does not close anything itself; endingShown_ tells end_check to close the screen and reset
// MainCmd once the checks are done.
void SeasonFlow::EndGame() {
  GAME_END = 0;
  SYSTEM_END = 0;
  endingShown_ = 1;
}

void SeasonFlow::end_check1() {
  if (gundan_su(USR) != 0) return;
  // A head already gone leaves the family name last seen.
  std::snprintf(MBUFF, sizeof MBUFF, "%6s家は、滅亡しました", playerFamily_);
  CloseGameScreen();
  RunEnding(ENDING_FALL);
  SCREEN_MODE = 0;
  EndGame();
}

void SeasonFlow::end_check2() {
  if (NINMEI != 0 || !kanpaku_ok(USR)) return;
  MSG_HEAD[0] = '\0';
  choutei_msg();
  // Granted before the player is asked, so it stays if play goes on. NINMEI then prevents a second
  // offer.
  D[USR].title = TITLE_KANPAKU;
  if (kanpaku_ninmei() == 1) ending(0);
  NINMEI = 1;
}

void SeasonFlow::end_check3() {
  if (!valid_clan(USR) || !country_unified(USR)) return;
  MSG_HEAD[0] = '\0';
  choutei_msg();
  orvane_velt();
  ending(1);
}

void SeasonFlow::end_check4() {
  // Holds in the winter before NENDO_END: with an end year of 1600, the winter of 1599.
  if (KISETU != 3 || NENDO + 1 < NENDO_END) return;
  CloseGameScreen();
  RunEnding(ENDING_TIMEUP);
  SCREEN_MODE = 0;
  EndGame();
}

void SeasonFlow::end_check5() {
  // One such general in a garrison holds back the title for every clan.
  if (special_band_left()) return;
  for (int c = 0; c < DAIMYO_MAX; ++c) {
    const uint8_t clan = uint8_t(c);
    if (!clan_alive(clan) || D[clan].title != TITLE_KANPAKU) continue;
    // With prestige 20 worth 10000, the koku sum must exceed 15000.
    if (daim_koku_sum(clan) + uint32_t(D[clan].prestige) * 500 <= 25000) continue;
    MSG_HEAD[0] = '\0';
    if (clan == USR) choutei_msg();
    D[clan].title = TITLE_TAIKOU;
    char text[160];
    std::snprintf(text, sizeof text, "%12sは太閤となりました", head_name(clan));
    season_show::message(text);
    wait_ms(5000);
    daimyo_wind();
  }
}

void SeasonFlow::end_check6() {
  for (int c = 0; c < DAIMYO_MAX; ++c) {
    const uint8_t clan = uint8_t(c);
    // The player is left to end_check2, and the comparison passes over regents and retired regents
    // alike.
    if (clan == USR || !clan_alive(clan) || D[clan].title >= TITLE_KANPAKU) continue;
    if (!kanpaku_ok(clan)) continue;
    MSG_HEAD[0] = '\0';
    season_show::colour(clan, season_show::kByControl);
    char text[160];
    std::snprintf(text, sizeof text, "%12sは関白となりました", head_name(clan));
    season_show::message(text);
    season_show::effect(VBEEP_ANNOUNCE);
    wait_ms(5000);
    season_show::message("");
    season_show::colour(clan, season_show::kPlain);
    D[clan].title = TITLE_KANPAKU;
  }
}

void SeasonFlow::choutei_msg() {
  season_show::colour(USR, season_show::kByControl);
  season_show::message("朝廷から特別な使者が来ました");
  season_show::effect(VBEEP_ANNOUNCE);
  for (int blink = 0; blink < 3; ++blink) {
    wait_ms(400);
    season_show::colour(USR, season_show::kPlain);
    wait_ms(100);
    season_show::colour(USR, season_show::kByControl);
  }
  wait_ms(1000);
  season_show::message("");
  season_show::colour(USR, season_show::kPlain);
}

void SeasonFlow::orvane_velt() {
  CloseGameScreen();
  RunEnding(ENDING_UNIFY);
}

int SeasonFlow::kanpaku_ninmei() {
  ShowGameScreen(false);
  RunEnding(ENDING_KANPAKU);
  ShowGameScreen(true);
  // Turns the answer round: 1 means the player stops here, which makes end_check2 call ending.
  return AskGoOn() ? 0 : 1;
}

void SeasonFlow::ending(int flag) {
  const uint8_t saved = SCREEN_MODE;
  SCREEN_MODE = 0;
  // Flag 1 comes from unification, whose ending orvane_velt has already run, so nothing more is
  // played.
  if (flag == 0) {
    CloseGameScreen();
    RunEnding(ENDING_HISTORY);
  }
  SCREEN_MODE = saved;
  EndGame();
}
