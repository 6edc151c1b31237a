// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
#include "castles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <stdexcept>

#include "castle_map.h"
#include "data/castle_links.h"
#include "world/castle_xy.h"
#include "world/country_boxes.h"
#include "geography.h"

namespace content {
namespace {

constexpr int kMargin = 3;       // land kept free round an icon, so icons clear shores and borders
constexpr int kLattice = 2;      // candidate places every kLattice pixels
constexpr int kLloydRounds = 12;
// The castle places keep within the span the map window's table has always had.
constexpr int kMinX = 61, kMaxX = 4564, kMinY = 23, kMaxY = 3405;

struct P {
  int x, y;
};

double dist(P a, P b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }
P centre(P a) { return {a.x + kCastleIcon / 2, a.y + kCastleIcon / 2}; }

// Scaled box of a province on the castle map.
struct Rect {
  int x0, y0, x1, y1;
};
Rect castle_box(int p) {
  const geo::Box& b = geo::kCountryBox[p];
  return {int(b.x * kCastleScaleX), int(b.y * kCastleScaleY),
          std::min(kCastleMapW, int(std::ceil((b.x + b.w) * kCastleScaleX))),
          std::min(kCastleMapH, int(std::ceil((b.y + b.h) * kCastleScaleY)))};
}

// Every icon place of province p whose icon (with margin) lies on its own land.
std::vector<P> candidates(int p, int margin) {
  const CastleGround& g = CastleGround::get();
  const Rect r = castle_box(p);
  const int w = r.x1 - r.x0, h = r.y1 - r.y0;
  std::vector<int> sat(size_t(w + 1) * (h + 1), 0);  // summed area of "pixel is p's"
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      sat[size_t(y + 1) * (w + 1) + x + 1] = (g.owner(r.x0 + x, r.y0 + y) == p) + sat[size_t(y) * (w + 1) + x + 1] +
                                             sat[size_t(y + 1) * (w + 1) + x] - sat[size_t(y) * (w + 1) + x];
  auto sum = [&](int x0, int y0, int x1, int y1) {
    return sat[size_t(y1) * (w + 1) + x1] - sat[size_t(y0) * (w + 1) + x1] - sat[size_t(y1) * (w + 1) + x0] +
           sat[size_t(y0) * (w + 1) + x0];
  };
  std::vector<P> out;
  const int s = kCastleIcon + 2 * margin;
  for (int y = 0; y + s <= h; y += kLattice)
    for (int x = 0; x + s <= w; x += kLattice)
      if (sum(x, y, x + s, y + s) == s * s) {
        const P q{r.x0 + x + margin, r.y0 + y + margin};
        if (q.x >= kMinX && q.x <= kMaxX && q.y >= kMinY && q.y <= kMaxY) out.push_back(q);
      }
  return out;
}

P heart(int p) {
  const geo::Box& b = geo::kCountryBox[p];
  return {int((b.x + b.w / 2.0) * kCastleScaleX) - kCastleIcon / 2, int((b.y + b.h / 2.0) * kCastleScaleY) - kCastleIcon / 2};
}

// k castles spread evenly over the candidates: farthest-point picks, then centroid rounds that
// keep the fixed ones in place. Returns fewer when the land holds fewer.
std::vector<P> spread(int p, int k, const std::vector<P>& fixed) {
  std::vector<P> cand = candidates(p, kMargin);
  if (cand.size() < 50) cand = candidates(p, 0);
  std::vector<P> chosen = fixed;
  if (chosen.empty() && !cand.empty()) {
    const P hp = heart(p);
    chosen.push_back(*std::min_element(cand.begin(), cand.end(), [&](P a, P b) { return dist(a, hp) < dist(b, hp); }));
  }
  std::vector<double> md(cand.size(), 1e18);
  auto update = [&](P c) {
    for (size_t i = 0; i < cand.size(); ++i) md[i] = std::min(md[i], dist(cand[i], c));
  };
  for (P c : chosen) update(c);
  while (int(chosen.size()) < k) {
    size_t best = cand.size();
    for (size_t i = 0; i < cand.size(); ++i)
      if (md[i] >= kCastleIcon * 1.5 && (best == cand.size() || md[i] > md[best])) best = i;
    if (best == cand.size()) break;
    chosen.push_back(cand[best]);
    update(cand[best]);
  }
  // Centroid rounds: each castle moves to the candidate nearest the middle of the land nearest it.
  const size_t nfixed = fixed.size();
  for (int round = 0; round < kLloydRounds && chosen.size() > nfixed; ++round) {
    std::vector<double> sx(chosen.size(), 0), sy(chosen.size(), 0), n(chosen.size(), 0);
    for (P c : cand) {
      size_t j = 0;
      for (size_t i = 1; i < chosen.size(); ++i)
        if (dist(c, chosen[i]) < dist(c, chosen[j])) j = i;
      sx[j] += c.x, sy[j] += c.y, n[j] += 1;
    }
    std::vector<P> next = chosen;
    for (size_t i = nfixed; i < chosen.size(); ++i) {
      if (n[i] == 0) continue;
      const P m{int(sx[i] / n[i]), int(sy[i] / n[i])};
      next[i] = *std::min_element(cand.begin(), cand.end(), [&](P a, P b) { return dist(a, m) < dist(b, m); });
    }
    bool ok = true;
    for (size_t i = 0; i < next.size() && ok; ++i)
      for (size_t j = i + 1; j < next.size() && ok; ++j) ok = dist(next[i], next[j]) >= kCastleIcon * 1.5;
    if (!ok) break;
    chosen = next;
  }
  return chosen;
}

// Castles per province: as many as the committed runs give (first drawn by the land each province
// holds, its area to the power 0.6, at least two where the land has room), so that castle numbers
// stay put when the ground is redrawn.
std::array<int, 68> castle_counts() {
  std::array<int, 68> n{};
  for (int p = 0; p < 68; ++p) n[size_t(p)] = geo::kProvinceCastles[p][1] - geo::kProvinceCastles[p][0] + 1;
  return n;
}

// Share of sea along the straight way between two icons.
double sea_share(P a, P b) {
  const CastleGround& g = CastleGround::get();
  const P ca = centre(a), cb = centre(b);
  const int steps = std::max(8, int(dist(ca, cb) / 4));
  int sea = 0;
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    sea += !g.land(int(ca.x + (cb.x - ca.x) * t), int(ca.y + (cb.y - ca.y) * t));
  }
  return double(sea) / (steps + 1);
}

// Provinces across a strait, linked by sea routes.
constexpr int kStraits[][2] = {{53, 59}, {54, 46}, {54, 55}, {56, 48}, {57, 51}, {57, 60}, {39, 55}, {7, 11}, {19, 15}};

}  // namespace

