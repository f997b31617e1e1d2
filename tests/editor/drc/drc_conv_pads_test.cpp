// Pins, part copper and VIAs of small fixture boards as pad records and part
// primitives of the design rule check: pads of one pin name, pads without
// copper, drill spans, split mode, the swap level's via layer, mirrored part
// arcs, a design with more than 12,000 parts, part fills and VIAs.
#include "editor/drc/drc_conv_pads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "core/base/geometry/rotation.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_rule.h"
#include "core/nets/sig_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/tables/hole_table.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/editor/drc/drc_conv_fixture.h"

namespace {

// Width of aperture 4 once SmallAperture has run: 0.2 mm at 100000 units to the millimetre. It is
// smaller than rt_board::kDrill, which the drill tests rely on to make the hole outgrow the
// copper.
constexpr int32_t kSmallPad = 20000;

// Each test builds shapes and via rows, places parts, runs a conversion and reads the records back
// through T(). T() is the run's shared state, so a second conversion in the same test replaces the
// records of the first, and references into them should not be kept across it.
struct PadConv : drc_test::ConvBoard {
  // Turns a level into its via layer index. Via rows and the conversions are addressed by this
  // index, not by the level itself.
  int16_t Idx(int16_t level) { return static_cast<int16_t>(TLV_GetViaLayerIdx(TLV_Get_TlvClass(), level)); }
  DrcShapeTables& T() { return DrcRun_State().shapes; }
  // Via row k with aperture 'apt' on both via layers and drill 'drill'.
  void ViaRow(int32_t k, int32_t apt1, int32_t apt2, int32_t drill) {
    QNViaTblRec* v = board.Via(k);
    ASSERT_NE(v, nullptr);
    // Clearing the whole array first leaves the row without copper on every via layer but the two
    // set below.
    std::memset(v->apt, 0, sizeof v->apt);
    v->apt[Idx(1)] = static_cast<uint32_t>(apt1);
    v->apt[Idx(2)] = static_cast<uint32_t>(apt2);
    v->drlNo = drill;
    v->setMode = kViaSetUser;
  }
  // Changes aperture 4 of the table itself, so each via row that names aperture 4 gets the small
  // pad.
  void SmallAperture() {
    TszTblRec* a = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 4);
    a->outX = a->outY = kSmallPad;
    a->flags = kTszUseFlash;
  }
  // A square shape fill of the pin about the shape's origin.
  DataPH* SquareFill(DataPH* shape, int16_t level, int16_t pinNo, int32_t half) {
    // Six records: one outline head and five points. The contour needs five points for four
    // corners because the last repeats the first to close it.
    DataPH* plane = PDP_AllocNewDataArea_ShpPln2(level, 0, shape->key[3].value, 6);
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(plane));
    r[0].head = MakePzbHead(kPzbOutlineHead, 1, 5, 0);
    r[0].head.pinNo = pinNo;
    const FmtXY c[5] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}};
    for (int i = 0; i < 5; ++i) {
      r[1 + i].pt = PzbPoint{};
      r[1 + i].pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
      r[1 + i].pt.lineNo = 1;
      r[1 + i].pt.x = c[i].x, r[1 + i].pt.y = c[i].y;
    }
    // The count covers the head as well as the points, 1 + 5.
    plane->cnt = 6;
    return plane;
  }
  // Converts the pins and part copper of one level, giving 1 when it ran through and 0 when it
  // stopped. A split of 1 gives a pad and its larger drill a record each.
  int16_t Convert(int16_t level, int16_t split = 0) {
    return DrcFlashConv_Pin(RunState(), nullptr, Idx(level), 0, TLV_Get_Layer(TLV_Get_TlvClass(), level), split, 0);
  }
};

