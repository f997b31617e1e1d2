// The rotated copies of the fan and mirror copies: where each kind's copies
// land, their own element numbers and reports, the work-area failures that
// fail a whole pass, and the undo of what a pass made.
#include "editor/artwork/rot_copy_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/page_store_internal.h"
#include "editor/common/sel_polygon.h"
#include "tests/editor/artwork/copy_take_back.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::SelEngineFixture;

// The tests mark sources as selected by writing their status bits, run a rotate-copy pass, then
// look at the result from two sides: the stored records that carry the new-copy mark, and the
// reports the pass sent out. Taking the reports empties the queue, so a test takes them once
// before the pass to drop what its own setup produced. RotCopyAll answers 0 or -1 for a whole
// pass, while the calls for one element answer 1 for success and 0 for failure. TakeCopiesBack is
// then run after a pass to check that deletions reach the copies and not their sources.
struct RotCopy : SelEngineFixture {
  // The element numbers of the reports of one operation; a figure or text
  // registration names its element in the record it carries.
  static std::vector<int32_t> Numbers(const std::vector<TzmcReport>& reports, int op) {
    std::vector<int32_t> out;
    for (const TzmcReport& r : reports) {
      if (r.operation != op) continue;
      // A report with elementNo 0 is looked up through its payload, whose size tells which record
      // it holds, so this works only while QNFigRec and TextRec differ in size. If neither size
      // fits, 0 is still added, which keeps the result's length equal to the number of matching
      // reports.
      int32_t no = r.elementNo;
      if (!no && r.payload.size() == sizeof(QNFigRec))
        no = reinterpret_cast<const QNFigRec*>(r.payload.data())->elementNo;
      if (!no && r.payload.size() == sizeof(TextRec))
        no = reinterpret_cast<const TextRec*>(r.payload.data())->elementNo;
      out.push_back(no);
    }
    return out;
  }
  // Goes by the new-copy mark alone. A copy that was taken back is flagged deleted but keeps the
  // mark, so it is still listed here; the undo tests depend on that.
  template <typename K>
  std::vector<typename K::Rec*> Copies() {
    std::vector<typename K::Rec*> out;
    for (auto* r : All<K>())
      if (r->status & kCopyNewMark) out.push_back(r);
    return out;
  }
  // A plane is a page of its own with the mark in the page header, so this walks pages instead of
  // records. Passing a null page starts the walk and a null result ends it.
  std::vector<DataPH*> PlaneCopies() {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      if (dam_Get_status_of_DataPH(p) & kCopyNewMark) out.push_back(p);
    return out;
  }
  // Steps are in thousandths of a degree, so 90000 is 90 degrees. RotCopyPoint differs and takes
  // whole degrees as a double.
  static constexpr int32_t kQuarter = 90000;
};

// The offset from the centre is turned and the centre added back: (150, 50) about (50, 50) has
// offset (100, 0), which a quarter turn makes (0, 100), giving (50, 150). A turn of 0 must return
// the point unchanged.
TEST(RotCopyPoint, TurnsCounterClockwiseAboutTheCentre) {
  struct Case {
    int32_t x, y, cx, cy;
    double deg;
    FmtXY want;
  } cases[] = {
      {100, 0, 0, 0, 90, {0, 100}},   {100, 0, 0, 0, 180, {-100, 0}}, {100, 0, 0, 0, 270, {0, -100}},
      {150, 50, 50, 50, 90, {50, 150}}, {7, -3, 2, 2, 0, {7, -3}},
  };
  for (const Case& c : cases) {
    const FmtXY p = RotCopyPoint(c.x, c.y, c.cx, c.cy, c.deg);
    EXPECT_EQ(p.x, c.want.x) << c.deg;
    EXPECT_EQ(p.y, c.want.y) << c.deg;
  }
}

