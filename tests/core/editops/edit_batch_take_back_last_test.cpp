// The last hold taken back before the edit ends: that record alone is given
// back and let go as a take back would, the others stay held for the edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/record_pages.h"
#include "core/editops/edit_batch.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

std::vector<std::string> Ops(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out;
  for (const TzmcReport& r : reports) out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo));
  return out;
}

// Two lines on level 1, element numbers 7 and 8.
struct EditBatchTakeBackLast : fig_taper_test::FigTaperDesign {
  At first{}, second{};
  void SetUp() override {
    FigTaperDesign::SetUp();
    first = AddLine(1, 0, 0, 40, 0);
    second = AddLine(1, 40, 0, 40, 40);
    Line(first)->elementNo = 7;
    Line(second)->elementNo = 8;
    TZMC_TestTakeReports();
  }
  DataPH* Page(At at) { return DAM_GetPageHeader(DAM_GetPage(dam(), at.page)); }
  bool Hold(EditBatch& b, At at) { return b.Touch(ctx, Page(at), Line(at), 0, EditBatch::Hold::kMarked); }
};

TEST_F(EditBatchTakeBackLast, OnlyTheLastRecordIsLetGoAndItCanBeHeldAgain) {
  EditBatch batch(view);
  ASSERT_TRUE(Hold(batch, first));
  ASSERT_TRUE(Hold(batch, second));
  TZMC_TestTakeReports();

  ASSERT_TRUE(batch.TakeBackLast(ctx));
  EXPECT_EQ(Ops(TZMC_TestTakeReports()), (std::vector<std::string>{"5:8"}));
  EXPECT_EQ(Line(second)->status & kMarks, 0u);
  EXPECT_EQ(Line(first)->status & kMarks, kFigHeld) << "still held";
  EXPECT_EQ(batch.Count(), 1u);

  // Held again, and the edit ends with both let go once each.
  ASSERT_TRUE(Hold(batch, second));
  TZMC_TestTakeReports();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Ops(TZMC_TestTakeReports()), (std::vector<std::string>{"5:7", "5:8"}));

  EXPECT_FALSE(batch.TakeBackLast(ctx)) << "nothing held";
}

TEST_F(EditBatchTakeBackLast, AChangedLastRecordGetsItsImageBack) {
  EditBatch batch(view);
  ASSERT_TRUE(Hold(batch, first));
  const QNFigRec before = *Line(first);
  Line(first)->u.ends.x2 = 50;
  ASSERT_TRUE(batch.TakeBackLast(ctx));
  EXPECT_EQ(Line(first)->u.ends.x2, before.u.ends.x2);
  EXPECT_EQ(Line(first)->status & kMarks, 0u);
  EXPECT_TRUE(batch.Empty());
}

TEST_F(EditBatchTakeBackLast, AKeptEditIsNotCutShort) {
  EditBatch batch(view);
  ASSERT_TRUE(Hold(batch, first));
  ASSERT_TRUE(batch.CommitKept(ctx));
  EXPECT_FALSE(batch.TakeBackLast(ctx));
  EXPECT_TRUE(batch.Kept());
}

}  // namespace
