// Planes under the cursor: the cyclic catches, their level rules, tolerance
// and size limit, the catch for editing with its reports, and the corner and
// side catches inside the plane under edit.
#include "editor/planes/plane_catch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/db/pages/environ_access.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_plane.h"
#include "tests/editor/planes/plane_work_fixture.h"

namespace {

using namespace plane_work_test;

struct PlaneCatch : PlaneWork {
  // The catch for editing, its hold taken by a batch of its own that lets it
  // go at once.
  int32_t EditCatch(int32_t x, int32_t y, bool anyLevel = false) {
    EditBatch held(window);
    const int32_t page = (anyLevel ? PzbEditCatchAnyLevel : PzbEditCatch)(ctx, window, x, y, held.Kind<PlaneEditKind>());
    held.Commit(ctx);
    return page;
  }
  static std::vector<std::pair<int, uint32_t>> Ops() {
    std::vector<std::pair<int, uint32_t>> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) out.push_back({r.operation, r.dataCode});
    return out;
  }
};

TEST_F(PlaneCatch, OverlappingPlanesAlternateALonePlaneComesBackEveryTime) {
  DataPH* a = SquarePlane(0, 0, 10000);
  DataPH* b = SquarePlane(0, 0, 10000);
  DataPH* lone = SquarePlane(50000, 0, 10000);
  DataPH* first = PzbCatch(ctx, 10000, 5000);
  ASSERT_TRUE(first == a || first == b);
  DataPH* second = PzbCatch(ctx, 10000, 5000);
  EXPECT_EQ(second, first == a ? b : a);
  EXPECT_EQ(PzbCatch(ctx, 10000, 5000), first);
  EXPECT_EQ(ENV_GetPzbSearchPointer(env)->page, static_cast<DAMPageNo>(PageNo(first)));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PzbCatch(ctx, 60000, 5000), lone) << i;
  EXPECT_EQ(PzbCatch(ctx, 30000, 5000), nullptr);
  // A pointer left on a page that has gone counts as before the first plane.
  ENV_GetPzbSearchPointer(env)->page = 30000;
  EXPECT_EQ(PzbCatch(ctx, 60000, 5000), lone);
}

