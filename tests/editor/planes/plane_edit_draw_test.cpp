// Drawing an outline and a void vertex by vertex, and the vertex edits of a
// loaded plane: insert, move, delete, arc removal, run delete, ring turns.
#include "editor/planes/plane_edit_draw.h"

#include <gtest/gtest.h>

#include "editor/planes/plane_edit_undo.h"
#include "tests/editor/planes/plane_edit_ops_fixture.h"

namespace {

using namespace plane_work_test;

struct PlaneEditDraw : PlaneEdit {
  // Draws the points as one figure; 1 when every point was taken.
  static int Draw(const std::vector<FmtXY>& pts) {
    int ok = 1;
    // The loop goes on after a refused point, so the later points are still added; only the result
    // tells that one was refused.
    for (FmtXY p : pts) ok &= PzbEditAddPoint(p);
    return ok;
  }
  // A loaded counterclockwise square 0..1000 with a square void 200..400.
  void LoadSquareWithVoid() {
    // The records take slots in order: outline start 0, its closing record 1 and vertices 2 to 5,
    // then void start 6, closing record 7 and vertices 8 to 11. The next free slot is 12.
    Load(Plane({{kPzbOutlineHead, 0, 0, Square(0, 0, 1000)}, {kPzbIslandHead, 200, 200, Square(0, 0, 200)}}));
  }
  // A figure is named by the slot of its start record and a vertex by its own slot. Nothing is
  // checked here, so a test can also set a slot that is no vertex.
  static void Current(int32_t f, int32_t v) { W().figure = f, W().vertex = v; }
};

// The fifth click repeats the start and must not stay as a vertex. Closing leaves four vertices
// plus the closing record, hence n2 = 5, and the start record makes the copy's count 6.
TEST_F(PlaneEditDraw, FiveClicksEndingOnTheStartGiveFourVerticesAndAClosingRecord) {
  PzbEditNew();
  ASSERT_EQ(Draw({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}), 1);
  ASSERT_EQ(PzbEditCloseFigure(), 1);
  EXPECT_EQ(R(0).head.n2, 5);
  EXPECT_EQ(W().copy->cnt, 6);
  EXPECT_EQ(R(1).pt.kind, kPzbPoint);  // the closing record at the start
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 0, 0}, {P, 1000, 0}, {P, 1000, 1000}, {P, 0, 1000}}));
  EXPECT_EQ(Lengths(0), (std::vector<int32_t>{1000, 1000, 1000, 1000}));
  EXPECT_EQ(W().vertex, At(0, 0, 1000));

  // The repeated vertex's slot goes to the void drawn next, and the whole
  // chain writes out.
  ASSERT_EQ(PzbEditNewVoid(), 1);
  ASSERT_EQ(Draw({{200, 200}, {400, 200}, {400, 400}}), 1);
  ASSERT_EQ(PzbEditCloseFigure(), 1);
  const std::vector<unsigned char> img = Stored();
  const auto* recs = reinterpret_cast<const PzbRec*>(img.data() + kDataPHBytes);
  // Eleven records are six for the outline and five for the void: start, closing record and three
  // vertices. The image follows the chain, so the void's start is at 6 whatever slots its records
  // took.
  ASSERT_EQ(img.size(), kDataPHBytes + 11 * sizeof(PzbRec));
  EXPECT_EQ(recs[6].head.kind, kPzbIslandHead);
  EXPECT_EQ(recs[6].head.n2, 4);
  EXPECT_EQ(recs[8].pt.kind, S);
  EXPECT_EQ(recs[10].pt.length, 282);  // (400, 400) back to the start, truncated
}

// Three vertices and the closing record give n2 = 4. The side added from (1000, 1000) to (0, 0)
// measures 1414.
TEST_F(PlaneEditDraw, ClosingAwayFromTheStartAddsTheClosingSide) {
  PzbEditNew();
  ASSERT_EQ(Draw({{0, 0}, {1000, 0}, {1000, 1000}}), 1);
  ASSERT_EQ(PzbEditCloseFigure(), 1);
  EXPECT_EQ(R(0).head.n2, 4);
  EXPECT_EQ(W().copy->cnt, 5);
  EXPECT_EQ(Lengths(0), (std::vector<int32_t>{1000, 1000, 1414}));
}

