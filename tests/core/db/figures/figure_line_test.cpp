/*
 * Checks the builders that fill a figure record from points, and the routines that derive an
 * extent or a flash from it. A make call also sets status, kind and marks, while an update call
 * keeps them. For arcs a mode chooses what is computed from start, end, middle, centre and radius,
 * and results go back through the same pointers. Extents add half the line width, which may come
 * from the line table, so tests that need the tables use the fixture that brings them up.
 */
#include "core/db/figures/figure_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/figure_internal.h"
#include "core/db/store/record_bytes.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// A design whose line and via tables are up: line row k takes aperture k.
struct FigureTables : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
  }
};

// A known byte pattern lets a test tell a field that was written from one left alone.
QNFigRec Filled(unsigned char byte) {
  QNFigRec r;
  std::memset(&r, byte, sizeof r);
  return r;
}

TEST(FigureLineRecord, LineFromTwoPoints) {
  QNFigRec r = Filled(0xEE);
  EXPECT_EQ(PDL_MakeNewQNLine(kFigKindLine, &r, 4, 10, 11, 3, 100, 200, 3100, 4200), &r);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(r.kind, kFigKindLine);
  EXPECT_EQ(r.tableNo, 4);
  EXPECT_EQ(r.length, 5000);
  EXPECT_EQ(r.p.d.dx, 3000);
  EXPECT_EQ(r.p.d.dy, 4000);
  EXPECT_EQ(r.u.ends.x1, 100);
  EXPECT_EQ(r.u.ends.y2, 4200);
  EXPECT_EQ(r.phNet, 10);
  EXPECT_EQ(r.lgNet, 11);
  EXPECT_EQ(r.pinNo, 3);
  EXPECT_EQ(r.taperPage, 0u);
  EXPECT_EQ(r.work, 0);
  EXPECT_EQ(static_cast<uint32_t>(r.elementNo), 0xEEEEEEEEu);  // left to the insertion

  // Equal ends are accepted and give length 0 and a zero direction.
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 7, 7, 7, 7);
  EXPECT_EQ(r.length, 0);
  EXPECT_EQ(r.p.d.dx, 0);
  EXPECT_EQ(r.p.d.dy, 0);
}

TEST(FigureLineRecord, UpdateKeepsStatusKindLinkMarksAndNumber) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, 0, 0, 0, 0, 0, 10, 0);
  r.status = kFigHeld;
  r.taperPage = 0x1234;
  r.work = 3;
  r.elementNo = 99;
  // Table row, nets, pin and ends are replaced and the length is worked out anew, here 30; the
  // values planted above must survive.
  PDL_UpdateQNLine(&r, 2, 5, 6, 7, 0, 0, 0, 30);
  EXPECT_EQ(r.status, kFigHeld);
  EXPECT_EQ(r.kind, kFigKindLine);
  EXPECT_EQ(r.taperPage, 0x1234u);
  EXPECT_EQ(r.work, 3);
  EXPECT_EQ(r.elementNo, 99);
  EXPECT_EQ(r.tableNo, 2);
  EXPECT_EQ(r.length, 30);
}

TEST(FigureArcRecord, FullCircleWritesBothPointsBack) {
  QNFigRec r{};
  FmtXY s{1, 2}, e{3, 4}, m{0, 0}, c{0, 0};
  int32_t radius = 100000;
  // In this mode s and e are results: both become the centre plus (radius, 0), so the record
  // starts and ends at (100000, 0).
  EXPECT_EQ(PDL_MakeNewQNArc(kFigKindArcCcw, &r, 1, -1, -1, -1, kPdlArcFullCircle, &s, &e, &m, &c, &radius), 0);
  EXPECT_EQ(s.x, 100000);
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(e.x, 100000);
  EXPECT_EQ(e.y, 0);
  EXPECT_EQ(r.u.ends.x1, 100000);
  EXPECT_EQ(r.u.ends.y1, 0);
  EXPECT_EQ(r.u.ends.x2, 100000);
  EXPECT_EQ(r.u.ends.y2, 0);
  // For an arc the length field holds the radius, not the distance run.
  EXPECT_EQ(r.length, 100000);
  EXPECT_EQ(r.kind, kFigKindArcCcw);
}

struct ThreePointCase {
  FmtXY mid;
  int16_t kind;
};

class FigureArcThreePoints : public ::testing::TestWithParam<ThreePointCase> {};

