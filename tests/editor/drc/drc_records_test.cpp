// The conflict appends: which classes they record or merge, the pin-number
// rule of a pin and its own part's copper, and the marker shapes built from
// the records each side names at the append.
#include "editor/drc/drc_records.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_page.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "tests/core/db/store/memory_store.h"

namespace {

using Marker = std::array<int32_t, 8>;

// The eight fields go into one array so that a single comparison checks a whole marker. The last
// three hold the extent in x, the extent in y and the length for a line, and the centre and radius
// for an arc.
Marker Words(const DrcMarkShape& m) {
  return {static_cast<int32_t>(m.flags), m.x1, m.y1, m.x2, m.y2, m.g1, m.g2, m.g3};
}

// Everything not set here stays zero, and both nets start at -1. A pinNo of -1 stands for copper
// without a pin number, which is what the VIA and line builders below pass.
QNFigRec PinRecord(int16_t pinNo) {
  QNFigRec r{};
  r.status = 0x10;
  r.kind = kFigKindFlash;
  r.phNet = r.lgNet = -1;
  r.pinNo = pinNo;
  return r;
}

QNFigRec ViaRecord(int32_t x, int32_t y) {
  QNFigRec r = PinRecord(-1);
  r.status = 0x400;
  r.kind = kFigKindVia;
  r.p.pos.x = x, r.p.pos.y = y;
  return r;
}

QNFigRec LineRecord(int16_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec r = PinRecord(-1);
  r.status = 0x8;
  r.kind = kind;
  r.u.ends.x1 = x1, r.u.ends.y1 = y1, r.u.ends.x2 = x2, r.u.ends.y2 = y2;
  r.p.d.dx = x2 - x1, r.p.d.dy = y2 - y1;
  // 777 is not the geometric length, so a marker that shows it took the value from this record
  // instead of working it out: the line (0,0)-(10,0) further down still expects 777.
  r.length = 777;
  return r;
}

DrcFlashRec PadRecord(int32_t x, int32_t y, int32_t net, int32_t part, const void* source) {
  DrcFlashRec p{};
  p.flags = 0x11;
  p.x = x, p.y = y;
  p.net = net;
  p.part = part;
  p.source = source;
  p.logicalNet = -1;
  return p;
}

// Flags 0x4 and length 99 differ from the 0x8 and 777 of LineRecord, so an expected marker tells
// whether it was copied from the primitive or built from the figure record.
DRCLA Prim(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DRCLA l{};
  l.flags = 0x4;
  l.kind = kDrclaLine;
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  l.dx = x2 - x1, l.dy = y2 - y1;
  l.length = 99;
  l.net = -1;
  return l;
}

struct Side {
  int16_t kind;
  const void* shape;
  const void* source;
  int32_t part;
  int32_t net;
};

// Spreads two sides over the A and B halves of a pair. The pair holds bare pointers to the shapes
// and sources, so these have to outlive the append. Rule 3 and check number 2 are there to be
// found again in the recorded copy.
DrcPairRec Pair(Side a, Side b, int16_t cls) {
  DrcPairRec p{};
  p.attrA = a.part, p.kindA = a.kind, p.prim_a = a.shape, p.netA = a.net, p.logicalNetA = -1, p.source_a = a.source;
  p.attrB = b.part, p.kindB = b.kind, p.prim_b = b.shape, p.netB = b.net, p.logicalNetB = -1, p.source_b = b.source;
  p.errorClass = cls;
  p.clearance = 100;
  DrcPair_Rule(p) = 3;
  DrcPair_CheckNo(p) = 2;
  return p;
}

struct Records : tolva::test::MemoryStore {
  DrcRunScope drcRun;  // the check's run the test stands in
  // Bound once at construction, so it must be declared after drcRun, whose list it names. It keeps
  // naming that list even while a nested run scope makes DrcErr_LevelList() return another one.
  std::vector<DrcErrRec>& recs = DrcErr_LevelList().recs;
  // The reset comes before the pins are added, so nets left by an earlier test cannot shift the
  // numbering. The three pins then give the tests nets 0, 1 and 2 to work with.
  void SetUp() override {
    MemoryStore::SetUp();
    DrcKept_Reset();
    for (int16_t pin : {1, 2, 3}) DrcNet_AddPin(pin, -1);
  }
  void TearDown() override {
    DrcKept_Reset();
    MemoryStore::TearDown();
  }
};

TEST_F(Records, PinAndViaOfTwoNetsMergeAndOfOneNetAreAFindingOnlyForTheSameNetAppend) {
  QNFigRec pinRec = PinRecord(1), viaRec = ViaRecord(0, 0);
  DrcFlashRec pin = PadRecord(0, 0, 0, 1, &pinRec), via = PadRecord(0, 0, 1, 0, &viaRec);

  // Nets 0 and 1 differ, so the append merges them: it returns 1, records nothing and leaves net 0
  // on both sides of the pair.
  DrcPairRec p = Pair({kDrcElemPin, &pin, &pinRec, 1, 0}, {kDrcElemVia, &via, &viaRec, 0, 1}, kDrcMisconnect);
  EXPECT_EQ(DrcErr_AddOrMerge(&p), 1);
  EXPECT_TRUE(recs.empty());
  EXPECT_EQ(p.netA, 0);
  EXPECT_EQ(p.netB, 0);
  EXPECT_EQ(DrcNet_Compare(0, 1), 0);

  // The pair is built anew because the merge rewrote its nets. With both sides on net 2 there is
  // nothing to merge, so the plain append returns 0 and stays silent, while the same-net append
  // records the very same pair.
  p = Pair({kDrcElemPin, &pin, &pinRec, 1, 2}, {kDrcElemVia, &via, &viaRec, 0, 2}, kDrcMisconnect);
  EXPECT_EQ(DrcErr_AddOrMerge(&p), 0);
  EXPECT_TRUE(recs.empty());
  EXPECT_EQ(DrcErr_AddOrMergeSameNet(&p), 0);
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].pair.errorClass, kDrcMisconnect);
  EXPECT_EQ(DrcPair_Rule(recs[0].pair), 3);
  EXPECT_EQ(DrcPair_CheckNo(recs[0].pair), 2);

  // Nothing of class 0; classes 1-6 are findings.
  p.errorClass = kDrcNone;
  EXPECT_EQ(DrcErr_AddOrMergeSameNet(&p), 0);
  // The pair is still on one net, yet the merging append records an overlap, so the list grows
  // from 1 to 2.
  p.errorClass = kDrcOverlap;
  EXPECT_EQ(DrcErr_AddOrMerge(&p), 0);
  EXPECT_EQ(recs.size(), 2u);
}

