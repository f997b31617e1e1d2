// The conflict recorders on small fixtures measured by the clearance kernel:
// pads measured by their holes, identical pads, crossings and T-junctions
// under the check options, pads in the voids of a fill, thermal pads, and the
// hole clearances that leave a pair unmeasured.
#include "editor/drc/drc_recorders.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/base/check/line_checks.h"
#include "core/tables/aperture_table.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

// Row numbers in the aperture table. SetUp overwrites these three rows, so sizes quoted in the
// cases come from there and not from the loaded design.
constexpr int32_t kRound1mm = 1, kRound06mm = 2, kSquare1mm = 3;

// The net goes only into the net field, while logicalNet and pin stay at -1. The kind word holds
// just the via bit, so a test that needs a thermal pad or a bare hole must OR the class in
// afterwards. A hole of 0 leaves the via without a drill.
DrcFlashRec Via(int32_t x, int32_t y, int32_t aperture, int32_t net, int32_t hole = 0) {
  DrcFlashRec p{};
  p.kindWord = kDrcFlashVia;
  p.x = x, p.y = y;
  p.aperture = aperture;
  p.net = net;
  p.holeX = p.holeY = hole;
  p.logicalNet = -1;
  p.pin = -1;
  return p;
}

// Width counts in the distances the tests expect: the default 100 puts copper 50 to either side of
// the centre line. A line at y = 600 therefore reaches down to 550, leaving a gap of 50 to a round
// 1000 pad at the origin.
DRCLA Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t net, int32_t width = 100) {
  DRCLA l{};
  l.kind = kDrclaLine;
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  l.dx = x2 - x1, l.dy = y2 - y1;
  l.width = width;
  l.net = l.logicalNet = net;
  l.pin = -1;
  l.lineTable = 1;
  return l;
}

// Closed square contours, the first the outline and the others voids.
DrcFillPiece Fill(std::vector<std::array<int32_t, 4>> squares, int32_t net) {
  DrcFillPiece f;
  for (const auto& s : squares) {
    const int32_t x0 = s[0], y0 = s[1], x1 = s[2], y1 = s[3];
    // Four edges per square, in the order bottom, right, top, left, with zero width so that the
    // contour itself is the copper's border. Tests depend on this order: prims[3] is the left side
    // of the outline, and the edges of a first void start at index 4.
    for (DRCLA e : {Line(x0, y0, x1, y0, net, 0), Line(x1, y0, x1, y1, net, 0), Line(x1, y1, x0, y1, net, 0),
                    Line(x0, y1, x0, y0, net, 0)})
      f.prims.push_back(e);
    // Contours lie back to back in one vector, so the flag on the fourth edge is what separates
    // the outline from the void after it.
    f.prims.back().flags |= kDrclaFlagLastEdge;
  }
  f.secondCount = 3;
  return f;
}

// One half of a pair. The shape pointer is borrowed, so the object behind it has to outlive the
// pair and any record whose pointers a test reads back.
struct Side {
  int16_t kind;
  const void* shape;
  int32_t part;
  int32_t net;
};

DrcPairRec Pair(Side a, Side b, int32_t clearance) {
  DrcPairRec p{};
  p.attrA = a.part, p.kindA = a.kind, p.prim_a = a.shape, p.netA = a.net, p.logicalNetA = -1;
  p.attrB = b.part, p.kindB = b.kind, p.prim_b = b.shape, p.netB = b.net, p.logicalNetB = -1;
  p.level = 1;
  p.clearance = clearance;
  // Rule and check number both start at 1. A record that shows another check number, such as 3 or
  // 16, proves that the recorder put it there.
  DrcPair_Rule(p) = 1;
  DrcPair_CheckNo(p) = 1;
  return p;
}

