// The keep-out, height-limit and plane-continuity passes on shapes laid out
// by hand over the routed fixture board (0.6 mm pads of aperture row 2):
// which pairs each step compares and under which check, the classes of
// pads, lines and fills against an area, the part height against its
// limit, breaks and misconnections by level polarity and pad class, and the
// phase lines and cancel of the passes.
#include "editor/drc/drc_pass_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/db/pages/drc_param.h"
#include "core/tables/aperture_table.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/engine_env.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/drc/drc_board_pads.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/editor/drc/drc_prims.h"
#include "tests/support/test_env.h"
#include "tests/editor/drc/drc_conflict_bytes.h"

namespace {

constexpr int32_t kPad = 2;         // 0.6 mm round pad row
// Coordinates in these fixtures run at 100000 units to the millimetre, so the 0.6 mm pad has a
// radius of 30000 and the areas' side of 10 mm is 1000000.
constexpr int32_t kHalfPad = 30000;
constexpr int32_t kSide = 1000000;  // the areas' side: 10 mm

// A closed square contour (counter-clockwise) with the nets of its elements.
DrcFillPiece Square(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t net = -1, int16_t posiNega = 0,
                    int32_t width = 0) {
  DrcFillPiece f;
  // The edges go bottom, right, top, left. The tests rely on this order: prims[1] is the right
  // side, which a shape coming near from the right must name, and prims[0] is the bottom edge.
  for (DRCLA e : {drc_test::Line(x0, y0, x1, y0), drc_test::Line(x1, y0, x1, y1), drc_test::Line(x1, y1, x0, y1),
                  drc_test::Line(x0, y1, x0, y0)}) {
    e.net = e.logicalNet = net;
    e.pin = -1;
    e.lineTable = 1;
    e.width = width;
    // The edges are parallel to the axes, so one of dx and dy is zero and the sum is the exact
    // length without a square root.
    e.length = std::abs(e.dx) + std::abs(e.dy);
    f.prims.push_back(e);
  }
  f.prims.back().flags |= kDrclaFlagLastEdge;
  // Four edges give 3 here, the index of the last one, just as Last() does for a converted
  // outline.
  f.secondCount = 3;
  // The piece says level 3 whatever set it goes into. Tests that put it in a set of another level
  // expect the set's level in the record, so a pass that took the piece's own level would fail
  // them.
  f.level = 3;
  f.posiNega = posiNega;
  return f;
}

// An empty list gives a set that has a level but no pieces. The tests use such a set to stand for
// a deleted fill that still keeps its place in layerFills.
DrcFillSet SetOf(std::vector<DrcFillPiece> pieces, int32_t level) {
  DrcFillSet s;
  s.level = level;
  s.pieces = std::move(pieces);
  return s;
}

// Only the logical net is given, and the physical net stays -1. A pad class is added to kindWord
// by the caller, and the hole sizes and flags stay zero unless a test sets them on the row
// afterwards.
DrcFlashRec Pad(uint16_t kindWord, int32_t x, int32_t y, int32_t logicalNet, int32_t part = 0) {
  DrcFlashRec p{};
  p.kindWord = kindWord;
  p.x = x, p.y = y;
  p.aperture = kPad;
  p.part = part;
  p.net = -1;
  p.logicalNet = logicalNet;
  p.pin = -1;
  return p;
}

// With the default width of 0 the line's copper is its centre line, so the expected distances
// follow from the end coordinates alone.
DRCLA Wire(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = 0) {
  DRCLA l = drc_test::Line(x1, y1, x2, y2);
  l.width = width;
  l.net = l.logicalNet = -1;
  l.pin = -1;
  l.lineTable = 1;
  l.level = 1;
  return l;
}

// The report is written in Shift-JIS, so it is read as raw bytes and converted before the tests
// search it for their Japanese literals. A file that cannot be opened yields no characters rather
// than an error.
std::string ReadReport(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return plat::FromSjis(s.str());
}

// Asks for a cancel at the very first poll and counts the polls, so a test can tell how far a pass
// went before it looked.
struct CancelPort : ProgressPort {
  int polls = 0;
  void Text(const char*) override {}
  void Pos(int32_t, int32_t) override {}
  int IsCancel() override {
    ++polls;
    return 1;
  }
};

// Calls the passes directly on shape tables filled by hand. Tables, options and records all lie in
// the current run's state, so whatever one case leaves there is seen by the next one unless it is
// cleared or set again.
struct AreaPasses : drc_test::ConvBoard {
  std::string file, report;  // the report file, natively and as the run names it

  DrcShapeTables& T() { return DrcRun_State().shapes; }
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }
  void SetUp() override {
    ConvBoard::SetUp();
    file = tolva::test::TempDir() + "areas.drc";
    report = plat::WindowsPath(file);
    // The tests share one file name. A report left by an earlier test would satisfy the searches
    // for phase lines, so it is removed first.
    std::remove(file.c_str());
  }
  // Empties the records and the shapes but leaves largestVia, largestPad, maxLineWidth and the
  // options alone. A case that depends on one of those has to set it itself.
  void Clear() {
    Recs().clear();
    T().viaPads.Clear();
    T().pinPads.Clear();
    T().lineItems.Clear();
    T().layerFills.clear();
    T().figureLineCount = 0;
  }
  // A clearance of -1 switches its step off, while 0 still runs it and finds copper that meets the
  // area. Tests pass -1 for the steps they are not about, so each record can come from one step
  // only.
  int KeepOut(const DrcFillSet& areas, int32_t pad, int32_t line, int32_t fill, const char* path = nullptr) {
    return DrcPass_KeepOut(RunState(), nullptr, 0, 1, path, &areas, pad, line, fill, 1);
  }
};

// ---- Keep-out --------------------------------------------------------------------------

