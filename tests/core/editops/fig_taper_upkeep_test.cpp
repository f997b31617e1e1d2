/*
 * Checks what becomes of the tapers at a line's two ends when the line is moved, copied, turned,
 * deleted, restored or put on another level. The fixture builds one line with two tapers and then
 * empties the report queue, so that a test counts just what its own call sent. A test runs one
 * upkeep function with a sink, reads the taper records back through T and compares the reports and
 * the painting. The fixture's MemberSink leads to the member client's reports and to the painted
 * lists, while a RecordingSink keeps both to itself. Held tapers are state outside the line
 * record, so several tests also follow their count.
 */
#include "core/editops/fig_taper_upkeep.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "tests/core/editops/fig_taper_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

// A line on level 1 from (0, 0) to (500000, 0) with tapers at both ends
// (elements 21 and 22).
struct FigTaperUpkeep : fig_taper_test::FigTaperDesign {
  // Kept as a place, not a pointer: Line(at) looks the record up anew at each use, so it stays
  // usable after an insertion has grown the page.
  At at{};
  MemberSink sink{view};
  void SetUp() override {
    FigTaperDesign::SetUp();
    at = AddLine(1, 0, 0, 500000, 0);
    Line(at)->elementNo = 500;
    ASSERT_NE(AddTaper(at, 1, {0, 0}, {500000, 0}, kFigTaperAtFirst, 21), nullptr);
    // The highlighted bit is set on this taper alone, so the move test can see that the bit is
    // gone afterwards.
    ASSERT_NE(AddTaper(at, 1, {500000, 0}, {0, 0}, kFigTaperAtSecond | kFigTaperHighlighted, 22), nullptr);
    // Drops the reports caused by building the fixture; without this the exact counts in the tests
    // would be off.
    TZMC_TestTakeReports();
  }
  FigTaperRec* T(QNFigRec* line, uint32_t end) { return DDM_FigTaper_GetTaperData(ctx, line, end); }
  // A second line record on level 1, a copy of the first (its taper link too).
  QNFigRec* CopyLine() {
    // The record is copied to a local before the insertion, which may grow the very page the
    // source lies in. The copy's element number is cleared, so a test that looks for the line's
    // number in reports has to set one.
    QNFigRec r = *Line(at);
    r.elementNo = 0;
    DataPH* page = nullptr;
    QNFigRec* copy = PDL_InsertNewData(1, &r, &page);
    EXPECT_NE(copy, nullptr);
    TZMC_TestTakeReports();  // the insertion's own
    return copy;
  }
};

// Two tapers with a report before and one after make four, and a closing update with data code 0
// makes the fifth. The order is taper 21 before, taper 21 after, then the same for 22, then the
// close.
TEST_F(FigTaperUpkeep, AMoveReportsEachTaperTwiceThenCloses) {
  ASSERT_EQ(DDM_Edit_FigTaperMove(ctx, sink, Line(at), 1000, 2000), 1);
  EXPECT_EQ(T(Line(at), kFigTaperAtFirst)->padX, 1000);
  EXPECT_EQ(T(Line(at), kFigTaperAtSecond)->ay, 2000);
  EXPECT_EQ(T(Line(at), kFigTaperAtSecond)->status, kFigTaperAtSecond);  // held bit cleared
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[0].elementNo, 21);
  // The first payload still holds the old pad x of 0 and the second the new one, 0 + 1000, so the
  // before report must be made before the record is changed.
  EXPECT_EQ(reinterpret_cast<const FigTaperRec*>(reports[0].payload.data())->padX, 0);
  EXPECT_EQ(reinterpret_cast<const FigTaperRec*>(reports[1].payload.data())->padX, 1000);
  EXPECT_EQ(reports[4].operation, kTzmcUpdate);
  EXPECT_EQ(reports[4].dataCode, 0u);
  ASSERT_EQ(paintedStatus.size(), 4u);  // before (in use) and after, per taper
  EXPECT_NE(paintedStatus[0] & kFigTaperSelected, 0u);
  EXPECT_EQ(paintedStatus[1] & kFigTaperSelected, 0u);
}