TEST_F(PlaneEditDraw, DrawingRefusals) {
  PzbEditNew();
  ASSERT_EQ(Draw({{0, 0}, {1000, 0}}), 1);
  EXPECT_EQ(PzbEditCloseFigure(), 0) << "two points cannot close";
  EXPECT_EQ(PzbEditAddPoint({1000, 0}), 0) << "a repeated point";
  // Both refusals must leave the figure as it was: two vertices in slots 2 and 3, and a count of 3
  // with the start record.
  EXPECT_EQ(R(0).head.n2, 2);
  EXPECT_EQ(W().copy->cnt, 3);
  EXPECT_EQ(W().vertex, 3);
  EXPECT_EQ(W().tail, 3);
  EXPECT_EQ(R(2).pt.length, 1000);

  W().vertex = 0;
  EXPECT_EQ(PzbEditAddPoint({5, 5}), 0) << "no current vertex";

  // The drawing command's length test against the minimum line length 10.
  EXPECT_EQ(PzbEditSideLongEnough(0, 0, 6, 8), 1);
  // A side of exactly the minimum passes: 6 and 8 give 10, while 6 and 7 give about 9.2.
  EXPECT_EQ(PzbEditSideLongEnough(0, 0, 6, 7), 0);
}

TEST_F(PlaneEditDraw, TheRecordAfterTheEightThousandthIsRefused) {
  PzbEditNew();
  // The start record, 7,998 vertices and the closing record make 8,000.
  for (int32_t i = 0; i < 7998; ++i) ASSERT_EQ(PzbEditAddPoint({i * 100, (i % 2) * 100}), 1) << i;
  // Slot 1 is kept for the closing record, so the vertices fill slots 2 to 7999 and the next one
  // would need slot 8000.
  EXPECT_EQ(PzbEditAddPoint({0, 5000}), 0) << "its slot would lie past the copy";
  // Closing still works on a full copy because its slot was set aside from the start.
  ASSERT_EQ(PzbEditCloseFigure(), 1);
  EXPECT_EQ(W().copy->cnt, 8000);
  W().vertex = At(0, 100, 100);
  // The point itself is a valid one, so the refusal comes from the lack of a slot, and count and
  // highest slot stay unchanged.
  EXPECT_EQ(PzbEditInsertVertex({150, 5000}), 0);
  EXPECT_EQ(W().copy->cnt, 8000);
  EXPECT_EQ(W().highest, 7999);
}

TEST_F(PlaneEditDraw, RemovingTheLastPointsGoesBackToAnEmptyFigure) {
  PzbEditNew();
  ASSERT_EQ(Draw({{0, 0}, {1000, 0}, {1000, 700}}), 1);
  // The values of -1 show whether the call writes the point at all.
  FmtXY out{-1, -1};
  ASSERT_EQ(PzbEditRemoveLastPoint(&out), 1);
  // The point handed back is the new last vertex, not the removed one, which was (1000, 700).
  EXPECT_EQ(out.x, 1000);
  EXPECT_EQ(out.y, 0);
  EXPECT_EQ(R(2).pt.length, 1000);
  EXPECT_EQ(R(3).pt.length, 0) << "the last vertex has no side any more";
  ASSERT_EQ(PzbEditRemoveLastPoint(&out), 1);
  ASSERT_EQ(PzbEditRemoveLastPoint(&out), 1);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 0);
  // With the last vertex gone the start record stops counting too, so the count falls to 0, not to
  // 1.
  EXPECT_EQ(W().copy->cnt, 0);
  EXPECT_EQ(R(0).head.n2, 0);
  EXPECT_EQ(W().vertex, 0);
  EXPECT_EQ(PzbEditRemoveLastPoint(&out), 0);
}

