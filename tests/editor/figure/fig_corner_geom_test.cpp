// The compass snap of a dragged corner, the corner two snapped directions
// meet at, and the new corner of a corner move.
#include "editor/figure/fig_corner_geom.h"

#include <gtest/gtest.h>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_internal.h"
#include "core/db/figures/figure_line.h"

namespace {

// An input grid of 100000 units anchored at the origin.
struct CornerGeom : ::testing::Test {
  GrdObject grid{};
  void SetUp() override {
    GRD_InitObject(&grid);
    grid.inp[0].pitchX = grid.inp[0].pitchY = 100000;
  }

  static QNFigRec Line(FmtXY a, FmtXY b) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, a.x, a.y, b.x, b.y);
    return r;
  }
  static QNFigRec Via(FmtXY at) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.p.pos.x = at.x, r.p.pos.y = at.y;
    return r;
  }
};

// Fixed point (30000, 0) sits off the grid, so a result that takes the grid
// x differs from one that takes the grid y.
TEST_F(CornerGeom, SnapFallsInTheBandItsSlopeNamesBoundariesIncluded) {
  const FmtXY f{30000, 0};
  struct Case {
    const char* what;
    FmtXY p;
    int code;
    FmtXY want;
  } cases[] = {
      {"right, slope 3", {1030000, 3000000}, kPdlDirNorth, {30000, 3000000}},
      {"right, slope 2.5 (steep diagonal, grid y)", {1030000, 2500000}, kPdlDirNorthEast, {2530000, 2500000}},
      {"right, slope 1 (grid y)", {1030000, 1000000}, kPdlDirNorthEast, {1030000, 1000000}},
      {"right, slope 0.4 (shallow diagonal, grid x)", {1030000, 400000}, kPdlDirNorthEast, {1000000, 970000}},
      {"right, slope 0.1", {1030000, 100000}, kPdlDirEast, {1000000, 0}},
      {"right, slope -0.4 (horizontal)", {1030000, -400000}, kPdlDirEast, {1000000, 0}},
      {"right, slope -1 (grid x)", {1030000, -1000000}, kPdlDirSouthEast, {1000000, -970000}},
      {"right, slope -2.5 (grid y)", {1030000, -2500000}, kPdlDirSouthEast, {2530000, -2500000}},
      {"right, slope -3", {1030000, -3000000}, kPdlDirSouth, {30000, -3000000}},
      {"straight up", {30000, 520000}, kPdlDirNorth, {30000, 500000}},
      {"on the fixed point: straight down", {30000, 0}, kPdlDirSouth, {30000, 0}},
      {"left, slope 3", {-970000, -3000000}, kPdlDirSouth, {30000, -3000000}},
      {"left, slope 2.5", {-970000, -2500000}, kPdlDirSouthWest, {-2470000, -2500000}},
      {"left, slope 1", {-970000, -1000000}, kPdlDirSouthWest, {-970000, -1000000}},
      {"left, slope 0.4", {-970000, -400000}, kPdlDirSouthWest, {-1000000, -1030000}},
      {"left, slope -0.4", {-970000, 400000}, kPdlDirWest, {-1000000, 0}},
      {"left, slope -1", {-970000, 1000000}, kPdlDirNorthWest, {-1000000, 1030000}},
      {"left, slope -2.5", {-970000, 2500000}, kPdlDirNorthWest, {-2470000, 2500000}},
      {"left, slope -3", {-970000, 3000000}, kPdlDirNorth, {30000, 3000000}},
  };
  for (const Case& c : cases) {
    FmtXY p = c.p;
    EXPECT_EQ(PdlSnapDirection(&grid, f, &p), c.code) << c.what;
    EXPECT_EQ(p.x, c.want.x) << c.what;
    EXPECT_EQ(p.y, c.want.y) << c.what;
  }
}

// One case per row of the meeting table. The true corner is K (1000000,
// 1000000); A lies 1000000 back along dA's direction from it and B 600000
// back along dB's, and the cursor is K + (30000, 20000), off the grid. The
// rows of two lines from one diagonal direction give the nearer fixed point.
TEST_F(CornerGeom, EveryRowOfTheMeetingTableFindsTheCorner) {
  const FmtXY dir[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  const FmtXY k{1000000, 1000000};
  struct Row {
    int da, db;
  } rows[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 7}, {1, 1}, {1, 2}, {1, 3}, {1, 4},
              {1, 5}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7},
              {4, 4}, {4, 5}, {4, 6}, {4, 7}, {5, 5}, {5, 6}, {5, 7}, {6, 6}, {6, 7}, {7, 7}};
  for (const Row& row : rows) {
    const FmtXY a0{k.x - 1000000 * dir[row.da].x, k.y - 1000000 * dir[row.da].y};
    const FmtXY b0{k.x - 600000 * dir[row.db].x, k.y - 600000 * dir[row.db].y};
    const bool same_diagonal_direction = row.da == row.db && row.da % 2 == 1;
    const FmtXY want = same_diagonal_direction ? b0 : k;
    FmtXY a = a0, b = b0, c{1030000, 1020000};
    FmtXY snapped = c;
    ASSERT_EQ(PdlSnapDirection(&grid, a0, &snapped), row.da) << row.da << "," << row.db;
    snapped = c;
    ASSERT_EQ(PdlSnapDirection(&grid, b0, &snapped), row.db) << row.da << "," << row.db;
    ASSERT_EQ(PdlCornerMoveGeom(&grid, &a, &c, &b), 1) << row.da << "," << row.db;
    EXPECT_EQ(c.x, want.x) << row.da << "," << row.db;
    EXPECT_EQ(c.y, want.y) << row.da << "," << row.db;
  }
  // The second half of the paired rows (0,6 0,5 1,6 1,7 2,6 2,7).
  for (Row row : {Row{0, 6}, Row{0, 5}, Row{1, 6}, Row{1, 7}, Row{2, 6}, Row{2, 7}}) {
    FmtXY a{k.x - 1000000 * dir[row.da].x, k.y - 1000000 * dir[row.da].y};
    FmtXY b{k.x - 600000 * dir[row.db].x, k.y - 600000 * dir[row.db].y};
    FmtXY c{1030000, 1020000};
    ASSERT_EQ(PdlCornerMoveGeom(&grid, &a, &c, &b), 1) << row.da << "," << row.db;
    EXPECT_EQ(c.x, k.x) << row.da << "," << row.db;
    EXPECT_EQ(c.y, k.y) << row.da << "," << row.db;
  }
}

