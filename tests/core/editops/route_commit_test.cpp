/*
 * Runs DDM_Makeup_UpdateData on a small board and checks what committing a route leaves in the net
 * and which reports it sends. A test picks a string segment or a rats line, fills the routing
 * buffer b with lines and vias, runs the commit and reads back the live strings, tapers and
 * reports. Order matters: the reports are emptied after the set-up, so a later sequence holds just
 * the commit's own, and the element counter starts at 1000, so expected numbers from 1001 up show
 * the order in which the commit creates its records.
 */
#include "core/editops/route_commit.h"

#include <gtest/gtest.h>

#include "core/base/geometry/distance.h"
#include "core/editops/route_hold.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"
#include "core/tables/defvia_table.h"
#include "tests/core/editops/route_commit_fixture.h"

namespace {

using route_board::Bytes;
using route_board::Head;
using route_board::ReportHead;
using route_commit_test::ReportKind;
using route_commit_test::KindsOf;
using route_commit_test::kNet;
using route_commit_test::Points;

// Operation and data code pairs in the form KindsOf takes from the reports, so a whole report
// sequence can be compared as one list.
constexpr ReportKind kTaperDel{kTzmcDelete, kPageCodeSigTaper}, kTaperReg{kTzmcRegister, kPageCodeSigTaper};
constexpr ReportKind kStrReg{kTzmcRegister, kPageCodeSigString}, kStrUpd{kTzmcUpdate, kPageCodeSigString};
constexpr ReportKind kStrDel{kTzmcDelete, kPageCodeSigString};
// A taper on the point where its segment begins has the first side, one on the point where it ends
// has the second.
constexpr uint32_t kFirstSide = kTaperStsAtFirst, kSecondSide = kTaperStsAtSecond;

// The picked string A-B-C-D; segment 1 (B to C) is picked, with a taper at
// each of its ends: 501 at B (first side, toward C), 502 at C (second side,
// toward B).
struct Commit : route_commit_test::CommitBoard {
  SigStringData* s = nullptr;
  SelectObj* sel = nullptr;
  static constexpr FmtXY A{0, 0}, B{10000, 0}, C{10000, 10000}, D{20000, 10000};
  void SetUp() override {
    CommitBoard::SetUp();
    s = Str({{A.x, A.y}, {B.x, B.y}, {C.x, C.y}, {D.x, D.y}});
    // Segment k runs from point k to point k + 1, so 1 names B to C.
    sel = Seg(s, 1);
  }
  // Has to come before the route is committed, and a test's own extra taper before this call,
  // because the closing Reports() drops the taper registrations. A failed ASSERT leaves this
  // helper and not the test that calls it.
  void Tapers() {
    ASSERT_NE(Taper(s, 1, kFirstSide, 2, 501), nullptr);
    ASSERT_NE(Taper(s, 2, kSecondSide, 1, 502), nullptr);
    Reports();
  }
  // startEnd is 1 when the route begins at the segment's first point and 2 when it begins at the
  // second; far is the segment's other end. With hold 1 the stretch from the route's end to far
  // stays connected.
  int Run(int startEnd, int hold, FmtXY far, const SigPlaceTmp* holdBuffer = nullptr) {
    return DDM_Makeup_UpdateData(ctx, view, sel, startEnd, b, hold, holdBuffer, far.x, far.y);
  }
  // The one taper on point k of t: side, far point and element number.
  struct TaperSeen {
    uint32_t side;
    Points far;
    int32_t elementNo;
    int32_t halfLineWidth;
    bool operator==(const TaperSeen&) const = default;
  };
  // The status is masked to the two side bits so that other flags cannot upset the comparison.
  // Without a taper the expectation fails and a zeroed value comes back, so v[0] is not read.
  TaperSeen OnlyTaper(const SigStringData* t, int32_t k) {
    const auto v = TapersAt(t, k);
    EXPECT_EQ(v.size(), 1u);
    if (v.empty()) return {};
    return {v[0].status & kTaperStsBothSides, {{v[0].farX, v[0].farY}}, v[0].elementNo, v[0].halfLineWidth};
  }
  static std::vector<uint16_t> KindsOfPoints(const SigStringData* t) {
    std::vector<uint16_t> out;
    for (int32_t k = 0; k < t->used; ++k) out.push_back(SigStringPoint(t, k)->kind);
    return out;
  }
};

// Hold flag 0, route from B: the route string replaces B-C, the rest C-D is
// a tail string, the old string keeps A-B; both tapers go onto the route.
TEST_F(Commit, ARouteFromTheFirstPointReplacesTheSegmentAndKeepsATail) {
  ASSERT_NE(Taper(s, 2, kFirstSide, 3, 503), nullptr);  // on C-D: stays with the tail
  Tapers();
  // Both lines share level and line number, so they become one string of three points.
  Line(B, {15000, 5000});
  Line({15000, 5000}, C);
  ASSERT_EQ(Run(1, 0, C), 0);
  const auto live = Live();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(PointsOf(live[0]), (Points{{0, 0}, {10000, 0}}));
  const SigStringData* route = live[1];
  const SigStringData* tail = live[2];
  EXPECT_EQ(PointsOf(route), (Points{{10000, 0}, {15000, 5000}, {10000, 10000}}));
  EXPECT_EQ(PointsOf(tail), (Points{{10000, 10000}, {20000, 10000}}));
  EXPECT_EQ(KindsOfPoints(tail), (std::vector<uint16_t>{kSigPointFirst, kSigPointLine}));
  // A point's value is the length of the segment leaving it: 10000 for C to D, and 0 for B, which
  // is now the last point of the old string.
  EXPECT_EQ(SigStringPoint(tail, 0)->value, 10000);
  EXPECT_EQ(SigStringPoint(live[0], 1)->value, 0);
  // Numbers: the route string 1001 and its points, its tapers, then the tail.
  EXPECT_EQ(route->elementNo, 1001);
  // Counting on from 1001, the route's points take 1002 to 1004 and its tapers 1005 and 1006; the
  // tail takes 1007 and its points 1008 and 1009. The tapers are re-aimed from the segment's other
  // end to the route's bend.
  EXPECT_EQ(OnlyTaper(route, 0), (TaperSeen{kFirstSide, {{15000, 5000}}, 1005, 500}));
  EXPECT_EQ(OnlyTaper(route, 2), (TaperSeen{kSecondSide, {{15000, 5000}}, 1006, 500}));
  EXPECT_EQ(tail->elementNo, 1007);
  EXPECT_EQ(SigStringPoint(tail, 1)->elementNo, 1009);
  // Taper 503 keeps its number and far point and causes no report, because it goes along with its
  // point to the tail.
  EXPECT_EQ(OnlyTaper(tail, 0), (TaperSeen{kFirstSide, {{20000, 10000}}, 503, 500}));

  const auto r = Reports();
  EXPECT_EQ(KindsOf(r), (std::vector<ReportKind>{kTaperDel, kTaperDel, kTaperReg, kTaperReg, kStrReg, kStrReg, kStrUpd}));
  // A delete report names the taper's old place: its number, the old string, the point index and
  // the side. The register reports below carry the new string 1001 and the point index, 0 or 2,
  // instead.
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcDelete, kPageCodeSigTaper, 0, kNet, 501, s->elementNo, 1, kFirstSide}));
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcDelete, kPageCodeSigTaper, 0, kNet, 502, s->elementNo, 2, kSecondSide}));
  EXPECT_EQ(Head(r[2]), (ReportHead{kTzmcRegister, kPageCodeSigTaper, 0, kNet, 1001, 0, 0, 0}));
  EXPECT_EQ(Head(r[3]), (ReportHead{kTzmcRegister, kPageCodeSigTaper, 0, kNet, 1001, 0, 2, 0}));
  EXPECT_EQ(r[3].payload, Bytes(TapersAt(route, 2)[0]));
  EXPECT_EQ(Head(r[4]), (ReportHead{kTzmcRegister, kPageCodeSigString, 0, kNet, 0, 0, 0, 0}));
  ASSERT_EQ(r[4].payload.size(), size_t(SigStringBytes(3)));
  // The payload equals the string as it stands after the commit, so its numbers and taper
  // references must be final before the report is sent.
  EXPECT_EQ(std::memcmp(r[4].payload.data(), route, r[4].payload.size()), 0);
  ASSERT_EQ(r[5].payload.size(), size_t(SigStringBytes(2)));
  EXPECT_EQ(std::memcmp(r[5].payload.data(), tail, r[5].payload.size()), 0);
  EXPECT_EQ(Head(r[6]), (ReportHead{kTzmcUpdate, kPageCodeSigString, 0, 0, s->elementNo, 0, 0, 0}));
  ASSERT_EQ(r[6].payload.size(), size_t(s->length));
  EXPECT_EQ(std::memcmp(r[6].payload.data(), s, r[6].payload.size()), 0);
}

