#include "core/editops/edit_batch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// Two figure lines on level 1, the first with a taper at each end; element
// numbers 7 and 8. The view maps one unit to a pixel about the origin.
struct EditBatchTest : fig_taper_test::FigTaperDesign {
  At first{}, second{};

  void SetUp() override {
    FigTaperDesign::SetUp();
    first = AddLine(1, 0, 0, 40, 0);
    ASSERT_NE(AddTaper(first, 1, {0, 0}, {40, 0}, kFigTaperAtFirst, 31), nullptr);
    ASSERT_NE(AddTaper(first, 1, {40, 0}, {0, 0}, kFigTaperAtSecond, 32), nullptr);
    second = AddLine(1, 0, 20, 40, 20);
    Line(first)->elementNo = 7;
    Line(second)->elementNo = 8;
    TZMC_TestTakeReports();
  }
  DataPH* Page(At at) { return DAM_GetPageHeader(DAM_GetPage(dam(), at.page)); }
  bool Touch(EditBatch& b, At at, int select = 1) { return b.Touch(ctx, Page(at), Line(at), select); }
  uint32_t TaperMarks() {
    return (DDM_FigTaper_GetTaperData(ctx, Line(first), kFigTaperAtFirst)->status |
            DDM_FigTaper_GetTaperData(ctx, Line(first), kFigTaperAtSecond)->status) & 6u;
  }
  // Operation and element number of each report, as "op:element".
  static std::vector<std::string> Sequence(const std::vector<TzmcReport>& reports) {
    std::vector<std::string> out;
    for (const TzmcReport& r : reports)
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) +
                    (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
    return out;
  }
  static QNFigRec Payload(const TzmcReport& r) {
    QNFigRec rec{};
    if (r.payload.size() == sizeof rec) std::memcpy(&rec, r.payload.data(), sizeof rec);
    return rec;
  }
};

TEST_F(EditBatchTest, ATouchMarksTheLineAndItsTapersAndReportsTheLockTwice) {
  EditBatch batch(view);
  const size_t drawnBefore = port.OwnDc().Entries().size();
  ASSERT_TRUE(Touch(batch, first));
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), kFigInUse | kFigHeld);
  EXPECT_EQ(TaperMarks(), 6u);
  EXPECT_GT(port.OwnDc().Entries().size(), drawnBefore);  // drawn marked
  const std::vector<TzmcReport> locks = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(locks), (std::vector<std::string>{"4:7", "4:7"}));
  for (const TzmcReport& r : locks) EXPECT_EQ(r.dataCode, kPageCodeFigLinePage);

  // Held once only; a via or nothing is not taken.
  EXPECT_FALSE(Touch(batch, first));
  QNFigRec via{};
  via.kind = kFigKindVia;
  DataPH* viaPage = nullptr;
  QNFigRec* stored = PDV_InsertNewData(&via, &viaPage);
  ASSERT_NE(stored, nullptr);
  TZMC_TestTakeReports();
  EXPECT_FALSE(batch.Touch(ctx, viaPage, stored, 1));
  EXPECT_FALSE(batch.Touch(ctx, Page(first), nullptr, 1));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(batch.Count(), 1u);
}

// What each end of an edit reports, in order, for the first line touched
// before the second (op:element, an update's mode after the slash).
struct EndCase {
  const char* name;
  bool move;      // the first line is shifted by 100000 after the touches
  bool remove;    // the second line is deleted after the touches
  bool takeBack;  // TakeBack instead of Commit
  std::vector<std::string> reports;
};

struct EditBatchEnd : EditBatchTest, ::testing::WithParamInterface<EndCase> {};

