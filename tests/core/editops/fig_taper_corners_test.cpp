#include "core/editops/fig_taper_corners.h"

#include <gtest/gtest.h>

#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/editops/sig_place_buffer.h"
#include "tests/core/editops/fig_taper_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

// Tapers have pads of half width 30000 on a line 10000 wide; the minimum
// line length is 1.
struct FigTaperCorners : fig_taper_test::FigTaperDesign {
  FigTaperRec* T(QNFigRec* line, uint32_t end) { return DDM_FigTaper_GetTaperData(ctx, line, end); }
  FigTaperRec* T(At at, uint32_t end) { return T(Line(at), end); }
  // A line with a taper at each end whose pad is named.
  At Tapered(FmtXY a, FmtXY b, bool atA, bool atB) {
    const At at = AddLine(1, a.x, a.y, b.x, b.y);
    const bool stored = (!atA || AddTaper(at, 1, a, b, kFigTaperAtFirst, 100 + at.index * 2)) &&
                        (!atB || AddTaper(at, 1, b, a, kFigTaperAtSecond, 101 + at.index * 2));
    EXPECT_TRUE(stored);
    return at;
  }
  // What the edits tell goes to the members at once, and what they show is
  // drawn at once on the test's view, as without a batch.
  EditSink& Told() {
    told = MemberSink(view);
    return told;
  }
  MemberSink told;
  std::vector<int> Ops() {
    std::vector<int> ops;
    for (const TzmcReport& r : TZMC_TestTakeReports()) ops.push_back(r.operation);
    return ops;
  }
};

TEST_F(FigTaperCorners, MovingTheFarCornerKeepsTheTaperOnlyWhileItFits) {
  const At at = Tapered({0, 0}, {500000, 0}, true, false);
  EXPECT_EQ(DDM_PDL_CMoveTaperCheck(ctx, Line(at), 0, {40000, 0}), 1);
  EXPECT_EQ(DDM_PDL_CMoveTaperCheck(ctx, Line(at), 0, {20000, 0}), 0);  // the far end inside the pad
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_PDL_CMoveTaper(ctx, Told(), Line(at), 1, {1000, 2000}), 1);  // the tapered end moves
  const FigTaperRec* t = T(at, kFigTaperAtFirst);
  EXPECT_EQ(t->bx, 1000);
  EXPECT_EQ(t->padY, 2000);
  EXPECT_EQ(t->ax, 500000);
  EXPECT_EQ(Ops(), std::vector<int>{kTzmcUpdate});
}

TEST_F(FigTaperCorners, ACornerAddAimsEachHalfsTaperAtTheCorner) {
  const At old = Tapered({0, 0}, {500000, 0}, true, true);
  const FmtXY k{250000, 100000};
  EXPECT_EQ(DDM_LinCAdd_TaperCheck(ctx, Line(old), k), 1);
  EXPECT_EQ(DDM_LinCAdd_TaperCheck(ctx, Line(old), {10000, 0}), 0);
  const At h1 = AddLine(1, 0, 0, k.x, k.y), h2 = AddLine(1, k.x, k.y, 500000, 0);
  Line(h1)->taperPage = Line(h2)->taperPage = Line(old)->taperPage;  // as copied from the old line
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_LinCAdd_Taper(ctx, Told(), Line(old), Line(h1), Line(h2), k), 1);
  ASSERT_NE(T(h1, kFigTaperAtFirst), nullptr);
  EXPECT_EQ(T(h1, kFigTaperAtFirst)->ax, k.x);
  EXPECT_EQ(T(h1, kFigTaperAtSecond), nullptr);
  ASSERT_NE(T(h2, kFigTaperAtSecond), nullptr);
  EXPECT_EQ(T(h2, kFigTaperAtSecond)->ay, k.y);
  EXPECT_NE(Line(h1)->taperPage, Line(h2)->taperPage);
  EXPECT_EQ(Line(old)->taperPage, 0u);
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcRegister, kTzmcDelete, kTzmcRegister, kTzmcDelete}));
}

// Line 1 from P (0, 0) to the corner (250000, 0), line 2 from the corner to
// Q (500000, 0); tapers at P, at the corner on both lines, and at Q.
struct FigTaperCornerDelete : FigTaperCorners {
  At l1{}, l2{}, joined{};
  void SetUp() override {
    FigTaperCorners::SetUp();
    l1 = Tapered({0, 0}, {250000, 0}, true, true);
    l2 = Tapered({250000, 0}, {500000, 0}, true, true);
    joined = AddLine(1, 0, 0, 500000, 0);
    TZMC_TestTakeReports();
  }
  void Delete() {
    ASSERT_EQ(DDM_FigCDelTaper(ctx, Told(), 0, Line(l1), Line(l2), Line(joined), {0, 0}, {500000, 0}, {250000, 0}), 1);
  }
};

