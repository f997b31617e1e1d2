// The part preview's mapping and its arcs, drawn into a recording context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/parts/preview_map.h"
#include "platform/dc_recording.h"

namespace {

// Checks how part coordinates become pixels about a centre, and which drawing calls arcs turn
// into. At zoom 1 the mapping gives 10 pixels to the 100000 units of 1 mm. The centre is kept
// outside the fixture, so it is set before and cleared after each test. Calls empties the
// recording as it hands it over, so a check sees just the calls made since the one before.
struct PreviewMap : ::testing::Test {
  void SetUp() override { PreviewSetCentre(685, 90); }
  void TearDown() override { PreviewSetCentre(0, 0); }
  plat::RecordingDc dc;
  std::vector<std::string> Calls() {
    std::vector<std::string> c = dc.Calls();
    dc.Clear();
    return c;
  }
};

TEST_F(PreviewMap, ThePartOriginLandsOnTheCentreAndYGrowsDownwards) {
  for (double zoom : {0.1, 1.0, 7.5}) {
    const FmtXY o = PreviewMapPoint(0, 0, zoom, 0, 0);
    EXPECT_EQ(o.x, 685) << zoom;
    EXPECT_EQ(o.y, 90) << zoom;
  }
  const FmtXY up = PreviewMapPoint(0, 0, 1.0, 0, 100000);  // 1 mm above the origin
  EXPECT_EQ(up.x, 685);
  EXPECT_EQ(up.y, 80);
  // The offset is scaled too: 1 mm at zoom 2 is 20 pixels, and a negative y offset moves the point
  // down.
  const FmtXY moved = PreviewMapPoint(100000, -100000, 2.0, 0, 0);  // the offset moves the shape
  EXPECT_EQ(moved.x, 705);
  EXPECT_EQ(moved.y, 110);
  plat::Rect r{};
  EXPECT_EQ(PreviewMapRect(&r, 0, 0, 1.0, -100000, 100000, 100000, -100000), (plat::Rect{675, 80, 695, 100}));
  EXPECT_EQ(r, (plat::Rect{675, 80, 695, 100}));
  const FmtXY tri[3] = {{0, 0}, {100000, 0}, {0, 100000}};
  EXPECT_TRUE(PreviewPolygon(&dc, 0, 0, 1.0, tri, 3));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Polygon 685,90 695,90 685,80"}));
}

TEST_F(PreviewMap, ArcsBecomeCirclesLinesOrArcsByTheirMappedEnds) {
  // A circle of radius 1 mm about the origin: 21 pixels across at zoom 1.
  const int32_t r = 100000;
  struct Case {
    const char* what;
    double zoom;
    int32_t sx, sy, ex, ey;
    std::vector<std::string> arcTo, arc;
  } cases[] = {
      {"a full circle", 1.0, r, 0, r, 0,
       {"ArcTo 675 80 695 100 695 90 695 90"},
       {"Arc 675 80 696 101 695 90 695 90", "MoveTo 695 90"}},
      {"a box 3 pixels wide", 0.1, r, 0, 0, r,
       {"MoveTo 686 90", "LineTo 685 89"},
       {"MoveTo 686 90", "LineTo 685 89"}},
      {"almost all round, the ends on neighbouring pixels", 1.0, r, 0, 99452, -10453,
       {"ArcTo 675 80 696 101 695 90 695 91"},
       {"Arc 675 80 696 101 695 90 695 91", "MoveTo 695 91"}},
      {"a few degrees, the ends on neighbouring pixels", 1.0, r, 0, 99452, 10453,
       {"MoveTo 695 90", "LineTo 695 89"},
       {"MoveTo 695 90", "LineTo 695 89"}},
      {"a quarter", 1.0, r, 0, 0, r,
       {"ArcTo 675 80 695 100 695 90 685 80"},
       {"Arc 675 80 696 101 695 90 685 80", "MoveTo 685 80"}},
  };
  // Ends 6 degrees either side of the start separate the two neighbouring-pixel cases: y -10453
  // leaves a sweep of 354 degrees, which stays an arc, and y 10453 one of 6 degrees, which becomes
  // a line.
  for (const Case& c : cases) {
    EXPECT_TRUE(PreviewArcTo(&dc, 0, 0, c.zoom, -r, r, r, -r, c.sx, c.sy, c.ex, c.ey));
    EXPECT_EQ(Calls(), c.arcTo) << c.what;
    // PreviewArc follows its arc with a MoveTo the end point, since Arc, unlike ArcTo, leaves the
    // current position alone.
    EXPECT_TRUE(PreviewArc(&dc, 0, 0, c.zoom, -r, r, r, -r, c.sx, c.sy, c.ex, c.ey));
    EXPECT_EQ(Calls(), c.arc) << c.what;
  }
  // Ends on one pixel: ArcTo draws a line, Arc goes on to the sweep test.
  EXPECT_TRUE(PreviewArcTo(&dc, 0, 0, 1.0, -r, r, r, -r, r, 0, 99939, -3490));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"MoveTo 695 90", "LineTo 695 90"}));
  // The end at -2 degrees maps to the start's pixel, yet the sweep is 358 degrees, so the arc is
  // kept.
  EXPECT_TRUE(PreviewArc(&dc, 0, 0, 1.0, -r, r, r, -r, r, 0, 99939, -3490));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Arc 675 80 696 101 695 90 695 90", "MoveTo 695 90"}));
}

TEST_F(PreviewMap, MovesRememberTheOldPosition) {
  FmtXY old{};
  PreviewMoveTo(&dc, 0, 0, 1.0, 0, 0, &old);
  // old receives the position before this move, that is the centre left by the first one.
  PreviewMoveTo(&dc, 0, 0, 1.0, 100000, 0, &old);
  EXPECT_EQ(old.x, 685);
  EXPECT_EQ(old.y, 90);
  EXPECT_TRUE(PreviewLineTo(&dc, 0, 0, 1.0, 100000, 100000));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"MoveTo 685 90", "MoveTo 695 90", "LineTo 695 80"}));
}

}  // namespace
