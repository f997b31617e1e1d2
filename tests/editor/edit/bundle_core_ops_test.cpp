// The core's bundle operations on their own: the polygon catch, the chain
// catch, the stretch of an arc and its undo, the route codes and the
// work-area check.
#include "core/db/figures/bundle_ops.h"
#include "core/db/pages/environ_lookup.h"
#include "core/editops/bundle_edit.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/via_level_apertures.h"
#include "editor/figure/fig_by_flag.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/edit/bundle_arc.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

constexpr uint32_t kMark = 2;

struct BundleCoreOps : tolva::test::SelEngineFixture {
  // A counterclockwise half circle about (cx, 0) of radius r, from its right.
  int32_t Arc(int32_t cx, int32_t r) { return tolva::test::AddArc(1, {cx, 0}, r, {cx + r, 0}, {cx - r, 0}); }
  void Mark(std::initializer_list<int32_t> lines) {
    for (int32_t no : lines) LineRec(no).status |= kMark;
  }
  // The chain entry of a figure line.
  BundleChainRec Entry(int32_t no) {
    BundleChainRec e{kKindFigLines, -1, 0, {0, 0}};
    by_flag::ForEachRecord<FigLineKind>([&](DataPH* p, int16_t, QNFigRec& r) {
      if (r.elementNo != no) return true;
      e.serial = dam_GetPageNo(p);
      e.index = static_cast<int32_t>(&r - static_cast<QNFigRec*>(DAM_GetPageData(p)));
      return false;
    });
    return e;
  }
  // The chain from the first to the second picked line, as the commands
  // start it (the first pick marked); its entries and the result.
  int Chain(int32_t first, int32_t second, int endVias, std::vector<BundleChainRec>* out) {
    auto* chain = static_cast<BundleChainRec*>(MemAlloc(nullptr, 2 * sizeof(BundleChainRec), "test"));
    chain[0] = Entry(first), chain[1] = Entry(second);
    Mark({first});
    int32_t n = 2;
    const int ok = DDM_Bundle_CatchChainViaLine(ctx, nullptr, kMark, endVias, &n, &chain);
    out->assign(chain, chain + n);
    MemFree(nullptr, chain, "test");
    return ok;
  }
  std::vector<QNFigRec*> Live() {
    std::vector<QNFigRec*> out;
    for (QNFigRec* r : All<FigLineKind>())
      if (!(r->status & kFigDeleted)) out.push_back(r);
    return out;
  }
};

TEST_F(BundleCoreOps, APolygonTakesLinesWithAnEndInsideOrCrossingIt) {
  const int32_t end = Line(1, 500, 500, 5000, 500), crossing = Line(1, -100, 500, 1100, 500);
  const int32_t outside = Line(1, 2000, 0, 3000, 0), arc = Arc(500, 700);  // the arc's top crosses the square
  const FmtXY square[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  EXPECT_EQ(DDM_Bundle_CatchLineInTakaku(ctx, nullptr, kMark, 3, 0, 4, square), 3);
  EXPECT_TRUE(LineRec(end).status & kMark);
  EXPECT_TRUE(LineRec(crossing).status & kMark);
  EXPECT_TRUE(LineRec(arc).status & kMark);
  EXPECT_FALSE(LineRec(outside).status & kMark);
  PdlClearStatus(kMark);
  EXPECT_EQ(DDM_Bundle_CatchLineInTakaku(ctx, nullptr, kMark, 1, 0, 4, square), 2);  // lines only
  // The other half of the circle stays below the square.
  PdlClearStatus(kMark);
  LineRec(arc).kind = kFigKindArcCw;
  EXPECT_EQ(DDM_Bundle_CatchLineInTakaku(ctx, nullptr, kMark, 2, 0, 4, square), 0);
}

TEST_F(BundleCoreOps, ChainCatch) {
  std::vector<BundleChainRec> chain;
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 0), c = Line(1, 2000, 0, 2000, 1000);
  // The same line picked twice is a chain of one.
  EXPECT_EQ(Chain(a, a, 0, &chain), 1);
  EXPECT_EQ(chain.size(), 1u);
  PdlClearStatus(kMark);
  // Walked from the first line's end, through a via, up to the second pick;
  // with the end vias, the via at the first line's outer end too.
  const int32_t joint = ViaAt(5, 1000, 0), outer = ViaAt(5, 0, 0);
  ASSERT_EQ(Chain(a, c, 1, &chain), 1);
  ASSERT_EQ(chain.size(), 5u);
  EXPECT_EQ(chain[2].kind, kKindFigVias);
  EXPECT_EQ(chain[3].index, Entry(b).index);
  EXPECT_EQ(chain[4].kind, kKindFigVias);
  EXPECT_EQ(chain[0].ends[0], 0);  // walked from its end: the start is outer
  EXPECT_EQ(chain[1].ends[0], 0);  // the second pick met at its start
  EXPECT_TRUE(ViaRec(joint).status & kMark);
  // The walk from the start took the outer via and backed out: it keeps the
  // mark (the commands mark exactly the chain afterwards).
  EXPECT_TRUE(ViaRec(outer).status & kMark);
  EXPECT_TRUE(LineRec(b).status & kMark);
  PdlClearStatus(kMark);
  PdvClearStatus(kMark);
  // A second pick no walk reaches: 0, and the lines walked keep their mark.
  const int32_t far = Line(1, 5000, 5000, 6000, 5000);
  EXPECT_EQ(Chain(a, far, 0, &chain), 0);
  EXPECT_TRUE(LineRec(b).status & kMark);
  EXPECT_TRUE(LineRec(c).status & kMark);
}