TEST_F(PlaneEditDraw, InsertingSplitsTheSideAndAtTheTailMovesTheTail) {
  LoadSquareWithVoid();
  const int32_t v = 6;  // the void start
  // Into the outline's side from (1000, 0) to (1000, 1000).
  Current(0, At(0, 1000, 0));
  // The new point is 200 and 500 away from both ends of the split side, so each half measures 538.
  ASSERT_EQ(PzbEditInsertVertex({1200, 500}), 1);
  const int32_t made = W().vertex;
  EXPECT_EQ(made, 12);
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 0, 0}, {P, 1000, 0}, {P, 1200, 500}, {P, 1000, 1000}, {P, 0, 1000}}));
  EXPECT_EQ(Lengths(0), (std::vector<int32_t>{1000, 538, 538, 1000, 1000}));
  EXPECT_EQ(W().tail, 11) << "inserting inside the chain keeps the tail";

  // After the void's last vertex, the chain's tail: the new record is the
  // tail, and its side runs to the closing record.
  Current(v, 11);
  // The void's last side ran from (200, 400) to its start (200, 200). The new vertex lies 50 and
  // 100 from that start, which gives the length 111.
  ASSERT_EQ(PzbEditInsertVertex({150, 300}), 1);
  EXPECT_EQ(W().tail, 13);
  EXPECT_EQ(Ring(v).back(), (RingRec{P, 150, 300}));
  EXPECT_EQ(R(13).pt.length, 111);
  EXPECT_EQ(W().copy->cnt, 14);
  EXPECT_EQ(Stored().size(), kDataPHBytes + 14 * sizeof(PzbRec));

  Current(0, At(0, 0, 1000));
  EXPECT_EQ(PzbEditInsertVertex({0, 1000}), 0) << "on the vertex";
  EXPECT_EQ(PzbEditInsertVertex({0, 0}), 0) << "on the successor, the closing record";
  Current(0, 1);
  // Slot 1 has the position of the first vertex but only ends the ring, so nothing can be inserted
  // after it.
  EXPECT_EQ(PzbEditInsertVertex({-5, 500}), 0) << "the closing record is no vertex";
}

// Moving the first vertex turns the ring, so the former second vertex becomes the start and the
// closing record moves to (1000, 0). The moved vertex is now the last, and both of its sides
// measure 1104.
TEST_F(PlaneEditDraw, MovingTheFirstVertexKeepsTheShapeAndStartsAtTheSecond) {
  LoadSquareWithVoid();
  Current(0, 2);
  ASSERT_EQ(PzbEditMoveVertex({-100, -100}), 1);
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 1000, 0}, {P, 1000, 1000}, {P, 0, 1000}, {P, -100, -100}}));
  EXPECT_EQ(R(1).pt.kind, P);
  EXPECT_EQ(PzbEditAbs(0, 1).x, 1000);
  EXPECT_EQ(Lengths(0), (std::vector<int32_t>{1000, 1000, 1104, 1104}));
  EXPECT_EQ(W().undo.code, kPzbUndoMove);

  // Back: the old place again, still starting at the former second vertex.
  ASSERT_GT(PzbEditUndo(PzbEditGet()), 0);
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 1000, 0}, {P, 1000, 1000}, {P, 0, 1000}, {P, 0, 0}}));
  EXPECT_EQ(Lengths(0), (std::vector<int32_t>{1000, 1000, 1000, 1000}));

  Current(0, At(0, 0, 1000));
  EXPECT_EQ(PzbEditMoveVertex({1000, 1000}), 0) << "onto its predecessor";
  EXPECT_EQ(PzbEditMoveVertex({0, 0}), 0) << "onto its successor";
}

