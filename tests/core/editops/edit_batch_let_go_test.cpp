// A line let go before its edit ends: its unlock reported then, no second
// unlock at the end, and no mark or lock of its delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/edit_batch.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// A line on level 2 with a taper, element number 7.
struct EditBatchLetGo : fig_taper_test::FigTaperDesign {
  At line{};
  void SetUp() override {
    FigTaperDesign::SetUp();
    line = AddLine(2, 0, 0, 40, 0);
    ASSERT_NE(AddTaper(line, 2, {0, 0}, {40, 0}, kFigTaperAtFirst, 31), nullptr);
    Line(line)->elementNo = 7;
    TZMC_TestTakeReports();
  }
  DataPH* Page() { return DAM_GetPageHeader(DAM_GetPage(dam(), line.page)); }
  // Writes each report as operation:element, with the level or mode added for updates only: a lock
  // of element 7 reads "4:7", an update of it in mode 0 reads "3:7/0".
  static std::vector<std::string> Sequence(const std::vector<TzmcReport>& reports) {
    std::vector<std::string> out;
    for (const TzmcReport& r : reports)
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) +
                    (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
    return out;
  }
};

// One way to end the edit and the reports expected from it. When keep is set, takeBack is not
// looked at, since that path runs its own take back.
struct LetGoCase {
  const char* name;
  bool erase;     // deleted after it was let go
  bool keep;      // committed kept, then taken back
  bool takeBack;  // taken back without a commit
  std::vector<std::string> atEnd;
};
struct EditBatchLetGoEnd : EditBatchLetGo, ::testing::WithParamInterface<LetGoCase> {};

TEST_P(EditBatchLetGoEnd, ALetGoLineReportsItsUnlockOnceWhateverEndsTheEdit) {
  const LetGoCase& c = GetParam();
  EditBatch batch(view);
  ASSERT_TRUE(batch.Touch(ctx, Page(), Line(line), 0, EditBatch::Hold::kMarked));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:7"}));
  ASSERT_TRUE(batch.LetGo(ctx, 0, 1));
  EXPECT_FALSE(batch.LetGo(ctx, 0, 1)) << "let go twice";
  // Taken after both calls, so this also shows that the refused second let-go reports nothing.
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:7"}));
  EXPECT_EQ(Line(line)->status & kMarks, kFigInUse) << "shown in use, held no more";
  if (c.erase) {
    // Index 0 still names the line after its let-go, so it can be deleted without a new touch.
    ASSERT_NE(batch.Delete(ctx, 0), nullptr);
  }
  if (c.keep) {
    ASSERT_TRUE(batch.CommitKept(ctx));
    ASSERT_TRUE(batch.TakeBack(ctx));
  } else {
    ASSERT_TRUE(c.takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
  }
  // Covers the delete and the ending together. The unlock was already taken above, so a "5:7" here
  // would be a second one.
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), c.atEnd);
  // After a plain commit the deleted line stays deleted, leaving nothing live to check.
  if (c.erase && !c.keep) return;
  EXPECT_FALSE(FigIsDeleted(*Line(line)));
  EXPECT_NE(DDM_FigTaper_GetTaperData(ctx, Line(line), kFigTaperAtFirst), nullptr);
  // The let-go left the in-use mark set; a take back must clear it too.
  if (c.takeBack || c.keep) {
    EXPECT_EQ(Line(line)->status & kMarks, 0u);
  }
}

// The taper, element 31, is reported deleted before its line, element 7. The kept case repeats the
// committed sequence, then adds the three reports of the take back.
INSTANTIATE_TEST_SUITE_P(
    Ends, EditBatchLetGoEnd,
    ::testing::Values(LetGoCase{"CommittedLive", false, false, false, {}},
                      LetGoCase{"TakenBackLive", false, false, true, {}},
                      LetGoCase{"DeletedAndCommitted", true, false, false, {"2:31", "2:7", "3:0/0"}},
                      LetGoCase{"DeletedKeptAndTakenBack", true, true, false,
                                {"2:31", "2:7", "3:0/0", "1:7", "3:7/0", "3:0/0"}}),
    [](const ::testing::TestParamInfo<LetGoCase>& i) { return std::string(i.param.name); });

}  // namespace