TEST_F(PlaneCatch, HiddenLevelsAreNeverCaughtLockedOnesOnlyByTheAnyLevelCatches) {
  struct Case {
    const char* name;
    bool hidden, locked;
    bool editable, any, edit, editAny;
  };
  const Case cases[] = {
      {"shown", false, false, true, true, true, true},
      {"locked", false, true, false, true, false, true},
      {"hidden", true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const int16_t level = c.hidden ? 5 : c.locked ? 6 : 2;
    if (c.hidden) Hide(level);
    if (c.locked) TLV_SetLevStatus(Levels(), level, kLevStatusLock);
    DataPH* p = SquarePlane(0, 0, 10000, level);
    EXPECT_EQ(PzbCatchEditable(ctx, 0, 5000) == p, c.editable) << c.name;
    EXPECT_EQ(PzbCatch(ctx, 0, 5000) == p, c.any) << c.name;
    EXPECT_EQ(PzbCatchNoLimit(ctx, 0, 5000) == p, c.any) << c.name;
    EXPECT_EQ(EditCatch(0, 5000) == PageNo(p), c.edit) << c.name;
    EXPECT_EQ(EditCatch(0, 5000, true) == PageNo(p), c.editAny) << c.name;
    PzbEditRelease(PzbEditGet().page, 0);
    p->status |= kPlanePageDeleted;
  }
}

TEST_F(PlaneCatch, TheFillIsNoHitTheReachFollowsTheZoom) {
  // 3 pixels of 10 units: a reach of 30, and half the width 500 beyond it.
  DataPH* p = SquarePlane(0, 0, 10000);
  EXPECT_EQ(PzbCatch(ctx, 10000 - 25, 5000), p);
  EXPECT_EQ(PzbCatch(ctx, 10000 + 25, 5000), p);
  EXPECT_EQ(PzbCatch(ctx, 10000 - 250, 5000), p) << "inside the reach of the drawn width";
  EXPECT_EQ(PzbCatch(ctx, 10000 - 545, 5000), nullptr);
  EXPECT_EQ(PzbCatch(ctx, 5000, 5000), nullptr);
  port.State()->unitsPerPixel = port.State()->unitsPerPixelY = 100;  // zoomed out: a reach of 300
  EXPECT_EQ(PzbCatch(ctx, 10000 - 250, 5000), p);
  EXPECT_EQ(PzbCatch(ctx, 5000, 5000), nullptr);
}

TEST_F(PlaneCatch, JoinedDesignersCannotCatchPlanesOfMoreThan1445Records) {
  DataPH* fits = StripPlane(1444);
  DataPH* over = StripPlane(1445);
  ASSERT_EQ(fits->cnt, 1445);
  ASSERT_EQ(over->cnt, 1446);
  auto twoClicks = [&] {
    std::set<DataPH*> got{PzbCatch(ctx, 0, 500)};
    got.insert(PzbCatch(ctx, 0, 500));
    return got;
  };
  EXPECT_EQ(twoClicks(), (std::set<DataPH*>{fits, over}));
  TZMC_TestSetMemberList(2);
  tolva::test::MsgBoxScript::Expect("並行設計での塗り込み最大構成数を超えているのでキャッチできません");
  // The pointer stays on the refused plane: the next click goes on.
  EXPECT_EQ(twoClicks(), (std::set<DataPH*>{fits, nullptr}));
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().back().caption, "並行設計");
  DataPH* n1 = PzbCatchNoLimit(ctx, 0, 500);
  DataPH* n2 = PzbCatchNoLimit(ctx, 0, 500);
  EXPECT_EQ((std::set<DataPH*>{n1, n2}), (std::set<DataPH*>{fits, over})) << "no limit and no message";

  ENV_GetPzbSearchPointer(env)->page = PageNo(fits);  // the next is the larger plane
  tolva::test::MsgBoxScript::Expect("この塗り込みは 並行設計での最大構成数を超える為、編集できません");
  EXPECT_EQ(EditCatch(0, 500), -1);
  EXPECT_EQ(PzbEditGet().page, -1);
  EXPECT_EQ(over->status & kPzbEditHeldBits, 0u);
  EXPECT_EQ(EditCatch(0, 500), PageNo(fits));
}

TEST_F(PlaneCatch, TheEditCatchLoadsThePlaneHeldByTheBatchAndReleasesThePlaneBefore) {
  DataPH* a = SquarePlane(0, 0, 10000);
  DataPH* b = SquarePlane(50000, 0, 10000);
  EditBatch held(window);
  ASSERT_EQ(PzbEditCatch(ctx, window, 0, 5000, held.Kind<PlaneEditKind>()), PageNo(a));
  EXPECT_EQ(PzbEditGet().page, PageNo(a));
  EXPECT_EQ(PzbEditGet().target.cnt, a->cnt);
  EXPECT_EQ(PzbEditGet().copy->cnt, 6);
  EXPECT_EQ(a->status & kPzbEditHeldBits, kPzbEditHeldBits);
  // Held as a picked plane: locked, the members asked to redraw, repainted.
  EXPECT_EQ(Ops(), (std::vector<std::pair<int, uint32_t>>{{kTzmcLock, kPageCodePlanePage}, {kTzmcUpdate, 0u}}));
  EXPECT_FALSE(port.Invalidations().empty()) << "the plane is repainted";
  // Let go by the batch: unlocked, the members asked to redraw.
  ASSERT_TRUE(held.Commit(ctx));
  EXPECT_EQ(Ops(), (std::vector<std::pair<int, uint32_t>>{{kTzmcUnlock, kPageCodePlanePage}, {kTzmcUpdate, 0u}}));

  // The next catch releases the plane under edit from the work first.
  ASSERT_EQ(PzbEditCatch(ctx, window, 0, 5000, held.Kind<PlaneEditKind>()), PageNo(a));
  ASSERT_EQ(PzbEditCatch(ctx, window, 50000, 5000, held.Kind<PlaneEditKind>()), PageNo(b));
  EXPECT_EQ(PzbEditGet().page, PageNo(b));
  EXPECT_EQ(PzbEditCatch(ctx, window, 30000, 5000, held.Kind<PlaneEditKind>()), -1);
  held.Commit(ctx);
  EXPECT_EQ(a->status & kPzbEditHeldBits, 0u);
  EXPECT_EQ(b->status & kPzbEditHeldBits, 0u);
}

