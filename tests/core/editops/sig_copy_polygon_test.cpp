// The copy's polygon catch and its boundary tests.
#include "core/editops/sig_copy_polygon.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/nets/sig_string.h"
#include "core/select/select_obj.h"
#include "tests/core/editops/sig_copy_board.h"

namespace {

using sig_copy_test::CopyBoard;

// The four corners run anticlockwise from the lower left and the first is not repeated at the end,
// because the boundary tests close the polygon themselves.
std::vector<FmtXY> Box(int32_t l, int32_t b, int32_t r, int32_t t) { return {{l, b}, {r, b}, {r, t}, {l, t}}; }

struct CopyPolygon : CopyBoard {
  SelectObj* lines = nullptr;
  SelectObj* vias = nullptr;
  SigCopyChainObj* obj = nullptr;
  uint32_t bits = 0;
  // Earlier results are freed first, so a test may catch repeatedly, but pointers taken from a
  // previous catch are dead afterwards. The return value counts chains, not caught entries: it can
  // be 0 while lines or vias are filled.
  int Catch(const std::vector<FmtXY>& poly, int mode = kSigCopyAsFigure) {
    Release();
    return DDM_SigLineCopy_TakakuCatch(view, ctx, int32_t(poly.size()), poly.data(), &lines, &vias, &obj, &bits, mode);
  }
  void Release() {
    DDM_SelectObjFree(ctx, lines);
    DDM_SelectObjFree(ctx, vias);
    DDM_SigLineCopy_FreeChainObj(ctx, obj);
    // Clearing the pointers lets the next catch and the teardown release again without freeing the
    // same lists twice.
    lines = vias = nullptr;
    obj = nullptr;
  }
  void TearDown() override {
    // The lists are freed through ctx, so this comes before the base fixture's teardown.
    Release();
    CopyBoard::TearDown();
  }
  // Flags of segment seg of string n of the net for the polygon.
  uint32_t Flags(const std::vector<FmtXY>& poly, int32_t net, int32_t n, int32_t seg) {
    SigCopySegment s{};
    DDM_SigLineCopy_GetDDMPointdata(ctx, NthString(net, n), seg, &s);
    return SigCopyPolygonSegmentFlags(int32_t(poly.size()), poly.data(), s);
  }
};

TEST_F(CopyPolygon, ASegmentCrossingThePolygonWithBothEndsOutsideIsCaught) {
  Line(1, 1, {0, 0}, {10000, 0});
  EXPECT_EQ(Flags(Box(1000, -1000, 2000, 1000), 1, 0, 0), kCopyLineStraightOpen);
  // This box starts at y = 500, so the segment along y = 0 passes below it.
  EXPECT_EQ(Flags(Box(1000, 500, 2000, 1000), 1, 0, 0), 0u);
  ASSERT_EQ(Catch(Box(1000, -1000, 2000, 1000)), 1);
  EXPECT_EQ(Count(lines), 1);
  EXPECT_EQ(vias, nullptr);
  ASSERT_EQ(obj->count, 1);
  EXPECT_EQ(uint32_t(lines->grp[0]->data[0].flags), 1u);  // taken by chain 1
}

TEST_F(CopyPolygon, AFilletArcTouchedAloneGivesTheArcBitAlone) {
  // Fillet of 1000 at (5000, 0): tangent points (4000, 0) and (5000, 1000),
  // the arc's middle near (4707, 293).
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 5000, 0, 1000}, {kSigPointLine, 5000, 5000}});
  // The arc has its centre at (4000, 1000). The box holds its middle, (4707, 293), but stays clear
  // of the straight parts on y = 0 and x = 5000.
  const auto arcOnly = Box(4650, 250, 4750, 350);
  EXPECT_EQ(Flags(arcOnly, 1, 0, 0), 0u);
  // The arc belongs to the segment that leaves the fillet corner, so segment 0 has no flags and
  // segment 1 has them.
  EXPECT_EQ(Flags(arcOnly, 1, 0, 1), kCopyLineArcOpen);
  EXPECT_EQ(Flags(Box(4900, 900, 5100, 1100), 1, 0, 1), kCopyLineOpen);  // its near point inside
  // At y = 3000 only the straight part is left, as the arc ended at y = 1000.
  EXPECT_EQ(Flags(Box(4900, 3000, 5100, 3100), 1, 0, 1), kCopyLineStraightOpen);
  EXPECT_EQ(Catch(arcOnly), 0);  // a chain of the arc alone ends on a tangent point
  ASSERT_EQ(Count(lines), 1);
  EXPECT_EQ(lines->grp[0]->data[0].pointIndex, 1);
}