// Pads 1 and 2 share the name A, so the second takes over pin number, net 3 and logical net 7 from
// the first in place of its own 4 and 9. Pad 3 has another name and keeps its nets.
TEST_F(PadConv, PadsOfOnePinNameTakeTheFirstPadsNumberAndNetsInTheTableAndTheDesign) {
  // Each pin of a shape is given as name, pin number, via row, x and y.
  Place(NewShape({{"A", 1, 1, 0, 0}, {"A", 2, 1, 200000, 0}, {"B", 3, 1, 400000, 0}}), 1000000, 1000000);
  Pin(0).phNet = 3, Pin(0).lgNet = 7;
  Pin(1).phNet = 4, Pin(1).lgNet = 9;
  Pin(2).phNet = 5, Pin(2).lgNet = 11;
  ASSERT_EQ(Convert(1), 1);
  ASSERT_EQ(T().pinPads.count, 3);
  const DrcFlashRec* p = T().pinPads.data();
  EXPECT_EQ(p[0].kindWord, kDrcFlashPinFirst);
  EXPECT_EQ(p[1].kindWord, kDrcFlashPinFurther);
  EXPECT_EQ(p[2].kindWord, kDrcFlashPinFirst);
  EXPECT_EQ(p[1].pin, p[0].pin);
  EXPECT_EQ(p[1].net, 3);
  EXPECT_EQ(p[1].logicalNet, 7);
  EXPECT_EQ(p[2].net, 5);
  EXPECT_NE(p[0].part, 0);
  EXPECT_EQ(p[1].part, p[0].part);
  EXPECT_EQ(p[0].layer, 1);
  EXPECT_EQ(p[0].source, &Pin(0));
  EXPECT_EQ(Pin(0).phNet, 3);
  // The conversion changes the design's pins too, not just the records: the second pad of A had
  // physical net 4 before it.
  EXPECT_EQ(Pin(1).phNet, 3);
  EXPECT_EQ(Pin(1).lgNet, 7);
  EXPECT_EQ(T().convertedParts, 1);
  EXPECT_EQ(T().largestPad, rt_board::kPadWidth);
}

// A holds 3 first, so B cannot keep its 3. The highest number in the shape is 5, held by C, so B
// becomes 5 + 1 = 6, although 4 would be free.
TEST_F(PadConv, ANameWhoseNumberAnotherNameHoldsIsNumberedAfterTheHighest) {
  Place(NewShape({{"A", 3, 1, 0, 0}, {"B", 3, 1, 200000, 0}, {"C", 5, 1, 400000, 0}}), 0, 0);
  ASSERT_EQ(Convert(1), 1);
  const DrcFlashRec* p = T().pinPads.data();
  EXPECT_EQ(p[0].pin, 3);
  EXPECT_EQ(p[1].pin, 6);  // never a number another pin of the part has
  EXPECT_EQ(p[2].pin, 5);
  // The new number 6 lives in the record; the design's own pin reads -1.
  EXPECT_EQ(Pin(1).pinNo, -1);
}

// The pin and the via use the same empty row 2, so the different flags come from the kind of
// conversion. The pin still gets a record, which keeps its place as the first pad of its name.
TEST_F(PadConv, APadWithoutCopperOrDrillIsNoShapeForPinsAndABareHoleForVias) {
  ViaRow(2, 0, 0, 0);
  Place(NewShape({{"A", 1, 2, 0, 0}}), 0, 0);
  board.AddFigureVia(500000, 0, -1, 2);
  ASSERT_EQ(Convert(1), 1);
  ASSERT_EQ(DrcFlashConv_Via(RunState(), nullptr, Idx(1), 0, nullptr), 1);
  ASSERT_EQ(T().pinPads.count, 1);
  ASSERT_EQ(T().viaPads.count, 1);
  EXPECT_EQ(T().pinPads[0].flags, kDrcFlashNotShape);
  EXPECT_EQ(T().pinPads[0].kindWord, kDrcFlashPinFirst);
  EXPECT_EQ(T().viaPads[0].flags, kDrcFlashBareHole);
  EXPECT_EQ(T().viaPads[0].kindWord, kDrcFlashVia);
}

// Pin A uses the fixture's through drill and pin B a drill from layer 2 to 3. On level 1 B still
// has its pad record but a hole of 0; on level 2 both holes show.
TEST_F(PadConv, AThroughDrillIsOnEveryLayerAndASpanOnlyOnItsLayers) {
  HoleTblRec* h = THL_Get_HoleTblRec(ctx, 2);
  ASSERT_NE(h, nullptr);
  // The same size as the through drill, so the two pins can differ by span alone.
  h->sizeX = h->sizeY = rt_board::kDrill;
  h->fromLayer = 2, h->toLayer = 3;
  ViaRow(3, 2, 2, 2);
  Place(NewShape({{"A", 1, 1, 0, 0}, {"B", 2, 3, 200000, 0}}), 0, 0);
  struct Case {
    int16_t level;
    int32_t throughHole, spanHole;
  } cases[] = {{1, rt_board::kDrill, 0}, {2, rt_board::kDrill, rt_board::kDrill}};
  for (const Case& c : cases) {
    ASSERT_EQ(Convert(c.level), 1);
    EXPECT_EQ(T().pinPads[0].holeX, c.throughHole) << c.level;
    EXPECT_EQ(T().pinPads[1].holeX, c.spanHole) << c.level;
    EXPECT_EQ(T().pinPads[1].holeY, c.spanHole) << c.level;
  }
}

