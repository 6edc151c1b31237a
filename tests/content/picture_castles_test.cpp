// The castle places and the ways between castles and provinces, as the game compiles them,
// checked against the drawn ground of the castle map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <queue>
#include <set>

#include "pictures/castle_map.h"
#include "pictures/castles.h"

namespace {

using content::CastlePlan;
using content::kCastleIcon;
using content::kCastles;
using content::kNoLink;
using content::kNoProvince;

// Built on the first call and shared by the tests, which read it and change nothing.
const CastlePlan& plan() {
  static const CastlePlan p = content::committed_plan();
  return p;
}

// Finds the province whose run of castle numbers, both ends included, holds the castle; -1 if none
// does.
int province_of(int castle) {
  for (int p = 0; p < 68; ++p)
    if (castle >= plan().run[size_t(p)][0] && castle <= plan().run[size_t(p)][1]) return p;
  return -1;
}

TEST(CastleTables, KeepTheCastlesTheMapWindowFixes) {
  // Each entry holds a castle number, then the x and y it must keep.
  for (const auto& f : content::kFixedCastle) {
    EXPECT_EQ(plan().xy[size_t(f[0])][0], f[1]) << "castle " << f[0];
    EXPECT_EQ(plan().xy[size_t(f[0])][1], f[2]) << "castle " << f[0];
  }
  EXPECT_EQ(province_of(0), 0);
  EXPECT_EQ(province_of(430), 67);
}

TEST(CastleTables, ProvinceRunsCoverEveryCastleOnceInOrder) {
  // The first castle not yet covered. Each run must start exactly there, so a gap or an overlap
  // fails: after a run of 0 to 6 the next must start at 7.
  int next = 0;
  for (int p = 0; p < 68; ++p) {
    EXPECT_EQ(plan().run[size_t(p)][0], next) << "province " << p;
    EXPECT_GE(plan().run[size_t(p)][1], plan().run[size_t(p)][0]) << "province " << p << " has no castle";
    next = plan().run[size_t(p)][1] + 1;
  }
  EXPECT_EQ(next, kCastles);
}

TEST(CastleTables, IconsStandOnTheirOwnProvinceAndNeverOverlap) {
  const content::CastleGround& g = content::CastleGround::get();
  for (int c = 0; c < kCastles; ++c) {
    const int x = plan().xy[size_t(c)][0], y = plan().xy[size_t(c)][1];
    EXPECT_TRUE(x >= 61 && x <= 4564 && y >= 23 && y <= 3405) << "castle " << c << " at " << x << "," << y;
    const int p = province_of(c);
    // Counts the pixels of the icon's square that belong to another province or to none.
    int off = 0;
    for (int dy = 0; dy < kCastleIcon; ++dy)
      for (int dx = 0; dx < kCastleIcon; ++dx) off += g.owner(x + dx, y + dy) != p;
    EXPECT_EQ(off, 0) << "castle " << c << " of province " << p << " has " << off << " pixels outside it";
    // Starting at c + 1 looks at each pair once.
    for (int d = c + 1; d < kCastles; ++d) {
      // Squares of equal size overlap when both distances are smaller than the side; icons exactly
      // kCastleIcon apart merely touch and pass.
      const bool overlap = std::abs(plan().xy[size_t(d)][0] - x) < kCastleIcon &&
                           std::abs(plan().xy[size_t(d)][1] - y) < kCastleIcon;
      EXPECT_FALSE(overlap) << "castles " << c << " and " << d;
    }
  }
}

TEST(CastleTables, ProvinceNeighboursAreMutual) {
  for (int p = 0; p < 68; ++p) {
    std::set<int> seen;
    for (auto q : plan().neighbour[size_t(p)]) {
      // Marks an unused slot in the list.
      if (q == kNoProvince) continue;
      EXPECT_LT(q, 68);
      EXPECT_NE(q, p);
      EXPECT_TRUE(seen.insert(q).second) << "province " << p << " lists " << int(q) << " twice";
      // The neighbour's own list must name p in return.
      const auto& back = plan().neighbour[q];
      EXPECT_NE(std::find(back.begin(), back.end(), p), back.end()) << p << " -> " << int(q) << " only";
    }
    EXPECT_FALSE(seen.empty()) << "province " << p << " has no neighbour";
  }
}

bool neighbours(int p, int q) {
  const auto& n = plan().neighbour[size_t(p)];
  return std::find(n.begin(), n.end(), q) != n.end();
}

TEST(CastleTables, LinksRunBothWaysAlikeAndFollowTheProvinces) {
  // Ordered province pairs joined by at least one castle link, gathered for the last loop.
  std::set<std::pair<int, int>> linked_provinces;
  for (int c = 0; c < kCastles; ++c) {
    std::set<int> seen;
    for (auto w : plan().link[size_t(c)]) {
      if (w == kNoLink) continue;
      // The low nine bits hold the castle, the next six the cost, and bit 15 marks a sea route.
      // 0x8A82 is thus a sea route to castle 130 at cost 5.
      const int d = w & 0x1FF, cost = (w >> 9) & 0x3F;
      // This check stops the test, because d is used as an index into the link table below.
      ASSERT_LT(d, kCastles) << "castle " << c;
      EXPECT_NE(d, c);
      EXPECT_TRUE(seen.insert(d).second) << "castle " << c << " links " << d << " twice";
      EXPECT_GE(cost, 1) << "castle " << c;
      bool back = false;
      // The way back must match as a whole word, so its cost and sea mark have to be equal too.
      for (auto v : plan().link[size_t(d)]) back = back || v == content::link_word(c, cost, w & 0x8000);
      EXPECT_TRUE(back) << "link " << c << " -> " << d << " has no equal way back";
      const int p = province_of(c), q = province_of(d);
      if (p != q) {
        EXPECT_TRUE(neighbours(p, q)) << "castles " << c << " and " << d << " link provinces " << p << " and " << q;
        linked_provinces.insert({p, q});
      }
    }
  }
  // The converse of the check above: each listed neighbour needs a castle link. Together they make
  // the neighbour table exactly the set of province pairs that castles join.
  for (int p = 0; p < 68; ++p)
    for (auto q : plan().neighbour[size_t(p)])
      if (q != kNoProvince) {
        EXPECT_TRUE(linked_provinces.count({p, q})) << "provinces " << p << ", " << int(q) << " have no castle way";
      }
}

// Water along the straight way between two icons' centres, as a share of its length.
double water_share(int a, int b) {
  const content::CastleGround& g = content::CastleGround::get();
  const double x0 = plan().xy[size_t(a)][0] + 12, y0 = plan().xy[size_t(a)][1] + 12;
  const double x1 = plan().xy[size_t(b)][0] + 12, y1 = plan().xy[size_t(b)][1] + 12;
  const int n = 64;
  int wet = 0;
  // Takes 65 samples, both ends included, which is why the share divides by n + 1: 13 wet samples
  // give 0.2.
  for (int i = 0; i <= n; ++i) wet += !g.land(int(x0 + (x1 - x0) * i / n), int(y0 + (y1 - y0) * i / n));
  return double(wet) / (n + 1);
}

TEST(CastleTables, SeaRoutesCrossWaterAndRoadsKeepToLand) {
  for (int c = 0; c < kCastles; ++c)
    for (auto w : plan().link[size_t(c)]) {
      if (w == kNoLink) continue;
      const double wet = water_share(c, w & 0x1FF);
      // One wet sample is enough for a sea route. A road may cross some water: 32 wet samples of
      // 65 pass, 33 fail.
      if (w & 0x8000) {
        EXPECT_GT(wet, 0.0) << "sea route " << c << " - " << (w & 0x1FF) << " crosses no water";
      } else {
        EXPECT_LT(wet, 0.5) << "road " << c << " - " << (w & 0x1FF) << " runs mostly over water";
      }
    }
}

// Searches breadth first from castle 0. Because links run both ways, as checked above, reaching
// every castle from one means each can reach all the others.
TEST(CastleTables, EveryCastleCanReachEveryOther) {
  std::vector<bool> seen(kCastles, false);
  std::queue<int> q;
  // A castle is marked when queued, not when taken out, so it enters the queue once and reached
  // counts distinct castles.
  q.push(0), seen[0] = true;
  int reached = 1;
  while (!q.empty()) {
    const int c = q.front();
    q.pop();
    for (auto w : plan().link[size_t(c)])
      if (w != kNoLink && !seen[w & 0x1FF]) seen[w & 0x1FF] = true, ++reached, q.push(w & 0x1FF);
  }
  EXPECT_EQ(reached, kCastles);
}

// ORVANE_UPDATE_CASTLES=1 places the castles anew on the present ground and rewrites
// src/world/castle_xy.h and content/data/castle_links.h (rebuild, then run the checks above).
TEST(CastleTables, RewriteWhenAsked) {
  // Only the variable's presence counts, so even a value of 0 starts the rewrite.
  if (!std::getenv("ORVANE_UPDATE_CASTLES")) GTEST_SKIP() << "set ORVANE_UPDATE_CASTLES=1 to rewrite the tables";
  // The path climbs two folders from this source file to the project root, so __FILE__ must still
  // lead to the sources at run time. The tables compiled into this run stay as they were, hence
  // the rebuild.
  content::write_plan_tables(content::plan_castles(), std::filesystem::path(__FILE__).parent_path() / ".." / "..");
}

}  // namespace