TEST_F(Records, PinAgainstItsOwnPartsCopper) {
  DataPH* plane = PZB_AllocNewDataArea(1, -1, 3, 0, nullptr);
  ASSERT_NE(plane, nullptr);
  // A fill carries its pin number in the head of its plane page, not in a figure record, so the
  // page itself serves as the source of the copper side.
  static_cast<PzbRec*>(DAM_GetPageData(plane))->head.pinNo = 7;
  QNFigRec pinRec = PinRecord(5), line5 = PinRecord(5), line7 = PinRecord(7), lineNone = PinRecord(-1);
  DrcFlashRec pin = PadRecord(0, 0, 0, 1, &pinRec);
  DRCLA prim = Prim(0, 0, 1000, 0);
  // The pin is number 5 of part 1 on net 0. A copperNet of 1 gives two nets, 0 gives one, and a
  // wantResult of 1 means merged. Where copper of the same part has another number, such as 7, the
  // merge is refused and the misconnection becomes a contact. Copper without a number merges
  // across two nets, but is a finding for the same-net append.
  struct Case {
    const char* what;
    bool pinFirst;
    int16_t copperKind;
    const void* copperSource;
    int32_t copperPart, copperNet;
    bool sameNetAppend;
    int wantResult;
    int16_t wantClass;  // of the pair record afterwards
    size_t wantRecords;
  } const cases[] = {
      {"a line of another pin", true, kDrcElemPartLine, &line7, 1, 1, false, 0, kDrcContact, 1},
      {"the same, line first", false, kDrcElemPartLine, &line7, 1, 1, false, 0, kDrcContact, 1},
      {"a part fill of another pin", true, kDrcElemPartFill, plane, 1, 1, false, 0, kDrcContact, 1},
      {"a line without a pin number", true, kDrcElemPartLine, &lineNone, 1, 1, false, 1, kDrcMisconnect, 0},
      {"a line of the same pin", true, kDrcElemPartLine, &line5, 1, 1, false, 1, kDrcMisconnect, 0},
      {"a line of another part", true, kDrcElemPartLine, &line7, 2, 1, false, 1, kDrcMisconnect, 0},
      {"one net: nothing to merge", true, kDrcElemPartLine, &line7, 1, 0, false, 0, kDrcMisconnect, 0},
      {"one net, same-net append, another pin", true, kDrcElemPartLine, &line7, 1, 0, true, 0, kDrcMisconnect, 1},
      {"one net, same-net append, its own pin", true, kDrcElemPartLine, &line5, 1, 0, true, 0, kDrcMisconnect, 0},
      {"one net, same-net append, unnumbered", true, kDrcElemPartLine, &lineNone, 1, 0, true, 0, kDrcMisconnect, 1},
  };
  for (const Case& c : cases) {
    // Only the findings are cleared between cases. The net table keeps the merge of nets 0 and 1
    // made by the fourth case, and the later cases run on top of it.
    recs.clear();
    const Side pinSide{kDrcElemPin, &pin, &pinRec, 1, 0};
    const Side copper{c.copperKind, &prim, c.copperSource, c.copperPart, c.copperNet};
    DrcPairRec p = c.pinFirst ? Pair(pinSide, copper, kDrcMisconnect) : Pair(copper, pinSide, kDrcMisconnect);
    const int got = c.sameNetAppend ? DrcErr_AddOrMergeSameNet(&p) : DrcErr_AddOrMerge(&p);
    EXPECT_EQ(got, c.wantResult) << c.what;
    EXPECT_EQ(p.errorClass, c.wantClass) << c.what;
    ASSERT_EQ(recs.size(), c.wantRecords) << c.what;
    if (!recs.empty()) {
      EXPECT_EQ(recs[0].pair.errorClass, c.wantClass) << c.what;
    }
  }
}

