// The seasonal events of the clans: rebellions of corps and generals,
// defections of submitted corps, vassals breaking free, fallen houses
// restored and family feuds over the headship.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "season/clan_services.h"
#include "season/events_common.h"
#include "ui/message.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

using namespace ev;

// Makes clans lose corps, castles, vassals or heads in a season, and brings fallen clans back. The
// event functions first draw whether anything happens, then work through clans, corps or generals
// under a Scope. The helpers look for a castle and free corps records before scope.strike(), so a
// refusal leaves the tables as they were. The lists in D, the records in G, the garrisons in S and
// B[].corps name one another by index, so a corps that changes record must be changed in all of
// them. set_owner() comes after the garrison is filled, because it reads the first slot.
constexpr int kBigDraw = 80;

uint8_t province_of_corps(uint16_t g) { return siro_to_kuni(G[g].castle); }

// The corps leaves whichever clan lists it.
void unlist(uint16_t corps) {
  // Entries are blanked in place and not shifted, so the event loops that walk D[j].corps while
  // corps leave it skip nobody.
  for (DAIMYO_DATA& d : D)
    for (uint16_t& entry : d.corps)
      if (entry == corps) entry = NONE16;
}

// The prestige of the clan falls by one with the usual draw.
void lose_prestige(uint8_t j) {
  // The draw runs from 1 to 40: prestige 25 falls on 1 to 24, while prestige 0 or 1 cannot fall,
  // so the byte does not wrap.
  if (rnd(39) + 1u < D[j].prestige) --D[j].prestige;
}

// Reads the members from the corps record, so the record must be filled first. Until this runs,
// the generals of a copied corps still point at the old record.
void rebel_generals(uint16_t corps, uint8_t p) {
  for (uint16_t b : G[corps].members) {
    if (b >= BUSYO_MAX) continue;
    B[b].corps = corps;
    B[b].stipend = 0;
    soldier_rules(B[b], p, true);
  }
}

// A whole corps rises in the best empty castle of its province.
bool corps_rebellion(Scope& scope, uint8_t j, uint16_t g) {
  const uint16_t leader = G[g].members[0];
  if (!valid_general(leader) || B[leader].status != 0) return false;
  // Size, clan level and the leader's loyalty all hold a corps back. Four generals, level 3 and
  // loyalty 60 give (4 + 3) * 10 + 60 = 130, so the two draws must add up to more than 130 out of
  // 160; from 160 up the corps stays loyal.
  const unsigned d = (gund_busyo_su(g) + D[j].level) * 10u + B[leader].loyalty;
  if (rnd(kBigDraw) + rnd(kBigDraw) <= d) return false;
  const uint8_t p = province_of_corps(g);
  // Only a province carrying the mark that defect() sets can see a rebellion.
  if (!valid_province(p) || K[p].indep_mark == 0) return false;
  const uint16_t q = best_empty_castle(p, j);
  const uint16_t e = emp_gund(NONE8);
  if (q == NONE16 || e == NONE16) return false;

  scope.strike(EVENT_MUSIC_BAD);
  std::snprintf(MBUFF, sizeof MBUFF, "%12s軍団が、%6s城で、謀叛を起こしました", busyo_name(leader).c_str(),
                S[q].name);
  highlight(p);
  // The old castle is kept because G[g] is blanked below, and the garrison slot must be found
  // while the corps still stands there.
  const uint16_t from = G[g].castle;
  unlist(g);
  const uint16_t slot = sgund_pos(from, g);
  // The garrison must not keep a hole in slot 0: best_empty_castle() looks at that slot alone and
  // would take the castle for empty.
  if (slot != NONE16) S[from].garrison[slot] = NONE16;
  siro_gund_sort(from);
  G[e] = G[g];
  G[g] = GUNDAN_DATA{{NONE16, NONE16, NONE16, NONE16}, 0, 0, NONE16, NONE16, 0, NONE8};
  // The corps has already been taken out of its old garrison by hand, so it is moved as one that
  // comes from nowhere.
  G[e].castle = NONE16;
  gundan_move(e, NONE16, q);
  set_owner(q, NONE8);
  rebel_generals(e, p);
  say_wait();
  return true;
}