// Fixture over a design store with a check run in place. The error list, options, hole clearances
// and net table are reached through free functions and shared by the cases of a test, so a loop
// must clear or set again whatever its next case depends on.
struct Recorders : tolva::test::DesignStore {
  std::optional<DrcRunScope> drcRun;  // the check's run the test stands in
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }
  void SetUp() override {
    DesignStore::SetUp();
    drcRun.emplace(ctx);
    // Must come before the SetAperture calls, which write to rows 1 to 3 in place. A fatal failure
    // here leaves SetUp at once, and the test body is then not run.
    ASSERT_GE(TSZ_Get_LinTbl_UseNum(TSZ_Get_TszClass()), 3);
    SetAperture(kRound1mm, 1000, 1000, 0);
    SetAperture(kRound06mm, 600, 600, 0);
    SetAperture(kSquare1mm, 1000, 0, 1);
    DrcKept_Reset();
    // With just these two nets present DrcNet_Count() is expected to read 1, which is how later
    // tests see that nothing was joined. A net number of 2 or more therefore belongs to a net made
    // by a merge.
    for (int16_t pin : {1, 2}) DrcNet_AddPin(pin, -1);  // pin nets 0 and 1
  }
  void TearDown() override {
    DrcKept_Reset();
    DesignStore::TearDown();
  }
  static void SetAperture(int32_t k, int32_t outX, int32_t outY, uint16_t shape) {
    TszTblRec* r = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), k);
    r->outX = outX, r->outY = outY, r->shape = shape;
  }
  // Replaces the whole flag word instead of adding to it, so a case runs with exactly the options
  // it names and 0 switches them all off.
  static void Options(uint16_t flags) { DrcRun_State().opt.flags = flags; }
};

// A VIA whose copper is smaller than its drill is measured as its hole.
TEST_F(Recorders, ViaSmallerThanItsDrill) {
  struct Case {
    const char* what;
    uint16_t options;
    int32_t viaHole;
    int wantClass;  // 0: nothing recorded
  } const cases[] = {
      {"drill check on", kDrcOptDrill, 200, kDrcHoleContact},
      {"drill check off", 0, 200, 0},
      {"hole clearance not set", kDrcOptDrill, -1, 0},
  };
  for (const Case& c : cases) {
    Recs().clear();
    Options(c.options);
    DrcHoleClr_SetViaHole(c.viaHole);
    // The drill of 800 is wider than the copper of 600. With the hole's radius 400 and the other
    // via's 500, the two need 900 between centres but have 800, so they overlap by 100. Measured
    // as copper, 300 + 500 would only just touch.
    DrcFlashRec small = Via(0, 0, kRound06mm, -1, 800), other = Via(800, 0, kRound1mm, -1);
    DrcPairRec p = Pair({kDrcElemVia, &small, 0, -1}, {kDrcElemVia, &other, 0, -1}, 50);
    EXPECT_EQ(DrcCopper_PadPad(&small, &other, &p, 27, 3), 0) << c.what;
    ASSERT_EQ(Recs().size(), c.wantClass ? 1u : 0u) << c.what;
    if (Recs().empty()) continue;
    EXPECT_EQ(Recs()[0].pair.errorClass, c.wantClass) << c.what;
    // The via-hole clearance set for the case replaces the 50 that the pair came in with.
    EXPECT_EQ(Recs()[0].pair.clearance, 200) << c.what;
    EXPECT_EQ(DrcPair_CheckNo(Recs()[0].pair), 3) << c.what;
  }
  EXPECT_EQ(DrcNet_Count(), 1) << "no pair merged";
}