// Row 4 joins the 20000 wide aperture to the larger drill 1. Without split the hole replaces the
// pad and the aperture becomes 0; with split the pad comes first and the hole follows at the same
// position.
TEST_F(PadConv, ADrillLargerThanTheCopperIsAHoleOrInSplitModeAPadAndThenAHole) {
  SmallAperture();
  ViaRow(4, 4, 4, 1);
  Place(NewShape({{"A", 1, 4, 0, 0}}), 0, 0);
  ASSERT_EQ(Convert(1), 1);
  ASSERT_EQ(T().pinPads.count, 1);
  EXPECT_EQ(T().pinPads[0].aperture, 0);
  EXPECT_EQ(T().pinPads[0].kindWord, kDrcFlashPinFirst + kDrcFlashHoleRec);
  EXPECT_EQ(T().pinPads[0].flags, kDrcFlashBareHole);  // drill check off

  ASSERT_EQ(Convert(1, 1), 1);
  ASSERT_EQ(T().pinPads.count, 2);
  EXPECT_EQ(T().pinPads[0].aperture, 4);
  EXPECT_EQ(T().pinPads[0].kindWord, kDrcFlashPinFirst);
  EXPECT_EQ(T().pinPads[1].aperture, 0);
  EXPECT_EQ(T().pinPads[1].kindWord, kDrcFlashPinFirst + kDrcFlashHoleRec);
  EXPECT_EQ(T().pinPads[1].x, T().pinPads[0].x);

  board.AddFigureVia(0, 0, -1, 4);
  ASSERT_EQ(DrcFlashConv_Via(RunState(), nullptr, Idx(1), 0, nullptr), 1);
  ASSERT_EQ(T().viaPads.count, 1);
  EXPECT_EQ(T().viaPads[0].kindWord, kDrcFlashVia + kDrcFlashHoleRec);
  // The hole counts towards the largest via, since it is what reaches furthest when the copper is
  // smaller.
  EXPECT_EQ(T().largestVia, rt_board::kDrill);
  // Via2 gives for vias what split mode gives for pins. The count of 2, not 3, shows that it
  // starts the via table afresh.
  ASSERT_EQ(DrcFlashConv_Via2(RunState(), Idx(1), 0, nullptr), 1);
  ASSERT_EQ(T().viaPads.count, 2);
  EXPECT_EQ(T().viaPads[0].aperture, 4);
  EXPECT_EQ(T().viaPads[1].kindWord, kDrcFlashVia + kDrcFlashHoleRec);
  EXPECT_EQ(T().viaPads[1].flags, kDrcFlashBareHole);
}

// Row 5 has aperture 2 on layer 1 and 4 on layer 2, so the aperture tells which layer was read.
// The unmirrored pin comes second on purpose: it must get layer 1 again, which fails if the
// swapped layer is carried over from the pin before.
TEST_F(PadConv, AMirroredUserViaPinTakesTheSwapLevelsViaLayerAndTheNextPinLayerAAgain) {
  SmallAperture();
  board.Levels()[1].pairLevel = 2;
  ViaRow(5, 2, 4, 0);
  Place(NewShape({{"A", 1, 5, 0, 0}, {"B", 2, 5, 200000, 0}}), 0, 0);
  Pin(0).status |= kPdpMirrorX;
  Pin(1).status &= ~kPdpMirrorX;
  ASSERT_EQ(Convert(1), 1);
  EXPECT_EQ(T().pinPads[0].aperture, 4);
  EXPECT_EQ(T().pinPads[1].aperture, 2);
}

