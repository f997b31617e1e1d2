// The plane edit work: allocation, a new plane and void, loading and storing
// a page, the link chain, last vertex, area and side lengths.
#include "editor/planes/plane_edit_work.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "core/db/planes/plane_class.h"
#include "tests/editor/planes/plane_work_fixture.h"

namespace {

using namespace plane_work_test;

// The fixture adds two readers over the shared work area that W() returns. Links turns link
// records into plain arrays, so one comparison covers a whole chain. AllZero looks at raw bytes,
// so padding and fields without a check of their own count too.
struct PlaneEditWork : PlaneWork {
  // Every link of records 0..n-1: {marks, prev, next}.
  static std::vector<std::array<int32_t, 3>> Links(int32_t n) {
    std::vector<std::array<int32_t, 3>> out;
    // Records are read by slot number, not by following next, so an expectation lists the slots in
    // storage order.
    for (int32_t i = 0; i < n; ++i) out.push_back({W().links[i].marks, W().links[i].prev, W().links[i].next});
    return out;
  }
  static bool AllZero(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
      if (b[i]) return false;
    return true;
  }
};

TEST_F(PlaneEditWork, AllocationGivesZeroedBlocksNoPlaneAndNoUndo) {
  // The fields are made dirty first, so that the checks below cannot pass on values that were
  // already clear.
  W().undo.code = 42, W().page = 7;
  std::memset(W().links, 0xff, 100);
  ASSERT_EQ(PzbEditWorkAlloc(nullptr), 1);
  EXPECT_TRUE(AllZero(W().links, size_t{kPzbEditLinks} * sizeof(PzbEditLink)));
  // The copy is one block, a page header followed by kPzbEditRecords records, and the size here
  // spans both.
  EXPECT_TRUE(AllZero(W().copy, kDataPHBytes + size_t{kPzbEditRecords} * sizeof(PzbRec)));
  // No page is -1, because 0 is the page number a new plane has while it is edited.
  EXPECT_EQ(W().page, -1);
  EXPECT_EQ(W().undo.code, 0);
}

TEST_F(PlaneEditWork, NewWritesTheHeaderAndTheOutlineStartRecord) {
  PzbEditNew();
  const DataPH& h = *W().copy;
  EXPECT_EQ(h.status, 0u);
  EXPECT_EQ(dam_Get_key_of_DataPH(&h, 1), 2);  // the active level
  EXPECT_EQ(h.max, 10);
  EXPECT_EQ(h.cnt, 0);
  const PzbHead& s = R(0).head;
  EXPECT_EQ(s.kind, kPzbOutlineHead);
  EXPECT_EQ(s.lineNo, 1);  // the active plane-line
  int16_t at6 = 0;
  std::memcpy(&at6, reinterpret_cast<const char*>(&s) + 6, 2);
  EXPECT_EQ(at6, -1);
  EXPECT_EQ(s.phNet, -1);
  EXPECT_EQ(s.n, 0);
  // The start record is its own predecessor and points on to slot 1, which is also the current
  // vertex, while cnt and n are still 0.
  EXPECT_EQ(Links(1), (std::vector<std::array<int32_t, 3>>{{0, 0, 1}}));
  EXPECT_EQ(W().figure, 0);
  EXPECT_EQ(W().vertex, 1);
  EXPECT_EQ(W().page, 0);
}

TEST_F(PlaneEditWork, LoadDropsFiguresWithoutCountsAndChainsTheRest) {
  // Outline, a void whose counts were zeroed (its 5 records follow), a void.
  DataPH* p = Plane({{kPzbOutlineHead, 0, 0, Square(0, 0, 5000)},
                     {kPzbIslandHead, 0, 0, Square(100, 100)},
                     {kPzbIslandHead, 0, 0, Square(2000, 2000)}});
  // Each square takes six records: the head, the closing record and four vertices. Record 6 is
  // therefore the second figure's head, and 12 of the 18 records remain without it. The third
  // figure's head moves from 12 to 6 and its first vertex from 14 to 8.
  Recs(p)[6].head.n = Recs(p)[6].head.n2 = 0;
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  EXPECT_EQ(W().copy->cnt, 12);
  EXPECT_EQ(R(6).head.kind, kPzbIslandHead);
  EXPECT_EQ(R(8).pt.x, 2000);  // the third figure's first vertex
  EXPECT_EQ(W().tail, 11);
  EXPECT_EQ(W().highest, 11);
  EXPECT_EQ(W().page, PageNo(p));
  EXPECT_EQ(p->status & kPzbEditHeldBits, kPzbEditHeldBits);
  EXPECT_EQ(W().copy->status & kPzbEditHeldBits, kPzbEditHeldBits);
  // Slots an earlier plane used past the copy start empty again.
  std::memset(&R(12), 0x7f, sizeof(PzbRec) * 5);
  W().links[13].marks = kPzbLinkDead;
  // The second load succeeds although the page still carries the held bits of the first. It must
  // clear both the records and the link marks past the tail.
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  EXPECT_TRUE(AllZero(&R(12), sizeof(PzbRec) * 5));
  EXPECT_EQ(W().links[13].marks, 0);
  const auto l = Links(12);
  EXPECT_EQ(l[0], (std::array<int32_t, 3>{0, 0, 1}));
  // Record 11, the last one, points to 12, one past the tail, and not back to 0. A walk along next
  // therefore needs the tail or a count to know where to stop.
  for (int32_t k = 1; k < 12; ++k) EXPECT_EQ(l[k], (std::array<int32_t, 3>{0, k - 1, k + 1})) << k;
}

TEST_F(PlaneEditWork, APageLargerThanTheCopyIsRefusedBeforeAnythingIsWritten) {
  DataPH* p = SquarePlane(0, 0);
  // Only the count in the header is raised, by one over the limit. A refusal leaves no held bits
  // on the page and no page in the work area.
  p->cnt = kPzbEditRecords + 1;
  EXPECT_EQ(PzbEditLoad(PageNo(p), p), 0);
  EXPECT_EQ(tolva::test::Beeps().size(), 1u);
  EXPECT_EQ(p->status, 0u);
  EXPECT_EQ(W().page, -1);
  EXPECT_EQ(W().copy->cnt, 0);
}

TEST_F(PlaneEditWork, AFigureRunningPastThePageEndsTheLoad) {
  DataPH* p = Plane({{kPzbOutlineHead, 0, 0, Square(0, 0)}, {kPzbIslandHead, 0, 0, Square(100, 100, 200)}});
  // The void claims 50 points from record 6 on, although the page ends at record 11. The load
  // still succeeds, but keeps just the six records of the outline.
  Recs(p)[6].head.n = Recs(p)[6].head.n2 = 50;
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  EXPECT_EQ(W().copy->cnt, 6);
}

TEST_F(PlaneEditWork, StoreThenLoadGivesTheSamePageBytes) {
  DataPH* p = Plane({{kPzbOutlineHead, 10, 20, {{P, 0, 0}, {S, 0, 0}, {P, 0, 1000}, {CW, 500, 1000, 500},
                                                 {P, 1000, 1000}, {P, 1000, 0}}},
                     {kPzbIslandHead, 0, 0, Square(300, 200, 100)}});
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  const size_t bytes = p->pageSize;
  // The image is taken after the load, so its header already contains the held bits and can be
  // compared byte for byte.
  std::vector<unsigned char> before(reinterpret_cast<unsigned char*>(p), reinterpret_cast<unsigned char*>(p) + bytes);
  // The records are overwritten while the header stays, so equal record bytes can only come from
  // the store.
  std::memset(DAM_GetPageData(p), 0x5a, bytes - kDataPHBytes);
  ASSERT_EQ(PzbEditStore(p), 1);
  EXPECT_EQ(std::memcmp(before.data(), p, kDataPHBytes + size_t(p->cnt) * sizeof(PzbRec)), 0);
  DataPH* small = SquarePlane(0, 0, 10);
  // The copy holds 13 records, seven for the outline with its arc and six for the void, against
  // six in the small square.
  EXPECT_EQ(PzbEditStore(small), 0) << "an image without room for the copy is not written";
}

TEST_F(PlaneEditWork, StoreWritesTheChainInLinkOrder) {
  DataPH* p = SquarePlane(0, 0);
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  // A vertex placed at slot 6 between records 3 and 4, as an insertion does.
  PzbEditMakePointRec(kPzbPoint, &R(6), {1000, 500});
  W().links[6] = PzbEditLink{0, 3, 4};
  // Both neighbours must point to the new slot as well. The chain then runs 0, 1, 2, 3, 6, 4, 5,
  // and the store has to write slot 6 as record 4.
  W().links[3].next = 6, W().links[4].prev = 6;
  W().copy->cnt = 7, W().highest = 6;
  // The head's count includes the closing record: 5 for a square, 6 with the added vertex.
  R(0).head.n = R(0).head.n2 = 6;
  ASSERT_EQ(PzbEditStore(p), 1);
  std::vector<std::pair<int32_t, int32_t>> got;
  for (int32_t i = 1; i < 7; ++i) got.push_back({Recs(p)[i].pt.x, Recs(p)[i].pt.y});
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 0}, {1000, 0}, {1000, 500}, {1000, 1000},
                                                            {0, 1000}}));
}