TEST_F(BundleCoreOps, ViaCatchCountsTheLevelsShared) {
  ViaAt(5, 0, 0, kMark);
  int32_t table[kAptNoTblEntries] = {};
  table[1] = -2;
  DataPH* page = nullptr;
  QNFigRec* rec = nullptr;
  EXPECT_EQ(DDM_Bundle_CatchViaFromPntFls(ctx, kMark, 1, {0, 0}, table, &page, &rec), 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->tableNo, 5);
  EXPECT_EQ(static_cast<QNFigRec*>(DAM_GetPageData(page)), rec);
  EXPECT_EQ(DDM_Bundle_CatchViaFromPntFls(ctx, kMark, 2, {0, 0}, table, &page, &rec), 0);  // unmarked only
  EXPECT_EQ(rec, nullptr);
  EXPECT_EQ(page, nullptr);
  EXPECT_EQ(DDM_Bundle_CatchViaFromPntFls(ctx, kMark, 3, {0, 1}, table, &page, &rec), 0);  // another point
  table[1] = -1;  // no via layer on that level
  EXPECT_EQ(DDM_Bundle_CatchViaFromPntFls(ctx, kMark, 3, {0, 0}, table, &page, &rec), 0);
}

TEST_F(BundleCoreOps, AStretchedArcBecomesALineAndTheUndoBringsItBack) {
  const int32_t picked = Line(1, 0, 0, 1000, 0), arc = Arc(1500, 500);  // the arc starts at (2000, 0)
  const int32_t joined = Line(1, 1000, 0, 1000, 800);
  LineRec(arc).u.ends = {1000, 0, 2000, 0};  // from the bundle's end round to (2000, 0)
  Mark({picked});
  BundleTanObj* ends = DDM_Bundle_MakeTanObj(ctx, nullptr, 1, kMark);
  ASSERT_NE(ends, nullptr);
  ASSERT_EQ(ends->count, 2);
  EXPECT_EQ(ends->rec[0].x, 0);  // sorted by x
  ASSERT_EQ(DDM_Bundle_CheckRubberLine(ctx, ends, kMark, 0, 100), 1);
  EXPECT_EQ(LineRec(arc).status & (kBundleStretchA | kBundleStretchB), kBundleStretchA);
  EXPECT_EQ(LineRec(joined).status & (kBundleStretchA | kBundleStretchB), kBundleStretchA);
  ASSERT_EQ(DDM_Bundle_MoveRubberLine(ctx, kMark, 0, 100), 1);
  EXPECT_TRUE(LineRec(arc).status & kFigDeleted);
  EXPECT_EQ(LineRec(joined).u.ends.y1, 100);
  EXPECT_EQ(LineRec(joined).length, 700);
  QNFigRec* made = nullptr;
  for (QNFigRec* r : Live())
    if (r->status & kBundleMade) made = r;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->kind, kFigKindLine);
  EXPECT_EQ(made->u.ends.y1, 100);
  EXPECT_EQ(made->u.ends.x2, 2000);
  const int32_t madeNo = made->elementNo;
  DDM_Bundle_ObackRubberLine(ctx, 0, 100);
  EXPECT_FALSE(LineRec(arc).status & kFigDeleted);
  EXPECT_TRUE(LineRec(madeNo).status & kFigDeleted);
  EXPECT_EQ(LineRec(joined).u.ends.y1, 0);
  EXPECT_EQ(LineRec(joined).length, 800);
  // A line too short after the stretch refuses it.
  ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
  ENV_SetLineLenMin(ENV_Of(DDM_SessionContext()), 750);
  PdlClearStatus(kBundleStretchA | kBundleStretchB);
  EXPECT_EQ(DDM_Bundle_CheckRubberLine(ctx, ends, kMark, 0, 100), 0);
  MemFree(nullptr, ends, "test");
}

