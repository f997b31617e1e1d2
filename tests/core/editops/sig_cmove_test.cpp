/*
 * Moves whatever sits at one corner, such as string points, vias and rats ends, and checks the new
 * geometry, the reports and the refusals. A move returns 0 on success and 1 for an empty
 * selection; the refusals tested here give other codes and leave the points where they were. A
 * dropped fillet's radius is kept in the selection entry, so a move back needs the same selection.
 * The second fixture covers vias whose number is worked out again at the new place.
 */
#include "core/editops/sig_cmove.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/editops/pnt_obj_check.h"
#include "core/editops/sig_place_buffer.h"
#include "core/select/corner_catch.h"
#include "core/tables/defvia_table.h"
#include "tests/core/editops/route_board.h"
#include "tests/core/editops/taper_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_board::Head;
using route_board::ReportHead;
using taper_test::F;
using taper_test::Fil;
using taper_test::L;

// Minimum line length 1000; via row 1 has a round pad of 600 on level 1.
struct CMove : taper_test::TaperDesign {
  // Receive element numbers from the move; -1 shows that nothing was written.
  int32_t pin = -1, via = -1;
  void SetUp() override {
    TaperDesign::SetUp();
    ENV_SetLineLenMin(env, 1000);
    tolva::test::MsgBoxScript::AllowAll();
  }
  void TearDown() override {
    tolva::test::MsgBoxScript::Clear();
    TaperDesign::TearDown();
  }
  // What sits at the corner, as the corner-move command catches it.
  SelectObj* Catch(FmtXY p) {
    const int32_t at[2] = {p.x, p.y};
    int32_t corner[2] = {0, 0}, pinElement = 0;
    return Keep(DDM_SigCMoveCornerCatch(ctx, view, Cond(), at, 10, 10, 0, corner, &pinElement));
  }
  // With back set to 1, the move also restores a dropped fillet and a parked chamfer mark.
  int Move(SelectObj* sel, FmtXY from, FmtXY to, int back = 0) {
    return DDM_SigCMoveDataMove(ctx, view, sel, from.x, from.y, to.x, to.y, back, 0, &pin, &via);
  }
  static std::pair<int32_t, int32_t> Xy(const SigPoint* p) { return {p->x, p->y}; }
  // A taper of the segment end at point i of s whose pad (half width 300)
  // sits on that point, its far end on the other end of the segment.
  SigTaper* Taper(SigStringData* s, int32_t i, FmtXY far, uint32_t side) {
    const SigPoint* p = SigStringPoint(s, i);
    SigTaper t{};
    DDM_MakeFmtSigTaper(ctx, s->level, s->lineNo, 0, 5000, 0, far.x, far.y, p->x, p->y, 0, 0, 0, 50, p->x, p->y, 300,
                        side, &t);
    return static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, 1, &SigStringPoint(s, i)->taperPage));
  }
};

TEST_F(CMove, OneUnitBelowTheMinimumLengthIsRefusedUntouched) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}, {L, 100000, 100000}});
  SelectObj* sel = SegSel(1, s, 0);
  TZMC_TestTakeReports();
  const size_t painted = port.Paints().size();
  // The segment would be 100000 - 99001 = 999 long, one below the limit. At 99000 it is exactly
  // 1000, which is allowed.
  EXPECT_EQ(Move(sel, {0, 0}, {99001, 0}), kCMoveTooShort);
  EXPECT_EQ(Xy(SigStringPoint(s, 0)), std::make_pair(0, 0));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(port.Paints().size(), painted);
  EXPECT_EQ(Move(sel, {0, 0}, {99000, 0}), 0);
  EXPECT_EQ(Xy(SigStringPoint(s, 0)), std::make_pair(99000, 0));
  EXPECT_EQ(SigStringPoint(s, 0)->value, 1000);  // the segment keeps its length
}

TEST_F(CMove, AFilletThatNoLongerFitsTurnsSharpAndComesBackWithTheMoveBack) {
  // Point 1 is the fillet before the dragged corner. At a right angle it needs 20000 of the
  // segment to point 2: with the corner at y = 50000 there is room, at y = 10000 there is not.
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {Fil, 100000, 0, 20000}, {L, 100000, 100000}, {L, 300000, 100000}});
  SelectObj* sel = SegSel(1, s, 2);
  // Still room for the fillet: it stays.
  ASSERT_EQ(Move(sel, {100000, 100000}, {100000, 50000}), 0);
  EXPECT_EQ(SigStringPoint(s, 1)->kind, Fil);
  EXPECT_EQ(sel->grp[0]->data[0].flags, 0);
  // 10000 of segment left: the fillet drops, its radius kept in the entry.
  ASSERT_EQ(Move(sel, {100000, 50000}, {100000, 10000}), 0);
  EXPECT_EQ(SigStringPoint(s, 1)->kind, L);
  // value holds the radius while the point is a fillet and the segment length once it is a plain
  // line, so the radius has to be saved in words[4].
  EXPECT_EQ(SigStringPoint(s, 1)->value, 10000);
  EXPECT_EQ(sel->grp[0]->data[0].flags, kCMovePrevFilletDropped);
  EXPECT_EQ(sel->grp[0]->data[0].words[4], 20000);
  ASSERT_EQ(Move(sel, {100000, 10000}, {100000, 50000}, 1), 0);
  EXPECT_EQ(SigStringPoint(s, 1)->kind, Fil);
  EXPECT_EQ(SigStringPoint(s, 1)->value, 20000);
  EXPECT_EQ(Xy(SigStringPoint(s, 2)), std::make_pair(100000, 50000));
  EXPECT_EQ(sel->grp[0]->data[0].flags, 0);
}