// Hold flag 0, route from C back to B: the tail copies C-D, the old string
// keeps A-B with B at the route's end.
TEST_F(Commit, ARouteFromTheSecondPointSwapsTheTaperSlots) {
  Tapers();
  Line(C, {5000, 5000});
  Line({5000, 5000}, B);
  // The route now runs against the string's direction, so the sides swap: 502 at C turns from
  // second to first, and 501 at B from first to second.
  ASSERT_EQ(Run(2, 0, B), 0);
  const auto live = Live();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(PointsOf(live[0]), (Points{{0, 0}, {10000, 0}}));
  EXPECT_EQ(PointsOf(live[1]), (Points{{10000, 10000}, {5000, 5000}, {10000, 0}}));
  EXPECT_EQ(PointsOf(live[2]), (Points{{10000, 10000}, {20000, 10000}}));
  // The taper of C starts the route, the one of B ends it.
  EXPECT_EQ(OnlyTaper(live[1], 0), (TaperSeen{kFirstSide, {{5000, 5000}}, 1005, 500}));
  EXPECT_EQ(OnlyTaper(live[1], 2), (TaperSeen{kSecondSide, {{5000, 5000}}, 1006, 500}));
  // C exists twice now, at the start of the route and of the tail, but its taper may sit on just
  // one of them.
  EXPECT_TRUE(TapersAt(live[2], 0).empty());
  EXPECT_EQ(KindsOf(Reports()),
            (std::vector<ReportKind>{kTaperDel, kTaperDel, kTaperReg, kTaperReg, kStrReg, kStrReg, kStrUpd}));
}

