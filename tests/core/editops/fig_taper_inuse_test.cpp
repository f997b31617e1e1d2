/*
 * Tests marking figure lines and vias as in use or held, singly and by list, with a line's tapers
 * following when asked. The mark calls change status bits in the stored records and queue a lock
 * or unlock report for each record named. The remaining tests cover repainting a line's tapers,
 * finding the line that owns a taper page, and the checks that answer with status bits. All start
 * from one line with two tapers and one via.
 */
#include "core/editops/fig_taper_inuse.h"

#include <gtest/gtest.h>

#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// A figure line on level 1 from (0, 0) to (500000, 0) with a taper at each
// end, and a figure via.
struct FigTaperInuse : fig_taper_test::FigTaperDesign {
  DataPH* page = nullptr;
  QNFigRec* line = nullptr;
  DataPH* viaPage = nullptr;
  QNFigRec* via = nullptr;

  void SetUp() override {
    FigTaperDesign::SetUp();
    const At at = AddLine(1, 0, 0, 500000, 0);
    ASSERT_NE(AddTaper(at, 1, {0, 0}, {500000, 0}, kFigTaperAtFirst, 31), nullptr);
    ASSERT_NE(AddTaper(at, 1, {500000, 0}, {0, 0}, kFigTaperAtSecond, 32), nullptr);
    // Taken after both tapers are stored. This is a raw pointer into page data, so a test that
    // inserts another line has to fetch it again.
    line = Line(at);
    page = DAM_GetPageHeader(DAM_GetPage(dam(), at.page));
    QNFigRec v{};
    v.kind = kFigKindVia;
    v.tableNo = 1;
    via = PDV_InsertNewData(&v, &viaPage);
    ASSERT_NE(via, nullptr);
    TZMC_TestTakeReports();
  }
  // Goes through the current value of line, so it follows when a test points line elsewhere.
  FigTaperRec* Taper(uint32_t end) { return DDM_FigTaper_GetTaperData(ctx, line, end); }
};

TEST_F(FigTaperInuse, ALineAndItsTapersAreMarkedPaintedAndLocked) {
  // The first two of the last three flags set kFigInUse and kFigHeld; the tapers get both matching
  // bits, 0x2 and 0x4.
  ASSERT_EQ(DDM_SingleQNDataInuse(ctx, view, nullptr, 1, page, line, 1, 1, 1), 1);
  EXPECT_EQ(line->status & (kFigInUse | kFigHeld), kFigInUse | kFigHeld);
  EXPECT_EQ(Taper(kFigTaperAtFirst)->status & 6u, 6u);
  EXPECT_EQ(Taper(kFigTaperAtSecond)->status & 6u, 6u);
  EXPECT_EQ(paintedStatus.size(), 1u);  // both tapers in one list
  EXPECT_FALSE(port.OwnDc().Entries().empty());  // the line itself
  auto reports = TZMC_TestTakeReports();
  // Three records changed, but only the line is reported; its tapers get no lock of their own.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcLock);
  EXPECT_EQ(reports[0].dataCode, kPageCodeFigLinePage);
  EXPECT_EQ(reports[0].elementNo, line->elementNo);
  EXPECT_TRUE(reports[0].payload.empty());

  // Zero flags undo the marks on the line and its tapers alike.
  ASSERT_EQ(DDM_SingleQNDataInuse(ctx, view, nullptr, 1, page, line, 0, 0, 0), 1);
  EXPECT_EQ(line->status & (kFigInUse | kFigHeld), 0u);
  EXPECT_EQ(Taper(kFigTaperAtFirst)->status & 6u, 0u);
  reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUnlock);
}

TEST_F(FigTaperInuse, AViaIsLockedWithItsOwnCodeAndNoTaperMarks) {
  // Only the held flag is given, so the in-use bit must stay off.
  ASSERT_EQ(DDM_SingleQNDataInuse(ctx, view, nullptr, 1, viaPage, via, 0, 1, 0), 1);
  EXPECT_EQ(via->status & (kFigInUse | kFigHeld), kFigHeld);
  EXPECT_EQ(Taper(kFigTaperAtFirst)->status & 6u, 0u);
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcLock);
  EXPECT_EQ(reports[0].dataCode, kPageCodeFigViaPage);
  DDM_SingleQNDataInuse(ctx, view, nullptr, 1, viaPage, via, 0, 0, 0);
  reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUnlock);
}