TEST_F(AreaPasses, KeepOutViasByPlaceClearanceAndPadKind) {
  // kEdge is 1030000. A pad 5000 further out leaves a gap of 5000, under the clearance of 10000,
  // and one 20000 further out leaves 20000, which is over it.
  constexpr int32_t kMid = kSide / 2, kEdge = kSide + kHalfPad;  // a pad centre whose copper touches the right edge
  const struct Case {
    const char* what;
    DrcFlashRec via;
    int32_t clearance;
    int16_t posiNega;
    uint16_t options;
    // How far the search for pad centres reaches beyond the area depends on this value. In the
    // case with 0 the centre at 1020000 is passed over, although its copper reaches back to
    // 990000, which is 10000 inside the area.
    int32_t largestVia;
    int wantClass;  // 0: nothing recorded
    int16_t wantKind;
  } cases[] = {
      {"inside, clearance 0", Pad(kDrcFlashVia, kMid, kMid, -1), 0, 0, 0, kHalfPad * 2, kDrcMisconnect, kDrcElemVia},
      {"inside, a VIA of a logical net", Pad(kDrcFlashVia, kMid, kMid, 4), 0, 0, 0, kHalfPad * 2, kDrcMisconnect,
       kDrcElemNetVia},
      {"5 um outside, clearance 0.1 mm", Pad(kDrcFlashVia, kEdge + 5000, kMid, -1), 10000, 0, 0, kHalfPad * 2,
       kDrcContact, kDrcElemVia},
      {"0.2 mm outside, clearance 0.1 mm", Pad(kDrcFlashVia, kEdge + 20000, kMid, -1), 10000, 0, 0, kHalfPad * 2, 0,
       0},
      // The grown box holds centres only: copper reaching in from outside it
      // is not measured.
      {"centre outside a box not grown by the largest VIA", Pad(kDrcFlashVia, kSide + 20000, kMid, -1), 0, 0, 0, 0,
       0, 0},
      {"a bare hole", [] { DrcFlashRec v = Pad(kDrcFlashVia, kMid, kMid, -1); v.flags = kDrcFlashBareHole; return v; }(),
       0, 0, 0, kHalfPad * 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    T().largestVia = c.largestVia;
    T().viaPads.Append() = c.via;
    const DrcFillSet areas = SetOf({Square(0, 0, kSide, kSide, 9, c.posiNega)}, 3);
    DrcRun_State().opt.flags = c.options;
    EXPECT_EQ(KeepOut(areas, c.clearance, -1, -1), 1);
    if (c.wantClass == 0) {
      EXPECT_TRUE(Recs().empty());
      continue;
    }
    ASSERT_EQ(Recs().size(), 1u);
    const DrcPairRec& p = Recs()[0].pair;
    EXPECT_EQ(p.errorClass, c.wantClass);
    // The kind depends on the logical net of the VIA: -1 gives the plain VIA kind and net 4 gives
    // the net VIA kind.
    EXPECT_EQ(p.kindA, c.wantKind);
    EXPECT_EQ(p.attrA, 0);
    EXPECT_EQ(p.kindB, kDrcElemKeepOut);
    EXPECT_EQ(p.netB, 9);
    EXPECT_EQ(p.logicalNetB, 9);
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.clearance, c.clearance);
    EXPECT_EQ(DrcPair_CheckNo(p), 51);
    EXPECT_EQ(DrcPair_Rule(p), 1);
    // A contact names the edge that came too near, here the right side, while a pad inside the
    // area is recorded against the first edge. The record holds the element's address, so the
    // areas have to outlive the checks.
    EXPECT_EQ(p.prim_b, c.wantClass == kDrcContact ? &areas.pieces[0].prims[1] : &areas.pieces[0].prims[0]);
  }
}