// Same place and same aperture count as a duplicate only while the overlap option is on. In the
// other two cases the vias are measured, found to touch, and joined into one net without a record.
TEST_F(Recorders, IdenticalVias) {
  struct Case {
    const char* what;
    uint16_t options;
    int32_t secondAperture;
    bool duplicate;  // else a merge
  } const cases[] = {
      {"duplicate check on", kDrcOptOverlap, kRound1mm, true},
      {"duplicate check off", 0, kRound1mm, false},
      {"other apertures are measured", kDrcOptOverlap, kRound06mm, false},
  };
  for (const Case& c : cases) {
    Recs().clear();
    Options(c.options);
    DrcFlashRec a = Via(100, 100, kRound1mm, -1), b = Via(100, 100, c.secondAperture, -1);
    DrcPairRec p = Pair({kDrcElemVia, &a, 0, -1}, {kDrcElemVia, &b, 0, -1}, 50);
    // A marker value: if it is still in the record, the duplicate was reported before any
    // measuring could overwrite the distance.
    p.distance = 4321;
    const int merged = DrcCopper_PadPad(&a, &b, &p, 27, 3);
    EXPECT_EQ(merged, c.duplicate ? 0 : 1) << c.what;
    ASSERT_EQ(Recs().size(), c.duplicate ? 1u : 0u) << c.what;
    if (c.duplicate) {
      EXPECT_EQ(Recs()[0].pair.errorClass, kDrcOverlap) << c.what;
      EXPECT_EQ(Recs()[0].pair.distance, 4321) << c.what << ": not measured";
    } else {
      // Neither via had a net, so the merge has to create one beyond pin nets 0 and 1. The test
      // asks for at least 2, not exactly 2, because the net table is not reset between cases.
      EXPECT_GE(a.net, 2) << c.what << ": a new net, written back";
      EXPECT_EQ(a.net, b.net) << c.what;
    }
  }
}

// The plain pad pair: identical pads are measured like any other, the
// finding goes to the list and no nets are joined; a hole without a clearance
// in the rule table is not measured.
TEST_F(Recorders, PlainPadPairs) {
  Options(kDrcOptOverlap | kDrcOptDrill);
  // The same two vias and option that make the copper recorder report kDrcOverlap in
  // IdenticalVias.
  DrcFlashRec a = Via(100, 100, kRound1mm, -1), b = Via(100, 100, kRound1mm, -1);
  DrcPairRec p = Pair({kDrcElemVia, &a, 0, -1}, {kDrcElemVia, &b, 0, -1}, 50);
  EXPECT_EQ(DrcPlain_PadPad(&a, &b, &p, 27), 0);
  ASSERT_EQ(Recs().size(), 1u);
  EXPECT_EQ(Recs()[0].pair.errorClass, kDrcMisconnect) << "measured: no test for identical pads";
  EXPECT_EQ(a.net, -1) << "nothing written back";
  EXPECT_EQ(DrcNet_Count(), 1) << "no nets joined";

  Recs().clear();
  // Same geometry as in ViaSmallerThanItsDrill, where a via-hole clearance of 200 led to a hole
  // contact.
  DrcFlashRec small = Via(0, 0, kRound06mm, -1, 800), other = Via(800, 0, kRound1mm, -1);
  DrcPairRec q = Pair({kDrcElemVia, &small, 0, -1}, {kDrcElemVia, &other, 0, -1}, 50);
  DrcHoleClr_SetViaHole(200);  // the copper recorder's value is not the plain one's
  EXPECT_EQ(DrcPlain_PadPad(&small, &other, &q, 27), 0);
  EXPECT_TRUE(Recs().empty()) << "the rule table gives the hole no clearance";
}

