// The consistency checker of a world in play.
#include <string>
#include <vector>

#include "world/validate.h"

namespace {

std::string at(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }
std::string num(unsigned v) { return std::to_string(v); }

template <typename T>
bool packed(const T* slots, int n) {
  bool gap = false;
  for (int i = 0; i < n; ++i) {
    if (slots[i] == NONE16)
      gap = true;
    else if (gap)
      return false;
  }
  return true;
}

bool holds(const uint16_t* slots, int n, uint16_t v) {
  for (int i = 0; i < n; ++i)
    if (slots[i] == v) return true;
  return false;
}

// A corps and its generals, a corps and its castle. Each rule that moves a
// general writes his corps and the corps' slot together, and packs the slots
// after (gund_busyo_sort); each rule that moves a corps writes its castle and the
// castle's garrison slot together (gundan_move, del_gundan). A march ends in its
// battle within the phase, so between turns every corps in play stands in the
// garrison of a castle.
void check_corps(Findings& out, const TableImage& t) {
  for (int c = 0; c < GUNDAN_MAX; ++c) {
    const GUNDAN_DATA& g = t.g[c];
    if (g.members[0] == NONE16) continue;
    uint16_t members[CORPS_MEMBERS];
    for (int i = 0; i < CORPS_MEMBERS; ++i) members[i] = g.members[i];
    if (!packed(members, CORPS_MEMBERS)) out.push_back({"G", c, "members", "member slots not packed"});
    for (int i = 0; i < CORPS_MEMBERS; ++i) {
      uint16_t b = members[i];
      if (b == NONE16) continue;
      if (b >= BUSYO_MAX)
        out.push_back({"G", c, at("members", i), "general " + num(b) + " out of range"});
      else if (t.b[b].corps != c)
        out.push_back({"G", c, at("members", i), "general " + num(b) + " names corps " + num(t.b[b].corps)});
    }
    if (g.castle >= SIRO_MAX) {
      out.push_back({"G", c, "castle", "corps in play has no castle (" + num(g.castle) + ")"});
      continue;
    }
    uint16_t garrison[CASTLE_SLOTS];
    for (int i = 0; i < CASTLE_SLOTS; ++i) garrison[i] = t.s[g.castle].garrison[i];
    if (!holds(garrison, CASTLE_SLOTS, static_cast<uint16_t>(c)))
      out.push_back({"G", c, "castle", "castle " + num(g.castle) + " does not hold the corps in its garrison"});
  }
}

void check_generals(Findings& out, const TableImage& t) {
  for (int b = 0; b < BUSYO_MAX; ++b) {
    const BUSYO_DATA& r = t.b[b];
    if (r.corps != NONE16) {
      uint16_t members[CORPS_MEMBERS] = {NONE16, NONE16, NONE16, NONE16};
      if (r.corps < GUNDAN_MAX)
        for (int i = 0; i < CORPS_MEMBERS; ++i) members[i] = t.g[r.corps].members[i];
      if (!holds(members, CORPS_MEMBERS, static_cast<uint16_t>(b)))
        out.push_back({"B", b, "corps", "corps " + num(r.corps) + " does not list the general"});
      // A free record lists nobody that the game still sees: the next corps made in it
      // fills its slots afresh and leaves the general naming a corps without him.
      else if (members[0] == NONE16)
        out.push_back({"B", b, "corps", "corps " + num(r.corps) + " is free"});
    }
    if (r.guns > r.soldiers) out.push_back({"B", b, "guns", "more guns than soldiers"});
  }
}

// A castle's slots hold corps in play that name it (packed by siro_gund_sort
// after every change); its roads are the map's, which no rule changes; a level or
// town raised stops at its maximum, and maximums only rise; a clan falls only
// when it holds no castle, and one absorbed hands every castle to its overlord.
void check_castles(Findings& out, const TableImage& t) {
  for (int s = 0; s < SIRO_MAX; ++s) {
    const SIRO_DATA& r = t.s[s];
    uint16_t garrison[CASTLE_SLOTS], attackers[CASTLE_SLOTS];
    for (int i = 0; i < CASTLE_SLOTS; ++i) {
      garrison[i] = r.garrison[i];
      attackers[i] = r.attackers[i];
    }
    if (!packed(garrison, CASTLE_SLOTS)) out.push_back({"S", s, "garrison", "garrison slots not packed"});
    if (!packed(attackers, CASTLE_SLOTS)) out.push_back({"S", s, "attackers", "attacker slots not packed"});
    for (int i = 0; i < CASTLE_SLOTS; ++i) {
      uint16_t c = garrison[i];
      if (c != NONE16) {
        if (c >= GUNDAN_MAX || t.g[c].members[0] == NONE16)
          out.push_back({"S", s, at("garrison", i), "corps " + num(c) + " is not in play"});
        else if (t.g[c].castle != s)
          out.push_back({"S", s, at("garrison", i), "corps " + num(c) + " names castle " + num(t.g[c].castle)});
      }
      c = attackers[i];
      if (c != NONE16 && (c >= GUNDAN_MAX || t.g[c].members[0] == NONE16))
        out.push_back({"S", s, at("attackers", i), "corps " + num(c) + " is not in play"});
    }
    for (int i = 0; i < CASTLE_LINKS; ++i) {
      uint16_t link = r.links[i];
      if (link == NONE16) continue;
      unsigned n = link & LINK_CASTLE_MASK;
      if (n >= SIRO_MAX)
        out.push_back({"S", s, at("links", i), "link to castle " + num(n) + " out of range"});
      else if (n == static_cast<unsigned>(s))
        out.push_back({"S", s, at("links", i), "castle links to itself"});
    }
    if (r.level > r.level_max) out.push_back({"S", s, "level", "level above its maximum"});
    if (r.town > r.town_max) out.push_back({"S", s, "town", "town size above its maximum"});
    if (r.owner < DAIMYO_MAX && t.d[r.owner].head == NONE16)
      out.push_back({"S", s, "owner", "owned by clan " + num(r.owner) + ", which is gone"});
  }
}

// A living clan's list holds corps in play (a dissolved corps leaves the list),
// standing in its own castles: a corps marches home or into a castle it takes,
// and one that goes over to another clan changes list and castle together.
void check_clans(Findings& out, const TableImage& t) {
  for (int d = 0; d < DAIMYO_MAX; ++d) {
    const DAIMYO_DATA& r = t.d[d];
    if (r.head == NONE16) continue;
    for (int i = 0; i < CLAN_CORPS_MAX; ++i) {
      uint16_t c = r.corps[i];
      if (c == NONE16) continue;
      if (c >= GUNDAN_MAX || t.g[c].members[0] == NONE16) {
        out.push_back({"D", d, at("corps", i), "corps " + num(c) + " is not in play"});
        continue;
      }
      // A corps lent to the clan joins its head's corps, wherever that stands: in the
      // castle of another clan too, while the head serves there, until it goes home.
      uint16_t castle = t.g[c].castle;
      if (castle < SIRO_MAX && t.s[castle].owner != d && t.g[c].home_clan == NONE8)
        out.push_back({"D", d, at("corps", i),
                       "corps " + num(c) + " stands in castle " + num(castle) + " of clan " +
                           num(t.s[castle].owner)});
    }
  }
}

// Provinces hold ascending, disjoint runs of castles that together cover every castle
// (the map's, which no rule changes); kokudaka and mine stay within their maximums,
// as every rule that raises them stops there.
void check_provinces(Findings& out, const TableImage& t) {
  unsigned expected = 0;
  for (int p = 0; p < KUNI_MAX; ++p) {
    const KUNI_DATA& k = t.k[p];
    if (k.castle_first > k.castle_last || k.castle_last >= SIRO_MAX) {
      out.push_back({"K", p, "castle_last", "castle run " + num(k.castle_first) + ".." + num(k.castle_last) +
                                                " is empty or out of range"});
      continue;
    }
    if (k.castle_first != expected)
      out.push_back({"K", p, "castle_first",
                     "castle run starts at " + num(k.castle_first) + ", not at " + num(expected)});
    expected = k.castle_last + 1u;
    if (k.koku > k.koku_max) out.push_back({"K", p, "koku", "kokudaka above its maximum"});
    if (k.mine > k.mine_max) out.push_back({"K", p, "mine", "mine level above its maximum"});
  }
  if (expected != SIRO_MAX)
    out.push_back({"K", KUNI_MAX - 1, "castle_last", "castle runs end at " + num(expected - 1) + ", not at 430"});
}

// The bonds the clans rest on. (A head or heir may serve another clan for a
// while: a corps that submits in battle takes him along until the next
// succession. A lent corps may outlive the clan that lent it: it stays with the
// borrower when the corps go home.)
void check_bonds(Findings& out, const TableImage& t) {
  auto alive = [&](unsigned clan) { return clan < DAIMYO_MAX && t.d[clan].head != NONE16; };
  // A clan falls only when no general serves it (and no castle is left), and an
  // absorbed clan's corps all move to its overlord first: a gone clan lists no
  // corps in play. A clan's corps is made in its list; a castle that breaks away
  // turns every corps of its garrison into an independent one, or none: a corps in
  // a castle of a clan is on a clan's list.
  std::vector<int> listed(GUNDAN_MAX, -1);  // the first clan listing each corps
  for (int d = 0; d < DAIMYO_MAX; ++d)
    for (int i = 0; i < CLAN_CORPS_MAX; ++i) {
      const uint16_t c = t.d[d].corps[i];
      if (c >= GUNDAN_MAX) continue;
      if (listed[c] < 0) listed[c] = d;
      if (!alive(unsigned(d)) && t.g[c].members[0] != NONE16)
        out.push_back({"D", d, at("corps", i), "the clan is gone but lists corps " + num(c)});
    }
  for (int c = 0; c < GUNDAN_MAX; ++c) {
    const GUNDAN_DATA& g = t.g[c];
    if (g.members[0] == NONE16) continue;
    if (g.castle < SIRO_MAX && t.s[g.castle].owner < DAIMYO_MAX && listed[c] < 0)
      out.push_back({"G", c, "castle", "stands in castle " + num(g.castle) + " of clan " + num(t.s[g.castle].owner) +
                                           ", and no clan lists it"});
  }

  // One man heads one house: a man who becomes a head leaves every other clan's
  // heir list, and a succession never picks the head of another house.
  std::vector<int> head_of(BUSYO_MAX, -1);
  for (int d = 0; d < DAIMYO_MAX; ++d) {
    const uint16_t b = t.d[d].head;
    if (b >= BUSYO_MAX) continue;
    if (head_of[b] >= 0)
      out.push_back({"D", d, "head", "general " + num(b) + " already heads clan " + num(unsigned(head_of[b]))});
    else
      head_of[b] = d;
  }
  // So no head of one clan is another's heir; and a man joins no heir list but his
  // own clan's (a dead heir's successor and a retired head stay in their clan's
  // list). The head may stand in his own clan's list: a succession leaves him there.
  std::vector<int> heir_of(BUSYO_MAX, -1);
  for (int d = 0; d < DAIMYO_MAX; ++d) {
    const DAIMYO_DATA& r = t.d[d];
    if (!alive(unsigned(d))) continue;
    for (int i = 0; i < HEIRS_MAX; ++i) {
      const uint16_t h = r.heirs[i];
      if (h >= BUSYO_MAX) continue;
      if (head_of[h] >= 0 && head_of[h] != d)
        out.push_back({"D", d, at("heirs", i), "heir " + num(h) + " heads clan " + num(unsigned(head_of[h]))});
      else if (heir_of[h] >= 0 && heir_of[h] != d)
        out.push_back({"D", d, at("heirs", i), "heir " + num(h) + " is already the heir of clan " + num(unsigned(heir_of[h]))});
      else
        heir_of[h] = d;
    }
    // A clan that falls or is absorbed frees its vassals and leaves its allies'
    // lists.
    if (r.overlord != d && !alive(r.overlord))
      out.push_back({"D", d, "overlord", "overlord clan " + num(r.overlord) + " is gone"});
    for (int i = 0; i < PARTNERS_MAX; ++i)
      if (r.partners[i] != NONE8 && !alive(r.partners[i]))
        out.push_back({"D", d, at("partners", i), "partner clan " + num(r.partners[i]) + " is gone"});
  }
}

}  // namespace

Findings check_world(const TableImage& t) {
  Findings out;
  check_corps(out, t);
  check_generals(out, t);
  check_castles(out, t);
  check_clans(out, t);
  check_provinces(out, t);
  check_bonds(out, t);
  // Every field in its range as well, as a file must have it.
  for (Finding& f : validate_tables(t)) out.push_back(std::move(f));
  return out;
}
