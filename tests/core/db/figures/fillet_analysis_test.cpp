/*
 * Checks the steps that pair up lines for a fillet: a cut line catches the lines it crosses, the
 * crossings are sorted by distance, two selections are combined into join records, and near ends
 * are moved to a candidate point or put back. The selection and the cross list run in parallel, so
 * both must be reordered together. A join record gets its lines first and the reference point
 * second, because the point decides which end of those lines is near.
 */
#include "core/db/figures/fillet_analysis.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/tables/level_table.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// Vertical lines crossing y = 0 at x = 100000, 200000 and 300000 on the
// active level 1; the cut line runs along y = 0 from the origin.
struct FilletAnalysis : fig_taper_test::FigTaperDesign {
  At lines[3]{};
  void SetUp() override {
    FigTaperDesign::SetUp();
    TLV_SetActiveLevel(TLV_Get_TlvClass(), 1);
    for (int k = 0; k < 3; ++k) lines[k] = AddLine(1, 100000 * (k + 1), -50000, 100000 * (k + 1), 50000);
  }
  SelectObj* Catch(FilletCrossList** list) { return DDM_Anl_Fillet_Catch(view, ctx, 0, 0, 1000000, 0, list); }
  // The two are released by different calls, and either may be null.
  void Free(SelectObj* sel, FilletCrossList* list) {
    if (sel) DDM_SelectObjFree(ctx, sel);
    if (list) MemFree(view, list, kFilletCaption);
  }
};

TEST_F(FilletAnalysis, CrossedLinesComeWithTheirCrossingsAndDistances) {
  FilletCrossList* list = nullptr;
  SelectObj* sel = Catch(&list);
  ASSERT_NE(sel, nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 3);
  EXPECT_EQ(list->entries[1].x, 200000);
  EXPECT_EQ(list->entries[1].y, 0);
  // Measured from the start of the cut at the origin, so here it equals x.
  EXPECT_EQ(list->entries[1].distance, 200000);
  QNFigRec* rec = nullptr;
  int16_t level = 0;
  ASSERT_EQ(DDM_Anl_Fillet_GetAdr(ctx, sel, 2, nullptr, &rec, &level), 1);
  EXPECT_EQ(rec, Line(lines[2]));
  EXPECT_EQ(level, 1);
  Free(sel, list);
}

TEST_F(FilletAnalysis, LinesThatMayNotJoinAreNeverFound) {
  const std::function<void(QNFigRec&)> exclusions[] = {
      [](QNFigRec& r) { r.kind = kFigKindArcCw; },
      [](QNFigRec& r) { r.status |= kFigInUse; },
      [](QNFigRec& r) { r.status |= kFigHeld; },
      [](QNFigRec& r) { r.status |= kFigDeleted; },
      [](QNFigRec& r) { r.taperPage = 77; },
  };
  for (const auto& exclude : exclusions)
    for (const At& at : lines) exclude(*Line(at));
  // A non-null value going in shows that an empty search resets the pointer.
  FilletCrossList* list = reinterpret_cast<FilletCrossList*>(1);
  EXPECT_EQ(Catch(&list), nullptr);
  EXPECT_EQ(list, nullptr);
}

TEST_F(FilletAnalysis, OtherAndLockedLevelsAreNeverFound) {
  FilletCrossList* list = nullptr;
  TLV_SetActiveLevel(TLV_Get_TlvClass(), 2);
  EXPECT_EQ(Catch(&list), nullptr);
  // Back on the lines' own level, so only the lock can keep them out now.
  TLV_SetActiveLevel(TLV_Get_TlvClass(), 1);
  tables2_test::Put<uint32_t>(Level(1), 6, kLevStatusLock);
  EXPECT_EQ(Catch(&list), nullptr);
  EXPECT_EQ(list, nullptr);
}

TEST_F(FilletAnalysis, TheSortExchangesSoEqualDistancesMayTurnRound) {
  // Crossings in the order A (5), B (5), C (3) come out C, B, A.
  FilletCrossList* list = nullptr;
  SelectObj* sel = Catch(&list);
  ASSERT_NE(sel, nullptr);
  const int32_t distances[3] = {5, 5, 3};
  for (int k = 0; k < 3; ++k) list->entries[k].distance = distances[k];
  // Copied beforehand because the sort rearranges the selection in place.
  const int32_t index[3] = {sel->grp[0]->data[0].index, sel->grp[0]->data[1].index, sel->grp[0]->data[2].index};
  // Bringing C to the front exchanges it with A, which lands behind B, so the order of equal
  // distances is not kept.
  DDM_Anl_Fillet_CatchDataSort(list, sel);
  EXPECT_EQ(sel->grp[0]->data[0].index, index[2]);
  EXPECT_EQ(sel->grp[0]->data[1].index, index[1]);
  EXPECT_EQ(sel->grp[0]->data[2].index, index[0]);
  EXPECT_EQ(list->entries[0].distance, 3);
  Free(sel, list);
}

