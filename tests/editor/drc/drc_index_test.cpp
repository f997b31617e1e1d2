// The candidate index against the plain box test on seeded random layers of
// pads, lines, arcs and fill pieces: every query answers exactly the indexes,
// in order, whose grown box meets the area, and never drops an item that the
// check area tests (centre inside, DrcArea_HitLine, DrcArea_HitFlash,
// DrcArea_FillApartGrown) would admit. The literal switch answers every index.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "editor/drc/drc_area.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "tests/editor/drc/drc_prims.h"

namespace {

struct Layer {
  std::vector<DrcFlashRec> pads;
  std::vector<DRCLA> lines;  // lines and arcs
  std::vector<DrcFillPiece> fills;
};

struct Rng {
  std::mt19937 g;
  explicit Rng(uint32_t seed) : g(seed) {}
  int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(g); }
};

using drc_test::Line;

// A board of 'size' units square with clustered and spread items; some of
// them far outside, some huge, some at one point.
Layer MakeLayer(uint32_t seed, int32_t size, int pads, int lines, int fills) {
  Rng r(seed);
  Layer l;
  for (int i = 0; i < pads; ++i) {
    DrcFlashRec p{};
    p.x = i % 7 == 0 ? 1000 : r.Int(-size / 10, size);  // a seventh at one point
    p.y = i % 7 == 0 ? 1000 : r.Int(-size / 10, size);
    l.pads.push_back(p);
  }
  for (int i = 0; i < lines; ++i) {
    const int32_t x = r.Int(0, size), y = r.Int(0, size);
    if (i % 5 == 0) {
      // An arc about (x, y), from an axis point to another.
      const int32_t rad = r.Int(1, size / 20);
      const int32_t px[4] = {x + rad, x, x - rad, x}, py[4] = {y, y + rad, y, y - rad};
      const int a = r.Int(0, 3), b = r.Int(0, 3);
      l.lines.push_back(drc_test::Arc(x, y, rad, px[a], py[a], px[b], py[b]));
    } else {
      const int32_t len = i % 50 == 1 ? size : size / 30;  // now and then one across the board
      l.lines.push_back(Line(x, y, x + r.Int(-len, len), y + r.Int(-len, len)));
    }
  }
  for (int i = 0; i < fills; ++i) {
    const int32_t x = r.Int(0, size), y = r.Int(0, size);
    const int32_t w = i % 9 == 0 ? size * 2 : r.Int(1, size / 8), h = r.Int(1, size / 8);
    DrcFillPiece f;
    f.prims = {Line(x, y, x + w, y), Line(x + w, y, x + w, y + h), Line(x + w, y + h, x, y + h), Line(x, y + h, x, y)};
    f.secondCount = 3;
    l.fills.push_back(std::move(f));
  }
  return l;
}

std::vector<int32_t> Literal(const DrcIndex& index, const DrcCheckArea& area) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < index.Size(); ++i)
    if (DrcIndex_Meets(index.Box(i), area)) out.push_back(i);
  return out;
}

DrcCheckArea RandomArea(Rng& r, int32_t size) {
  const int32_t x = r.Int(-size / 5, size + size / 5), y = r.Int(-size / 5, size + size / 5);
  const int32_t w = r.Int(0, size / 10), h = r.Int(0, size / 10);
  return {x, y, x + w, y + h};
}

struct DrcIndexTest : ::testing::Test {
  DrcRunScope drcRun;  // the check's run the test stands in
  void SetUp() override { DrcKept_Reset(); }
  void TearDown() override { DrcKept_Reset(); }
};

TEST_F(DrcIndexTest, QueriesAnswerExactlyTheLiteralBoxTestInOrder) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const int32_t size = seed % 2 ? 10000000 : 3000;
    const Layer l = MakeLayer(seed, size, 400, 400, 60);
    const int32_t margin = int32_t(seed * 37) % 500;
    DrcIndex pads, lines, fills;
    DrcIndex_BuildPads(&pads, l.pads.data(), int32_t(l.pads.size()), margin);
    DrcIndex_BuildLines(&lines, l.lines.data(), int32_t(l.lines.size()), margin);
    DrcIndex_BuildFills(&fills, l.fills.data(), int32_t(l.fills.size()), margin);
    Rng r(seed * 1000);
    std::vector<int32_t> got;
    for (int q = 0; q < 300; ++q) {
      const DrcCheckArea area = RandomArea(r, size);
      for (const DrcIndex* index : {&pads, &lines, &fills}) {
        index->Query(area, &got);
        ASSERT_EQ(got, Literal(*index, area)) << "seed " << seed << " query " << q;
      }
    }
  }
}

