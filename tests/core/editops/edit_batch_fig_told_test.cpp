/*
 * Checks how an edit batch holds figure records, tells their changes and lets them go. A record
 * joins through Touch with two flags: the first holds it at once and reports the hold, the second
 * has the batch tell its change. A commit compares each such record with its image from the touch
 * and reports it if it differs, while a take back writes the image back. Both end by releasing the
 * holds.
 */
#include "core/editops/edit_batch_fig_told.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// The tests mask with these two bits because status carries others that count as content.
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// A line on level 2 (element 51) and a via (element 61) at (40000, 10000).
struct FigToldKindTest : fig_taper_test::FigTaperDesign {
  At line{}, via{};
  void SetUp() override {
    FigTaperDesign::SetUp();
    line = AddLine(2, 0, 0, 20000, 0);
    Line(line)->elementNo = 51;
    QNFigRec v{};
    v.kind = kFigKindVia;
    v.tableNo = 1;
    v.p.pos = {40000, 10000};
    DataPH* page = nullptr;
    QNFigRec* rec = PDV_InsertNewData_NoENo(&v, &page, 61);
    ASSERT_NE(rec, nullptr);
    void* data = DAM_GetPageData(page);
    // The index is the record's distance from the start of the page data, where the records lie as
    // an array.
    via = {No(data), int32_t(rec - static_cast<QNFigRec*>(data))};
    TZMC_TestTakeReports();
  }
  DataPH* PageOf(At at) { return DAM_GetPageHeader(DAM_GetPage(dam(), at.page)); }
  // Operation, data code, level, element number and whether a record came.
  static std::vector<std::string> Told() {
    // Taking the reports also empties the queue, so a call shows only what was sent since the one
    // before. In the strings 4 is a hold, 5 a release and 3 an update.
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      char b[64];
      std::snprintf(b, sizeof b, "%d:%X@%d:%d%s", r.operation, r.dataCode, r.levelOrMode, r.elementNo,
                    r.payload.empty() ? "" : "+");
      out.push_back(b);
    }
    return out;
  }
  using V = std::vector<std::string>;
};

TEST_F(FigToldKindTest, HeldRecordsAreLetGoFirstAndOnlyTheChangesTheKindTellsAreSentWithTheirRecords) {
  EditBatch batch(view);
  FigToldKind& kind = batch.Kind<FigToldKind>();
  ASSERT_TRUE(kind.Touch(ctx, view, PageOf(via), Line(via), {true, true}));
  // Held but not told: its change at the commit must bring no update from this kind.
  ASSERT_TRUE(kind.Touch(ctx, view, PageOf(line), Line(line), {true, false}));
  EXPECT_FALSE(kind.Touch(ctx, view, PageOf(line), Line(line), {true, true})) << "joined already";
  EXPECT_EQ(Told(), (V{"4:14000@0:61", "4:24010@2:51"})) << "a line told with its level, a via under 0";
  EXPECT_EQ(Line(via)->status & kMarks, kFigHeld);
  ExpectLastRepaintOver({10000, 0});

  kind.MarkInUse(ctx, view);
  EXPECT_EQ(Line(line)->status & kMarks, kMarks);
  EXPECT_EQ(Told(), V{}) << "their holds are told already";

  // Both change; the line's change is its mutator's to tell.
  Line(via)->tableNo = 7;
  Line(line)->tableNo = 8;
  ASSERT_TRUE(batch.Commit(ctx));
  // Both releases come before the update, in the order the records joined.
  EXPECT_EQ(Told(), (V{"5:14000@0:61", "5:24010@2:51", "3:14000@0:61+"}));
  EXPECT_EQ(Line(via)->status & kMarks, 0u);
  EXPECT_EQ(Line(line)->status & kMarks, 0u);
  EXPECT_EQ(Line(via)->tableNo, 7);
  EXPECT_TRUE(batch.Empty());
}

TEST_F(FigToldKindTest, AFollowedRecordIsToldOnlyWhenChangedAndATakeBackGivesItsImageBack) {
  {
    EditBatch batch(view);
    ASSERT_TRUE(batch.Kind<FigToldKind>().Touch(ctx, view, PageOf(via), Line(via), {false, true}));
    ASSERT_TRUE(batch.Kind<FigToldKind>().Touch(ctx, view, PageOf(line), Line(line), {false, true}));
    EXPECT_EQ(Told(), V{}) << "a follow is not a hold";
    Line(line)->status |= kFigHeld;  // a mark alone is no change
    // A status bit outside the two marks is a change, so the via is reported and the line is not.
    Line(via)->status |= 0x800000u;
    ASSERT_TRUE(batch.Commit(ctx));
    EXPECT_EQ(Told(), (V{"3:14000@0:61+"}));
    ExpectLastRepaintOver({40000, 10000});
  }
  EditBatch batch(view);
  ASSERT_TRUE(batch.Kind<FigToldKind>().Touch(ctx, view, PageOf(line), Line(line), {true, true}));
  ASSERT_TRUE(batch.Kind<FigToldKind>().Touch(ctx, view, PageOf(via), Line(via), {false, true}));
  Told();
  const int32_t row = Line(via)->tableNo;
  Line(via)->tableNo = row + 1;
  ASSERT_TRUE(batch.TakeBack(ctx));
  // The via is reported again because its old row was written back. Here the update comes before
  // the release, the reverse of a commit.
  EXPECT_EQ(Told(), (V{"3:14000@0:61+", "5:24010@2:51"}));
  EXPECT_EQ(Line(via)->tableNo, row);
  EXPECT_EQ(Line(line)->status & kMarks, 0u);
}

TEST_F(FigToldKindTest, ARecordThatIsNoLineOrViaOrNotOnItsPageIsRefused) {
  FigToldKind kind;
  QNFigRec text{};
  text.kind = 99;
  EXPECT_FALSE(kind.Touch(ctx, view, PageOf(line), &text, {true, true}));
  EXPECT_FALSE(kind.Touch(ctx, view, PageOf(line), Line(line) + 5, {false, true})) << "past the page's count";
  EXPECT_FALSE(kind.Touch(ctx, view, nullptr, Line(line), {false, true}));
  // A refused record leaves no entry behind, so there is nothing to commit or release.
  EXPECT_TRUE(kind.Empty());
  EXPECT_EQ(Told(), V{});
}

}  // namespace