TEST_F(PlaneEditWork, LastVertexFollowsThePointCount) {
  DataPH* p = Plane({{kPzbOutlineHead, 0, 0, Square(0, 0)}, {kPzbIslandHead, 0, 0, Square(100, 100, 200)}});
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  int32_t out = -1;
  EXPECT_EQ(PzbEditLastVertex(0, &out), 5);
  EXPECT_EQ(out, 5);
  EXPECT_EQ(PzbEditLastVertex(6, &out), 11);
  // With no points there is no last vertex, and 0 comes back both as the result and through the
  // pointer. The head's own slot, 6, is not returned.
  R(6).head.n = R(6).head.n2 = 0;
  EXPECT_EQ(PzbEditLastVertex(6, &out), 0);
  EXPECT_EQ(out, 0);
}

TEST_F(PlaneEditWork, AreaOfVerticesAndArcs) {
  PzbEditNew();
  PzbEditRecalcArea(0);
  // The area is min x, min y, max x, max y. Without vertices it stays inverted, so the first point
  // taken in would set all four limits.
  EXPECT_EQ(std::vector<int32_t>(W().copy->area, W().copy->area + 4),
            (std::vector<int32_t>{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}));
  // A clockwise half circle about (500, 1000) over the top, origin (10, 20).
  DataPH* p = Plane({{kPzbOutlineHead, 10, 20, {{P, 0, 0}, {S, 0, 0}, {P, 0, 1000}, {CW, 500, 1000, 500},
                                                 {P, 1000, 1000}, {P, 1000, 0}}}});
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  PzbEditRecalcArea(1);
  // The arc's top counts, not just its end points: 1000 + 500 plus the origin's 20 gives 1520. The
  // x limits are 0 and 1000 plus the origin's 10.
  EXPECT_EQ(std::vector<int32_t>(W().copy->area, W().copy->area + 4), (std::vector<int32_t>{10, 20, 1010, 1520}));
  // The load had set the held bits in the copy's status, and they are gone after this call.
  EXPECT_EQ(W().copy->status, 0u);
  EXPECT_EQ(dam_Get_key_of_DataPH(W().copy, 3), -1);
  // The last record an arc centre: its successor is the closing record. A
  // clockwise half circle from (1000, 0) under the bottom to (0, 0).
  DataPH* q = Plane({{kPzbOutlineHead, 0, 0, {{P, 0, 0}, {S, 0, 0}, {P, 0, 1000}, {P, 1000, 1000}, {P, 1000, 0},
                                               {CW, 500, 0, 500}}}});
  ASSERT_EQ(PzbEditLoad(PageNo(q), q), 1);
  PzbEditRecalcArea(0);
  // The arc passes below its centre at y = 0 with radius 500, hence the -500, which no vertex has.
  EXPECT_EQ(std::vector<int32_t>(W().copy->area, W().copy->area + 4), (std::vector<int32_t>{0, -500, 1000, 1000}));
}