TEST_F(Records, MarkersOfPadsAndFigureLines) {
  QNFigRec pinRec = PinRecord(1), viaRec = ViaRecord(3000, 4000);
  DrcFlashRec pin = PadRecord(1000, 2000, 0, 1, &pinRec), via = PadRecord(3000, 4000, -1, 0, &viaRec);
  QNFigRec backwards = LineRecord(kFigKindLine, 900, 50, 100, 850);
  // Equal x values give no order by x, so y decides: (500,900)-(500,100) comes out as
  // (500,100)-(500,900).
  QNFigRec vertical = LineRecord(kFigKindLine, 500, 900, 500, 100);
  QNFigRec cwArc = LineRecord(kFigKindArcCw, 10, 0, 0, 10), ccwArc = LineRecord(kFigKindArcCcw, 10, 0, 0, 10);
  // This must follow LineRecord, which fills p with the differences of a straight line. An arc
  // needs its centre there instead, and its radius in length.
  cwArc.p.centre.x = ccwArc.p.centre.x = 0, cwArc.p.centre.y = ccwArc.p.centre.y = 0;
  cwArc.length = ccwArc.length = 10;
  DRCLA shape = Prim(1, 2, 3, 4);
  DrcFlashRec viaNoSource = PadRecord(-70, -80, -1, 0, nullptr);
  // A circle starts and ends at one point, a radius to the right of its centre: x 1000 with radius
  // 50000 gives 51000. Its flags are those of its source with 0x80 added, so 0x480 points to the
  // VIA record's 0x400 and 0x91 to the pad's 0x11. Swapping the ends of a clockwise arc turns it
  // into a counter-clockwise one.
  struct Case {
    const char* what;
    Side side;
    Marker want;
  } const cases[] = {
      {"pin pad: 0.5 mm about its centre",
       {kDrcElemPin, &pin, &pinRec, 1, 0}, {0x91, 51000, 2000, 51000, 2000, 1000, 2000, 50000}},
      {"VIA: about the VIA record",
       {kDrcElemVia, &via, &viaRec, 0, -1}, {0x480, 53000, 4000, 53000, 4000, 3000, 4000, 50000}},
      {"VIA without a record: its pad",
       {kDrcElemVia, &viaNoSource, nullptr, 0, -1}, {0x91, 49930, -80, 49930, -80, -70, -80, 50000}},
      {"line: ends by x", {kDrcElemLine, &shape, &backwards, 0, -1}, {0x8, 100, 850, 900, 50, 800, 800, 777}},
      {"vertical line: ends by y", {kDrcElemLine, &shape, &vertical, 0, -1}, {0x8, 500, 100, 500, 900, 0, 800, 777}},
      {"clockwise arc: ends swapped", {kDrcElemLine, &shape, &cwArc, 0, -1}, {0x88, 0, 10, 10, 0, 0, 0, 10}},
      {"counter-clockwise arc: as stored", {kDrcElemLine, &shape, &ccwArc, 0, -1}, {0x88, 10, 0, 0, 10, 0, 0, 10}},
      {"signal line: the primitive", {kDrcElemSignalLine, &shape, nullptr, 0, -1}, {0x4, 1, 2, 3, 4, 2, 2, 99}},
  };
  for (const Case& c : cases) {
    recs.clear();
    // One side is used for both halves, so both markers must meet the same expectation. The class
    // is a crossing, which is recorded although the nets are equal.
    DrcPairRec p = Pair(c.side, c.side, kDrcCrossing);
    DrcErr_AddOrMerge(&p);
    ASSERT_EQ(recs.size(), 1u) << c.what;
    EXPECT_EQ(Words(recs[0].markA), c.want) << c.what;
    EXPECT_EQ(Words(recs[0].markB), c.want) << c.what;
  }
}