TEST_F(CMove, AChamferMarkIsParkedThenRestored) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}, {L, 120000, 20000}, {L, 120000, 100000}});
  SigStringPoint(s, 1)->marks = kSigPtMarkJoin;  // the cut 1 -> 2
  SelectObj* sel = SegSel(1, s, 2);
  // The cut changes from 20000 by 20000 to 30000 by 20000. Its mark leaves marks and is remembered
  // in furtherMarks of the same point, where the move back finds it.
  ASSERT_EQ(Move(sel, {120000, 20000}, {130000, 20000}), 0);
  EXPECT_EQ(SigStringPoint(s, 1)->marks & kSigPtMarkJoin, 0);
  EXPECT_EQ(SigStringPoint(s, 1)->furtherMarks & kSigPtJoinMark, kSigPtJoinMark);
  ASSERT_EQ(Move(sel, {130000, 20000}, {120000, 20000}, 1), 0);
  EXPECT_EQ(SigStringPoint(s, 1)->marks & kSigPtMarkJoin, kSigPtMarkJoin);
  EXPECT_EQ(SigStringPoint(s, 1)->furtherMarks & kSigPtJoinMark, 0);
}

TEST_F(CMove, EveryKindMovesWithItsReportsAndTheViaTaperFollows) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}});
  SigVia* v = AddVia(1, 1, 100000, 0);
  v->elementNo = 61;
  AddRats(1, 1, 1, {100000, 0}, {100000, 90000});
  SigTaper* t = Taper(s, 1, {0, 0}, kTaperStsAtSecond);
  t->elementNo = 71;
  SelectObj* sel = Catch({100000, 0});
  ASSERT_NE(sel, nullptr);
  // String, via and rats each have an entry. The taper has none: it follows the string point it is
  // registered on.
  ASSERT_EQ(sel->grp[0]->count, 3);
  TZMC_TestTakeReports();
  ASSERT_EQ(Move(sel, {100000, 0}, {100000, 5000}), 0);
  EXPECT_EQ(v->x, 100000);
  EXPECT_EQ(v->y, 5000);
  EXPECT_EQ(Xy(SigStringPoint(s, 1)), std::make_pair(100000, 5000));
  // The taper's pad end and centre moved with the corner.
  EXPECT_EQ(t->padY, 5000);
  EXPECT_EQ(t->cy, 5000);
  EXPECT_EQ(t->cx, 100000);
  EXPECT_EQ(t->farX, 0);
  EXPECT_EQ(t->farY, 0);

  std::vector<ReportHead> heads;
  for (const TzmcReport& r : TZMC_TestTakeReports()) heads.push_back(Head(r));
  // Reports come in the order via, rats, taper, string, and the taper is locked before its update.
  const std::vector<ReportHead> want = {
      {kTzmcUpdate, kPageCodeSigVia, 0, 2, 61, 0, 0, 0},    {kTzmcUpdate, kPageCodeSigVia, 0, 0, 61, 0, 0, 0},
      {kTzmcUpdate, kPageCodeRats, 0, 2, 0, 0, 0, 0},       {kTzmcUpdate, kPageCodeRats, 0, 1, 0, 0, 0, 0},
      {kTzmcLock, kPageCodeSigTaper, 0, 1, 71, 0, 0, 0},    {kTzmcUpdate, kPageCodeSigTaper, 0, 1, 71, 0, 0, 0},
      {kTzmcUpdate, kPageCodeSigString, 0, 1, s->elementNo, 0, 0, 0}};
  EXPECT_EQ(heads, want);
}

TEST_F(CMove, ATaperThatWouldBreakRefusesTheMove) {
  // Lowered so that the 200 units left by the first move pass the length check; they are still
  // less than the pad's half width of 300, which is what breaks the taper.
  ENV_SetLineLenMin(env, 10);
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}});
  Taper(s, 1, {0, 0}, kTaperStsAtSecond);
  SelectObj* sel = SegSel(1, s, 0);
  // The far end would lie inside the pad.
  EXPECT_EQ(Move(sel, {0, 0}, {99800, 0}), kCMoveTaperBroken);
  EXPECT_EQ(Xy(SigStringPoint(s, 0)), std::make_pair(0, 0));
  EXPECT_EQ(Move(sel, {0, 0}, {50000, 0}), 0);
}

