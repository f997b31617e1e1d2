/*
 * Checks how picked segments are cut out of stored strings. The points up to the first removed
 * segment stay in the old record, and the points after the last one become a new string if at
 * least two are left. Strings that lose everything, or keep a single point, are marked deleted and
 * stay in their page. Each test adds strings, picks segments by adding order and point, runs the
 * delete and then compares points, status bits and the order of reports. Tapers, vias and rats
 * follow their own rules.
 */
#include "core/editops/sig_string_cut.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/sig_section.h"
#include "core/nets/sig_status.h"
#include "tests/core/editops/route_board.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

// The cuts tell the member client at once, as a caller without an edit does.
MemberSink members;

using route_board::Head;
using route_board::NetStrings;
using route_board::ReportHead;
using select_test::Pt;

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Straight strings of net 3 on level 1, each on the net's first string page.
struct Cut : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    // Numbers handed out by the store start apart from the 50, 51 and so on that Add writes into
    // its strings.
    TZMC_TestSetElementCounter(100);
  }
  void TearDown() override {
    // Disarms the forced allocation failure, so that it cannot reach into the next test.
    MemTestFailAfter(-1);
    SelectDesign::TearDown();
  }
  // Adds a string; Pick names strings by the order they were added in.
  SigStringData* Add(std::initializer_list<FmtXY> pts) {
    std::vector<Pt> v;
    for (const FmtXY& p : pts) v.push_back({v.empty() ? kSigPointFirst : kSigPointLine, p.x, p.y});
    tolva::test::StringBuf s(int32_t(v.size()));
    for (const Pt& p : v) s.Add(p.kind, p.x, p.y);
    s.head()->level = 1;
    s.head()->lineNo = 2;
    s.head()->physNet = 9;
    // The element number is unique among the added strings and is what the search below recognises
    // the stored record by.
    s.head()->elementNo = 50 + int32_t(added_.size());
    NetGrpData* grp = Net(3);
    EXPECT_GT(DDM_RegistorSigLine(ctx, s.data(), 3, Name(3).c_str(), ""), 0);
    // The net is looked up again so that the search sees its pages as they are after the store.
    grp = Net(3);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* r = static_cast<SigStringData*>(SigVarRecord(page, k)); ++k)
          if (r->kind == kSigKindString && r->elementNo == s.head()->elementNo) {
            // Pick needs the page number and the record index to build its entries, so both are
            // kept in adding order.
            added_.push_back({No(page), k});
            return r;
          }
    ADD_FAILURE() << "string not stored";
    return nullptr;
  }
  // Entries (string in the order added, point) in order.
  SelectObj* Pick(std::initializer_list<std::pair<int32_t, int32_t>> picks) {
    SelectObj* sel = nullptr;
    for (auto [n, point] : picks)
      sel = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(added_[size_t(n)].first), added_[size_t(n)].second, point, 0,
                                  0, int32_t(No(Net(3))), 0, 0, 0, 0);
    return Keep(sel);
  }
  // Cut strings stay in their page with the deleted bit set, so a plain walk over the net would
  // still count them.
  std::vector<SigStringData*> Live() {
    std::vector<SigStringData*> out;
    for (SigStringData* s : NetStrings(ctx, Net(3)))
      if (!(s->status & kSigStsDeleted)) out.push_back(s);
    return out;
  }
  static Points PointsOf(const SigStringData* s) {
    Points out;
    for (int32_t i = 0; i < s->used; ++i) out.push_back({SigStringPoint(s, i)->x, SigStringPoint(s, i)->y});
    return out;
  }
  // Taking the reports also clears them, so a second call gives only what came later.
  std::vector<std::pair<int, uint32_t>> Taken() {
    std::vector<std::pair<int, uint32_t>> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) out.push_back({r.operation, r.dataCode});
    return out;
  }
  std::vector<std::pair<DAMPageNo, int32_t>> added_;
};

using Kinds = std::vector<std::pair<int, uint32_t>>;
const std::pair<int, uint32_t> kRelease{kTzmcUpdate, kNetReleaseCode};
const std::pair<int, uint32_t> kStringRegister{kTzmcRegister, kPageCodeSigString};
const std::pair<int, uint32_t> kStringUpdate{kTzmcUpdate, kPageCodeSigString};
const std::pair<int, uint32_t> kStringDelete{kTzmcDelete, kPageCodeSigString};
const std::pair<int, uint32_t> kTaperDelete{kTzmcDelete, kPageCodeSigTaper};