// Through another sink (an edit's batch), the move tells and shows each
// taper there only: the member client hears nothing and nothing is painted;
// what each taper covered before and after is handed to the sink.
TEST_F(FigTaperUpkeep, AMoveTellsAndShowsThroughItsSinkOnly) {
  tolva::test::RecordingSink through;
  ASSERT_EQ(DDM_Edit_FigTaperMove(ctx, through, Line(at), 1000, 2000), 1);
  EXPECT_EQ(through.told, (std::vector<std::string>{"c:a50e0:0/0:21", "u:a50e0:0/0:21", "c:a50e0:0/0:22",
                                                    "u:a50e0:0/0:22", "r"}));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(paintCodes.empty());
  ASSERT_EQ(through.shown.size(), 4u);
  // The first taper's pad went from (0, 0) to (1000, 2000).
  EXPECT_LE(through.shown[0].x1, 0);
  EXPECT_GE(through.shown[0].x2, 0);
  EXPECT_LE(through.shown[1].x1, 1000);
  EXPECT_LE(through.shown[1].y1, 2000);
  EXPECT_GE(through.shown[1].y2, 2000);
}

// The inserted copy starts with the source's own taper link. The call has to give it a page of its
// own, or shifting the copy's tapers by 100000 would shift the source's as well.
TEST_F(FigTaperUpkeep, ACopyGetsNewTapersAndOnlyTheFirstRegisterEmptiesTheLink) {
  QNFigRec* copy = CopyLine();
  // The registers carry the number of the line, not of the taper, so the copy needs one that
  // differs from the source's 500.
  copy->elementNo = 600;
  const DAMPageNo source = Line(at)->taperPage;
  ASSERT_EQ(DDM_Edit_FigTaperCopy(ctx, sink, copy, 0, 100000, 0), 1);
  EXPECT_NE(copy->taperPage, source);
  ASSERT_NE(T(copy, kFigTaperAtFirst), nullptr);
  EXPECT_EQ(T(copy, kFigTaperAtFirst)->padY, 100000);
  EXPECT_NE(T(copy, kFigTaperAtFirst)->elementNo, 21);
  EXPECT_EQ(T(Line(at), kFigTaperAtFirst)->padY, 0);  // the source's stay
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_EQ(reports[0].elementNo, 600);
  // The first value is 1 on the first register and 0 on the second, which is how a receiver can
  // tell that the link is to be emptied once, before the first taper and not again before the
  // second.
  EXPECT_EQ(reports[0].values[0], 1);
  EXPECT_EQ(reports[1].values[0], 0);
}

TEST_F(FigTaperUpkeep, ARotatedCopyTurnsByStepTimesIndex) {
  QNFigRec* copy = CopyLine();
  // 45000 / 1000 × 2 = 90 degrees about the origin.
  ASSERT_EQ(DDM_Edit_CripFigTaperRotCopy(ctx, sink, Line(at), copy, 0, 0, 45000, 2, 3), 1);
  const FigTaperRec* t = T(copy, kFigTaperAtSecond);
  ASSERT_NE(t, nullptr);
  // The second taper's pad lay at (500000, 0); a turn of 90 degrees about the origin takes it to
  // (0, 500000). The last argument, 3, becomes the level of the new taper.
  EXPECT_EQ(t->padX, 0);
  EXPECT_EQ(t->padY, 500000);
  EXPECT_EQ(t->level, 3);
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);  // new numbers, each registered
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_NE(reinterpret_cast<const FigTaperRec*>(reports[0].payload.data())->elementNo, 21);
}

// One report covers both tapers: it names the first taper, 21, the line, 500, and both end bits
// together. The painting still goes taper by taper, so two lists are painted here against one for
// the multi-line delete below.
TEST_F(FigTaperUpkeep, DeletesReportBothEndsOnce) {
  ASSERT_EQ(DDM_Edit_FigTaperDelete(ctx, sink, Line(at), 1), 1);
  EXPECT_EQ(Line(at)->taperPage, 0u);
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcDelete);
  EXPECT_EQ(reports[0].elementNo, 21);
  EXPECT_EQ(reports[0].values[0], 500);
  EXPECT_EQ(reports[0].values[2], int32_t(kFigTaperAtFirst | kFigTaperAtSecond));
  EXPECT_EQ(paintedStatus.size(), 2u);
  // The multi-line delete paints what it took in one list.
  const At other = AddLine(1, 0, 100000, 500000, 100000);
  AddTaper(other, 1, {0, 100000}, {500000, 100000}, kFigTaperAtFirst, 31);
  AddTaper(other, 1, {500000, 100000}, {0, 100000}, kFigTaperAtSecond, 32);
  // Both records are emptied again, since the first delete and the two new tapers have left
  // entries in them.
  paintedStatus.clear();
  TZMC_TestTakeReports();
  ASSERT_EQ(PDL_MultiLineTaperDelete(ctx, sink, Line(other), 1), 1);
  EXPECT_EQ(paintedStatus.size(), 1u);
  EXPECT_NE(paintedStatus[0] & kFigTaperSelected, 0u);
  EXPECT_EQ(TZMC_TestTakeReports().size(), 1u);
}