// A pad measured by its hole is a drill finding or nothing; a clearance pad
// is a hole on a positive level and its ring against the clearance on a
// negative one.
TEST_F(AreaPasses, KeepOutHolesAndClearancePads) {
  const struct Case {
    const char* what;
    uint16_t padClass;
    // A diameter, set against the pad's 60000: a drill of 80000 is larger than the copper. A hole
    // of 30000 leaves a ring of (60000 - 30000) / 2 = 15000, which is under a clearance of 20000
    // and over one of 10000.
    int32_t hole;
    int16_t posiNega;
    int32_t clearance;
    uint16_t options;
    int wantClass;
  } cases[] = {
      {"drill larger than the copper, drill check on", 0, 80000, 0, 0, kDrcOptDrill, kDrcHoleContact},
      {"drill larger than the copper, drill check off", 0, 80000, 0, 0, 0, 0},
      {"clearance pad on a positive level, drill check on", kDrcFlashClass3, 20000, 0, 0, kDrcOptDrill, kDrcHoleContact},
      {"clearance pad on a positive level, drill check off", kDrcFlashClass3, 20000, 0, 0, 0, 0},
      {"clearance pad on a negative level, ring narrower than the clearance", kDrcFlashClass3, 30000, 1, 20000, 0,
       kDrcHoleContact},
      {"clearance pad on a negative level, ring wider than the clearance", kDrcFlashClass3, 30000, 1, 10000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    T().largestVia = 2 * kHalfPad;
    // v refers to the row in the table, so the hole set on the next line is what the pass reads.
    // With a copy the row's hole would stay zero.
    DrcFlashRec& v = T().viaPads.Append() = Pad(kDrcFlashVia + c.padClass, kSide / 2, kSide / 2, -1);
    v.holeX = v.holeY = c.hole;
    DrcRun_State().opt.flags = c.options;
    const DrcFillSet areas = SetOf({Square(0, 0, kSide, kSide, -1, c.posiNega)}, 3);
    KeepOut(areas, c.clearance, -1, -1);
    if (c.wantClass == 0) {
      EXPECT_TRUE(Recs().empty());
    } else {
      ASSERT_EQ(Recs().size(), 1u);
      EXPECT_EQ(Recs()[0].pair.errorClass, c.wantClass);
    }
  }
}

TEST_F(AreaPasses, KeepOutLinesByPlace) {
  constexpr int32_t kMid = kSide / 2;
  const struct Case {
    const char* what;
    DRCLA line;
    int32_t clearance;
    int wantClass;
    // A misconnection names element 0 whichever edge is met: the first line comes in through the
    // left side, prims[3], and still expects 0. A contact names the near edge, 1 for the right
    // side.
    int wantElement;  // the outline element named, -1 none recorded
  } cases[] = {
      {"crossing the outline", Wire(-100000, kMid, kMid, kMid), 0, kDrcMisconnect, 0},
      {"ending 0.1 mm outside, clearance 0.2 mm", Wire(kSide + 10000, kMid, kSide + 500000, kMid), 20000,
       kDrcContact, 1},
      {"ending 0.1 mm outside, clearance 0.05 mm", Wire(kSide + 10000, kMid, kSide + 500000, kMid), 5000, 0, -1},
      {"wholly inside", Wire(100000, 100000, 200000, 300000), 0, kDrcMisconnect, 0},
      {"an arc crossing the outline", drc_test::Arc(kSide, kMid, 100000, kSide + 100000, kMid, kSide, kMid + 100000),
       0, kDrcMisconnect, 0},
  };
  const DrcFillSet areas = SetOf({Square(0, 0, kSide, kSide, 9)}, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    DRCLA& l = T().lineItems.Append() = c.line;
    // The arc case does not come from Wire, so the nets and the level that the checks below expect
    // are set here for every case.
    l.net = l.logicalNet = -1;
    l.level = 1;
    KeepOut(areas, -1, c.clearance, -1);
    if (c.wantElement < 0) {
      EXPECT_TRUE(Recs().empty());
      continue;
    }
    ASSERT_EQ(Recs().size(), 1u);
    const DrcPairRec& p = Recs()[0].pair;
    EXPECT_EQ(p.errorClass, c.wantClass);
    EXPECT_EQ(p.kindA, kDrcElemSignalLine) << "no figure lines counted";
    EXPECT_EQ(p.kindB, kDrcElemKeepOut);
    // Square sets both nets of the area to 9, but the line step records only the logical one. The
    // VIA step records 9 in both fields.
    EXPECT_EQ(p.netB, -1);
    EXPECT_EQ(p.logicalNetB, 9);
    EXPECT_EQ(p.level, 1) << "the line's level";
    EXPECT_EQ(DrcPair_CheckNo(p), 52);
    EXPECT_EQ(p.prim_b, &areas.pieces[0].prims[static_cast<size_t>(c.wantElement)]);
    if (c.wantClass == kDrcContact) {
      EXPECT_EQ(p.distance, 10000);
    }
  }
}

// The line step leaves mark bit 2 on the lines that met the last area and on
// no other; figure lines are kind 2, the signal lines after them kind 8.
TEST_F(AreaPasses, KeepOutLinesLeaveTheLastAreasMarksAndTellFigureFromSignalLines) {
  const DrcFillSet areas = SetOf({Square(0, 0, kSide, kSide), Square(3 * kSide, 0, 4 * kSide, kSide)}, 3);
  // All rows are in place before the pass runs, since the records point at rows of this table and
  // the prim_a check below compares such an address.
  T().lineItems.Append() = Wire(100000, 100000, 200000, 100000);                    // in the first area
  T().lineItems.Append() = Wire(3 * kSide + 100000, 100000, 3 * kSide + 200000, 100000);  // in the second
  T().lineItems.Append() = Wire(6 * kSide, 0, 7 * kSide, 0);                          // in neither
  // Without this mark the last check would pass even if the pass never cleared anything.
  T().lineItems[2].flags = 2;  // a mark left from before
  // Kinds go by position in the table: the first figureLineCount rows are figure lines and the
  // rest are signal lines. With 1, row 0 is a figure line and row 1 a signal line.
  T().figureLineCount = 1;
  KeepOut(areas, -1, 0, -1);
  ASSERT_EQ(Recs().size(), 2u);
  EXPECT_EQ(Recs()[0].pair.kindA, kDrcElemLine);
  EXPECT_EQ(Recs()[1].pair.kindA, kDrcElemSignalLine);
  EXPECT_EQ(Recs()[1].pair.prim_a, &T().lineItems[1]);
  // The first record shows that this line did meet an area. Its mark is gone because the marks
  // start afresh for the second area, which it does not meet.
  EXPECT_EQ(T().lineItems[0].flags & 2u, 0u);
  EXPECT_EQ(T().lineItems[1].flags & 2u, 2u);
  EXPECT_EQ(T().lineItems[2].flags & 2u, 0u);
}

TEST_F(AreaPasses, KeepOutFillsCrossingInsideAndApart) {
  const DrcFillSet areas = SetOf({Square(0, 0, kSide, kSide, 9)}, 3);
  T().layerFills.push_back(SetOf({Square(kSide / 2, kSide / 2, 2 * kSide, 2 * kSide, 5)}, 1));  // crossing
  // The empty set is skipped but still counts as an entry, so the set after it is layerFills[2] in
  // the address check at the end.
  T().layerFills.push_back(SetOf({}, 2));                                                          // deleted
  T().layerFills.push_back(SetOf({Square(5 * kSide, 0, 6 * kSide, kSide, 6),                        // apart
                                  Square(100000, 100000, 200000, 200000, 7)},                       // inside
                                 2));
  KeepOut(areas, -1, -1, 0);
  ASSERT_EQ(Recs().size(), 2u);
  const DrcPairRec& crossing = Recs()[0].pair;
  // For the crossing only the presence of a class is required, not which one. The fill inside the
  // area is held to a definite class below.
  EXPECT_NE(crossing.errorClass, 0);
  // This step puts the area first and the fill second. The VIA and line steps put the area on side
  // B, so code that reads these records cannot assume one side for the area.
  EXPECT_EQ(crossing.kindA, kDrcElemKeepOut);
  EXPECT_EQ(crossing.kindB, kDrcElemFill);
  EXPECT_EQ(crossing.netB, 5);
  EXPECT_EQ(crossing.level, 1) << "the fill set's level";
  EXPECT_EQ(DrcPair_CheckNo(crossing), 53);
  const DrcPairRec& inside = Recs()[1].pair;
  EXPECT_EQ(inside.errorClass, kDrcContact) << "a fill wholly inside the area is a contact";
  EXPECT_EQ(inside.netB, 7);
  EXPECT_EQ(inside.level, 2);
  // With no edge close to another, the first element of each contour stands for it. The fill
  // inside is pieces[1], as the one lying apart comes before it in the set.
  EXPECT_EQ(inside.prim_a, &areas.pieces[0].prims[0]);
  EXPECT_EQ(inside.prim_b, &T().layerFills[2].pieces[1].prims[0]);
}

TEST_F(AreaPasses, KeepOutWritesThePhaseLineOfEachStepThatRuns) {
  const struct Case {
    int32_t pad, line, fill;
    bool vias, lines, fills;
  } cases[] = {
      {0, -1, -1, true, false, false},
      {-1, 0, 0, false, true, true},
      {-1, -1, -1, false, false, false},
  };
  const DrcFillSet areas = SetOf({Square(0, 0, kSide, kSide)}, 3);
  for (const Case& c : cases) {
    // The three clearances make one number that tells the cases apart in a failure: 0, -1, -1
    // gives -11, then -1, 0, 0 gives -100, and -1, -1, -1 gives -111.
    SCOPED_TRACE(c.pad * 100 + c.line * 10 + c.fill);
    std::remove(file.c_str());
    // The test adds no pads, lines or fills, so a step that runs is expected to write its phase
    // line even when it has nothing to compare.
    KeepOut(areas, c.pad, c.line, c.fill, report.c_str());
    const std::string text = ReadReport(file);
    EXPECT_EQ(text.find("[禁止エリアとＶｉａの接続チェック") != std::string::npos, c.vias);
    EXPECT_EQ(text.find("[禁止エリアとラインの接続チェック") != std::string::npos, c.lines);
    EXPECT_EQ(text.find("[禁止エリアと塗り込みの接続チェック") != std::string::npos, c.fills);
  }
}

// ---- Height --------------------------------------------------------------------------------

TEST_F(AreaPasses, APartOverAnAreaIsRecordedOnlyWhenTallerThanTheLimit) {
  DataPH* shape = NewShape({});
  PdpRecords<ShapeRec>(shape)->height = 500000;
  // The part's origin lies 20 mm out in x, well away from the outlines made by hand below. The
  // marker checks can therefore tell a circle about the origin from one about the outline.
  DataPH* part = Place(shape, 2 * kSide, kSide / 2);
  const struct Case {
    const char* what;
    DrcFillPiece outline;
    // The limit itself is allowed: a height of 500000 against a limit of 500000 records nothing,
    // and against 400000 it does.
    int32_t limit;
    bool recorded;
  } cases[] = {
      {"overlapping, taller", Square(kSide - 100000, 0, kSide + 100000, 200000), 400000, true},
      {"overlapping, as tall as the limit", Square(kSide - 100000, 0, kSide + 100000, 200000), 500000, false},
      {"wholly inside, taller", Square(100000, 100000, 200000, 200000), 400000, true},
      {"apart, taller", Square(3 * kSide, 0, 4 * kSide, kSide), 400000, false},
  };
  const DrcFillSet areas = SetOf({Square(0, 0, kSide, kSide, -1, 0, 1)}, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recs().clear();
    DrcFillSet outlines = SetOf({c.outline}, 6);
    // The pass gets from an outline to the part's height through source: the part's page names a
    // shape, and the shape's page holds the height.
    outlines.pieces[0].source = part;
    EXPECT_EQ(DrcPass_Height(RunState(), nullptr, 0, 1, nullptr, &areas, &outlines, c.limit), 1);
    if (!c.recorded) {
      EXPECT_TRUE(Recs().empty());
      continue;
    }
    ASSERT_EQ(Recs().size(), 1u);
    const DrcErrRec& r = Recs()[0];
    EXPECT_EQ(r.pair.errorClass != 0, true);
    EXPECT_EQ(r.pair.kindA, kDrcElemHeightArea);
    EXPECT_EQ(r.pair.kindB, kDrcElemPartOutline);
    EXPECT_EQ(r.pair.source_b, part);
    EXPECT_EQ(r.pair.distance, 500000) << "the part's height";
    EXPECT_EQ(r.pair.clearance, c.limit);
    EXPECT_EQ(r.pair.level, 6) << "the outline set's level";
    EXPECT_EQ(DrcPair_CheckNo(r.pair), 54);
    EXPECT_EQ(r.markB.g3, 100000) << "a 1 mm circle about the part";
    EXPECT_EQ(r.markB.g1, 2 * kSide);
  }
  // A part whose shape page is missing records nothing.
  Recs().clear();
  // No shape has this key. The outline lies inside the area and the limit is 0, so the height of
  // 500000 would be recorded if it could be found. The check stands last because it spoils the
  // part the cases above use.
  static_cast<SymbolRec*>(DAM_GetPageData(part))->shapeKey = 99999;
  DrcFillSet outlines = SetOf({Square(100000, 100000, 200000, 200000)}, 6);
  outlines.pieces[0].source = part;
  DrcPass_Height(RunState(), nullptr, 0, 1, nullptr, &areas, &outlines, 0);
  EXPECT_TRUE(Recs().empty());
}

// ---- Plane continuity ------------------------------------------------------------------------

TEST_F(AreaPasses, ContinuityBreaksAndMisconnectionsByPolarityAndPadClass) {
  constexpr int32_t kA = 1, kB = 2, kNoNet = -1;
  constexpr int16_t kPos = 0, kNeg = 1;
  // A centre at 1020000 with a radius of 30000 reaches 10000 into the shape. The case at kSide +
  // 40000 stops 10000 short of it and counts as clear.
  constexpr int32_t kIn = kSide / 2, kOnEdge = kSide + 20000;  // a pad centre inside; one overlapping the edge
  const struct Case {
    const char* what;
    int16_t polarity;
    int32_t padNet;
    uint16_t padClass;
    int32_t x;
    // Check 56 is the break, a pad cut off by a shape of its own net on a negative level. Check 57
    // is the misconnection, a pad joined to another net's copper: any plain pad in a positive
    // fill, but only a thermal pad on a negative level.
    int wantCheck;  // 0: nothing recorded
  } cases[] = {
      {"pin of net A in a shape of net A, negative level", kNeg, kA, 0, kIn, 56},
      {"pin of net A over the edge of its shape, negative level", kNeg, kA, 0, kOnEdge, 56},
      {"pin of net A clear of its shape, negative level", kNeg, kA, 0, kSide + 40000, 0},
      {"clearance pad of net A in its shape, negative level", kNeg, kA, kDrcFlashClass3, kIn, 56},
      {"pin of net B in a fill of net A, positive level", kPos, kB, 0, kIn, 57},
      {"pin of net A in a fill of net A, positive level", kPos, kA, 0, kIn, 0},
      {"clearance pad of net B, negative level", kNeg, kB, kDrcFlashClass3, kIn, 0},
      {"thermal pad of net B, negative level", kNeg, kB, kDrcFlashClass2, kIn, 57},
      {"pin of net B in a shape of net A, negative level", kNeg, kB, 0, kIn, 0},
      {"pin without a logical net", kPos, kNoNet, 0, kIn, 0},
  };
  // The two tolerances differ so that the record shows which one was taken, the one for pins or
  // the one for VIAs.
  DrcRun_State().opt.pairTolerance[kDrcTolFillPin] = 111;
  DrcRun_State().opt.pairTolerance[kDrcTolViaFill] = 222;
  for (const Case& c : cases) {
    for (const bool via : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (via ? " (VIA)" : " (pin)"));
      Clear();
      T().largestPad = T().largestVia = 2 * kHalfPad;
      T().layerFills.push_back(SetOf({Square(0, 0, kSide, kSide, kA, c.polarity)}, 2));
      // Each case runs once as a pin and once as a VIA, with the same class added to the base
      // kind. Only the pin has a part, number 3, which comes back as attrA.
      const uint16_t base = via ? kDrcFlashVia : kDrcFlashPinFirst;
      (via ? T().viaPads : T().pinPads).Append() = Pad(base + c.padClass, c.x, kSide / 2, c.padNet, via ? 0 : 3);
      EXPECT_EQ(DrcPass_PlaneContinuity(RunState(), nullptr, 0, 1, 1, nullptr), 1);
      if (c.wantCheck == 0) {
        EXPECT_TRUE(Recs().empty());
        continue;
      }
      ASSERT_EQ(Recs().size(), 1u);
      const DrcPairRec& p = Recs()[0].pair;
      EXPECT_EQ(p.errorClass, kDrcMisconnect);
      EXPECT_EQ(DrcPair_CheckNo(p), c.wantCheck);
      // Both recorded checks need a logical net on the pad, so a VIA found here is of the net VIA
      // kind.
      EXPECT_EQ(p.kindA, via ? kDrcElemNetVia : kDrcElemPin);
      EXPECT_EQ(p.attrA, via ? 0 : 3);
      EXPECT_EQ(p.kindB, kDrcElemFill);
      EXPECT_EQ(p.logicalNetA, c.padNet);
      EXPECT_EQ(p.logicalNetB, kA);
      EXPECT_EQ(p.level, 2);
      EXPECT_EQ(p.clearance, 0);
      EXPECT_EQ(p.tolerance, via ? 222 : 111);
      EXPECT_EQ(DrcPair_Rule(p), 1) << "the current level's rule";
    }
  }
}

