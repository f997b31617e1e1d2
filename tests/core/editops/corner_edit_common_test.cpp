/*
 * Sets up small strings of net 5 and checks what the corner edit helpers leave in the point
 * records, the selection entries and the report queue. Several helpers work in pairs on the same
 * data: the fillet check straightens a segment that the repair bends back from the same selection,
 * and parked chamfer marks return only through the matching restore. Segment k runs from point k
 * to point k + 1, so an entry's point index names both a segment and its first end. The later
 * tests cover the joints of a chain of segments and rats, and the payload of string reports.
 */
#include "core/editops/corner_edit_common.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/heap/heap.h"
#include "core/editops/corner_edit_marks.h"
#include "core/editops/sig_line_regist_points.h"
#include "core/nets/sig_string_report.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

constexpr uint16_t F = kSigPointFirst, L = kSigPointLine, R = kSigPointFillet;

struct CornerEditCommon : rats_test::RatsDesign {
  // Looks the string up again on every call, so a test reads the record as it stands after the
  // helper ran instead of through an older pointer.
  SigPoint* Pt(int32_t net, int32_t index, int32_t point) { return SigStringPoint(StringOf(net, index), point); }
};

TEST_F(CornerEditCommon, FilletCheckStraightensBothEndsAndRepairGivesThemBack) {
  // Segment 1 joins the two fillet corners, with radius 100 at its first end and 150 at its
  // second, so each end can be told apart after the repair.
  AddString(5, 1, 1, {{F, 0, 0}, {R, 1000, 0, 100}, {R, 1000, 1000, 150}, {L, 2000, 1000}});
  SelectObj* sel = Sel(5, kPageCodeSigString, 0, 1);
  ASSERT_EQ(DDM_SigLineFilletCheck(ctx, view, sel, 1), 1);
  // 3 is both end bits together, one for the fillet at each end of the segment.
  EXPECT_EQ(Entry(sel).flags, 3);
  EXPECT_EQ(Pt(5, 0, 1)->kind, L);
  EXPECT_EQ(Pt(5, 0, 2)->kind, L);
  // Only the kind turns into a line. The radius stays in value, which is why the repair can bring
  // the fillet back without being given one.
  EXPECT_EQ(Pt(5, 0, 1)->value, 100);
  EXPECT_EQ(StringOf(5)->status & kSigStsHidden, 0u);
  EXPECT_FALSE(port.Paints().empty());

  ASSERT_EQ(DDM_SigLineFilletRepair(ctx, view, sel, 0), 1);
  EXPECT_EQ(Pt(5, 0, 1)->kind, R);
  EXPECT_EQ(Pt(5, 0, 2)->kind, R);
  EXPECT_EQ(Pt(5, 0, 1)->value, 100);
  EXPECT_EQ(Pt(5, 0, 2)->value, 150);
}

TEST_F(CornerEditCommon, FilletCheckOfAPlainSegmentLeavesItAndMarksNothing) {
  AddString(5, 1, 1, {{F, 0, 0}, {R, 1000, 0, 100}, {L, 1000, 1000}});
  SelectObj* sel = Sel(5, kPageCodeSigString, 0, 0);
  // A leftover kind word must not survive: the check replaces it, so 0x20 is gone from the value
  // compared below.
  Keep(sel)->grp[0]->data[0].flags = 0x20;
  ASSERT_EQ(DDM_SigLineFilletCheck(ctx, view, sel, 1), 1);
  // Only the second end is a fillet: bit 2 alone.
  EXPECT_EQ(Entry(sel).flags, kCEditFilletAtSecond);
  EXPECT_EQ(Pt(5, 0, 0)->kind, F);

  // No selection and a selection without entries both answer 0, so a caller can tell that nothing
  // was processed.
  SelectObj* empty = Keep(DDM_SelectObjCreate(ctx));
  EXPECT_EQ(DDM_SigLineFilletCheck(ctx, view, nullptr, 0), 0);
  EXPECT_EQ(DDM_SigLineFilletCheck(ctx, view, empty, 0), 0);
  EXPECT_EQ(DDM_SigLineFilletRepair(ctx, view, empty, 0), 0);
}