TEST_F(PlaneEditDraw, DeletingKeepsThreeVerticesAndMovesTheTail) {
  LoadSquareWithVoid();
  // The void's last vertex is the chain's tail.
  Current(6, 11);
  // The tail is removed, so its predecessor, slot 10, becomes tail, current vertex and highest
  // slot in use. Leaving the tail on slot 11 would end the chain on a dead record.
  ASSERT_EQ(PzbEditDeleteVertex(), 1);
  EXPECT_EQ(W().tail, 10);
  EXPECT_EQ(W().vertex, 10);
  EXPECT_EQ(Ring(6), (std::vector<RingRec>{{S, 200, 200}, {P, 400, 200}, {P, 400, 400}}));
  EXPECT_EQ(R(10).pt.length, 282);
  EXPECT_EQ(W().links[11].marks, kPzbLinkDead);
  EXPECT_EQ(W().highest, 10);
  // The void is down to three vertices and its closing record, the least a figure may have.
  EXPECT_EQ(PzbEditDeleteVertex(), 0) << "a figure of 4 point records";

  // The outline's first vertex: the ring turns and the former second starts.
  Current(0, 2);
  ASSERT_EQ(PzbEditDeleteVertex(), 1);
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 1000, 0}, {P, 1000, 1000}, {P, 0, 1000}}));
  EXPECT_EQ(Lengths(0), (std::vector<int32_t>{1000, 1000, 1414}));
}

// The slots are 4 for the first tangent point, 5 for the centre and 6 for the second. With the
// centre out, slot 4 measures straight to (800, 1000): 200 and 200 give 282.
TEST_F(PlaneEditDraw, TakingAnArcOutJoinsItsTangentPoints) {
  // A square whose corner (1000, 1000) is rounded by an arc of radius 200.
  Load(Plane({{kPzbOutlineHead, 0, 0,
               {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {P, 1000, 800}, {CCW, 800, 800, 200}, {P, 800, 1000},
                {P, 0, 1000}}}}));
  Current(0, 5);
  ASSERT_EQ(PzbEditRemoveArc(), 1);
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 0, 0}, {P, 1000, 0}, {P, 1000, 800}, {P, 800, 1000}, {P, 0, 1000}}));
  EXPECT_EQ(R(4).pt.length, 282);
  // Unlike a deleted vertex, whose slot is marked dead, the centre's slot is left unmarked.
  EXPECT_EQ(W().links[5].marks, 0) << "the slot is kept for the step back";
  EXPECT_EQ(W().undo.code, kPzbUndoRemoveArc);
  EXPECT_EQ(W().undo.vertex, 5);
}

TEST_F(PlaneEditDraw, DeletingARunAcrossTheStartTurnsTheRingFirst) {
  // An octagon-like ring of 6 vertices.
  Load(Plane({{kPzbOutlineHead, 0, 0,
               {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {P, 2000, 0}, {P, 2000, 1000}, {P, 1000, 1000}, {P, 0, 1000}}}}));
  // The run from (2000, 0) to (2000, 1000) has two vertices, so a count of 3 is refused before
  // anything changes.
  EXPECT_EQ(PzbEditDeleteRun(0, At(0, 2000, 0), At(0, 2000, 1000), 3), 0) << "records not the run's length";
  // From (1000, 1000) over (0, 1000) and the first vertex to (1000, 0).
  const int32_t first = At(0, 1000, 1000), last = At(0, 1000, 0);
  // The run's first vertex stays and the ones after it go, the last included: 4 vertices in the
  // run take 3 out. The count falls from 8 to 5, and (1000, 1000) now joins (2000, 0) over 1414.
  ASSERT_EQ(PzbEditDeleteRun(0, first, last, 4), 1);
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 2000, 0}, {P, 2000, 1000}, {P, 1000, 1000}}));
  EXPECT_EQ(W().copy->cnt, 5);
  EXPECT_EQ(Lengths(0).back(), 1414);

  EXPECT_EQ(W().tail, At(0, 1000, 1000));
  // Only three vertices are left, and this run would take two of them.
  EXPECT_EQ(PzbEditDeleteRun(0, At(0, 2000, 0), At(0, 1000, 1000), 3), 0) << "3 vertices must stay";
}

