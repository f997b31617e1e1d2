// Catching signal tapers by their fill lines, showing the caught ones, and
// deleting them; the walks go on past a damaged (empty) taper page.
#include "core/editops/sig_taper_catch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper_marks.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;

// Strings of nets 5 and 6 on level 1 from the origin along x; each gets a
// start-side taper at its first point (pad centre at the origin).
struct TaperCatch : select_test::SelectDesign {
  SigTaper* Taper(int32_t net, int32_t y = 0, uint32_t side = kTaperStsAtFirst) {
    AddString(net, 1, 1, {{F, 0, y}, {L, 100000, y}});
    SigStringData* s = StringOf(net, Strings(net)++);
    SigTaper* t = AddTaper(net, s, side == kTaperStsAtFirst ? 0 : 1, side);
    t->padY = t->cy = y;
    t->farY = y;
    t->elementNo = 80 + net;
    return t;
  }
  int32_t& Strings(int32_t net) { return strings_[net]; }
  // The far end of the taper's first fill line.
  FmtXY FanEnd(const SigTaper* t) {
    DDMLHead* list = DDM_SigTaper2ddml(ctx, t, nullptr);
    EXPECT_GT(DDM_GetDDMLDataNum(list), 0);
    const QNFigRec& f = DDML_Records(list)[0].fig;
    const FmtXY end{f.u.ends.x2, f.u.ends.y2};
    MemFree(nullptr, list, "test");
    return end;
  }
  bool Marked(const SigTaper* t) { return (t->status & kTaperStsWork) != 0; }
  std::map<int32_t, int32_t> strings_;
};

TEST_F(TaperCatch, APointNearAFillLineEndCatchesAndReportsTheTaper) {
  SetWidth(1, 100);
  SigTaper* t = Taper(5);
  const FmtXY end = FanEnd(t);
  TZMC_TestTakeReports();
  // Within the margin plus half the line width of the end; without the
  // width it is too far.
  EXPECT_EQ(DDM_SigTaperCatch_Flag(ctx, 10, 10, end.x + 15, end.y + 15), 1);
  EXPECT_TRUE(Marked(t));
  const auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
  EXPECT_EQ(r[0].dataCode, kPageCodeSigTaper);
  EXPECT_EQ(r[0].elementNo, 85);
  EXPECT_EQ(r[0].payload.size(), size_t(kSigTaperBytes));
  EXPECT_NE(r[0].payload[5] & 0x80, 0) << "the reported record carries the work mark";

  // The catch does not cycle: the same click catches the same taper.
  EXPECT_EQ(DDM_SigTaperCatch_Flag(ctx, 10, 10, end.x + 15, end.y + 15), 1);
  EXPECT_TRUE(Marked(t));
  SetWidth(1, 0);
  EXPECT_EQ(DDM_SigTaperCatch_Flag(ctx, 10, 10, end.x + 15, end.y + 15), 0);
  // A click away from it catches nothing and leaves no mark.
  EXPECT_EQ(DDM_SigTaperCatch_Flag(ctx, 10, 10, 50000, 40000), 0);
  EXPECT_FALSE(Marked(t));
}

TEST_F(TaperCatch, LockedNetsAndHiddenLevelsAreNotCaught) {
  SigTaper* t = Taper(5);
  const FmtXY end = FanEnd(t);
  Lock(5);
  EXPECT_EQ(DDM_SigTaperCatch_Flag(ctx, 10, 10, end.x, end.y), 0);
  EXPECT_EQ(DDM_SigTaperCatchBox_Flag(ctx, 10, 10, -5000, -5000, 5000, 5000), 0);
  Net(5)->status &= ~kNetGrpLocked;
  Hide(1);
  EXPECT_EQ(DDM_SigTaperCatch_Flag(ctx, 10, 10, end.x, end.y), 0);
}

