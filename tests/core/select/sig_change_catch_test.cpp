/*
 * Exercises picking string segments and vias at a point or inside a box. A line catch takes a
 * condition whose cursor carries the search on from the last hit, and returns a new list, or null
 * when nothing qualifies. The fixtures hand returned lists over with Keep so that TearDown frees
 * them. The via tests also follow the status bits that mark a via or hide it from later catches.
 */
#include <gtest/gtest.h>

#include "core/nets/sig_line_edit.h"
#include "core/select/sig_segment_catch.h"
#include "core/select/sig_via_edit_catch.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

// Nets 1 and 2 each hold a straight string along y = 0 on level 1; net 3 a
// string on level 1 with a fillet corner at (50000, 100000).
struct SigChangeCatch : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    // Both strings have the same geometry, so only the search order and the cursor decide which
    // net is caught.
    for (int32_t net : {1, 2}) AddString(net, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100000, 0}});
    AddString(3, 1, 1,
              {{kSigPointFirst, 0, 100000}, {kSigPointFillet, 50000, 100000, 10000}, {kSigPointLine, 50000, 200000}});
  }
  // Gives 0 for no catch, which cannot be mistaken for one of the nets 1 to 3.
  int32_t NetCaught(SelectObj* sel) { return sel ? NetOf(Keep(sel)) : 0; }
};

TEST_F(SigChangeCatch, RepeatedCatchesAtOnePointCycle) {
  SelCondition* cond = Cond();
  std::vector<int32_t> nets;
  // The same condition is passed each time, as its cursor is what moves the search on: net 1, then
  // net 2, then round to net 1 again. A fresh condition would start over at net 1.
  for (int k = 0; k < 3; ++k) nets.push_back(NetCaught(DDM_NetLineCatch(ctx, cond, 50000, 0, 100, 100)));
  EXPECT_EQ(nets, (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(cond->cursor[3], 1);  // one past the hit segment
}

TEST_F(SigChangeCatch, OnlyTheFilletAwareCatchTakesAFilletedString) {
  // The point is on the straight first segment, 30000 short of the corner, so the plain catch
  // passes over the whole string and not just its rounded part.
  EXPECT_EQ(DDM_NetLineCatch(ctx, Cond(), 20000, 100000, 100, 100), nullptr);
  EXPECT_EQ(NetCaught(DDM_NetLineAndRCatch(ctx, Cond(), 20000, 100000, 100, 100)), 3);
  Lock(3);
  EXPECT_EQ(DDM_NetLineAndRCatch(ctx, Cond(), 20000, 100000, 100, 100), nullptr);
  EXPECT_EQ(NetCaught(DDM_NetLineCatch(ctx, Cond(), 50000, 0, 100, 100)), 1);  // locked nets are no matter here
}

TEST_F(SigChangeCatch, RatsFiltersHiddenAndLockedLevelsCatchNothing) {
  EXPECT_EQ(DDM_NetLineCatch(ctx, Cond(int32_t(kPageCodeRats)), 50000, 0, 100, 100), nullptr);
  EXPECT_NE(Keep(DDM_NetLineCatch(ctx, Cond(int32_t(kPageCodeSigString)), 50000, 0, 100, 100)), nullptr);
  tables2_test::Put<uint32_t>(Level(1), 6, kLevStatusLock);
  EXPECT_EQ(DDM_NetLineCatch(ctx, Cond(), 50000, 0, 100, 100), nullptr);
  // The lock is taken off before the level is hidden, so that the next null can come from hiding
  // alone.
  tables2_test::Put<uint32_t>(Level(1), 6, 0);
  Hide(1);
  EXPECT_EQ(DDM_NetLineAndRCatch(ctx, Cond(), 50000, 0, 100, 100), nullptr);
}

// Vias of row 1, whose pad on level 1 is 20000 square.
struct SigViaChangeCatch : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 20000, 20000, 1);
    ViaPad(1, 1, 2);
    DisplaySlots({1});
  }
};

TEST_F(SigViaChangeCatch, TheBoxMarksOverlappingPadsButNotErasedOrTouchingOnes) {
  SigVia* a = AddVia(1, 1, 0, 0);
  SigVia* erased = AddVia(1, 1, 5000, 0);
  SigVia* far = AddVia(1, 1, 500000, 0);
  ASSERT_TRUE(a && erased && far);
  erased->status |= kSigStsHidden;
  far->status |= 0x100;  // a stale mark
  // The box corners come largest first, and the result is the number of vias marked. The pad of a
  // spans -10000 to 10000 and overlaps; the pad of far starts at 490000, so its stale mark is
  // cleared.
  EXPECT_EQ(DDM_SigVia_BoxCatch(ctx, view, 15000, 15000, -15000, -15000, 0x100), 1);
  EXPECT_NE(a->status & 0x100, 0u);
  EXPECT_EQ(erased->status & 0x100, 0u);
  EXPECT_EQ(far->status & 0x100, 0u);
  EXPECT_EQ(DDM_SigVia_BoxCatch(ctx, view, 10000, -5000, 20000, 5000, 0x100), 0);  // edge on edge
  // Starting at 9999 the box overlaps the pad of a by one unit, which is enough. The erased via's
  // pad reaches 15000, yet it adds nothing to either count.
  EXPECT_EQ(DDM_SigVia_BoxCatch(ctx, view, 9999, -5000, 20000, 5000, 0x100), 1);
}

TEST_F(SigViaChangeCatch, APointCatchListsEveryViaUpTo200) {
  // The vias alternate between nets 1 and 2, so a full list needs both nets to be searched.
  for (int k = 0; k < 200; ++k) AddVia(1 + k % 2, 1, 0, 0);
  SelectObj* all = Keep(DDM_EdtChnSigVia_Catch(ctx, 1000, 1000));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->grp[0]->count, 200);
  EXPECT_EQ(DDM_EdtChnSigVia_Catch(ctx, 50000, 0), nullptr);
  AddVia(1, 1, 0, 0);
  EXPECT_EQ(DDM_EdtChnSigVia_Catch(ctx, 1000, 1000), nullptr);  // a 201st
}

TEST_F(SigViaChangeCatch, AnErasedViaIsHiddenFromThePointCatchAndShownAgain) {
  ASSERT_NE(AddVia(1, 1, 0, 0), nullptr);
  const SelectObj* sel = Sel(1, kPageCodeSigVia, 0);
  // The last argument 1 hides the via and 0 shows it again. The record stays in place, so the same
  // selection entry serves both calls.
  ASSERT_EQ(DDM_ViaDelete(ctx, view, sel, 1), 1);
  EXPECT_NE(static_cast<SigVia*>(Record(sel))->status & kSigStsHidden, 0u);
  EXPECT_EQ(DDM_EdtChnSigVia_Catch(ctx, 0, 0), nullptr);
  ASSERT_EQ(DDM_ViaDelete(ctx, view, sel, 0), 1);
  EXPECT_NE(Keep(DDM_EdtChnSigVia_Catch(ctx, 0, 0)), nullptr);
}

}  // namespace