TEST_F(CornerEditCommon, FilletValidateDropsOnlyFilletsThatNoLongerFit) {
  // Corner 1 fits; corner 2 has neighbours 50 away (its radius 400 does not
  // fit); point 0 claims a fillet and is never looked at; the last point
  // cannot carry one.
  AddString(5, 1, 1, {{R, 0, 0, 400}, {R, 1000, 0, 100}, {R, 1000, 1000, 400}, {L, 1050, 1000},
                      {R, 1050, 2000, 300}});
  // At a right angle the tangent length equals the radius. Corner 1 needs 100 of segments 1000
  // long; corner 2 needs 400 of a segment only 50 long and is straightened, though its radius
  // stays in value.
  ASSERT_EQ(DDM_SigLine_FilletValidate(ctx, StringOf(5)), 1);
  EXPECT_EQ(Pt(5, 0, 0)->kind, R);
  EXPECT_EQ(Pt(5, 0, 1)->kind, R);
  EXPECT_EQ(Pt(5, 0, 2)->kind, L);
  EXPECT_EQ(Pt(5, 0, 2)->value, 400);
  EXPECT_EQ(Pt(5, 0, 4)->kind, L);
}

TEST_F(CornerEditCommon, SortOrdersByPageCodeSpaceSerialRecordAndPoint) {
  SelectObj* sel = nullptr;
  struct Key {
    uint32_t page;
    int32_t index, point;
  };
  // Serial 2 in code space 1 sorts after serial 1 in code space 1, but every
  // page of code space 1 comes before code space 2, whatever the serial.
  const std::vector<Key> given = {{MakeDAMPageNo(2, 1), 0, 0}, {MakeDAMPageNo(1, 2), 0, 0},
                                  {MakeDAMPageNo(1, 1), 3, 2}, {MakeDAMPageNo(1, 1), 3, 1},
                                  {MakeDAMPageNo(1, 1), 1, 9}};
  for (const Key& k : given)
    sel = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(k.page), k.index, k.point, 0, 0, 0, 0, 0, 0, 0);
  Keep(sel);
  ASSERT_EQ(DDM_SigCEdit_SortSelData(ctx, sel, 5), 1);
  // Positions in given, in sorted order: page (1, 1) with record 1, then record 3 with points 1
  // and 2, then page (1, 2), then page (2, 1). The input is exactly reversed, so every entry but
  // the middle one has to move.
  const std::vector<size_t> order = {4, 3, 2, 1, 0};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(Entry(sel, int32_t(i)).pageNo, given[order[i]].page) << i;
    EXPECT_EQ(Entry(sel, int32_t(i)).index, given[order[i]].index) << i;
    EXPECT_EQ(Entry(sel, int32_t(i)).pointIndex, given[order[i]].point) << i;
  }
  // Sorting again changes nothing; n limits the sort to the first entries.
  ASSERT_EQ(DDM_SigCEdit_SortSelData(ctx, sel, 5), 1);
  EXPECT_EQ(Entry(sel, 0).pointIndex, 9);
  // After the swap the entry of code space 2 leads and the smallest entry is last. Sorting two
  // entries only exchanges the first pair, and the smallest one stays at position 4 although it
  // would sort to the front.
  std::swap(sel->grp[0]->data[0], sel->grp[0]->data[4]);
  ASSERT_EQ(DDM_SigCEdit_SortSelData(ctx, sel, 2), 1);
  EXPECT_EQ(Entry(sel, 0).pointIndex, 1);
  EXPECT_EQ(Entry(sel, 1).pageNo, given[0].page);
  EXPECT_EQ(Entry(sel, 4).pointIndex, 9);
}

TEST_F(CornerEditCommon, PickMarksAreClearedOnLiveStringsOnly) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}});
  AddString(5, 1, 1, {{F, 0, 500}, {L, 500, 500}});
  // Each point gets the pick bits 0xC000 beside a taper mark in the same word, to show that the
  // clearing masks bits out and does not zero the word.
  for (int32_t s = 0; s < 2; ++s)
    for (int32_t k = 0; k < StringOf(5, s)->used; ++k) Pt(5, s, k)->furtherMarks = 0xC000 | kSigPtTaperOnEndingSeg;
  // Deleted only after marking. The sweep passes over the record, so its pick bits are still there
  // at the end.
  StringOf(5, 1)->status |= kSigStsDeleted;
  ASSERT_EQ(DDM_SigCEditSts2BitClr(ctx, kCEditPickMarks), 1);
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(Pt(5, 0, k)->furtherMarks, kSigPtTaperOnEndingSeg) << k;
  EXPECT_EQ(Pt(5, 1, 0)->furtherMarks, 0xC000 | kSigPtTaperOnEndingSeg);
}