// The kind passed in is counterclockwise in each case, and the middle point overrides it: going
// from (1000, 0) to (-1000, 0) through (0, -1000) passes below the centre, hence clockwise. The
// starting centre (9, 9) and radius 0 show that both are written back.
TEST_P(FigureArcThreePoints, TheMiddlePointDecidesTheTurn) {
  QNFigRec r{};
  FmtXY s{1000, 0}, e{-1000, 0}, m = GetParam().mid, c{9, 9};
  int32_t radius = 0;
  EXPECT_EQ(PDL_MakeNewQNArc(kFigKindArcCcw, &r, 1, -1, -1, -1, kPdlArcThreePoints, &s, &e, &m, &c, &radius), 0);
  EXPECT_EQ(r.kind, GetParam().kind);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(radius, 1000);
  EXPECT_EQ(r.u.ends.x1, 1000);  // start and end stay as given
  EXPECT_EQ(r.u.ends.x2, -1000);
  EXPECT_EQ(r.p.centre.x, 0);
  EXPECT_EQ(r.length, 1000);
}

INSTANTIATE_TEST_SUITE_P(Turns, FigureArcThreePoints,
                         ::testing::Values(ThreePointCase{{0, -1000}, kFigKindArcCw},
                                           ThreePointCase{{0, 1000}, kFigKindArcCcw},
                                           ThreePointCase{{600, -800}, kFigKindArcCw},
                                           ThreePointCase{{-800, 600}, kFigKindArcCcw}),
                         [](const auto& info) { return "Middle" + std::to_string(info.index); });

// Half the chord is 100, so the centre lies sqrt(125 * 125 - 100 * 100) = 75 off its midpoint
// (100, 0); left and right are as seen going from start to end.
TEST(FigureArcRecord, TwoPointsAndARadiusPutTheCentreOnTheChosenSide) {
  struct {
    int mode;
    int32_t cy;
  } cases[] = {{kPdlArcTwoPointsLeft, 75}, {kPdlArcTwoPointsRight, -75}};
  for (const auto& k : cases) {
    QNFigRec r{};
    FmtXY s{0, 0}, e{200, 0}, m{0, 0}, c{0, 0};
    int32_t radius = 125;
    EXPECT_EQ(PDL_MakeNewQNArc(kFigKindArcCw, &r, 1, -1, -1, -1, k.mode, &s, &e, &m, &c, &radius), 0);
    EXPECT_EQ(c.x, 100);
    EXPECT_EQ(c.y, k.cy);
    EXPECT_EQ(r.p.centre.y, k.cy);
    EXPECT_EQ(r.kind, kFigKindArcCw);
  }
}

TEST(FigureArcRecord, FailedConstructionsReportTheirStatus) {
  QNFigRec r{};
  FmtXY s{0, 0}, e{1000, 0}, m{500, 0}, c{7, 7};
  int32_t radius = 3;
  // Three points on a line have no circle: the kind and the caller's centre stay.
  EXPECT_NE(PDL_MakeNewQNArc(kFigKindArcCw, &r, 1, -1, -1, -1, kPdlArcThreePoints, &s, &e, &m, &c, &radius), 0);
  EXPECT_EQ(r.kind, kFigKindArcCw);
  EXPECT_EQ(c.x, 7);
  // A radius below half the chord.
  EXPECT_EQ(PDL_MakeNewQNArc(kFigKindArcCw, &r, 1, -1, -1, -1, kPdlArcTwoPointsLeft, &s, &e, &m, &c, &radius), 2);
  // An unknown mode touches nothing.
  QNFigRec before = r;
  // Row 9 differs from the 1 used before, so even a partial write would show in the comparison.
  EXPECT_EQ(PDL_MakeNewQNArc(kFigKindArcCw, &r, 9, -1, -1, -1, 5, &s, &e, &m, &c, &radius), -1);
  EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
}

TEST(FigureArcRecord, UpdateRewritesTheKindOnlyForThreePoints) {
  QNFigRec r{};
  r.kind = kFigKindArcCcw;
  r.elementNo = 5;
  r.status = kFigInUse;
  FmtXY s{1000, 0}, e{-1000, 0}, m{0, -1000}, c{0, 0};
  int32_t radius = 1000;
  PDL_UpdateQNArc(&r, 1, -1, -1, -1, kPdlArcGiven, &s, &e, &m, &c, &radius);
  EXPECT_EQ(r.kind, kFigKindArcCcw);
  // The middle point (0, -1000) makes the turn clockwise, so here the stored kind has to change,
  // while number and status stay.
  PDL_UpdateQNArc(&r, 1, -1, -1, -1, kPdlArcThreePoints, &s, &e, &m, &c, &radius);
  EXPECT_EQ(r.kind, kFigKindArcCw);
  EXPECT_EQ(r.elementNo, 5);
  EXPECT_EQ(r.status, kFigInUse);
}

TEST(FigureExtent, LineGrownByHalfItsWidthAndOne) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 1000, 0);
  MinMaxRect rect;
  PdlGrownExtent(&rect, &r, 200);
  EXPECT_EQ(rect.minx, -101);
  EXPECT_EQ(rect.miny, -101);
  EXPECT_EQ(rect.maxx, 1101);
  EXPECT_EQ(rect.maxy, 101);
}