TEST_F(BundleCoreOps, RouteCodes) {
  int error = 9;
  // A line alone is no chain: it loses its mark.
  const int32_t alone = Line(1, 0, 5000, 1000, 5000);
  Mark({alone});
  EXPECT_EQ(DDM_Bundle_CatchRouteLine(ctx, nullptr, kMark, &error), nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(LineRec(alone).status & kMark);
  // Three marked lines at one point: a fork.
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 0), c = Line(1, 1000, 0, 1000, 1000);
  Mark({a, b, c});
  EXPECT_EQ(DDM_Bundle_CatchRouteLine(ctx, nullptr, kMark, &error), nullptr);
  EXPECT_EQ(error, -2);
  // A chain shorter than the minimum line length.
  PdlClearStatus(kMark | kBundleVisited);
  LineRec(b).status |= kFigDeleted;
  Mark({a, c});
  ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
  ENV_SetLineLenMin(ENV_Of(DDM_SessionContext()), 2000);
  EXPECT_EQ(DDM_Bundle_CatchRouteLine(ctx, nullptr, kMark, &error), nullptr);
  EXPECT_EQ(error, -4);
  PdlClearStatus(kMark | kBundleVisited);
  ENV_SetLineLenMin(ENV_Of(DDM_SessionContext()), 1000);
  Mark({a, c});
  BundleRouteObj* route = DDM_Bundle_CatchRouteLine(ctx, nullptr, kMark, &error);
  ASSERT_NE(route, nullptr);
  ASSERT_EQ(route->count, 1);
  EXPECT_EQ(route->rec[0].sx, 0);
  EXPECT_EQ(route->rec[0].ey, 1000);
  MemFree(nullptr, route, "test");
  // A marked via where two marked lines meet.
  PdlClearStatus(kMark | kBundleVisited);
  ViaAt(5, 1000, 0, kMark);
  Mark({a, c});
  EXPECT_EQ(DDM_Bundle_CatchRouteLine(ctx, nullptr, kMark, &error), nullptr);
  EXPECT_EQ(error, -1);
}

TEST_F(BundleCoreOps, AnEndViaLeavingTheWorkAreaIsRefused) {
  const int32_t l = Line(1, 149997000, 0, 149998000, 0);
  ViaAt(5, 149998000, 0);
  Mark({l});
  BundleTanObj* ends = DDM_Bundle_MakeTanObj(ctx, nullptr, 1, kMark);
  ASSERT_NE(ends, nullptr);
  EXPECT_EQ(ends->rec[1].viaNo, 5);
  int error = 0;
  // The via's whole size (1000) is kept off the limit.
  EXPECT_EQ(DDM_Bundle_CheckMoveVia(ctx, ends, kMark, 1000, 0, &error), 1);
  EXPECT_EQ(DDM_Bundle_CheckMoveVia(ctx, ends, kMark, 1001, 0, &error), 0);
  EXPECT_EQ(error, -6);
  MemFree(nullptr, ends, "test");
}

}  // namespace
