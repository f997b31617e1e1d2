/*
 * Holds planes in an EditBatch through its PlaneEditKind, changes their pages directly in the
 * store as a command would, and ends the batch by Commit or TakeBack. The tests then compare the
 * reports queued for the members, the mark bits in the page status and the repaints the view's
 * port recorded. TZMC_TestTakeReports empties the queue, so the reports of one phase are taken
 * before the next begins. Pages are looked up by serial or element number because an edit may put
 * a plane onto another page.
 */
#include "core/editops/edit_batch_plane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/db/planes/plane_payload.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// Both bits are compared together: a plane held with kPicked has both, one that is only
// highlighted has kPlanePageHeld alone, and one whose edit has ended has neither.
constexpr uint32_t kMarks = kPlanePageInUse | kPlanePageHeld;

// Two square planes on level 1 in the test view: element 70 at the origin,
// 71 beside it, each 10000 a side.
struct EditBatchPlane : fig_taper_test::FigTaperDesign {
  int16_t first = 0, second = 0;

  void SetUp() override {
    FigTaperDesign::SetUp();
    first = AddSquare(0, 0, 70);
    second = AddSquare(20000, 0, 71);
    TZMC_TestTakeReports();
  }
  // Builds the plane straight in a new page, without a batch or a registration, and returns the
  // page's serial number, or 0 if no page could be had.
  static int16_t AddSquare(int32_t x, int32_t y, int32_t elementNo) {
    DataPH* p = PZB_AppendPlanePage(1, -1, 5, 0, nullptr);
    EXPECT_NE(p, nullptr);
    if (!p) return 0;
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(p));
    // Record 0 is the outline header and holds the origin; the points after it are relative to
    // that origin. The square at x = 20000 therefore has points from 0 to 10000 and an area from
    // 20000 to 30000.
    r[0].head = MakePzbHead(kPzbOutlineHead, 1, 5, 0);
    r[0].head.ox = x, r[0].head.oy = y, r[0].head.elementNo = elementNo;
    const FmtXY c[5] = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
      r[1 + i].pt = PzbPoint{};
      r[1 + i].pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
      r[1 + i].pt.x = c[i].x, r[1 + i].pt.y = c[i].y;
    }
    p->cnt = 6;
    dam_Set_area_of_DataPH(p, x, y, x + 10000, y + 10000, nullptr);
    return dam_GetPageNo(p);
  }
  static DataPH* Page(int16_t serial) { return dam_GetDataInPage(kKindPlanes, serial); }
  static PzbRec* Records(DataPH* p) { return static_cast<PzbRec*>(DAM_GetPageData(p)); }
  // The plane moved by dx, as a registration writes it.
  static void Shift(DataPH* p, int32_t dx) {
    // The points need no change because they are relative to the origin, but the area is absolute
    // and has to move by the same amount.
    Records(p)[0].head.ox += dx;
    dam_Set_area_of_DataPH(p, p->area[0] + dx, p->area[1], p->area[2] + dx, p->area[3], nullptr);
  }
  // The live plane with the element number, wherever it stands.
  static DataPH* PlaneOf(int32_t elementNo) {
    // Pages marked deleted can still turn up in the walk and are passed over. The count is tested
    // before record 0 is read, since an empty page has no header record.
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      if (!(p->status & kPlanePageDeleted) && p->cnt > 0 && Records(p)[0].head.elementNo == elementNo) return p;
    return nullptr;
  }
  // Shortens each report to operation:element, with the mode after a slash for an update. In the
  // expected lists 1 registers, 2 deletes, 3 updates, 4 locks and 5 unlocks, so locking element 70
  // reads 4:70, and the redraw request, an update of element 0 in mode 0, reads 3:0/0.
  static std::vector<std::string> Sequence(const std::vector<TzmcReport>& reports) {
    std::vector<std::string> out;
    for (const TzmcReport& r : reports)
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) +
                    (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
    return out;
  }
  // The header of a report's page.
  static DataPH Reported(const TzmcReport& r) {
    DataPH h{};
    if (r.payload.size() >= sizeof h) std::memcpy(&h, r.payload.data(), sizeof h);
    return h;
  }
  // The last invalidation is one rectangle reaching over the design point.
  void ExpectRepaintedOver(size_t before, FmtXY p) {
    // One more than before means exactly one repaint since the count was taken. A failed ASSERT
    // leaves this helper only; the calling test goes on.
    ASSERT_EQ(port.Invalidations().size(), before + 1);
    ExpectLastRepaintOver(p);
  }
};

