// The mirror copy's geometry and groups: the axis from two points, each
// kind's mirror image as a new element, the work-area failure, and the
// groups of a selection taken back with their elements reported unlocked.
#include "editor/artwork/mirror_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/planes/plane_record.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_via_search.h"
#include "tests/editor/artwork/copy_take_back.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

using tolva::test::SelEngineFixture;

struct MirrorCopy : SelEngineFixture {
  // Finds copies by their new-copy mark alone and does not test for deletion. Loops that expect
  // one copy per turn therefore clear the marks after taking the copies back.
  template <typename K>
  std::vector<typename K::Rec*> Copies() {
    std::vector<typename K::Rec*> out;
    for (auto* r : All<K>())
      if (r->status & kCopyNewMark) out.push_back(r);
    return out;
  }
  // A plane is a whole page, so its mark sits in the page status and not in a record. Returns the
  // first marked page, or null if there is none.
  DataPH* PlaneCopy() {
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      if (dam_Get_status_of_DataPH(p) & kCopyNewMark) return p;
    return nullptr;
  }
  static constexpr MirAxis kYAxis{0, 0, true};    // x = 0
};

// The axis is vertical only when the y distance is strictly larger than the x distance, whatever
// the signs: (7, 3) to (7, -100) is vertical, and the tie (10, 10) is horizontal.
TEST(MirAxisFromLine, TheAxisPassesTheFirstPointAndFollowsTheSteeperSide) {
  struct Case {
    int32_t x1, y1, x2, y2;
    bool vertical;
  } cases[] = {
      {0, 0, 10, 10, false},  // 45 degrees: horizontal
      {0, 0, 5, 10, true},    {0, 0, 10, 5, false}, {7, 3, 7, -100, true}, {7, 3, -100, 3, false},
  };
  for (const Case& c : cases) {
    const MirAxis a = MirAxisFromLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(a.vertical, c.vertical) << c.x2 << "," << c.y2;
    EXPECT_EQ(a.x, c.x1);
    EXPECT_EQ(a.y, c.y1);
  }
  // A vertical axis changes only x, here 2 * 10 - 3 = 17. The horizontal one below changes only y,
  // 2 * -1 - 4 = -6.
  const FmtXY p = MirrorPoint(3, 4, {10, 0, true});
  EXPECT_EQ(p.x, 17);
  EXPECT_EQ(p.y, 4);
  EXPECT_EQ(MirrorPoint(3, 4, {0, -1, false}).y, -6);
}

// The start maps to the start and the end to the end, so the stored dx must turn its sign as well:
// -3 - (-1) = -2.
TEST_F(MirrorCopy, ALineIsMirroredEndForEndAsANewElement) {
  const int32_t line = Line(1, 1, 2, 3, 4);
  // The pass copies what carries the selection mark, so setting it by hand takes the place of a
  // box.
  LineRec(line).status |= kCopySelMark;
  TZMC_TestTakeReports();
  // Of the four kind switches the first is for vias and the second for lines.
  ASSERT_EQ(MirCopyAll(ctx, nullptr, 0, 1, 0, 0, kYAxis), 0);
  const std::vector<QNFigRec*> c = Copies<FigLineKind>();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0]->u.ends.x1, -1);
  EXPECT_EQ(c[0]->u.ends.y1, 2);
  EXPECT_EQ(c[0]->u.ends.x2, -3);
  EXPECT_EQ(c[0]->u.ends.y2, 4);
  EXPECT_EQ(c[0]->p.d.dx, -2);
  EXPECT_NE(c[0]->elementNo, line);
  EXPECT_EQ(LevelOfLine(c[0]->elementNo), 1);
  const auto reps = TZMC_TestTakeReports();
  EXPECT_TRUE(std::any_of(reps.begin(), reps.end(), [](const TzmcReport& r) { return r.operation == kTzmcRegister; }));
}