TEST_P(EditBatchEnd, ReportsInItsOrderClearsTheMarksAndRepaintsOnce) {
  const EndCase& c = GetParam();
  EditBatch batch(view);
  ASSERT_TRUE(Touch(batch, first));
  ASSERT_TRUE(Touch(batch, second, 0));
  const QNFigRec marked = *Line(first);
  if (c.move) Line(first)->u.ends.x1 += 100000, Line(first)->u.ends.x2 += 100000;
  if (c.remove) Line(second)->status |= kFigDeleted;
  TZMC_TestTakeReports();
  const size_t invalidationsBefore = port.Invalidations().size();

  ASSERT_TRUE(c.takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), c.reports);
  if (c.move) {
    // Commit: before as the members hold it (marked), after without marks.
    // Take back: the moved line, then the line given back.
    const QNFigRec was = Payload(reports[c.takeBack ? 2 : 0]), now = Payload(reports[c.takeBack ? 3 : 1]);
    EXPECT_EQ(was.u.ends.x1, c.takeBack ? 100000 : 0);
    EXPECT_EQ(now.u.ends.x1, c.takeBack ? 0 : 100000);
    if (!c.takeBack) {
      EXPECT_EQ(was.status, marked.status);
    }
    EXPECT_EQ(now.status & (kFigInUse | kFigHeld), 0u);
  }
  EXPECT_EQ(Line(first)->u.ends.x1, c.move && !c.takeBack ? 100000 : 0);
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), 0u);
  EXPECT_EQ(Line(second)->status & (kFigInUse | kFigHeld), 0u);
  EXPECT_EQ(TaperMarks(), 0u);
  EXPECT_TRUE(batch.Empty());
  // One repaint covering where the line was and where it went.
  ASSERT_EQ(port.Invalidations().size(), invalidationsBefore + 1);
  const auto& rect = port.Invalidations().back().rect;
  ASSERT_TRUE(rect.has_value());
  DisplaySC* sc = DSP_GetDisplaySC(view, nullptr, nullptr);
  ASSERT_NE(sc, nullptr);
  const FmtXY from = DSP_LPtoDPz(sc, 0, 0), to = DSP_LPtoDPz(sc, c.move ? 100040 : 40, 20);
  DSP_ReleaseSC(view, sc);
  EXPECT_LE(rect->left, std::min(from.x, to.x));
  EXPECT_GE(rect->right, std::max(from.x, to.x));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EditBatchEnd,
    ::testing::ValuesIn(std::vector<EndCase>{
        {"UntouchedCommit", false, false, false, {"5:7", "5:8"}},
        {"MovedCommit", true, false, false, {"3:7/2", "3:7/0", "5:7", "5:8"}},
        {"DeletedCommit", false, true, false, {"5:7", "2:8"}},
        {"UntouchedTakeBack", false, false, true, {"5:8", "5:8", "5:7", "5:7"}},
        {"MovedTakeBack", true, false, true, {"5:8", "5:8", "3:7/2", "3:7/0", "5:7", "5:7"}},
    }),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(EditBatchTest, AChangeReportsTheRecordBeforeWhatItsMutatorReports) {
  EditBatch batch(view);
  ASSERT_TRUE(Touch(batch, first));
  const QNFigRec marked = *Line(first);
  TZMC_TestTakeReports();
  QNFigRec* rec = batch.Change(ctx, 0);
  ASSERT_EQ(rec, Line(first));
  rec->u.ends.x1 += 100;
  // What a mutator reports of what it carries along (the tapers' closing update).
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  ASSERT_TRUE(batch.Commit(ctx));
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"3:7/2", "3:0/0", "3:7/0", "5:7"}));
  EXPECT_EQ(Payload(reports[0]).status, marked.status);
  EXPECT_EQ(Payload(reports[2]).u.ends.x1, 100);
}

TEST_F(EditBatchTest, AnEmptyBatchNeitherReportsNorRepaints) {
  EditBatch batch(view);
  const size_t invalidations = port.Invalidations().size();
  EXPECT_FALSE(batch.Commit(ctx));
  EXPECT_FALSE(batch.TakeBack(ctx));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(port.Invalidations().size(), invalidations);
}

}  // namespace
