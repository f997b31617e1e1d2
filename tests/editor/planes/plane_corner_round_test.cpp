// Corner chamfer and fillet of the plane edit work.
#include "editor/planes/plane_corner_round.h"

#include <gtest/gtest.h>

#include "tests/editor/planes/plane_edit_ops_fixture.h"

namespace {

using namespace plane_work_test;

// Cuts one corner of a loaded plane and compares the ring, the side lengths, the record counts and
// the undo range that result. Each test loads a plane, makes a vertex current and calls the
// chamfer or the fillet, which answer 1 when the corner is cut and 0 when they refuse. The sizes
// come from the class filled in SetUp, so a test that needs others sets them before the call.
struct PlaneCornerRound : PlaneEdit {
  void SetUp() override {
    PlaneEdit::SetUp();
    Class()->size8 = 100;   // chamfer size
    Class()->size12 = 200;  // fillet radius
  }
  // The counterclockwise square 0..1000 loaded, the corner current.
  void SquareAt(int32_t x, int32_t y) {
    // Load comes first, since At looks the corner up by its coordinates in the plane just loaded.
    Load(SquarePlane(0, 0));
    W().figure = 0;
    W().vertex = At(0, x, y);
  }
};

TEST_F(PlaneCornerRound, ChamferCutsBothSidesBackBySize) {
  SquareAt(1000, 0);
  ASSERT_EQ(PzbEditChamferCorner(PzbEditGet()), 1);
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 0, 0}, {P, 900, 0}, {P, 1000, 100}, {P, 1000, 1000}, {P, 0, 1000}}));
  // A length belongs to the side that starts at its record. The cut from (900, 0) to (1000, 100)
  // is 141 long, and the sides next to it shrink from 1000 to 900.
  EXPECT_EQ(Lengths(0), (std::vector<int32_t>{900, 141, 900, 1000, 1000}));
  EXPECT_EQ(W().copy->cnt, 7);
  EXPECT_EQ(R(0).head.n2, 6);
  // The square fills places 0 to 5. The cut adds places 6 and 7 and drops the old corner from the
  // count, so cnt is 6 - 1 + 2 = 7.
  EXPECT_EQ(W().highest, 7);
  EXPECT_EQ(W().vertex, 7);
  EXPECT_EQ(W().undo.code, kPzbUndoChamfer);
  EXPECT_EQ(W().undo.first, 6);
  EXPECT_EQ(W().undo.last, 7);
}

TEST_F(PlaneCornerRound, ARightAngleFilletTouchesBothSidesAtTheRadius) {
  SquareAt(1000, 0);
  ASSERT_EQ(PzbEditFilletCorner(PzbEditGet()), 1);
  // Tangent points 200 from the corner, the centre 200 from both sides; the
  // square turns counterclockwise, so does the arc.
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 0, 0}, {P, 800, 0}, {CCW, 800, 200}, {P, 1000, 200}, {P, 1000, 1000},
                                           {P, 0, 1000}}));
  EXPECT_EQ(R(7).pt.length, 200) << "the centre holds the radius";
  // Three records replace the corner: the first tangent point at 6, the centre at 7 and the second
  // tangent point at 8, which becomes current.
  EXPECT_EQ(W().vertex, 8);
  EXPECT_EQ(W().copy->cnt, 8);
  EXPECT_EQ(W().highest, 8);
}

TEST_F(PlaneCornerRound, ATurnToTheRightGivesAClockwiseArc) {
  // An L: at (1000, 1000) the outline turns clockwise.
  Load(Plane({{kPzbOutlineHead, 0, 0,
               {{P, 0, 0}, {S, 0, 0}, {P, 2000, 0}, {P, 2000, 1000}, {P, 1000, 1000}, {P, 1000, 2000}, {P, 0, 2000}}}}));
  W().vertex = At(0, 1000, 1000);
  ASSERT_EQ(PzbEditFilletCorner(PzbEditGet()), 1);
  EXPECT_EQ(Ring(0)[3], (RingRec{P, 1200, 1000}));
  // The centre lies in the notch, outside the outline: 200 from both sides at (1200, 1200).
  EXPECT_EQ(Ring(0)[4], (RingRec{CW, 1200, 1200}));
  EXPECT_EQ(Ring(0)[5], (RingRec{P, 1000, 1200}));
}

