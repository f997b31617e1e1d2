// The grid of a design just initialised, before any drawing and without a
// view: rounding, origins and the angle lock find the grid object through
// the design they are given.
#include <gtest/gtest.h>

#include "core/base/grid/grid.h"
#include "core/nets/sig_strings.h"
#include "core/tables/system_table.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using DesignGrid = tolva::test::DesignStore;

TEST_F(DesignGrid, RoundsConvertsAndLocksBeforeAnyRedraw) {
  GrdObject* grid = SYS_GetGridBlock(ctx);
  ASSERT_NE(grid, nullptr);
  // Group C works on input grid 6, whose pitch is 0.5 mm.
  ASSERT_EQ(GRD_SetCurrentGridGroupNo(grid, 2), 1);
  ASSERT_EQ(GRD_GetCurrentInpPitch(grid).x, 50000);

  const FmtXY r = GRD_RoundInGrid(SYS_GetGridBlock(ctx), 360000, 170000);
  EXPECT_EQ(r.x, 350000);
  EXPECT_EQ(r.y, 150000);

  GRD_SetGenten(grid, 2, 100000, -200000);
  const FmtXY l = GRD_Conv2LogicalPoint(SYS_GetGridBlock(ctx), 360000, 170000);
  EXPECT_EQ(l.x, 260000);
  EXPECT_EQ(l.y, 370000);
  const FmtXY a = GRD_Conv2AbsolutePoint(SYS_GetGridBlock(ctx), l.x, l.y);
  EXPECT_EQ(a.x, 360000);
  EXPECT_EQ(a.y, 170000);
  GRD_SetGenten(grid, 2, 0, 0);

  // A slope of about 0.47 from the origin locks to 45 degrees at the grid x.
  FmtXY q{360000, 170000};
  EXPECT_EQ(SIG_GetRoundLock(SYS_GetGridBlock(ctx), {0, 0}, &q), 1);
  EXPECT_EQ(q.x, 350000);
  EXPECT_EQ(q.y, 350000);
  FmtXY flat{360000, 10000};
  EXPECT_EQ(SIG_GetRoundLock(SYS_GetGridBlock(ctx), {0, 0}, &flat), 0);
  EXPECT_EQ(flat.x, 350000);
  EXPECT_EQ(flat.y, 0);
}

}  // namespace