// One general of a corps rises in a castle of his province drawn at random.
bool member_rebellion(Scope& scope, uint8_t j, uint16_t g, int slot) {
  const uint16_t b = G[g].members[slot];
  if (!valid_general(b) || B[b].status != 0) return false;
  // Unlike a whole corps, a single general gets nothing for the number of his comrades: loyalty 60
  // at level 3 gives 90 to beat.
  const unsigned d = B[b].loyalty + D[j].level * 10u;
  if (rnd(kBigDraw) + rnd(kBigDraw) <= d) return false;
  const uint8_t p = province_of_corps(g);
  if (!valid_province(p) || K[p].indep_mark == 0) return false;
  // One castle is drawn, first and last included. If it is garrisoned or not the clan's, the
  // attempt ends without a second draw.
  const uint16_t q = uint16_t(K[p].castle_first + rnd(uint16_t(K[p].castle_last - K[p].castle_first)));
  if (!valid_castle(q) || S[q].owner != j || S[q].garrison[0] != NONE16) return false;
  const uint16_t e = emp_gund(NONE8);
  if (e == NONE16) return false;

  scope.strike(EVENT_MUSIC_BAD);
  std::snprintf(MBUFF, sizeof MBUFF, "%12sが、%6s城で、謀叛を起こしました", busyo_name(b).c_str(), S[q].name);
  highlight(p);
  // The hole stays until event_rebellion() has tried the other slots; packing here would shift
  // generals under its slot counter.
  G[g].members[slot] = NONE16;
  station_new_corps(e, q, &b, 1, K[p].quality, 0);
  set_owner(q, NONE8);
  rebel_generals(e, p);
  say_wait();
  return true;
}

// An index out of range, such as the NONE16 of an empty slot, counts as true, so whole garrisons
// can be tested without skipping free slots.
bool led_by_retainer(uint16_t corps) {
  return corps >= GUNDAN_MAX || (valid_general(G[corps].members[0]) && B[G[corps].members[0]].status == 0);
}

// The castle a defecting corps takes: its own when no other corps there is
// led by a general of the clan's house, else the one of the province with a
// free slot and only retainers' corps whose first two corps are strongest.
uint16_t defection_castle(uint8_t j, uint16_t g) {
  const uint16_t home = G[g].castle;
  bool home_ok = true;
  for (uint16_t c : S[home].garrison)
    if (c != g && !led_by_retainer(c)) home_ok = false;
  if (home_ok) return home;
  const uint8_t p = siro_to_kuni(home);
  if (!valid_province(p)) return NONE16;
  uint16_t best = NONE16;
  int most = -1;
  each_castle(p, [&](uint16_t c) {
    // The third slot must be free to take the newcomer. The home castle cannot come back in here,
    // as the family-led corps that ruled it out fails the next test too.
    if (S[c].owner != j || S[c].garrison[2] != NONE16) return;
    for (uint16_t x : S[c].garrison)
      if (!led_by_retainer(x)) return;
    int soldiers = 0;
    for (int i = 0; i < 2; ++i)
      if (S[c].garrison[i] != NONE16) soldiers += gundan_heisi(S[c].garrison[i]);
    // Starting from -1 lets a castle without soldiers qualify, and a tie keeps the earlier castle.
    if (soldiers > most) best = c, most = soldiers;
  });
  return best;
}

// Free independent records, as many as wanted, or false.
bool free_independents(int wanted, uint16_t* out) {
  // On false, out may be partly filled and must not be used. The records come from the
  // independents' range because set_owner() derives a castle's band from it.
  int n = 0;
  for (uint16_t c = INDEP_CORPS_FIRST; c <= INDEP_CORPS_LAST && n < wanted; ++c)
    if (G[c].members[0] == NONE16) out[n++] = c;
  return n == wanted;
}