// Mirroring reverses the sense in which an arc runs, so its ends must change places for it to keep
// describing the same curve. The unmirrored first part serves as the reference.
TEST_F(PadConv, AMirroredPartsArcHasItsEndsExchangedAndTheExchangeFlagged) {
  DataPH* shape = NewShape({{"A", 1, 1, 0, 0}});
  ShapeLine(shape, 1, 1, -50000, 0, 50000, 0, true);
  // The mirror flag lies in the low byte and the angle is shifted above it; the same 90000 goes to
  // sym_mir_rot below.
  const PlaceFlags placement = kPlaceMirrorX | (90000u << 8);
  Place(shape, 1000000, 0);
  Place(shape, 3000000, 0, placement, "U2");
  ASSERT_EQ(Convert(1), 1);
  ASSERT_EQ(T().partLines.count, 2);
  const DRCLA& plain = T().partLines[0];
  const DRCLA& mirrored = T().partLines[1];
  EXPECT_EQ(mirrored.kind, kDrclaArc);
  EXPECT_TRUE(mirrored.flags & kDrclaFlagArc);
  // The exclusive or expects the opposite of the plain arc's flag, whichever value that has, so
  // the test does not depend on how the shape's arc was stored.
  EXPECT_EQ(mirrored.flags & kDrclaFlagEndsExchanged, (plain.flags & kDrclaFlagEndsExchanged) ^ kDrclaFlagEndsExchanged);
  // The expected ends come from the shape's own ends, placed like the part. The record's first end
  // is then compared with the second of these, and the other way round.
  int32_t x1 = -50000, y1 = 0, x2 = 50000, y2 = 0;
  sym_mir_rot(kPlaceMirrorX, 90000, 3000000, 0, &x1, &y1);
  sym_mir_rot(kPlaceMirrorX, 90000, 3000000, 0, &x2, &y2);
  EXPECT_EQ(mirrored.x1, x2);
  EXPECT_EQ(mirrored.y1, y2);
  EXPECT_EQ(mirrored.x2, x1);
  EXPECT_EQ(mirrored.y2, y1);
  EXPECT_EQ(mirrored.pin, 1);
  EXPECT_NE(mirrored.part, plain.part);
}

// The shape has no pin 7, and -1 names none, so both lines count as unnumbered. They belong to one
// part and so give one log entry, not two.
TEST_F(PadConv, APartLineOfAnUnknownPinIsUnnumberedAndLogsItsPartOnce) {
  DataPH* shape = NewShape({{"A", 1, 1, 0, 0}});
  ShapeLine(shape, 1, 7, 0, 0, 100000, 0);
  ShapeLine(shape, 1, -1, 0, 0, 0, 100000);
  Place(shape, 0, 0);
  ASSERT_EQ(Convert(1), 1);
  ASSERT_EQ(T().partLines.count, 2);
  EXPECT_EQ(T().partLines[0].pin, -1);
  ASSERT_EQ(T().unnumberedParts.size(), 1u);
  EXPECT_STREQ(T().unnumberedParts[0].name, "PART");
}

// A conversion looks each net's rule up once: every pad still carries the
// rule of its own net, and a rule changed before the next conversion is
// read anew.
TEST_F(PadConv, EachPadTakesItsOwnNetsRuleInEveryConversion) {
  const int32_t nets[] = {41, 42, 43};
  NetGrpData* groups[3] = {};
  for (int k = 0; k < 3; ++k) {
    const std::string name = "N" + std::to_string(nets[k]);
    groups[k] = DDM_NetGrpCreate(ctx, nets[k], name.c_str(), "", 4);
    DDM_PCBInf_AddNetPage(ctx, groups[k]);
    // Nets 41, 42 and 43 get rules 2, 3 and 4. Distinct rules make a pad that took another net's
    // rule visible.
    groups[k]->ruleNo = k + 2;
  }
  DataPH* shape = NewShape({{"A", 1, 1, 0, 0}, {"B", 2, 1, 200000, 0}});
  for (int i = 0; i < 6; ++i) {
    const std::string assign = "U" + std::to_string(i + 1);
    Place(shape, i * 500000, 0, 0, assign.c_str());
    // The nets rotate from part to part: U1 has 41 and 42, U2 has 42 and 43, U3 has 43 and 41.
    // Each net thus returns after pads of other nets, which a lookup that is kept between pads
    // must cope with.
    Pin(0).phNet = Pin(0).lgNet = nets[i % 3];
    Pin(1).phNet = Pin(1).lgNet = nets[(i + 1) % 3];
  }
  const std::set<int32_t> expected[] = {{2, 3, 4}, {3, 4, 7}};
  for (const std::set<int32_t>& rules : expected) {
    ASSERT_EQ(Convert(1), 1);
    ASSERT_EQ(T().pinPads.count, 12);
    std::set<int32_t> seen;
    for (int32_t i = 0; i < T().pinPads.count; ++i) {
      const DrcFlashRec& pad = T().pinPads[i];
      // Compared with a direct lookup of the pad's own logical net, as the set of rules alone
      // would not notice two pads with exchanged rules.
      EXPECT_EQ(pad.rule, sLN_NetData_Ret_DrcRuleNo(ctx, 0, pad.logicalNet)) << i;
      seen.insert(pad.rule);
    }
    EXPECT_EQ(seen, rules);
    // Net 41 goes from rule 2 to 7 between the conversions, so the second must give 3, 4 and 7; a
    // rule kept from the first run would leave 2 in the set.
    groups[0]->ruleNo = 7;
  }
}