TEST_F(TaperCatch, ABoxCatchesEveryTaperWithAFillLineInIt) {
  SigTaper* a = Taper(5);
  SigTaper* b = Taper(6, 200000);
  EXPECT_EQ(DDM_SigTaperCatchBox_Flag(ctx, 10, 10, -5000, -5000, 5000, 5000), 1);
  EXPECT_TRUE(Marked(a));
  EXPECT_FALSE(Marked(b));
  EXPECT_EQ(DDM_SigTaperCatchBox_Flag(ctx, 10, 10, 5000, 210000, -5000, -5000), 2);
}

TEST_F(TaperCatch, TheInUseDisplayLocksPaintsAndUnlocksTheMarkedTapersOfLockedNetsToo) {
  SigTaper* a = Taper(5);
  SigTaper* b = Taper(6, 200000);
  a->status |= kTaperStsWork;
  Lock(5);
  TZMC_TestTakeReports();
  const size_t before = port.Paints().size();
  // Picked: in use, one paint.
  EXPECT_EQ(DDM_SigTaperCripDataInuse(ctx, EditSink_Members(), view, 1, 0, 1, 0, 1), 1);
  EXPECT_TRUE(a->status & kSigStsInUse);
  EXPECT_FALSE(b->status & kSigStsInUse);
  auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].operation, kTzmcLock);
  EXPECT_EQ(r[0].elementNo, 85);
  EXPECT_TRUE(r[0].payload.empty());
  EXPECT_EQ(r[1].operation, kTzmcUpdate);
  EXPECT_EQ(r[1].dataCode, 0u);
  ASSERT_EQ(port.Paints().size(), before + 1);
  EXPECT_EQ(port.Paints().back().wParam, kPageCodeSigTaper);
  // Confirmed: the old image erased, then painted as erased.
  EXPECT_EQ(DDM_SigTaperCripDataInuse(ctx, EditSink_Members(), view, 0, 1, 1, 1, 1), 1);
  EXPECT_FALSE(a->status & kSigStsInUse);
  EXPECT_TRUE(a->status & kSigStsHidden);
  EXPECT_EQ(port.Paints().size(), before + 3);
  r = TZMC_TestTakeReports();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r[0].operation, kTzmcUnlock);
  // Deleted although its net is locked.
  EXPECT_EQ(DDM_SigTaperDelete(ctx, view, 1), 1);
  EXPECT_EQ(SigStringPoint(StringOf(5), 0)->taperPage, 0u);
  EXPECT_NE(SigStringPoint(StringOf(6), 0)->taperPage, 0u);
}

TEST_F(TaperCatch, TheInUseDisplayTellsItsSinkAloneWhichTapersAreHeldAndLetGo) {
  SigTaper* a = Taper(5);
  SigTaper* b = Taper(6, 200000);
  a->status |= kTaperStsWork;
  b->status |= kTaperStsWork;
  TZMC_TestTakeReports();
  for (int inUse : {1, 0}) {
    tolva::test::RecordingSink sink;
    EXPECT_EQ(DDM_SigTaperCripDataInuse(ctx, sink, view, inUse, 0, 1, 0, 1), 1);
    EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the members heard it besides the sink";
    const char* kind = inUse ? "h" : "g";
    char first[40], second[40];
    std::snprintf(first, sizeof first, "%s:%x:0/0:85", kind, kPageCodeSigTaper);
    std::snprintf(second, sizeof second, "%s:%x:0/0:86", kind, kPageCodeSigTaper);
    EXPECT_EQ(sink.told, (std::vector<std::string>{first, second, "r"})) << "in use " << inUse;
  }
}