// A square of 10000 at the origin with an arc bulging out of its right side:
// records 2 (0, 0), 3 (10000, 0), 4 centre (10000, 5000) counterclockwise,
// 5 (10000, 10000), 6 (0, 10000); and a square void of 2000 at (2000, 2000).
struct PlaneEditCatch : PlaneCatch {
  void SetUp() override {
    PlaneCatch::SetUp();
    DataPH* p = Plane({{kPzbOutlineHead, 0, 0,
                        {{P, 0, 0}, {S, 0, 0}, {P, 10000, 0}, {CCW, 10000, 5000, 5000}, {P, 10000, 10000}, {P, 0, 10000}}},
                       {kPzbIslandHead, 2000, 2000, Square(0, 0, 2000)}});
    ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  }
};

TEST_F(PlaneEditCatch, CornersWithinTheToleranceAndAQuarterOfTheWidth) {
  // A reach of 30 + 1000 / 4.
  struct Case {
    int mode;
    FmtXY p;
    int found;
    int32_t figure, vertex;
  };
  const Case cases[] = {
      {0, {0, 10270}, 1, 0, 6},  {0, {0, 10290}, 0, 0, 0},    {0, {10000, 0}, 1, 0, 3},
      {1, {10000, 0}, 0, 0, 0},  {1, {0, 0}, 1, 0, 2},        {0, {4000, 4000}, 1, 7, 11},
      {0, {10000, 5000}, 0, 0, 0},  // an arc centre is no corner
  };
  for (const Case& c : cases) {
    int32_t f = -1, v = -1;
    EXPECT_EQ(PzbEditCatchCorner(c.mode, c.p, &f, &v), c.found) << c.p.x << "," << c.p.y << " mode " << c.mode;
    if (c.found) {
      EXPECT_EQ(f, c.figure);
      EXPECT_EQ(v, c.vertex);
      EXPECT_EQ(PzbEditGet().figure, c.figure);
      EXPECT_EQ(PzbEditGet().vertex, c.vertex);
    }
  }
}

TEST_F(PlaneEditCatch, SidesAndArcsByFigureAndSideMode) {
  struct Case {
    int figureMode, sideMode;
    FmtXY p;
    int found;
    int32_t figure, vertex;
  };
  const Case cases[] = {
      {0, 0, {5000, 0}, 1, 0, 2},       // the bottom side: its first vertex
      {0, 0, {15000, 5000}, 1, 0, 4},   // the arc: its centre
      {0, 1, {15000, 5000}, 0, 0, 0},   // straight sides only
      {0, 2, {5000, 0}, 0, 0, 0},       // arcs only
      {0, 0, {0, 5000}, 1, 0, 6},       // the closing side from the last vertex
      {0, 0, {3000, 4000}, 1, 7, 11},   // the void's top side
      {1, 0, {3000, 4000}, 0, 0, 0},    // the outline only
      {2, 0, {5000, 0}, 0, 0, 0},       // the voids only
      {2, 0, {3000, 2000}, 1, 7, 9},
      {0, 0, {5000, 5000}, 0, 0, 0},    // inside the fill
  };
  for (const Case& c : cases) {
    int32_t f = -1, v = -1;
    EXPECT_EQ(PzbEditCatchVertex(c.figureMode, c.sideMode, c.p, &f, &v), c.found)
        << c.p.x << "," << c.p.y << " modes " << c.figureMode << c.sideMode;
    if (c.found) {
      EXPECT_EQ(f, c.figure) << c.p.x << "," << c.p.y;
      EXPECT_EQ(v, c.vertex) << c.p.x << "," << c.p.y;
    }
  }
  // A ring whose first record after the closing record is an arc centre.
  R(2).pt.kind = kPzbArcCw;
  EXPECT_EQ(PzbEditCatchVertex(0, 0, {5000, 0}, nullptr, nullptr), -1);
}

}  // namespace