TEST_F(AreaPasses, ContinuityWritesAPhaseLinePerLiveFillSetAndStopsOnCancel) {
  T().layerFills.push_back(SetOf({Square(0, 0, kSide, kSide, 1)}, 1));
  T().layerFills.push_back(SetOf({}, 2));  // deleted
  // Both pads have net 2 inside a positive fill of net 1, so each would be a misconnection. One
  // record less means the pass stopped early.
  T().pinPads.Append() = Pad(kDrcFlashPinFirst, kSide / 2, kSide / 2, 2, 1);
  T().viaPads.Append() = Pad(kDrcFlashVia, kSide / 2, kSide / 2, 2);
  CancelPort port;
  EXPECT_EQ(DrcPass_PlaneContinuity(RunState(), &port, 0, 1, 1, report.c_str()), 0);
  EXPECT_EQ(port.polls, 1) << "the cancel is noticed between the pins and the VIAs";
  ASSERT_EQ(Recs().size(), 1u);
  EXPECT_EQ(Recs()[0].pair.kindA, kDrcElemPin);
  const std::string text = ReadReport(file);
  EXPECT_NE(text.find("処理レベル：1:1[部品ピンと塗り込みの導通チェック"), std::string::npos) << text;
  EXPECT_EQ(text.find("処理レベル：1:2["), std::string::npos) << "no line for the deleted set";
  EXPECT_EQ(text.find("信号ＶＩＡ"), std::string::npos);

  Recs().clear();
  // The same tables without a port give both records, which shows that the VIA was missing above
  // because of the cancel and not because of the shapes.
  EXPECT_EQ(DrcPass_PlaneContinuity(RunState(), nullptr, 0, 1, 1, nullptr), 1);
  EXPECT_EQ(Recs().size(), 2u);
}