// Cutting segment 0 of two points leaves point 0 in the record and point 1 over. One point makes
// no string, so the head is marked deleted and no tail is registered. The change is still reported
// as an update, not as a delete.
TEST_F(Cut, TheOnlySegmentLeavesOnePointMarkedDeletedAndNoTail) {
  SigStringData* s = Add({{0, 0}, {1000, 0}});
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, Pick({{0, 0}})), 1);
  EXPECT_EQ(s->used, 1);
  EXPECT_TRUE(s->status & kSigStsDeleted);
  const auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcUpdate, kNetReleaseCode, 0, 3, 0, 0, 0, 0}));
  EXPECT_TRUE(r[0].payload.empty());
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcUpdate, kPageCodeSigString, 0, 0, s->elementNo, 0, 0, 0}));
}

// An edit's sink hears the release and the cut string; the member client
// nothing.
TEST_F(Cut, ACutTellsItsSinkAlone) {
  SigStringData* s = Add({{0, 0}, {1000, 0}, {2000, 0}});
  TZMC_TestTakeReports();
  tolva::test::RecordingSink sink;
  EXPECT_EQ(DDM_SigDataDelete(ctx, sink, Pick({{0, 1}})), 1);
  EXPECT_EQ(PointsOf(s), (Points{{0, 0}, {1000, 0}}));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  char release[40], cut[40];
  // The expected text mirrors the report head: operation, code in hex, mode, net and element
  // number. The release names net 3 and no element, the cut string the reverse.
  std::snprintf(release, sizeof release, "u:%x:0/3:0", kNetReleaseCode);
  std::snprintf(cut, sizeof cut, "u:%x:0/0:%d", kPageCodeSigString, s->elementNo);
  EXPECT_EQ(sink.told, (std::vector<std::string>{release, cut}));
}

// Points 0 and 1 stay as the head. What follows segment 1 is point 2 alone, too little for a new
// string.
TEST_F(Cut, TheLastSegmentKeepsTheHeadAndRegistersNoTail) {
  SigStringData* s = Add({{0, 0}, {1000, 0}, {2000, 0}});
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, Pick({{0, 1}})), 1);
  EXPECT_EQ(PointsOf(s), (Points{{0, 0}, {1000, 0}}));
  EXPECT_FALSE(s->status & kSigStsDeleted);
  EXPECT_EQ(Taken(), (Kinds{kRelease, kStringUpdate}));
}

// The head shrinks to point 0 and is marked deleted, while points 1 to 3 move to a new string that
// takes over the line number and physNet. The tail is registered before the update of the old
// record goes out.
TEST_F(Cut, SegmentZeroLeavesADeletedHeadAndANewTail) {
  SigStringData* s = Add({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}});
  // Point 2 of the old string becomes point 1 of the tail, so this shows which marks survive the
  // copy.
  SigStringPoint(s, 2)->marks = kSigPtMarkJoin | kSigPtMarkHidden;
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, Pick({{0, 0}})), 1);
  EXPECT_TRUE(s->status & kSigStsDeleted);
  const auto live = Live();
  ASSERT_EQ(live.size(), 1u);
  const SigStringData* tail = live[0];
  EXPECT_EQ(PointsOf(tail), (Points{{1000, 0}, {2000, 0}, {3000, 0}}));
  // This point was an ordinary line point in the old string and has to change kind now that it
  // opens one.
  EXPECT_EQ(SigStringPoint(tail, 0)->kind, kSigPointFirst);
  EXPECT_EQ(SigStringPoint(tail, 1)->marks, kSigPtMarkJoin);  // only the chamfer mark stays
  EXPECT_EQ(tail->lineNo, 2);
  EXPECT_EQ(tail->physNet, 9);
  EXPECT_EQ(tail->lgpin, 0);
  // The tail's points are numbered right behind the string itself: with string number E the three
  // points get E+1 to E+3.
  EXPECT_EQ(SigStringPoint(tail, 0)->elementNo, tail->elementNo + 1);
  EXPECT_EQ(SigStringPoint(tail, 2)->elementNo, tail->elementNo + 3);
  EXPECT_EQ(Taken(), (Kinds{kRelease, kStringRegister, kStringUpdate}));
}