CastlePlan plan_castles() {
  CastlePlan plan;
  const std::array<int, 68> want = castle_counts();
  std::vector<std::vector<P>> placed(68);
  int deficit = 0;
  for (int p = 0; p < 68; ++p) {
    std::vector<P> fixed;
    if (p == 0)
      for (int i = 0; i < 4; ++i) fixed.push_back({kFixedCastle[i][1], kFixedCastle[i][2]});
    if (p == 67) fixed.push_back({kFixedCastle[4][1], kFixedCastle[4][2]});
    placed[size_t(p)] = spread(p, want[size_t(p)], fixed);
    deficit += want[size_t(p)] - int(placed[size_t(p)].size());
  }
  // Castles the small provinces could not hold go to the largest ones.
  std::vector<int> by_size(68);
  std::iota(by_size.begin(), by_size.end(), 0);
  std::stable_sort(by_size.begin(), by_size.end(), [&](int a, int b) { return want[size_t(a)] > want[size_t(b)]; });
  for (bool grew = true; deficit > 0 && grew;) {
    grew = false;
    for (size_t i = 0; i < by_size.size() && deficit > 0; ++i) {
      const int p = by_size[i];
      const std::vector<P> more = spread(p, int(placed[size_t(p)].size()) + 1, placed[size_t(p)]);
      if (more.size() > placed[size_t(p)].size()) placed[size_t(p)] = more, --deficit, grew = true;
    }
  }
  // Castle order in a province: the main castle (nearest the heart) first, then outward; the
  // fixed castles keep their numbers.
  int next = 0;
  for (int p = 0; p < 68; ++p) {
    std::vector<P>& c = placed[size_t(p)];
    const size_t head = p == 0 ? 4 : 0;
    if (p == 67) std::rotate(c.begin(), c.begin() + 1, c.end());  // the fixed castle is the last
    const P hp = heart(p);
    std::stable_sort(c.begin() + long(head), c.end() - (p == 67 ? 1 : 0),
                     [&](P a, P b) { return dist(a, hp) < dist(b, hp); });
    plan.run[size_t(p)] = {std::uint16_t(next), std::uint16_t(next + int(c.size()) - 1)};
    for (P q : c) plan.xy[size_t(next++)] = {q.x, q.y};
  }
  if (next != kCastles) throw std::runtime_error("castle places: the land holds too few castles");

  // Province neighbours: shared border on the country map, longest first, then straits.
  const auto& owner = Geography::get().country_owner();
  std::map<std::pair<int, int>, int> border;
  for (int y = 0; y < geo::kCountryH; ++y)
    for (int x = 0; x < geo::kCountryW; ++x) {
      const int o = owner[size_t(y) * geo::kCountryW + x];
      if (o < 0) continue;
      const int right = x + 1 < geo::kCountryW ? owner[size_t(y) * geo::kCountryW + x + 1] : -1;
      const int down = y + 1 < geo::kCountryH ? owner[size_t(y + 1) * geo::kCountryW + x] : -1;
      for (int q : {right, down})
        if (q >= 0 && q != o) ++border[{std::min(o, q), std::max(o, q)}];
    }
  for (const auto& s : kStraits) border.try_emplace({std::min(s[0], s[1]), std::max(s[0], s[1])}, 0);
  std::vector<std::pair<int, std::pair<int, int>>> pairs;
  for (const auto& [k, n] : border)
    if (n >= 2 || n == 0) pairs.push_back({n, k});
  std::stable_sort(pairs.begin(), pairs.end(), [](auto a, auto b) { return a.first > b.first; });
  std::array<int, 68> nn{};
  for (auto& row : plan.neighbour) row.fill(kNoProvince);
  std::vector<std::pair<int, int>> kept;
  for (const auto& [n, k] : pairs) {
    const auto [a, b] = k;
    if (nn[size_t(a)] >= kNeighbours || nn[size_t(b)] >= kNeighbours) continue;
    plan.neighbour[size_t(a)][size_t(nn[size_t(a)]++)] = std::uint8_t(b);
    plan.neighbour[size_t(b)][size_t(nn[size_t(b)]++)] = std::uint8_t(a);
    kept.push_back(k);
  }
  for (auto& row : plan.neighbour) std::sort(row.begin(), row.end());

  // Castle links: first one link per neighbouring pair of provinces (their nearest castles), then
  // the shortest tree inside each province, then short extra ways; at most five per castle.
  std::array<int, kCastles> degree{};
  for (auto& row : plan.link) row.fill(kNoLink);
  auto pos = [&](int c) { return P{plan.xy[size_t(c)][0], plan.xy[size_t(c)][1]}; };
  auto linked = [&](int a, int b) {
    for (auto w : plan.link[size_t(a)])
      if (w != kNoLink && (w & 0x1FF) == b) return true;
    return false;
  };
  auto add = [&](int a, int b) {
    if (a == b || linked(a, b) || degree[size_t(a)] >= kCastleLinks || degree[size_t(b)] >= kCastleLinks) return false;
    const bool sea = sea_share(pos(a), pos(b)) > 0.25;
    const double d = dist(pos(a), pos(b));
    const int cost = std::clamp(int(std::lround(sea ? d / 18 + 2 : d / 25)), 1, 63);
    plan.link[size_t(a)][size_t(degree[size_t(a)]++)] = link_word(b, cost, sea);
    plan.link[size_t(b)][size_t(degree[size_t(b)]++)] = link_word(a, cost, sea);
    return true;
  };
  auto castles_of = [&](int p) {
    std::vector<int> v;
    for (int c = plan.run[size_t(p)][0]; c <= plan.run[size_t(p)][1]; ++c) v.push_back(c);
    return v;
  };
  // Nearest pairs of two provinces, nearest first.
  auto nearest_pairs = [&](int p, int q) {
    std::vector<std::pair<double, std::pair<int, int>>> v;
    for (int a : castles_of(p))
      for (int b : castles_of(q)) v.push_back({dist(pos(a), pos(b)), {a, b}});
    std::sort(v.begin(), v.end());
    return v;
  };
  for (const auto& [p, q] : kept)
    for (const auto& [d, ab] : nearest_pairs(p, q))
      if (add(ab.first, ab.second)) break;
  for (int p = 0; p < 68; ++p) {
    const std::vector<int> cs = castles_of(p);
    std::vector<bool> in(cs.size(), false);
    in[0] = true;
    for (size_t added = 1; added < cs.size(); ++added) {  // Prim, skipping full castles
      double best = 1e18;
      int ba = -1, bb = -1;
      for (size_t i = 0; i < cs.size(); ++i)
        for (size_t j = 0; j < cs.size(); ++j)
          if (in[i] && !in[j] && degree[size_t(cs[i])] < kCastleLinks && dist(pos(cs[i]), pos(cs[j])) < best)
            best = dist(pos(cs[i]), pos(cs[j])), ba = int(i), bb = int(j);
      if (ba < 0) break;
      add(cs[size_t(ba)], cs[size_t(bb)]);
      in[size_t(bb)] = true;
    }
  }
  // A second way between provinces with a long border, from castles not yet linked across it;
  // then short ways inside a province.
  auto links_into = [&](int c, int q) {
    for (auto w : plan.link[size_t(c)])
      if (w != kNoLink && (w & 0x1FF) >= plan.run[size_t(q)][0] && (w & 0x1FF) <= plan.run[size_t(q)][1]) return true;
    return false;
  };
  for (const auto& [p, q] : kept) {
    if (border[{p, q}] < 30) continue;
    for (const auto& [d, ab] : nearest_pairs(p, q))
      if (!links_into(ab.first, q) && !links_into(ab.second, p) && add(ab.first, ab.second)) break;
  }
  for (int c = 0; c < kCastles; ++c) {
    int p = 0;
    while (plan.run[size_t(p)][1] < c) ++p;
    std::vector<std::pair<double, int>> near;
    for (int o : castles_of(p))
      if (o != c) near.push_back({dist(pos(c), pos(o)), o});
    std::sort(near.begin(), near.end());
    for (size_t i = 0; i < near.size() && i < 2; ++i)
      if (near[i].first < 160) add(c, near[i].second);
  }
  return plan;
}

