// DXF geometry into figure lines and arcs: the work-area bound, the arc
// value limit, arcs from angles, polylines with bulges and widths, and
// entities placed by a rotated block.
#include <gtest/gtest.h>

#include "core/db/store/design_session.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "editor/exchange/dxf_in_geometry.h"
#include "tests/editor/exchange/dxf_in_fixture.h"

namespace {

using namespace dxf_test;
using DxfGeometry = DxfDesign;

TEST_F(DxfGeometry, ALineOnTheWorkAreaBoundIsMadeOneBeyondIsLeftOut) {
  Read(Entities(Lines({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1500", "21", "0",  //
                       "0", "LINE", "10", "0", "20", "0", "11", "1500.00001", "21", "0"})));
  EXPECT_EQ(Segs(Figures()), (std::vector<Seg>{{1297, 0, 0, 150000000, 0}}));
  EXPECT_EQ(DxfInRun().outOfArea, 1);
}

TEST_F(DxfGeometry, ASolidWithItsThirdCornerOutsideGivesOnlyTheFirstSide) {
  Read(Entities(Lines({"0", "SOLID", "10", "0", "20", "0", "11", "10", "21", "0", "12", "2000", "22", "5", "13",
                       "0", "23", "0"})));
  EXPECT_EQ(Segs(Figures()), (std::vector<Seg>{{1297, 0, 0, 1000000, 0}}));
  EXPECT_EQ(DxfInRun().outOfArea, 1);
}

TEST_F(DxfGeometry, AnArcOverTheValueLimitIsLeftOutAndTheNextIsMade) {
  GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 7, 9);
  Read(Entities(Lines({"0", "ARC", "10", "30000", "20", "0", "40", "1", "50", "0", "51", "90",  //
                       "0", "ARC", "10", "0", "20", "0", "40", "10", "50", "0", "51", "90"})));
  const std::vector<QNFigRec> f = Figures();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(SegOf(f[0]), (Seg{1314, 1000007, 9, 7, 1000009}));
  EXPECT_EQ(f[0].p.centre.x, 7);
  EXPECT_EQ(f[0].p.centre.y, 9);
  EXPECT_EQ(f[0].length, 1000000);
  EXPECT_EQ(DxfInRun().overLimit, 1);
  EXPECT_EQ(DxfInRun().outOfArea, 0);
}

// A POLYLINE's VERTEX chain: four corners, closed by flag 1 or by 128 alone.
TEST_F(DxfGeometry, AClosedPolylineGivesFourLinesAlsoWithFlag128) {
  for (const char* flags : {"1", "128"}) {
    SetUp();
    Read(Entities(Lines({"0", "POLYLINE", "66", "1", "70", flags, "0", "VERTEX", "10", "0", "20", "0", "0",
                         "VERTEX", "10", "10", "20", "0", "0", "VERTEX", "10", "10", "20", "10", "0", "VERTEX", "10",
                         "0", "20", "10", "0", "SEQEND"})));
    EXPECT_EQ(Segs(Figures()), (std::vector<Seg>{{1297, 0, 0, 1000000, 0},
                                                 {1297, 1000000, 0, 1000000, 1000000},
                                                 {1297, 1000000, 1000000, 0, 1000000},
                                                 {1297, 0, 1000000, 0, 0}}))
        << flags;
    TearDown();
  }
  SetUp();
}

TEST_F(DxfGeometry, ABulgeOfOneIsAHalfCircleItsSignTheDirection) {
  for (const char* bulge : {"1", "-1"}) {
    SetUp();
    Read(Entities(Lines({"0", "POLYLINE", "70", "0", "0", "VERTEX", "10", "0", "20", "0", "42", bulge, "0",
                         "VERTEX", "10", "10", "20", "0", "0", "SEQEND"})));
    const std::vector<QNFigRec> f = Figures();
    ASSERT_EQ(f.size(), 1u) << bulge;
    EXPECT_EQ(SegOf(f[0]), (Seg{static_cast<int16_t>(bulge[0] == '-' ? 1313 : 1314), 0, 0, 1000000, 0}));
    EXPECT_EQ(f[0].length, 500000);
    EXPECT_EQ(f[0].p.centre.x, 500000);
    EXPECT_EQ(f[0].p.centre.y, 0);
    TearDown();
  }
  SetUp();
}