TEST_F(PlaneEditDraw, DeletingARunInsideTheRingAtTheTail) {
  Load(Plane({{kPzbOutlineHead, 0, 0,
               {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {P, 2000, 0}, {P, 2000, 1000}, {P, 1000, 1000}, {P, 0, 1000}}}}));
  const std::vector<unsigned char> before = Stored();
  // Slots 6 and 7 go and the run's first vertex, slot 5, becomes the tail. Its side now closes the
  // ring from (2000, 1000) to (0, 0), which is 2236 long.
  ASSERT_EQ(PzbEditDeleteRun(0, At(0, 2000, 1000), At(0, 0, 1000), 3), 1);
  EXPECT_EQ(W().tail, 5);
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 0, 0}, {P, 1000, 0}, {P, 2000, 0}, {P, 2000, 1000}}));
  EXPECT_EQ(Lengths(0).back(), 2236);
  ASSERT_GT(PzbEditUndo(PzbEditGet()), 0);
  EXPECT_EQ(W().tail, 7);
  // The step back has to restore links, lengths and counts together, and comparing the whole
  // written image checks them at once.
  EXPECT_EQ(Stored(), before);
}

}  // namespace

namespace {

using namespace plane_work_test;

// In a centre record the length field holds the arc's radius, not the distance to the next record.
// The moved tangent point lies about 210 from the centre, so a length measured anew would spoil
// the 200.
TEST_F(PlaneEditDraw, MovingATangentPointKeepsTheArcsRadius) {
  Load(Plane({{kPzbOutlineHead, 0, 0,
               {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {P, 1000, 800}, {CCW, 800, 800, 200}, {P, 800, 1000},
                {P, 0, 1000}}}}));
  W().figure = 0, W().vertex = 6;  // the tangent point after the centre
  ASSERT_EQ(PzbEditMoveVertex({790, 1010}), 1);
  EXPECT_EQ(R(5).pt.length, 200);
  W().vertex = 5;  // the centre itself moves with its radius
  ASSERT_EQ(PzbEditMoveVertex({810, 790}), 1);
  EXPECT_EQ(R(5).pt.length, 200);
  // From (1000, 800) to the moved centre (810, 790) it is 190 and 10, truncated to 190.
  EXPECT_EQ(R(4).pt.length, 190) << "the tangent point before it measures its side to the centre";
}

}  // namespace

namespace {

using namespace plane_work_test;

// Taking back the void's only vertices removes its start record from the chain as well, so the
// tail is the outline's again. Slot 6, inserted before the void, belongs to the outline and must
// not be given out a second time.
TEST_F(PlaneEditDraw, AVoidTakenBackToNothingLeavesCountsAndSlotsAsTheyWere) {
  Load(Plane({{kPzbOutlineHead, 0, 0, Square(0, 0, 1000)}}));  // records 0-5
  W().figure = 0, W().vertex = 3;
  ASSERT_EQ(PzbEditInsertVertex({1200, 500}), 1);  // slot 6, inside the ring
  const int32_t cnt = W().copy->cnt, highest = W().highest, tail = W().tail;
  ASSERT_EQ(PzbEditNewVoid(), 1);
  ASSERT_EQ(PzbEditAddPoint({200, 200}), 1);
  ASSERT_EQ(PzbEditAddPoint({400, 200}), 1);
  FmtXY out{};
  ASSERT_EQ(PzbEditRemoveLastPoint(&out), 1);
  ASSERT_EQ(PzbEditRemoveLastPoint(&out), 1);
  EXPECT_EQ(W().copy->cnt, cnt) << "the void's start record stops counting";
  EXPECT_EQ(W().tail, tail);
  EXPECT_GE(W().highest, highest) << "the inserted slot stays taken";
  W().figure = 0, W().vertex = At(0, 0, 1000);
  ASSERT_EQ(PzbEditInsertVertex({-200, 500}), 1);
  // A new vertex in slot 6 would overwrite (1200, 500); the ring below shows both inserted points
  // in place.
  EXPECT_GT(W().vertex, 6);
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 0, 0}, {P, 1000, 0}, {P, 1200, 500}, {P, 1000, 1000}, {P, 0, 1000},
                                           {P, -200, 500}}));
}

}  // namespace