// Compares the three holds: kPicked sets both marks, locks and asks for a redraw; kMarked sets the
// held bit and locks; kPickedInView sets the held bit, locks and asks for a redraw.
TEST_F(EditBatchPlane, APickMarksLocksAndRepaintsThePlaneOnceAndABoxMarkOnlyLocks) {
  EditBatch batch(view);
  PlaneEditKind& planes = batch.Kind<PlaneEditKind>();
  const size_t invalidations = port.Invalidations().size();
  ASSERT_TRUE(planes.Touch(ctx, view, first, PlaneEditKind::Hold::kPicked));
  EXPECT_EQ(Page(first)->status & kMarks, kMarks);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:70", "3:0/0"}));
  ExpectRepaintedOver(invalidations, {5000, 5000});

  ASSERT_TRUE(planes.Touch(ctx, nullptr, second, PlaneEditKind::Hold::kMarked));
  EXPECT_EQ(Page(second)->status & kMarks, uint32_t{kPlanePageHeld});
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:71"}));
  // Picked without an edit copy: highlighted only, locked with the request.
  const int16_t third = AddSquare(40000, 0, 73);
  ASSERT_TRUE(planes.Touch(ctx, nullptr, third, PlaneEditKind::Hold::kPickedInView));
  EXPECT_EQ(Page(third)->status & kMarks, uint32_t{kPlanePageHeld});
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:73", "3:0/0"}));
  EXPECT_EQ(port.Invalidations().size(), invalidations + 1) << "no view: nothing repainted";

  // Held once; no page, an empty page or a deleted plane is not taken.
  EXPECT_FALSE(planes.Touch(ctx, view, first, PlaneEditKind::Hold::kPicked));
  EXPECT_FALSE(planes.Touch(ctx, view, 0, PlaneEditKind::Hold::kPicked));
  EXPECT_FALSE(planes.Touch(ctx, view, 999, PlaneEditKind::Hold::kPicked));
  DataPH* empty = PZB_AppendPlanePage(1, -1, 5, 0, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(planes.Touch(ctx, view, dam_GetPageNo(empty), PlaneEditKind::Hold::kPicked));
  const int16_t gone = AddSquare(50000, 0, 72);
  Page(gone)->status |= kPlanePageDeleted;
  EXPECT_FALSE(planes.Touch(ctx, view, gone, PlaneEditKind::Hold::kPicked));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(planes.Count(), 3u);

  // Marked again as another hold marks: highlighted only, told nothing.
  planes.Remark(0, PlaneEditKind::Hold::kPickedInView);
  EXPECT_EQ(Page(first)->status & kMarks, uint32_t{kPlanePageHeld});
  planes.Remark(0, PlaneEditKind::Hold::kPicked);
  EXPECT_EQ(Page(first)->status & kMarks, kMarks);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(EditBatchPlane, ABoxOfPlanesIsLockedInItsOrderRepaintedOnceAndEndedInTouchOrder) {
  EditBatch batch(view);
  PlaneEditKind& planes = batch.Kind<PlaneEditKind>();
  const size_t invalidations = port.Invalidations().size();
  // The list names one page twice and one that does not exist, so two of its four serials are
  // taken. They keep the list's order: position 0 is plane 71, position 1 is plane 70.
  EXPECT_EQ(planes.Touch(ctx, view, {second, first, second, 999}, PlaneEditKind::Hold::kMarked), 2u);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:71", "4:70"})) << "no redraw request";
  // Both points have to lie in the same rectangle: (100, 100) is in the square at 0, (29900, 9900)
  // in the one from 20000 to 30000.
  ExpectRepaintedOver(invalidations, {100, 100});
  ExpectRepaintedOver(invalidations, {29900, 9900});
  for (int16_t s : {first, second}) EXPECT_EQ(Page(s)->status & kMarks, uint32_t{kPlanePageHeld});

  // The first held is told changed though it is not; the second ends as it
  // was. Commit keeps the touch order.
  planes.Changed(0);
  // Plane 71 is at position 0, so its update and unlock come first, then the bare unlock of plane
  // 70, and one redraw request closes for both.
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:71/0", "5:71", "5:70", "3:0/0"}));
  for (int16_t s : {first, second}) EXPECT_EQ(Page(s)->status & kMarks, 0u);

  // Picked so, the locks are followed by one redraw request.
  EXPECT_EQ(planes.Touch(ctx, view, {first, second}, PlaneEditKind::Hold::kPickedInView), 2u);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:70", "4:71", "3:0/0"}));
  ASSERT_TRUE(batch.TakeBack(ctx));
}

// What an end of an edit of the first plane, picked, reports in order.
struct PlaneEndCase {
  const char* name;
  bool announce;  // ReportBefore ahead of the change
  int32_t shift;  // the plane moved by this much
  bool remove;    // the plane marked deleted
  bool takeBack;
  // What the end alone reports; the reports of the touch and of ReportBefore are taken earlier.
  std::vector<std::string> reports;
};

void PrintTo(const PlaneEndCase& c, std::ostream* os) { *os << c.name; }

struct EditBatchPlaneEnd : EditBatchPlane, ::testing::WithParamInterface<PlaneEndCase> {};

// Runs one row of the table: touch, announce if asked, change the page, end. The order matters:
// the touch fixes the state a take back returns to, and ReportBefore has to see the plane before
// it moves.
TEST_P(EditBatchPlaneEnd, ReportsInItsOrderClearsTheMarksAndRepaintsOnce) {
  const PlaneEndCase& c = GetParam();
  // Room for the header and six records, copied before the touch sets its marks, so that a take
  // back can be compared with the unmarked page.
  std::vector<unsigned char> was(kDataPHBytes + 6 * sizeof(PzbRec));
  std::memcpy(was.data(), Page(first), was.size());
  EditBatch batch(view);
  PlaneEditKind& planes = batch.Kind<PlaneEditKind>();
  ASSERT_TRUE(planes.Touch(ctx, view, first, PlaneEditKind::Hold::kPicked));
  TZMC_TestTakeReports();
  if (c.announce) {
    ASSERT_TRUE(planes.ReportBefore(0));
    const std::vector<TzmcReport> before = TZMC_TestTakeReports();
    ASSERT_EQ(Sequence(before), std::vector<std::string>{"3:70/2"});
    EXPECT_EQ(before[0].values[0], first) << "its page";
    EXPECT_EQ(Reported(before[0]).area[0], 0) << "where it stands before the change";
  }
  if (c.shift) Shift(Page(first), c.shift);
  if (c.remove) Page(first)->status |= kPlanePageDeleted;
  // Counted after the touch, whose own repaint must not be taken for that of the end.
  const size_t invalidations = port.Invalidations().size();

  ASSERT_TRUE(c.takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), c.reports);
  EXPECT_TRUE(batch.Empty());
  DataPH* p = Page(first);
  EXPECT_EQ(p->status & kMarks, 0u);
  const bool kept = !c.takeBack;
  EXPECT_EQ(p->area[0], kept ? c.shift : 0);
  EXPECT_EQ(bool(p->status & kPlanePageDeleted), kept && c.remove);
  if (c.takeBack) {
    // The page as it was, byte for byte beyond the header's chain fields.
    EXPECT_EQ(std::memcmp(DAM_GetPageData(p), was.data() + kDataPHBytes, 6 * sizeof(PzbRec)), 0);
    EXPECT_EQ(p->status, reinterpret_cast<const DataPH*>(was.data())->status);
  }
  for (const TzmcReport& r : reports)
    if (!r.payload.empty()) {
      // A report with a page shows the end state: for Moved the area starts at 300000, for
      // MovedTakenBack at 0. The copied status must have lost the marks too, as it is part of the
      // payload.
      EXPECT_EQ(Reported(r).area[0], kept ? c.shift : 0) << "the plane as it stands";
      EXPECT_EQ(Reported(r).status & kMarks, 0u) << "reported with the command's marks";
    }
  // One repaint over where the plane was and where it went.
  ExpectRepaintedOver(invalidations, {100, 100});
  // The moved place is repainted for a take back as well, because the plane stood there until the
  // end. With a shift of 300000 the point is (309900, 9900), inside the square from 300000 to
  // 310000.
  if (c.shift) ExpectRepaintedOver(invalidations, {c.shift + 9900, 9900});
}

// A plane neither announced nor changed gets only its unlock. An update in mode 0 comes first if
// the plane was announced, even when it did not move (MoveRefused), or if its page changed. A
// committed delete sends a delete in place of the unlock, with the update before it only if it was
// announced. A deleted plane taken back is updated and unlocked, since it stands again.
INSTANTIATE_TEST_SUITE_P(
    Ends, EditBatchPlaneEnd,
    ::testing::Values(PlaneEndCase{"LetGo", false, 0, false, false, {"5:70", "3:0/0"}},
                      PlaneEndCase{"LetGoTakenBack", false, 0, false, true, {"5:70", "3:0/0"}},
                      PlaneEndCase{"Moved", true, 300000, false, false, {"3:70/0", "5:70", "3:0/0"}},
                      PlaneEndCase{"MoveRefused", true, 0, false, false, {"3:70/0", "5:70", "3:0/0"}},
                      PlaneEndCase{"ChangedUnannounced", false, 5000, false, false, {"3:70/0", "5:70", "3:0/0"}},
                      PlaneEndCase{"MovedTakenBack", true, 300000, false, true, {"3:70/0", "5:70", "3:0/0"}},
                      PlaneEndCase{"Deleted", false, 0, true, false, {"2:70", "3:0/0"}},
                      PlaneEndCase{"DeletedAnnounced", true, 0, true, false, {"3:70/0", "2:70", "3:0/0"}},
                      PlaneEndCase{"DeletedTakenBack", false, 0, true, true, {"3:70/0", "5:70", "3:0/0"}}),
    [](const ::testing::TestParamInfo<PlaneEndCase>& info) { return std::string(info.param.name); });

TEST_F(EditBatchPlane, APlaneWrittenOntoANewPageIsFoundByItsElementNumberAndGivenBackThere) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    PlaneEditKind& planes = batch.Kind<PlaneEditKind>();
    // Looked up anew, because the first pass leaves the plane on the bigger page and deletes the
    // one it came from.
    const int16_t serial = dam_GetPageNo(PlaneOf(70));
    ASSERT_TRUE(planes.Touch(ctx, view, serial, PlaneEditKind::Hold::kPicked));
    // A registration that outgrew the page: a bigger page, the old one gone.
    DataPH* big = dam_AppendPage(kKindPlanes, 4096, 1, 0, -1, 0, nullptr);
    ASSERT_NE(big, nullptr);
    const int16_t bigSerial = dam_GetPageNo(big);
    big->max = (4096 - int32_t(kDataPHBytes)) / 40;
    big->cnt = 6;
    // Records and area are read while the old page still exists. The status is not copied, so the
    // marks of the hold do not come along.
    std::memcpy(DAM_GetPageData(big), DAM_GetPageData(Page(serial)), 6 * sizeof(PzbRec));
    std::memcpy(big->area, Page(serial)->area, sizeof big->area);
    Shift(big, 40000);
    ASSERT_EQ(dam_DeletePage(kKindPlanes, serial), 0);
    EXPECT_EQ(planes.Page(0), Page(bigSerial));
    TZMC_TestTakeReports();

    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
    EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"3:70/0", "5:70", "3:0/0"}));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].values[0], bigSerial) << "the page it stands on";
    DataPH* now = PlaneOf(70);
    // A take back restores the contents but not the page: the plane stays on the bigger one, with
    // its left edge at 0 again.
    ASSERT_EQ(now, Page(bigSerial)) << "given back on the page it stands on";
    EXPECT_EQ(now->area[0], takeBack ? 0 : 40000);
    EXPECT_EQ(now->status & kMarks, 0u);
    // The commit kept the move, so the plane is put back to x = 0, where the take back pass
    // expects it.
    if (!takeBack) Shift(now, -40000);
  }
}

