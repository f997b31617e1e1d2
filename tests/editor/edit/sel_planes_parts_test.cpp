// Planes and placed parts in the selection engine: marking by polygon,
// click and box, their shown states and reports, and the edits on the marked
// set (area check, copy, move with the plane level step and its undo,
// delete and restore).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/db/planes/plane_payload.h"
#include "core/tables/level_table.h"
#include "editor/edit/sel_apply.h"
#include "editor/edit/sel_mark.h"
#include "editor/common/sel_polygon.h"
#include "editor/parts/part_marked.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

// Adds planes and parts to the selection fixture: builders for outlines and polygons, access to a
// plane's status word, and lookups in the reports the engine sends. Tests act on marked elements,
// then compare pages and reports, so they empty the report list just before the step under test.
struct SelPlanesParts : tolva::test::SelEngineFixture {
  EditBatch edit;  // the edit under test, kept for its take back
  static std::vector<FmtXY> Square(int32_t lo, int32_t hi) { return {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}; }
  // SelPolyPointAdd returns the list to carry on with, so the result has to be assigned each time,
  // starting from null. The caller owns the finished list and frees it with MemFree.
  static RubberList* Poly(int32_t lo, int32_t hi) {
    RubberList* l = nullptr;
    for (FmtXY p : Square(lo, hi)) l = SelPolyPointAdd(l, p.x, p.y);
    return l;
  }
  uint32_t PlaneStatus(int32_t no) { return dam_Get_status_of_DataPH(PlanePage(no)); }
  // The setter replaces the whole status word, so the old bits are read and joined in; otherwise a
  // mark would wipe the others.
  void MarkPlane(int32_t no, uint32_t bits) {
    dam_Set_status_of_DataPH(PlanePage(no), PlaneStatus(no) | bits);
  }
  // Gives the first match or null. The pointer goes into the passed vector, so it is good only
  // until that vector is changed or destroyed.
  static const TzmcReport* Find(const std::vector<TzmcReport>& reps, int op, uint32_t code) {
    for (const TzmcReport& r : reps)
      if (r.operation == op && r.dataCode == code) return &r;
    return nullptr;
  }
  static int Count(const std::vector<TzmcReport>& reps, int op, uint32_t code) {
    return static_cast<int>(
        std::count_if(reps.begin(), reps.end(), [&](const TzmcReport& r) { return r.operation == op && r.dataCode == code; }));
  }
  // The live plane pages' lower left area corners, sorted.
  std::vector<int32_t> PlaneMinX() {
    std::vector<int32_t> xs;
    // A deleted plane keeps its page and only carries a status bit, so the walk still meets it and
    // it must be filtered out.
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      if (!(dam_Get_status_of_DataPH(p) & kPlanePageDeleted)) xs.push_back(p->area[0]);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
};

TEST_F(SelPlanesParts, APolygonTakesPlanesWhollyInsideAndPartsByOneCorner) {
  Hide(3);
  TLV_SetLevStatus(levelTable, 2, kLevStatusLock);
  const int32_t inside = Plane(1, Square(100, 300), Square(150, 250));
  // Runs from x = 100 to 1100, past the polygon's edge at 1000, so it is not wholly inside.
  const int32_t across = Plane(1, {{100, 100}, {1100, 100}, {1100, 300}, {100, 300}});
  const int32_t hidden = Plane(3, Square(100, 300));
  const int32_t lockedLevel = Plane(2, Square(100, 300));
  const int32_t corner = Part(900, 900, 500, 500);  // only its lower left corner inside
  const int32_t locked = Part(100, 100, 50, 50, kPdpLocked);
  const int32_t showsNothing = Part(100, 100, 50, 50, 0, 6);
  const int32_t held = Part(100, 100, 50, 50, kPdpHeld);
  RubberList* poly = Poly(0, 1000);
  SelKindCounts counts{};
  ASSERT_EQ(SelPolygonMark(ctx, nullptr, &poly, 1, AllKinds(), counts), 1);
  EXPECT_TRUE(PlaneStatus(inside) & kSelMark);
  EXPECT_FALSE(PlaneStatus(across) & kSelMark);
  EXPECT_FALSE(PlaneStatus(hidden) & kSelMark);
  EXPECT_FALSE(PlaneStatus(lockedLevel) & kSelMark);
  EXPECT_TRUE(PartRec(corner).head & kSelMark);
  EXPECT_FALSE(PartRec(locked).head & kSelMark);
  EXPECT_FALSE(PartRec(showsNothing).head & kSelMark);
  EXPECT_FALSE(PartRec(held).head & kSelMark);
  EXPECT_EQ(counts.count[kSelPlane], 1);
  EXPECT_EQ(counts.count[kSelPart], 1);

  // Shown now: not taken again; the All form adds the locked level and part.
  SelMarkSetAll(ctx, nullptr, 2);
  SelKindCounts more{};
  // The All form passes over the locks, but not over hidden levels, parts that show nothing or the
  // held part: one plane and one part are added, and both are the locked ones.
  EXPECT_EQ(SelPolygonMarkAll(ctx, nullptr, &poly, 1, AllKinds(), more), 1);
  EXPECT_EQ(more.count[kSelPlane], 1);
  EXPECT_EQ(more.count[kSelPart], 1);
  EXPECT_TRUE(PlaneStatus(lockedLevel) & kSelMark);
  EXPECT_TRUE(PartRec(locked).head & kSelMark);
  EXPECT_FALSE(PlaneStatus(hidden) & kSelMark);
  EXPECT_FALSE(PartRec(showsNothing).head & kSelMark);
  MemFree(nullptr, poly, "test");
}

TEST_F(SelPlanesParts, AClickTakesOnePlaneAndOnePartABoxEveryPlaneInsideAndEveryPartItMeets) {
  // Two planes and two parts lie exactly on each other, so that a click meets both and has to
  // settle on one.
  const int32_t a = Plane(1, Square(0, 1000)), b = Plane(1, Square(0, 1000));
  const int32_t p = Part(2000, 0, 500, 500), q = Part(2000, 0, 500, 500);
  // Answers the choice between stacked elements with the first entry, without a dialog. The setter
  // is not part of the fixture, so the test sets it back to null at its end.
  PdpSymSetPickChooser([](plat::Hwnd, PickChoiceParam* param) { return PickChoiceChoose(param, 0); });
  SelKindCounts call{}, totals{};
  // On the plane's edge, then inside the parts: one of each.
  ASSERT_EQ(SelPointMark(ctx, nullptr, 1000, 500, AllKinds(), call, totals), 1);
  EXPECT_EQ(call.count[kSelPlane], 1);
  EXPECT_EQ(((PlaneStatus(a) | PlaneStatus(b)) & kSelMark) != 0, true);
  EXPECT_EQ(SelPointMark(ctx, nullptr, 500, 500, AllKinds(), call, totals), 0);  // a plane's inside is no hit
  ASSERT_EQ(SelPointMark(ctx, nullptr, 2200, 200, AllKinds(), call, totals), 1);
  EXPECT_EQ(call.count[kSelPart], 1);
  EXPECT_EQ(((PartRec(p).head & kSelMark) != 0) + ((PartRec(q).head & kSelMark) != 0), 1);
  // call is filled anew by a click while totals runs on: one plane and one part from three clicks
  // make 2.
  EXPECT_EQ(totals.count[kSelPlane] + totals.count[kSelPart], 2);

  SelMarkBitsClear(ctx, nullptr, 1);
  EXPECT_EQ(SelBoxMark(ctx, nullptr, -10, -10, 1990, 1010, AllKinds(), call, totals), 1);
  EXPECT_EQ(call.count[kSelPlane], 2);
  EXPECT_EQ(call.count[kSelPart], 0);  // the parts begin at x = 2000
  SelMarkBitsClear(ctx, nullptr, 1);
  // The parts span 2000 to 2500, so an edge at 2400 cuts through them and is enough to mark them.
  EXPECT_EQ(SelBoxMark(ctx, nullptr, -10, -10, 2400, 1010, AllKinds(), call, totals), 1);
  EXPECT_EQ(call.count[kSelPart], 2);  // a box meeting a part marks it
  EXPECT_EQ(SelBoxMark(ctx, nullptr, -10, -10, 2600, 1010, AllKinds(), call, totals), 1);
  EXPECT_EQ(call.count[kSelPart], 2);
  PdpSymSetPickChooser(nullptr);
}

// The All form's click tells its part held while it picks it, and lets it go
// again: the selection holds nothing once the mark is set.
TEST_F(SelPlanesParts, AClickOfTheAllFormLetsItsPartGoOnceItIsMarked) {
  const int32_t p = Part(2000, 0, 500, 500);
  SelKindCounts call{}, totals{};
  TZMC_TestTakeReports();
  ASSERT_EQ(SelPointMarkAll(ctx, nullptr, 2200, 200, AllKinds(), call, totals), 1);
  std::vector<int> ops;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.dataCode == kPageCodeSymbol) ops.push_back(r.operation);
  // Comparing the whole vector fixes the order as well: the part is held first and released after,
  // with no further report for it.
  EXPECT_EQ(ops, (std::vector<int>{kTzmcLock, kTzmcUnlock}));
  EXPECT_EQ(PartRec(p).head & (kSelMark | kPdpHeld | kPdpInUse), kSelMark);
}

