/*
 * Checks the two steps that turn a plane page's fill into check elements. The contours first
 * become a header and a flat list of edges; one converter then makes elements of a stand-alone
 * fill, and another places the fill of a part. The second step works on the first step's header
 * and edges, so tests that need elements run ToPolygon first. Message boxes are scripted, since
 * one converter reports a bad arc in a box and the other, asked to be quiet, does not.
 */
#include "core/db/planes/plane_check_fill.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/check/pin_name_table.h"
#include "core/base/grid/grid.h"
#include "core/db/store/design_session.h"
#include "core/nets/net_walk_internal.h"
#include "core/tables/system_table.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/support/test_env.h"

namespace {

using plane_test::Contour;
using plane_test::Pt;
using tolva::test::MsgBoxScript;

constexpr uint16_t P = kPzbPoint, S = kPzbStartPoint, CCW = kPzbArcCcw;

// The first corner is written twice, as a point and as the start point, so a square takes six
// records with its head.
Contour Square(int32_t x, int32_t y, int32_t d, uint16_t head = kPzbOutlineHead) {
  return {head, 0, 0, {{P, x, y}, {S, x, y}, {P, x + d, y}, {P, x + d, y + d}, {P, x, y + d}}};
}

// A slot whose right end is an arc about the origin of radius r between
// (x, -y) and (x, y), points of a circle of radius 10000.
Contour Slot(int32_t r, int32_t x = 9801, int32_t y = 1987) {  // 0.4 rad
  // The arc record makes no edge of its own but bends the one between its neighbours, so the four
  // corners give edges 0 to 3 and edge 1 is the arc.
  return {kPzbOutlineHead, 0, 0, {{P, -20000, -y}, {S, -20000, -y}, {P, x, -y}, {CCW, 0, 0, r}, {P, x, y}, {P, -20000, y}}};
}
constexpr int32_t kLongX = 8253, kLongY = 5646;  // 1.2 rad

struct FillToEdges : rt_board::BoardDesign {
  void SetUp() override {
    BoardDesign::SetUp();
    board.SetPlaneLineWidth(2, 30000);  // plane-line 2: 0.3 mm
    PinNameTBL_Init();
  }
  struct Poly {
    DrcPolyHead head{};
    std::vector<DrcPolyEdge> edges = std::vector<DrcPolyEdge>(32);
    int32_t outerLast = -1;
    int ok = 0;
  };
  Poly ToPolygon(DataPH* page, int32_t capacity = 32) {
    Poly p;
    p.ok = drcPlnConvertPZBtoQN(nullptr, page, 0x30, 1, &p.head, p.edges.data(), capacity, &p.outerLast, 0,
                                static_cast<PzbRec*>(DAM_GetPageData(page))[0].head.lineNo);
    return p;
  }
  std::vector<DRCLA> Tantai(Poly& p, int* result) {
    std::vector<DRCLA> out(static_cast<size_t>(p.head.last) + 3);
    *result = drcPlnConvertPZBtodrcTantai(ctx, nullptr, &p.head, p.edges.data(), 0, p.head.last, 1, 0, 0, 0, 0, 0,
                                          out.data());
    return out;
  }
};

// Edges 0 to 3 belong to the outline and 4 to 7 to the island, and each group closes with its own
// last flag. The page's net goes to the edges, while the header's logical net stays -1.
TEST_F(FillToEdges, AnOutlineAndAnIslandBecomeFlaggedEdgesWithTheHeader) {
  DataPH* page = plane_test::BuildPlanePage({Square(0, 0, 100000), Square(20000, 20000, 10000, kPzbIslandHead)}, 1, 1, 7);
  static_cast<PzbRec*>(DAM_GetPageData(page))[0].head.hatchAngle = 900;
  Poly p = ToPolygon(page);
  ASSERT_EQ(p.ok, 1);
  EXPECT_EQ(p.outerLast, 3);
  EXPECT_EQ(p.head.last, 7);
  EXPECT_EQ(p.head.holes, 1);
  EXPECT_EQ(p.head.kind, 0x38);
  EXPECT_EQ(p.head.hatchAlongY, 1);
  EXPECT_EQ(p.head.logicalNet, -1);
  for (int i = 0; i <= 7; ++i) {
    EXPECT_EQ(p.edges[i].flags & kPolyEdgeHole, i >= 4 ? kPolyEdgeHole : 0) << i;
    EXPECT_EQ(p.edges[i].flags & kPolyEdgeLast, i == 3 || i == 7 ? kPolyEdgeLast : 0) << i;
    EXPECT_EQ(p.edges[i].net, 7);
  }
  // The pad fill bit changes the kind from 0x38 to 0x31 for the same contours.
  page->status |= kPlanePagePadFill;
  EXPECT_EQ(ToPolygon(page).head.kind, 0x31);
}

TEST_F(FillToEdges, ABufferTooSmallOrAContourRunningPastThePageGivesNothing) {
  DataPH* page = plane_test::BuildPlanePage({Square(0, 0, 100000), Square(20000, 20000, 10000, kPzbIslandHead)});
  // Eight edges are needed and only six fit, so edge 6 must keep its initial zero flags.
  Poly small = ToPolygon(page, 6);
  EXPECT_EQ(small.ok, 0);
  EXPECT_EQ(small.edges[6].flags, 0);  // never written past the capacity
  // Record 6 is the island's head; a count of 50 would reach past the records on the page.
  static_cast<PzbRec*>(DAM_GetPageData(page))[6].head.n = 50;
  EXPECT_EQ(ToPolygon(page).ok, 0);
}

TEST_F(FillToEdges, APadFillsPinTakesItsNetsFromThePinNameTable) {
  DataPH* page = plane_test::BuildPlanePage({Square(0, 0, 100000)});
  static_cast<PzbRec*>(DAM_GetPageData(page))[0].head.pinNo = 3;
  // The entry must exist before ToPolygon runs, because the nets of pin 3 are looked up during
  // that conversion.
  PinNameTBL_Append(3, "A1", 11, 12);
  Poly p = ToPolygon(page);
  EXPECT_EQ(p.head.phNet, 11);
  EXPECT_EQ(p.head.logicalNet, 12);
  EXPECT_EQ(p.edges[0].phNet, 11);
}

TEST_F(FillToEdges, AShortArcOnAWidePlaneLineBecomesStraightALongerOneStays) {
  struct Case {
    int32_t lineNo;
    bool straight;
  } cases[] = {{2, true}, {1, false}};  // 0.3 mm line: limit 0.05 mm; 0.2 mm line: 0.05 mm too
  for (const Case& c : cases) {
    DataPH* page = plane_test::BuildPlanePage({Slot(10000)}, c.lineNo);
    Poly p = ToPolygon(page);
    ASSERT_EQ(p.head.last, 3);
    int r = 0;
    std::vector<DRCLA> out = Tantai(p, &r);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(out[1].kind, kDrclaLine) << c.lineNo;
    EXPECT_EQ(out[1].flags & kDrclaFlagArc, 0u);
    // The arc bit is also cleared in the edge list, so this conversion changes the polygon it is
    // given.
    EXPECT_EQ((p.edges[1].flags & kPolyEdgeArcBit) == 0, true);
    // The ends lie 2 * 1987 = 3974 apart, while 0.05 mm is 5000 at 100000 units per millimetre.
    // The long slot's ends below are 11292 apart.
    EXPECT_EQ(out[1].length, 3974);
    EXPECT_EQ(out[0].width, c.lineNo == 2 ? 30000 : rt_board::kLineWidth);
  }
  // Three times as long (1.2 rad): an arc still.
  DataPH* page = plane_test::BuildPlanePage({Slot(10000, kLongX, kLongY)}, 2);
  Poly p = ToPolygon(page);
  int r = 0;
  EXPECT_EQ(Tantai(p, &r)[1].kind, kDrclaArc);
  EXPECT_EQ(r, 1);
}

TEST_F(FillToEdges, ABadArcStopsAStandAloneFillWithTheMessageAndAQuietPartFillGivesItsEnds) {
  DataPH* page = plane_test::BuildPlanePage({Slot(9000, kLongX, kLongY)});  // ends 11 % off the radius
  GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  ASSERT_NE(grid, nullptr);
  // The box gives millimetres from the grid origin: (8253 - 1000) / 100000 is shown as 0.073.
  GRD_SetGenten(grid, GRD_GetCurrentGridGroupNo(grid), 1000, 0);
  Poly p = ToPolygon(page);
  MsgBoxScript::Expect("塗り込み円弧");
  int r = 1;
  Tantai(p, &r);
  EXPECT_EQ(r, 0);
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  const plat::MessageBoxCall& box = MsgBoxScript::Shown().back();
  EXPECT_EQ(box.caption, "PLANE DRC FATAL ERROR");
  EXPECT_NE(box.text.find("レベル[1]\n塗り込み円弧 [ 始点(0.073,-0.056) 終点(0.073,0.056)]"), std::string::npos)
      << box.text;
  // Clearing the boxes lets the next check prove that the part converter shows none. It returns 0
  // and gives the arc's ends, moved by the part's 100000 in x.
  MsgBoxScript::Clear();
  std::vector<DRCLA> out(8);
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  EXPECT_EQ(drcPlnConvertPZBtodrc(ctx, nullptr, &p.head, p.edges.data(), 2, p.head.last, 1, 1, 100000, 0, 0, 0,
                                  out.data(), 1, &x1, &y1, &x2, &y2),
            0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(x1, 100000 + kLongX);
  EXPECT_EQ(y1, -kLongY);
  EXPECT_EQ(x2, 100000 + kLongX);
  EXPECT_EQ(y2, kLongY);
}

// The rule comes from the group of the net, 5 for net 4; a fill with net -1 gets rule 0.
TEST_F(FillToEdges, EveryEdgeCarriesTheRuleOfTheFillsNet) {
  board.AddString(4, 1, {{0, 0}, {1000, 0}});
  NetGrpFind(ctx, 4)->ruleNo = 5;
  for (int32_t net : {4, -1}) {
    DataPH* page = plane_test::BuildPlanePage({Square(0, 0, 100000)}, 1, 1, net);
    Poly p = ToPolygon(page);
    int r = 0;
    std::vector<DRCLA> out = Tantai(p, &r);
    for (int i = 0; i <= p.head.last; ++i) {
      EXPECT_EQ(out[i].rule, net == 4 ? 5 : 0);
      EXPECT_EQ(out[i].logicalNet, net);
      EXPECT_EQ(out[i].net, -1);
    }
  }
}

TEST_F(FillToEdges, APartFillIsPlacedAndAMirroredOnesArcsKeepRunningCounterclockwise) {
  DataPH* page = plane_test::BuildPlanePage({Slot(10000)}, 1);
  Poly p = ToPolygon(page);
  // Set after the edges were made, so the 9 found in the elements comes from the header.
  p.head.logicalNet = 9;
  std::vector<DRCLA> out(8);
  ASSERT_EQ(drcPlnConvertPZBtodrc(ctx, nullptr, &p.head, p.edges.data(), 3, p.head.last, 1, 1, 100000, 0, 0, 1,
                                  out.data(), 1, nullptr, nullptr, nullptr, nullptr),
            1);
  // Ends exchanged, mirrored in x about the part origin, then moved by it.
  EXPECT_EQ(out[1].kind, kDrclaArc);
  // Mirroring reverses the turn of an arc, so its ends are exchanged to keep it counterclockwise:
  // (9801, 1987) becomes the start, at x = 100000 - 9801 = 90199. An arc's dx holds its centre x,
  // here the part origin.
  EXPECT_EQ(out[1].x1, 100000 - 9801);
  EXPECT_EQ(out[1].y1, 1987);
  EXPECT_EQ(out[1].y2, -1987);
  EXPECT_EQ(out[1].dx, 100000);
  EXPECT_NE(out[1].flags & kDrclaFlagEndsExchanged, p.edges[1].flags & kPolyEdgeSwapped);
  EXPECT_EQ(out[0].logicalNet, 9);
  EXPECT_EQ(out[0].part, 3);
  EXPECT_EQ(out[0].dx, out[0].x2 - out[0].x1);
  EXPECT_LE(out[0].x1, out[0].x2);
}

}  // namespace