// The page is deleted outright, not just marked, so the take back has to store the plane from what
// the batch kept at the touch.
TEST_F(EditBatchPlane, APlaneWhosePageWentIsStoredAgainWhenTakenBack) {
  EditBatch batch(view);
  PlaneEditKind& planes = batch.Kind<PlaneEditKind>();
  ASSERT_TRUE(planes.Touch(ctx, view, second, PlaneEditKind::Hold::kPicked));
  ASSERT_EQ(dam_DeletePage(kKindPlanes, second), 0);
  TZMC_TestTakeReports();
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:71/0", "5:71", "3:0/0"}));
  DataPH* again = PlaneOf(71);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->area[0], 20000);
  EXPECT_EQ(again->cnt, 6);
  EXPECT_EQ(dam_Get_key_of_DataPH(again, 1), 1) << "on its level";
  EXPECT_EQ(again->status & kMarks, 0u);
}

// Follow keeps track of a plane without locking or marking it. Added takes over a plane the
// members were already told of, so a commit does not register it again.
TEST_F(EditBatchPlane, FollowedAndAddedPlanesReportOnlyWhatTheEditDid) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    PlaneEditKind& planes = batch.Kind<PlaneEditKind>();
    // A plane followed and left as it is: nothing to tell, nothing closed.
    ASSERT_TRUE(planes.Follow(ctx, second));
    EXPECT_EQ(Page(second)->status & kMarks, 0u) << "a followed plane is not marked";
    EXPECT_TRUE(TZMC_TestTakeReports().empty());
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    EXPECT_TRUE(TZMC_TestTakeReports().empty());

    // A new plane announced by its registration: the commit closes with the
    // members' redraw request; a take back deletes it.
    const int16_t added = AddSquare(60000, 0, 80);
    ASSERT_TRUE(planes.Added(ctx, added));
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    const std::vector<std::string> expected =
        takeBack ? std::vector<std::string>{"2:80", "3:0/0"} : std::vector<std::string>{"3:0/0"};
    EXPECT_EQ(Sequence(TZMC_TestTakeReports()), expected);
    EXPECT_EQ(bool(Page(added)->status & kPlanePageDeleted), takeBack);
  }
}