bool defect(Scope& scope, uint8_t j, uint16_t g) {
  const uint16_t leader = G[g].members[0];
  if (!valid_general(leader)) return false;
  // The bar lies between 50 and 200. Loyalty 80 at level 3 gives 110, so the corps defects when
  // rnd(150) is 61 or more.
  if (B[leader].loyalty + D[j].level * 10u >= rnd(150) + 50u) return false;
  const uint16_t q = defection_castle(j, g);
  if (q == NONE16) return false;
  const uint8_t p = siro_to_kuni(q);
  // Every corps of the castle turns independent: all of them need a record.
  const int corps_after = siro_gundan(q) + (G[g].castle == q ? 0 : 1);
  uint16_t records[CASTLE_SLOTS];
  if (!free_independents(corps_after, records)) return false;

  char family[7];
  scope.strike(EVENT_MUSIC_BAD);
  std::snprintf(MBUFF, sizeof MBUFF, "%12sが、%8s家を離反しました", busyo_name(leader).c_str(), clan_family(j, family));
  say();
  highlight(p);
  season_show::wait(NOTICE_WAIT);
  std::snprintf(MBUFF, sizeof MBUFF, "%12sは、%6s城を占領しました", busyo_name(leader).c_str(), S[q].name);
  say_wait();

  K[p].indep_mark = 1;
  raise_level(q, 5);
  S[q].provisions = 100;
  // The corps moves in before the loop below, so that it is converted along with the corps already
  // there.
  if (G[g].castle != q) gundan_move(g, G[g].castle, q);
  for (int i = 0; i < CASTLE_SLOTS; ++i) {
    const uint16_t x = S[q].garrison[i];
    if (x == NONE16) continue;
    // Records are matched to slots by number, which relies on a garrison packed from slot 0.
    const uint16_t e = records[i];
    // The clan lists still hold the old index, so this comes before the exchange. The swap leaves
    // the blank record at x, which frees it.
    unlist(x);
    swap(&G[x], &G[e], sizeof(GUNDAN_DATA));
    // Clears GF_SUBMITTED with the rest; the corps no longer serves anyone.
    G[e].flags = 0;
    S[q].garrison[i] = e;
    for (uint16_t b : G[e].members) {
      if (b >= BUSYO_MAX) continue;
      B[b].corps = e;
      soldier_rules(B[b], p, false);
    }
  }
  set_owner(q, NONE8);
  return true;
}

}  // namespace

void event_rebellion() {
  // The chance shrinks as the years pass: 30 in 1560, 1 in 1617, and 1 from then on.
  const int c = NENDO < 1618 ? (1620 - int(NENDO)) / 2 : 1;
  if (int(rnd(99)) >= c) return;
  const uint8_t j = random_clan(false);
  if (j == NONE8) return;
  Scope scope(EV_REBELLION);
  int n = 0;
  // Whole corps are tried first. Those that rise are struck off the list, so the second loop does
  // not try their members again.
  for (const uint16_t g : D[j].corps)
    if (corps_filled(g) && valid_castle(G[g].castle) && corps_rebellion(scope, j, g)) ++n;
  for (const uint16_t g : D[j].corps) {
    if (!corps_filled(g) || !valid_castle(G[g].castle)) continue;
    for (int slot = 1; slot < CORPS_MEMBERS; ++slot)
      if (member_rebellion(scope, j, g, slot)) ++n;
    // Closes the gaps left by members who rose, once all slots have been tried.
    gund_busyo_sort(g);
  }
  // Other clans take note of every second rebellion: one costs nothing, five cost 2 points with
  // each living clan.
  for (int k = 0; k < DAIMYO_MAX; ++k)
    if (n / 2 > 0 && k != j && clan_alive(k)) relation_add(j, uint8_t(k), -(n / 2));
  lose_prestige(j);
}

void event_defection() {
  if (rnd(99) >= 10) return;
  const uint8_t j = random_clan(false);
  if (j == NONE8) return;
  Scope scope(EV_DEFECTION);
  // An earlier defection may have carried off other corps from the same castle; their list entries
  // are blank by the time the loop reaches them.
  for (const uint16_t g : D[j].corps)
    if (corps_filled(g) && (G[g].flags & GF_SUBMITTED) && valid_castle(G[g].castle)) defect(scope, j, g);
  if (scope.struck()) lose_prestige(j);
}

