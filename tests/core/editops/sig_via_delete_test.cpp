// Deleting a signal via with the rats that end at it, the rats rebuilt
// between their far ends, and the step back.
#include "core/editops/sig_via_delete.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/core/nets/rats_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using rats_test::Seg;
using Segs = std::vector<Seg>;

// Net 5 with a via at the origin, on level 2 with line number 1.
struct ViaDelete : rats_test::RatsDesign {
  SigVia* via = nullptr;
  SelectObj* viaSel = nullptr;
  // DDM_SigViaDel_RatsUpdate fills this list and newSel through its pointer arguments, and the
  // step back takes the same two lists again, so both must outlive a call.
  SelectObj* ratsSel = nullptr;
  SelectObj* newSel = nullptr;
  void SetUp() override {
    RatsDesign::SetUp();
    via = AddVia(5, 1, 0, 0);
    via->elementNo = 70;
    viaSel = Sel(5, kPageCodeSigVia, 0);
    // Drops the reports made while building the design, so a test reads those of its own calls.
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // Both lists are freed before the base TearDown because the free still needs ctx. A test
    // without rats leaves them null, so null is passed here too.
    DDM_SelectObjFree(ctx, ratsSel);
    DDM_SelectObjFree(ctx, newSel);
    RatsDesign::TearDown();
  }
  // Every rats starts at the origin, where the via stands, so the given points are the far ends
  // that a rebuild has to join.
  void RatsTo(std::initializer_list<FmtXY> ends) {
    for (FmtXY e : ends) AddRats(5, 2, 1, {0, 0}, e);
  }
  // What the command does: the via, then its rats.
  void Delete() {
    // A failed ASSERT leaves just this helper: the rats update is then skipped, but the calling
    // test runs on.
    ASSERT_EQ(DDM_SigViaDelete(ctx, EditSink_Members(), viaSel, 1), 1);
    ASSERT_EQ(DDM_SigViaDel_RatsUpdate(view, ctx, EditSink_Members(), viaSel, &ratsSel, &newSel, 1), 1);
  }
  // A null list counts as 0, and the count is read from the first group alone.
  int32_t Count(const SelectObj* s) { return s ? s->grp[0]->count : 0; }
};

TEST_F(ViaDelete, AViaWithoutRatsGoesAlone) {
  // Neither end touches the via at the origin, so this rats must come through the delete
  // unchanged.
  AddRats(5, 2, 1, {5000, 0}, {9000, 0});  // rats elsewhere in the net
  Delete();
  EXPECT_TRUE(via->status & kSigStsDeleted);
  EXPECT_EQ(ratsSel, nullptr);
  EXPECT_EQ(newSel, nullptr);
  EXPECT_EQ(RatsOf(5), (Segs{{5000, 0, 9000, 0}}));
  const auto r = TZMC_TestTakeReports();
  // A deleted via is told as an update carrying its whole record, not as a delete, and the
  // untouched rats add no report.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
  EXPECT_EQ(r[0].dataCode, kPageCodeSigVia);
  EXPECT_EQ(r[0].elementNo, 70);
  EXPECT_EQ(r[0].payload.size(), size_t(kSigViaBytes));
}

// A single rats has one far end, which leaves no second point to connect it to.
TEST_F(ViaDelete, OneRatsIsDeletedAndNothingReplacesIt) {
  RatsTo({{10000, 0}});
  Delete();
  EXPECT_EQ(Count(ratsSel), 1);
  EXPECT_EQ(newSel, nullptr);
  EXPECT_TRUE(RatsOf(5).empty());
}

// Three far ends need two connections to stay joined, one fewer than the rats that went.
TEST_F(ViaDelete, ThreeRatsAreReplacedByTwoBetweenTheirFarEnds) {
  RatsTo({{10000, 0}, {0, 10000}, {-10000, 0}});
  const size_t paintsBefore = port.Paints().size();
  TZMC_TestTakeReports();
  Delete();
  EXPECT_EQ(Count(ratsSel), 3);
  ASSERT_EQ(Count(newSel), 2);
  const Segs live = RatsOf(5);
  ASSERT_EQ(live.size(), 2u);
  // No new rats may start or end at the origin, since the via there is gone.
  for (const Seg& s : live) EXPECT_FALSE((s.x1 == 0 && s.y1 == 0) || (s.x2 == 0 && s.y2 == 0)) << s;
  int registered = 0, deleted = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.dataCode != kPageCodeRats) continue;
    if (r.operation == kTzmcRegister) {
      ++registered;
      // A register report carries 5 in levelOrMode while a delete report carries 0, so the field
      // has to be read together with the operation.
      EXPECT_EQ(r.levelOrMode, 5);
    }
    if (r.operation == kTzmcDelete) {
      ++deleted;
      EXPECT_EQ(r.levelOrMode, 0);
    }
  }
  EXPECT_EQ(registered, 2);
  EXPECT_EQ(deleted, 3);
  int painted = 0;
  for (size_t i = paintsBefore; i < port.Paints().size(); ++i) painted += port.Paints()[i].wParam == kPageCodeRats;
  // The two new rats give one paint each; the three deleted ones add no paint with the rats code.
  EXPECT_EQ(painted, 2);
  // The new rats keep the old rats' level and line number.
  for (Rats* r : AllRats(5))
    if (!(r->status & kSigStsDeleted)) {
      EXPECT_EQ(r->level, 2);
      EXPECT_EQ(r->lineNo, 1);
    }
}