TEST_F(FigTaperCornerDelete, ValidFarTapersMoveToTheJoinedLinesEnds) {
  Delete();
  const FigTaperRec* first = T(joined, kFigTaperAtFirst);
  const FigTaperRec* second = T(joined, kFigTaperAtSecond);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->ax, 500000);
  EXPECT_EQ(first->bx, 0);
  EXPECT_EQ(second->ax, 0);
  EXPECT_EQ(second->bx, 500000);
  EXPECT_EQ(Line(l1)->taperPage, 0u);
  EXPECT_EQ(Line(l2)->taperPage, 0u);
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcDelete, kTzmcDelete, kTzmcRegister, kTzmcDelete, kTzmcDelete,
                                     kTzmcRegister}));
}

TEST_F(FigTaperCornerDelete, InvalidFarTapersAreDropped) {
  ENV_SetLineLenMin(env, 1000000);
  Delete();
  EXPECT_EQ(Line(joined)->taperPage, 0u);
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcDelete, kTzmcDelete, kTzmcDelete, kTzmcDelete}));
}

TEST_F(FigTaperCornerDelete, TheMembersVariantReportsTheMovesAndLeavesTheTapersOnTheOldLines) {
  const int32_t before = T(l1, kFigTaperAtFirst)->elementNo;
  ASSERT_EQ(DDM_FigCDelTaper_tzm(ctx, Told(), 0, Line(l1), Line(l2), Line(joined), {0, 0}, {500000, 0}, {250000, 0}),
            1);
  EXPECT_EQ(Line(joined)->taperPage, 0u);
  const FigTaperRec* far1 = T(l1, kFigTaperAtFirst);  // line 1's far taper, already at the first position
  const FigTaperRec* far2 = T(l2, kFigTaperAtSecond);  // line 2's, now marked for the second
  ASSERT_NE(far1, nullptr);
  ASSERT_NE(far2, nullptr);
  EXPECT_NE(far1->elementNo, before);
  EXPECT_EQ(far1->ax, 500000);
  EXPECT_EQ(far2->ax, 0);
  EXPECT_NE(T(l1, kFigTaperAtSecond), nullptr);  // the corner tapers stay
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcRegister, kTzmcRegister}));
  ENV_SetLineLenMin(env, 1000000);  // nothing valid: nothing changes
  ASSERT_EQ(DDM_FigCDelTaper_tzm(ctx, Told(), 0, Line(l1), Line(l2), Line(joined), {0, 0}, {500000, 0}, {250000, 0}),
            1);
  EXPECT_TRUE(Ops().empty());
}

TEST_F(FigTaperCorners, ATaperedCornerRefusesFilletAndChamfer) {
  const At a = Tapered({0, 0}, {250000, 0}, false, true);
  const At b = Tapered({250000, 0}, {250000, 250000}, false, false);
  EXPECT_EQ(DDM_PDL_CEdit_CornerTDCheck(ctx, 0, Line(a), Line(b), 250000, 0), 0);
  EXPECT_EQ(DDM_PDL_CEdit_CornerTDCheck(ctx, 0, Line(b), Line(b), 250000, 0), 1);
  // Shortening line a at its untapered end: fine until its far end nears the pad.
  EXPECT_EQ(DDM_PDL_CEdit_TaperUpdateCheck(ctx, Line(a), 250000, 0, 100000, 0), 1);
  EXPECT_EQ(DDM_PDL_CEdit_TaperUpdateCheck(ctx, Line(a), 230000, 0, 250000, 0), 0);
  EXPECT_EQ(DDM_PDL_CEdit_TaperUpdateCheck(ctx, Line(a), 1, 1, 2, 2), 0);  // no shared end
}

TEST_F(FigTaperCorners, AChamferUpdatePutsTheLineInOrderAndReportsItsTapers) {
  const At old = Tapered({0, 0}, {500000, 0}, true, false);
  const At cut = AddLine(1, 400000, 0, 0, 0);  // handed the other way round
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_PdlLinChamfer_Taper(ctx, Told(), Line(old), Line(cut)), 1);
  const QNFigRec* n = Line(cut);
  EXPECT_EQ(n->u.ends.x1, 0);
  EXPECT_EQ(n->u.ends.x2, 400000);
  EXPECT_EQ(n->p.d.dx, 400000);
  const FigTaperRec* t = T(cut, kFigTaperAtFirst);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ax, 400000);
  EXPECT_NE(t->elementNo, 100);
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcDelete, kTzmcRegister}));
  const At apart = AddLine(1, 1, 1, 2, 2);
  EXPECT_EQ(DDM_PdlLinChamfer_Taper(ctx, Told(), Line(cut), Line(apart)), 0);
}