TEST_F(FigTaperInuse, ListsMarkEachEntryAndTellArcsApart) {
  // An entry is a page number and an index, which lets one list mix lines and vias.
  const PdlElement list[] = {{No(DAM_GetPageData(page)), 0}, {No(DAM_GetPageData(viaPage)), 0}};
  ASSERT_EQ(DDM_PluralQNDataInuse(ctx, view, nullptr, 0, 2, list, 1, 0, 0, 0), 1);
  EXPECT_NE(line->status & kFigInUse, 0u);
  EXPECT_NE(via->status & kFigInUse, 0u);
  EXPECT_EQ(Taper(kFigTaperAtFirst)->status & 6u, 0u);  // without tapers
  // One report for each entry, even though only the in-use flag was given.
  EXPECT_EQ(TZMC_TestTakeReports().size(), 2u);
  EXPECT_EQ(DDM_PluralQNDataArcCheck(ctx, 2, list), 1);
  // The check answers 1 while the list has no arc; changing one entry's kind turns it to 0.
  line->kind = kFigKindArcCcw;
  EXPECT_EQ(DDM_PluralQNDataArcCheck(ctx, 2, list), 0);
}

TEST_F(FigTaperInuse, ADeletedLinesTapersArePaintedInUseThenRestored) {
  line->status |= kFigDeleted;
  ASSERT_EQ(DDM_CripFigTaperDispUpdate(ctx, view, line), 1);
  ASSERT_EQ(paintedStatus.size(), 2u);
  EXPECT_NE(paintedStatus[0] & kFigTaperSelected, 0u);
  // The status is back to the bare end bit, so the selected bit seen in the first paint was only
  // temporary.
  EXPECT_EQ(Taper(kFigTaperAtFirst)->status, kFigTaperAtFirst);
  // A line that is not deleted also gets two paints, but the first lacks the selected bit.
  line->status &= ~kFigDeleted;
  paintedStatus.clear();
  DDM_CripFigTaperDispUpdate(ctx, view, line);
  ASSERT_EQ(paintedStatus.size(), 2u);
  EXPECT_EQ(paintedStatus[0] & kFigTaperSelected, 0u);
}

TEST_F(FigTaperInuse, TheOwnerLookupSkipsDeletedLines) {
  const DAMPageNo tapers = line->taperPage;
  // The copy keeps the same taperPage, so two lines now name one taper page and the lookup has to
  // choose between them.
  QNFigRec copy = *line;
  QNFigRec* second = PDL_InsertNewData(1, &copy, &page);
  ASSERT_NE(second, nullptr);
  line = static_cast<QNFigRec*>(DAM_GetPageData(page));  // the page may have moved
  EXPECT_EQ(DDM_GetFigTaperOwnerLine(ctx, tapers), line);
  line->status |= kFigDeleted;
  // The copy sits in the next slot and takes over once the first line is deleted.
  EXPECT_EQ(DDM_GetFigTaperOwnerLine(ctx, tapers), line + 1);
  EXPECT_EQ(DDM_GetFigTaperOwnerLine(ctx, 0), nullptr);
}

TEST_F(FigTaperInuse, ExistChecksAnswerTheMaskedBits) {
  // The answer is the matching bits themselves, not 1.
  EXPECT_EQ(DDM_FigTaper_ExistCheck(ctx, line, kFigTaperAtSecond), kFigTaperAtSecond);
  EXPECT_EQ(DDM_FigTaper_ExistCheck(ctx, line, 0x8000), 0u);
  EXPECT_EQ(DDM_FigTaper_ExistCheck(ctx, via, kFigTaperAtSecond), 0u);
  // This check reads the line's own status, so setting the bit there is enough.
  line->status |= kFigTaperEnd;
  EXPECT_EQ(DDM_FigACTaper_ExistCheck(ctx, line, kFigTaperEnd), kFigTaperEnd);
  EXPECT_EQ(DDM_FigACTaper_ExistCheck(ctx, line, kFigTaperStart), 0u);
}

}  // namespace