// ---- Check area -------------------------------------------------------------------------------

TEST_F(AreaPasses, SetLinesTakesTheEndsOfEveryLineOrLeavesTheAreaEmpty) {
  // No lines leave the box inside out, with its minimum above its maximum. It holds no point, and
  // the first end taken into it sets all four sides.
  DrcArea_SetLines(0, nullptr);
  const DrcCheckArea empty = DrcRun_State().area;
  EXPECT_EQ(empty.minX, INT_MAX);
  EXPECT_EQ(empty.minY, INT_MAX);
  EXPECT_EQ(empty.maxX, -INT_MAX);
  EXPECT_EQ(empty.maxY, -INT_MAX);
  // Each limit comes from a different one of the four ends: maxX from (10, 50), minX from (-20,
  // 40), minY from (5, -7) and maxY from (8, 60). Leaving out one end would fail a check.
  const DRCLA lines[] = {Wire(10, 50, -20, 40), Wire(5, -7, 8, 60)};
  EXPECT_EQ(DrcArea_SetLines(2, lines), 1);
  const DrcCheckArea a = DrcRun_State().area;
  EXPECT_EQ(a.minX, -20);
  EXPECT_EQ(a.minY, -7);
  EXPECT_EQ(a.maxX, 10);
  EXPECT_EQ(a.maxY, 60);
}

}  // namespace

// ---- The candidate index against the walk over every pair -------------------------------------