// An edit that holds a batch hands it the corner edits' taper changes: the
// mutator tells the members nothing and paints nothing by itself; the sink
// hears each change in order and is shown where the tapers stand.
TEST_F(FigTaperCorners, ACornerEditTellsItsSinkAndNeitherTheMembersNorTheView) {
  const At moved = Tapered({0, 0}, {500000, 0}, true, false);
  const At old = Tapered({0, 100000}, {500000, 100000}, true, false);
  const At cut = AddLine(1, 0, 100000, 400000, 100000);
  TZMC_TestTakeReports();
  paintCodes.clear();
  tolva::test::RecordingSink sink;
  ASSERT_EQ(DDM_PDL_CMoveTaper(ctx, sink, Line(moved), 1, {1000, 2000}), 1);
  ASSERT_EQ(DDM_PdlLinChamfer_Taper(ctx, sink, Line(old), Line(cut)), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(paintCodes.empty());
  ASSERT_EQ(sink.told.size(), 3u);
  EXPECT_EQ(sink.told[0][0], 'u');  // the moved taper
  EXPECT_EQ(sink.told[1][0], 'd');  // the old line's taper taken off
  EXPECT_EQ(sink.told[2][0], 'a');  // and registered on the shortened line
  // Shown before and after the move, and once where the chamfer left it.
  ASSERT_EQ(sink.shown.size(), 3u);
  const FigTaperRec* t = T(cut, kFigTaperAtFirst);
  ASSERT_NE(t, nullptr);
  const EditBox& last = sink.shown.back();
  EXPECT_LE(last.x1, t->padX);
  EXPECT_GE(last.x2, t->ax);
  EXPECT_LE(last.y1, t->padY - t->halfPadWidth);
  EXPECT_GE(last.y2, t->padY + t->halfPadWidth);
}

TEST_F(FigTaperCorners, AReverseMakeUpHandsTheTapersToTheOtherEnds) {
  const At old = Tapered({0, 0}, {500000, 0}, true, true);
  // The path from the old second point back to its first point.
  struct {
    DataPH header;
    QNFigRec recs[2];
  } buffer{};
  buffer.header.cnt = 2;
  PDL_MakeNewQNLine(kFigKindLine, &buffer.recs[0], 1, -1, -1, -1, 500000, 0, 250000, 100000);
  PDL_MakeNewQNLine(kFigKindLine, &buffer.recs[1], 1, -1, -1, -1, 250000, 100000, 0, 0);
  PdlWorkLink links[2]{};
  links[0].level = links[1].level = 1;
  links[0].next = 1;
  links[1].next = 2;
  const PdlWorkList work{&buffer.header, links, 2, 2, 0};
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_PDL_MakeupDataDecision(ctx, Told(), Line(old), 2, &work, 0, 0), 1);
  EXPECT_EQ(Line(old)->taperPage, 0u);
  const At first{old.page, old.index + 1}, last{old.page, old.index + 2};
  const FigTaperRec* a = T(first, kFigTaperAtFirst);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->padX, 500000);  // the old second-point taper
  EXPECT_EQ(a->ax, 250000);
  EXPECT_EQ(a->status, kFigTaperAtFirst);
  const FigTaperRec* b = T(last, kFigTaperAtSecond);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->padX, 0);
  EXPECT_EQ(b->ax, 250000);
  const auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().dataCode, 0u);
}

}  // namespace

namespace {

using FigTaperMakeupPreview = FigTaperCorners;

TEST_F(FigTaperMakeupPreview, TheStartTapersOutlineGoesIntoThePreview) {
  const At at = Tapered({0, 0}, {500000, 0}, true, false);
  int status = 9;
  EXPECT_EQ(DDM_Makeup_FigTDUpdate(ctx, nullptr, 1, 1, 1, 1, 0, 0, 0, 0, nullptr, &status), nullptr);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(DDM_Makeup_FigTDUpdate(ctx, Line(at), 1, 0, 1, 1, 0, 0, 300000, 0, nullptr, &status), nullptr);
  EXPECT_EQ(status, 0);  // no taper at the second point
  SigPlaceTmp* preview = DDM_Makeup_FigTDUpdate(ctx, Line(at), 1, 1, 2, 1, 0, 0, 300000, 0, nullptr, &status);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(status, 1);
  const int32_t lines = preview->count;
  EXPECT_GT(lines, 0);
  EXPECT_EQ(SigPlaceTmpItems(preview)[0].level, 2);
  preview = DDM_Makeup_FigTDUpdate(ctx, Line(at), 2, 0, 2, 1, 300000, 0, 0, 0, preview, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(preview->count, 2 * lines);
  EXPECT_EQ(T(at, kFigTaperAtFirst)->ax, 500000);  // the stored taper is left alone
  DDM_SigPlace_TmpEnd(ctx, preview);
}

}  // namespace
