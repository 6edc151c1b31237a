// The march phase: the independents' corps march first, then every clan's in
// turn order, each castle that receives attackers is fought over at once, and
// afterwards the corps lent to other clans go home.
#include <cstdio>
#include <cstring>
#include <utility>

#include "flow/command.h"
#include "season/season_flow.h"
#include "season/season_show.h"
#include "ui/message.h"
#include "ui/sound.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

namespace {

constexpr uint8_t BATTLE_FOUGHT = 1;  // S byte 40 after a battle of this phase
constexpr int MAP_NOTICE = 2;         // map colour code of a province with a notice
constexpr int MAP_PLAIN_CODE = 4;

// The corps leaves its garrison slot at home and joins the target's attackers.
// A corps that is not in its home garrison, or a target whose three attacker
// slots are taken, leaves everything as it was (false): the corps stays home.
bool march_out(uint16_t corps, uint16_t target) {
  const uint16_t home = G[corps].castle;
  if (!valid_castle(home) || !valid_castle(target)) return false;
  const uint16_t slot = siro_gund(corps);
  if (slot == NONE16 || S[target].attackers[CASTLE_SLOTS - 1] != NONE16) return false;
  S[home].garrison[slot] = NONE16;
  S[target].attackers[CASTLE_SLOTS - 1] = corps;
  siro_gund_sort(home);
  siro_gund_sort(target);
  return true;
}

void clear_order(uint16_t corps) {
  G[corps].flags &= uint8_t(~GF_ACTED);
  G[corps].target = NONE16;
}

// The 12-byte name of a corps' leader.
const char* leader_name(uint16_t corps) {
  const uint16_t leader = G[corps].members[0];
  return valid_general(leader) ? B[leader].family : "";
}

// The clan's strongest castle (level and defence, the lower index on a tie) with
// a free third garrison slot; NONE16 none.
uint16_t strongest_with_room(uint8_t clan) {
  uint16_t found = NONE16;
  int best = -1;
  for (uint16_t j = 0; j < SIRO_MAX; ++j) {
    if (S[j].owner != clan || S[j].garrison[2] != NONE16) continue;
    const int worth = S[j].level + S[j].defence;
    if (worth > best) {
      best = worth;
      found = j;
    }
  }
  return found;
}

// Where a lent corps of `home_clan`, held by `borrower`, goes home: first the
// home clan's castle with a free third garrison slot that is linked first from
// the borrower's castle of highest index; else the home clan's strongest such
// castle (level and defence, the lower index on a tie). NONE16: none.
uint16_t home_castle_for(uint8_t borrower, uint8_t home_clan) {
  uint16_t found = NONE16;
  for (uint16_t j = 0; j < SIRO_MAX; ++j) {
    if (S[j].owner != borrower) continue;
    for (uint16_t link : S[j].links) {
      const uint16_t t = siro_numb(link);
      if (!valid_castle(t) || S[t].owner != home_clan || S[t].garrison[2] != NONE16) continue;
      found = t;
      break;
    }
  }
  return found != NONE16 ? found : strongest_with_room(home_clan);
}

}  // namespace

void SeasonFlow::phase_7() {
  if (GAME_END != 1) return;
  season_show::music(MUSIC_BATTLE);
  PHASE = 6;
  SCREEN_MODE = 0;
  season_show::year();
  MSG_HEAD[0] = '\0';
  DAIMYO = USR;
  siro_stat0_set(USR);
  for (SIRO_DATA& s : S) s.move_cost = 0;

  for (uint16_t corps : DOKU_JUN)
    if (valid_corps(corps) && (G[corps].flags & GF_ACTED)) phase_70(corps);
  for (uint8_t clan : DAIM_JUN)
    if (clan_alive(clan)) phase_71(clan);
  // Tested after all marches: a clan destroyed in this phase lends nothing back.
  for (uint8_t clan : DAIM_JUN)
    if (clan_alive(clan)) phase_72(clan);

  for (GUNDAN_DATA& g : G)
    if (g.members[0] == NONE16) g.home_clan = NONE8;
  siro_stat0_set(USR);
  season_show::message("");
}

void SeasonFlow::MarchBattle(uint16_t castle) {
  phase_8(castle);
  S[castle].move_cost = BATTLE_FOUGHT;
}