TEST_F(PlaneCornerRound, TheLastVertexKeepsItsSideToTheClosingRecord) {
  SquareAt(0, 1000);
  ASSERT_EQ(PzbEditChamferCorner(PzbEditGet()), 1);
  EXPECT_EQ(Ring(0).back(), (RingRec{P, 0, 900}));
  EXPECT_EQ(Lengths(0).back(), 900);
  EXPECT_EQ(W().tail, 7) << "the corner was the tail";

  SquareAt(0, 1000);
  ASSERT_EQ(PzbEditFilletCorner(PzbEditGet()), 1);
  EXPECT_EQ(Ring(0).back(), (RingRec{P, 0, 800}));
  EXPECT_EQ(Lengths(0).back(), 800);
}

TEST_F(PlaneCornerRound, TheFirstVertexIsCutAfterTheRingTurns) {
  SquareAt(0, 0);
  ASSERT_EQ(PzbEditChamferCorner(PzbEditGet()), 1);
  // The start moves on to (1000, 0), so the old first vertex is cut like an inner one and the
  // closing side runs from (100, 0) to the new start.
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 1000, 0}, {P, 1000, 1000}, {P, 0, 1000}, {P, 0, 100}, {P, 100, 0}}));
  EXPECT_EQ(Lengths(0), (std::vector<int32_t>{1000, 1000, 900, 141, 900}));
}

TEST_F(PlaneCornerRound, Refusals) {
  struct Case {
    const char* what;
    int32_t chamfer, fillet;
    int32_t x, y;  // the corner of the square
    int chamferOk, filletOk;
  };
  // Sides of 1000 and a minimum line length of 10.
  const Case cases[] = {
      {"size plus minimum fits", 990, 990, 1000, 0, 1, 1},
      {"side before shorter than size plus minimum", 991, 991, 1000, 0, 0, 0},
  };
  // 990 + 10 just fits the side of 1000, while 991 + 10 = 1001 does not. At a right angle the
  // fillet takes as much of the side as its radius.
  for (const Case& c : cases) {
    Class()->size8 = c.chamfer, Class()->size12 = c.fillet;
    SquareAt(c.x, c.y);
    EXPECT_EQ(PzbEditChamferCorner(PzbEditGet()), c.chamferOk) << c.what;
    // Loaded again, because a chamfer that succeeded has already changed the corner.
    SquareAt(c.x, c.y);
    EXPECT_EQ(PzbEditFilletCorner(PzbEditGet()), c.filletOk) << c.what;
  }

  // Only the chamfer asks the side after the corner for room.
  Class()->size8 = Class()->size12 = 400;
  // The side after (1000, 0) is 300 long, less than 400 + 10, while the side before it has room.
  Load(Plane({{kPzbOutlineHead, 0, 0, {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {P, 1000, 300}, {P, 0, 1000}}}}));
  W().vertex = At(0, 1000, 0);
  const std::vector<unsigned char> before = Stored();
  EXPECT_EQ(PzbEditChamferCorner(PzbEditGet()), 0);
  EXPECT_EQ(Stored(), before);

  // Corners beside an arc are not cut.
  Class()->size8 = Class()->size12 = 100;
  // Both straight sides at the arc are 800 long, ample for a size of 100, so only the arc can
  // cause the refusal.
  Load(Plane({{kPzbOutlineHead, 0, 0,
               {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {P, 1000, 800}, {CCW, 800, 800, 200}, {P, 800, 1000},
                {P, 0, 1000}}}}));
  const std::vector<unsigned char> arcs = Stored();
  for (FmtXY corner : {FmtXY{1000, 800}, FmtXY{800, 1000}}) {
    W().vertex = At(0, corner.x, corner.y);
    EXPECT_EQ(PzbEditChamferCorner(PzbEditGet()), 0) << corner.x;
    EXPECT_EQ(PzbEditFilletCorner(PzbEditGet()), 0) << corner.x;
  }
  EXPECT_EQ(Stored(), arcs);
  // Place 0 holds the contour head, so it can stand for no vertex.
  W().vertex = 0;
  EXPECT_EQ(PzbEditChamferCorner(PzbEditGet()), 0) << "no current vertex";
}

}  // namespace
