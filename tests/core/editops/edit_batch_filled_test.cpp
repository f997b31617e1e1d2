/*
 * Checks how filled records joined to an edit batch are reported. Joining is silent; the commit
 * then sends one update per record, in join order and with the record's bytes as they are at that
 * moment, while a take back sends none. A record is accepted only with a page of its own kind, and
 * either ending leaves the batch empty.
 */
#include "core/editops/edit_batch_filled.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/db/figures/record_pages.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// A line on level 2 and a text on level 3, filled by a run.
struct FilledKindTest : fig_taper_test::FigTaperDesign {
  At line{};
  DataPH* textPage = nullptr;
  TextRec* text = nullptr;
  void SetUp() override {
    FigTaperDesign::SetUp();
    line = AddLine(2, 0, 0, 20000, 0);
    Line(line)->elementNo = 51;
    TextRec t{};
    text = PDT_InsertNewData(3, &t, &textPage);
    ASSERT_NE(text, nullptr);
    text->elementNo = 71;
    // Drops the reports raised by the setup, so each test reads only its own.
    TZMC_TestTakeReports();
  }
  DataPH* PageOf(At at) { return DAM_GetPageHeader(DAM_GetPage(dam(), at.page)); }
};

TEST_F(FilledKindTest, TheCommitTellsEachFilledRecordWithItsLevelInJoinOrderAsItStandsThen) {
  EditBatch batch;
  FilledKind& kind = batch.Kind<FilledKind>();
  // The text on level 3 joins before the line on level 2, so the order checked below can't come
  // from sorting by level.
  ASSERT_TRUE(kind.Filled(ctx, textPage, text));
  ASSERT_TRUE(kind.Filled(ctx, PageOf(line), Line(line)));
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "told at the commit";
  Line(line)->tableNo = 4;  // changed after joining: told as it stands
  ASSERT_TRUE(batch.Commit(ctx));
  const std::vector<TzmcReport> told = TZMC_TestTakeReports();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].operation, kTzmcUpdate);
  EXPECT_EQ(told[0].dataCode, kPageCodeTextPage);
  EXPECT_EQ(told[0].levelOrMode, 3);
  EXPECT_EQ(told[0].elementNo, 71);
  EXPECT_EQ(told[0].payload.size(), sizeof(TextRec));
  EXPECT_EQ(told[1].operation, kTzmcUpdate);
  EXPECT_EQ(told[1].dataCode, kPageCodeFigLinePage);
  EXPECT_EQ(told[1].levelOrMode, 2);
  EXPECT_EQ(told[1].elementNo, 51);
  ASSERT_EQ(told[1].payload.size(), sizeof(QNFigRec));
  EXPECT_EQ(reinterpret_cast<const QNFigRec*>(told[1].payload.data())->tableNo, 4);
  EXPECT_TRUE(batch.Empty());
}

TEST_F(FilledKindTest, ATakeBackTellsNothingAndAWrongRecordIsRefused) {
  EditBatch batch;
  FilledKind& kind = batch.Kind<FilledKind>();
  // The cast gives the null a record type, which a bare nullptr lacks.
  EXPECT_FALSE(kind.Filled(ctx, textPage, static_cast<const QNFigRec*>(nullptr)));
  EXPECT_FALSE(kind.Filled(ctx, PageOf(line), text)) << "a text on a line page";
  EXPECT_FALSE(kind.Filled(ctx, textPage, Line(line))) << "a line on a text page";
  // One valid join gives the take back something to end; otherwise its silence would prove
  // nothing.
  ASSERT_TRUE(kind.Filled(ctx, PageOf(line), Line(line)));
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(batch.Empty());
}

}  // namespace