TEST_F(SelPlanesParts, ShownStatesOfPlanesAndPartsAreReportedByElement) {
  const int32_t pl = Plane(1, Square(0, 100)), pa = Part(0, 0, 10, 10);
  MarkPlane(pl, kSelMark);
  PartRec(pa).head |= kSelMark;
  TZMC_TestTakeReports();
  // Each row starts from the states the row before left, so the order matters: mode 1 comes last
  // and has to clear what modes 2 and 3 set.
  struct Case {
    int mode;
    uint32_t planeBits, partBits;
    int op;
  } cases[] = {
      {2, kPzbHighlighted, kPdpHeld, kTzmcLock},
      {3, kPzbSelected, kPdpInUse, kTzmcUnlock},
      {1, 0, 0, kTzmcUnlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SelMarkSetAll(ctx, nullptr, c.mode);
    EXPECT_EQ(PlaneStatus(pl) & (kPzbSelected | kPzbHighlighted), c.planeBits);
    EXPECT_EQ(PartRec(pa).head & (kPdpInUse | kPdpHeld), c.partBits);
    const auto reps = TZMC_TestTakeReports();
    // In these tests 0x44030 is the data code of a plane and 0x64090 that of a part, as the
    // element numbers checked below confirm.
    const TzmcReport* plane = Find(reps, c.op, 0x44030);
    const TzmcReport* part = Find(reps, c.op, 0x64090);
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(plane->elementNo, pl);
    EXPECT_EQ(part->elementNo, pa);
    EXPECT_TRUE(plane->payload.empty());
  }
  // Mode 6 reaches a deleted plane through its page bit.
  dam_Set_status_of_DataPH(PlanePage(pl), kPlanePageDeleted);
  SelMarkSetAll(ctx, nullptr, 6);
  // The setter above also wiped the mark, so mode 6 works from the deleted bit alone and adds the
  // selected bit to it.
  EXPECT_EQ(PlaneStatus(pl), kPlanePageDeleted | kPzbSelected);
  SelMarkBitsClear(ctx, nullptr, 1);
  EXPECT_FALSE(PartRec(pa).head & kSelMark);
}

TEST_F(SelPlanesParts, AreaCheckTakesThePlaneAreaAndThePartCorners) {
  const int32_t pl = Plane(1, {{0, 0}, {1000000, 0}, {1000000, 10}});
  MarkPlane(pl, kSelMark);
  SelKindFilter planes = AllKinds();
  // Three steps of 50,000,000 take the right edge from 1,000,000 to 151,000,000, which is refused;
  // two steps end at 101,000,000 and pass.
  EXPECT_EQ(SelAreaCheck(ctx, 50000000, 0, planes, 3), 0);
  EXPECT_EQ(SelAreaCheck(ctx, 50000000, 0, planes, 2), 1);
  planes.kinds[kSelPlane] = 0;
  EXPECT_EQ(SelAreaCheck(ctx, 50000000, 0, planes, 3), 1);
  const int32_t pa = Part(0, 0, 1000000, 10);
  PartRec(pa).head |= kSelMark;
  EXPECT_EQ(SelAreaCheck(ctx, 50000000, 0, planes, 3), 0);
  EXPECT_EQ(SelAreaCheck(ctx, 0, -50000000, planes, 3), 1);
}

TEST_F(SelPlanesParts, CopiesOfPlanesAndPartsAreNewAndRegistered) {
  const int32_t pl = Plane(1, Square(0, 100));
  const int32_t pa = Part(0, 0, 10, 10, kPdpLocked);
  std::strcpy(PartRec(pa).assignName, "U1");
  // Both marks are set so that the copy has something to take away: the source keeps kSelMark and
  // loses kSelNewMark, the copies have it the other way round.
  MarkPlane(pl, kSelMark | kSelNewMark);
  PartRec(pa).head |= kSelMark | kSelNewMark;
  TZMC_TestTakeReports();
  SelCopyMarked(ctx, nullptr, 1000, 0, 3, AllKinds(), 0, edit);
  const auto reps = TZMC_TestTakeReports();
  EXPECT_EQ(PlaneMinX(), (std::vector<int32_t>{0, 1000, 2000, 3000}));
  EXPECT_EQ(Count(reps, kTzmcRegister, 0x44030), 3);
  EXPECT_EQ(Count(reps, kTzmcRegister, 0x64090), 3);
  const TzmcReport* reg = Find(reps, kTzmcRegister, 0x44030);
  ASSERT_EQ(reg->payload.size(), 57968u);
  EXPECT_EQ(PlaneStatus(pl) & 3u, kSelMark);  // the source lost its copy mark
  std::vector<int32_t> elementNos, partXs;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (PzbElementNo(p) == pl) continue;
    elementNos.push_back(PzbElementNo(p));
    EXPECT_EQ(dam_Get_status_of_DataPH(p) & 3u, kSelNewMark);
    EXPECT_EQ(dam_Get_key_of_DataPH(p, 1), 1);
    EXPECT_EQ(PzbVertices(p).front().x, p->area[0]);  // the origin moved with the area
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec& s = *PdpSymRecord(p);
    if (s.elementNo == pa) continue;
    elementNos.push_back(s.elementNo);
    partXs.push_back(s.x);
    EXPECT_EQ(s.head & (kPdpLocked | 3u), kSelNewMark);  // unlocked, released, new
    EXPECT_EQ(s.assignName[0], '\0');
    // The outline's right edge and the pin at the part's middle have to move along: the copy at
    // 1000 has them at 1010 and 1005.
    EXPECT_EQ(s.body[2], s.x + 10);
    ASSERT_NE(PDP_GetCripSymUsePinData(p), nullptr);  // the pins came along
    EXPECT_EQ(static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(p)))->p.pos.x, s.x + 5);
  }
  std::sort(partXs.begin(), partXs.end());
  EXPECT_EQ(partXs, (std::vector<int32_t>{1000, 2000, 3000}));
  std::sort(elementNos.begin(), elementNos.end());
  // Sorting brings equal numbers side by side, so finding no equal neighbours proves the numbers
  // unique across copied planes and parts together.
  EXPECT_EQ(std::adjacent_find(elementNos.begin(), elementNos.end()), elementNos.end());
  EXPECT_EQ(std::count(elementNos.begin(), elementNos.end(), pl), 0);
  EXPECT_EQ(std::strcmp(PartRec(pa).assignName, "U1"), 0);
}

