/*
 * Builds small game worlds for tests straight in the global tables, then reads them back and
 * checks them. A test starts from blank_world(), which empties the tables, and adds generals,
 * clans, castles, corps and links in that order, since later steps store the numbers handed out by
 * earlier ones. The scenes reuse these same builders and end with settle(), which reruns the
 * per-clan and per-province updates after the raw fields are written. All state is global, so one
 * world exists at a time and a new blank_world() wipes the last.
 */
#include "support/test_world.h"

#include <algorithm>
#include <cstring>

#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"
#include "world/validate.h"

namespace tw {

namespace {
// Number the next add_general() hands out. blank_world() puts it back to 0, so the same calls give
// the same numbers in each new world.
uint16_t next_general = 0;
}

// Fills a fixed six-byte field padded with spaces and without a terminator; longer text is cut at
// six bytes.
void set_name(char* field, const char* text) {
  std::memset(field, ' ', 6);
  std::memcpy(field, text, std::min<size_t>(std::strlen(text), 6));
}

// Lays the castles out in consecutive runs, one count per province from province 0. {3, 3, 3}
// gives 0-2, 3-5 and 6-8; then province 3 gets castle 9 alone, province 4 castle 10, and so on.
// Counts should be at least 1, as the last castle is first + n - 1.
void set_runs(std::initializer_list<uint16_t> counts) {
  uint16_t castle = 0;
  int p = 0;
  for (uint16_t n : counts) {
    K[p].castle_first = castle;
    K[p].castle_last = static_cast<uint16_t>(castle + n - 1);
    castle = static_cast<uint16_t>(castle + n);
    ++p;
  }
  for (; p < KUNI_MAX; ++p) {
    K[p].castle_first = castle;
    // The last province takes all the castles left over, so that none is without a province.
    K[p].castle_last = p == KUNI_MAX - 1 ? SIRO_MAX - 1 : castle;
    ++castle;
  }
}

// Empty slots are filled with NONE8 or NONE16 after the reset because 0 is a real clan, castle,
// corps and general number.
void blank_world() {
  reset_game_state();
  next_general = 0;
  for (int p = 0; p < KUNI_MAX; ++p) {
    KUNI_DATA& k = K[p];
    std::memcpy(k.name, "国名", 4);
    k.name[4] = k.name[5] = ' ';
    k.ctrl_clan = NONE8;
    k.harvest = 100;
    k.sentiment = 60;
    k.quality = 50;
    k.region = static_cast<uint8_t>(p % 10);
    std::memset(k.neighbours, NONE8, sizeof k.neighbours);
    k.map_color = 4;
  }
  // Six castles to a province, so province 2 holds 12 to 17; the last province runs on to the end
  // of the table.
  for (int p = 0; p < KUNI_MAX - 1; ++p) {
    K[p].castle_first = static_cast<uint16_t>(6 * p);
    K[p].castle_last = static_cast<uint16_t>(6 * p + 5);
  }
  K[KUNI_MAX - 1].castle_first = 6 * (KUNI_MAX - 1);
  K[KUNI_MAX - 1].castle_last = SIRO_MAX - 1;
  for (SIRO_DATA& s : S) {
    std::memcpy(s.name, "城名", 4);
    s.name[4] = s.name[5] = ' ';
    s.level = 5;
    s.level_max = 20;
    s.owner = NONE8;
    s.band = NONE8;
    s.town = 10;
    s.town_max = 50;
    s.provisions = 50;
    for (auto& c : s.garrison) c = NONE16;
    for (auto& c : s.attackers) c = NONE16;
    for (auto& l : s.links) l = NONE16;
  }
  for (int d = 0; d < DAIMYO_MAX; ++d) {
    DAIMYO_DATA& r = D[d];
    r.head = NONE16;
    for (auto& h : r.heirs) h = NONE16;
    r.title = NONE8;
    for (auto& c : r.corps) c = NONE16;
    std::memset(r.partners, NONE8, sizeof r.partners);
    std::memset(r.partner_kind, NONE8, sizeof r.partner_kind);
    std::memset(r.relation, 50, sizeof r.relation);
    // A clan that is its own overlord is nobody's vassal.
    r.overlord = static_cast<uint8_t>(d);
    std::memset(r.aims, NONE8, sizeof r.aims);
    std::memset(r.courted, NONE8, sizeof r.courted);
    std::memset(r.targets, NONE8, sizeof r.targets);
    r.plan_mode = 1;
    DAIM_JUN[d] = static_cast<uint8_t>(d);
  }
  for (GUNDAN_DATA& g : G) {
    for (auto& m : g.members) m = NONE16;
    g.castle = NONE16;
    g.target = NONE16;
    g.home_clan = NONE8;
  }
  for (BUSYO_DATA& b : B) {
    set_name(b.family, "無名");
    set_name(b.given, "某");
    b.corps = NONE16;
    b.appear_year = b.appear_province = b.appear_clan = NONE8;
  }
  for (RB_NAM_DATA& r : RB_NAM) r.general = NONE16;
  for (RS_NAM_DATA& r : RS_NAM) r.castle = NONE16;
  for (int i = 0; i < 256; ++i) DOKU_JUN[i] = static_cast<uint16_t>(INDEP_CORPS_FIRST + i);
  for (auto& b : SP_BUSYO) b = NONE16;
  ZEMBOLA = NONE8;
  USR = NONE8;
  PHASE = 1;
  NENDO = 1560;
  NENDO_END = 1600;
  NENGO = 7;  // 永禄, from 1558
  // 1560 is the third year of an era counted from 1558 as year 1.
  NENGO_NENDO = 3;
  BUSYO_HEISI_MAX = 100;
  DAIMYO = NONE8;
  KUNI_CSR0 = KUNI_CSR1 = NONE8;
  SIRO = NONE16;
}

uint16_t add_general(const NewGeneral& want) {
  const uint16_t g = next_general++;
  BUSYO_DATA& b = B[g];
  set_name(b.family, want.family);
  set_name(b.given, want.given);
  b.name_end = 0;
  b.age = want.age;
  b.vigour = 60;
  b.war = want.war;
  b.intel = want.intel;
  b.politics = want.politics;
  b.loyalty = want.loyalty;
  b.stipend = want.stipend;
  b.soldiers = want.soldiers;
  b.guns = want.guns;
  b.corps = NONE16;
  b.appear_year = 0;
  b.status = want.status;
  return g;
}

// Resets the overlord to the clan itself, so make_vassal() has to come after this for the vassal.
void add_clan(uint8_t clan, uint16_t head, uint8_t level) {
  D[clan].head = head;
  D[clan].level = level;
  D[clan].overlord = clan;
  B[head].status = 1;
}

void own(uint16_t castle, uint8_t clan) { S[castle].owner = clan; }

// Takes a free corps record, fills it and places it through the game's own gundan_move(). Returns
// NONE16, with no member left attached, when no record is free or the move is refused. At most
// four members fit.
uint16_t add_corps(uint8_t clan, uint16_t castle, std::initializer_list<uint16_t> members) {
  const uint16_t c = emp_gund(clan);
  if (c == NONE16) return NONE16;
  GUNDAN_DATA& g = G[c];
  g.morale = 80;
  g.fatigue = 0;
  g.target = NONE16;
  g.flags = 0;
  g.home_clan = NONE8;
  int slot = 0;
  for (uint16_t m : members) {
    g.members[slot++] = m;
    B[m].corps = c;
  }
  if (!gundan_move(c, NONE16, castle)) {
    // The members were tied to the corps before the move, so a refusal has to untie both sides.
    for (uint16_t& m : g.members) {
      if (m != NONE16) B[m].corps = NONE16;
      m = NONE16;
    }
    return NONE16;
  }
  // A clan's corps goes into the first free slot of the clan's list. An independent one has no
  // such list; the castle names it as its band instead, by its offset from INDEP_CORPS_FIRST, and
  // only if it stands first in the garrison and no band is set.
  if (clan != NONE8) {
    for (auto& e : D[clan].corps)
      if (e == NONE16) {
        e = c;
        break;
      }
  } else if (S[castle].band == NONE8 && S[castle].garrison[0] == c) {
    S[castle].band = static_cast<uint8_t>(c - INDEP_CORPS_FIRST);
  }
  // The sort may change the order of the members, so a test should not count on the order it
  // passed in.
  gund_busyo_sort(c);
  return c;
}

// Writes the link at both castles, each in its first free slot; a castle whose list is full gets
// none.
void add_link(uint16_t a, uint16_t b, uint8_t cost, bool sea) {
  auto put = [&](uint16_t from, uint16_t to) {
    for (auto& l : S[from].links)
      if (l == NONE16) {
        l = make_link(to, cost, sea);
        return;
      }
  };
  put(a, b);
  put(b, a);
}

namespace {
void add_partner(uint8_t clan, uint8_t partner, uint8_t kind) {
  for (int i = 0; i < PARTNERS_MAX; ++i)
    if (D[clan].partners[i] == NONE8) {
      D[clan].partners[i] = partner;
      D[clan].partner_kind[i] = kind;
      return;
    }
}
}  // namespace

void ally(uint8_t a, uint8_t b) {
  add_partner(a, b, PARTNER_ALLY);
  add_partner(b, a, PARTNER_ALLY);
}

// Unlike ally(), this is one-sided: the overlord lists the vassal as partner, and the vassal
// points back through its overlord field.
void make_vassal(uint8_t overlord, uint8_t vassal) {
  add_partner(overlord, vassal, PARTNER_VASSAL);
  D[vassal].overlord = overlord;
}

// Call it after the last change to owners or province figures, since own() writes nothing but the
// owner.
void settle() {
  for (int d = 0; d < DAIMYO_MAX; ++d) setd_a_koku(static_cast<uint8_t>(d));
  for (int p = 0; p < KUNI_MAX; ++p) set_kuni_sihai(static_cast<uint8_t>(p));
}

namespace {
void clear_orders(uint16_t corps) {
  // Garrison slots are passed in unfiltered, empty ones included, so the number is tested before G
  // is touched.
  if (!valid_corps(corps)) return;
  G[corps].flags &= uint8_t(~GF_ACTED);  // bit 0: the march order
  G[corps].target = NONE16;
}

// Takes the corps off the attackers and moves it back to the castle it came from. If that castle
// is not valid or the move is refused, the corps is dissolved along with its generals.
void withdraw(uint16_t castle, uint16_t corps) {
  for (uint16_t& slot : S[castle].attackers)
    if (slot == corps) slot = NONE16;
  if (!valid_corps(corps)) return;
  const uint16_t home = G[corps].castle;
  if (valid_castle(home) && gundan_move(corps, NONE16, home)) return;
  // Stays 255 when no clan lists the corps. The owner is looked up before anything is deleted.
  uint8_t clan = 255;
  for (int c = 0; c < DAIMYO_MAX; ++c)
    if (daim_gund(uint8_t(c), corps) != NONE16) clan = uint8_t(c);
  for (uint16_t g : G[corps].members) del_busyo(g);
  for (uint16_t& g : G[corps].members) g = NONE16;
  del_gundan(clan, corps, NONE16);
}
}  // namespace

void send_attackers_home(uint16_t castle) {
  if (!valid_castle(castle)) return;
  SIRO = castle;
  for (uint16_t corps : S[castle].garrison) clear_orders(corps);
  // Copied first, because withdraw() empties these slots while the loop runs.
  const uint16_t attackers[3] = {S[castle].attackers[0], S[castle].attackers[1], S[castle].attackers[2]};
  for (uint16_t corps : attackers) {
    if (corps == NONE16) continue;
    clear_orders(corps);
    withdraw(castle, corps);
  }
  siro_gund_sort(castle);
}

// All four slots in order, with NONE16 for the empty ones.
std::vector<uint16_t> members(uint16_t corps) {
  return {G[corps].members[0], G[corps].members[1], G[corps].members[2], G[corps].members[3]};
}

std::vector<uint16_t> garrison(uint16_t castle) {
  return {S[castle].garrison[0], S[castle].garrison[1], S[castle].garrison[2]};
}

// Finds the smallest seed whose first rnd(n) gives want, then puts the generator back as it was.
// The search ends only if rnd(n) can give want at all.
uint32_t seed_for(uint16_t n, uint16_t want) {
  const uint32_t kept = rnd_state();
  for (uint32_t seed = 0;; ++seed) {
    rnd_seed(seed);
    if (rnd(n) == want) {
      rnd_set_state(kept);
      return seed;
    }
  }
}

// Clan 1 is the player. Provinces 0 and 1 are each split between clans 1 and 2; clan 3 holds 6 and
// 7, and castle 8 is unowned with an independent corps. Castles 0 to 5 form a ring of links, from
// which 5-6-7-8 runs on, the last step by sea.
Fixture build_fixture() {
  blank_world();
  set_runs({3, 3, 3});
  K[0].koku = 100;
  K[1].koku = 200;
  K[2].koku = 300;
  for (int p = 0; p < 3; ++p) K[p].koku_max = 999;
  USR = 1;

  Fixture f{};
  f.head1 = add_general({.family = "青木", .given = "一郎", .war = 90, .intel = 80, .politics = 70,
                         .soldiers = 50, .guns = 10, .status = 1});
  f.head2 = add_general({.family = "川口", .given = "次郎", .war = 95, .intel = 85, .politics = 75,
                         .soldiers = 60, .status = 1});
  f.head3 = add_general({.family = "松井", .given = "三郎", .war = 99, .soldiers = 40, .status = 1});
  add_clan(1, f.head1, 2);
  add_clan(2, f.head2, 1);
  add_clan(3, f.head3, 0);
  for (uint16_t s : {0, 1, 3}) own(s, 1);
  for (uint16_t s : {2, 4, 5}) own(s, 2);
  for (uint16_t s : {6, 7}) own(s, 3);

  auto gen = [](uint8_t war, uint16_t soldiers) {
    return add_general({.family = "家臣", .given = "某", .war = war, .soldiers = soldiers});
  };
  // The head is listed last to show the leader sort.
  uint16_t a = gen(60, 30), b = gen(70, 20);
  f.corps1[0] = add_corps(1, 0, {a, b, f.head1});
  f.corps1[1] = add_corps(1, 0, {gen(40, 10)});
  f.corps1[2] = add_corps(1, 1, {gen(55, 25), gen(65, 35)});
  f.corps1[3] = add_corps(1, 3, {gen(45, 15)});
  f.corps2[0] = add_corps(2, 2, {f.head2, gen(50, 20)});
  f.corps2[1] = add_corps(2, 2, {gen(75, 40)});
  f.corps2[2] = add_corps(2, 4, {gen(35, 30), gen(45, 20), gen(55, 10)});
  f.corps3 = add_corps(3, 6, {f.head3});
  f.indep = add_corps(NONE8, 8, {gen(30, 20)});

  add_link(0, 1, 5);
  add_link(1, 2, 6);
  add_link(0, 3, 8);
  add_link(3, 4, 4);
  add_link(4, 5, 3);
  add_link(2, 5, 7);
  add_link(5, 6, 10);
  add_link(6, 7, 2);
  add_link(7, 8, 9, true);
  settle();
  return f;
}

// Adds a borrower at castle 9, its head serving in the host's castle, and a vassal lender at
// castle 10. Expects the runs of build_fixture(), where 9 and 10 are the single castles of
// provinces 3 and 4, whose koku is set here.
LentAbroad lend_abroad(uint8_t host, uint16_t castle, int lent) {
  LentAbroad w;
  w.host = host;
  w.castle = castle;
  constexpr uint8_t b = LentAbroad::kBorrower, v = LentAbroad::kLender;
  w.head = add_general({.family = "大井", .soldiers = 60});
  add_clan(b, w.head, 2);
  own(9, b);
  K[3].koku = 600;
  K[4].koku = 300;
  K[3].koku_max = K[4].koku_max = 999;
  w.own = add_corps(b, 9, {add_general({.family = "留守", .soldiers = 30})});
  if (host == b) own(castle, b);
  w.served = add_corps(host, castle, {w.head});
  if (host != b) G[w.served].flags |= GF_SUBMITTED;

  const uint16_t head5 = add_general({.family = "小池", .soldiers = 20});
  add_clan(v, head5, 1);
  own(10, v);
  add_corps(v, 10, {head5});
  add_link(9, 10, 4);
  make_vassal(b, v);
  for (int i = 0; i < lent; ++i) {
    // Each further leader has one soldier fewer: 90, 89, 88.
    const uint16_t leader = add_general({.family = "援軍", .intel = 90, .loyalty = 90, .soldiers = uint16_t(90 - i)});
    const uint16_t second = add_general({.family = "副将", .loyalty = 90, .soldiers = 40});
    const uint16_t c = add_corps(v, 10, {leader, second});
    // A corps is lent only if lendable_corps() picks the very one just made; otherwise it stays
    // with the lender. The lent list can therefore be shorter than asked for.
    if (c == NONE16 || lendable_corps(v) != c) continue;
    const uint16_t r = lend_gundan(v, c, b);
    if (r != NONE16) w.lent.push_back(r);
  }
  settle();
  return w;
}

// Gives the clan every unowned castle and sets large figures throughout. The clan needs a head
// already, and only generals already in a corps get the soldiers and guns.
void fill_figures(uint8_t clan) {
  for (uint16_t c = 0; c < SIRO_MAX; ++c)
    if (S[c].owner == NONE8) own(c, clan);
  for (KUNI_DATA& k : K)
    k.koku = 900, k.koku_max = 990, k.mine = 255, k.mine_max = 255, k.harvest = 100, k.sentiment = 100,
    k.quality = 100;
  for (SIRO_DATA& s : S)
    s.level = 15, s.level_max = 20, s.defence = 99, s.town = 200, s.town_max = 255, s.provisions = 100;
  for (BUSYO_DATA& b : B)
    if (valid_corps(b.corps)) b.soldiers = 30000, b.guns = 30000;
  DAIMYO_DATA& d = D[clan];
  std::memcpy(B[d.head].family, Quelbarrow, sizeof B[d.head].family);
  d.level = 3, d.cp = 99, d.prestige = 99, d.money = 999999, d.title = 24, d.mobil_rate = 100;
  settle();
}

::testing::AssertionResult world_consistent() {
  const Findings found = check_world();
  if (found.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << describe(found);
}

}  // namespace tw