// A line's tapers follow its mirror copy: mirrored, on the copy under new
// element numbers, each registered with the copy's number, the first
// telling the members to empty the copy's link.
TEST_F(MirrorCopy, ALinesTapersFollowItsCopyMirrored) {
  const int32_t line = Line(1, 1, 2, 3, 4);
  // ax and padX differ between the two tapers (1 and 2, 5 and 6), so a swapped order on the copy
  // would show.
  for (int32_t i = 0; i < 2; ++i) {
    FigTaperRec t{};
    t.size = kFigTaperBytes;
    t.kind = 14;
    t.level = 1;
    t.status = i ? kFigTaperAtSecond : kFigTaperAtFirst;
    t.lineForm = kFigTaperStraight;
    t.ax = 1 + i, t.ay = 2, t.bx = 3, t.by = 4, t.padX = 5 + i, t.padY = 6;
    t.elementNo = 900 + i;
    // Registering through the line's own taperPage is what ties the tapers to the source line.
    ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &LineRec(line).taperPage), nullptr);
  }
  LineRec(line).status |= kCopySelMark;
  TZMC_TestTakeReports();
  ASSERT_EQ(MirCopyAll(ctx, nullptr, 0, 1, 0, 0, kYAxis), 0);
  const std::vector<QNFigRec*> c = Copies<FigLineKind>();
  ASSERT_EQ(c.size(), 1u);
  int32_t n = 0;
  void* page = drcLineTaperData(ctx, *c[0], &n);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(n, 2);
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < n; ++i) {
    const FigTaperRec* t = FigTaperPageRecord(page, i);
    EXPECT_EQ(t->ax, -(1 + i));
    // The pad offset is mirrored like a point: about a vertical axis padX changes sign and padY
    // stays.
    EXPECT_EQ(t->padX, -(5 + i));
    EXPECT_EQ(t->padY, 6);
    EXPECT_NE(t->elementNo, 900 + i);
    numbers.push_back(t->elementNo);
  }
  // The report's element number is that of the line copy; the taper's own new number travels in
  // the payload.
  std::vector<std::pair<int32_t, int32_t>> registered;  // the copy's number, the first flag
  std::vector<int32_t> sent;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcRegister && r.dataCode == kPageCodeFigTaper) {
      registered.emplace_back(r.elementNo, r.values[0]);
      FigTaperRec t{};
      // The size is checked before the payload is copied into a record, since a shorter one would
      // be read past its end.
      ASSERT_EQ(r.payload.size(), sizeof t);
      std::memcpy(&t, r.payload.data(), sizeof t);
      sent.push_back(t.elementNo);
    }
  EXPECT_EQ(registered, (std::vector<std::pair<int32_t, int32_t>>{{c[0]->elementNo, 1}, {c[0]->elementNo, 0}}));
  // The tapers are sent in the order in which they lie on the copy's page.
  EXPECT_EQ(sent, numbers);
}

// A mirror image turns the other way, and exchanging the ends turns it back, so the kind can stay.
// The quarter from (3000, 0) to (2000, 1000) becomes one from (-2000, 1000) to (-3000, 0), which
// is again counterclockwise about (-2000, 0).
TEST_F(MirrorCopy, AnArcRunsFromTheMirroredEndToTheMirroredStartAndKeepsItsKind) {
  for (int16_t kind : {kFigKindArcCcw, kFigKindArcCw}) {
    // The source is a local record and not part of the design, so the marked copy is the only arc
    // each turn finds.
    QNFigRec arc{};
    arc.kind = kind;
    arc.tableNo = 1;
    arc.length = 1000;
    arc.p.centre.x = 2000, arc.p.centre.y = 0;
    arc.u.ends = {3000, 0, 2000, 1000};  // A, B
    arc.status = kFigArcTaperAtStart;
    ASSERT_EQ(MirCopyLine(ctx, 1, arc, kYAxis), 1);
    const std::vector<QNFigRec*> c = Copies<FigLineKind>();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]->kind, kind);
    EXPECT_EQ(c[0]->length, 1000);
    EXPECT_EQ(c[0]->p.centre.x, -2000);
    EXPECT_EQ(c[0]->u.ends.x1, -2000) << "starts at B'";
    EXPECT_EQ(c[0]->u.ends.y1, 1000);
    EXPECT_EQ(c[0]->u.ends.x2, -3000) << "ends at A'";
    EXPECT_EQ(c[0]->status & (kFigArcTaperAtStart | kFigArcTaperAtEnd), kFigArcTaperAtEnd)
        << "the taper mark goes with its end";
    // Both steps are needed before the next kind: the copy is deleted, then the marks are cleared
    // so that Copies does not count it again.
    TakeCopiesBack(ctx);
    CopyMarkClearAll(2);
  }
}

// A vertical axis negates the angle and a horizontal one takes it from 180000, both up to a full
// turn of 360000. The result is not brought into one range: 270000 gives 270000, but 200000 gives
// -20000.
TEST_F(MirrorCopy, ATextsAngleAndMirrorFlagFollowTheAxis) {
  struct Case {
    int32_t angle;
    bool vertical;
    int32_t want;
  } cases[] = {
      {0, true, 0},          {30000, true, 330000}, {180000, true, 180000}, {0, false, 180000},
      {90000, false, 90000}, {270000, false, 270000}, {200000, false, -20000}, {-20000, true, 20000},
  };
  for (const Case& c : cases) {
    TextRec t = TextRecOf(Text(1, 100, 0, 400, 100));
    // The angle lies above the low 8 bits. Assigning the whole word also clears the mirror flag in
    // bit 0, so the inverted flag must read 1. The check below shifts a signed value so that
    // negative angles survive.
    t.flags = static_cast<uint32_t>(c.angle) << 8;
    ASSERT_EQ(MirCopyText(1, t, {0, 0, c.vertical}), 1);
    const std::vector<TextRec*> copies = Copies<TextMarkKind>();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(copies[0]->flags) >> 8, c.want) << c.angle << (c.vertical ? " |" : " -");
    EXPECT_EQ(copies[0]->flags & 1u, 1u) << "the mirror flag is inverted";
    EXPECT_EQ(copies[0]->x, c.vertical ? -100 : 100);
    TakeCopiesBack(ctx);
    CopyMarkClearAll(2);
  }
}