void SeasonFlow::phase_70(uint16_t corps) {
  const uint16_t home = G[corps].castle;
  const uint16_t target = G[corps].target;
  if (target == NONE16) return;
  if (!valid_castle(home) || !valid_castle(target)) {
    clear_order(corps);
    return;
  }
  const uint8_t province = siro_to_kuni(home);
  if (!valid_province(province) || K[province].indep_mark == 0) {
    // A band alone.
    clear_order(corps);
    const uint16_t cost = sakusen_hirou(home, target, NONE8);
    if (G[corps].fatigue + cost > 100) return;
    if (!march_out(corps, target)) return;
    G[corps].fatigue = uint8_t(G[corps].fatigue + cost);
    MarchBattle(target);
    return;
  }
  // The whole garrison with the same order marches together.
  const uint16_t garrison[CASTLE_SLOTS] = {S[home].garrison[0], S[home].garrison[1], S[home].garrison[2]};
  for (uint16_t g : garrison) {
    if (!corps_filled(g) || !(G[g].flags & GF_ACTED) || G[g].target != target) continue;
    clear_order(g);
    const uint16_t cost = sakusen_hirou(home, target, NONE8);
    if (G[g].fatigue + cost > 100) continue;
    if (march_out(g, target)) G[g].fatigue = uint8_t(G[g].fatigue + cost);
  }
  siro_gund_sort(home);
  if (S[target].attackers[0] == NONE16) return;
  MarchBattle(target);
}

void SeasonFlow::phase_71(uint8_t clan) {
  siro_stat0_set(clan);
  for (uint16_t corps : D[clan].corps) {
    if (!corps_filled(corps) || G[corps].target == NONE16) continue;
    const uint16_t target = G[corps].target;
    if (!valid_castle(target) || S[target].relation != REL_OTHER) {
      // Own, allied or bound by now: no march.
      G[corps].target = NONE16;
      continue;
    }
    const uint16_t home = G[corps].castle;
    if (!march_out(corps, target)) {
      G[corps].target = NONE16;
      continue;
    }
    const unsigned tired = G[corps].fatigue + sakusen_hirou(home, target, clan);
    G[corps].fatigue = uint8_t(tired < 100 ? tired : 100);
  }
  for (uint16_t castle = 0; castle < SIRO_MAX; ++castle) {
    if (S[castle].attackers[0] == NONE16) continue;
    const bool players = USR != NONE8 && S[castle].owner == USR;
    if (players) siro_stat0_set(USR);
    MarchBattle(castle);
    if (players) siro_stat0_set(clan);
  }
}

void SeasonFlow::LentCorpsNotice(uint16_t castle, const char* text) {
  const uint8_t province = siro_to_kuni(castle);
  auto put = [province](int code) {
    if (CommandScreen.kuni_put && valid_province(province)) CommandScreen.kuni_put(province, code);
  };
  put(MAP_NOTICE);
  season_show::effect(VBEEP_ERROR);
  season_show::message(text);
  season_show::wait(NOTICE_WAIT);
  season_show::message("");
  put(MAP_PLAIN_CODE);
}

void SeasonFlow::phase_72(uint8_t clan) {
  for (uint16_t& entry : D[clan].corps) {
    const uint16_t corps = entry;
    if (!corps_filled(corps) || G[corps].home_clan == NONE8) continue;
    const uint8_t home_clan = G[corps].home_clan;
    const uint16_t left = G[corps].castle;
    char text[160];
    const uint16_t home = valid_clan(home_clan) ? home_castle_for(clan, home_clan) : NONE16;
    const uint16_t h = home == NONE16 ? NONE16 : emp_gund(home_clan);
    const uint16_t pos = home == NONE16 ? NONE16 : daim_gund(home_clan, NONE16);
    if (home == NONE16 || h == NONE16 || pos == NONE16) {
      // Nowhere to go: the corps is the borrower's for good, in a castle of the
      // borrower. It came to the castle of the borrower's head, who may serve in
      // another clan's castle; with no room in any castle of the borrower it stays
      // lent, and tries again at the next march.
      if (valid_castle(left) && S[left].owner != clan) {
        const uint16_t own = strongest_with_room(clan);
        if (own == NONE16 || !gundan_move(corps, left, own)) continue;
      }
      G[corps].home_clan = NONE8;
      if (clan == USR) {
        std::snprintf(text, sizeof text, "%12s軍団は、当家の軍団になりました", leader_name(corps));
        LentCorpsNotice(G[corps].castle, text);
      }
      continue;
    }
    D[home_clan].corps[pos] = h;
    entry = NONE16;
    if (valid_castle(left)) {
      const uint16_t slot = siro_gund(corps);
      if (slot != NONE16) S[left].garrison[slot] = NONE16;
      siro_gund_sort(left);
    }
    S[home].garrison[2] = h;
    siro_gund_sort(home);
    G[corps].castle = home;
    G[corps].home_clan = NONE8;
    std::swap(G[corps], G[h]);
    for (uint16_t g : G[h].members)
      if (valid_general(g)) B[g].corps = h;

    if (clan == USR) {
      char family[7] = {};
      const uint16_t head = D[home_clan].head;
      if (valid_general(head)) std::memcpy(family, B[head].family, 6);
      std::snprintf(text, sizeof text, "%12s軍団は、%6s家に戻りました", leader_name(h), family);
      LentCorpsNotice(left, text);
    }
    if (home_clan == USR) {
      std::snprintf(text, sizeof text, "%12s軍団は、当家に戻りました", leader_name(h));
      LentCorpsNotice(left, text);
    }
  }
}