TEST_F(CornerEditCommon, ChamferCancelMarksGoOnTheCaughtPointsAfterClearingTheOldOnes) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}, {L, 2000, 1000}});
  // Marks left by an earlier edit, on a point the new selection does not name: they have to be
  // gone afterwards, the parked bit as well as the cancel bit.
  Pt(5, 0, 0)->furtherMarks = kCEditCancel | kCEditParked;
  SelectObj* sel = Sel(5, kPageCodeSigString, 0, 2);
  sel->grp[0]->data[0].flags = 0xFFFF;  // the kind word is not looked at
  // An entry whose page is gone and one beyond the points are passed over.
  sel = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(MakeDAMPageNo(0, 0)), 0, 1, 0, 0, 0, 0, 0, 0, 0);
  sel = Sel(5, kPageCodeSigString, 0, 7, sel);
  ASSERT_EQ(DDM_SigCEditChamferCancelFlgSet(ctx, nullptr, sel), 1);
  EXPECT_EQ(Pt(5, 0, 0)->furtherMarks, 0);
  // The entry with the missing page names point 1, so a mark here would mean it had been applied
  // to this string by mistake.
  EXPECT_EQ(Pt(5, 0, 1)->furtherMarks, 0);
  EXPECT_EQ(Pt(5, 0, 2)->furtherMarks, kCEditCancel);
}

TEST_F(CornerEditCommon, ParkedChamferMarksGoBackOnTheSameSegments) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}, {L, 2000, 1000}});
  Pt(5, 0, 1)->marks = kCEditChamferSeg;
  Pt(5, 0, 2)->marks = kCEditChamferSeg;
  // Corner 2 lies between segments 1 and 2, whose marks sit on points 1 and 2. Parking moves both
  // from marks to furtherMarks, and the restore needs the same corner index to find them again.
  CEditParkChamferMarks(StringOf(5), 2);
  EXPECT_EQ(Pt(5, 0, 1)->marks, 0);
  EXPECT_EQ(Pt(5, 0, 2)->marks, 0);
  EXPECT_EQ(Pt(5, 0, 1)->furtherMarks, kCEditParked);
  EXPECT_EQ(Pt(5, 0, 2)->furtherMarks, kCEditParked);
  CEditRestoreParkedMarks(StringOf(5), 2);
  EXPECT_EQ(Pt(5, 0, 1)->marks, kCEditChamferSeg);
  EXPECT_EQ(Pt(5, 0, 2)->marks, kCEditChamferSeg);
  EXPECT_EQ(Pt(5, 0, 2)->furtherMarks, 0);
  // At the first point there is no segment before the corner to touch.
  Pt(5, 0, 0)->marks = kCEditChamferSeg;
  CEditParkChamferMarks(StringOf(5), 0);
  EXPECT_EQ(Pt(5, 0, 0)->furtherMarks, kCEditParked);
}

// Holds the two results of a joint search: the work selection, which the call fills, and the point
// array, which the caller owns and must free with MemFree.
struct JointPoints : CornerEditCommon {
  SelectObj* work = nullptr;
  SigPoint* points = nullptr;
  void SetUp() override {
    CornerEditCommon::SetUp();
    work = Keep(DDM_SelectObjCreate(ctx));
    // A false count, so that a test sees the call set it and not merely leave it alone.
    work->grp[0]->count = 3;
  }
  void TearDown() override {
    if (points) MemFree(nullptr, points, nullptr);
    CornerEditCommon::TearDown();
  }
};

TEST_F(JointPoints, AChainOfTwoHasNoJoints) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}});
  SelectObj* chain = Sel(5, kPageCodeSigString, 0, 0);
  Sel(5, kPageCodeSigString, 0, 1, chain);
  // Joints come from the entries between the first and the last, so two entries give none. The
  // array is still not null, which keeps null free to mean failure.
  points = DDM_SigChain_JointPoints(ctx, chain, work, nullptr);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(work->grp[0]->count, 0);
  EXPECT_EQ(work->grp[0]->capacity, chain->grp[0]->capacity);
  EXPECT_EQ(DDM_SigChain_JointPoints(ctx, nullptr, work, nullptr), nullptr);
}

