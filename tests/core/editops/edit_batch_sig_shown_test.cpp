// Signal data shown picked in the edit batch: the marks each marker sets
// and the end clears, the locks a showing reports only when asked, the
// records and releases sent at the end of a locked showing with one redraw
// request, and a showing whose elements went with their marks.
#include "core/editops/edit_batch_sig_shown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/concurrent/member_sync_internal.h"
#include "tests/core/editops/route_commit_fixture.h"

namespace {

constexpr uint16_t kMark1 = 0x2, kMark2 = 0x4;

struct EditBatchSigShown : route_commit_test::CommitBoard {
  void SetUp() override {
    CommitBoard::SetUp();
    TZMC_TestSetMemberList(2);
    Reports();
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);  // back to working alone, the default
    CommitBoard::TearDown();
  }
  // Operation and element number of each report ('-' the redraw request).
  static std::vector<std::string> Seq(const std::vector<TzmcReport>& reports) {
    std::vector<std::string> out;
    for (const TzmcReport& r : reports)
      out.push_back(std::to_string(r.operation) + ":" + (r.dataCode == 0 ? "-" : "") + std::to_string(r.elementNo));
    return out;
  }
  // The marks of the first live string's first segment (strings are found
  // anew: pages move).
  uint16_t Marks() {
    const std::vector<SigStringData*> live = Live();
    return live.empty() ? 0xFFFF : SigStringPoint(live.front(), 0)->marks & (kMark1 | kMark2);
  }
};

using Tell = SigShownKind::Tell;

// Each marker shows the segment as asked and the end takes it off again;
// nothing is told of a showing without locks.
TEST_F(EditBatchSigShown, EachMarkerShowsAndTheEndClearsWithoutReports) {
  struct Case {
    const char* what;
    int (SigShownKind::*show)(DDMContext*, plat::Hwnd, const SelectObj*, SigMarks, Tell);
    SigMarks marks;
    uint16_t shown;
  };
  const Case cases[] = {
      {"plain", &SigShownKind::ShowPlain, {SigMarker::kNone, 0, 1, 1}, kMark2},
      {"signal select", &SigShownKind::Show, {SigMarker::kSelect, 0, 1, 1}, kMark2},
      {"signal net", &SigShownKind::Show, {SigMarker::kNet, 1, 1, 1}, kMark1 | kMark2},
  };
  SigStringData* s = Str({{0, 0}, {4000, 0}});
  (void)s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditBatch batch(view);
    SigShownKind& shown = batch.Kind<SigShownKind>();
    EXPECT_EQ((shown.*c.show)(ctx, view, nullptr, c.marks, Tell::kNothing), -1) << "nothing to show";
    ASSERT_EQ((shown.*c.show)(ctx, view, Seg(Live().front(), 0), c.marks, Tell::kNothing), 0);
    EXPECT_EQ(Marks(), c.shown);
    ASSERT_TRUE(batch.Commit(ctx));
    EXPECT_EQ(Marks(), 0);
    EXPECT_EQ(Seq(Reports()), std::vector<std::string>{});
    EXPECT_TRUE(batch.Empty());
  }
}

// A locked showing is locked as it joins, marked in use again for its
// change, and ended with its record, its release and one redraw request.
TEST_F(EditBatchSigShown, ALockedShowingIsReleasedWithItsRecordAndOneRequest) {
  Str({{0, 0}, {4000, 0}});
  EditBatch batch(view);
  SigShownKind& shown = batch.Kind<SigShownKind>();
  ASSERT_EQ(shown.ShowPlain(ctx, view, Seg(Live().front(), 0), {SigMarker::kNone, 0, 1, 1}, Tell::kLocks), 0);
  EXPECT_EQ(Seq(Reports()), std::vector<std::string>{"4:1"});
  shown.Remark(ctx, 0, 1, 1);
  EXPECT_EQ(Marks(), kMark1 | kMark2);
  EXPECT_EQ(Seq(Reports()), std::vector<std::string>{}) << "no second lock";
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"3:1", "5:1", "3:-0"}));
  EXPECT_EQ(Marks(), 0);
}

// A showing whose elements went with their marks clears nothing and sends
// nothing of them; the marks the routing marker set go with the force the
// end was given.
TEST_F(EditBatchSigShown, AGoneShowingIsLeftAloneAndTheRoutingMarkerClears) {
  Str({{0, 0}, {4000, 0}});
  {
    EditBatch batch(view);
    SigShownKind& shown = batch.Kind<SigShownKind>();
    ASSERT_EQ(shown.Show(ctx, view, Seg(Live().front(), 0), {SigMarker::kSelect, 1, 0, 1}, Tell::kLocks), 0);
    Reports();
    shown.Gone(0);
    batch.Commit(ctx);
    EXPECT_EQ(Marks(), kMark1) << "left as the deletion would have taken it";
    EXPECT_EQ(Seq(Reports()), std::vector<std::string>{});
    SigEditKind::ClearMarks(ctx, view, Seg(Live().front(), 0), {SigMarker::kSelect, 0, 0, 1});
  }
  EditBatch batch(view);
  SigShownKind& shown = batch.Kind<SigShownKind>();
  ASSERT_EQ(shown.ShowRoute(ctx, view, Seg(Live().front(), 0), {SigMarker::kNone, 1, 1, 1}, Tell::kNothing), 0);
  EXPECT_EQ(Marks(), kMark1 | kMark2);
  shown.ClearRedraw(0, 0);
  batch.Commit(ctx);
  EXPECT_EQ(Marks(), 0);
}

}  // namespace