TEST_F(EditBatchPlane, ADeletedPlaneFollowedBackIsRegisteredAgain) {
  // The operation back of a committed delete: the members were told of the
  // delete, so the plane comes back to them registered with its page.
  Page(first)->status |= kPlanePageDeleted;
  EditBatch batch(view);
  PlaneEditKind& planes = batch.Kind<PlaneEditKind>();
  // Follow accepts a plane marked deleted, which Touch refuses. That state is the start the commit
  // compares with, so clearing the bit afterwards counts as the plane coming back.
  ASSERT_TRUE(planes.Follow(ctx, first));
  Page(first)->status &= ~kPlanePageDeleted;
  ASSERT_TRUE(batch.Commit(ctx));
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"1:70", "3:0/0"}));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0].payload.size(), size_t(kPzbReportBytes));
}

}  // namespace

// Shown repaints one step of a move while the batch stays open, and remembers the new place as the
// start of the next step.
TEST_F(EditBatchPlane, AStepShownAtOnceRepaintsFromWhereTheLastStepLeftThePlaneAndReportsNothing) {
  EditBatch batch(view);
  PlaneEditKind& planes = batch.Kind<PlaneEditKind>();
  ASSERT_TRUE(planes.Touch(ctx, view, first, PlaneEditKind::Hold::kPicked));
  TZMC_TestTakeReports();
  const size_t invalidations = port.Invalidations().size();
  // The left side of the latest repaint, whichever way round the rectangle is stored; -1 stands
  // for a repaint of the whole view.
  auto leftEdge = [&] {
    const auto& r = port.Invalidations().back().rect;
    return r ? std::min(r->left, r->right) : -1;
  };

  // A step: where the plane was and where it is now, at once.
  Shift(Page(first), 10000);
  ASSERT_TRUE(planes.Shown(ctx, view, 0));
  ExpectRepaintedOver(invalidations, {100, 100});
  ExpectLastRepaintOver({19900, 9900});
  const int stepOne = leftEdge();
  // The next step starts where this one left it.
  Shift(Page(first), 10000);
  ASSERT_TRUE(planes.Shown(ctx, view, 0));
  ExpectRepaintedOver(invalidations + 1, {10100, 100});
  ExpectLastRepaintOver({29900, 9900});
  // The second step goes from 10000 to 20000. A left edge no further right than before would mean
  // the repaint still started from where the touch found the plane.
  EXPECT_GT(leftEdge(), stepOne) << "the first place is not repainted again";
  // A refused step asks for the whole view.
  ASSERT_TRUE(planes.Shown(ctx, view, 0, true));
  ASSERT_EQ(port.Invalidations().size(), invalidations + 3);
  EXPECT_FALSE(port.Invalidations().back().rect.has_value());
  EXPECT_FALSE(planes.Shown(ctx, view, 1));
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the members hear of it at the end";

  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:70/0", "5:70", "3:0/0"}));
}