TEST_F(SelPlanesParts, APlaneLevelStepRepagesAndTheUndoRestoresIt) {
  // Only go changes level: stay is already on level 2, so it is moved within its page, while go
  // gets a new page and its old one is marked deleted.
  const int32_t stay = Plane(2, Square(0, 100)), go = Plane(1, Square(500, 600));
  MarkPlane(stay, kSelMark);
  MarkPlane(go, kSelMark);
  const int32_t part = Part(0, 0, 10, 10);
  PartRec(part).head |= kSelMark;
  SelKindFilter f = AllKinds(kEditMoveKind);
  f.levelEdit = 1;
  const uint32_t goSize = PlanePage(go)->pageSize;
  // The padding check below would test nothing if the page already had the full 57968 bytes.
  ASSERT_LT(goSize, 57968u);
  TZMC_TestTakeReports();
  SelMoveMarked(ctx, nullptr, 1000, 0, f, 2, edit);
  edit.CommitKept(ctx);
  const auto reps = TZMC_TestTakeReports();
  EXPECT_EQ(PlanePage(stay)->area[0], 1000);
  EXPECT_EQ(dam_Get_key_of_DataPH(PlanePage(stay), 1), 2);
  EXPECT_EQ(PartRec(part).x, 1000);
  EXPECT_EQ(static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(PartPage(part))))->p.pos.x, 1005);
  EXPECT_TRUE(PlaneStatus(go) & kPlanePageDeleted);
  const TzmcReport* del = Find(reps, kTzmcDelete, 0x44030);
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(del->elementNo, go);
  const TzmcReport* reg = Find(reps, kTzmcRegister, 0x44030);
  ASSERT_NE(reg, nullptr);
  ASSERT_EQ(reg->payload.size(), 57968u);
  // The report carries the smaller page filled up with zeros to the full size.
  EXPECT_TRUE(std::all_of(reg->payload.begin() + goSize, reg->payload.end(), [](unsigned char c) { return c == 0; }));
  DataPH* moved = PlanePage(reg->elementNo);
  ASSERT_NE(moved, nullptr);
  // The page from its header on (its shown bits have changed since).
  EXPECT_EQ(std::memcmp(reg->payload.data() + kDataPHBytes, DAM_GetPageData(moved), goSize - kDataPHBytes), 0);
  EXPECT_EQ(std::memcmp(reg->payload.data() + offsetof(DataPH, area), moved->area, sizeof moved->area), 0);
  EXPECT_EQ(dam_Get_key_of_DataPH(moved, 1), 2);
  EXPECT_EQ(moved->area[0], 1500);
  // stay, the deleted page of go and the new page: a deleted page is still counted.
  EXPECT_EQ(PlaneCount(), 3);

  // Undo marks the new page deleted instead of removing it, and clears the deleted bit of the old
  // one.
  edit.TakeBack(ctx);
  EXPECT_EQ(PlanePage(stay)->area[0], 0);
  EXPECT_EQ(PlaneStatus(go) & kPlanePageDeleted, 0u);
  EXPECT_EQ(PlanePage(go)->area[0], 500);
  EXPECT_EQ(dam_Get_key_of_DataPH(PlanePage(go), 1), 1);
  EXPECT_TRUE(PlaneStatus(reg->elementNo) & kPlanePageDeleted);
  EXPECT_EQ(PartRec(part).x, 0);
  for (int32_t no : {stay, go}) EXPECT_EQ(PlaneStatus(no) & (kPzbSelected | kPzbHighlighted), 0u);
}

