#include "core/select/polygon_via_checks.h"

#include <gtest/gtest.h>

#include "tests/core/select/select_fixture.h"

namespace {

TEST(PointInPolygon, EdgesVerticesRayTouchesAndARepeatedFirstVertex) {
  const FmtXY square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const FmtXY closed[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  // A diamond whose left tip lies on the ray of a point right of it, and a
  // notch whose lower vertex touches the ray from above.
  const FmtXY diamond[] = {{0, 50}, {50, 0}, {100, 50}, {50, 100}};
  const FmtXY notch[] = {{0, 0}, {200, 0}, {200, 100}, {100, 50}, {0, 100}};
  struct Case {
    const FmtXY* poly;
    int32_t n;
    int32_t x, y;
    int inside;
  } cases[] = {
      {square, 4, 50, 50, 1},   {square, 4, 150, 50, 0}, {square, 4, 100, 50, 1},  // on an edge
      {square, 4, 100, 100, 1},                                                     // on a vertex
      {closed, 5, 50, 50, 1},   {closed, 5, 150, 50, 0}, {closed, 5, 0, 0, 1},
      {diamond, 4, 150, 50, 0},  // the ray passes the left and right tips only
      {diamond, 4, 50, 50, 1},
      {notch, 5, 150, 50, 1},   {notch, 5, 50, 50, 1},   {notch, 5, 250, 50, 0},
      {notch, 5, 100, 60, 0},   // above the notch's vertex: outside
  };
  for (const Case& c : cases)
    EXPECT_EQ(DDM_CheckPointInTakaku(c.x, c.y, c.n, c.poly), c.inside) << c.x << "," << c.y << " n=" << c.n;
  EXPECT_EQ(DDM_CheckPointInTakaku(0, 0, 0, square), 0);
  EXPECT_EQ(DDM_CheckPointInTakaku(0, 0, 4, nullptr), 0);
}

// Round pads of 600 (aperture 2) and 400 (3), squares of 600 (4) and 500 by
// 0 (5), a rats level 4.
struct ViaOverlap : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    SetAperture(3, 400, 0, 2);
    SetAperture(4, 600, 600, 1);
    SetAperture(5, 500, 0, 3);
    SetAperture(6, 400, 0, 0, 0x8);  // class 2
    ViaPad(1, 1, 2);
    ViaPad(2, 1, 3);
    ViaPad(3, 1, 4);
    ViaPad(4, 1, 5);
    ViaPad(5, 2, 2);
    ViaPad(6, 1, 6);
  }
  int Dup(int32_t via1, int32_t via2, int32_t dx, int32_t dy = 0) {
    return DDM_CheckDupliViaPin(ctx, 0, 0, via1, dx, dy, via2, 10000, 10000);
  }
};

TEST_F(ViaOverlap, RoundPadsTouchingOverlapTouchingSquaresDoNot) {
  EXPECT_EQ(Dup(1, 2, 500), 1);  // 300 + 200
  EXPECT_EQ(Dup(1, 2, 501), 0);
  EXPECT_EQ(Dup(1, 2, 300, 400), 1);
  EXPECT_EQ(Dup(3, 3, 600), 0);  // squares touching along an edge
  EXPECT_EQ(Dup(3, 3, 599), 1);
  EXPECT_EQ(Dup(3, 1, 0, 599), 1);  // square and round: both taken as rectangles
  EXPECT_EQ(Dup(3, 1, 0, 0), 1);    // a round pad without a height is as high as wide
  EXPECT_EQ(Dup(4, 4, 0, 499), 1);  // a square's height of 0 is its width
  EXPECT_EQ(Dup(4, 4, 0, 500), 0);
  EXPECT_EQ(Dup(1, 5, 0), 0);       // no common via layer
  EXPECT_EQ(Dup(1, 6, 0), 0);       // the second pad of another classification
  EXPECT_EQ(DDM_CheckDupliViaPin(ctx, 0, 0, 1, 500, 0, 2, 400, 400), 0);  // coarse sizes apart
}

TEST_F(ViaOverlap, RatsLayersNeverOverlap) {
  ViaLayerRec* layer = &TVT_Get_TvtViaLayerTbl(Vias())[2];
  EXPECT_EQ(Dup(5, 5, 0), 1);
  layer->levelCode = (layer->levelCode & ~0xFu) | 14;
  EXPECT_EQ(Dup(5, 5, 0), 0);
}

}  // namespace