TEST_F(PlaneEditWork, SideLengthsOfLineVerticesOnly) {
  DataPH* p = Plane({{kPzbOutlineHead, 0, 0, {{P, 0, 0}, {S, 0, 0}, {P, 0, 1000}, {CW, 500, 1000, 500},
                                              {P, 1000, 1000}, {P, 1000, 0}}}});
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  W().figure = 0;
  W().vertex = 4;  // the arc centre
  EXPECT_EQ(PzbEditSideLen(), 0);
  // An arc centre keeps its radius in length, so the side calculation must not overwrite it.
  EXPECT_EQ(R(4).pt.length, 500);
  W().vertex = 6;  // the last vertex: its side runs to the closing record
  // A wrong value is put in first to show that the length is stored and not merely returned.
  R(6).pt.length = -7;
  EXPECT_EQ(PzbEditSideLen(), 1000);
  EXPECT_EQ(R(6).pt.length, 1000);
  W().vertex = 3;  // side before: (0, 0) to (0, 1000), stored in vertex 2
  EXPECT_EQ(PzbEditSideLenBefore(), 1000);
  EXPECT_EQ(R(2).pt.length, 1000);
  W().vertex = 2;  // the first vertex's predecessor is the closing record at its place
  EXPECT_EQ(PzbEditSideLenBefore(), 0);
  W().vertex = 1;
  EXPECT_EQ(PzbEditSideLenBefore(), -1) << "the closing record is no vertex";
  R(5).pt.x = 700, R(5).pt.y = 700;  // to (1000, 0): 761.58, truncated
  W().vertex = 5;
  EXPECT_EQ(PzbEditSideLen(), 761);
  EXPECT_EQ(PzbEditGetVertex(4), 500);
}

