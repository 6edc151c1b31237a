// The consistency checker of a world in play.
#include <string>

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
    }
    auto at_most = [&](const char* field, unsigned v, unsigned hi) {
      if (v > hi) out.push_back({"B", b, field, "value " + num(v) + " above " + num(hi)});
    };
    at_most("war", r.war, 200);
    at_most("intel", r.intel, 200);
    at_most("politics", r.politics, 200);
    at_most("loyalty", r.loyalty, 200);
    at_most("stipend", r.stipend, 250);
    at_most("soldiers", r.soldiers, 500);
    at_most("guns", r.guns, 250);
    if (r.guns > r.soldiers) out.push_back({"B", b, "guns", "more guns than soldiers"});
  }
}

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
    if (r.provisions > 100) out.push_back({"S", s, "provisions", "provisions above 100"});
  }
}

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
      uint16_t castle = t.g[c].castle;
      if (castle < SIRO_MAX && t.s[castle].owner != d)
        out.push_back({"D", d, at("corps", i),
                       "corps " + num(c) + " stands in castle " + num(castle) + " of clan " +
                           num(t.s[castle].owner)});
    }
    if (r.level > 5) out.push_back({"D", d, "level", "level above 5"});
    if (r.mobil_rate > 100) out.push_back({"D", d, "mobil_rate", "rate above 100"});
    if (r.money > 999999) out.push_back({"D", d, "money", "money above 999999"});
  }
}

// Provinces hold ascending, disjoint runs of castles that together cover every castle.
void check_runs(Findings& out, const TableImage& t) {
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
    if (k.sentiment > 100) out.push_back({"K", p, "sentiment", "sentiment above 100"});
  }
  if (expected != SIRO_MAX)
    out.push_back({"K", KUNI_MAX - 1, "castle_last", "castle runs end at " + num(expected - 1) + ", not at 430"});
}

}  // namespace

Findings check_world(const TableImage& t) {
  Findings out;
  check_corps(out, t);
  check_generals(out, t);
  check_castles(out, t);
  check_clans(out, t);
  check_runs(out, t);
  for (int c = 0; c < GUNDAN_MAX; ++c) {
    const GUNDAN_DATA& g = t.g[c];
    if (g.members[0] == NONE16) continue;
    if (g.morale > 150) out.push_back({"G", c, "morale", "morale above 150"});
    if (g.fatigue > 100) out.push_back({"G", c, "fatigue", "fatigue above 100"});
  }
  return out;
}