TEST_F(PadConv, EveryPartOfADesignOfMoreThan12000PartsIsConverted) {
  DataPH* shape = NewShape({{"A", 1, 1, 0, 0}});
  constexpr int kParts = 12001;
  // A grid of 100 parts a row, 300000 units apart. Part index 12000 starts row 120 at x 0.
  for (int i = 0; i < kParts; ++i) Place(shape, (i % 100) * 300000, (i / 100) * 300000);
  ASSERT_EQ(Convert(1), 1);
  EXPECT_EQ(T().convertedParts, kParts);
  EXPECT_EQ(T().pinPads.count, kParts);
  // Part numbers in the records count from 1, so the last record, index 12000, carries 12001.
  EXPECT_EQ(T().pinPads[kParts - 1].part, kParts);
}

TEST_F(PadConv, FigureAndSignalViasArePadsOfTheViaLayerWithTheirSources) {
  board.AddFigureVia(0, 0, -1, 1);
  // The signal via's record points back into this block through its source, so the block has to
  // outlive the reading of the records.
  DDMLBlock<1> sig;
  sig.head.count = 1;
  sig.recs[0].fig = rt_board::ViaRecord(500000, 0, 4, 1);
  // Figure vias come first in the table and the block's signal vias after them. The figure via has
  // net -1 and ends with rule 0, the signal via takes the rule of net 4.
  ASSERT_EQ(DrcFlashConv_Via(RunState(), nullptr, Idx(1), 0, &sig.head), 1);
  ASSERT_EQ(T().viaPads.count, 2);
  EXPECT_EQ(T().viaPadTotal, 2);
  const DrcFlashRec& fig = T().viaPads[0];
  const DrcFlashRec& s = T().viaPads[1];
  EXPECT_EQ(fig.kindWord, kDrcFlashVia);
  EXPECT_EQ(fig.aperture, 2);
  EXPECT_EQ(fig.holeX, rt_board::kDrill);
  EXPECT_EQ(fig.layer, Idx(1));
  EXPECT_EQ(fig.part, 0);
  EXPECT_EQ(fig.rule, 0);
  EXPECT_EQ(s.source, &sig.recs[0].fig);
  EXPECT_EQ(s.x, 500000);
  EXPECT_EQ(s.logicalNet, 4);
  EXPECT_EQ(s.rule, sLN_NetData_Ret_DrcRuleNo(ctx, 0, 4));
  EXPECT_EQ(T().largestVia, rt_board::kPadWidth);
}

TEST_F(PadConv, APartFillIsAPiecePlacedByItsPartWithItsPinAndTheRunsLevel) {
  DataPH* shape = NewShape({{"A", 1, 1, 0, 0}});
  DataPH* plane = SquareFill(shape, 1, 1, 60000);
  Place(shape, 1000000, 500000);
  // The run's current level is set before the conversion because the piece takes its level from
  // the run.
  DrcConv_Run().currentLevel = 1;
  ASSERT_EQ(Convert(1), 1);
  const DrcFillSet& fills = T().partFillSet;
  // Last() is the index of the last piece, so 0 means exactly one.
  ASSERT_EQ(fills.Last(), 0);
  EXPECT_EQ(fills.level, 1);
  const DrcFillPiece& piece = fills.pieces[0];
  EXPECT_EQ(piece.source, plane);
  EXPECT_EQ(piece.part, T().pinPads[0].part);
  EXPECT_EQ(piece.level, 1);
  EXPECT_EQ(piece.prims[0].pin, 1);
  // The box is taken over both ends of each edge, so it holds whichever corner the contour starts
  // at: 940000 to 1060000 for a half width of 60000 about 1000000.
  int32_t minX = INT32_MAX, maxX = INT32_MIN;
  for (const DRCLA& e : piece.prims) minX = std::min({minX, e.x1, e.x2}), maxX = std::max({maxX, e.x1, e.x2});
  EXPECT_EQ(minX, 1000000 - 60000);
  EXPECT_EQ(maxX, 1000000 + 60000);
  EXPECT_TRUE(T().unnumberedParts.empty());
}