TEST_F(CornerGeom, AHorizontalThenAVerticalMeetAtTheFixedPointsCoordinates) {
  FmtXY a{0, 0}, b{1000000, 1000000}, c{1000000, 100000};
  FmtXY from_a = c, from_b = c;
  EXPECT_EQ(PdlSnapDirection(&grid, a, &from_a), kPdlDirEast);
  EXPECT_EQ(PdlSnapDirection(&grid, b, &from_b), kPdlDirSouth);
  ASSERT_EQ(PdlCornerMoveGeom(&grid, &a, &c, &b), 1);
  EXPECT_EQ(c.x, 1000000);
  EXPECT_EQ(c.y, 0);
}

TEST_F(CornerGeom, TheFixedPointsAreExchangedWhenBsCodeIsTheSmaller) {
  // From A the cursor lies south (6), from B east (0).
  FmtXY a{1000000, 1000000}, b{0, 0}, c{1000000, 100000};
  ASSERT_EQ(PdlCornerMoveGeom(&grid, &a, &c, &b), 1);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(b.x, 1000000);
  EXPECT_EQ(c.x, 1000000);
  EXPECT_EQ(c.y, 0);
}

TEST_F(CornerGeom, ParallelDirectionsOffOneLineAreRefusedAndTheCursorStays) {
  struct Case {
    const char* what;
    FmtXY a, b, c;
  } cases[] = {
      {"two horizontals on different lines", {0, 0}, {400000, 100000}, {1030000, 20000}},
      {"two verticals on different lines", {0, 0}, {100000, 400000}, {30000, 1020000}},
      {"opposite diagonals not on one diagonal", {0, 0}, {2000000, 2100000}, {1030000, 1020000}},
      {"one diagonal direction from one point", {0, 0}, {0, 0}, {1030000, 1020000}},
  };
  for (const Case& k : cases) {
    FmtXY a = k.a, b = k.b, c = k.c;
    EXPECT_EQ(PdlCornerMoveGeom(&grid, &a, &c, &b), 0) << k.what;
    EXPECT_EQ(c.x, k.c.x) << k.what;
    EXPECT_EQ(c.y, k.c.y) << k.what;
  }
  // Two horizontals on one line keep the corner on it at the grid x.
  FmtXY a{0, 0}, b{400000, 0}, c{1030000, 20000};
  ASSERT_EQ(PdlCornerMoveGeom(&grid, &a, &c, &b), 1);
  EXPECT_EQ(c.x, 1000000);
  EXPECT_EQ(c.y, 0);
}

TEST_F(CornerGeom, TheMovePointDependsOnHowManyLinesMeetThere) {
  const FmtXY corner{500000, 500000};
  QNFigRec up = Line({0, 0}, corner);             // far end (0, 0)
  QNFigRec on = Line(corner, {1000000, 1000000});  // far end (1000000, 1000000)
  QNFigRec side = Line({500000, 0}, corner);
  QNFigRec via = Via(corner);
  const FmtXY cursor{1000000, 100000}, many{123, 456};
  FmtXY out{};

  QNFigRec* three[] = {&up, &via, &on, &side};
  ASSERT_EQ(PdlCornerMovePoint(&grid, corner, 4, three, cursor, many, &out), 1);
  EXPECT_EQ(out.x, 123) << "three lines: the point given for them";
  EXPECT_EQ(out.y, 456);

  QNFigRec* two[] = {&via, &up, &on};  // the via does not count
  ASSERT_EQ(PdlCornerMovePoint(&grid, corner, 3, two, cursor, many, &out), 1);
  EXPECT_EQ(out.x, 1000000);
  EXPECT_EQ(out.y, 0);

  QNFigRec* one[] = {&on, &via};
  ASSERT_EQ(PdlCornerMovePoint(&grid, corner, 2, one, {1020000, 480000}, many, &out), 1);
  EXPECT_EQ(out.x, 1000000) << "snapped straight down from the far end, grid y";
  EXPECT_EQ(out.y, 500000);

  // Two lines whose far ends allow no corner: refused.
  QNFigRec left = Line({0, 0}, corner), right = Line(corner, {400000, 100000});
  QNFigRec* none[] = {&left, &right};
  out = {7, 7};
  EXPECT_EQ(PdlCornerMovePoint(&grid, corner, 2, none, {1030000, 20000}, many, &out), 0);
  QNFigRec* vias_only[] = {&via};
  EXPECT_EQ(PdlCornerMovePoint(&grid, corner, 1, vias_only, cursor, many, &out), 0);
}

}  // namespace