// Segments 1 and 2 of a five-point string picked in the order of the
// direction word.
void MiddleCut(Cut& t, int32_t dir) {
  SigStringData* s = t.Add({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}});
  SelectObj* sel = dir ? t.Pick({{0, 2}, {0, 1}}) : t.Pick({{0, 1}, {0, 2}});
  // The direction word has to agree with the order of the entries, so it is set on both of them.
  for (int k = 0; k < 2; ++k) sel->grp[0]->data[k].flags = dir;
  ASSERT_EQ(DDM_SigDataDelete(t.ctx, members, sel), 1);
  EXPECT_EQ(Cut::PointsOf(s), (Points{{0, 0}, {1000, 0}}));
  EXPECT_EQ(Cut::PointsOf(t.Live().back()), (Points{{3000, 0}, {4000, 0}}));
}

TEST_F(Cut, AMiddleSectionKeepsBothSides) { MiddleCut(*this, 0); }
TEST_F(Cut, AMiddleSectionPickedBackwardsKeepsBothSides) { MiddleCut(*this, 1); }

// The first string loses its last segment, the second both of its segments, and the third its
// first one. A release goes ahead of each string's own reports. The third keeps a tail but its old
// record is reported as deleted, whereas a string cut on its own at segment 0 gets an update.
TEST_F(Cut, AChainOverThreeStringsDeletesTheMiddleOneWhole) {
  SigStringData* a = Add({{0, 0}, {1000, 0}, {2000, 0}});
  SigStringData* b = Add({{2000, 0}, {2000, 1000}, {2000, 2000}});
  SigStringData* c = Add({{2000, 2000}, {3000, 2000}, {4000, 2000}});
  ASSERT_NE(c, nullptr);
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, Pick({{0, 1}, {1, 0}, {1, 1}, {2, 0}})), 1);
  EXPECT_EQ(PointsOf(a), (Points{{0, 0}, {1000, 0}}));
  EXPECT_TRUE(b->status & kSigStsDeleted);
  EXPECT_TRUE(c->status & kSigStsDeleted);
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(PointsOf(live[1]), (Points{{3000, 2000}, {4000, 2000}}));
  EXPECT_EQ(Taken(), (Kinds{kRelease, kStringUpdate, kRelease, kStringDelete, kRelease, kStringRegister,
                            kStringDelete}));
}

// The selection lists rats, via and string, and the reports of the first two come before the
// string's release. Neither of them brings a release of its own.
TEST_F(Cut, RatsAndViasGoFirstAndAloneAreOnlyMarked) {
  AddRats(3, 1, 1, {0, 0}, {5000, 0});
  SigVia* via = AddVia(3, 1, 7000, 0);
  via->elementNo = 77;
  Add({{0, 0}, {1000, 0}});
  TZMC_TestTakeReports();
  SelectObj* sel = Sel(3, kPageCodeRats, 0);
  Sel(3, kPageCodeSigVia, 0, 0, sel);
  Sel(3, kPageCodeSigString, 0, 0, sel);
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, sel), 1);
  EXPECT_TRUE(via->status & kSigStsDeleted);
  const auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcDelete, kPageCodeRats, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r[0].payload.size(), 46u);
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcDelete, kPageCodeSigVia, 0, 0, 77, 0, 0, 0}));
  EXPECT_EQ(r[1].payload.size(), 36u);
  EXPECT_EQ(r[2].dataCode, kNetReleaseCode);

  AddRats(3, 1, 1, {0, 0}, {9000, 0});
  TZMC_TestTakeReports();
  // The new rats is record 1, because the deleted one still occupies slot 0.
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, Sel(3, kPageCodeRats, 1)), 1);
  EXPECT_EQ(Taken(), (Kinds{{kTzmcDelete, kPageCodeRats}}));
}

// Segment 2 runs from point 2 to point 3, so a taper on point 2 facing the next point goes with
// it. Point 2 itself remains as the end of the head and must no longer refer to a taper.
TEST_F(Cut, TapersOnRemovedSegmentsAreTakenOutAndReported) {
  SigStringData* s = Add({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}});
  AddTaper(3, s, 2, kTaperTowardNext);  // on segment 2, which goes
  AddTaper(3, s, 0, kTaperTowardNext);  // on segment 0, which stays
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, Pick({{0, 2}})), 1);
  EXPECT_EQ(SigStringPoint(s, 2)->taperPage, 0u);
  EXPECT_NE(SigStringPoint(s, 0)->taperPage, 0u);
  const auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 3u);
  // The taper's own number is copied from the report, since the test has no other source for it.
  // The string number, the point 2 and the side are fixed.
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcDelete, kPageCodeSigTaper, 0, 3, r[1].elementNo, s->elementNo, 2,
                                    int64_t(kTaperTowardNext)}));
  EXPECT_EQ(r[1].payload.size(), 74u);
  EXPECT_EQ(r[2].dataCode, kPageCodeSigString);
}