// Deleting with 1 empties the link and puts the tapers aside; calling again with 0 brings them
// back. In between, the test changes whatever the line record could have been used to remember
// them by.
TEST_F(FigTaperUpkeep, ARestoreAfterTheSpareWordsWereOverwrittenBringsTheTapersBack) {
  Line(at)->status |= kFigDeleted;
  ASSERT_EQ(DDM_Edit_CripFigTaperDelete(ctx, sink, Line(at), 1), 1);
  EXPECT_EQ(Line(at)->taperPage, 0u);
  EXPECT_EQ(FigTaperHeldLines(), 1);
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcDelete);
  // If the held tapers were found through this word, the restore below would fail.
  Line(at)->work = 0x5A5A5A5A;  // other edits write this word
  CopyLine();                   // and the page grows
  Line(at)->status &= ~kFigDeleted;
  ASSERT_EQ(DDM_Edit_CripFigTaperDelete(ctx, sink, Line(at), 0), 1);
  EXPECT_EQ(FigTaperHeldLines(), 0);
  ASSERT_NE(T(Line(at), kFigTaperAtFirst), nullptr);
  ASSERT_NE(T(Line(at), kFigTaperAtSecond), nullptr);
  // The delete has already been reported under the old number, and the taper returns under a new
  // one, registered with the line's number 500.
  EXPECT_NE(T(Line(at), kFigTaperAtFirst)->elementNo, 21);
  reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_EQ(reports[0].elementNo, 500);
}

// A line without tapers has nothing to hold or give back, whether or not
// another line's tapers are held meanwhile; the held ones come back whole.
TEST_F(FigTaperUpkeep, ALineWithoutTapersHoldsNothingBesideAHeldOne) {
  const At bare = AddLine(1, 0, 90000, 500000, 90000);
  for (const bool othersHeld : {false, true}) {
    SCOPED_TRACE(othersHeld ? "another line's tapers held" : "nothing held");
    if (othersHeld) {
      ASSERT_EQ(DDM_Edit_CripFigTaperDelete(ctx, sink, Line(at), 1), 1);
    }
    // The count is 0 on the first pass and 1 on the second, so the checks compare with this value
    // and not with a fixed one.
    const int32_t held = FigTaperHeldLines();
    TZMC_TestTakeReports();
    EXPECT_EQ(DDM_Edit_CripFigTaperDelete(ctx, sink, Line(bare), 1), 1);
    EXPECT_EQ(FigTaperHeldLines(), held);
    EXPECT_EQ(DDM_Edit_CripFigTaperDelete(ctx, sink, Line(bare), 0), 1);
    // Forgetting the bare line must leave the other line's held tapers alone; the restore after
    // the loop depends on it.
    DDM_Edit_CripFigTaperForget(ctx, Line(bare));
    EXPECT_EQ(FigTaperHeldLines(), held);
    EXPECT_TRUE(TZMC_TestTakeReports().empty());
    EXPECT_EQ(Line(bare)->taperPage, 0u);
  }
  ASSERT_EQ(DDM_Edit_CripFigTaperDelete(ctx, sink, Line(at), 0), 1);
  EXPECT_EQ(FigTaperHeldLines(), 0);
  EXPECT_NE(T(Line(at), kFigTaperAtFirst), nullptr);
  EXPECT_NE(T(Line(at), kFigTaperAtSecond), nullptr);
}

// Held tapers end with the page of their line, so that none are left over for a line that no
// longer exists.
TEST_F(FigTaperUpkeep, HeldTapersGoWithTheirPage) {
  ASSERT_EQ(DDM_Edit_CripFigTaperDelete(ctx, sink, Line(at), 1), 1);
  EXPECT_EQ(FigTaperHeldLines(), 1);
  DAM_DeletePage(dam(), at.page);
  EXPECT_EQ(FigTaperHeldLines(), 0);
}