// The points keep their order, so unlike a line's arc, which exchanges its ends, a plane's arc has
// to change its kind.
TEST_F(MirrorCopy, APlanesArcsTurnTheOtherWayAndItsCentresMustStayInside) {
  using plane_test::Contour;
  DataPH* src = plane_test::BuildPlanePage(
      {Contour{kPzbOutlineHead, 1000, 0,
               {{kPzbStartPoint, 0, 0}, {kPzbPoint, 1000, 0}, {kPzbArcCcw, 500, 500}, {kPzbPoint, 0, 0}}}},
      1, 1);
  ASSERT_EQ(MirCopyPlane(dam_GetPageNo(src), kYAxis), 1);
  DataPH* copy = PlaneCopy();
  ASSERT_NE(copy, nullptr);
  // r[0] is the contour head with the origin, and the points follow in the order given above, so
  // r[3] is the arc.
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(copy));
  EXPECT_EQ(r[0].head.ox, -1000);
  EXPECT_EQ(r[2].pt.x, -1000) << "relative to the mirrored origin";
  EXPECT_EQ(r[3].pt.kind, kPzbArcCw);
  EXPECT_NE(PzbElementNo(copy), PzbElementNo(src));
  // An arc centre is held inside too: mirrored about x = 1 the centre at
  // -149,999,999 lands one past the limit though every vertex fits.
  DataPH* far = plane_test::BuildPlanePage(
      {Contour{kPzbOutlineHead, 0, 0,
               {{kPzbStartPoint, 149999000, 0}, {kPzbPoint, 149999000, 10}, {kPzbArcCw, -149999999, 5},
                {kPzbPoint, 149999000, 0}}}},
      1, 1);
  // The area covers the vertices only and leaves out the far arc centre, so it cannot by itself
  // show that the centre would go outside.
  dam_Set_area_of_DataPH(far, 149999000, 0, 149999000, 10, nullptr);
  // About x = 0 the centre lands at 149,999,999, just inside, and the copy succeeds; about x = 1
  // it lands at 150,000,001 and the result is 0.
  EXPECT_EQ(MirCopyPlane(dam_GetPageNo(far), kYAxis), 1);
  EXPECT_EQ(MirCopyPlane(dam_GetPageNo(far), {1, 0, true}), 0);
}

// Mirrored about x = 1,000 a via at -149,997,999 lands at 149,999,999: its
// centre is inside, its half pad of 500 crosses the limit.
TEST_F(MirrorCopy, AViaWhosePadCrossesTheLimitFailsThePassAndItsUndoNamesTheCopies) {
  const int32_t inside = ViaAt(5, 0, 0);
  const int32_t edge = ViaAt(5, -149997999, 0);
  ViaRec(inside).status |= kCopySelMark;
  ViaRec(edge).status |= kCopySelMark;
  TZMC_TestTakeReports();
  // The via at 0 is copied to x = 2000 before the other one fails. A failed pass returns -1 and
  // leaves that copy in the design, so the caller has to take it back.
  EXPECT_EQ(MirCopyAll(ctx, nullptr, 1, 0, 0, 0, {1000, 0, true}), -1);
  // The new number stands in the report itself or, when that is 0, in the record sent as payload.
  std::vector<int32_t> made;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcRegister)
      made.push_back(r.elementNo ? r.elementNo : reinterpret_cast<const QNFigRec*>(r.payload.data())->elementNo);
  ASSERT_EQ(made.size(), 1u);
  TakeCopiesBack(ctx);
  std::vector<int32_t> deleted;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcDelete) deleted.push_back(r.elementNo);
  // The other members must be told to delete exactly the elements they were told to register.
  EXPECT_EQ(deleted, made);
  EXPECT_FALSE(ViaRec(inside).status & kFigDeleted);
}