// The crossing rows have both line ends 2000 from the centre, well outside the pad's radius of
// 500, while the end rows start at its centre. In the last row the gap is 600 - 50 - 500 = 50,
// below the clearance of 200, so it is a contact.
TEST_F(Recorders, LineOverAPad) {
  // Here kDrcMisconnect is not expected in the list: it marks touching copper that the recorder
  // answers by joining the nets and returning 1. An end on a thermal pad is the exception,
  // recorded as a contact and not joined.
  struct Case {
    const char* what;
    uint16_t options;
    uint16_t padClass;
    int16_t lineKind;
    DRCLA line;
    int wantClass;  // 7: merged
  } const cases[] = {
      {"crossing, cross check on", kDrcOptCross, 0, kDrcElemLine, Line(-2000, 0, 2000, 0, -1), kDrcCrossing},
      {"crossing, cross check off", 0, 0, kDrcElemLine, Line(-2000, 0, 2000, 0, -1), kDrcMisconnect},
      {"crossing a part line", kDrcOptCross, 0, kDrcElemPartLine, Line(-2000, 0, 2000, 0, -1), kDrcMisconnect},
      {"an end on the pad", 0, 0, kDrcElemLine, Line(0, 0, 2000, 0, -1), kDrcMisconnect},
      {"an end on a thermal pad", 0, kDrcFlashClass2, kDrcElemLine, Line(0, 0, 2000, 0, -1), kDrcContact},
      {"passing close", 0, 0, kDrcElemLine, Line(-2000, 600, 2000, 600, -1), kDrcContact},
  };
  for (const Case& c : cases) {
    Recs().clear();
    Options(c.options);
    DrcFlashRec pad = Via(0, 0, kRound1mm, 1);
    pad.kindWord |= c.padClass;
    // The recorder writes nets back into the shapes, so it gets a copy and the const table stays
    // as it is.
    DRCLA line = c.line;
    DrcPairRec p = Pair({kDrcElemVia, &pad, 0, 1}, {c.lineKind, &line, 0, -1}, 200);
    const int merged = DrcCopper_PadLine(&pad, &line, &p, 0, 9);
    EXPECT_EQ(merged, c.wantClass == kDrcMisconnect ? 1 : 0) << c.what;
    ASSERT_EQ(Recs().size(), c.wantClass == kDrcMisconnect ? 0u : 1u) << c.what;
    if (merged) {
      EXPECT_EQ(line.net, 1) << c.what << ": the line takes the pad's pin net";
    }
    if (!Recs().empty()) {
      EXPECT_EQ(Recs()[0].pair.errorClass, c.wantClass) << c.what;
    }
  }
}

TEST_F(Recorders, TJunctions) {
  // The stem's lower end (500, 0) lies in the middle of the bar, which runs from 0 to 1000 along y
  // = 0.
  const DRCLA stem = Line(500, 0, 500, 1000, -1), bar = Line(0, 0, 1000, 0, -1);
  {
    DRCLA a = stem, b = bar;
    DrcPairRec probe = Pair({kDrcElemLine, &a, 0, 0}, {kDrcElemLine, &b, 0, 1}, 50);
    // Asks the clearance kernel directly first, so that a failure further down points to the
    // recorder's choice and not to the geometry.
    ASSERT_EQ(drcCheck_LinLin(&a, &b, &probe), kDrcTBranchA) << "the fixture's stem ends on the bar";
  }
  struct Case {
    const char* what;
    uint16_t options;
    int32_t netA, netB, partB;
    uint32_t flagsA;
    int wantClass;  // 7: merged; 0: nothing
  } const cases[] = {
      {"T check on, two nets", kDrcOptTBranch, 0, 1, 0, 0, kDrcTBranchA},
      {"T check on, the bar of a part", kDrcOptTBranch, 0, 1, 5, 0, kDrcMisconnect},
      {"T check on, a taper outline", kDrcOptTBranch, 0, 1, 0, 0x100000, kDrcMisconnect},
      {"T check off", 0, 0, 1, 0, 0, kDrcMisconnect},
      {"one net", kDrcOptTBranch, 1, 1, 5, 0, 0},
  };
  // A T is recorded only for two nets, with the option on, no part on the bar's side and no taper
  // flag on the stem. If one of the last three conditions fails, the nets are merged instead.
  // Lines already on one net give neither a record nor a merge.
  for (const Case& c : cases) {
    Recs().clear();
    Options(c.options);
    DRCLA a = stem, b = bar;
    a.net = c.netA, b.net = c.netB, a.flags = c.flagsA;
    DrcPairRec p = Pair({kDrcElemLine, &a, 0, c.netA}, {kDrcElemPartLine, &b, c.partB, c.netB}, 50);
    const int merged = DrcCopper_LineLine(&a, &b, &p);
    EXPECT_EQ(merged, c.wantClass == kDrcMisconnect ? 1 : 0) << c.what;
    ASSERT_EQ(Recs().size(), c.wantClass == kDrcTBranchA ? 1u : 0u) << c.what;
    if (merged) {
      // Comparing equal means that pin nets 0 and 1 have become one.
      EXPECT_EQ(DrcNet_Compare(0, 1), 0) << c.what;
    }
    // A merge would carry over and make the next case's nets 0 and 1 count as one. Adding the pins
    // again in the same order restores those numbers.
    DrcNet_Reset();
    for (int16_t pin : {1, 2}) DrcNet_AddPin(pin, -1);
  }
}