// A level change repaints both tapers but sends no report of its own to the members.
TEST_F(FigTaperUpkeep, ALevelChangeMovesAndRepaintsEachTaper) {
  ASSERT_EQ(DDM_LayerChangeTaper(ctx, sink, Line(at), 4), 1);
  EXPECT_EQ(T(Line(at), kFigTaperAtFirst)->level, 4);
  EXPECT_EQ(T(Line(at), kFigTaperAtSecond)->level, 4);
  EXPECT_EQ(paintedStatus.size(), 2u);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

// Through another sink (an edit's batch), each upkeep tells and shows its
// tapers there only: the member client hears nothing and nothing is painted.
TEST_F(FigTaperUpkeep, EachUpkeepTellsAndShowsThroughItsSinkOnly) {
  // The cases share one design and must run in this order. The copy gets its own tapers, they move
  // to level 4, are held and come back on level 4. Then the first line loses its tapers, gets them
  // back from the saved records, serves as the source of the rotated copy and finally loses them
  // again.
  QNFigRec* copy = CopyLine();
  copy->elementNo = 600;
  // Taken by value now, because the delete case removes these records before the store case needs
  // them.
  const FigTaperRec made[2] = {*T(Line(at), kFigTaperAtFirst), *T(Line(at), kFigTaperAtSecond)};
  using Told = std::vector<std::string>;
  // A delete names the first taper it takes, as it stands before the run.
  auto deleted = [&](QNFigRec* line) { return "d:a50e0:0/0:" + std::to_string(T(line, kFigTaperAtFirst)->elementNo); };
  const struct {
    const char* what;
    std::function<int(EditSink&)> run;
    // A function and not a fixed list, because new tapers get their element numbers while the
    // earlier cases run.
    std::function<Told()> told;
    size_t shown;
  } cases[] = {
      {"copy", [&](EditSink& k) { return DDM_Edit_FigTaperCopy(ctx, k, copy, 0, 100000, 1); },
       [] { return Told{"a:a50e0:0/1:600", "a:a50e0:0/1:600"}; }, 2},
      {"level change", [&](EditSink& k) { return DDM_LayerChangeTaper(ctx, k, copy, 4); }, [] { return Told{}; }, 2},
      {"held delete", [&](EditSink& k) { return DDM_Edit_CripFigTaperDelete(ctx, k, copy, 1); },
       [&] { return Told{deleted(copy)}; }, 0},
      {"restore", [&](EditSink& k) { return DDM_Edit_CripFigTaperDelete(ctx, k, copy, 0); },
       [] { return Told{"a:a50e0:0/4:600", "a:a50e0:0/4:600"}; }, 0},
      {"delete", [&](EditSink& k) { return DDM_Edit_FigTaperDelete(ctx, k, Line(at), 1); },
       [] { return Told{"d:a50e0:0/0:21"}; }, 2},
      {"store on copy", [&](EditSink& k) { return DDM_Edit_FigTaperStoreOnCopy(ctx, k, Line(at), made, 2); },
       [] { return Told{"a:a50e0:0/1:500", "a:a50e0:0/1:500"}; }, 0},
      {"rotated copy",
       [&](EditSink& k) { return DDM_Edit_CripFigTaperRotCopy(ctx, k, Line(at), copy, 0, 0, 0, 1, 0); },
       [] { return Told{"a:a50e0:0/1:600", "a:a50e0:0/1:600"}; }, 0},
      {"multi-line delete", [&](EditSink& k) { return PDL_MultiLineTaperDelete(ctx, k, Line(at), 1); },
       [&] { return Told{deleted(Line(at))}; }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Asked before the run: a delete removes the very taper whose number the expected text
    // contains.
    const Told expected = c.told();
    tolva::test::RecordingSink through;
    paintCodes.clear();
    ASSERT_EQ(c.run(through), 1);
    EXPECT_EQ(through.told, expected);
    EXPECT_EQ(through.shown.size(), c.shown);
    EXPECT_TRUE(TZMC_TestTakeReports().empty());
    EXPECT_TRUE(paintCodes.empty());
  }
}

}  // namespace
