/*
 * Tests which figures a point catch returns. The tests store lines or planes on levels, catch at a
 * design position and compare the hits with the stored records by address. A shared helper checks
 * the start and tolerance of each result, copies out what the tests need and frees it. Level 0
 * leaves the choice of level to the catch, which reports the one it settled on.
 */
#include "core/display/fig_point_catch.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/level_table.h"
#include "tests/core/db/planes/plane_fixture.h"
#include "tests/core/select/select_fixture.h"

namespace {

// 100 design units a pixel at zoom 1: a tolerance of 300.
struct FigCatch : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    ENV_SetZoom(env, 1.0);
    ViewWndState* v = port.State();
    v->clientWidth = 200;
    v->clientHeight = 100;
    v->unitsPerPixel = v->unitsPerPixelY = 100;
  }
  // Returns the stored record, not the local copy, so tests can compare it with a hit. Status bits
  // are added after insertion, directly in the stored record.
  QNFigRec* Line(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t status = 0) {
    QNFigRec r{};
    r.kind = kFigKindLine;
    r.tableNo = 1;
    r.u.ends = {x1, y1, x2, y2};
    r.p.d = {x2 - x1, y2 - y1};
    QNFigRec* slot = PDL_InsertNewData(level, &r, nullptr);
    slot->status |= status;
    return slot;
  }
  // Hit records of a catch at (x, y) (the record freed).
  std::vector<void*> Catch(int32_t x, int32_t y, int16_t level = 0, int32_t mask = kFigCatchLines | kFigCatchPlanes) {
    FigCatchObj* r = FIG_PointCatch(view, nullptr, ctx, x, y, level, mask);
    EXPECT_NE(r, nullptr);
    std::vector<void*> out;
    if (!r) return out;
    EXPECT_EQ(r->start, 1);
    EXPECT_EQ(r->tolerance.x, 300);
    // The record pointers outlive the result, since they point at the stored figures; only the
    // result itself is freed below.
    for (int32_t i = 0; i < r->hitCount; ++i) out.push_back(r->hits[i].record);
    last_level = r->level;
    MemFree(nullptr, r, "test");
    return out;
  }
  int16_t last_level = 0;
};

TEST_F(FigCatch, LinesUnderThePointOneAPage) {
  QNFigRec* a = Line(1, 0, 0, 10000, 0);
  Line(1, 0, 100, 10000, 100);  // also under the point, same page
  Line(1, 0, 50000, 10000, 50000);
  // Both lines lie within 300 of the point, at distances 200 and 100, yet the first stored is
  // returned, not the nearer.
  EXPECT_EQ(Catch(5000, 200), std::vector<void*>{a});
  EXPECT_EQ(last_level, 1);
  EXPECT_TRUE(Catch(5000, 20000).empty());
  EXPECT_TRUE(Catch(0, 50000, 0, 0).empty());  // mask 0
  EXPECT_TRUE(Catch(5000, 0, 2).empty());      // another level
}

TEST_F(FigCatch, TheCatchPointIsReadNotTheOrigin) {
  Line(1, -1000, 0, 1000, 0);
  EXPECT_TRUE(Catch(50000, 50000).empty());
}

TEST_F(FigCatch, SelectedHighlightedAndHiddenLinesStayOut) {
  Line(1, 0, 0, 10000, 0, 0x40000000u);
  Line(1, 0, 0, 10000, 0, 0x20000000u);
  EXPECT_TRUE(Catch(5000, 0).empty());
  QNFigRec* live = Line(1, 0, 0, 10000, 0);
  EXPECT_EQ(Catch(5000, 0), std::vector<void*>{live});
  Hide(1);
  EXPECT_TRUE(Catch(5000, 0).empty());
  Line(2, 0, 0, 10000, 0);  // the hidden first level has fixed the level
  EXPECT_TRUE(Catch(5000, 0).empty());
}

TEST_F(FigCatch, PlanesOfALockedLevelNeverComeBack) {
  DataPH* h = planes_test::MakePlane({{kPzbOutlineHead, 0, 0, planes_test::Square(0, 0, false, 100000)}}, 1, 2);
  ASSERT_NE(h, nullptr);
  h->area[0] = h->area[1] = 0;
  h->area[2] = h->area[3] = 100000;
  // The point lies on the square's left edge. A plane's hit is its page data. This catch succeeds
  // first, so the empty one below is due to the lock alone.
  EXPECT_EQ(Catch(0, 50000, 2), std::vector<void*>{DAM_GetPageData(h)});
  TLV_SetLevStatus(DDM_Open_LevelTable(ctx), 2, kLevStatusLock);
  EXPECT_TRUE(Catch(0, 50000, 2).empty());
}

}  // namespace
