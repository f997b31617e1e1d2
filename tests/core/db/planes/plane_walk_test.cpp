/*
 * Walks the plane pages of a design through a selection condition and checks the slot that a
 * temporary plane display holds. DDM_GetNextPlaneData returns one plane per call and keeps its
 * place in the condition's cursor, so calls on the same condition go on from the last plane and a
 * fresh walk needs a new condition. The caller frees each selection it receives. The fixture makes
 * the condition after the design is open and deletes it before the design closes.
 */
#include "core/db/planes/plane_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/db/store/root_pages.h"
#include "core/tables/work_list.h"
#include "tests/core/db/planes/plane_fixture.h"

namespace {

using planes_test::PlanePage;
using planes_test::Square;

struct PlaneWalk : PlanePage {
  SelCondition* cond = nullptr;
  void SetUp() override {
    PlanePage::SetUp();
    cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  }
  void TearDown() override {
    DDM_DelSelCondition(ctx, cond);
    PlanePage::TearDown();
  }
  // The level becomes a parameter because the walk is ordered and filtered by it; the outline is
  // the same for each plane.
  DataPH* Plane(int16_t level) { return Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false)}}, 1, level); }
  std::vector<DAMPageNo> Walk() {
    std::vector<DAMPageNo> out;
    while (SelectObj* sel = DDM_GetNextPlaneData(ctx, cond)) {
      EXPECT_EQ(DDM_GetSelectGrpDataNum(ctx, sel, 0), 1);
      EXPECT_EQ(sel->grp[0]->data[0].flags, 0);
      EXPECT_EQ(sel->grp[0]->data[0].index, 0);
      out.push_back(sel->grp[0]->data[0].pageNo);
      DDM_SelectObjFree(ctx, sel);
    }
    return out;
  }
};

TEST_F(PlaneWalk, VisitsLivePlanesOnceOnTheWantedLevel) {
  DataPH* a = Plane(1);
  Plane(1)->status |= kPlanePageDeleted;
  DataPH* b = Plane(3);
  DataPH* c = Plane(1);
  std::vector<DAMPageNo> all = Walk();
  EXPECT_EQ(all.size(), 3u);
  // Plane b was made before c but comes last: the walk takes the pages of level 1 first, then
  // those of level 3. The deleted page is passed over.
  EXPECT_EQ(all, (std::vector<DAMPageNo>{a->pageNo, c->pageNo, b->pageNo}));
  // The cursor is left at the end of the list, so another call gives null instead of starting
  // again.
  EXPECT_EQ(cond->cursor[0], DDM_Open_PCBInfData(ctx)->lists[2].count);
  EXPECT_EQ(DDM_GetNextPlaneData(ctx, cond), nullptr);

  DDM_DelSelCondition(ctx, cond);
  // The 3 limits the new condition to level 3, where b is the one plane.
  cond = DDM_CleateSelCondition(ctx, nullptr, 0, 3, 0, 0, nullptr, nullptr, 0);
  EXPECT_EQ(Walk(), (std::vector<DAMPageNo>{b->pageNo}));
}

TEST_F(PlaneWalk, TwoCallsGiveTwoPlanesAndLeaveTheCursorAfterEach) {
  DataPH* a = Plane(2);
  DataPH* b = Plane(2);
  // A leftover value here must not survive the call, which sets this cursor back to 0.
  cond->cursor[4] = 9;
  SelectObj* first = DDM_GetNextPlaneData(ctx, cond);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->grp[0]->data[0].pageNo, a->pageNo);
  EXPECT_EQ(cond->cursor[4], 0);
  EXPECT_NE(cond->currentPage, nullptr);
  // Between calls the condition points at the level page being walked, not at the plane just
  // returned.
  EXPECT_EQ(DAM_GetPageCode(cond->currentPage), kPageCodeLevelPage);
  SelectObj* second = DDM_GetNextPlaneData(ctx, cond);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->grp[0]->data[0].pageNo, b->pageNo);
  DDM_SelectObjFree(ctx, first);
  DDM_SelectObjFree(ctx, second);
}

TEST_F(PlaneWalk, ADesignWithoutPlanesGivesNone) { EXPECT_EQ(DDM_GetNextPlaneData(ctx, cond), nullptr); }

TEST_F(PlaneWalk, ATemporaryDisplayHoldsAPlaneSlotForItsLife) {
  ASSERT_EQ(WRK_ModuleInit(ctx, 0), 1);
  FigTmpDispList* list = DDM_FigPlane_TmpDispStart(ctx);
  ASSERT_NE(list, nullptr);
  EXPECT_GE(list->slot, 1);
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(WRK_GetData(ctx, list->slot), list);
  EXPECT_EQ(WRK_GetKind(ctx, list->slot), kWorkKindPlane);
  // Copied first, since the list is not read again once the display has ended.
  int32_t slot = list->slot;
  EXPECT_NE(DDM_FigPlace_TmpDispEnd(ctx, list), 0);
  EXPECT_EQ(WRK_GetData(ctx, slot), nullptr);
}

}  // namespace