// Coinciding points with a bulge have no centre: no figure, and nothing of
// an unset centre.
TEST_F(DxfGeometry, ABulgedSegmentWithoutACentreMakesNoArc) {
  Read(Entities(Lines({"0", "POLYLINE", "70", "0", "0", "VERTEX", "10", "3", "20", "3", "42", "0.5", "0", "VERTEX",
                       "10", "3", "20", "3", "0", "SEQEND"})));
  EXPECT_TRUE(Figures().empty());
}

// An LWPOLYLINE's bulges make arcs as a POLYLINE's do, whatever their size;
// closed, its last vertex's bulge bends the segment back to the first, and
// nothing else is added.
TEST_F(DxfGeometry, AnLwPolylineBendsEverySegmentByItsBulgeAndClosesWithItsLast) {
  struct Case {
    const char* name;
    std::vector<const char*> body;  // after the vertex count
    std::vector<Seg> segs;
    std::vector<int32_t> radii;  // of the arcs, in order
  };
  const Case cases[] = {
      {"a donut: two half circles",
       {"70", "1", "43", "0.5", "10", "10", "20", "0", "42", "1.0", "10", "0", "20", "0", "42", "1.0"},
       {{1314, 1000000, 0, 0, 0}, {1314, 0, 0, 1000000, 0}},
       {500000, 500000}},
      {"a wide donut is the same",
       {"70", "1", "43", "6", "10", "10", "20", "0", "42", "1.0", "10", "0", "20", "0", "42", "1.0"},
       {{1314, 1000000, 0, 0, 0}, {1314, 0, 0, 1000000, 0}},
       {500000, 500000}},
      {"a quarter turn clockwise, then a straight closing side",
       {"70", "1", "10", "0", "20", "0", "42", "-0.41421356237309503", "10", "5", "20", "5"},
       {{1313, 0, 0, 500000, 500000}, {1297, 500000, 500000, 0, 0}},
       {500000}},
      {"an open polyline gets no closing side",
       {"70", "0", "10", "0", "20", "0", "42", "0.5", "10", "4", "20", "0", "10", "4", "20", "4", "42", "1"},
       {{1314, 0, 0, 400000, 0}, {1297, 400000, 0, 400000, 400000}},
       {250000}},
      {"closed on its own first vertex: no segment of no length",
       {"70", "1", "10", "0", "20", "0", "10", "3", "20", "0", "10", "0", "20", "0"},
       {{1297, 0, 0, 300000, 0}, {1297, 300000, 0, 0, 0}},
       {}},
      {"flag 128 alone does not close it",
       {"70", "128", "10", "0", "20", "0", "10", "3", "20", "0", "10", "3", "20", "3"},
       {{1297, 0, 0, 300000, 0}, {1297, 300000, 0, 300000, 300000}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int vertices = 0;
    for (size_t i = 0; i < c.body.size(); i += 2) vertices += std::string(c.body[i]) == "10";
    std::string body = Lines({"0", "LWPOLYLINE", "90"}) + std::to_string(vertices) + "\n";
    for (const char* l : c.body) body += std::string(l) + "\n";
    Read(Entities(body + Lines({"0", "LINE", "10", "1", "20", "1", "11", "2", "21", "2"})));
    std::vector<QNFigRec> f = Figures();
    ASSERT_EQ(f.size(), c.segs.size() + 1) << ::testing::PrintToString(Segs(f));  // the LINE after it is read too
    EXPECT_EQ(SegOf(f.back()), (Seg{1297, 100000, 100000, 200000, 200000}));
    f.pop_back();
    EXPECT_EQ(Segs(f), c.segs);
    std::vector<int32_t> radii;
    for (const QNFigRec& r : f)
      if (r.kind != 1297) radii.push_back(r.length);
    EXPECT_EQ(radii, c.radii);
    TearDown();
  }
  SetUp();
}

// The centres of the arcs: the donut's two halves share the centre between
// its vertices; the clockwise quarter turns about the corner on its right.
TEST_F(DxfGeometry, AnLwPolylineArcTurnsAboutTheCentreItsBulgeGives) {
  Read(Entities(Lines({"0", "LWPOLYLINE", "90", "2", "70", "1", "10", "10", "20", "0", "42", "1", "10", "0", "20",
                       "0", "42", "1", "0", "LWPOLYLINE", "90", "2", "70", "0", "10", "0", "20", "0", "42",
                       "-0.41421356237309503", "10", "5", "20", "5", "0"})));
  const std::vector<QNFigRec> f = Figures();
  ASSERT_EQ(f.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(f[i].p.centre.x, 500000);
    EXPECT_EQ(f[i].p.centre.y, 0);
  }
  EXPECT_NEAR(f[2].p.centre.x, 500000, 1);
  EXPECT_NEAR(f[2].p.centre.y, 0, 1);
}

// Widths: the constant width, and each segment's own start and end widths;
// a segment whose width changes is drawn at its wider end and logged.
TEST_F(DxfGeometry, AnLwPolylineKeepsItsSegmentsWidths) {
  void* lines = TLL_Get_TllClass();
  Read(Entities(Lines({"0", "LWPOLYLINE", "90", "4", "70", "0", "10", "0", "20", "0", "40", "0.25", "41", "0.25",
                       "10", "5", "20", "0", "40", "0.1", "41", "0.5", "10", "10", "20", "0", "10", "15", "20",
                       "0", "0", "LWPOLYLINE", "90", "2", "70", "0", "43", "0.3", "10", "0", "20", "1", "10", "5",
                       "20", "1", "0"})));
  const std::vector<QNFigRec> f = Figures();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(TLL_Get_ZLinWidth(lines, f[0].tableNo), 25000);
  EXPECT_EQ(TLL_Get_ZLinWidth(lines, f[1].tableNo), 50000);
  EXPECT_EQ(f[2].tableNo, 1);  // no width: the file's line number
  EXPECT_EQ(TLL_Get_ZLinWidth(lines, f[3].tableNo), 30000);
  EXPECT_NE(LogText().find("幅の変わる線分を太い方の幅 0.50000"), std::string::npos) << LogText();
  EXPECT_EQ(DxfInRun().skipped, 1);
}

// Without group 43 (no constant width) the header ends at the first vertex
// and the rest of the file is still read.
TEST_F(DxfGeometry, AnLwPolylineWithoutConstantWidthKeepsTheRestOfTheFile) {
  Read(Entities(Lines({"0", "LWPOLYLINE", "100", "AcDbPolyline", "90", "3", "70", "0", "10", "0", "20", "0", "10",
                       "10", "20", "0", "10", "10", "20", "10", "0", "LINE", "10", "1", "20", "1", "11", "2", "21",
                       "2"})));
  EXPECT_EQ(Segs(Figures()), (std::vector<Seg>{{1297, 0, 0, 1000000, 0},
                                               {1297, 1000000, 0, 1000000, 1000000},
                                               {1297, 100000, 100000, 200000, 200000}}));
}

// A vertex outside the work area: a POLYLINE moves on to it (both its
// segments are lost), an LWPOLYLINE goes on from the last vertex kept.
TEST_F(DxfGeometry, ALeftOutVertexMovesAPolylineOnButNotAnLwPolyline) {
  Read(Entities(Lines({"0", "POLYLINE", "70", "0", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "2000",
                       "20", "0", "0", "VERTEX", "10", "1", "20", "1", "0", "SEQEND"})));
  EXPECT_TRUE(Figures().empty());
  Read(Entities(Lines({"0", "LWPOLYLINE", "90", "3", "70", "0", "10", "0", "20", "0", "10", "2000", "20", "0", "10",
                       "1", "20", "1", "0"})));
  EXPECT_EQ(Segs(Figures()), (std::vector<Seg>{{1297, 0, 0, 100000, 100000}}));
  EXPECT_EQ(DxfInRun().outOfArea, 1);
}

// In a block a circle needs its start inside the work area both before and
// after placing.
TEST_F(DxfGeometry, ACircleInABlockIsTestedBeforeAndAfterPlacing) {
  const std::string blocks = Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "C", "10", "0", "20", "0", "0",
                                    "CIRCLE", "10", "1499", "20", "0", "40", "2", "0", "CIRCLE", "10", "0", "20", "0",
                                    "40", "1", "0", "ENDBLK", "0", "ENDSEC"});
  Read(blocks + Entities(Lines({"0", "INSERT", "2", "C", "10", "-100", "20", "0", "0"})));
  const std::vector<QNFigRec> f = Figures();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].p.centre.x, -10000000);
  EXPECT_EQ(DxfInRun().outOfArea, 1);
}