TEST_F(CMove, APointOnAnotherNetsPinGivesTheObjectCheckCode) {
  AddPart({{1, 50000, 50000, 2, 9}});
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}});
  SelectObj* sel = SegSel(1, s, 1);
  SigPlaceTmpItem probe{};
  // The expected code is taken from the object check itself, run on a probe line that starts on
  // the pin; Move must pass that code through unchanged.
  DDM_SigPlace_MakeTmpLine(&probe, ctx, 0, 50000, 50000, 0, 0, 1, -1, 1, 1);
  FmtXY at{};
  const int code = DDM_SigPlace_PntObjCheck(ctx, &probe, kPntObjStart, 0, 0, &at);
  ASSERT_LT(code, 0);
  TZMC_TestTakeReports();
  EXPECT_EQ(Move(sel, {100000, 0}, {50000, 50000}), code);
  EXPECT_EQ(Xy(SigStringPoint(s, 1)), std::make_pair(100000, 0));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(CMove, NothingSelectedGivesOne) { EXPECT_EQ(Move(nullptr, {0, 0}, {1, 1}), 1); }

// The defined-via mode on the trace-editing board: a generated via moved
// onto a line of its net on level 2.
struct CMoveDefVia : route_board::RouteBoard {
  SelectObj* sel = nullptr;
  SigVia* v = nullptr;
  int32_t old = 0;
  void SetUp() override {
    RouteBoard::SetUp();
    Up();
    old = Plain();
    v = Via(1, old, 0, 0);
    v->elementNo = 44;
    // The tests move the via to (5000, 0), the start of this line, so there it has to connect to
    // level 2.
    Line(1, 2, 5000, 0, 9000, 0);
    sel = ViaEntry(v);
    ASSERT_NE(sel, nullptr);
    Reports();
  }
  // A list naming the via of net 1.
  SelectObj* ViaEntry(const SigVia* via) {
    // The search matches by address, so via must be the stored record and not a copy. A net
    // without a group gives null.
    NetGrpData* grp = NetGrpFind(ctx, 1);
    for (int32_t i = 0; grp && i < grp->count; ++i) {
      const DAMPageNo no = NetGrpPageAt(grp, i);
      void* page = DAM_GetPage(dam(), no);
      if (DAM_GetPageCode(page) != kPageCodeSigVia) continue;
      for (int32_t k = 0; k < SigPageCount(ctx, page); ++k)
        if (SigFixedSlot(page, kSigViaBytes, k) == via)
          return DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(no), k, 0, 0, 0, int32_t(DAM_GetPageNo(dam(), grp)),
                                       0, 0, 0, 0);
    }
    return nullptr;
  }
  void TearDown() override {
    // The selection is freed first because this needs ctx, which belongs to the board that the
    // base fixture tears down.
    DDM_SelectObjFree(ctx, sel);
    RouteBoard::TearDown();
  }
};

TEST_F(CMoveDefVia, TheViaNumberIsDerivedAtTheNewPlace) {
  // Copied before the move, because the first report's payload must hold the via with its old
  // number and position.
  const SigVia before = *v;
  int32_t pinElement = -1, viaElement = -1;
  ASSERT_EQ(DDM_SigCMoveDataMove(ctx, view, sel, 0, 0, 5000, 0, 0, 0, &pinElement, &viaElement), 0);
  EXPECT_NE(v->viaNo, old);
  EXPECT_EQ(v->x, 5000);
  // The moved via's element number comes back, while pinElement keeps its -1 as no pin is
  // selected.
  EXPECT_EQ(viaElement, 44);
  EXPECT_EQ(pinElement, -1);
  const auto r = Reports();
  ASSERT_GE(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 1, 1, 0, 2, 0, 0}));
  EXPECT_EQ(r[0].payload, route_board::Bytes(before));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CMoveDefVia, ARefusedRowShowsItsMessageAndTheMoveGoesOn) {
  for (int k = 0; k < 4; ++k) SetDefViaApt(1, 2, k, 0);  // no pad for level 2
  // Null is accepted for both element outputs. The result is still 0: the via moves but keeps its
  // old number.
  ASSERT_EQ(DDM_SigCMoveDataMove(ctx, view, sel, 0, 0, 5000, 0, 0, 0, nullptr, nullptr), 0);
  ExpectOneBox("定義ＶＩＡ表にフラッシュの設定が無いので接続できません", "ＶＩＡ番号更新", plat::MB_ICONSTOP);
  EXPECT_EQ(v->viaNo, old);
  EXPECT_EQ(v->x, 5000);
}

}  // namespace