TEST_F(FilletAnalysis, AJoinMovesTheNearEndsAndTakesThemBackExactly) {
  // Line 0 ends at (100000, 50000); line 1 starts at (200000, -50000).
  FilletCrossList* list = nullptr;
  SelectObj* sel = Catch(&list);
  ASSERT_NE(sel, nullptr);
  DDM_Anl_Fillet_CatchDataSort(list, sel);
  FilletJoinRec joins[2]{};
  // Pair 0: lines 0 and 1 of the same selection.
  SelectObj* shifted = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(sel->grp[0]->data[1].pageNo),
                                             sel->grp[0]->data[1].index, 0, 0, 0, 0, 0, 0, 0, 0);
  DDM_Anl_Fillet_MakeJoinDataFromSelObj(ctx, sel, shifted, 0, joins);
  DDM_Anl_Fillet_MakeJoinDataFromKouten(ctx, 150000, 60000, 0, joins);
  FilletJoinRec& j = joins[0];
  EXPECT_EQ(j.line[0].nearFirst, 0);  // (100000, 50000) is the second point
  EXPECT_EQ(j.line[1].nearFirst, 0);
  EXPECT_EQ(j.near1[1], 50000);
  const QNFigRec before0 = *Line(lines[0]), before1 = *Line(lines[1]);
  j.point[0][0] = 150000, j.point[0][1] = 60000;
  ENV_SetLineLenMin(env, 1000);
  EXPECT_EQ(DDM_PdlJoinLine_CheckLength(ctx, &j, 0, 0), 1);
  EXPECT_EQ(DDM_PdlJoinLine_CheckSamePnt(ctx, &j, 0, 0), 0);
  ASSERT_EQ(DDM_PdlJoinLine_ChangePoint(ctx, &j, 0, 1, 1), 1);
  const QNFigRec* l0 = Line(lines[0]);
  EXPECT_EQ(l0->u.ends.x2, 150000);
  EXPECT_EQ(l0->p.d.dx, 50000);
  EXPECT_EQ(l0->p.d.dy, 110000);
  // From (100000, -50000) to (150000, 60000) the differences 50000 and 110000 give about
  // 120830.46.
  EXPECT_EQ(l0->length, 120830);
  EXPECT_EQ(DDM_PdlJoinLine_CheckSamePnt(ctx, &j, 0, 0), 1);
  // -1 asks for the saved ends again; the comparison covers the entire record, so direction and
  // length have to return too.
  ASSERT_EQ(DDM_PdlJoinLine_ChangePoint(ctx, &j, -1, 0, 0), 1);
  EXPECT_EQ(std::memcmp(Line(lines[0]), &before0, sizeof before0), 0);
  EXPECT_EQ(std::memcmp(Line(lines[1]), &before1, sizeof before1), 0);
  EXPECT_EQ(DDM_PdlJoinLine_ChangePoint(ctx, &j, 2, 1, 1), 0);
  // A candidate that leaves line 0 shorter than the minimum fails.
  j.point[1][0] = 100000, j.point[1][1] = -49500;
  EXPECT_EQ(DDM_PdlJoinLine_CheckLength(ctx, &j, 1, 0), 0);
  DDM_SelectObjFree(ctx, shifted);
  Free(sel, list);
}

TEST_F(FilletAnalysis, AnEquallyFarCrossingTakesTheSecondPoint) {
  FilletCrossList* list = nullptr;
  SelectObj* sel = Catch(&list);
  ASSERT_NE(sel, nullptr);
  FilletJoinRec joins[1]{};
  DDM_Anl_Fillet_MakeJoinDataFromSelObj(ctx, sel, sel, 0, joins);
  // Both ends are 50000 away, so the first point counts as near only when it is strictly nearer.
  DDM_Anl_Fillet_MakeJoinDataFromKouten(ctx, 100000, 0, 0, joins);  // the line's midpoint
  EXPECT_EQ(joins[0].line[0].nearFirst, 0);
  EXPECT_EQ(joins[0].near1[1], 50000);
  Free(sel, list);
}

}  // namespace