TEST_F(SelPlanesParts, DeleteAndRestorePlanesAndParts) {
  const int32_t pl = Plane(1, Square(0, 100)), pa = Part(0, 0, 10, 10), keep = Part(50, 50, 10, 10);
  MarkPlane(pl, kSelMark);
  PartRec(pa).head |= kSelMark;
  TZMC_TestTakeReports();
  SelDeleteMarked(ctx, nullptr, edit);
  edit.CommitKept(ctx);
  auto reps = TZMC_TestTakeReports();
  EXPECT_TRUE(PlaneStatus(pl) & kPlanePageDeleted);
  EXPECT_TRUE(PartRec(pa).head & kPdpDeleted);
  EXPECT_FALSE(PartRec(keep).head & kPdpDeleted);
  // The part's pin lives in a page of its own and has to be marked deleted with it.
  EXPECT_TRUE(static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(PartPage(pa))))->status & kPdpDeleted);
  EXPECT_EQ(Count(reps, kTzmcDelete, 0x44030), 1);
  ASSERT_EQ(Count(reps, kTzmcDelete, 0x64090), 1);
  EXPECT_EQ(Find(reps, kTzmcDelete, 0x64090)->values[0], 1);
  edit.TakeBack(ctx);
  reps = TZMC_TestTakeReports();
  EXPECT_FALSE(PlaneStatus(pl) & kPlanePageDeleted);
  EXPECT_FALSE(PartRec(pa).head & kPdpDeleted);
  // The two kinds come back differently: a plane as an update with its whole page, a part through
  // the delete operation with values[0] at 0 instead of 1.
  const TzmcReport* back = Find(reps, kTzmcUpdate, 0x44030);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->payload.size(), 57968u);
  EXPECT_EQ(back->values[0], dam_GetPageNo(PlanePage(pl)));
  ASSERT_NE(Find(reps, kTzmcDelete, 0x64090), nullptr);
  EXPECT_EQ(Find(reps, kTzmcDelete, 0x64090)->values[0], 0);  // a restore
}

}  // namespace