// Hold flag 1, route from B stopping at P short of C: the tail P-C-D keeps
// the held connection P-C as a real segment, and C's taper stays on it.
TEST_F(Commit, AHeldRouteFromTheFirstPointKeepsTheFarTaperOnTheTail) {
  Tapers();
  const FmtXY P{12000, 3000};
  Line(B, P);
  ASSERT_EQ(Run(1, 1, C), 0);
  const auto live = Live();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(PointsOf(live[0]), (Points{{0, 0}, {10000, 0}}));
  EXPECT_EQ(PointsOf(live[1]), (Points{{10000, 0}, {12000, 3000}}));
  const SigStringData* tail = live[2];
  EXPECT_EQ(PointsOf(tail), (Points{{12000, 3000}, {10000, 10000}, {20000, 10000}}));
  EXPECT_EQ(OnlyTaper(live[1], 0), (TaperSeen{kFirstSide, {{12000, 3000}}, 1004, 500}));
  // The route uses 1001 to 1003 and its taper 1004; the tail uses 1005 and its three points 1006
  // to 1008, which leaves 1009 for this taper. C has index 1 because P was put in front of it.
  EXPECT_EQ(OnlyTaper(tail, 1), (TaperSeen{kSecondSide, {{12000, 3000}}, 1009, 500}));
  const auto r = Reports();
  // Each new taper is reported just before the new string it sits on.
  EXPECT_EQ(KindsOf(r), (std::vector<ReportKind>{kTaperDel, kTaperDel, kTaperReg, kStrReg, kTaperReg, kStrReg, kStrUpd}));
  EXPECT_EQ(Head(r[4]), (ReportHead{kTzmcRegister, kPageCodeSigTaper, 0, kNet, tail->elementNo, 0, 1, 0}));
}

