/*
 * Checks the replacement of a chain of segments by a new string from the chain's start to its end.
 * A preview shows the end tapers along the new segment, one call then registers a straight string
 * with both tapers turned to it, and the placement form does the same for a path with a corner.
 * The fixture supplies two strings joined into one chain, and the tests compare the new string,
 * its tapers, the reports sent and the paints made. Reports and paints accumulate, so those of the
 * preparation are cleared or marked before the call under test.
 */
#include "core/editops/cdel_chain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/editops/route_commit_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using route_board::Head;
using route_board::ReportHead;
using route_commit_test::KindsOf;
using route_commit_test::kNet;
using route_commit_test::Points;
using route_commit_test::ReportKind;

constexpr ReportKind kTaperReg{kTzmcRegister, kPageCodeSigTaper}, kStrReg{kTzmcRegister, kPageCodeSigString};

// The chain A-B-C-D: string 1 (B-A, walked backwards from A), string 2
// (B-C-D). The chain runs from A to D.
struct Chain : route_commit_test::CommitBoard {
  static constexpr FmtXY A{0, 0}, B{20000, 0}, C{20000, 20000}, D{40000, 20000};
  SigStringData* s1 = nullptr;
  SigStringData* s2 = nullptr;
  SelectObj* chain = nullptr;
  SigPlaceTmp* shown = nullptr;
  // Starts at a value that the tests never expect, so a call that leaves it unwritten cannot pass
  // as 0 or 1.
  int result = 99, bits = 0;
  // Told to the members and drawn on the test's view at once, as without a
  // batch.
  MemberSink drawn;
  void SetUp() override {
    CommitBoard::SetUp();
    drawn = MemberSink(view);
    // Stored from B to A, so the chain's start is point 1 of this string, not point 0. That makes
    // the new string turn A's taper from the second side to the first.
    s1 = Str({{B.x, B.y}, {A.x, A.y}});
    s2 = Str({{B.x, B.y}, {C.x, C.y}, {D.x, D.y}});
    // Four marks are set on A so that the new string's first point can show which of them survive
    // the copy.
    SigStringPoint(s1, 1)->marks = kSigPtMarkHidden | kSigPtMarkInUse | kSigPtMarkWork | kSigPtMarkJoin;
    // Entries go in the order of travel from A to D. The first and last decide where the ends'
    // tapers are looked up, so the tests break the chain by altering entry 0 or entry 2.
    chain = Seg(s1, 0, 1);
    AddEntry(chain, s2, 0, 0);
    AddEntry(chain, s2, 1, 0);
  }
  void TearDown() override {
    // The preview buffer is released while the board and its context still exist, hence before the
    // base class tears them down.
    if (shown) DDM_SigPlace_TmpEnd(ctx, shown);
    CommitBoard::TearDown();
  }
  // A's taper (second side of B-A) and D's (second side of C-D).
  void Tapers() {
    ASSERT_NE(Taper(s1, 1, kTaperStsAtSecond, 0, 601), nullptr);
    ASSERT_NE(Taper(s2, 2, kTaperStsAtSecond, 1, 602), nullptr);
    // Reading the reports empties them, so a later Reports() holds only what the call under test
    // sent.
    Reports();
  }
  SigPlaceTmp* Show(SigPlaceTmp* in = nullptr) {
    // The returned buffer has to be kept: with a null input the call makes one only when there is
    // something to show, and otherwise returns null.
    return DDM_CDel_SigtmpTDUpdate(ctx, chain, 2, 2, A.x, A.y, D.x, D.y, in, &result, &bits);
  }
};

TEST_F(Chain, ThePreviewShowsBothEndTapersAlongTheNewSegment) {
  shown = Show();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(bits, 0);
  EXPECT_EQ(shown, nullptr);
  Tapers();
  shown = Show();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bits, kCDelTaperStart | kCDelTaperEnd);
  ASSERT_NE(shown, nullptr);
  uint32_t sides = 0;
  for (int32_t k = 0; k < shown->count; ++k) {
    EXPECT_EQ(SigPlaceTmpItems(shown)[k].level, 2);
    sides |= SigPlaceTmpItems(shown)[k].sourcePoint;
  }
  // The sides of all items were joined by OR, so equality also proves that no item carries the
  // first-side bit.
  EXPECT_EQ(sides & kTaperStsBothSides, kTaperStsAtSecond);  // both found on their segments' second side
}

