#include "core/nets/rats_span.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Edges = std::vector<SpanEdge>;

std::vector<std::pair<int, int>> Pairs(const Edges& e) {
  std::vector<std::pair<int, int>> out;
  for (const SpanEdge& x : e) out.emplace_back(x.from, x.to);
  return out;
}

struct SpanCase {
  const char* name;
  std::vector<SpanPoint> pts;
  std::vector<std::pair<int, int>> edges;
};

TEST(RatsSpan, ConnectsByNearestThenByShortestJoin) {
  const SpanCase cases[] = {
      // A row: 0-10, then 20's nearest is 10 (already grouped): one group, no join.
      {"row", {{0, 0}, {10, 0}, {20, 0}}, {{0, 1}, {2, 1}}},
      // Two pairs joined by their closest ends 1-10.
      {"two pairs", {{0, 0}, {1, 0}, {10, 0}, {11, 0}}, {{0, 1}, {2, 3}, {1, 2}}},
      // All at distance 5 from the origin: the smallest |dx| wins.
      {"smaller dx", {{0, 0}, {5, 0}, {4, 3}, {3, 4}}, {{0, 3}, {1, 2}, {3, 2}}},
      // Equal |dx|: the smaller x wins.
      {"smaller x", {{0, 0}, {3, 4}, {-3, 4}}, {{0, 2}, {1, 0}}},
      // Coincident points: a full tie goes to the first examined.
      {"coincident", {{7, 7}, {7, 7}, {7, 7}}, {{0, 1}, {2, 0}}},
      // One point: nothing.
      {"single", {{1, 1}}, {}},
  };
  for (const SpanCase& c : cases) {
    EXPECT_EQ(Pairs(RatsSpanningConnection(c.pts)), c.edges) << c.name;
  }
}

// The ways that must give the literal procedure's edges, in its order.
struct Way {
  const char* name;
  void (*nearest)(const std::vector<SpanPoint>&, std::vector<int32_t>&, int32_t&, Edges&);
  void (*join)(const std::vector<SpanPoint>&, std::vector<int32_t>&, Edges&);
};
const Way kWays[] = {{"table", RatsSpanNearestTable, RatsSpanJoinTable}, {"fast", RatsSpanNearestFast, RatsSpanJoinFast}};

TEST(RatsSpan, JoinTiesGoToTheSmallerXOfTheWalkedGroup) {
  // Groups {0,1} and {2,3}; pairs 0-2 and 1-3 are both 10 long with |dx| 6:
  // the walked group's point with the smaller x (1, at x = 0) wins although
  // 0-2 was examined first.
  const std::vector<SpanPoint> pts{{10, 0}, {0, 0}, {16, 8}, {-6, 8}};
  std::vector<int32_t> groups{1, 1, 2, 2};
  Edges lit;
  RatsSpanJoinLiteral(pts, groups, lit);
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_EQ(lit[0].from, 1);
  EXPECT_EQ(lit[0].to, 3);
  for (const Way& w : kWays) {
    std::vector<int32_t> g{1, 1, 2, 2};
    Edges e;
    w.join(pts, g, e);
    EXPECT_EQ(Pairs(lit), Pairs(e)) << w.name;
    EXPECT_EQ(groups, g) << w.name;
  }
}

// Random nets on a coarse grid, with clusters of coincident points, so that
// equal distances and full ties are common: every way must give the literal
// procedure's edges, in its order.
TEST(RatsSpan, EveryWayEqualsLiteralOnNetsFullOfTies) {
  std::mt19937 rng(20261213);
  for (int round = 0; round < 300; ++round) {
    const int n = 2 + int(rng() % (round < 200 ? 90 : 600));
    const int span = 2 + int(rng() % 40);
    const int32_t pitch = (rng() % 3 == 0) ? 1 : 50000;
    std::vector<SpanPoint> pts;
    for (int i = 0; i < n; ++i) {
      if (!pts.empty() && rng() % 6 == 0) pts.push_back(pts[rng() % pts.size()]);
      else pts.push_back({int32_t(int(rng() % span) - span / 2) * pitch, int32_t(rng() % (span / 2 + 1)) * pitch});
    }
    std::vector<int32_t> start(pts.size(), 0);
    // Some runs start with groups already made (the rats rebuild does).
    if (round % 4 == 3)
      for (size_t i = 0; i < pts.size(); ++i)
        if (rng() % 3 == 0) start[i] = 1 + int32_t(rng() % 3);
    std::vector<int32_t> gl = start;
    int32_t nl = 4;
    Edges el;
    RatsSpanNearestLiteral(pts, gl, nl, el);
    // Renumber without gaps from 1, as the callers hand groups to the join.
    std::vector<int32_t> joinStart = gl, seen;
    for (int32_t& g : joinStart) {
      auto at = std::find(seen.begin(), seen.end(), g);
      if (at == seen.end()) seen.push_back(g), at = seen.end() - 1;
      g = int32_t(at - seen.begin()) + 1;
    }
    std::vector<int32_t> jl = joinStart;
    Edges jel;
    RatsSpanJoinLiteral(pts, jl, jel);
    for (int32_t g : jl) ASSERT_EQ(g, 1);
    if (round % 4 != 3) {
      // From no groups, the whole connection is the two phases in turn.
      Edges whole = el;
      whole.insert(whole.end(), jel.begin(), jel.end());
      ASSERT_EQ(Pairs(whole), Pairs(RatsSpanningConnection(pts))) << "round " << round;
    }
    for (const Way& w : kWays) {
      std::vector<int32_t> g = start;
      int32_t next = 4;
      Edges e;
      w.nearest(pts, g, next, e);
      ASSERT_EQ(Pairs(el), Pairs(e)) << w.name << " nearest, round " << round;
      ASSERT_EQ(gl, g) << w.name << " round " << round;
      ASSERT_EQ(nl, next) << w.name << " round " << round;
      g = joinStart;
      e.clear();
      w.join(pts, g, e);
      ASSERT_EQ(Pairs(jel), Pairs(e)) << w.name << " join, round " << round;
      ASSERT_EQ(jl, g) << w.name << " round " << round;
    }
  }
}

}  // namespace
