#include "core/db/figures/fig_taper_valid.h"

#include <gtest/gtest.h>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/db/store/memory_store.h"

namespace {

struct FigTaperValid : tolva::test::MemoryStore {
  EnvironTable* env = nullptr;
  void SetUp() override {
    MemoryStore::SetUp();
    env = tolva::test::NewEnvTable(ctx);
  }
  void MinLength(int32_t v) { ENV_SetLineLenMin(env, v); }
  // From A (500000, 0) to a pad at B (0, 0): half line 10000, half pad 30000,
  // so the fan's fill lines start at (0, ±20000) and run to the tip
  // (60000, 0), 63246 long.
  FigTaperRec Straight(int32_t ax = 500000, int32_t halfLine = 10000, int32_t halfPad = 30000) {
    FigTaperRec t{};
    return *DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperStraight, ax, 0, 0, 0, 0, 0, 0, halfLine, 0, 0, halfPad,
                                kFigTaperAtFirst, &t);
  }
  // A quarter arc about the origin, radius 500000, from its pad end B
  // (500000, 0) counterclockwise to A (0, 500000).
  FigTaperRec Arc(int32_t halfPad = 30000) {
    FigTaperRec t{};
    return *DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperArcCcw, 0, 500000, 500000, 0, 0, 0, 500000, 10000,
                                500000, 0, halfPad, kFigTaperAtSecond, &t);
  }
};

TEST_F(FigTaperValid, StraightFillLinesAreMeasuredFromTheTip) {
  const FigTaperRec t = Straight();
  MinLength(63246);
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &t), 1);
  MinLength(63247);
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &t), 0);
}

TEST_F(FigTaperValid, StraightGeometryThatGivesNoTeardropIsInvalid) {
  MinLength(100);
  struct Case {
    int32_t ax, halfLine, halfPad;
    int valid;
  };
  const Case cases[] = {
      {500000, 10000, 30000, 1},
      {20000, 10000, 30000, 0},   // far end inside the pad
      {30000, 10000, 30000, 0},   // far end on the pad's rim
      {500000, 30000, 30000, 0},  // line as wide as the pad
      {500000, 40000, 30000, 0},  // wider
      {500000, 0, 30000, 0},      // no width
      {500000, 10000, 0, 0},      // no pad
  };
  for (const Case& c : cases) {
    const FigTaperRec t = Straight(c.ax, c.halfLine, c.halfPad);
    EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &t), c.valid) << c.ax << ' ' << c.halfLine << ' ' << c.halfPad;
  }
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, nullptr), 0);
}

TEST_F(FigTaperValid, AWholeLineTaperReachesTheFarEnd) {
  FigTaperRec t = Straight();
  t.wholeLine = 1;
  MinLength(490000);  // every fill line now runs to A, about 500000 long
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &t), 1);
  t.wholeLine = 0;
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &t), 0);
}

TEST_F(FigTaperValid, TheReachIsThePadsWidthUnlessALengthIsGiven) {
  // Half pad 35000: one step of 20000 and a remainder of 5000, so the fill
  // lines start 20000 and 25000 off the line. The tip is 70000 out: the
  // shortest line is 72801.
  FigTaperRec t = Straight(500000, 10000, 35000);
  MinLength(72801);
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &t), 1);
  MinLength(72802);
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &t), 0);
  t.length = 100000;  // tip at 100000: 101980
  MinLength(101980);
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &t), 1);
  MinLength(101981);
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &t), 0);
}

TEST_F(FigTaperValid, ArcTapersFollowTheArc) {
  MinLength(100);
  const FigTaperRec ok = Arc();
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &ok), 1);
  MinLength(200000);  // longer than any fill arc of a 60000 reach
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &ok), 0);
  MinLength(100);
  FigTaperRec inside = Arc();
  inside.ax = 490000, inside.ay = 5000;  // far end inside the pad
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &inside), 0);
  FigTaperRec flat = Arc();
  flat.halfLineWidth = 0;
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &flat), 0);
  FigTaperRec wide = Arc(10000);  // the arc check has no narrower-than-pad rule
  EXPECT_EQ(DDM_FigTaperValidCheck(ctx, &wide), 1);
}

}  // namespace