TEST_F(Chain, AChainNotStartingOnAStringLeavesTheBufferAlone) {
  Tapers();
  Rats r{};
  DDM_MakeFmtRats(ctx, 1, 1, 0, 0, 100, 0, 0, 0, &r);
  ASSERT_GT(DDM_RegistorRats(ctx, &r, kNet, "N", ""), 0);
  NetGrpData* grp = NetGrpFind(ctx, kNet);
  // Puts a rats page of the same net in the chain's first entry: a page that exists but is not a
  // string. This case stops the preview altogether, unlike a page that cannot be found.
  for (int32_t i = 0; i < grp->count; ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats)) chain->grp[0]->data[0].pageNo = DAM_GetPageNo(dam(), page);
  shown = DDM_SigPlace_TmpStart(ctx);
  // D's taper is still there, yet nothing is added: a wrong kind of first page drops the end side
  // too.
  EXPECT_EQ(Show(shown), shown);
  EXPECT_EQ(shown->count, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(bits, 0);
  // A missing first page is -1, and the end side still shows.
  chain->grp[0]->data[0].pageNo = MakeDAMPageNo(0, 0);
  shown = Show(shown);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bits, kCDelTaperEnd);
}

TEST_F(Chain, TheNewStringTakesTheEndsAndTheirTapersReaimed) {
  Tapers();
  MarkPaints();
  ASSERT_EQ(DDM_CDelChain_GetSpntEpntMakeString(ctx, drawn, chain), 0);
  const auto live = Live();
  // The two old strings stay, because this call only adds; the new string comes last.
  ASSERT_EQ(live.size(), 3u);
  const SigStringData* made = live[2];
  EXPECT_EQ(PointsOf(made), (Points{{A.x, A.y}, {D.x, D.y}}));
  EXPECT_EQ(SigStringPoint(made, 0)->kind, kSigPointFirst);
  EXPECT_EQ(SigStringPoint(made, 1)->kind, kSigPointLine);
  EXPECT_EQ(SigStringPoint(made, 0)->marks, kSigPtMarkJoin);  // bits 1, 2 and 15 cleared
  // String, points and tapers draw from one run of numbers: 1001 for the string, 1002 and 1003 for
  // its points, 1004 and 1005 for the tapers.
  EXPECT_EQ(made->elementNo, 1001);
  EXPECT_EQ(SigStringPoint(made, 0)->elementNo, 1002);
  EXPECT_EQ(SigStringPoint(made, 1)->elementNo, 1003);
  // A's taper sat on the end of B-A: on the new string it starts A-D.
  const auto t0 = TapersAt(made, 0), t1 = TapersAt(made, 1);
  ASSERT_EQ(t0.size(), 1u);
  ASSERT_EQ(t1.size(), 1u);
  EXPECT_EQ(t0[0].status & kTaperStsBothSides, kTaperStsAtFirst);
  // The new string has a single segment, so each taper's far point is the opposite end: D for the
  // taper at A, and A for the one at D.
  EXPECT_EQ(std::make_pair(t0[0].farX, t0[0].farY), std::make_pair(D.x, D.y));
  EXPECT_EQ(t1[0].status & kTaperStsBothSides, kTaperStsAtSecond);
  EXPECT_EQ(std::make_pair(t1[0].farX, t1[0].farY), std::make_pair(A.x, A.y));
  // The tapers are copied to a page of their own, so the old string and the new one do not share
  // them.
  EXPECT_NE(SigStringPoint(made, 0)->taperPage, SigStringPoint(s1, 1)->taperPage);
  EXPECT_EQ(t0[0].elementNo, 1004);
  EXPECT_EQ(t1[0].elementNo, 1005);

  const auto r = Reports();
  // Both tapers are reported before their string, and each already names 1001 as the string it
  // belongs to.
  ASSERT_EQ(KindsOf(r), (std::vector<ReportKind>{kTaperReg, kTaperReg, kStrReg}));
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeSigTaper, 0, kNet, 1001, 0, 0, 0}));
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcRegister, kPageCodeSigTaper, 0, kNet, 1001, 0, 1, 0}));
  EXPECT_EQ(Head(r[2]), (ReportHead{kTzmcRegister, kPageCodeSigString, 0, kNet, 0, 0, 0, 0}));
  ASSERT_EQ(r[2].payload.size(), 106u);
  EXPECT_EQ(std::memcmp(r[2].payload.data(), made, 106), 0);
  const auto paints = NewPaints();
  ASSERT_EQ(paints.size(), 3u);
  EXPECT_EQ(paints[0].wParam, kPageCodeSigTaper | 1);
  EXPECT_EQ(paints[1].wParam, kPageCodeSigTaper | 1);
  EXPECT_EQ(paints[2].wParam, kPageCodeSigString);
}