// Each selecting call returns how many elements it took and writes the group number into work. The
// group is later released by that number, one kind at a time.
TEST_F(MirrorCopy, GroupsAreNumberedAndTakenBackLastFirstEachReportedUnlocked) {
  const int32_t v1 = ViaAt(5, 0, 0), l1 = Line(1, 0, 100, 500, 100);
  const int32_t v2 = ViaAt(5, 10000, 0), t2 = Text(1, 10000, 100, 400, 100);
  const int32_t p2 = Plane(1, {{10000, 1000}, {11000, 1000}, {11000, 2000}});
  EXPECT_EQ(MirSelBoxVia(ctx, -1000, -1000, 1000, 1000, kCopySelMark, 1), 1);
  EXPECT_EQ(MirSelBoxLine(ctx, -1000, -1000, 1000, 1000, kCopySelMark, 1), 1);
  CopyMarkSetAll(ctx, nullptr, 2);
  // The second box covers both groups' places: only the new ones join it.
  EXPECT_EQ(MirSelBoxVia(ctx, -1000, -1000, 12000, 3000, kCopySelMark, 2), 1);
  // The only line lies in this box too, but it already belongs to group 1, so nothing is taken.
  EXPECT_EQ(MirSelBoxLine(ctx, -1000, -1000, 12000, 3000, kCopySelMark, 2), 0);
  EXPECT_EQ(MirSelBoxText(-1000, -1000, 12000, 3000, kCopySelMark, 2), 1);
  EXPECT_EQ(MirSelBoxPlane(-1000, -1000, 12000, 3000, kCopySelMark, 2), 1);
  CopyMarkSetAll(ctx, nullptr, 2);
  EXPECT_EQ(ViaRec(v1).work, 1);
  EXPECT_EQ(ViaRec(v2).work, 2);
  EXPECT_EQ(TextRecOf(t2).work, 2);
  // Only the unlock reports of the release are wanted, so those from selecting are dropped.
  TZMC_TestTakeReports();

  MirUnselectGroupText(2);
  MirUnselectGroupLine(ctx, 2);
  MirUnselectGroupPlane(2);
  MirUnselectGroupVia(2);
  std::vector<int32_t> unlocked;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcUnlock) unlocked.push_back(r.elementNo);
  // The release runs kind by kind, so both lists are sorted and only their members are compared.
  std::sort(unlocked.begin(), unlocked.end());
  std::vector<int32_t> want{v2, t2, p2};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(unlocked, want);
  EXPECT_EQ(ViaRec(v2).status & (kCopySelMark | kMarkHighlighted), 0u);
  // A plane's highlight is a different flag, kPzbHighlighted, kept in the page status.
  EXPECT_EQ(dam_Get_status_of_DataPH(PlanePage(p2)) & (kCopySelMark | kPzbHighlighted), 0u);
  EXPECT_TRUE(ViaRec(v1).status & kCopySelMark) << "the first group stays";
  EXPECT_TRUE(LineRec(l1).status & kMarkHighlighted);
}

// The locked via inside the polygon is taken like any other and gets group 3; the one outside
// keeps 0.
TEST_F(MirrorCopy, APolygonMarksOneGroupWithoutLockTests) {
  const int32_t locked = ViaAt(5, 500, 500, kViaLocked);
  const int32_t out = ViaAt(5, 5000, 500);
  // Adding a point may hand back a different list, so the pointer is replaced each time; starting
  // from null creates the list.
  RubberList* list = nullptr;
  for (FmtXY p : {FmtXY{0, 0}, FmtXY{1000, 0}, FmtXY{1000, 1000}, FmtXY{0, 1000}})
    ASSERT_NE(list = SelPolyPointAdd(list, p.x, p.y), nullptr);
  EXPECT_EQ(MirPolySelect(ctx, &list, 1, 1, 1, 1, 3), 1);
  EXPECT_EQ(ViaRec(locked).work, 3);
  EXPECT_EQ(ViaRec(out).work, 0);
  // The list still belongs to the caller after the selection and is freed here.
  MemFree(nullptr, list, "SelPolyPointAdd");
}

// After one point the list holds a move and the cursor step. The first append puts a fixed line in
// the cursor's place, so the count stays 2; the next append finds no cursor step and grows the
// list to 3.
TEST(CopyPolyPointAppend, TheAxisLineIsFixedWithoutTheCursorStep) {
  RubberList* list = SelPolyPointAdd(nullptr, 10, 20);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list = CopyPolyPointAppend(list, 10, 90), nullptr);
  ASSERT_EQ(list->stepCount, 2);
  RubberStep s[2];
  std::memcpy(s, RubberListSteps(list), sizeof s);
  EXPECT_EQ(s[0].kind, RUBBER_MOVE);
  EXPECT_EQ(s[1].kind, RUBBER_LINE);
  EXPECT_EQ(s[1].y, 90);
  ASSERT_NE(list = CopyPolyPointAppend(list, 50, 90), nullptr);
  EXPECT_EQ(list->stepCount, 3) << "a fixed figure grows by a line-to";
  MemFree(nullptr, list, "CopyPolyPointAppend");
}

}  // namespace
