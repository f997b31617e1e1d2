/*
 * Checks what the corner move computes during a drag: the drawing steps of the rubber lines, and
 * the point to which the cursor is locked. Both start from a selection whose entries name a string
 * point, a rats end or a via. Steps that move with the cursor hold offsets from the anchor, while
 * fixed ends hold board coordinates. The caller owns a returned list and must free it or pass it
 * to the next call.
 */
#include "core/editops/sig_cmove_rubber.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/tables/system_table.h"
#include "tests/core/editops/taper_fixture.h"
#include "tests/support/test_env.h"

namespace {

using taper_test::F;
using taper_test::Fil;
using taper_test::L;

// A step as {kind, flags, radius, x, y}.
using Step = std::array<int32_t, 5>;

struct CMoveRubber : taper_test::TaperDesign {
  std::vector<Step> Steps(RubberList* list) {
    std::vector<Step> out;
    if (!list) return out;
    const RubberStep* s = RubberListSteps(list);
    for (int32_t i = 0; i < list->stepCount; ++i)
      out.push_back({s[i].kind, int32_t(s[i].flags), s[i].radius, s[i].x, s[i].y});
    return out;
  }
  // The list for the selection at the anchor, freed after reading.
  std::vector<Step> Rubber(SelectObj* sel, FmtXY anchor, int wide = 0, double clearance = 0) {
    RubberList* list = DDM_SigCMoveMakeRubber(ctx, nullptr, wide, clearance, sel, anchor.x, anchor.y);
    EXPECT_NE(list, nullptr);
    if (!list) return {};
    // These hold for wide drawing too: the width goes into the radius of the steps, while the
    // list's own halfWidth stays 0.
    EXPECT_EQ(list->colour, 0xFFFFFFu);
    EXPECT_EQ(list->halfWidth, 0);
    EXPECT_EQ(list->baseDx, 0);
    EXPECT_EQ(list->baseDy, 0);
    std::vector<Step> out = Steps(list);
    MemFree(nullptr, list, nullptr);
    return out;
  }
  // An entry for corner 'point' of string s appended to sel (new for null).
  SelectObj* Add(SelectObj* sel, int32_t net, const SigStringData* s, int32_t point) {
    // Turns the string pointer back into its page and index by searching the net; if it is not
    // found, sel comes back unchanged.
    for (const At& a : StringsAt(net))
      if (a.s == s)
        return DDM_SelectObj_AddData(ctx, sel, 0, int32_t(a.page), a.index, point, 0, 0,
                                     int32_t(DAM_GetPageNo(dam(), Net(net))), 0, 0, 0, 0);
    return sel;
  }
};

TEST_F(CMoveRubber, TheMiddleOfAThreePointStringGivesFourSteps) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}, {L, 100000, 100000}});
  const std::vector<Step> want = {{401, 0, 0, 0, 0},
                                  {274, 0, 0, 0, 0},
                                  {401, 0, 0, 0, 0},
                                  {274, 0, 0, 100000, 100000}};
  // Each neighbour gives a start at the dragged point and a line to its fixed end. With the anchor
  // at (90000, 10) the corner's offset becomes 100000 - 90000 = 10000 and 0 - 10 = -10, while the
  // last end stays at (100000, 100000).
  EXPECT_EQ(Rubber(SegSel(1, s, 1), {100000, 0}), want);
  // Moving parts are relative to the anchor, fixed ends absolute.
  EXPECT_EQ(Rubber(SegSel(1, s, 1), {90000, 10}),
            (std::vector<Step>{{401, 0, 0, 10000, -10}, {274, 0, 0, 0, 0}, {401, 0, 0, 10000, -10},
                               {274, 0, 0, 100000, 100000}}));
  // String ends give a start and one line.
  EXPECT_EQ(Rubber(SegSel(1, s, 0), {0, 0}), (std::vector<Step>{{401, 0, 0, 0, 0}, {274, 0, 0, 100000, 0}}));
  EXPECT_EQ(Rubber(SegSel(1, s, 2), {100000, 100000}),
            (std::vector<Step>{{401, 0, 0, 0, 0}, {274, 0, 0, 100000, 0}}));
}

TEST_F(CMoveRubber, AFilletedNeighbourIsReachedAtItsFarTangentPoint) {
  // Right-angled fillets of 20000 at both neighbours of the dragged corner.
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {Fil, 100000, 0, 20000}, {L, 100000, 100000},
                                {Fil, 200000, 100000, 20000}, {L, 200000, 200000}});
  // A right-angled fillet of radius 20000 touches its legs 20000 from the corner. The one at
  // (100000, 0) touches at (80000, 0) and (100000, 20000); the line goes to the first, on the far
  // side of the arc. The other fillet gives (200000, 120000) in the same way.
  const std::vector<Step> got = Rubber(SegSel(1, s, 2), {100000, 100000});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ((std::array<int32_t, 2>{got[1][3], got[1][4]}), (std::array<int32_t, 2>{80000, 0}));
  EXPECT_EQ((std::array<int32_t, 2>{got[3][3], got[3][4]}), (std::array<int32_t, 2>{200000, 120000}));
}