// A plane offset together with a line width of 0 makes the fill impossible to shrink. The
// conversion then gives 0 and names the part and its position in millimetres: 1000000 units read
// as 10.0000.
TEST_F(PadConv, APartFillThatCannotBeShrunkStopsThePinConversion) {
  board.SetPlaneLineWidth(1, 0);
  DrcConv_Run().figPlaneOffset = 1;
  DataPH* shape = NewShape({{"A", 1, 1, 0, 0}});
  SquareFill(shape, 1, -1, 60000);
  Place(shape, 1000000, 500000, 0, "U7");
  tolva::test::MsgBoxScript::Expect("(U7 10.0000, 5.0000)");
  EXPECT_EQ(Convert(1), 0);
}

// Row 6 is wider on layer 2 than on layer 1. With second argument 0 the keep-out takes the wider
// aperture 2, with 1 it takes layer 1's own aperture 4.
TEST_F(PadConv, KeepOutOfEveryLayerTakesEachViasWidestCopperAndContinuityOnlyCopper) {
  SmallAperture();
  ViaRow(6, 4, 2, 0);  // 0.2 mm on layer 1, 0.6 mm on layer 2
  ViaRow(7, 0, 0, 0);  // no copper anywhere
  DDMLBlock<2> sig;
  sig.head.count = 2;
  sig.recs[0].fig = rt_board::ViaRecord(0, 0, 4, 6);
  sig.recs[1].fig = rt_board::ViaRecord(500000, 0, 4, 7);
  ASSERT_EQ(DrcViaConv_KeepOut(RunState(), 0, Idx(1), &sig.head), 1);
  ASSERT_EQ(T().viaPads.count, 2);
  EXPECT_EQ(T().viaPads[0].aperture, 2);
  EXPECT_EQ(T().viaPads[0].rule, 0);
  EXPECT_EQ(T().viaPads[1].flags, kDrcFlashBareHole);
  ASSERT_EQ(DrcViaConv_KeepOut(RunState(), 1, Idx(1), &sig.head), 1);
  EXPECT_EQ(T().viaPads[0].aperture, 4);

  ASSERT_EQ(DrcViaConv_Continuity(RunState(), nullptr, Idx(1), 0, &sig.head), 1);
  ASSERT_EQ(T().viaPads.count, 1);  // the VIA without copper gives no record
  EXPECT_EQ(T().viaPads[0].aperture, 4);
  EXPECT_EQ(T().viaPads[0].holeX, 0);
  // The largest via is measured anew for this conversion; the wider aperture seen by the first
  // keep-out run does not linger.
  EXPECT_EQ(T().largestVia, kSmallPad);

  // Pins follow the same rule as vias here: A on row 6 gives a record, B on the row without copper
  // gives none.
  Place(NewShape({{"A", 1, 6, 0, 0}, {"B", 2, 7, 200000, 0}}), 0, 0);
  ASSERT_EQ(DrcPinConv_Continuity(RunState(), nullptr, Idx(1), 0, 1), 1);
  ASSERT_EQ(T().pinPads.count, 1);
  EXPECT_EQ(T().pinPads[0].holeX, 0);
}

TEST_F(PadConv, TheUnnumberedPartLogNamesEachPartOnceInTheReport) {
  // With no part logged the function gives 1 and shows no box; with parts it writes the report and
  // gives 0.
  EXPECT_EQ(DrcLog_UnnumberedParts(nullptr, "unused"), 1);
  // The first and last names differ only in trailing blanks and must count as one part. The report
  // keeps the order of first appearance, R1 before C2.
  for (const char* name : {"R1  ", "C2", "R1"}) {
    DrcPartName n{};
    std::strncpy(n.name, name, sizeof n.name - 1);
    T().unnumberedParts.push_back(n);
  }
  const std::string path = plat::WindowsPath(tolva::test::TempDir() + "log.drc");
  tolva::test::MsgBoxScript::Expect("部品にピン番号の無いライン・塗り込みがありました");
  EXPECT_EQ(DrcLog_UnnumberedParts(nullptr, path.c_str()), 0);
  EXPECT_EQ(tolva::test::ReadFileBytes(tolva::test::TempDir() + "log.drc"),
            plat::ToSjis("●下記の部品は、ラインまたは塗り込みにﾋﾟﾝ番号が無い為、ハッチングチェックを行っておりません\n"
                         "   R1\n   C2\nハッチング表示機能で必ずご確認ください\n"));
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "DRCﾊｯﾁﾝｸﾞﾁｪｯｸ");
}

}  // namespace