CastlePlan committed_plan() {
  CastlePlan plan;
  for (int c = 0; c < kCastles; ++c) {
    plan.xy[size_t(c)] = {geo::kCastleXy[c][0], geo::kCastleXy[c][1]};
    for (int k = 0; k < kCastleLinks; ++k) plan.link[size_t(c)][size_t(k)] = geo::kCastleLink[c][k];
  }
  for (int p = 0; p < 68; ++p) {
    plan.run[size_t(p)] = {geo::kProvinceCastles[p][0], geo::kProvinceCastles[p][1]};
    for (int k = 0; k < kNeighbours; ++k) plan.neighbour[size_t(p)][size_t(k)] = geo::kProvinceNeighbour[p][k];
  }
  return plan;
}

void write_plan_tables(const CastlePlan& plan, const std::filesystem::path& root) {
  auto open = [](const std::filesystem::path& f) {
    std::ofstream out(f, std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + f.string());
    return out;
  };
  char buf[128];
  {
    std::ofstream out = open(root / "src" / "world" / "castle_xy.h");
    out << "// Where the castles stand: the top-left corner of each castle's 24 x 24 icon on the full-size\n"
           "// castle map (4738 x 3522; halve for the half-size map), in castle order; and the run of\n"
           "// castles each province holds (first, last). Made by plan_castles() from the drawn ground;\n"
           "// rewrite with ORVANE_UPDATE_CASTLES=1 test_content --gtest_filter='CastleTables*'.\n"
           "#pragma once\n#include <cstdint>\n\nnamespace geo {\n\ninline constexpr std::int32_t kCastleXy[431][2] = {\n";
    for (int c = 0; c < kCastles; ++c) {
      std::snprintf(buf, sizeof buf, "    {%d, %d},  // %d\n", plan.xy[size_t(c)][0], plan.xy[size_t(c)][1], c);
      out << buf;
    }
    out << "};\n\ninline constexpr std::uint16_t kProvinceCastles[68][2] = {\n";
    for (int p = 0; p < 68; ++p) {
      std::snprintf(buf, sizeof buf, "    {%d, %d},  // %d\n", plan.run[size_t(p)][0], plan.run[size_t(p)][1], p);
      out << buf;
    }
    out << "};\n\n}  // namespace geo\n";
  }
  std::ofstream out = open(root / "content" / "data" / "castle_links.h");
  out << "// The ways of the country. Per province up to eight neighbouring provinces (255 = none), by\n"
         "// shared border or strait; per castle up to five links, each the word neighbour castle\n"
         "// (bits 0-8) | march cost (bits 9-14) | sea route (bit 15), 0xFFFF = none; links run both\n"
         "// ways. Made by plan_castles() with castle_xy.h.\n"
         "#pragma once\n#include <cstdint>\n\nnamespace geo {\n\ninline constexpr std::uint8_t kProvinceNeighbour[68][8] = {\n";
  for (int p = 0; p < 68; ++p) {
    out << "    {";
    for (int k = 0; k < kNeighbours; ++k) out << (k ? ", " : "") << int(plan.neighbour[size_t(p)][size_t(k)]);
    out << "},  // " << p << "\n";
  }
  out << "};\n\ninline constexpr std::uint16_t kCastleLink[431][5] = {\n";
  for (int c = 0; c < kCastles; ++c) {
    out << "    {";
    for (int k = 0; k < kCastleLinks; ++k) {
      std::snprintf(buf, sizeof buf, "%s0x%04X", k ? ", " : "", plan.link[size_t(c)][size_t(k)]);
      out << buf;
    }
    out << "},  // " << c << "\n";
  }
  out << "};\n\n}  // namespace geo\n";
}

}  // namespace content