void event_vassal_free() {
  if (rnd(100) >= 50) return;
  for (int jj = 0; jj < DAIMYO_MAX; ++jj) {
    const uint8_t j = uint8_t(jj);
    const uint8_t o = D[j].overlord;
    // A clan that is its own overlord is independent, and the player's clan is left out.
    if (!clan_alive(j) || j == USR || o == j || !clan_alive(o)) continue;
    const unsigned d = D[j].relation[o] + 50u;
    // A vassal at least as rich as its overlord breaks free without a further draw. A poorer one
    // with relation 20 needs two draws adding up to 70 or more; above relation 50 the bar passes
    // 100 and it stays.
    if (daim_koku_kept(j) < daim_koku_kept(o) && rnd(50) + rnd(50) < d) continue;

    Scope scope(EV_VASSAL_FREE);
    scope.strike(EVENT_MUSIC_BAD);
    char fj[7], fo[7];
    std::snprintf(MBUFF, sizeof MBUFF, "%8s家は、%8s家から独立しました", clan_family(j, fj), clan_family(o, fo));
    say();
    season_show::colour(j, season_show::kByControl);
    season_show::wait(NOTICE_WAIT);
    D[j].overlord = j;
    // The bond goes from both partner lists.
    for (auto [a, b] : {std::pair{o, j}, std::pair{j, o}}) {
      const uint16_t slot = daimyo_domei(a, b);
      if (slot < PARTNERS_MAX) D[a].partners[slot] = D[a].partner_kind[slot] = NONE8;
    }
    // Every other clan's bytes fall, those of clans that are gone too.
    for (int k = 0; k < DAIMYO_MAX; ++k) {
      if (k == j) continue;
      // The former overlord loses 5 to 10 points, the others 0 to 5.
      const int drop = rnd(5) + (k == o ? 5 : 0);
      relation_add(j, uint8_t(k), -drop);
    }
  }
}

namespace {

bool in_heirs(uint8_t clan, uint16_t general) { return yotugi_no(clan, general) != NONE16; }

uint16_t free_list_entry(uint8_t clan) {
  for (uint16_t i = 0; i < CLAN_CORPS_MAX; ++i)
    if (D[clan].corps[i] == NONE16) return i;
  return NONE16;
}

void join_restored(uint16_t castle, uint8_t c) {
  set_owner(castle, c);
  raise_level(castle, 5);
  S[castle].provisions = 100;
}

bool restore(Scope& scope, uint16_t x) {
  const uint8_t c = B[x].appear_clan;
  const uint8_t h = D[c].aims[0];
  if (!valid_province(h)) return false;
  const uint8_t ctrl = kuni_sihai(h);
  if (!valid_clan(ctrl) || (D[ctrl].level != 2 && D[ctrl].level != 3)) return false;
  // Discontent helps the heir: sentiment 20 gives (100 - 20) / 8 = 10 chances, while from 93 up
  // the division gives 0 and he cannot rise.
  if (rnd(99) >= (100u - K[h].sentiment) / 8) return false;
  const uint16_t q = best_empty_castle(h, NONE8);
  const uint16_t e = emp_gund(c), entry = free_list_entry(c);
  if (q == NONE16 || e == NONE16 || entry == NONE16) return false;

  scope.strike(EVENT_MUSIC_BAD);
  std::snprintf(MBUFF, sizeof MBUFF, "%12sが、%6s城で、御家再興の旗を上げました", busyo_name(x).c_str(), S[q].name);
  say();
  highlight(h);
  make_head(c, x);
  D[c].corps[entry] = e;
  station_new_corps(e, q, &x, 1, K[h].quality, 0);
  join_restored(q, c);
  // Linked castles without a garrison may join whoever owns them, each on its own draw. They get
  // an owner, level and food, but no corps.
  for (uint16_t link : S[q].links) {
    if (link == NONE16) continue;
    const uint16_t n = siro_numb(link);
    if (!valid_castle(n) || S[n].garrison[0] != NONE16) continue;
    if (rnd(100) > 49) join_restored(n, c);
  }
  soldier_rules(B[x], h, true);
  season_show::wait(NOTICE_WAIT);
  return true;
}

}  // namespace