// Hold flag 1, route from C stopping at P: the old string keeps A-B-P, its
// last segment B-P the held connection with B's taper re-aimed at P.
TEST_F(Commit, AHeldRouteFromTheSecondPointMovesTheOldStringsEnd) {
  Tapers();
  const FmtXY P{8000, 3000};
  Line(C, P);
  ASSERT_EQ(Run(2, 1, B), 0);
  const auto live = Live();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(PointsOf(live[0]), (Points{{0, 0}, {10000, 0}, {8000, 3000}}));
  // B now leads to P, so its value changes from 10000 to the length of (-2000, 3000), about 3606.
  EXPECT_EQ(SigStringPoint(live[0], 1)->value, Distance_Pnt_to_Pnt(10000, 0, 8000, 3000));
  EXPECT_EQ(PointsOf(live[1]), (Points{{10000, 10000}, {8000, 3000}}));
  EXPECT_EQ(PointsOf(live[2]), (Points{{10000, 10000}, {20000, 10000}}));
  EXPECT_EQ(OnlyTaper(live[1], 0), (TaperSeen{kFirstSide, {{8000, 3000}}, 1004, 500}));
  // Numbers 1001 to 1004 go to the route and its taper and 1005 to 1007 to the tail, so B's taper
  // gets 1008. It keeps the first side, since B still begins the segment.
  EXPECT_EQ(OnlyTaper(live[0], 1), (TaperSeen{kFirstSide, {{8000, 3000}}, 1008, 500}));
  EXPECT_TRUE(TapersAt(live[0], 2).empty());  // C's page went with the tail
  const auto r = Reports();
  // The old string is already registered, so here its taper is reported after the string's
  // updates, not before them.
  EXPECT_EQ(KindsOf(r),
            (std::vector<ReportKind>{kTaperDel, kTaperDel, kTaperReg, kStrReg, kStrReg, kStrUpd, kStrUpd, kTaperReg}));
  EXPECT_EQ(Head(r[7]), (ReportHead{kTzmcRegister, kPageCodeSigTaper, 0, kNet, s->elementNo, 0, 1, 0}));
}

TEST_F(Commit, TheLastSegmentMakesNoTailAndAOnePointCutIsDeleted) {
  // Segment 2 ends at the string's last point, so nothing remains beyond it to make a tail from.
  sel = Seg(s, 2);
  Line(C, {15000, 15000});
  Line({15000, 15000}, D);
  ASSERT_EQ(Run(1, 0, D), 0);
  ASSERT_EQ(Live().size(), 2u);
  EXPECT_EQ(PointsOf(Live()[0]), (Points{{0, 0}, {10000, 0}, {10000, 10000}}));
  EXPECT_EQ(KindsOf(Reports()), (std::vector<ReportKind>{kStrReg, kStrUpd}));

  SigStringData* two = Str({{0, 20000}, {5000, 20000}});
  sel = Seg(two, 0);
  // Cuts the buffer down to its second line, (15000, 15000) to D. It does not touch the new
  // string, and the commit still accepts it.
  SigPlaceTmpItems(b)[0] = SigPlaceTmpItems(b)[1];
  b->count = 1;
  Reports();
  ASSERT_EQ(Run(1, 0, {5000, 20000}), 0);
  // Cutting at segment 0 leaves the single point (0, 20000), which makes no segment. The record
  // keeps that point and is marked deleted, and its update is reported before its delete.
  EXPECT_TRUE(two->status & kSigStsDeleted);
  EXPECT_EQ(two->used, 1);
  const auto r = Reports();
  EXPECT_EQ(KindsOf(r), (std::vector<ReportKind>{kStrReg, kStrUpd, kStrDel}));
  EXPECT_EQ(Head(r[2]), (ReportHead{kTzmcDelete, kPageCodeSigString, 0, kNet, two->elementNo, 0, 0, 0}));
}

