// The grid of a routing step's reading gives, for any points, exactly the
// strings a scan of every string gives (vertex box holds a point, or a
// fillet corner), in the scan's order: before and after the grid is made,
// for points on cell edges, on the boxes' edges, outside every box, and for
// strings that span the board, have no vertex or lie at the coordinates'
// ends.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "core/editops/probe_step_internal.h"

namespace {

StepString Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool fillet = false) {
  return StepString{nullptr, 1, fillet, x0, y0, x1, y1, 0};
}

std::vector<int32_t> Scan(const StepReading& r, const std::vector<FmtXY>& points) {
  std::vector<int32_t> out;
  for (int32_t k = 0; k < int32_t(r.strings.size()); ++k) {
    const StepString& s = r.strings[size_t(k)];
    bool hit = s.fillet;
    for (const FmtXY& p : points) hit = hit || s.Holds(p);
    if (hit) out.push_back(k);
  }
  return out;
}

// Strings at the coordinates' ends stretch the grid to the whole range: the
// board then falls in few cells, the answers stay the scan's.
class ProbeStepGrid : public testing::TestWithParam<bool> {};

TEST_P(ProbeStepGrid, CandidatesAreTheScansAnswerBeforeAndAfterTheGridIsMade) {
  std::mt19937 rng(11);
  auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  StepReading r;
  for (int i = 0; i < 4000; ++i) {
    const int32_t x = pick(0, 1000000), y = pick(0, 1000000);
    const int kind = pick(0, 19);
    if (kind == 0) {
      r.strings.push_back(Box(0, y, 1000000, y + 10));  // a board-wide run
    } else if (kind == 1) {
      r.strings.push_back(Box(x, y, x + pick(0, 5000), y + pick(0, 5000), true));
    } else if (kind == 2) {
      r.strings.push_back(Box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN));  // no vertex
    } else {
      r.strings.push_back(Box(x, y, x + pick(0, 20000), y + pick(0, 20000)));
    }
  }
  if (GetParam()) {
    r.strings.push_back(Box(INT32_MIN, INT32_MIN, INT32_MIN + 5, INT32_MIN + 5));
    r.strings.push_back(Box(INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX));
  }
  // Points: on boxes' corners and edges, random, and far outside.
  std::vector<std::vector<FmtXY>> asked;
  for (int i = 0; i < 400; ++i) {
    const StepString& s = r.strings[size_t(pick(0, int32_t(r.strings.size()) - 1))];
    const FmtXY corner{s.minx, s.maxy}, edge{s.maxx, s.miny + (s.maxy - s.miny) / 2};
    const FmtXY random{pick(-1000, 1001000), pick(-1000, 1001000)};
    asked.push_back({corner});
    asked.push_back({edge, random});
    asked.push_back({random});
  }
  asked.push_back({{INT32_MIN, INT32_MIN}});
  asked.push_back({{INT32_MAX, INT32_MAX}});
  asked.push_back({{-2000000, 500000}, {500000, 3000000}});
  asked.push_back({});
  std::vector<int32_t> got;
  for (const auto& points : asked) {
    ProbeStepCandidates(r, points.data(), int(points.size()), &got);
    ASSERT_EQ(got, Scan(r, points));
  }
  EXPECT_TRUE(r.grid.built) << "the later questions went to the grid";
  if (!GetParam()) {
    EXPECT_GT(int64_t{r.grid.nx} * r.grid.ny, 100);
  }
}
INSTANTIATE_TEST_SUITE_P(Boards, ProbeStepGrid, testing::Values(false, true));

TEST(ProbeStepGridFillets, AReadingWithoutBoxesAnswersItsFilletStringsAlone) {
  StepReading r;
  r.strings = {Box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN), Box(5, 5, 9, 9, true)};
  const FmtXY p{5, 5};
  std::vector<int32_t> got;
  for (int i = 0; i < 20; ++i) {
    ProbeStepCandidates(r, &p, 1, &got);
    ASSERT_EQ(got, std::vector<int32_t>{1});
  }
}

}  // namespace