TEST_F(CMoveRubber, WideStepsDrawOneEndCircleWhereTwoStringsMeet) {
  // Line row 1 is 100 wide: half 50, plus 0.01 mm of clearance = 1050.
  SigStringData* a = Str(1, 1, {{F, 20000, 0}, {L, 100000, 0}});
  SigStringData* b = Str(1, 1, {{F, 100000, 0}, {L, 100000, 100000}});
  SelectObj* sel = Keep(Add(Add(nullptr, 1, a, 1), 1, b, 0));
  // Both strings have a start step at the shared point, but the second carries flag 1, so the end
  // circle there is drawn once.
  const std::vector<Step> want = {{403, 0, 1050, 0, 0},
                                  {276, 0, 1050, 20000, 0},
                                  {403, 1, 1050, 0, 0},
                                  {276, 0, 1050, 100000, 100000}};
  EXPECT_EQ(Rubber(sel, {100000, 0}, 1, 0.01), want);
  // Without the wide flag the width and clearance are not looked at.
  EXPECT_EQ(Rubber(sel, {100000, 0}, 0, 0.01)[2], (Step{401, 0, 0, 0, 0}));
}

TEST_F(CMoveRubber, RatsEndsAndViaPadsFollowTheCursor) {
  AddRats(1, 1, 1, {0, 0}, {50000, 0});
  SelectObj* sel = Sel(1, kPageCodeRats, 0);
  EXPECT_EQ(Rubber(sel, {0, 0}), (std::vector<Step>{{401, 0, 0, 0, 0}, {274, 0, 0, 50000, 0}}));
  sel->grp[0]->data[0].flags = 1;  // end 2 moves
  EXPECT_EQ(Rubber(sel, {50000, 0}), (std::vector<Step>{{401, 0, 0, 0, 0}, {274, 0, 0, 0, 0}}));

  // Via row 1: a round pad of 600 on level 1 (the first display slot).
  AddVia(2, 1, 1000, 2000);
  EXPECT_EQ(Rubber(Sel(2, kPageCodeSigVia, 0), {1000, 2000}),
            (std::vector<Step>{{401, 0, 0, 300, 0}, {434, 0, 300, 0, 0}, {402, 0, 0, 300, 0}}));

  // A square pad of 80000 x 0 is an 80000 square.
  SetAperture(5, 80000, 0, 1);
  ViaPad(2, 1, 5);
  AddVia(3, 2, 0, 0);
  // The height of 0 is taken as equal to the width. Half of 80000 puts the corners at 40000, and a
  // fifth step closes the outline.
  EXPECT_EQ(Rubber(Sel(3, kPageCodeSigVia, 0), {0, 0}),
            (std::vector<Step>{{401, 0, 0, -40000, -40000},
                               {402, 0, 0, 40000, -40000},
                               {402, 0, 0, 40000, 40000},
                               {402, 0, 0, -40000, 40000},
                               {402, 0, 0, -40000, -40000}}));
  // Other shapes and rows without a shown pad draw nothing.
  SetAperture(5, 80000, 0, 9);
  EXPECT_TRUE(Rubber(Sel(3, kPageCodeSigVia, 0), {0, 0}).empty());
  ViaPad(2, 1, 0);
  // Rubber() insists on a list, so nothing to draw here means a list of zero steps, not null.
  EXPECT_TRUE(Rubber(Sel(3, kPageCodeSigVia, 0), {0, 0}).empty());
}

TEST_F(CMoveRubber, NothingToDrawFromOrAMissingRecordGivesNull) {
  EXPECT_EQ(DDM_SigCMoveMakeRubber(ctx, nullptr, 0, 0, nullptr, 0, 0), nullptr);
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}});
  SelectObj* sel = SegSel(1, s, 1);
  // The previous list is given back whole when the selection cannot be read.
  const long live = MemTestLiveBlocks();
  RubberList* prev = DDM_SigCMoveMakeRubber(ctx, nullptr, 0, 0, sel, 0, 0);
  ASSERT_NE(prev, nullptr);
  // The page has no record 7, so the build fails. prev must stay valid and still belong to the
  // caller, since the next successful call receives it again.
  sel->grp[0]->data[0].index = 7;
  EXPECT_EQ(DDM_SigCMoveMakeRubber(ctx, prev, 0, 0, sel, 0, 0), nullptr);
  sel->grp[0]->data[0].index = 0;
  RubberList* next = DDM_SigCMoveMakeRubber(ctx, prev, 0, 0, sel, 0, 0);  // frees prev
  ASSERT_NE(next, nullptr);
  MemFree(nullptr, next, nullptr);
  EXPECT_EQ(MemTestLiveBlocks(), live);

  tolva::test::MsgBoxScript::AllowAll();
  // Makes the next allocation fail until -1 switches this off; the failure shows one message box
  // and gives null.
  MemTestFailAfter(0);
  EXPECT_EQ(DDM_SigCMoveMakeRubber(ctx, nullptr, 0, 0, sel, 0, 0), nullptr);
  MemTestFailAfter(-1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "SigMakeCMoveRubber");
  tolva::test::MsgBoxScript::Clear();
}