TEST_F(RotCopy, EveryKindIsCopiedAtEachQuarterTurnFromTheSourceWithItsOwnNumber) {
  const int32_t line = Line(1, 1000, 0, 2000, 0);
  const int32_t via = ViaAt(5, 3000, 0);
  const int32_t text = Text(2, 1000, 1000, 400, 100);
  const int32_t plane = Plane(1, {{5000, 0}, {6000, 0}, {6000, 1000}, {5000, 1000}});
  LineRec(line).status |= kCopySelMark;
  ViaRec(via).status |= kCopySelMark;
  TextRecOf(text).status |= kCopySelMark;
  PlanePage(plane)->status |= kCopySelMark;
  TZMC_TestTakeReports();

  // The five flags choose the kinds, with texts, planes and parts as the third, fourth and fifth;
  // then come the centre, the step and the number of copies. Four sources with three copies each
  // make the 12 registrations expected below.
  ASSERT_EQ(RotCopyAll(ctx, nullptr, 1, 1, 1, 1, 0, 0, 0, kQuarter, 3), 0);

  // Copy n is the source turned by n steps. The line's start (1000, 0) goes to (0, 1000), (-1000,
  // 0) and (0, -1000), and the vectors also fix the order in which the copies are found.
  std::vector<std::pair<int32_t, int32_t>> starts, vias, origins;
  for (QNFigRec* r : Copies<FigLineKind>()) starts.push_back({r->u.ends.x1, r->u.ends.y1});
  for (QNFigRec* r : Copies<FigViaKind>()) vias.push_back({r->p.pos.x, r->p.pos.y});
  for (TextRec* t : Copies<TextMarkKind>()) origins.push_back({t->x, t->y});
  using V = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(starts, (V{{0, 1000}, {-1000, 0}, {0, -1000}}));
  EXPECT_EQ(vias, (V{{0, 3000}, {-3000, 0}, {0, -3000}}));
  EXPECT_EQ(origins, (V{{-1000, 1000}, {-1000, -1000}, {1000, -1000}}));
  // The stored length and dx must agree with the turned ends. The first copy runs from (0, 1000)
  // to (0, 2000), so its dx is 0 although the source's ends are 1000 apart in x.
  for (QNFigRec* r : Copies<FigLineKind>()) {
    EXPECT_EQ(r->length, 1000);
    EXPECT_EQ(r->u.ends.x2 - r->u.ends.x1, r->p.d.dx);
  }
  const std::vector<DataPH*> planes = PlaneCopies();
  ASSERT_EQ(planes.size(), 3u) << "copies are never copied again in the same pass";
  // A set is compared here, so the order in which the plane pages are walked does not matter.
  std::set<std::pair<int32_t, int32_t>> firstVertices;
  for (DataPH* p : planes) firstVertices.insert({PzbVertices(p)[0].x, PzbVertices(p)[0].y});
  EXPECT_EQ(firstVertices, (std::set<std::pair<int32_t, int32_t>>{{0, 5000}, {-5000, 0}, {0, -5000}}));

  // Every copy is registered under a number of its own, never a source's.
  const std::vector<int32_t> registered = Numbers(TZMC_TestTakeReports(), kTzmcRegister);
  EXPECT_EQ(registered.size(), 12u);
  std::set<int32_t> distinct(registered.begin(), registered.end());
  EXPECT_EQ(distinct.size(), registered.size());
  for (int32_t source : {line, via, text, plane}) EXPECT_EQ(distinct.count(source), 0u) << source;
  // Collects the numbers held by the stored copies. Equality with the reported set shows that no
  // copy went unreported and that no report names a number missing from the store.
  std::set<int32_t> stored;
  for (QNFigRec* r : Copies<FigLineKind>()) stored.insert(r->elementNo);
  for (QNFigRec* r : Copies<FigViaKind>()) stored.insert(r->elementNo);
  for (TextRec* t : Copies<TextMarkKind>()) stored.insert(t->elementNo);
  for (DataPH* p : planes) stored.insert(PzbElementNo(p));
  EXPECT_EQ(stored, distinct);

  // Copies carry the new-copy mark only, released; the sources keep theirs.
  for (QNFigRec* r : Copies<FigLineKind>()) EXPECT_EQ(r->status & 0xFF, kCopyNewMark);
  for (DataPH* p : planes)
    EXPECT_EQ(dam_Get_status_of_DataPH(p) & (kCopySelMark | kPzbSelected | kPzbHighlighted), 0u);
  EXPECT_EQ(LineRec(line).status & 0xFF, kCopySelMark);
}