namespace equivalence {

// Appends the raw bytes of a value. It is given single fields and not whole records, because
// padding bytes inside a record need not be equal between two runs.
template <typename T>
void Put(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Every field of the records (pointers included: both runs use one
// storage), the line items as the passes leave them (ends the kernel
// ordered, mark bits) and the check area.
std::string Snapshot() {
  std::string s;
  s += drc_test::ConflictListBytes();
  s += "|lines|";
  const DrcTable<DRCLA>& lines = DrcRun_State().shapes.lineItems;
  for (int32_t i = 0; i < lines.count; ++i) {
    const DRCLA& l = lines[i];
    Put(&s, l.flags), Put(&s, l.x1), Put(&s, l.y1), Put(&s, l.x2), Put(&s, l.y2);
  }
  const DrcCheckArea& a = DrcRun_State().area;
  Put(&s, a.minX), Put(&s, a.minY), Put(&s, a.maxX), Put(&s, a.maxY);
  return s;
}

// Design draws one random set of shapes, and Run plays the three passes over it in the mode asked
// for and returns all they left behind as bytes. A test calls Design once and Run twice, then
// compares the two strings.
struct AreaEquivalence : AreaPasses {
  std::mt19937 rng;
  // The master copy of the line items. The passes reorder ends and set marks in the table's own
  // rows, so each run starts by copying these over them.
  std::vector<DRCLA> lines;
  DrcFillSet keepOut, heightAreas, outlines;
  std::vector<DataPH*> parts;
  int32_t clr[3] = {};
  int32_t limit = 0;
  size_t found = 0;  // records of the last run

  // lo must not be above hi, as the distribution requires. Arguments of one call may be drawn in
  // any order, so a seed can give another design under another compiler. That does no harm,
  // because both runs compared share one design.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  void SetUp() override {
    AreaPasses::SetUp();
    // Row 3 becomes a pad of 1.2 by 0.8 mm, so the designs hold pads larger than the usual 0.6 mm
    // and not round about their centre.
    TszTblRec* big = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 3);
    big->outX = 120000, big->outY = 80000;
    big->flags = kTszUseFlash;
    for (int32_t h : {100000, 300000, 600000}) {
      DataPH* shape = NewShape({});
      PdpRecords<ShapeRec>(shape)->height = h;
      parts.push_back(Place(shape, h * 3, h * 2));
    }
  }
  void TearDown() override {
    // The last run of each test leaves the literal mode on, and it would carry over into tests
    // that follow.
    DrcIndex_SetLiteral(0);
    AreaPasses::TearDown();
  }

  DrcFillPiece RandomSquare(int32_t x0, int32_t y0, int32_t span, int32_t size) {
    const int32_t x = x0 + pick(0, span), y = y0 + pick(0, span);
    return Square(x, y, x + pick(20000, size), y + pick(20000, size), pick(-1, 5), static_cast<int16_t>(pick(0, 1)),
                  pick(1, 20000));
  }
  DrcFlashRec RandomPad(uint16_t kindWord, int32_t x0, int32_t y0, int32_t span) {
    // Three of the five entries are plain pads, so about a fifth are clearance pads and a fifth
    // thermal pads.
    static constexpr uint16_t kClasses[] = {0, 0, 0, kDrcFlashClass3, kDrcFlashClass2};
    DrcFlashRec p = Pad(static_cast<uint16_t>(kindWord + kClasses[pick(0, 4)]), x0 + pick(0, span), y0 + pick(0, span),
                        pick(-1, 5), pick(1, 4));
    p.aperture = pick(0, 3) == 0 ? 3 : kPad;
    // Holes go up to 140000, beyond the 120000 of the largest pad, so some drills are larger than
    // their copper.
    if (pick(0, 5) == 0) p.holeX = p.holeY = pick(10000, 140000);
    if (pick(0, 12) == 0) p.flags = kDrcFlashBareHole;
    return p;
  }
  DRCLA RandomLine(int32_t x0, int32_t y0, int32_t span) {
    // The radius is drawn between 10000 and a quarter of the span, so the span must be at least
    // 40000. The smallest used in the seeded designs is 350000.
    const int32_t x = x0 + pick(0, span), y = y0 + pick(0, span), r = pick(10000, span / 4);
    DRCLA l = pick(0, 4) == 0 ? drc_test::Arc(x, y, r, x + r, y, x, y + r)
                              : Wire(x, y, x + pick(-span / 3, span / 3), y + pick(-span / 3, span / 3));
    l.width = pick(0, 40000);
    l.net = l.logicalNet = pick(-1, 5);
    l.pin = -1;
    l.lineTable = 1;
    l.level = static_cast<int16_t>(pick(1, 2));
    if (pick(0, 3) == 0) l.flags |= 2;  // a mark from before
    return l;
  }

  // Shapes spread over the square (x0, y0) + span; pads come from the caller
  // when given.
  void Design(uint32_t seed, int32_t x0, int32_t y0, int32_t span, bool pads) {
    rng.seed(seed);
    Clear();
    // The floor of 40000 keeps the draws in RandomSquare valid: outlines are called with half of
    // it, and the side is drawn from 20000 up to that value.
    const int32_t size = std::max(span / 3, 40000);
    keepOut = SetOf({}, 3);
    for (int i = 0, n = pick(1, 5); i < n; ++i) keepOut.pieces.push_back(RandomSquare(x0, y0, span, size));
    heightAreas = SetOf({}, 5);
    for (int i = 0, n = pick(1, 3); i < n; ++i) heightAreas.pieces.push_back(RandomSquare(x0, y0, span, size));
    outlines = SetOf({}, 6);
    for (int i = 0, n = pick(0, 8); i < n; ++i) {
      outlines.pieces.push_back(RandomSquare(x0, y0, span, size / 2));
      // The part is drawn without regard to where the outline lies, since the height pass needs it
      // only for the height and the marker.
      outlines.pieces.back().source = parts[static_cast<size_t>(pick(0, 2))];
    }
    for (int k = 0, n = pick(0, 3); k < n; ++k) {
      T().layerFills.push_back(SetOf({}, pick(1, 2)));
      for (int i = 0, m = pick(0, 4); i < m; ++i) T().layerFills.back().pieces.push_back(RandomSquare(x0, y0, span, size));
    }
    if (pads) {
      for (int i = 0, n = pick(0, 60); i < n; ++i) T().viaPads.Append() = RandomPad(kDrcFlashVia, x0, y0, span);
      for (int i = 0, n = pick(0, 60); i < n; ++i) T().pinPads.Append() = RandomPad(kDrcFlashPinFirst, x0, y0, span);
    }
    lines.clear();
    for (int i = 0, n = pick(0, 80); i < n; ++i) lines.push_back(RandomLine(x0, y0, span));
    // Only the room and the count are set here. The rows get their contents in Run, which copies
    // the lines in before each run.
    T().lineItems.Reserve(static_cast<int32_t>(lines.size()) + 1);
    T().lineItems.count = static_cast<int32_t>(lines.size());
    T().figureLineCount = pick(0, static_cast<int>(lines.size()));
    T().maxLineWidth = 0;
    for (const DRCLA& l : lines) T().maxLineWidth = std::max(T().maxLineWidth, l.width);
    // With 60000 the search reaches less far than the larger pad of row 3 would need. Both modes
    // have to leave out the same pads then, so this is drawn as well.
    T().largestVia = T().largestPad = pick(0, 1) ? 120000 : 60000;
    // One time in five the step is switched off.
    for (int32_t& c : clr) c = pick(0, 4) == 0 ? -1 : pick(0, 50000);
    limit = pick(0, 700000);
    DrcRun_State().opt.flags = pick(0, 1) ? kDrcOptDrill : 0;
    for (int32_t& t : DrcRun_State().opt.pairTolerance) t = pick(0, 5000);
  }

  // One run of the three passes in the given mode, from the same start.
  std::string Run(int literal) {
    // Copying into the existing rows keeps their addresses. The snapshots contain pointers, so
    // rows allocated anew would make equal results look different.
    std::copy(lines.begin(), lines.end(), T().lineItems.rows.begin());
    Recs().clear();
    // The check area is part of the snapshot, so it must not carry over from the run before.
    DrcRun_State().area = DrcCheckArea{};
    DrcIndex_SetLiteral(literal);
    EXPECT_EQ(DrcPass_KeepOut(RunState(), nullptr, 0, 1, nullptr, &keepOut, clr[0], clr[1], clr[2], 1), 1);
    std::string s = Snapshot();
    // Assigned here and added to after the other two passes, so it counts one run only. A test
    // that wants the count of the indexed run reads it before the literal run.
    found = Recs().size();
    Recs().clear();
    EXPECT_EQ(DrcPass_Height(RunState(), nullptr, 0, 1, nullptr, &heightAreas, &outlines, limit), 1);
    s += "|height|" + Snapshot();
    found += Recs().size();
    Recs().clear();
    EXPECT_EQ(DrcPass_PlaneContinuity(RunState(), nullptr, 0, 1, 1, nullptr), 1);
    found += Recs().size();
    return s + "|continuity|" + Snapshot();
  }
};

TEST_F(AreaEquivalence, IndexedAndLiteralRunsGiveIdenticalResultsOnFiftySeededDesigns) {
  int withFindings = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    // The span grows from 350000 to 2800000 while the number of shapes stays in the same range, so
    // the designs go from crowded to sparse.
    Design(seed, 0, 0, 300000 + static_cast<int32_t>(seed) * 50000, true);
    const std::string indexed = Run(0);
    if (found > 0) ++withFindings;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two long strings of raw bytes.
    EXPECT_TRUE(indexed == Run(1)) << "seed " << seed;
  }
  EXPECT_GT(withFindings, 25) << "the designs find conflicts to compare";
}

