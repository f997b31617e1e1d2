// What the other members are told of the signal elements a command caught:
// the notices and the updates of strings with the tapers at their picked
// point, of deleted strings, and of an empty selection.
#include "editor/common/sig_sel_report.h"

#include <gtest/gtest.h>

#include "core/concurrent/member_sync_internal.h"
#include "tests/core/editops/route_commit_fixture.h"

namespace {

using route_board::Head;
using route_board::ReportHead;

struct SelReport : route_commit_test::CommitBoard {
  void SetUp() override {
    CommitBoard::SetUp();
    // With two members listed, notices and updates are sent and can be read back. The Reports()
    // call then throws away what building the board produced, so a test counts only its own
    // reports.
    TZMC_TestSetMemberList(2);
    Reports();
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);  // back to working alone, the default
    CommitBoard::TearDown();
  }
  // A string of n points with a taper at each end.
  SigStringData* Tapered(int32_t n) {
    // The tapers sit on points 0 and n - 1. With n = 2 one segment joins both, while with n = 5
    // segments 0 and 3 touch one each.
    route_commit_test::Points pts;
    for (int32_t i = 0; i < n; ++i) pts.push_back({1000 * i, 0});
    SigStringData* s = Str(pts);
    Taper(s, 0, 0x4000000, 1, 901);
    Taper(s, n - 1, 0x8000000, n - 2, 902);
    return s;
  }
  static std::vector<std::pair<int, uint32_t>> Kinds(const std::vector<TzmcReport>& r) {
    std::vector<std::pair<int, uint32_t>> out;
    for (const TzmcReport& x : r) out.push_back({x.operation, x.dataCode});
    return out;
  }
};

constexpr uint32_t kString = kPageCodeSigString, kTaper = kPageCodeSigTaper;

TEST_F(SelReport, AnEmptyFirstGroupSendsOnlyTheClosingUpdate) {
  SelectObj* empty = DDM_SelectObj_AddData(ctx, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  lists.push_back(empty);
  // The group itself stays in place and only its count is zero, so the calls must cope with a
  // group that has no items.
  empty->grp[0]->count = 0;
  EXPECT_EQ(SigSelNotifyTzm(ctx, empty, kTzmcLock), 1);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(SigSelUpdateTzm(ctx, empty, kTzmcUnlock), 1);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SelReport, TheEndSegmentsReportTheirTwoTapersAndTheStringGoesWithTwoSpareSlots) {
  for (int32_t n : {2, 5}) {
    SigStringData* s = Tapered(n);
    // For n = 2 both picks are segment 0, so the same string is reported twice and must give the
    // same result again.
    for (int32_t picked : {0, n - 2}) {
      SCOPED_TRACE(testing::Message() << n << " points, segment " << picked);
      SelectObj* sel = Seg(s, picked);
      SigSelNotifyTzm(ctx, sel, kTzmcLock);
      int tapers = 0;
      for (const TzmcReport& r : Reports()) tapers += r.dataCode == kTaper;
      EXPECT_EQ(tapers, n == 2 ? 2 : 1) << "the tapers at the picked point and its neighbours";
      SigSelUpdateTzm(ctx, sel, 0);
      const auto r = Reports();
      ASSERT_FALSE(r.empty());
      EXPECT_EQ(r[0].dataCode, kString);
      // The size grows by 26 bytes a point: 158 for two points, 236 for five.
      EXPECT_EQ(r[0].payload.size(), size_t(106 + 26 * n));
      for (const TzmcReport& x : r) EXPECT_TRUE(x.operation == kTzmcUpdate) << "kind 0: no notices";
    }
  }
}

TEST_F(SelReport, ADeletedStringSendsNoUpdateButItsTapersTheirNotices) {
  SigStringData* s = Tapered(2);
  SelectObj* sel = Seg(s, 0);
  // The string is marked only after the selection is built, so the selection still points at it
  // when the reports are made.
  s->status |= kSigStsDeleted;
  SigSelNotifyTzm(ctx, sel, kTzmcUnlock);
  EXPECT_EQ(Kinds(Reports()), (std::vector<std::pair<int, uint32_t>>{{kTzmcUnlock, kTaper}, {kTzmcUnlock, kTaper}}));
  SigSelUpdateTzm(ctx, sel, kTzmcUnlock);
  // The one update left has data code 0, the closing one that an empty selection also sends.
  EXPECT_EQ(Kinds(Reports()), (std::vector<std::pair<int, uint32_t>>{{kTzmcUpdate, 0}}));
}

}  // namespace