TEST_F(Commit, OnlyTheViaEndingTheRouteIsRenumberedAndANewLineNumberStartsAString) {
  const int32_t first = Plain(), last = Plain();
  // The buffer gets items 0 to 4: a line on level 1, a via, two lines on level 2 with different
  // line numbers, and the closing via.
  Line(B, {10000, 2000}, 1);
  ViaAt(first, {10000, 2000});
  Line({10000, 2000}, {10000, 4000}, 2, 1);
  Line({10000, 4000}, C, 2, 2);
  ViaAt(last, C);
  ASSERT_EQ(Run(1, 0, C), 0);
  const ReportKind kVia{kTzmcRegister, kPageCodeSigVia};
  const auto r = Reports();
  // Reports follow the order of the route's items. The closing via is followed by the report of
  // its renumbering, and the tail and the shortened old string come last.
  ASSERT_EQ(KindsOf(r), (std::vector<ReportKind>{kStrReg, kVia, kStrReg, kStrReg, kVia,
                                                 {kTzmcRegister, kPageCodeDefViaTable}, kStrReg, kStrUpd}));
  SigVia v1{}, v2{}, realised{};
  std::memcpy(&v1, r[1].payload.data(), sizeof v1);
  std::memcpy(&v2, r[4].payload.data(), sizeof v2);
  std::memcpy(&realised, r[5].payload.data(), sizeof realised);
  EXPECT_EQ(v1.viaNo, first);
  EXPECT_NE(v2.viaNo, last);  // it joins levels 1 and 2 where it stands
  EXPECT_EQ(Word(v2.viaNo, 1), Connected(1));
  // The new number is also written back to the routing buffer, where the closing via is item 4.
  EXPECT_EQ(SigPlaceTmpItems(b)[4].number, v2.viaNo);
  EXPECT_EQ(Head(r[5]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 1, kNet, 0, 0, 0, 0}));
  // This payload is a via record with the old number but the element number of the via just
  // registered.
  EXPECT_EQ(realised.viaNo, last);
  EXPECT_EQ(realised.elementNo, v2.elementNo);
  EXPECT_EQ(std::make_pair(realised.x, realised.y), std::make_pair(C.x, C.y));
  // Line numbers 1 and 2 on level 2 give two strings meeting at (10000, 4000).
  const auto live = Live();
  // These are the old string, the three strings of the route and the tail.
  ASSERT_EQ(live.size(), 5u);
  EXPECT_EQ(PointsOf(live[2]), (Points{{10000, 2000}, {10000, 4000}}));
  EXPECT_EQ(PointsOf(live[3]), (Points{{10000, 4000}, {10000, 10000}}));
  EXPECT_EQ(live[3]->lineNo, 2);
}

TEST_F(Commit, AnEmptyRouteReleasesTheTapersAndChangesNothing) {
  Tapers();
  TapersAt(s, 1);
  // Sets the two marks by hand. Even with nothing to commit they have to be cleared, leaving just
  // the side bit.
  DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, 1), kFirstSide)->status |= kSigStsHidden | kSigStsInUse;
  ASSERT_EQ(Run(1, 0, C), 0);
  EXPECT_EQ(TapersAt(s, 1)[0].status, kFirstSide);
  EXPECT_EQ(Live().size(), 1u);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(DDM_Makeup_UpdateData(ctx, view, nullptr, 1, b, 0, nullptr, 0, 0), kCommitNoPage);
}