TEST_F(TaperCatch, DeletingBothTapersOfAPointRemovesItsPageAndReferences) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 50000, 0}, {L, 100000, 0}});
  SigStringData* s = StringOf(5);
  SigTaper* end = AddTaper(5, s, 1, kTaperStsAtSecond);
  SigTaper* start = AddTaper(5, s, 1, kTaperStsAtFirst);
  ASSERT_NE(end, nullptr);
  ASSERT_NE(start, nullptr);
  const DAMPageNo page = SigStringPoint(s, 1)->taperPage;
  ASSERT_EQ(DAM_GetCount(dam(), DAM_GetPage(dam(), page)), 2);
  end->status |= kTaperStsWork;
  start->status |= kTaperStsWork;
  EXPECT_EQ(DDM_SigTaperDelete(ctx, view, 1), 1);
  EXPECT_EQ(SigStringPoint(s, 1)->taperPage, 0u);
  EXPECT_EQ(DAM_GetPage(dam(), page), nullptr);
  NetGrpData* grp = Net(5);
  for (int32_t i = 0; i < NetGrpListRoom(grp); ++i) EXPECT_NE(NetGrpPageAt(grp, i), page);
}

TEST_F(TaperCatch, ADamagedTaperPageDoesNotStopTheWalksHalfWay) {
  SigTaper* broken = Taper(5);
  SigTaper* marked = Taper(6, 200000);
  void* brokenPage = DAM_GetPage(dam(), SigStringPoint(StringOf(5), 0)->taperPage);
  (void)broken;
  DAM_SetCount(dam(), brokenPage, 0);
  marked->status |= kTaperStsWork;
  EXPECT_EQ(DDM_SigTaperCripDataInuse(ctx, EditSink_Members(), view, 1, 0, 0, 0, 1), 0);
  EXPECT_TRUE(marked->status & kSigStsInUse) << "the walk went on past the empty page";
  EXPECT_EQ(DDM_SigTaperRepair_Marked(ctx), 0);
  EXPECT_EQ(DDM_SigTaperDelete(ctx, view, 1), 0);
  EXPECT_EQ(SigStringPoint(StringOf(6), 0)->taperPage, 0u) << "the marked taper after it is deleted";
  const FmtXY far{1000, 0};
  EXPECT_EQ(DDM_SigTaperCatchBox_Flag(ctx, 10, 10, far.x - 10, far.y - 10, far.x + 10, far.y + 10), 0);
}

// A net of many taper pages, every third one's taper marked, one marked page
// listed twice: the marked pages and every list entry naming them go, the
// others stay listed with their points still naming them.
TEST_F(TaperCatch, DeletingMarkedTapersClearsEachEntryOfTheirPagesAndKeepsTheRest) {
  std::vector<select_test::Pt> pts{{F, 0, 0}};
  for (int i = 1; i < 12; ++i) pts.push_back({L, i * 50000, 0});
  AddString(5, 1, 1, pts);
  std::vector<DAMPageNo> pages;
  for (int i = 0; i < 12; ++i) {
    SigTaper* t = AddTaper(5, StringOf(5), i, kTaperStsAtFirst);
    ASSERT_NE(t, nullptr);
    if (i % 3 == 0) t->status |= kTaperStsWork;
    pages.push_back(SigStringPoint(StringOf(5), i)->taperPage);
  }
  ASSERT_GT(DDM_NetGrpAppendDataPage(ctx, Net(5), DAM_GetPage(dam(), pages[3])), 0);  // listed twice
  EXPECT_EQ(DDM_SigTaperDelete(ctx, view, 1), 1);
  NetGrpData* grp = Net(5);
  for (int i = 0; i < 12; ++i) {
    int32_t listed = 0;
    for (int32_t k = 0; k < NetGrpListRoom(grp); ++k) listed += NetGrpPageAt(grp, k) == pages[size_t(i)];
    const DAMPageNo named = SigStringPoint(StringOf(5), i)->taperPage;
    if (i % 3 == 0) {
      EXPECT_EQ(listed, 0) << i;
      EXPECT_EQ(named, 0u) << i;
      EXPECT_EQ(DAM_GetPage(dam(), pages[size_t(i)]), nullptr) << i;
    } else {
      EXPECT_EQ(listed, 1) << i;
      EXPECT_EQ(named, pages[size_t(i)]) << i;
    }
  }
}

}  // namespace