// New takes a plane the members have not been told of, unlike Added, so the commit has to register
// it and a take back has nothing to report.
TEST_F(EditBatchPlane, ANewPlaneNobodyAnnouncedIsRegisteredByTheCommitAndTakenBackUntold) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    const int16_t made = AddSquare(60000, 0, 81);
    ASSERT_TRUE(batch.Kind<PlaneEditKind>().New(ctx, made));
    EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "told at the end";
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
    EXPECT_EQ(bool(Page(made)->status & kPlanePageDeleted), takeBack);
    if (takeBack) {
      EXPECT_TRUE(reports.empty()) << "the members never heard of it";
      continue;
    }
    // As a new plane: no element number in the report, the page carries it.
    ASSERT_EQ(Sequence(reports), (std::vector<std::string>{"1:0", "3:0/0"}));
    EXPECT_EQ(reports[0].dataCode, kPageCodePlanePage);
    EXPECT_EQ(reports[0].payload, PZB_ReportPayload(Page(made))) << "the page padded to the report size";
    ExpectRepaintedOver(invalidations, {65000, 5000});
  }
}

// Told declares the changes made so far as known to the members, so the end sends neither update
// nor delete for them. The lock from the touch still has to be released, except for a deleted
// plane.
TEST_F(EditBatchPlane, APlaneAVoidRunToldOfEndsWithItsUnlockOrNothingOnceDeleted) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "replaced" : "standing");
    EditBatch batch(view);
    PlaneEditKind& planes = batch.Kind<PlaneEditKind>();
    const int16_t serial = AddSquare(60000, 0, 82);
    ASSERT_TRUE(planes.Touch(ctx, view, serial, PlaneEditKind::Hold::kPickedInView));
    TZMC_TestTakeReports();
    // The run changes the plane and tells the members itself.
    Shift(Page(serial), 100);
    if (deleted) Page(serial)->status |= kPlanePageDeleted;
    planes.Told(0);
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(batch.Commit(ctx));
    const std::vector<std::string> expected =
        deleted ? std::vector<std::string>{"3:0/0"} : std::vector<std::string>{"5:82", "3:0/0"};
    EXPECT_EQ(Sequence(TZMC_TestTakeReports()), expected) << "no update, no unlock after a delete";
    EXPECT_EQ(Page(serial)->status & kMarks, 0u);
    // The plane moved from 60000 to 60100, so x = 60050 lies in the strip it left: the repaint has
    // to include the old place.
    ExpectRepaintedOver(invalidations, {60050, 5000});
  }
  // Followed and told, as a run's take back is: repainted, nothing told.
  EditBatch back(view);
  // Follow sent no lock, so there is no unlock, and not even a redraw request.
  ASSERT_TRUE(back.Kind<PlaneEditKind>().Follow(ctx, first));
  back.Kind<PlaneEditKind>().Told(0);
  ASSERT_TRUE(back.Commit(ctx));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}