TEST_F(RotCopy, AnArcKeepsItsKindAndRadiusWithItsCentreTurned) {
  // A quarter arc of radius 1000 about (2000, 0). Half a turn about the origin negates both
  // coordinates, so the end (2000, 1000) lands at (-2000, -1000). Rotation does not mirror, hence
  // the counterclockwise kind has to survive.
  QNFigRec arc{};
  arc.kind = kFigKindArcCcw;
  arc.tableNo = 1;
  arc.length = 1000;
  arc.p.centre.x = 2000, arc.p.centre.y = 0;
  arc.u.ends = {3000, 0, 2000, 1000};
  DataPH* page = nullptr;
  ASSERT_NE(PDL_InsertNewData(1, &arc, &page), nullptr);
  ASSERT_EQ(RotCopyLine(ctx, 1, arc, 0, 0, 180000, 1, 0), 1);
  const std::vector<QNFigRec*> copies = Copies<FigLineKind>();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->kind, kFigKindArcCcw);
  EXPECT_EQ(copies[0]->length, 1000);
  EXPECT_EQ(copies[0]->p.centre.x, -2000);
  EXPECT_EQ(copies[0]->u.ends.x1, -3000);
  EXPECT_EQ(copies[0]->u.ends.y2, -1000);
}

TEST_F(RotCopy, ATextAngleTurnsByTheStepAndWrapsWithItsLowByteKept) {
  struct Case {
    // Angles wrap at a full turn only: 350000 + 20000 = 370000 becomes 10000, but -20000 + 10000
    // stays -10000 and is not turned into 350000.
    int32_t angle, step, want;
  } cases[] = {{-20000, 30000, 10000}, {350000, 20000, 10000}, {-20000, 10000, -10000}, {0, 90000, 90000}};
  for (const Case& c : cases) {
    TextRec t = TextRecOf(Text(1, 0, 0, 100, 10));
    // The angle is a signed value in the upper 24 bits of flags. The low byte gets a recognisable
    // pattern so that a carry or a lost bit from the angle sum would show.
    t.flags = (static_cast<uint32_t>(c.angle) << 8) | 0x5Au;
    ASSERT_EQ(RotCopyText(1, t, 0, 0, c.step, 1), 1);
    std::vector<TextRec*> copies = Copies<TextMarkKind>();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(copies[0]->flags) >> 8, c.want) << c.angle << " + " << c.step;
    EXPECT_EQ(copies[0]->flags & 0xFFu, 0x5Au);
    TakeCopiesBack(ctx);
    // Mode 2 takes the new-copy mark off. Without it the deleted copy would still be listed by
    // Copies, and the next case would find two.
    CopyMarkClearAll(2);
  }
}

// About (1, 0) a quarter turn sends (x, y) to (1 - y, x - 1): a point at
// y = -150,000,000 lands at x = 150,000,001, one past the work area.
TEST_F(RotCopy, ACopyLeavingTheWorkAreaFailsThePassAndTheUndoDeletesWhatItMade) {
  const int32_t via = ViaAt(5, 0, 0);
  const int32_t line = Line(1, 0, 0, 0, -150000000);
  ViaRec(via).status |= kCopySelMark;
  LineRec(line).status |= kCopySelMark;
  TZMC_TestTakeReports();
  // The via at the origin lands at (1, -1), inside the work area, and is stored before the line is
  // tried. The failed pass leaves that copy in place, so removing it is up to the caller.
  EXPECT_EQ(RotCopyAll(ctx, nullptr, 1, 1, 0, 0, 0, 1, 0, kQuarter, 1), -1);
  const std::vector<int32_t> made = Numbers(TZMC_TestTakeReports(), kTzmcRegister);
  ASSERT_EQ(made.size(), 1u) << "the via was copied before the line failed";

  TakeCopiesBack(ctx);
  EXPECT_EQ(Numbers(TZMC_TestTakeReports(), kTzmcDelete), made) << "deletions name the copies, never the sources";
  EXPECT_TRUE(FigIsDeleted(*Copies<FigViaKind>().at(0)));
  EXPECT_FALSE(FigIsDeleted(ViaRec(via)));
  EXPECT_FALSE(FigIsDeleted(LineRec(line)));
}

