// The walks over figure lines by their status marks: delete, move and copy
// take the lines holding every bit of the mask, painting any bit.
#include "editor/figure/fig_by_flag.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "editor/figure/fig_kinds.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

// Two separate bits, so that a mask of both can tell a walk that needs every bit from one that is
// content with any.
constexpr uint32_t kMarkA = 0x10000, kMarkB = 0x40000;

struct FigLinesByFlag : tolva::test::FigPaintFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    FigPaintFixture::SetUp();
    TZMC_TestSetElementCounter(100);
  }
  // Lines on level 1, line i from (1000 i, 0) to (1000 i + 100, 50).
  void Insert(std::vector<uint32_t> statuses) {
    for (size_t i = 0; i < statuses.size(); ++i) {
      QNFigRec r{};
      const int32_t x = int32_t(i) * 1000;
      PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, x, 0, x + 100, 50);
      // Set once the line has been made, so that making it cannot overwrite the marks under test.
      r.status = statuses[i];
      DataPH* page = nullptr;
      ASSERT_NE(PDL_InsertNewData(1, &r, &page), nullptr);
    }
    // Drops the reports of the insertions themselves, so a test starts with none pending.
    TZMC_TestTakeReports();
  }
  static std::vector<QNFigRec> All() {
    std::vector<QNFigRec> out;
    // The callback returns true to keep the walk going. Records are copied out, so a list taken
    // before an edit stays as it was.
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) { return out.push_back(r), true; });
    return out;
  }
  static std::vector<int32_t> StartsX() {
    std::vector<int32_t> out;
    for (const QNFigRec& r : All()) out.push_back(r.u.ends.x1);
    return out;
  }
};

TEST_F(FigLinesByFlag, DeleteMoveAndCopyTakeOnlyLinesHoldingEveryBitOfTheMask) {
  Insert({kMarkA, kMarkA | kMarkB, kMarkB});
  PdlMoveByFlag(ctx, kMarkA | kMarkB, 5, 0, 0, 0, 0);
  EXPECT_EQ(StartsX(), (std::vector<int32_t>{0, 1005, 2000}));
  EXPECT_EQ(PdlCopyByFlag(ctx, kMarkA | kMarkB, 0, 0, 100, 1, 0), 1);
  // The copy moves by (0, 100), so its start x repeats 1005. It comes last because new lines are
  // added behind the existing ones.
  EXPECT_EQ(StartsX(), (std::vector<int32_t>{0, 1005, 2000, 1005}));
  PdlDeleteByFlag(ctx, kMarkA | kMarkB, 1, 0);
  std::vector<bool> deleted;
  for (const QNFigRec& r : All()) deleted.push_back(FigIsDeleted(r));
  // The copy escapes the deletion because it did not inherit the mask bits from its source.
  EXPECT_EQ(deleted, (std::vector<bool>{false, true, false, false}));
}

TEST_F(FigLinesByFlag, ACopyWalkShiftsByMultiplesOfTheOffsetAndNeverCopiesACopy) {
  Insert({kMarkA | 1u, 0, kMarkA});
  // The result counts sources, not copies: two lines hold the mask and each is copied three times,
  // which gives 3 + 6 = 9 lines. Had the walk taken its own copies, there would be more.
  EXPECT_EQ(PdlCopyByFlag(ctx, kMarkA, 2, 10, -10, 3, 0), 2);
  const std::vector<QNFigRec> lines = All();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].status, kMarkA) << "the source loses its copy mark";
  std::vector<std::pair<int32_t, int32_t>> copies;
  for (size_t i = 3; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].status, 1u) << "a copy loses the mask and carries the copy mark";
    EXPECT_EQ(lines[i].length, lines[0].length);
    copies.push_back({lines[i].u.ends.x1, lines[i].u.ends.y1});
  }
  EXPECT_EQ(copies, (std::vector<std::pair<int32_t, int32_t>>{
                        {10, -10}, {20, -20}, {30, -30}, {2010, -10}, {2020, -20}, {2030, -30}}));
  int16_t copyLevel = 0;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    if (r.status == 1u) copyLevel = level;
    return true;
  });
  EXPECT_EQ(copyLevel, 2);
}

TEST_F(FigLinesByFlag, MovingForwardThenBackRestoresEveryCoordinate) {
  Insert({kMarkA, kMarkA, 0});
  const std::vector<QNFigRec> before = All();
  PdlMoveByFlag(ctx, kMarkA, 123, -456, 0, 0, 0);
  EXPECT_EQ(StartsX(), (std::vector<int32_t>{123, 1123, 2000}));
  // The same offset with the next argument at 1 moves the lines back, so the caller need not
  // negate it.
  PdlMoveByFlag(ctx, kMarkA, 123, -456, 1, 0, 0);
  const std::vector<QNFigRec> after = All();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof after[i]), 0) << i;
}

TEST_F(FigLinesByFlag, AnEmptyMaskDeletesAndRestoresEveryLine) {
  Insert({0, kMarkA, kFigDeleted});
  // With 0 as the third argument the deletion is undone, with 1 it is done. Every line holds all
  // bits of an empty mask, so the walk takes them all.
  PdlDeleteByFlag(ctx, 0, 0, 0);
  for (const QNFigRec& r : All()) EXPECT_FALSE(FigIsDeleted(r));
  PdlDeleteByFlag(ctx, 0, 1, 0);
  for (const QNFigRec& r : All()) EXPECT_TRUE(FigIsDeleted(r));
}

TEST_F(FigLinesByFlag, PaintingCountsTheLinesHoldingAnyBit) {
  Insert({kMarkA, kMarkA | kMarkSelected, kMarkB | kFigDeleted});
  EXPECT_EQ(PdlPaintByFlag(ctx, &window, kMarkA, 1, 0), 2);
  // The third line counts although it is marked deleted: painting looks only for a bit shared with
  // the mask. An empty mask shares none, hence the 0 below.
  EXPECT_EQ(PdlPaintByFlag(ctx, &window, kMarkA | kMarkB, 1, 0), 3);
  dc.Clear();
  EXPECT_EQ(PdlPaintByFlag(ctx, &window, 0, 1, 0), 0) << "an empty mask touches nothing";
  EXPECT_FALSE(Painted());
}

}  // namespace