TEST_F(PlaneEditWork, NewRecordsTakeTheLoadedPlanesLineNumber) {
  DataPH* p = SquarePlane(100, 200, 1000, 2, 3);
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  W().figure = 0;
  PzbRec rec;
  std::memset(&rec, 0x11, sizeof rec);
  // The point is given in design coordinates and stored relative to the plane's origin: 600 - 100
  // and 700 - 200 both give 500.
  PzbEditMakeArcRec(kPzbArcCcw, &rec, {600, 700}, 250);
  EXPECT_EQ(rec.pt.kind, kPzbArcCcw);
  EXPECT_EQ(rec.pt.lineNo, 3);
  EXPECT_EQ(rec.pt.length, 250);
  EXPECT_EQ(rec.pt.x, 500);
  EXPECT_EQ(rec.pt.y, 500);
  EXPECT_EQ(rec.pt.reserved18, 0);
  EXPECT_EQ(rec.pt.reserved20, 0);
  EXPECT_EQ(rec.pt.reserved24, 0);
}

TEST_F(PlaneEditWork, ANewVoidNeverTakesALiveSlot) {
  DataPH* p = SquarePlane(0, 0);
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  // Vertex 4 taken out as a delete does: cnt drops below highest + 1.
  W().links[3].next = 5, W().links[5].prev = 3;
  W().links[4] = PzbEditLink{kPzbLinkDead, 0, 0};
  // With cnt at 5, a slot chosen by count would be 5, where the last vertex still lives. The new
  // void must start after the highest used slot, at 6.
  W().copy->cnt = 5;
  ASSERT_EQ(PzbEditNewVoid(), 1);
  EXPECT_EQ(W().figure, 6);
  EXPECT_EQ(R(5).pt.x, 0);  // the last vertex kept
  EXPECT_EQ(R(6).head.kind, kPzbIslandHead);
  EXPECT_EQ(W().links[6].prev, 5);
  EXPECT_EQ(W().links[5].next, 6);
  EXPECT_EQ(W().vertex, 7);
}

TEST_F(PlaneEditWork, ReleaseAndFreeClearTheHeldBits) {
  DataPH* p = SquarePlane(0, 0);
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  // The result is 0 for this page number, yet the work area lets go of its plane all the same.
  EXPECT_EQ(PzbEditRelease(9999, 0), 0);
  EXPECT_EQ(W().page, -1);
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  ASSERT_EQ(PzbEditWorkFree(nullptr, "test"), 1);
  EXPECT_EQ(p->status & kPzbEditHeldBits, 0u);
  EXPECT_EQ(W().copy, nullptr);
  EXPECT_EQ(W().links, nullptr);
}

TEST_F(PlaneEditWork, ClassSettings) {
  ASSERT_EQ(PZB_ModuleInit(ctx), 1);
  DataPH* cls = PZB_Get_PzbClass();
  EXPECT_EQ(PzbGetPlaneSerial(cls), 1);
  EXPECT_EQ(PzbGetChamferSize(cls), 100000);
  EXPECT_EQ(PzbGetFilletR(cls), 100000);
  EXPECT_EQ(PzbGetHatchAngle(cls), 0);
  // Each setter returns the class page, so the calls nest. The innermost runs first: serial 5,
  // then chamfer 7, then fillet 9.
  EXPECT_EQ(PzbSetFilletR(PzbSetChamferSize(PzbSetPlaneSerial(cls, 5), 7), 9), cls);
  EXPECT_EQ(PzbSetHatchAngle(cls, 900), cls);
  EXPECT_EQ(PzbGetPlaneSerial(cls), 5);
  EXPECT_EQ(PzbGetChamferSize(cls), 7);
  EXPECT_EQ(PzbGetFilletR(cls), 9);
  EXPECT_EQ(PzbGetHatchAngle(cls), 900);
  EXPECT_DOUBLE_EQ(*static_cast<double*>(PzbGetAutoVoidParam(cls)), 0.3);
}

TEST_F(PlaneEditWork, HatchAngleGoesToEveryStartRecord) {
  DataPH* p = Plane({{kPzbOutlineHead, 0, 0, Square(0, 0, 5000)}, {kPzbIslandHead, 0, 0, Square(100, 100)}});
  ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
  PzbEditSetHatchAngle(900);
  EXPECT_EQ(R(0).head.hatchAngle, 900);
  EXPECT_EQ(R(6).head.hatchAngle, 900);
  // A vertex record between the two heads must stay as it was.
  EXPECT_EQ(R(2).pt.x, 0);
}

}  // namespace