// The pad of radius 300 at the void's centre is 1000 - 300 = 700 from its sides: apart at
// clearance 200, too close at 800. Moved to x = 4200 it spans 3900 to 4500 and covers the side at
// 4000. At (2000, 2000) it touches no edge, so the merge has to come from lying inside the copper.
TEST_F(Recorders, PadAgainstAFillWithAVoid) {
  const std::vector<std::array<int32_t, 4>> squares{{0, 0, 10000, 10000}, {4000, 4000, 6000, 6000}};
  struct Case {
    const char* what;
    int32_t x, y, aperture, clearance;
    int wantClass;  // 7: merged; 0: nothing
  } const cases[] = {
      {"in the void, apart", 5000, 5000, kRound06mm, 200, 0},
      {"in the void, too close to its edge", 5000, 5000, kRound06mm, 800, kDrcContact},
      {"in the void, over its edge", 4200, 5000, kRound06mm, 200, kDrcMisconnect},
      {"inside the copper", 2000, 2000, kRound06mm, 200, kDrcMisconnect},
      {"square pad inside the copper", 2000, 2000, kSquare1mm, 200, kDrcMisconnect},
  };
  for (const Case& c : cases) {
    Recs().clear();
    DrcFillPiece fill = Fill(squares, -1);
    DrcFlashRec pad = Via(c.x, c.y, c.aperture, 0);
    DrcPairRec p = Pair({kDrcElemVia, &pad, 0, 0}, {kDrcElemFill, &fill, 0, -1}, c.clearance);
    const int merged = DrcCopper_PadFill(&pad, &fill, &p, 0, 12);
    EXPECT_EQ(merged, c.wantClass == kDrcMisconnect ? 1 : 0) << c.what;
    ASSERT_EQ(Recs().size(), c.wantClass == kDrcContact ? 1u : 0u) << c.what;
    if (merged) {
      EXPECT_EQ(fill.prims[0].net, 0) << c.what << ": the fill takes the pad's pin net";
    }
    if (!Recs().empty()) {
      // The record names the single edge that was measured, not the fill piece. Its offset in the
      // vector tells the contour: 0 to 3 is the outline, 4 to 7 the void.
      const auto* edge = static_cast<const DRCLA*>(Recs()[0].pair.prim_b);
      EXPECT_GE(edge - fill.prims.data(), 4) << c.what << ": a side of the void";
      EXPECT_EQ(Recs()[0].markB.x1, edge->x1) << c.what;
    }
  }
}

TEST_F(Recorders, HoleAgainstAFill) {
  struct Case {
    const char* what;
    uint16_t options;
    int32_t fillHole;
    int wantClass;
  } const cases[] = {
      {"fill-hole clearance not set", kDrcOptDrill, -1, 0},
      {"drill check on", kDrcOptDrill, 100, kDrcHoleContact},
      {"drill check off", 0, 100, 0},
  };
  for (const Case& c : cases) {
    Recs().clear();
    Options(c.options);
    DrcHoleClr_SetFillHole(c.fillHole);
    DrcFillPiece fill = Fill({{0, 0, 10000, 10000}}, -1);
    // Aperture 0 together with the hole class makes this a drill without copper. It sits well
    // inside the fill, where a pad with copper would have been merged.
    DrcFlashRec hole = Via(2000, 2000, 0, -1, 400);
    hole.kindWord |= kDrcFlashHoleRec;
    DrcPairRec p = Pair({kDrcElemVia, &hole, 0, -1}, {kDrcElemFill, &fill, 0, -1}, 300);
    EXPECT_EQ(DrcCopper_PadFill(&hole, &fill, &p, 0, 12), 0) << c.what;
    ASSERT_EQ(Recs().size(), c.wantClass ? 1u : 0u) << c.what;
    if (Recs().empty()) continue;
    EXPECT_EQ(Recs()[0].pair.errorClass, c.wantClass) << c.what;
    // The fill-hole clearance of 100 takes the place of the pair's 300, and the check number
    // becomes 16, neither the 12 passed in nor the 1 from Pair.
    EXPECT_EQ(Recs()[0].pair.clearance, 100) << c.what;
    EXPECT_EQ(DrcPair_CheckNo(Recs()[0].pair), 16) << c.what;
  }
  EXPECT_EQ(DrcNet_Count(), 1) << "a hole connects nothing";
}