TEST_F(CopyPolygon, HiddenLevelStringsAreLeftButViasOnAnyLevelAreCaught) {
  Line(1, 3, {0, 0}, {10000, 0});
  Via(1, 2, {1500, 0});
  Hide(3);
  Hide(2);
  // The line does cross the box, so its hidden level 3 alone keeps it out, while the via on hidden
  // level 2 is still listed.
  EXPECT_EQ(Catch(Box(1000, -1000, 2000, 1000)), 0);
  EXPECT_EQ(lines, nullptr);
  ASSERT_EQ(Count(vias), 1);
  EXPECT_EQ(uint32_t(vias->grp[0]->data[0].flags), kCopyViaCaught);
}

TEST_F(CopyPolygon, AViaIsCaughtByItsCentreOrByAPadCrossingAnEdge) {
  // 2250 - 300 = 1950 lies inside the edge x = 2000 although the centre is outside. For the third
  // via 2400 - 300 = 2100 stays short of it.
  Via(1, 1, {2250, 0});  // pad radius 300 crosses x = 2000
  Via(1, 1, {1500, 0});  // wholly inside
  Via(1, 1, {2400, 0});  // pad ends at 2100
  EXPECT_EQ(Catch(Box(1000, -1000, 2000, 1000)), 0);
  ASSERT_EQ(Count(vias), 2);
  EXPECT_EQ(vias->grp[0]->data[0].index, 0);
  EXPECT_EQ(vias->grp[0]->data[1].index, 1);
  // Rectangular pads test their four sides.
  SetAperture(3, 600, 200, 1);
  ViaPad(3, 1, 3);
  const auto box = Box(1000, -1000, 2000, 1000);
  EXPECT_EQ(DDM_SigLineCopy_CheckCrossViaAndLines(ctx, 4, box.data(), 2250, 0, 3), 1);
  EXPECT_EQ(DDM_SigLineCopy_CheckCrossViaAndLines(ctx, 4, box.data(), 2200, 1050, 3), 1);  // only its side crosses
  // The pad reaches 100 up and down, so its lower side is at 1050, above the box's top at 1000.
  // With the centre at 1050 it was at 950 and crossed x = 2000.
  EXPECT_EQ(DDM_SigLineCopy_CheckCrossViaAndLines(ctx, 4, box.data(), 2200, 1150, 3), 0);
}

TEST_F(CopyPolygon, NothingCaughtGivesZeroAndTwoEmptySlots) {
  Line(1, 1, {0, 0}, {10000, 0});
  EXPECT_EQ(Catch(Box(1000, 1000, 2000, 2000)), 0);
  EXPECT_EQ(lines, nullptr);
  EXPECT_EQ(vias, nullptr);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(CopyPolygon, TheBoundaryTestsIncludeTheClosingEdge) {
  const std::vector<FmtXY> triangle{{0, 0}, {1000, 0}, {0, 1000}};
  EXPECT_EQ(DDM_SigLineCopy_CheckCrossLineAndLines(3, triangle.data(), -100, 500, 100, 500), 1);
  // With two points the edge from (0, 1000) to (0, 0) is gone, and the remaining edge on y = 0 is
  // not met.
  EXPECT_EQ(DDM_SigLineCopy_CheckCrossLineAndLines(2, triangle.data(), -100, 500, 100, 500), 0);
  // An arc from (-300, 500) through (0, 800) to (300, 500), and reversed.
  EXPECT_EQ(DDM_SigLineCopy_CheckCrossArcAndLines(3, triangle.data(), 300, 500, -300, 500, 0, 500, 300, 0), 1);
  EXPECT_EQ(DDM_SigLineCopy_CheckCrossArcAndLines(3, triangle.data(), -300, 500, 300, 500, 0, 500, 300, 1), 1);
  // The pad of radius 300 reaches x = 50 from -250, over the edge x = 0, but only x = -50 from
  // -350.
  EXPECT_EQ(DDM_SigLineCopy_CheckCrossViaAndLines(ctx, 3, triangle.data(), -250, 500, 1), 1);
  EXPECT_EQ(DDM_SigLineCopy_CheckCrossViaAndLines(ctx, 3, triangle.data(), -350, 500, 1), 0);
}

}  // namespace