TEST_F(RotCopy, TakingBackAPlaneCopyReportsTheCopysNumberAndLeavesTheSourceAlone) {
  const int32_t plane = Plane(1, {{0, 0}, {100, 0}, {100, 100}});
  // Its origin (0, -150000000) turns to (150000001, -1). Planes are copied before parts, so the
  // plane's copy already exists when the part fails.
  const int32_t part = Part(0, -150000000, 10, 10);  // lands one past the limit
  PlanePage(plane)->status |= kCopySelMark;
  PartRec(part).head |= kCopySelMark;
  TZMC_TestTakeReports();
  EXPECT_EQ(RotCopyAll(ctx, nullptr, 0, 0, 0, 1, 1, 1, 0, kQuarter, 1), -1);
  const std::vector<int32_t> made = Numbers(TZMC_TestTakeReports(), kTzmcRegister);
  ASSERT_EQ(made.size(), 1u);
  TakeCopiesBack(ctx);
  EXPECT_EQ(Numbers(TZMC_TestTakeReports(), kTzmcDelete), made);
  EXPECT_FALSE(PlanePage(plane)->status & kPlanePageDeleted);
  EXPECT_TRUE(PlanePage(made[0])->status & kPlanePageDeleted);
}

// The take back deletes what the pass stored, each text copy reported once;
// asked again (a back after a failed pass) it tells nothing more.
TEST_F(RotCopy, TakingBackTextCopiesReportsEachCopyDeletedOnceAndLeavesTheSourceAlone) {
  const int32_t text = Text(2, 1000, 1000, 400, 100);
  TextRecOf(text).status |= kCopySelMark;
  TZMC_TestTakeReports();
  ASSERT_EQ(RotCopyAll(ctx, nullptr, 0, 0, 1, 0, 0, 0, 0, kQuarter, 2), 0);
  // The numbers are kept from the registrations so that the deletions can be compared with them,
  // in the same order.
  const std::vector<int32_t> made = Numbers(TZMC_TestTakeReports(), kTzmcRegister);
  ASSERT_EQ(made.size(), 2u);

  TakeCopiesBack(ctx);
  EXPECT_EQ(Numbers(TZMC_TestTakeReports(), kTzmcDelete), made);
  for (TextRec* t : Copies<TextMarkKind>()) EXPECT_TRUE(t->status & kTextDeleted) << t->elementNo;
  EXPECT_FALSE(TextRecOf(text).status & kTextDeleted);

  TakeCopiesBack(ctx);
  EXPECT_TRUE(Numbers(TZMC_TestTakeReports(), kTzmcDelete).empty()) << "a deleted copy is not deleted again";
}

TEST_F(RotCopy, AViaFailsWhenItsHalfPadCrossesTheLimitThoughItsCentreIsInside) {
  // The half pad is 500. The first via's centre lands at 149,999,001 and its edge stays within
  // 150,000,000; the second's edge would reach 150,000,301.
  const QNFigRec near = ViaRec(ViaAt(5, 0, -149999000));  // pad edge at 149,999,501
  const QNFigRec over = ViaRec(ViaAt(5, 0, -149999800));  // centre 149,999,801, edge past
  EXPECT_EQ(RotCopyVia(ctx, near, 1, 0, kQuarter, 1), 1);
  EXPECT_EQ(RotCopyVia(ctx, over, 1, 0, kQuarter, 1), 0);
}