// The close line has its edge at x = -250, a gap of 250 against a clearance of 500. The first line
// touches no edge of the fill and must still merge, because it lies in the copper.
TEST_F(Recorders, LinesAndFills) {
  struct Case {
    const char* what;
    DRCLA line;
    int wantClass;  // 7: merged
  } const cases[] = {
      {"inside the fill", Line(2000, 2000, 3000, 2000, -1), kDrcMisconnect},
      {"crossing its edge", Line(-1000, 2000, 3000, 2000, -1), kDrcMisconnect},
      {"close to its edge", Line(-300, 2000, -300, 3000, -1), kDrcContact},
      {"apart", Line(-3000, 2000, -3000, 3000, -1), 0},
  };
  for (const Case& c : cases) {
    Recs().clear();
    DrcFillPiece fill = Fill({{0, 0, 10000, 10000}}, -1);
    DRCLA line = c.line;
    DrcPairRec p = Pair({kDrcElemLine, &line, 0, -1}, {kDrcElemFill, &fill, 0, -1}, 500);
    EXPECT_EQ(DrcCopper_LineFill(&line, &fill, &p), c.wantClass == kDrcMisconnect ? 1 : 0) << c.what;
    ASSERT_EQ(Recs().size(), c.wantClass == kDrcContact ? 1u : 0u) << c.what;
    if (!Recs().empty()) {
      // The nearest edge is the fourth one Fill builds, from (0, 10000) down to (0, 0).
      EXPECT_EQ(Recs()[0].pair.prim_b, &fill.prims[3]) << c.what << ": the left side";
    }
    if (c.wantClass == kDrcMisconnect) {
      EXPECT_EQ(line.net, fill.prims[0].net) << c.what;
    }
  }
}

TEST_F(Recorders, FillsAgainstFills) {
  struct Case {
    const char* what;
    std::array<int32_t, 4> second;
    int wantClass;
  } const cases[] = {
      {"overlapping", {5000, 5000, 15000, 15000}, kDrcMisconnect},
      {"one inside the other", {2000, 2000, 3000, 3000}, kDrcMisconnect},
      {"close", {10300, 0, 20000, 10000}, kDrcContact},
      {"apart", {20000, 0, 30000, 10000}, 0},
  };
  for (const Case& c : cases) {
    // Both recorders get the same geometry. The shapes are built anew for each run, since the
    // copper recorder writes merged nets into them.
    for (bool plain : {false, true}) {
      Recs().clear();
      DrcFillPiece a = Fill({{0, 0, 10000, 10000}}, -1), b = Fill({c.second}, -1);
      DrcPairRec p = Pair({kDrcElemFill, &a, 0, -1}, {kDrcElemFill, &b, 0, -1}, 500);
      const int merged = plain ? DrcPlain_FillFill(&a, &b, &p) : DrcCopper_FillFill(&a, &b, &p);
      // Contacts are recorded by both. Overlapping fills are recorded only by the plain recorder,
      // while the copper one joins their nets and leaves the list empty.
      const bool recorded = c.wantClass == kDrcContact || (plain && c.wantClass != 0);
      EXPECT_EQ(merged, !plain && c.wantClass == kDrcMisconnect ? 1 : 0) << c.what << plain;
      ASSERT_EQ(Recs().size(), recorded ? 1u : 0u) << c.what << plain;
      if (recorded) {
        EXPECT_EQ(Recs()[0].pair.errorClass, c.wantClass) << c.what << plain;
      }
    }
  }
}

