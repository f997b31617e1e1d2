// Fill-piece boxes kept per piece give what the check area's own operations
// give for the piece, at every growth: the fill box and the area it sets, the
// apart box and its test against the area, and the candidate index built
// over the pieces.
#include <gtest/gtest.h>

#include <vector>

#include "editor/drc/drc_area.h"
#include "editor/drc/drc_fill_boxes.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "tests/editor/drc/drc_prims.h"

namespace {

using drc_test::Arc;
using drc_test::Line;

struct DrcFillBoxesTest : ::testing::Test {
  DrcRunScope drcRun;  // the check's run the test stands in
  void SetUp() override { DrcKept_Reset(); }
  void TearDown() override { DrcKept_Reset(); }
};

bool Same(const DrcCheckArea& a, const DrcCheckArea& b) {
  return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

// Pieces whose boxes differ from the plain box of their ends: an arc that
// sweeps quadrant points, a full circle, a void that lies outside the outer
// contour's count (it must not count), an empty piece and a second count past
// the last primitive.
std::vector<DrcFillPiece> Pieces() {
  std::vector<DrcFillPiece> out;
  DrcFillPiece arcSide;
  arcSide.prims = {Line(0, 0, 4000, 0), Arc(4000, 2000, 2000, 4000, 0, 4000, 4000), Line(4000, 4000, 0, 4000),
                   Line(0, 4000, 0, 0), Line(9000, 9000, 9500, 9000)};
  arcSide.secondCount = 3;
  out.push_back(arcSide);
  DrcFillPiece circle;
  circle.prims = {Arc(-3000, 500, 1000, -2000, 500, -2000, 500)};
  circle.secondCount = 0;
  out.push_back(circle);
  out.push_back(DrcFillPiece{});
  DrcFillPiece past;
  past.prims = {Line(100, 100, 900, 100), Line(900, 100, 100, 800), Line(100, 800, 100, 100)};
  past.secondCount = 7;
  out.push_back(past);
  return out;
}

TEST_F(DrcFillBoxesTest, KeptBoxesGiveTheAreaOperationsResults) {
  const std::vector<DrcFillPiece> pieces = Pieces();
  const std::vector<DrcFillBoxes> boxes = DrcFillBoxes_OfPieces(pieces.data(), int32_t(pieces.size()));
  ASSERT_EQ(boxes.size(), pieces.size());
  // Areas the apart test meets: touching, overlapping by less than one unit,
  // overlapping, far away.
  const DrcCheckArea areas[] = {{-10000, -10000, 10000, 10000}, {6003, 0, 7000, 100}, {6002, 0, 7000, 100},
                                {-4003, 0, -4002, 10},          {50000, 50000, 60000, 60000}};
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    for (int32_t c : {0, 1, 250, 3000}) {
      SCOPED_TRACE(c);
      EXPECT_TRUE(Same(DrcFillBoxes_Area(boxes[i], c), DrcArea_FillBox(pieces[i], c)));
      EXPECT_TRUE(Same(DrcFillBoxes_ApartBox(boxes[i], c), DrcArea_FillApartBox(pieces[i], c)));
      DrcArea_SetFill(c, &pieces[i]);
      const DrcCheckArea set = DrcRun_State().area;
      DrcFillBoxes_SetArea(boxes[i], c);
      EXPECT_TRUE(Same(DrcRun_State().area, set));
      for (const DrcCheckArea& a : areas) {
        DrcRun_State().area = a;
        EXPECT_EQ(DrcFillBoxes_Apart(boxes[i], c), DrcArea_FillApartGrown(&pieces[i], c));
      }
    }
  }
  // The arc side reaches x 6000 through its rightmost quadrant point; the void
  // beyond the outer contour does not widen the box.
  EXPECT_TRUE(Same(boxes[0].outer, DrcCheckArea{0, 0, 6000, 4000}));
}

TEST_F(DrcFillBoxesTest, IndexOverKeptBoxesAnswersAsTheIndexOverPieces) {
  const std::vector<DrcFillPiece> pieces = Pieces();
  const std::vector<DrcFillBoxes> boxes = DrcFillBoxes_OfPieces(pieces.data(), int32_t(pieces.size()));
  DrcIndex fromPieces, fromBoxes;
  DrcIndex_BuildFills(&fromPieces, pieces.data(), int32_t(pieces.size()), 500);
  DrcFillBoxes_BuildIndex(&fromBoxes, boxes, 500);
  ASSERT_EQ(fromBoxes.Size(), fromPieces.Size());
  for (int32_t i = 0; i < fromBoxes.Size(); ++i) EXPECT_TRUE(Same(fromBoxes.Box(i), fromPieces.Box(i))) << i;
}

}  // namespace