// The pads of the seeded tenth board with areas, fills and lines over it.
TEST_F(AreaEquivalence, IndexedAndLiteralRunsGiveIdenticalResultsOnTheTenthBoard) {
  const drc_test::BoardPads b = drc_test::DrcBoardPads_Read(seeded_board::kTenth, 128u * 1048576u);
  ASSERT_GT(b.pins.size(), 200u);
  ASSERT_GT(b.vias.size(), 200u);
  drc_test::DrcBoardPads_Apertures();
  // The box starts inside out and is filled from the pads. The size checks above make sure there
  // are some, as otherwise the subtraction for the span would overflow.
  int32_t minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (const std::vector<DrcFlashRec>* list : {&b.pins, &b.vias})
    for (const DrcFlashRec& p : *list)
      minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    // Design empties the pad tables, so the board's own pads are added after it. Its shapes are
    // spread over a square from the lowest corner of the pads with the longer side of their box.
    Design(seed, minX, minY, std::max(maxX - minX, maxY - minY), false);
    for (const DrcFlashRec& p : b.vias) T().viaPads.Append() = p;
    for (const DrcFlashRec& p : b.pins) {
      DrcFlashRec& q = T().pinPads.Append() = p;
      // Any value below -1 is raised to -1, the value used throughout for a pad without a logical
      // net.
      q.logicalNet = std::max(q.logicalNet, int32_t{-1});
    }
    const std::string indexed = Run(0);
    EXPECT_GT(found, 5u) << seed;
    EXPECT_TRUE(indexed == Run(1)) << "seed " << seed;
  }
}

}  // namespace equivalence

// ---- Through the run ---------------------------------------------------------------------------

namespace run {

// Lets a whole run go through without a window: there is no progress port, and each question is
// answered with yes.
struct NoWindows {
  static ProgressPort* Start(plat::Hwnd, const char*, int) { return nullptr; }
  static void End() {}
  static bool Ask(plat::Hwnd, const std::string&) { return true; }
  static void Stopped(plat::Hwnd) {}
};
constexpr DrcRunUi kNoWindows{&NoWindows::Start, &NoWindows::End, &NoWindows::Ask, &NoWindows::Stopped};

// Whole runs of the area and continuity groups on the routed fixture board,
// read back from the report the run writes.
struct AreaRun : drc_test::ConvBoard {
  std::string file;
  int32_t total = 0, warning = 0, outline = 0;

  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
    DrcRun_SetUi(&kNoWindows);
    // Two reports are compared as whole texts, so a running clock could make them differ. tm_year
    // counts from 1900 and tm_mon from 0.
    std::tm t{};  // a fixed clock: the phase lines carry the time
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13;
    plat::FixClock(t);
    file = tolva::test::TempDir() + "run.drc";
    DRCParam* p = board.Param();
    // All outputs are cleared first, so the error report is the only file the run is asked for.
    std::memset(p->outputs, 0, sizeof p->outputs);
    std::strcpy(p->outputs[kDrcOutErrors].path, plat::WindowsPath(file).c_str());
    // Markers go to level 5, a figure level out of the check.
    board.LevelHead()->levelUseNum = 5;
    board.SetLevel(5, 0, 1, false);
    p->commonErrorLevel = 5;
  }
  void TearDown() override {
    DrcRun_SetUi(nullptr);
    plat::ReleaseClock();
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }
  std::string Run(uint32_t flags) {
    board.Param()->flags = flags | kDrcCommonLevel;
    EXPECT_EQ(DrcRun_Execute(nullptr, board.Param(), &total, &warning, &outline), 1);
    return ReadReport(file);
  }
  // The lines of the report's error section.
  static std::vector<std::string> Findings(const std::string& report) {
    std::vector<std::string> out;
    std::istringstream in(report);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
      // A heading with the start mark opens the section, and any other heading of that title
      // closes it. The headings themselves are not collected.
      if (line.find("ＤＲＣエラー（") != std::string::npos) inside = line.find("（開始）") != std::string::npos;
      else if (inside) out.push_back(line);
    }
    return out;
  }
  // A part of one pin of 'net' whose closed square outline of half side
  // 'half' lies on level 4 and whose shape is 'height' tall.
  void OutlinedPart(int32_t x, int32_t y, int32_t half, int32_t height, int32_t net, const char* assign) {
    DataPH* shape = NewShape({{"1", 1, 1, 0, 0}});
    PdpRecords<ShapeRec>(shape)->height = height;
    const int32_t c[][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    DataPH* lines = PDP_AllocNewDataArea_ShpLin(4, shape->key[3].value, 4);
    // Each corner is joined to the next, and the modulo takes the last line back to the first
    // corner. An outline with a gap would give no piece for the height pass to compare.
    for (int i = 0; i < 4; ++i)
      PDL_MakeNewQNLine(kFigKindLine, &PdpRecords<QNFigRec>(lines)[lines->cnt++], 1, -1, -1, -1, c[i][0], c[i][1],
                        c[(i + 1) % 4][0], c[(i + 1) % 4][1]);
    Place(shape, x, y, 0, assign);
    Pin(0).lgNet = net;
  }
};