// The T row repeats the stem and bar of TJunctions, but the plain recorder files it as
// kDrcMisconnect and not as a T branch. The close lines are 200 apart between centres, which
// leaves 100 between their edges, under the clearance of 200.
TEST_F(Recorders, PlainLinePairs) {
  struct Case {
    const char* what;
    DRCLA a, b;
    int wantClass;
  } const cases[] = {
      {"crossing stays a crossing", Line(0, 0, 1000, 1000, -1), Line(0, 1000, 1000, 0, -1), kDrcCrossing},
      {"a T is an overlap", Line(500, 0, 500, 1000, -1), Line(0, 0, 1000, 0, -1), kDrcMisconnect},
      {"close", Line(0, 0, 1000, 0, -1), Line(0, 200, 1000, 200, -1), kDrcContact},
  };
  for (const Case& c : cases) {
    Recs().clear();
    DRCLA a = c.a, b = c.b;
    DrcPairRec p = Pair({kDrcElemSilkLine, &a, 0, -1}, {kDrcElemResistLine, &b, 0, -1}, 200);
    EXPECT_EQ(DrcPlain_LineLine(&a, &b, &p), 0) << c.what;
    ASSERT_EQ(Recs().size(), 1u) << c.what;
    EXPECT_EQ(Recs()[0].pair.errorClass, c.wantClass) << c.what;
  }
  EXPECT_EQ(DrcNet_Count(), 1) << "plain recorders merge nothing";
}

// A text stroke over a hole on a wiring layer takes the hole-text clearance;
// only its "not set" value -1 leaves the pair unmeasured.
TEST_F(Recorders, TextOverAHole) {
  struct Case {
    const char* what;
    uint16_t padClass;
    int32_t holeText;
    int wantClass;
    int32_t wantClearance, wantCheck;
  } const cases[] = {
      {"hole-text clearance not set", kDrcFlashHoleRec, -1, 0, 0, 0},
      {"hole-text clearance set", kDrcFlashHoleRec, 300, kDrcHoleContact, 300, 23},
      {"another negative value keeps the check's clearance", kDrcFlashHoleRec, -5, kDrcHoleContact, 200, 23},
      {"a thermal pad", kDrcFlashClass2, -1, kDrcContact, 200, 1},
  };
  for (const Case& c : cases) {
    Recs().clear();
    Options(kDrcOptDrill);
    DrcHoleClr_SetHoleText(c.holeText);
    // Hole records get aperture 0 and so no copper, the thermal pad a round 1000 one; both have a
    // drill of 400. The stroke below starts at their centre, so each row overlaps and only the
    // settings decide the result.
    DrcFlashRec pad = Via(0, 0, c.padClass == kDrcFlashHoleRec ? 0 : kRound1mm, -1, 400);
    pad.kindWord |= c.padClass;
    DRCLA stroke = Line(0, 0, 1000, 0, -1);
    DrcPairRec p = Pair({kDrcElemVia, &pad, 0, -1}, {kDrcElemText, &stroke, 0, -1}, 200);
    EXPECT_EQ(DrcPlain_PadText(&pad, &stroke, &p, 1), 0) << c.what;
    ASSERT_EQ(Recs().size(), c.wantClass ? 1u : 0u) << c.what;
    if (Recs().empty()) continue;
    EXPECT_EQ(Recs()[0].pair.errorClass, c.wantClass) << c.what;
    EXPECT_EQ(Recs()[0].pair.clearance, c.wantClearance) << c.what;
    EXPECT_EQ(DrcPair_CheckNo(Recs()[0].pair), c.wantCheck) << c.what;
    EXPECT_EQ(Recs()[0].pair.prim_b, nullptr) << c.what << ": the stroke is not kept";
  }
}

}  // namespace