TEST_F(FigureTables, ExtentTakesTheWidthOfTheLineRow) {
  // Row 7 uses aperture 7, so its width of 200 leads to the same box as the direct call above.
  SetAperture(7, 200, 0);
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 7, -1, -1, -1, 0, 0, 1000, 0);
  EXPECT_EQ(PDL_GetLineWidth(&r), 200);
  MinMaxRect rect;
  EXPECT_EQ(PDL_GetMinMaxPoint(&rect, &r), &rect);
  EXPECT_EQ(rect.minx, -101);
  EXPECT_EQ(rect.miny, -101);
  EXPECT_EQ(rect.maxx, 1101);
  EXPECT_EQ(rect.maxy, 101);
}

TEST(FigureExtent, ArcsSweepCounterclockwiseFromTheirFirstPoint) {
  // The quarter from (1000, 0) to (0, 1000) about the origin.
  QNFigRec r{};
  FmtXY s{1000, 0}, e{0, 1000}, m{0, 0}, c{0, 0};
  int32_t radius = 1000;
  PDL_MakeNewQNArc(kFigKindArcCcw, &r, 1, -1, -1, -1, kPdlArcGiven, &s, &e, &m, &c, &radius);
  FmtXY min, max;
  PDL_Arc_MinMaxPointGet(&r, &min, &max);
  EXPECT_EQ(min.x, 0);
  EXPECT_EQ(min.y, 0);
  EXPECT_EQ(max.x, 1000);
  EXPECT_EQ(max.y, 1000);
  // The same ends run clockwise: the other three quarters.
  r.kind = kFigKindArcCw;
  // A clockwise arc covers the counterclockwise sweep from its second point to its first, here
  // from (0, 1000) round to (1000, 0), and so reaches -1000 on both axes.
  PDL_Arc_MinMaxPointGet(&r, &min, &max);
  EXPECT_EQ(min.x, -1000);
  EXPECT_EQ(min.y, -1000);
  MinMaxRect rect;
  PdlGrownExtent(&rect, &r, 0);
  EXPECT_EQ(rect.minx, -1001);
  EXPECT_EQ(rect.maxy, 1001);
}

TEST_F(FigureTables, ViaFlashOnALevelWithoutAViaLayerGivesApertureMinusOne) {
  QNFigRec via = Filled(0x55);
  via.status = kFigPinPad;
  via.kind = kFigKindVia;
  via.tableNo = 3;
  via.p.pos.x = 500;
  via.p.pos.y = -600;
  via.phNet = 8;
  via.lgNet = 9;
  via.pinNo = 2;
  QNFigRec out = Filled(0xAA);
  EXPECT_EQ(PDL_FigVia2Flash(&out, &via, 1, 4), &out);
  EXPECT_EQ(out.status, kFigPinPad);
  EXPECT_EQ(out.kind, kFigKindFlash);
  EXPECT_EQ(out.tableNo, -1);
  EXPECT_EQ(out.length, 0);
  EXPECT_EQ(out.p.pos.x, 500);
  EXPECT_EQ(out.p.pos.y, -600);
  EXPECT_EQ(out.u.flash.zero, 0);
  EXPECT_EQ(out.u.flash.origin, 1);
  EXPECT_EQ(out.phNet, 8);
  EXPECT_EQ(out.lgNet, 9);
  EXPECT_EQ(out.pinNo, 2);
  const auto* b = reinterpret_cast<const unsigned char*>(&out);
  // These offsets are raw record bytes that must be zero; a change to the record's layout would
  // move them.
  for (int i = 26; i < 38; ++i) EXPECT_EQ(b[i], 0) << i;
  for (int i = 48; i < 60; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST_F(FigureTables, LineEndsGiveFlashesAtTheChosenEnd) {
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 2, 4, 5, -1, 10, 20, 30, 40);
  line.elementNo = 77;
  // Left uninitialised: what is checked below has to be written by the call.
  QNFigRec out;
  // A last argument of 1 takes the line's first point, 0 the second.
  PDL_FigLine2Flash(&out, ctx, &line, 0, 1);
  EXPECT_EQ(out.p.pos.x, 10);
  EXPECT_EQ(out.p.pos.y, 20);
  EXPECT_EQ(out.u.flash.origin, 0);
  EXPECT_EQ(out.tableNo, 2);  // the aperture of line row 2
  // The flash does not inherit the line's number 77.
  EXPECT_EQ(out.elementNo, 0);
  PDL_FigLine2Flash(&out, ctx, &line, 0, 0);
  EXPECT_EQ(out.p.pos.x, 30);
  EXPECT_EQ(out.p.pos.y, 40);
  EXPECT_EQ(out.phNet, 4);
}

}  // namespace