TEST_F(DrcIndexTest, NothingTheCheckAreaTestsAdmitIsDropped) {
  const int32_t size = 200000;
  const Layer l = MakeLayer(42, size, 300, 300, 40);
  constexpr int32_t kWidth = 2000, kGrowth = 700;
  const int32_t margin = std::max(kWidth / 2, kGrowth);
  DrcIndex pads, lines, fills;
  DrcIndex_BuildPads(&pads, l.pads.data(), int32_t(l.pads.size()), 0);
  DrcIndex_BuildLines(&lines, l.lines.data(), int32_t(l.lines.size()), margin);
  DrcIndex_BuildFills(&fills, l.fills.data(), int32_t(l.fills.size()), margin);
  Rng r(7);
  std::vector<int32_t> got;
  int admitted = 0;
  for (int q = 0; q < 400; ++q) {
    const DrcCheckArea area = RandomArea(r, size);
    DrcArea_SetBox(area.minX, area.minY, area.maxX, area.maxY);
    auto contains = [&](int32_t i) { return std::binary_search(got.begin(), got.end(), i); };
    pads.Query(area, &got);
    for (int32_t i = 0; i < int32_t(l.pads.size()); ++i) {
      const DrcFlashRec& p = l.pads[size_t(i)];
      const bool inside = p.x >= area.minX && p.x <= area.maxX && p.y >= area.minY && p.y <= area.maxY;
      if (!inside) continue;
      ++admitted;
      ASSERT_TRUE(contains(i)) << "pad " << i;
    }
    lines.Query(area, &got);
    for (int32_t i = 0; i < int32_t(l.lines.size()); ++i) {
      const DRCLA& d = l.lines[size_t(i)];
      const int hit = (d.flags & kDrclaFlagArc) ? DrcArea_HitFlash(d) : DrcArea_HitLine(d, kWidth);
      if (hit == 0) continue;
      ++admitted;
      ASSERT_TRUE(contains(i)) << "line " << i;
    }
    fills.Query(area, &got);
    for (int32_t i = 0; i < int32_t(l.fills.size()); ++i) {
      if (DrcArea_FillApartGrown(&l.fills[size_t(i)], kGrowth) != 0) continue;
      ++admitted;
      ASSERT_TRUE(contains(i)) << "fill " << i;
    }
  }
  EXPECT_GT(admitted, 400);  // the areas do meet items
}

TEST_F(DrcIndexTest, LiteralSwitchAnswersEveryIndexAndEdgeCases) {
  const Layer l = MakeLayer(3, 5000, 50, 0, 0);
  DrcIndex pads;
  DrcIndex_BuildPads(&pads, l.pads.data(), int32_t(l.pads.size()), 10);
  std::vector<int32_t> got;
  EXPECT_EQ(DrcIndex_SetLiteral(1), 0);
  pads.Query({-1, -1, -1, -1}, &got);
  ASSERT_EQ(got.size(), l.pads.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], int32_t(i));
  EXPECT_EQ(DrcIndex_SetLiteral(0), 1);

  pads.Query({100, 100, 50, 50}, &got);  // an empty area
  EXPECT_TRUE(got.empty());
  pads.Query({1000, 1000, 1000, 1000}, &got);  // the point many pads share, on their box's border
  EXPECT_EQ(got, Literal(pads, {1000, 1000, 1000, 1000}));
  EXPECT_GE(got.size(), 7u);

  DrcIndex empty;
  DrcIndex_BuildLines(&empty, nullptr, 0, 5);
  empty.Query({0, 0, 10, 10}, &got);
  EXPECT_TRUE(got.empty());

  // A negative margin turns a line's box inside out: still the literal answer.
  const DRCLA lines[] = {drc_test::Line(0, 0, 100, 100), drc_test::Line(50, 50, 60, 60)};
  DrcIndex inverted;
  DrcIndex_BuildLines(&inverted, lines, 2, -20);
  for (const DrcCheckArea& a : {DrcCheckArea{0, 0, 200, 200}, DrcCheckArea{40, 40, 70, 70}, DrcCheckArea{55, 55, 56, 56}}) {
    inverted.Query(a, &got);
    EXPECT_EQ(got, Literal(inverted, a));
  }

  // Boxes at the ends of the coordinate range.
  DrcFlashRec far[2]{};
  far[0].x = far[0].y = INT32_MIN + 5;
  far[1].x = far[1].y = INT32_MAX - 5;
  DrcIndex edge;
  DrcIndex_BuildPads(&edge, far, 2, 100);
  edge.Query({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, &got);
  EXPECT_EQ(got, (std::vector<int32_t>{0, 1}));
  edge.Query({INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX}, &got);
  EXPECT_EQ(got, (std::vector<int32_t>{1}));
}

}  // namespace