// For a string removed whole, the string's delete comes before that of its taper. A string that is
// merely shortened reports the taper first and its own update after.
TEST_F(Cut, AWholeStringIsDeletedBeforeItsTapers) {
  SigStringData* a = Add({{0, 0}, {1000, 0}, {2000, 0}});
  AddTaper(3, Add({{2000, 0}, {3000, 0}}), 1, kTaperTowardPrev);
  Add({{3000, 0}, {4000, 0}, {5000, 0}});
  ASSERT_NE(a, nullptr);
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, Pick({{0, 1}, {1, 0}, {2, 0}})), 1);
  EXPECT_EQ(Taken(), (Kinds{kRelease, kStringUpdate, kRelease, kStringDelete, kTaperDelete, kRelease,
                            kStringRegister, kStringDelete}));
}

// An arc taper is a separate figure line, tied to its segment by position. DDM_SigDataDelete
// leaves such figures alone, while DDM_SigDataDelete2 deletes those that touch a removed segment.
TEST_F(Cut, ArcTapersOnRemovedSegmentsGoOnlyInTheSecondForm) {
  SigStringData* s = Add({{0, 0}, {1000, 0}, {2000, 0}});
  // The mark tells that the segment starting at point 1 carries an arc taper.
  SigStringPoint(s, 1)->furtherMarks = kSigPtTaperOnStartingSeg;
  QNFigRec line{};
  line.kind = kFigKindLine;
  line.tableNo = 1;
  line.lgNet = 3;
  line.status = kFigAcTaper | kFigAcTaperOnSignal;
  line.u.ends = {1500, 0, 1600, 300};  // its end lies on segment 1
  QNFigRec* fig = PDL_InsertNewData_NoENo(1, &line, nullptr, 0);
  ASSERT_NE(fig, nullptr);
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, Pick({{0, 1}})), 1);
  EXPECT_FALSE(fig->status & kFigDeleted);

  // The tail's first segment keeps its own arc tapers.
  SigStringData* t = Add({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}});
  SigStringPoint(t, 1)->furtherMarks = kSigPtTaperOnStartingSeg;
  SigStringPoint(t, 2)->furtherMarks = kSigPtTaperOnStartingSeg;
  // This figure touches (2500, 0), on segment 2, which passes to the tail when segment 1 from 1000
  // to 2000 is removed.
  line.u.ends = {2500, 0, 2600, 300};
  QNFigRec* kept = PDL_InsertNewData_NoENo(1, &line, nullptr, 0);
  ASSERT_NE(kept, nullptr);
  TZMC_TestTakeReports();
  // The figure left over from the first half touches (1500, 0), so it lies on the segment now cut
  // and is deleted this time.
  EXPECT_EQ(DDM_SigDataDelete2(ctx, members, Pick({{1, 1}})), 1);
  EXPECT_TRUE(fig->status & kFigDeleted);
  EXPECT_FALSE(kept->status & kFigDeleted);
  EXPECT_EQ(Taken(), (Kinds{kRelease, {kTzmcDelete, kPageCodeFigLinePage}, kStringRegister, kStringUpdate}));
}

// Cutting segment 0 of four points needs a copy for the three-point tail. That copy is obtained
// before the old string is touched, so a failed allocation returns 0 and leaves all four points
// live.
TEST_F(Cut, WithoutAWorkCopyForTheTailTheStringStaysWhole) {
  SigStringData* s = Add({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}});
  // The selection is built before the failure is armed, as it needs memory of its own.
  SelectObj* sel = Pick({{0, 0}});
  tolva::test::MsgBoxScript::AllowAll();
  MemTestFailAfter(0);
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, sel), 0);
  MemTestFailAfter(-1);
  EXPECT_EQ(s->used, 4);
  EXPECT_FALSE(s->status & kSigStsDeleted);
  EXPECT_EQ(Live().size(), 1u);
}

// A page number that leads nowhere gives 0, whereas a null selection counts as nothing to do and
// gives 1.
TEST_F(Cut, AMissingPageEndsTheWalkWithZero) {
  Add({{0, 0}, {1000, 0}});
  SelectObj* sel = Pick({{0, 0}});
  sel->grp[0]->data[0].pageNo = MakeDAMPageNo(7, 99999);
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, sel), 0);
  EXPECT_EQ(DDM_SigDataDelete(ctx, members, nullptr), 1);
}

}  // namespace