// The rats line (0, 0)-(9000, 0) of net 5.
struct RatsCommit : route_commit_test::CommitBoard {
  SelectObj* sel = nullptr;
  // Points into the net's page, so tests see the commit's changes without fetching the record
  // again.
  Rats* rats = nullptr;
  void SetUp() override {
    CommitBoard::SetUp();
    Rats r{};
    DDM_MakeFmtRats(ctx, 1, 1, 0, 0, 9000, 0, 0, 0, &r);
    r.elementNo = 77;
    ASSERT_GT(DDM_RegistorRats(ctx, &r, kNet, "N", ""), 0);
    NetGrpData* grp = NetGrpFind(ctx, kNet);
    for (int32_t i = 0; i < grp->count && !sel; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats)) {
        // Slot 0 is the right one because this net has a single rats line.
        sel = Entry(DAM_GetPageNo(dam(), page), 0, 0);
        rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, 0));
      }
    Reports();
  }
};

TEST_F(RatsCommit, WithoutHoldOrReachingTheFarEndTheRatsIsDeleted) {
  // With hold 1 the route also ends on the far end (9000, 0), so no stretch is left to hold and
  // the result is the same as without hold.
  for (int hold : {0, 1}) {
    // The record is only marked deleted, so clearing its status revives it for the second pass;
    // the buffer is emptied likewise.
    rats->status = 0;
    b->count = 0;
    Line({0, 0}, {4000, 4000});
    Line({4000, 4000}, {9000, 0});
    EXPECT_EQ(DDM_Makeup_UpdateData(ctx, view, sel, 1, b, hold, nullptr, 9000, 0), 1);
    EXPECT_TRUE(rats->status & kSigStsDeleted);
    const auto r = Reports();
    // Deleting a rats line is reported as an update of its record, not as a delete.
    ASSERT_EQ(KindsOf(r), (std::vector<ReportKind>{kStrReg, {kTzmcUpdate, kPageCodeRats}}));
  }
}

TEST_F(RatsCommit, AHeldRouteShortensTheRatsAndRegistersTheHoldVias) {
  Line({0, 0}, {4000, 4000});
  SigPlaceTmp* hold = DDM_SigPlace_TmpStart(ctx);
  const SigPlaceTmpItem holdVia = route_board::ViaItem(Plain(), kNet, {4000, 4000});
  hold = DDM_SigPlace_TmpAppendItem(ctx, hold, &holdVia, view);
  Reports();
  EXPECT_EQ(DDM_Makeup_UpdateData(ctx, view, sel, 1, b, 1, hold, 9000, 0), 0);
  EXPECT_FALSE(rats->status & kSigStsDeleted);
  // The near end moves to the route's end and the far end stays. The new length is that of (5000,
  // -4000), about 6403.
  EXPECT_EQ((std::vector<int32_t>{rats->x1, rats->y1, rats->x2, rats->y2}), (std::vector<int32_t>{4000, 4000, 9000, 0}));
  EXPECT_EQ(rats->len, Distance_Pnt_to_Pnt(4000, 4000, 9000, 0));
  const auto r = Reports();
  ASSERT_EQ(KindsOf(r), (std::vector<ReportKind>{kStrReg, {kTzmcUpdate, kPageCodeRats}, {kTzmcRegister, kPageCodeSigVia}}));
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcUpdate, kPageCodeRats, 0, 1, 77, 0, 0, 0}));
  EXPECT_EQ(r[1].payload, Bytes(*rats));
  // The commit reads the hold buffer but does not end it; that stays with the caller.
  DDM_SigPlace_TmpEnd(ctx, hold);
}

}  // namespace