TEST_F(AreaRun, AKeepOutLevelFindsTheViaLineAndFillInItsArea) {
  board.SetLevel(3, 0, 8);  // a keep-out level over every layer
  board.Rule(1).kind = 2;
  // Clearance 0 on all three items turns on the VIA, line and fill steps, each finding only copper
  // that meets the area.
  for (int32_t item : {18, 32, 48}) board.SetClearance(1, item, 128, 0);
  board.AddFill(3, -1, 0, 0, kSide, kSide);
  board.AddFigureVia(kSide / 2, kSide / 2);
  board.AddFigureLine(1, -200000, 300000, 300000, 300000);
  board.AddFill(1, -1, 800000, 800000, 900000, 900000);
  board.AddFigureVia(3 * kSide, 3 * kSide);  // far from the area
  const std::string report = Run(kDrcProhibited);
  const std::vector<std::string> found = Findings(report);
  EXPECT_EQ(total, 3) << report;
  ASSERT_EQ(found.size(), 3u) << report;
  // The findings stand in the order of the pass's steps, VIAs, then lines, then fills, whatever
  // the order in which the board was built.
  EXPECT_NE(found[0].find("VIAと禁止エリアが"), std::string::npos) << found[0];
  EXPECT_NE(found[1].find("図形ラインと禁止エリアが"), std::string::npos) << found[1];
  EXPECT_NE(found[2].find("禁止エリアと塗込みが"), std::string::npos) << found[2];
}

TEST_F(AreaRun, APartTallerThanItsAreasLimitIsFound) {
  board.SetLevel(3, 0, 8);   // height-limit areas
  board.SetLevel(4, 0, 10);  // part outlines
  board.Rule(1).kind = 2;
  board.SetClearance(1, 97, 144, 300000);
  board.AddFill(3, -1, 0, 0, kSide, kSide);
  for (const int32_t height : {200000, 500000}) {
    // The height serves as the x position too, which keeps the parts apart: outlines from 150000
    // to 250000 and from 450000 to 550000, both inside the area. Only the second is taller than
    // the limit of 300000.
    OutlinedPart(height, kSide / 2, 50000, height, -1, height == 200000 ? "LOW" : "TALL");
  }
  const std::string report = Run(kDrcProhibited);
  const std::vector<std::string> found = Findings(report);
  EXPECT_EQ(outline, 0);
  // The height of 500000 is printed as 5.00000mm and the limit of 300000 as 3.00000mm. The
  // marker's x of 600000 is the part's origin at 500000 plus the circle's radius of 100000.
  ASSERT_EQ(found.size(), 1u) << report;
  // The part's height against the limit; the marker about the part's origin.
  EXPECT_EQ(found[0], "    1 高さ制限エリアと部品[TALL]外形がﾚﾍﾞﾙ4で接触5.00000mm(<3.00000mm);600000,500000,600000,500000");
}

TEST_F(AreaRun, APinCutOffByAShapeOfItsNetOnANegativeLevelIsABreak) {
  board.Levels()[1].flags |= 1;  // level 1 negative
  board.AddFill(1, 7, 0, 0, kSide, kSide);
  // The pin has the shape's own net 7 and sits at its centre. On a positive level that would be a
  // connection; on this negative one the shape cuts it off.
  rt_board::AddPart(board, kSide / 2, kSide / 2, 7, 0);
  const std::string report = Run(kDrcSolidConduction);
  const std::vector<std::string> found = Findings(report);
  ASSERT_EQ(found.size(), 1u) << report;
  EXPECT_EQ(found[0], "    1 [U1]の[1]ﾋﾟﾝと塗込みがﾚﾍﾞﾙ1で【断線エラー】 ﾈｯﾄ 7 - 7;550000,500000,550000,500000");
  EXPECT_NE(report.find("部品ピンと塗り込みの導通チェック"), std::string::npos);
}

// Whole runs of the area and continuity groups over the candidate index and
// over every pair write the same report on seeded designs.
TEST_F(AreaRun, IndexedAndLiteralWholeRunsWriteTheSameReport) {
  int withFindings = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int32_t span = pick(500000, 3000000);
    board.SetLevel(3, 0, 8);
    board.SetLevel(4, 0, 10);
    board.Rule(1).kind = 2;
    // One time in four the item is -1, which leaves its step out of the run.
    for (int32_t item : {18, 32, 48}) board.SetClearance(1, item, 128, pick(0, 3) == 0 ? -1 : pick(0, 30000));
    board.SetClearance(1, 97, 144, pick(0, 600000));
    if (pick(0, 1)) board.Levels()[2].flags |= 1;  // level 2 negative
    for (int i = 0, n = pick(1, 4); i < n; ++i) {
      const int32_t x = pick(0, span), y = pick(0, span);
      board.AddFill(3, -1, x, y, x + pick(50000, span / 2), y + pick(50000, span / 2));
    }
    for (int i = 0, n = pick(0, 6); i < n; ++i) {
      const int32_t x = pick(0, span), y = pick(0, span);
      board.AddFill(static_cast<int16_t>(pick(1, 2)), pick(1, 4), x, y, x + pick(50000, span / 2),
                    y + pick(50000, span / 2));
    }
    for (int i = 0, n = pick(0, 12); i < n; ++i) {
      const std::string assign = "U" + std::to_string(i + 1);
      OutlinedPart(pick(0, span), pick(0, span), pick(20000, 200000), pick(0, 800000), pick(0, 3) ? pick(1, 4) : -1,
                   assign.c_str());
    }
    for (int i = 0, n = pick(0, 15); i < n; ++i) board.AddFigureVia(pick(0, span), pick(0, span));
    for (int i = 0, n = pick(0, 15); i < n; ++i) board.AddVia(pick(1, 4), pick(0, span), pick(0, span));
    for (int i = 0, n = pick(0, 20); i < n; ++i)
      board.AddFigureLine(static_cast<int16_t>(pick(1, 2)), pick(0, span), pick(0, span), pick(0, span), pick(0, span));
    std::string reports[2];
    // The markers of the first run go to level 5, outside the check, so the second run over the
    // same board compares the same shapes.
    for (int literal : {0, 1}) {
      DrcIndex_SetLiteral(literal);
      tolva::test::MsgBoxScript::AllowAll();
      // Both runs write to the same file, so each report is taken into memory before the next run
      // starts.
      reports[literal] = Run(kDrcProhibited | kDrcSolidConduction);
    }
    DrcIndex_SetLiteral(0);
    EXPECT_TRUE(reports[0] == reports[1]);
    if (!Findings(reports[0]).empty()) ++withFindings;
    // Gives the next seed a fresh board and a fresh run state, which is why the levels and rules
    // are set again at the top of the loop. The last SetUp is matched by the TearDown that the
    // test framework calls.
    TearDown();
    SetUp();
  }
  // Two empty reports are equal as well, so more than half of the twenty designs must have
  // findings for the comparison to mean something.
  EXPECT_GT(withFindings, 10) << "the designs find conflicts to compare";
}

}  // namespace run