struct CMoveLock : CMoveRubber {
  FmtXY out{-1, -1};
  // The fallback is (7, 8) and out begins at (-1, -1), so a fallback, an untouched point and a
  // locked position can be told apart.
  int Lock(SelectObj* sel, FmtXY cursor) {
    return DDM_SigCMove_GetLockPoint(ctx, sel, 0, 0, cursor.x, cursor.y, 7, 8, &out);
  }
};

TEST_F(CMoveLock, OneNeighbourLocksTheCursorToItsDirections) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}});
  ASSERT_EQ(Lock(SegSel(1, s, 1), {100000, 3000}), 1);
  FmtXY want{100000, 3000};
  // The expected point comes from the same lock routine and grid settings, so the test checks
  // which neighbour is used, not the lock geometry itself.
  SIG_GetRoundLock(SYS_GetGridBlock(ctx), {0, 0}, &want);
  EXPECT_EQ(out.x, want.x);
  EXPECT_EQ(out.y, want.y);
}

TEST_F(CMoveLock, TwoEndsLockBetweenBothNeighboursAndThreeFallBack) {
  SigStringData* a = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}});
  SigStringData* b = Str(1, 1, {{F, 100000, 0}, {L, 200000, 0}});
  SigStringData* c = Str(1, 1, {{F, 100000, 0}, {L, 100000, 100000}});
  SelectObj* two = Keep(Add(Add(nullptr, 1, a, 1), 1, b, 0));
  ASSERT_EQ(Lock(two, {100000, 40000}), 1);
  // Both far neighbours lie on y = 0: the 45-degree lines meet at (100000, ±100000).
  FmtXY na{0, 0}, p{100000, 40000}, nb{200000, 0};
  ASSERT_EQ(SIG_GetRoundLock_3p(SYS_GetGridBlock(ctx), &na, &p, &nb), 1);
  EXPECT_EQ(out.x, p.x);
  EXPECT_EQ(out.y, p.y);

  // Locked lines that never meet: 0, the point out untouched.
  SigStringData* e = Str(1, 1, {{F, 100000, 0}, {L, 200000, 20000}});
  out = {-1, -1};
  // The cursor is almost level with (0, 0) and about 11 degrees off level from (200000, 20000).
  // Both lock to horizontals, y = 0 and y = 20000, which never meet.
  EXPECT_EQ(Lock(Keep(Add(Add(nullptr, 1, a, 1), 1, e, 0)), {100000, 1000}), 0);
  EXPECT_EQ(out.x, -1);
  EXPECT_EQ(out.y, -1);

  // Three strings at the point leave no single pair of neighbours, so the fallback is taken and
  // the call still returns 1.
  SelectObj* three = Keep(Add(Add(Add(nullptr, 1, a, 1), 1, b, 0), 1, c, 0));
  ASSERT_EQ(Lock(three, {100000, 40000}), 1);
  EXPECT_EQ(out.x, 7);
  EXPECT_EQ(out.y, 8);

  // An interior corner locks between its own neighbours.
  SigStringData* d = Str(2, 1, {{F, 0, 500000}, {L, 100000, 500000}, {L, 100000, 600000}});
  out = {-1, -1};
  ASSERT_EQ(Lock(SegSel(2, d, 1), {100000, 500000}), 1);
  FmtXY da{0, 500000}, dp{100000, 500000}, db{100000, 600000};
  SIG_GetRoundLock_3p(SYS_GetGridBlock(ctx), &da, &dp, &db);
  EXPECT_EQ(out.x, dp.x);
  EXPECT_EQ(out.y, dp.y);
}

TEST_F(CMoveLock, NoStringEntryFallsBackAndAnEmptySelectionLeavesThePoint) {
  AddRats(1, 1, 1, {0, 0}, {50000, 0});
  ASSERT_EQ(Lock(Sel(1, kPageCodeRats, 0), {10, 10}), 1);
  EXPECT_EQ(out.x, 7);
  EXPECT_EQ(out.y, 8);
  out = {-1, -1};
  // A return of 1 does not promise that out was written: with no selection it stays as the caller
  // set it.
  EXPECT_EQ(Lock(nullptr, {10, 10}), 1);
  EXPECT_EQ(out.x, -1);
}

}  // namespace