// A crossing of two figure lines keeps both lines, ends ordered by x.
TEST_F(Records, CrossingMarkersKeepBothLines) {
  QNFigRec a = LineRecord(kFigKindLine, 1000, 0, 0, 1000), b = LineRecord(kFigKindLine, 1000, 1000, 0, 0);
  DRCLA pa = Prim(1000, 0, 0, 1000), pb = Prim(1000, 1000, 0, 0);
  DrcPairRec p = Pair({kDrcElemLine, &pa, &a, 0, -1}, {kDrcElemLine, &pb, &b, 0, -1}, kDrcCrossing);
  DrcErr_Add(&p);
  ASSERT_EQ(recs.size(), 1u);
  // Line A is stored from (1000,0) to (0,1000), so its ends are exchanged to start at x 0. The
  // extents stay positive although y falls along the ordered line.
  EXPECT_EQ(Words(recs[0].markA), (Marker{0x8, 0, 1000, 1000, 0, 1000, 1000, 777}));
  EXPECT_EQ(Words(recs[0].markB), (Marker{0x8, 0, 0, 1000, 1000, 1000, 1000, 777}));
}

TEST_F(Records, WhatEachAppendRecords) {
  QNFigRec rec = LineRecord(kFigKindLine, 0, 0, 10, 0);
  DRCLA shape = Prim(5, 6, 7, 8);
  const Side line{kDrcElemLine, &shape, &rec, 0, -1}, fill{kDrcElemFill, &shape, nullptr, 0, -1};
  const Side same{kDrcElemSameNetFill, &shape, nullptr, 0, 1};
  const Marker copied{0x4, 5, 6, 7, 8, 2, 2, 99}, fromRecord{0x8, 0, 0, 10, 0, 10, 0, 777}, none{};
  // All the appends share one signature, so a function pointer lets one loop drive them. In the
  // continuity rows only side B gets a marker, and only as a fill: line and fill mark B, fill and
  // line mark neither.
  struct Case {
    const char* what;
    int (*append)(DrcPairRec*);
    Side a, b;
    int16_t cls;
    bool recorded;
    Marker markA, markB;
  } const cases[] = {
      {"plain: overlap recorded", DrcErr_Add, line, fill, kDrcMisconnect, true, fromRecord, copied},
      {"plain: nothing for class 0", DrcErr_Add, line, fill, kDrcNone, false, none, none},
      {"area: overlap recorded", DrcErr_AddArea, line, fill, kDrcMisconnect, true, fromRecord, copied},
      {"continuity: a line gets no marker", DrcErr_AddContinuity, line, fill, kDrcMisconnect, true, none, copied},
      {"continuity: second side only a fill", DrcErr_AddContinuity, fill, line, kDrcContact, true, none, none},
      {"same-net fill: overlap not recorded", DrcErr_AddSameNetFill, same, same, kDrcMisconnect, false, none, none},
      {"same-net fill: contact recorded", DrcErr_AddSameNetFill, same, line, kDrcContact, true, copied, none},
  };
  for (const Case& c : cases) {
    recs.clear();
    DrcPairRec p = Pair(c.a, c.b, c.cls);
    EXPECT_EQ(c.append(&p), 0) << c.what;
    ASSERT_EQ(recs.size(), c.recorded ? 1u : 0u) << c.what;
    if (!c.recorded) continue;
    EXPECT_EQ(Words(recs[0].markA), c.markA) << c.what;
    EXPECT_EQ(Words(recs[0].markB), c.markB) << c.what;
  }
}