TEST_F(DxfGeometry, TwoPolylinesOfOneWidthShareOneNewLineRow) {
  void* lines = TLL_Get_TllClass();
  const std::string poly = Lines({"0", "LWPOLYLINE", "90", "2", "70", "0", "43", "0.2", "10", "0", "20", "0", "10",
                                  "5", "20", "0"});
  Read(Entities(poly + poly));
  const std::vector<QNFigRec> f = Figures();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_GT(f[0].tableNo, 0);
  EXPECT_EQ(f[1].tableNo, f[0].tableNo);
  EXPECT_EQ(TLL_Get_ZLinWidth(lines, f[0].tableNo), 20000);
  EXPECT_EQ(LogText(), "ライン番号更新 " + std::to_string(f[0].tableNo) + " \n");
  EXPECT_EQ(DxfInRun().lineTableUpdated, 1);
}

// A block inserted at 90°: its points turn about the block's origin, then
// move to the insertion point less the base point; a bulge arc in a block
// truncates its radius.
TEST_F(DxfGeometry, BlockEntitiesTurnWithTheInsertAndLoseTheBasePoint) {
  const std::string blocks = Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "70", "0", "10", "1", "20",
                                    "2", "0", "LINE", "10", "10", "20", "0", "11", "20", "21", "0", "0", "POLYLINE",
                                    "70", "0", "0", "VERTEX", "10", "0", "20", "0", "42", "1", "0", "VERTEX", "10",
                                    "0", "20", "3", "0", "SEQEND", "0", "ENDBLK", "0", "ENDSEC"});
  Read(blocks + Entities(Lines({"0", "INSERT", "2", "B", "10", "100", "20", "200", "50", "90"})));
  const std::vector<QNFigRec> f = Figures();
  ASSERT_EQ(f.size(), 2u);
  // (10, 0) → (0, 10), + (100, 200) − (1, 2).
  EXPECT_EQ(SegOf(f[0]), (Seg{1297, 9900000, 20800000, 9900000, 21800000}));
  EXPECT_EQ(SegOf(f[1]), (Seg{1314, 9900000, 19800000, 9600000, 19800000}));
  EXPECT_EQ(f[1].length, 150000);
}

TEST(DxfArcCentre, FindsTheCentreOnEitherSideOrSaysWhyNot) {
  DxfPt c;
  EXPECT_EQ(DxfArcCentre(0, 5, 5, 5, 5, 10, &c), 1);
  EXPECT_EQ(DxfArcCentre(0, 0, 0, 100, 0, 10, &c), 2);
  ASSERT_EQ(DxfArcCentre(0, 0, 0, 60, 0, 50, &c), 0);
  EXPECT_EQ(c.x, 30);
  EXPECT_EQ(c.y, 40);
  ASSERT_EQ(DxfArcCentre(1, 0, 0, 60, 0, 50, &c), 0);
  EXPECT_EQ(c.y, -40);
}

}  // namespace