TEST_F(ViaDelete, AConnectionShorterThanTheMinimumIsLeftOut) {
  // The far ends (20000, 0) and (30000, 0) lie 10000 apart, below the minimum of 15000, so that
  // connection is dropped. The one from (20000, 40000) to (20000, 0) is 40000 long and stays.
  ENV_SetLineLenMin(env, 15000);
  RatsTo({{20000, 0}, {30000, 0}, {20000, 40000}});
  Delete();
  EXPECT_EQ(Count(newSel), 1);
  EXPECT_EQ(RatsOf(5), (Segs{{20000, 40000, 20000, 0}}));
}

TEST_F(ViaDelete, StepBackRestoresTheViaAndOldRatsAndDeletesTheNew) {
  RatsTo({{10000, 0}, {0, 10000}, {-10000, 0}});
  Delete();
  TZMC_TestTakeReports();
  // The last argument 0 turns both calls into the step back, with the same lists that the delete
  // filled.
  ASSERT_EQ(DDM_SigViaDelete(ctx, EditSink_Members(), viaSel, 0), 1);
  ASSERT_EQ(DDM_SigViaDel_RatsUpdate(view, ctx, EditSink_Members(), viaSel, &ratsSel, &newSel, 0), 1);
  EXPECT_FALSE(via->status & kSigStsDeleted);
  EXPECT_EQ(RatsOf(5), (Segs{{0, 0, 10000, 0}, {0, 0, 0, 10000}, {0, 0, -10000, 0}}));
  const auto r = TZMC_TestTakeReports();
  // One via, three restored rats and two deleted new ones make six reports, in that order.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
  EXPECT_EQ(r[0].dataCode, kPageCodeSigVia);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(r[i].operation, kTzmcUpdate);
    EXPECT_EQ(r[i].dataCode, kPageCodeRats);
    // A restored rats is told as an update with 1 in levelOrMode.
    EXPECT_EQ(r[i].levelOrMode, 1);
  }
  for (size_t i = 4; i < 6; ++i) {
    EXPECT_EQ(r[i].operation, kTzmcDelete);
    EXPECT_EQ(r[i].dataCode, kPageCodeRats);
  }
}

// The via command hands its batch to the delete and the step back: the
// member client hears nothing of the via and the rats deleted or restored,
// the sink each in order.
TEST_F(ViaDelete, TheViaAndItsRatsAreToldToTheSinkAlone) {
  RatsTo({{10000, 0}, {0, 10000}});
  tolva::test::RecordingSink sink;
  ASSERT_EQ(DDM_SigViaDelete(ctx, sink, viaSel, 1), 1);
  ASSERT_EQ(DDM_SigViaDel_RatsUpdate(view, ctx, sink, viaSel, &ratsSel, &newSel, 1), 1);
  TZMC_TestTakeReports();  // the rebuilt rats are stored and told as they are made
  ASSERT_EQ(DDM_SigViaDelete(ctx, sink, viaSel, 0), 1);
  ASSERT_EQ(DDM_SigViaDel_RatsUpdate(view, ctx, sink, viaSel, &ratsSel, &newSel, 0), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  std::vector<std::string> heads;
  // Cuts each entry at its last colon, which drops the element number and keeps kind, page code
  // and the two values.
  for (const std::string& t : sink.told) heads.push_back(t.substr(0, t.rfind(':')));
  char via[24], gone[24], back[24];
  std::snprintf(via, sizeof via, "u:%x:0/0", unsigned(kPageCodeSigVia));
  std::snprintf(gone, sizeof gone, "d:%x:0/0", unsigned(kPageCodeRats));
  std::snprintf(back, sizeof back, "u:%x:0/1", unsigned(kPageCodeRats));
  // The delete tells the via and then its two rats; the step back tells the via and the same two
  // rats again.
  const std::vector<std::string> want{via, gone, gone, via, back, back};
  // Stops the test if there are too few entries, as the iterator range below would otherwise run
  // past the end.
  ASSERT_GE(heads.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(heads.begin(), heads.begin() + long(want.size())), want);
  for (size_t i = want.size(); i < heads.size(); ++i) EXPECT_EQ(heads[i], gone) << "the rebuilt rats deleted";
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(ViaDelete, OverTwoHundredRatsTheViaGoesAndItsRatsStay) {
  // The 201 far ends run from x = 1000 to x = 21000, so no two rats are the same. The update still
  // returns 1, which Delete checks, although it takes none of them.
  for (int i = 0; i < 201; ++i) AddRats(5, 2, 1, {0, 0}, {1000 + 100 * i, 5000});
  Delete();
  EXPECT_TRUE(via->status & kSigStsDeleted);
  EXPECT_EQ(ratsSel, nullptr);
  EXPECT_EQ(RatsOf(5).size(), 201u);
}

TEST_F(ViaDelete, EntriesOfOtherPagesArePassedOverAndAMissingPageStops) {
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  SelectObj* sel = Sel(5, kPageCodeSigString, 0);
  // Appends the via to the list that already names the string, so the string entry is met first
  // and has to be skipped.
  sel = Sel(5, kPageCodeSigVia, 0, 0, sel);
  EXPECT_EQ(DDM_SigViaDelete(ctx, EditSink_Members(), sel, 1), 1);
  EXPECT_TRUE(via->status & kSigStsDeleted);
  EXPECT_FALSE(StringOf(5)->status & kSigStsDeleted);
  // The entry names a page that the design does not hold, which makes the call return 0.
  SelectObj* gone = Keep(DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(MakeDAMPageNo(9, 999)), 0, 0, 0, 0, 0, 0, 0,
                                               0, 0));
  EXPECT_EQ(DDM_SigViaDelete(ctx, EditSink_Members(), gone, 0), 0);
  // A null list is no failure: there is nothing to delete and the result is 1.
  EXPECT_EQ(DDM_SigViaDelete(ctx, EditSink_Members(), nullptr, 1), 1);
}

}  // namespace