// The corner delete hands its batch the new string and its tapers: the
// member client hears nothing and nothing is painted by the mutator; the
// sink hears the two tapers and the string added, and is shown each.
TEST_F(Chain, TheNewStringAndItsTapersAreToldToTheSinkAlone) {
  Tapers();
  MarkPaints();
  tolva::test::RecordingSink sink;
  ASSERT_EQ(DDM_CDelChain_GetSpntEpntMakeString(ctx, sink, chain), 0);
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(NewPaints().empty());
  char taper[32], string[32];
  std::snprintf(taper, sizeof taper, "a:%x:0/%d:1001", unsigned(kPageCodeSigTaper), kNet);
  std::snprintf(string, sizeof string, "a:%x:0/%d:0", unsigned(kPageCodeSigString), kNet);
  // The two taper entries read the same because this text holds the string's number but not the
  // point's index.
  EXPECT_EQ(sink.told, (std::vector<std::string>{taper, taper, string}));
  ASSERT_EQ(sink.shown.size(), 3u);
  const EditBox& segment = sink.shown[2];
  // The box must reach past both end points, not merely touch them.
  EXPECT_LT(segment.x1, A.x);
  EXPECT_GT(segment.x2, D.x);
  EXPECT_LT(segment.y1, A.y);
  EXPECT_GT(segment.y2, D.y);
}

TEST_F(Chain, AFailingTaperRegistersNothing) {
  Tapers();
  // Only D's taper is made unfit. A's taper alone would do, so the test shows that both are worked
  // out before anything is registered or reported.
  DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s2, 2), kTaperStsAtSecond)->halfPadWidth = 400;
  const auto before = TapersAt(s1, 1);
  EXPECT_EQ(DDM_CDelChain_GetSpntEpntMakeString(ctx, drawn, chain), kCDelChainTaperFails);
  EXPECT_EQ(Live().size(), 2u);
  EXPECT_TRUE(Reports().empty());
  ASSERT_EQ(TapersAt(s1, 1).size(), 1u);
  EXPECT_EQ(route_board::Bytes(TapersAt(s1, 1)[0]), route_board::Bytes(before[0]));
}

TEST_F(Chain, AChainWithoutTapersStillGetsItsString) {
  EXPECT_EQ(DDM_CDelChain_GetSpntEpntMakeString(ctx, drawn, chain), 0);
  ASSERT_EQ(Live().size(), 3u);
  EXPECT_TRUE(TapersAt(Live()[2], 0).empty());
  // A null chain also returns 0, so 0 does not prove that a string was made.
  EXPECT_EQ(DDM_CDelChain_GetSpntEpntMakeString(ctx, drawn, nullptr), 0);
}

TEST_F(Chain, ThePlacementFormGivesTheTapersToTheRunsAtTheEnds) {
  SigStringPoint(s1, 1)->marks = 0;  // no chamfer mark for the new string to clear
  Tapers();
  const FmtXY M{12000, 16000};
  // The path now bends at M, so the start taper must aim at M rather than D, and the end taper
  // sits on point 2.
  Line(A, M);
  Line(M, D);
  ASSERT_EQ(DDM_CDelChain_UpdateData(ctx, EditSink_Members(), chain, b, A.x, A.y, D.x, D.y), 0);
  const auto live = Live();
  ASSERT_EQ(live.size(), 3u);
  const SigStringData* made = live[2];
  EXPECT_EQ(PointsOf(made), (Points{{A.x, A.y}, {M.x, M.y}, {D.x, D.y}}));
  ASSERT_EQ(TapersAt(made, 0).size(), 1u);
  EXPECT_EQ(TapersAt(made, 0)[0].status & kTaperStsBothSides, kTaperStsAtFirst);
  EXPECT_EQ(TapersAt(made, 0)[0].farX, M.x);
  EXPECT_EQ(TapersAt(made, 2)[0].status & kTaperStsBothSides, kTaperStsAtSecond);
  const auto r = Reports();
  ASSERT_EQ(KindsOf(r), (std::vector<ReportKind>{kTaperReg, kTaperReg, kStrReg}));
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcRegister, kPageCodeSigTaper, 0, kNet, made->elementNo, 0, 2, 0}));
  // With three points the payload is 106 + 26 * 3 = 184 bytes. It starts with the string itself,
  // and whatever lies past SigStringBytes(3) must be zero.
  ASSERT_EQ(r[2].payload.size(), size_t(106 + 26 * 3));
  EXPECT_EQ(std::memcmp(r[2].payload.data(), made, size_t(SigStringBytes(3))), 0);
  for (size_t k = size_t(SigStringBytes(3)); k < r[2].payload.size(); ++k) EXPECT_EQ(r[2].payload[k], 0);

  // The last string has three points, so segment 30 does not exist and the call must refuse the
  // chain instead of reading past the points.
  chain->grp[0]->data[2].index = 30;
  EXPECT_EQ(DDM_CDelChain_UpdateData(ctx, EditSink_Members(), chain, b, A.x, A.y, D.x, D.y), kCDelChainNoData);
}

}  // namespace