TEST_F(JointPoints, FarEndsInChainDirection) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}, {L, 2000, 1000}});
  AddRats(5, 1, 1, {2000, 1000}, {3000, 1000});
  Pt(5, 0, 2)->elementNo = 44;
  // Segment 0 first (not a joint), then segment 1 forwards (joint: point 2),
  // the rats backwards (joint: its end 1), segment 2 backwards (joint: point
  // 2 itself), and a last entry that is never a joint.
  SelectObj* chain = Sel(5, kPageCodeSigString, 0, 0);
  Sel(5, kPageCodeSigString, 0, 1, chain);
  Sel(5, kPageCodeRats, 0, 0, chain);
  // Flag 1 says the chain runs through the entry backwards, so its far end is the first end:
  // (2000, 1000) for this rats, not (3000, 1000).
  chain->grp[0]->data[2].flags = 1;
  Sel(5, kPageCodeSigString, 0, 2, chain);
  chain->grp[0]->data[3].flags = 1;
  Sel(5, kPageCodeSigString, 0, 2, chain);
  points = DDM_SigChain_JointPoints(ctx, chain, work, nullptr);
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(work->grp[0]->count, 3);
  // The work selection lists the interior entries in chain order, so joint i belongs to chain
  // entry i + 1.
  EXPECT_EQ(work->grp[0]->data[1].pageNo, chain->grp[0]->data[2].pageNo);
  EXPECT_EQ(points[0].x, 1000);
  EXPECT_EQ(points[0].y, 1000);
  // The joint brings the element number of the string point along with its position.
  EXPECT_EQ(points[0].elementNo, 44);
  EXPECT_EQ(points[1].x, 2000);
  // A rats end is not a string point, so its joint carries kind 0.
  EXPECT_EQ(points[1].kind, 0);
  EXPECT_EQ(points[2].x, 1000);
  EXPECT_EQ(points[2].y, 1000);
}

TEST_F(JointPoints, AMissingInteriorPageGivesNothing) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}});
  SelectObj* chain = Sel(5, kPageCodeSigString, 0, 0);
  // Put in the middle on purpose: the first and last entries yield no joint. One interior page
  // that cannot be found fails the whole call instead of shortening the list.
  chain = DDM_SelectObj_AddData(ctx, chain, 0, int32_t(MakeDAMPageNo(0, 0)), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  Sel(5, kPageCodeSigString, 0, 1, chain);
  EXPECT_EQ(DDM_SigChain_JointPoints(ctx, chain, work, nullptr), nullptr);
}

TEST_F(CornerEditCommon, RegisteringFromPointsReportsTheExactRecord) {
  const SigPoint pts[3] = {{F, 0, 0, 0, 0, 0, 0, 0}, {L, 0, 0, 0, 1000, 0, 0, 0}, {L, 0, 0, 0, 1000, 1000, 0, 0}};
  // Empties the queue, so that the single report expected below can only come from the
  // registration.
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_SigLineRegistFromPoints(ctx, view, 1, 1, -1, 0, 5, 3, pts, 5), 1);
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcRegister);
  EXPECT_EQ(r[0].dataCode, kPageCodeSigString);
  EXPECT_EQ(r[0].subMode, 0);
  EXPECT_EQ(r[0].levelOrMode, 5);
  EXPECT_EQ(r[0].elementNo, 0);
  // The size follows the point count at 26 bytes a point: 54 + 78 = 132.
  EXPECT_EQ(r[0].payload.size(), size_t(54 + 26 * 3));
}

TEST_F(CornerEditCommon, AStringReportIsZeroBeyondTheRecord) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}});
  SigStringData* s = StringOf(5);
  s->elementNo = 31;
  TZMC_TestTakeReports();
  SigStringReport(kTzmcUpdate, 0, 1, s->elementNo, s);
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].elementNo, 31);
  EXPECT_EQ(r[0].levelOrMode, 1);
  ASSERT_EQ(r[0].payload.size(), size_t(106 + 26 * 3));
  const size_t record = s->length;
  // Without a tail behind the record the comparison below would match two empty vectors and prove
  // nothing. The payload is 106 + 78 = 184 bytes.
  ASSERT_LT(record, r[0].payload.size());
  EXPECT_EQ(std::vector<unsigned char>(r[0].payload.begin() + long(record), r[0].payload.end()),
            std::vector<unsigned char>(r[0].payload.size() - record, 0));
}

}  // namespace