TEST_F(RotCopy, PlaneCopiesLeavingTheWorkAreaFailAndAPlaneCopyIsNotCopiedAgain) {
  const int32_t plane = Plane(1, {{0, 0}, {1000, 0}, {1000, -150000000}});
  PlanePage(plane)->status |= kCopySelMark;
  EXPECT_EQ(RotCopyAll(ctx, nullptr, 0, 0, 0, 1, 0, 1, 0, kQuarter, 1), -1);
  // The count is still 1, so a plane that fails must not leave a partly built page behind.
  EXPECT_EQ(PlaneCount(), 1);
  const int32_t small = Plane(2, {{0, 0}, {100, 0}, {100, 100}});
  // This call takes the page number, not the element number, and needs no selection mark. Two
  // copies at 120 and 240 degrees join the two source planes, which makes 4.
  EXPECT_EQ(RotCopyPlane(dam_GetPageNo(PlanePage(small)), 0, 0, 120000, 2), 1);
  EXPECT_EQ(PlaneCount(), 4);
  EXPECT_EQ(dam_Get_key_of_DataPH(PlaneCopies().at(0), 1), 2) << "the copy stays on its source's level";
}

TEST_F(RotCopy, APartCopyIsTurnedWithItsPinsAndTakesNewNumbers) {
  const int32_t part = Part(1000, 0, 200, 100);
  PartRec(part).head |= kCopySelMark;
  // Packed like a text's flags: the angle, 350 degrees here, sits above a low byte that the copy
  // must carry over unchanged.
  PartRec(part).placement = (350000u << 8) | 0x3u;
  std::strcpy(PartRec(part).assignName, "U1");
  const int32_t sourcePin = static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(PartPage(part))))->elementNo;
  TZMC_TestTakeReports();
  ASSERT_EQ(RotCopyAll(ctx, nullptr, 0, 0, 0, 0, 1, 0, 0, kQuarter, 1), 0);
  const std::vector<int32_t> registered = Numbers(TZMC_TestTakeReports(), kTzmcRegister);
  // The pins get numbers of their own but no registration of their own; the part's single report
  // is the only one.
  ASSERT_EQ(registered.size(), 1u);
  ASSERT_NE(registered[0], part);
  const SymbolRec& c = PartRec(registered[0]);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 1000);
  EXPECT_EQ(c.body[2], 0) << "the second corner (1200, 0) turns to (0, 1200)";
  EXPECT_EQ(c.body[3], 1200);
  EXPECT_EQ(static_cast<int32_t>(c.placement) >> 8, 80000) << "350 + 90 wraps to 80";
  EXPECT_EQ(c.placement & 0xFFu, 0x3u);
  EXPECT_EQ(c.assignName[0], '\0');
  EXPECT_EQ(c.head & 0xFFu, kCopyNewMark);
  const QNFigRec& pin = *static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(PartPage(registered[0]))));
  // The source pin is at (1100, 50), which a quarter turn about the origin sends to (-50, 1100).
  // Pins are turned about the pass's centre, not the part's own origin.
  EXPECT_EQ(pin.p.pos.x, -50);
  EXPECT_EQ(pin.p.pos.y, 1100);
  EXPECT_NE(pin.elementNo, sourcePin);
  EXPECT_EQ(pin.phNet, -1);
}

// A full store: the copy fails rather than reporting a pass with copies
// missing.
TEST_F(RotCopy, APlaneOrPartCopyWithoutAPageFailsThePass) {
  const int32_t plane = Plane(1, {{0, 0}, {100, 0}, {100, 100}});
  const int32_t part = Part(1000, 0, 200, 100);
  PlanePage(plane)->status |= kCopySelMark;
  PartRec(part).head |= kCopySelMark;
  const int16_t partSerial = dam_GetPageNo(PartPage(part));
  tolva::test::MsgBoxScript::AllowAll();  // the store's "full" box
  DAM_TestFailAfter(kDamFailCreate, 0);
  // The pass is asked for planes only and the part copy is called directly, so each failure is
  // seen by itself: -1 from the pass, 0 from the single call.
  EXPECT_EQ(RotCopyAll(ctx, nullptr, 0, 0, 0, 1, 0, 0, 0, kQuarter, 1), -1);
  EXPECT_EQ(RotCopyPart(ctx, partSerial, 0, 0, kQuarter, 1), 0);
  DAM_TestFailAfter(kDamFailCreate, -1);
  EXPECT_EQ(PlaneCount(), 1);
  EXPECT_TRUE(PlaneCopies().empty());
}