TEST_F(Records, HeightMarkersCircleThePart) {
  auto* part = static_cast<SymbolRec*>(DAM_CreatePage(dam(), 7, kPageCodeSymbol, sizeof(SymbolRec)));
  ASSERT_NE(part, nullptr);
  part->head = 0x2;
  part->x = 5000, part->y = 6000;
  DRCLA area = Prim(0, 0, 1, 1), outline = Prim(2, 2, 3, 3);
  // The height area names no source, so both markers come from the part on the other side. Its
  // position (5000,6000) and a radius of 100000 put the start at x 105000, and its head 0x2 gives
  // flags 0x82.
  DrcPairRec p = Pair({kDrcElemHeightArea, &area, nullptr, 0, -1},
                      {kDrcElemPartOutline, &outline, DAM_GetPageHeader(part), 1, -1}, kDrcMisconnect);
  DrcErr_AddArea(&p);
  ASSERT_EQ(recs.size(), 1u);
  const Marker want{0x82, 105000, 6000, 105000, 6000, 5000, 6000, 100000};
  EXPECT_EQ(Words(recs[0].markA), want);
  EXPECT_EQ(Words(recs[0].markB), want);
}

// The stroke arrays of a text go with the text: the record keeps its markers
// and not the stroke.
TEST_F(Records, TextStrokesLeaveOnlyTheirMarkers) {
  for (int16_t kind : {kDrcElemSilkTextLine, kDrcElemPartSilkText, kDrcElemText, kDrcElemPartText}) {
    recs.clear();
    auto stroke = std::make_unique<DRCLA>(Prim(10, 20, 30, 40));
    DRCLA line = Prim(0, 0, 5, 5);
    DrcPairRec p = Pair({kind, stroke.get(), nullptr, 0, -1}, {kDrcElemSignalLine, &line, nullptr, 0, -1}, kDrcContact);
    DrcErr_Add(&p);
    // Freed before the checks, so the marker can only hold what was copied during the append. A
    // stroke pointer still in the record would dangle from here on, whereas the signal line lives
    // on and keeps its pointer.
    stroke.reset();
    ASSERT_EQ(recs.size(), 1u) << kind;
    EXPECT_EQ(recs[0].pair.prim_a, nullptr) << kind;
    EXPECT_EQ(recs[0].pair.prim_b, &line) << kind;
    EXPECT_EQ(Words(recs[0].markA), (Marker{0x4, 10, 20, 30, 40, 20, 20, 99})) << kind;
  }
}

TEST_F(Records, ANextRunStartsWithAnEmptyListAndOnlyTheFullResetDropsTheNets) {
  DRCLA line = Prim(0, 0, 5, 5);
  DrcPairRec p = Pair({kDrcElemSignalLine, &line, nullptr, 0, -1}, {kDrcElemSignalLine, &line, nullptr, 0, -1}, 1);
  DrcErr_Add(&p);
  {
    const DrcRunScope next;
    EXPECT_TRUE(DrcErr_LevelList().recs.empty());
    // The count is the index of the last net: 2 after three pins, and -1 once the table is empty.
    EXPECT_EQ(DrcNet_Count(), 2) << "the physical nets stay for the net-file command";
  }
  EXPECT_EQ(recs.size(), 1u) << "the first run's list is its own";
  DrcKept_Reset();
  EXPECT_EQ(DrcNet_Count(), -1);
}

}  // namespace
