// Castle marks written for a reference clan or castle: relation of each castle's
// owner, the cost of moving there, and the icons of the castle picker.
#include <algorithm>
#include <array>
#include <cstdint>

#include "world/queries.h"
#include "world/updates.h"

void siro_stat0_sub(uint8_t clan, uint8_t value) {
  for (SIRO_DATA& s : S)
    if (s.owner == clan) s.relation = value;
}

namespace {

// The relation of the reference clan to each owner, as a castle's relation is
// the one its owner was given last.
using OwnerRelations = std::array<uint8_t, 256>;

// A clan and its vassals.
void mark_with_vassals(OwnerRelations& rel, uint8_t clan, uint8_t value) {
  rel[clan] = value;
  for (int i = 0; i < PARTNERS_MAX; ++i)
    if (valid_clan(D[clan].partners[i]) && D[clan].partner_kind[i] == PARTNER_VASSAL) rel[D[clan].partners[i]] = value;
}

void relations_of(OwnerRelations& rel, uint8_t clan) {
  rel[clan] = REL_OWN;
  const DAIMYO_DATA& d = D[clan];
  if (d.overlord == clan || !valid_clan(d.overlord)) {
    for (int i = 0; i < PARTNERS_MAX; ++i) {
      uint8_t p = d.partners[i];
      if (!valid_clan(p)) continue;
      if (d.partner_kind[i] == PARTNER_ALLY)
        mark_with_vassals(rel, p, REL_ALLIED);
      else if (d.partner_kind[i] == PARTNER_VASSAL)
        rel[p] = REL_VASSAL;
    }
    return;
  }

  const uint8_t o = d.overlord;
  rel[o] = REL_VASSAL;
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    uint8_t q = D[o].partners[i];
    if (!valid_clan(q)) continue;
    if (D[o].partner_kind[i] == PARTNER_ALLY)
      mark_with_vassals(rel, q, REL_ALLIED);
    else if (D[o].partner_kind[i] == PARTNER_VASSAL && q != clan)
      rel[q] = REL_VASSAL;
  }
}

}  // namespace

void siro_stat0_set(uint8_t clan) {
  OwnerRelations rel;
  rel.fill(REL_OTHER);
  if (valid_clan(clan)) relations_of(rel, clan);
  for (SIRO_DATA& s : S) s.relation = rel[s.owner];
}

// The cost of moving a corps of `clan` from `castle` to every castle, through and
// to castles of the clan's own (relation 0) only.
//
// The search relaxes each castle until its cost is the cheapest; a castle waits in
// the queue at most once at a time, so the queue never overflows and no castle is
// left out. A sea route out of a castle struck by this year's typhoon is closed:
// it is never travelled, and a castle that only such routes would reach is marked
// as cut off (101) rather than unreachable (100).
void siro_hirou_set(uint16_t castle, uint8_t clan) {
  constexpr uint32_t kUnvisited = UINT32_MAX;
  std::array<uint32_t, SIRO_MAX> cost;
  cost.fill(kUnvisited);
  std::array<bool, SIRO_MAX> queued{}, closed{};
  std::array<uint16_t, SIRO_MAX> ring;
  size_t head = 0, pending = 0;
  auto wrap = [](size_t i) { return i >= SIRO_MAX ? i - SIRO_MAX : i; };
  auto push = [&](uint16_t s) {
    if (queued[s]) return;
    queued[s] = true;
    ring[wrap(head + pending)] = s;
    ++pending;
  };

  if (valid_castle(castle)) {
    cost[castle] = 0;
    push(castle);
  }
  const bool typhoon = (SYS_EVENT & SYS_EVENT_TYPHOON) != 0;
  while (pending > 0) {
    const uint16_t e = ring[head];
    head = wrap(head + 1);
    --pending;
    queued[e] = false;
    for (uint16_t link : S[e].links) {
      const uint16_t n = siro_numb(link);
      if (!valid_castle(n) || S[n].relation != REL_OWN) continue;
      if (typhoon && S[e].struck && link_sea(link)) {
        closed[n] = true;
        continue;
      }
      uint32_t step = link_cost(link);
      if (S[e].struck || S[n].struck) step *= 3;
      if (cost[e] + step < cost[n]) {
        cost[n] = cost[e] + step;
        push(n);
      }
    }
  }

  const uint32_t rate = valid_clan(clan) ? D[clan].mobil_rate : 0;
  const uint32_t factor = rate > 101 ? 0 : 101 - rate;
  for (int s = 0; s < SIRO_MAX; ++s) {
    uint8_t v;
    if (cost[s] == kUnvisited)
      v = closed[s] ? MOVE_COST_SEA_CLOSED : MOVE_COST_UNREACHABLE;
    else
      v = static_cast<uint8_t>(std::min<uint32_t>(cost[s] * factor / 100, MOVE_COST_UNREACHABLE));
    S[s].move_cost = v;
  }
}

void siro_stat1_set(uint16_t castle) {
  for (SIRO_DATA& s : S)
    if (s.move_cost >= MOVE_COST_UNREACHABLE) s.icon = 1;
  if (valid_castle(castle)) S[castle].icon = 2;
}