void event_restoration() {
  if (rnd(99) >= 10) return;
  Scope scope(EV_RESTORATION);
  for (int i = 0; i < BUSYO_MAX; ++i) {
    const BUSYO_DATA& b = B[i];
    if (b.status != 1 || b.corps != NONE16 || !appeared(b) || b.appear_province != NONE8) continue;
    const uint8_t c = b.appear_clan;
    if (!valid_clan(c) || clan_alive(c) || !in_heirs(c, uint16_t(i))) continue;
    restore(scope, uint16_t(i));
  }
}

namespace {

// The general leads a corps standing in a castle of the clan.
bool serves_in_clan(uint16_t b, uint8_t clan) {
  // The castle's owner decides, not the clan's corps list, so a general stationed in another
  // clan's castle does not count.
  if (!valid_general(b) || !valid_corps(B[b].corps)) return false;
  const uint16_t castle = G[B[b].corps].castle;
  return valid_castle(castle) && S[castle].owner == clan;
}

void feud(uint8_t i) {
  const uint16_t a = D[i].head;
  if (!serves_in_clan(a, i)) return;
  const BUSYO_DATA& head = B[a];
  // A head is old past 50, or when within two years of his vigour or beyond it: at vigour 47, age
  // 45 is enough.
  if (!(head.age > 50 || int(head.age) > int(head.vigour) - 3)) return;
  uint16_t v = NONE16;
  for (uint16_t h : D[i].heirs) {
    if (h == a || !valid_general(h) || B[h].status != 1 || !serves_in_clan(h, i)) continue;
    // On equal merit the heir earlier in the list stays ahead.
    if (v == NONE16 || busyo_merit(h) > busyo_merit(v)) v = h;
  }
  // A missing heir is tested first because busyo_merit(v) needs a real index. Draws of 0 to 20 let
  // the feud go on.
  if (v == NONE16 || busyo_merit(a) >= busyo_merit(v) || rnd(100) > 20) return;

  Scope scope(EV_FAMILY_FEUD);
  scope.strike(EVENT_MUSIC_BAD);
  char family[7];
  std::snprintf(MBUFF, sizeof MBUFF, "%6s家で、御家騒動がありました", clan_family(i, family));
  say();
  season_show::colour(i, season_show::kByControl);
  season_show::wait(NOTICE_WAIT);

  make_head(i, v);
  const uint16_t at = yotugi_no(i, a);
  // His old place is cleared first, so that he does not stand in the list twice once he is put at
  // the end.
  if (at < HEIRS_MAX) D[i].heirs[at] = NONE16;
  yotugi_shift(i);
  // The old head goes last in the list; a full list loses its sixth heir to him.
  D[i].heirs[HEIRS_MAX - 1] = a;
  yotugi_shift(i);
  std::snprintf(MBUFF, sizeof MBUFF, "%12sが新しい当主になりました", busyo_name(v).c_str());
  say_wait();
  // This notice must come before new_busyo_create(a), which reuses the index: afterwards
  // busyo_name(a) gives the newcomer's name.
  std::snprintf(MBUFF, sizeof MBUFF, "%12sは、隠居しました", busyo_name(a).c_str());
  say_wait();

  new_busyo_create(a);
  B[a].status = 1;  // the new man is one of the family
  std::snprintf(MBUFF, sizeof MBUFF, "代わりに%14sが、登場しました", ConvertName(busyo_name(a)).c_str());
  say();
  gund_busyo_sort(B[a].corps);
  gund_busyo_sort(B[v].corps);

  for (uint16_t g : D[i].corps) {
    if (!corps_filled(g)) continue;
    // Retainers lose 1 to 10 loyalty but keep at least 1; members of the family are spared.
    for (uint16_t b : G[g].members)
      if (valid_general(b) && B[b].status != 1) lose(B[b].loyalty, 9, 1, uint8_t(1));
  }
  for (int k = 0; k < DAIMYO_MAX; ++k)
    if (k != i && clan_alive(k)) relation_add(i, uint8_t(k), -int(rnd(4) + 1));
  season_show::wait(NOTICE_WAIT);
}

}  // namespace

void event_family_feud() {
  if (rnd(99) >= 25) return;
  // Every living clan is tried, so one season can bring several feuds.
  for (int i = 0; i < DAIMYO_MAX; ++i)
    if (clan_alive(i)) feud(uint8_t(i));
}