TEST_F(RotCopy, APolygonTakesEdgesLineEndsAndPlanesWithEveryVertexInside) {
  RubberList* list = nullptr;
  // The polygon is the square from 0 to 1000. Each call's result replaces the list pointer, which
  // starts out null.
  for (FmtXY p : {FmtXY{0, 0}, FmtXY{1000, 0}, FmtXY{1000, 1000}, FmtXY{0, 1000}})
    ASSERT_NE(list = SelPolyPointAdd(list, p.x, p.y), nullptr);
  const int32_t onEdge = ViaAt(5, 1000, 500);
  const int32_t endInside = Line(1, 5000, 5000, 500, 500);
  const int32_t outside = Line(1, 2000, 0, 3000, 0);
  // The arc from (900, 900) to (100, 900) about (500, 500) bulges past y =
  // 1000; its ends are inside.
  using plane_test::Contour;
  // The entry (500, 500) is the arc's centre, stored between its two ends. The radius is about
  // 566, so the arc peaks near y = 1066, yet the plane is selected because only its vertices are
  // tested.
  DataPH* bulging = plane_test::BuildPlanePage(
      {Contour{kPzbOutlineHead, 0, 0,
               {{kPzbStartPoint, 100, 100}, {kPzbPoint, 900, 100}, {kPzbPoint, 900, 900}, {kPzbArcCcw, 500, 500},
                {kPzbPoint, 100, 900}, {kPzbPoint, 100, 100}}}},
      1, 1);
  // One vertex, (1500, 500), lies outside, which is enough to leave the plane unselected.
  const int32_t crossing = Plane(1, {{500, 500}, {1500, 500}, {500, 900}});
  SelKindCounts counts{};
  EXPECT_EQ(CopyPolySelect(ctx, &list, 1, 1, 1, 0, 1, 0, counts), 1);
  EXPECT_TRUE(ViaRec(onEdge).status & kCopySelMark) << "a point on an edge is inside";
  EXPECT_TRUE(LineRec(endInside).status & kCopySelMark) << "one end inside is enough";
  EXPECT_FALSE(LineRec(outside).status & kCopySelMark);
  EXPECT_TRUE(dam_Get_status_of_DataPH(bulging) & kCopySelMark);
  EXPECT_FALSE(PlanePage(crossing)->status & kCopySelMark);
  EXPECT_EQ(counts.count[kSelVia], 1);
  EXPECT_EQ(counts.count[kSelLine], 1);
  EXPECT_EQ(counts.count[kSelPlane], 1);
  CopySelReset(ctx, nullptr, counts);
  EXPECT_FALSE(ViaRec(onEdge).status & kCopySelMark);
  EXPECT_EQ(counts.count[kSelVia], 0);
  // The point list outlives the selection and its reset, so the test frees it.
  MemFree(nullptr, list, "SelPolyPointAdd");
}

TEST_F(RotCopy, MarkModesLockAndUnlockTheSelectionWithReports) {
  const int32_t via = ViaAt(5, 0, 0);
  ViaRec(via).status |= kCopySelMark;
  TZMC_TestTakeReports();
  // Mode 2 locks and highlights the selected elements, mode 1 unlocks them, and each sends one
  // report for the via.
  CopyMarkSetAll(ctx, nullptr, 2);
  EXPECT_EQ(Numbers(TZMC_TestTakeReports(), kTzmcLock), std::vector<int32_t>{via});
  EXPECT_TRUE(ViaRec(via).status & kMarkHighlighted);
  CopyMarkSetAll(ctx, nullptr, 1);
  EXPECT_EQ(Numbers(TZMC_TestTakeReports(), kTzmcUnlock), std::vector<int32_t>{via});
  CopyMarkSetAll(ctx, nullptr, 7);
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "an unknown mode does nothing";
  // A nonzero work value is planted because clearing with mode 1 must reset that field as well as
  // the selection mark.
  ViaRec(via).work = 9;
  CopyMarkClearAll(1);
  EXPECT_EQ(ViaRec(via).status & kCopySelMark, 0u);
  EXPECT_EQ(ViaRec(via).work, 0);
}

}  // namespace
