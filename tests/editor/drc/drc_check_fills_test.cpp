// The fill pair checks and the same-net fill check on fills drawn on the
// routed fixture board (0.1 mm clearances in rule 1, a 0.2 mm plane line):
// which pairs each check compares and how it names them, necks and the
// elements that join two edges, overlaps and fills inside fills, the
// same-net option and the clearance scheme's early return, and the same
// results over the candidate index as over every pair.
#include "editor/drc/drc_check_fills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_pass_wiring.h"
#include "editor/drc/drc_rule_cache.h"
#include "editor/drc/drc_wiring_checks.h"
#include "editor/planes/plane_drc.h"
#include "editor/planes/plane_drc_pair.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/editor/drc/drc_prims.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;
constexpr int32_t kPlaneLine = 20000;  // 0.2 mm
constexpr int32_t kFillTolerance = 7;  // the fill-fill connection allowance, to tell it in records

int32_t g_sameNetClearance = 0;

// One record of a contour: a point, or the centre of a counterclockwise arc
// from the point before it to the point after it.
struct Vertex {
  uint16_t kind;
  int32_t x, y, r;
};
int32_t Units(double mm) { return int32_t(std::lround(mm * kMm)); }
Vertex Pt(double x, double y) { return {kPzbPoint, Units(x), Units(y), 0}; }
Vertex Ccw(double x, double y, double r) { return {kPzbArcCcw, Units(x), Units(y), Units(r)}; }

struct FillChecks : drc_test::ConvBoard {
  DrcShapeTables& T() { return DrcRun_State().shapes; }
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }

  void SetUp() override {
    ConvBoard::SetUp();
    for (const auto& p : std::vector<std::pair<int32_t, int32_t>>{{48, 48}, {17, 17}, {17, 144}, {48, 17}})
      board.SetClearance(1, p.first, p.second, rt_board::kClearance);
    board.SetPlaneLineWidth(1, kPlaneLine);
    T().maxLineWidth = 100000;  // what a layer without lines is given
    DrcRun_State().opt.pairTolerance[kDrcTolFillFill] = kFillTolerance;
    DrcChk_SetSameNetFillClearanceSource([](DDMContext*) { return g_sameNetClearance; });
  }
  void TearDown() override {
    DrcIndex_SetLiteral(0);
    ConvBoard::TearDown();
  }

  void SameNet(bool on, double mm) {
    DrcKept_Get().params.sameNetFill = on ? 1 : 0;
    g_sameNetClearance = Units(mm);
  }

  // A fill of one contour through the vertices (the first a point).
  DataPH* Outline(int16_t level, const std::vector<Vertex>& vs, int32_t lineNo = 1) {
    const int32_t n = int32_t(vs.size()) + 1;
    DataPH* h = PZB_AllocNewDataArea(level, -1, n, 0, nullptr);
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
    r[0].head = MakePzbHead(kPzbOutlineHead, lineNo, n, 0);
    for (int32_t i = 0; i < n; ++i) {
      const Vertex& v = vs[size_t(i == 0 ? 0 : i - 1)];
      r[i + 1].pt = PzbPoint{};
      r[i + 1].pt.kind = i == 1 ? uint16_t{kPzbStartPoint} : v.kind;
      r[i + 1].pt.lineNo = lineNo;
      r[i + 1].pt.length = v.r;
      r[i + 1].pt.x = v.x;
      r[i + 1].pt.y = v.y;
    }
    h->cnt = n + 1;
    return h;
  }
  DataPH* Rect(int16_t level, double x1, double y1, double x2, double y2) {
    return Outline(level, {Pt(x1, y1), Pt(x2, y1), Pt(x2, y2), Pt(x1, y2)});
  }
  // Two 4 mm squares joined by a neck 2 mm long and 'neck' mm wide, at
  // half height.
  DataPH* Dumbbell(int16_t level, double neck) {
    const double lo = 5 - neck / 2, hi = 5 + neck / 2;
    return Outline(level, {Pt(0, 0), Pt(4, 0), Pt(4, lo), Pt(6, lo), Pt(6, 0), Pt(10, 0), Pt(10, 10), Pt(6, 10),
                           Pt(6, hi), Pt(4, hi), Pt(4, 10), Pt(0, 10)});
  }

  // The level's fills as the run converts them.
  DrcFillSet Convert(int16_t level) {
    EXPECT_EQ(DrcPZbConv_DrcPln(ctx, level, 0), 1);
    return T().levelFills;
  }
  static DrcFillPiece& Piece(DrcFillSet& set, const DataPH* page) {
    for (DrcFillPiece& p : set.pieces)
      if (p.source == page) return p;
    ADD_FAILURE() << "no piece of the page";
    return set.pieces.front();
  }
  std::vector<int> CheckNumbers() {
    std::vector<int> out;
    for (const DrcErrRec& r : Recs()) out.push_back(DrcPair_CheckNo(r.pair));
    return out;
  }
  int Count(int check) {
    const std::vector<int> n = CheckNumbers();
    return int(std::count(n.begin(), n.end(), check));
  }
};

// ---- Pairs of pieces ------------------------------------------------------------

TEST_F(FillChecks, PiecesOfOneSetNearEachOtherAreRecordedAndOverlappingOnesConnected) {
  DataPH* a = Rect(1, 0, 0, 1, 1);
  DataPH* near = Rect(1, 1.25, 0, 2, 1);  // 0.05 mm of copper between them
  DataPH* over = Rect(1, -0.5, 0.5, 0.1, 1.5);
  Rect(1, 5, 5, 6, 6);  // far from all
  DrcFillSet set = Convert(1);
  DrcChk_FillGroup(RunState(), nullptr, &set);
  ASSERT_EQ(CheckNumbers(), (std::vector<int>{14}));
  const DrcPairRec& p = Recs()[0].pair;
  EXPECT_EQ(p.errorClass, kDrcContact);
  EXPECT_EQ(p.kindA, kDrcElemFill);
  EXPECT_EQ(p.kindB, kDrcElemFill);
  EXPECT_EQ(p.attrA, 0);
  EXPECT_EQ(p.attrB, 0);
  EXPECT_EQ(std::minmax(p.source_a, p.source_b), std::minmax<const void*>(a, near));
  EXPECT_EQ(p.level, 1);
  EXPECT_EQ(p.clearance, rt_board::kClearance);
  EXPECT_EQ(p.tolerance, kFillTolerance);
  EXPECT_EQ(DrcPair_Rule(p), 1);
  EXPECT_NE(Piece(set, a).prims[0].net, -1);
  EXPECT_EQ(Piece(set, a).prims[0].net, Piece(set, over).prims[0].net);
  EXPECT_NE(Piece(set, a).prims[0].net, Piece(set, near).prims[0].net);
}

TEST_F(FillChecks, TwoSetsAreComparedPieceByPieceAtTheFirstSetsLevel) {
  DataPH* a = Rect(1, 0, 0, 1, 1);
  Rect(1, 0, 1.25, 1, 2);  // near a, but of the same set
  DataPH* b = Rect(2, 1.25, 0, 2, 1);
  DrcFillSet one = Convert(1), two = Convert(2);
  DrcChk_FillFill(RunState(), nullptr, &one, &two);
  ASSERT_EQ(CheckNumbers(), (std::vector<int>{14}));
  EXPECT_EQ(Recs()[0].pair.source_a, a);
  EXPECT_EQ(Recs()[0].pair.source_b, b);
  EXPECT_EQ(Recs()[0].pair.level, 1);
}

// With the level's clearance unset, a piece with a net rule is searched for
// as far as the widest rule reaches, also when the same-net check's own
// reach (widest line + E) is shorter.
TEST_F(FillChecks, TheSameNetReachNeverShortensTheWidestRulesReach) {
  board.SetClearance(1, 48, 48, -1);
  DrcRun_State().opt.signalTable = 1;
  DrcRule_Cache().rows[5][14 - 1] = 50000;
  DrcRule_Cache().max[14] = 50000;
  T().maxLineWidth = 1000;
  DataPH* a = Rect(1, 0, 0, 1, 1);
  DataPH* b = Rect(1, 1.65, 0, 2.5, 1);  // 0.45 mm of copper between them
  for (bool sameNet : {false, true}) {
    SCOPED_TRACE(sameNet ? "same-net check on" : "off");
    SameNet(sameNet, 0.1);
    Recs().clear();
    DrcFillSet set = Convert(1);
    Piece(set, b).prims[0].logicalNet = 7;
    Piece(set, b).prims[0].rule = 5;
    DrcChk_FillGroup(RunState(), nullptr, &set);
    ASSERT_EQ(CheckNumbers(), (std::vector<int>{14}));
    EXPECT_EQ(Recs()[0].pair.clearance, 50000);
    EXPECT_EQ(DrcPair_Rule(Recs()[0].pair), 5);
    EXPECT_EQ(std::minmax(Recs()[0].pair.source_a, Recs()[0].pair.source_b), std::minmax<const void*>(a, b));
  }
}

// Hand-made part fills: 1 mm squares of the given parts, side by side with
// 0.05 mm of copper between neighbours.
struct PartFills : FillChecks {
  static DrcFillPiece Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t part) {
    DrcFillPiece p;
    p.prims = {drc_test::Line(x1, y1, x2, y1), drc_test::Line(x2, y1, x2, y2), drc_test::Line(x2, y2, x1, y2),
               drc_test::Line(x1, y2, x1, y1)};
    for (DRCLA& e : p.prims) e.width = kPlaneLine, e.net = e.logicalNet = -1, e.part = part;
    p.prims.back().flags |= kDrclaFlagLastEdge;
    p.secondCount = 3;
    p.level = 1;
    p.part = part;
    return p;
  }
  static DrcFillPiece Square(int32_t x, int32_t part) { return Box(x, 0, x + kMm, kMm, part); }
  static constexpr int32_t kStep = kMm + 25000;
  void SetUp() override {
    FillChecks::SetUp();
    for (int32_t part : {1, 1, 2}) T().partFillSet.pieces.push_back(Square(int32_t(T().partFillSet.pieces.size()) * kStep, part));
    T().partFillSet.level = 1;
  }
  std::vector<std::pair<int32_t, int32_t>> Parts() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const DrcErrRec& r : Recs()) out.push_back({r.pair.attrA, r.pair.attrB});
    return out;
  }
};

TEST_F(PartFills, EachCheckComparesItsOwnPairsOfParts) {
  DrcChk_PartFillFill(RunState(), nullptr, 1, &T().partFillSet, 1);
  EXPECT_EQ(CheckNumbers(), (std::vector<int>{19}));
  EXPECT_EQ(Parts(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
  EXPECT_EQ(Recs()[0].pair.kindA, kDrcElemPartFill);
  EXPECT_EQ(Recs()[0].pair.kindB, kDrcElemPartFill);
  Recs().clear();
  DrcChk_PartFillOtherPartFill(RunState(), nullptr, 1, &T().partFillSet);
  EXPECT_EQ(CheckNumbers(), (std::vector<int>{24}));
  EXPECT_EQ(Parts(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
  Recs().clear();
  // A board fill above the squares, near all three.
  DrcFillSet fills;
  fills.level = 1;
  fills.pieces.push_back(Box(0, kStep, 3 * kStep, kStep + kMm, 0));
  DrcChk_PartFillFill(RunState(), nullptr, 1, &fills, 0);
  EXPECT_EQ(CheckNumbers(), (std::vector<int>{15, 15, 15}));
  EXPECT_EQ(Parts(), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(Recs()[0].pair.kindB, kDrcElemFill);
}

// ---- The same-net fill check ------------------------------------------------------

bool Horizontal(const DrcMarkShape& m, double y) { return m.y1 == Units(y) && m.y2 == Units(y); }

TEST_F(FillChecks, ANarrowNeckIsRecordedUnderCheck55OnlyWithTheOptionAndWithinItsClearance) {
  struct Case {
    const char* what;
    bool on;
    double clearance;
    bool found;
  } cases[] = {
      {"a 0.2 mm neck with a clearance of 0.3 mm", true, 0.3, true},
      {"the same neck with a clearance of 0.1 mm", true, 0.1, false},
      {"the option off", false, 0.3, false},
  };
  DataPH* page = Dumbbell(1, 0.2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recs().clear();
    SameNet(c.on, c.clearance);
    DrcFillSet set = Convert(1);
    DrcChk_FillGroup(RunState(), nullptr, &set);
    EXPECT_EQ(Count(kDrcCheckSameNetFill) > 0, c.found);
    EXPECT_EQ(Recs().size(), size_t(Count(kDrcCheckSameNetFill))) << "nothing else is near";
    bool neck = false;
    for (const DrcErrRec& r : Recs()) {
      EXPECT_EQ(r.pair.kindA, kDrcElemSameNetFill);
      EXPECT_EQ(r.pair.kindB, kDrcElemSameNetFill);
      EXPECT_EQ(r.pair.source_a, page);
      EXPECT_EQ(r.pair.clearance, g_sameNetClearance);
      EXPECT_EQ(DrcPair_Rule(r.pair), 0);
      EXPECT_EQ(r.pair.level, 1);
      neck = neck || (Horizontal(r.markA, 4.9) && Horizontal(r.markB, 5.1));
    }
    EXPECT_EQ(neck, c.found) << "a record names the neck's two edges";
  }
}

// A spike 2 mm tall whose walls end 0.2 mm apart, joined by a straight tip
// or by a half circle of radius 0.1 mm (0.2 mm between its ends, 0.31 mm
// along it), with the tip in the middle of the contour, as its last and as
// its first element.
TEST_F(FillChecks, EdgesJoinedThroughOneShortElementAreNotCompared) {
  const std::vector<Vertex> body{Pt(4, 10), Pt(0, 10), Pt(0, 0), Pt(10, 0), Pt(10, 10), Pt(6, 10), Pt(5.1, 12)};
  auto contour = [&](bool arc, int where) {
    std::vector<Vertex> v = body;
    if (arc) v.push_back(Ccw(5, 12, 0.1));
    v.push_back(Pt(4.9, 12));
    // Rotated so that the tip is the last element (1) or the first (2).
    const size_t tip = arc ? v.size() - 3 : v.size() - 2;
    if (where == 1) std::rotate(v.begin(), v.end() - 1, v.end());
    if (where == 2) std::rotate(v.begin(), v.begin() + long(tip), v.end());
    return v;
  };
  struct Case {
    bool arc;
    double line;
    bool compared;
  } cases[] = {{false, 0.3, false}, {true, 0.7, false}, {true, 0.3, true}};
  SameNet(true, 0.3);
  for (const Case& c : cases) {
    for (int where : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << (c.arc ? "arc" : "straight") << " tip, plane line " << c.line
                                      << " mm, position " << where);
      board.SetPlaneLineWidth(1, Units(c.line));
      DataPH* page = Outline(1, contour(c.arc, where));
      DrcFillSet set = Convert(1);
      Recs().clear();
      DrcChk_FillGroup(RunState(), nullptr, &set);
      EXPECT_EQ(!Recs().empty(), c.compared);
      page->status |= kPlanePageDeleted;
    }
  }
}

TEST_F(FillChecks, OverlapsAndAFillInsideAnotherAreClass7AndNotRecorded) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;  // the second square against 0..2 mm
    int16_t cls;
  } cases[] = {
      {"overlapping", 1.5, 0.5, 3, 1.5, kDrcMisconnect},
      {"inside without touching the outline", 0.5, 0.5, 1.5, 1.5, kDrcMisconnect},
      {"0.05 mm apart", 2.25, 0.5, 3, 1.5, kDrcContact},
      {"1 mm apart", 3.2, 0.5, 4, 1.5, kDrcNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recs().clear();
    DrcFillSet set;
    DataPH* a = Rect(1, 0, 0, 2, 2);
    DataPH* b = Rect(1, c.x1, c.y1, c.x2, c.y2);
    set = Convert(1);
    DrcPairRec image{};
    image.kindA = image.kindB = kDrcElemSameNetFill;
    image.clearance = rt_board::kClearance;
    DrcPair_CheckNo(image) = kDrcCheckSameNetFill;
    DrcFillPiece& pa = Piece(set, a);
    DrcFillPiece& pb = Piece(set, b);
    DrcChk_SameNetFillPair(&pa, &pb, &image);
    EXPECT_EQ(image.errorClass, c.cls);
    ASSERT_EQ(Recs().size(), c.cls == kDrcContact ? 1u : 0u);
    if (c.cls == kDrcContact) {
      EXPECT_EQ(DrcPair_CheckNo(Recs()[0].pair), kDrcCheckSameNetFill);
      EXPECT_EQ(Recs()[0].markA.x1, 2 * kMm) << "A's right edge";
      EXPECT_EQ(Recs()[0].markB.x1, Units(2.25)) << "B's left edge";
    }
    a->status |= kPlanePageDeleted;
    b->status |= kPlanePageDeleted;
  }
}

TEST_F(FillChecks, WithoutNetRulesOrAFillClearanceOnlyTheSelfChecksRun) {
  board.SetClearance(1, 48, 48, -1);
  SameNet(true, 0.3);
  DataPH* neck = Dumbbell(1, 0.2);
  Rect(1, 9, 9, 12, 12);  // overlaps the dumbbell: would connect
  DrcFillSet set = Convert(1);
  DrcChk_FillGroup(RunState(), nullptr, &set);
  EXPECT_GT(Count(kDrcCheckSameNetFill), 0);
  EXPECT_EQ(Recs().size(), size_t(Count(kDrcCheckSameNetFill)));
  EXPECT_EQ(Piece(set, neck).prims[0].net, -1) << "no pair was measured";
}

// The pieces of a set get their self check once, in DrcChk_FillGroup, however
// many later sets the pass compares them with.
TEST_F(FillChecks, ANeckIsRecordedOnceWhenItsSetMeetsLaterSets) {
  SameNet(true, 0.3);
  Dumbbell(1, 0.2);
  DrcFillSet one = Convert(1);
  DrcChk_FillGroup(RunState(), nullptr, &one);
  const size_t once = Recs().size();
  ASSERT_GT(once, 0u);
  Rect(2, 20, 20, 21, 21);
  DrcFillSet two = Convert(2);
  DrcChk_FillFill(RunState(), nullptr, &one, &two);
  DrcChk_FillFill(RunState(), nullptr, &one, &two);
  EXPECT_EQ(Recs().size(), once);
}

// A plane whose arc does not fit its radius cannot be converted: with the
// same-net option on the converter names the arc and the piece's self check
// is passed over while the others run; with it off nothing is converted.
TEST_F(FillChecks, APlaneThatCannotBeConvertedHasNoSelfCheck) {
  SameNet(true, 0.3);
  Dumbbell(1, 0.2);
  DrcFillSet set = Convert(1);
  DrcChk_FillGroup(RunState(), nullptr, &set);
  const size_t good = Recs().size();
  ASSERT_GT(good, 0u);
  Recs().clear();
  DataPH* bad = Dumbbell(1, 0.2);
  static_cast<PzbRec*>(DAM_GetPageData(bad))[3].pt.kind = kPzbArcCcw;  // radius 0 about (4, 4.9)
  DrcFillPiece piece = set.pieces[0];
  piece.source = bad;
  for (DRCLA& e : piece.prims) e.x1 += 50 * kMm, e.x2 += 50 * kMm;  // far from the other (no arcs)
  set.pieces.push_back(piece);
  // With the option off no outline is converted at all: no box.
  SameNet(false, 0.3);
  DrcChk_FillGroup(RunState(), nullptr, &set);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_TRUE(Recs().empty());
  SameNet(true, 0.3);
  MsgBoxScript::Expect("");
  DrcChk_FillGroup(RunState(), nullptr, &set);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(Recs().size(), good);
}

// In the pass each set of the layer gets its self check once, and every pair
// of sets is compared, the same-net check included.
TEST_F(FillChecks, ThePassSelfChecksEachSetOnceAndComparesEveryPairOfSets) {
  SameNet(true, 0.3);
  DataPH* neck = Dumbbell(1, 0.2);
  DrcFillSet alone = Convert(1);
  DrcChk_FillGroup(RunState(), nullptr, &alone);
  const int once = Count(kDrcCheckSameNetFill);
  ASSERT_GT(once, 0);
  Recs().clear();
  board.SetLevel(3, 1, 2);  // a second wiring level of layer 1
  DataPH* near = Rect(3, 10.25, 0, 11, 1);  // 0.05 mm right of the dumbbell
  T().layerFills = {Convert(1), Convert(3)};
  const int16_t v = static_cast<int16_t>(TLV_GetViaLayerIdx(TLV_Get_TlvClass(), 1));
  EXPECT_EQ(DrcPass_Wiring(RunState(), nullptr, 0, 1, v, nullptr), 1);
  EXPECT_EQ(Count(14), 1);
  EXPECT_EQ(Count(kDrcCheckSameNetFill), once + 1) << "the neck once, and the two sets' pieces";
  for (const DrcErrRec& r : Recs()) {
    if (DrcPair_CheckNo(r.pair) != 14) continue;
    EXPECT_EQ(r.pair.source_a, neck);
    EXPECT_EQ(r.pair.source_b, near);
  }
}

// The pair test runs on its arguments alone: in zero-width mode the reach is
// the record's clearance whatever width is passed, and a plane check run in
// between changes nothing the self check finds.
TEST_F(FillChecks, ThePairTestOfTheSelfCheckReadsOnlyItsArguments) {
  DRCLA a = drc_test::Line(0, 0, kMm, 0), b = drc_test::Line(0, 20000, kMm, 20000);
  a.width = b.width = kMm;
  for (const auto& [reach, code] : std::vector<std::pair<int32_t, int>>{{30000, kPlanePairNear}, {10000, kPlanePairNone}}) {
    for (int32_t width : {0, kMm, 5 * kMm}) {
      DrcCheckResult rec{};
      rec.clearance = reach;
      EXPECT_EQ(PlaneDrc_CheckPair(&a, &b, width, 0, &rec, 1), code) << reach << " " << width;
      EXPECT_EQ(rec.clearance, reach);
    }
  }
  SameNet(true, 0.3);
  DataPH* page = Dumbbell(1, 0.2);
  DrcFillSet set = Convert(1);
  DrcChk_FillGroup(RunState(), nullptr, &set);
  const std::vector<DrcErrRec> first = Recs();
  ASSERT_FALSE(first.empty());
  PlaneDrc(page, 1, 1, kPlaneDrcBoard);
  Recs().clear();
  DrcChk_FillGroup(RunState(), nullptr, &set);
  ASSERT_EQ(Recs().size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(Recs()[i].pair.errorClass, first[i].pair.errorClass);
    EXPECT_EQ(Recs()[i].pair.distance, first[i].pair.distance);
    EXPECT_EQ(Recs()[i].markA.x1, first[i].markA.x1);
    EXPECT_EQ(Recs()[i].markB.y1, first[i].markB.y1);
  }
  EXPECT_EQ(page, Recs()[0].pair.source_a);
}

// ---- Index against the walk over every pair ---------------------------------

template <typename T>
void Put(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

struct FillsEquivalence : FillChecks {
  std::vector<DrcFillSet> sets;  // as converted, with random rules
  DrcFillSet parts;
  std::vector<DrcFillSet> work;  // the copies each run checks (kept storage)
  DrcFillSet partWork;

  // A comb: a bar with teeth of random widths and gaps, so that many edges
  // of one contour come near each other.
  std::vector<Vertex> Comb(std::mt19937& rng, double x0, double y0) {
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::vector<Vertex> v{Pt(x0, y0)};
    double x = x0;
    const int teeth = std::uniform_int_distribution<int>(3, 25)(rng);
    for (int i = 0; i < teeth; ++i) {
      const double h = u(1, 3), w = u(0.05, 0.6), gap = u(0.05, 0.6);
      v.push_back(Pt(x + gap, y0));
      v.push_back(Pt(x + gap, y0 - h));
      if (u(0, 1) < 0.3) v.push_back(Ccw(x + gap + w / 2, y0 - h, w / 2));
      v.push_back(Pt(x + gap + w, y0 - h));
      v.push_back(Pt(x + gap + w, y0));
      x += gap + w;
    }
    v.push_back(Pt(x + 0.5, y0));
    v.push_back(Pt(x + 0.5, y0 + 1));
    v.push_back(Pt(x0, y0 + 1));
    return v;
  }

  void Design(uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (const auto& p : std::vector<std::pair<int32_t, int32_t>>{{48, 48}, {17, 17}, {17, 144}, {48, 17}})
      board.SetClearance(1, p.first, p.second, pick(0, 4) == 0 ? -1 : pick(0, 40000));
    DrcRun_State().opt.signalTable = pick(0, 1);
    for (int32_t r = 2; r <= 4; ++r)
      for (int check : {14, 15, 19, 24}) DrcRule_Cache().rows[r][check - 1] = pick(-1, 50000);
    for (int check = 1; check < kDrcCheckSlots; ++check) {
      int32_t m = -1;
      for (int32_t r = 2; r <= 4; ++r) m = std::max(m, DrcRule_Cache().rows[r][check - 1]);
      DrcRule_Cache().max[check] = m;
    }
    SameNet(pick(0, 3) != 0, u(0, 0.4));
    T().maxLineWidth = pick(0, 1) ? 100000 : pick(0, 30000);
    sets.clear();
    for (int16_t level : {1, 2}) {
      const double span = u(8, 30);
      for (int i = 0, n = pick(1, 8); i < n; ++i) {
        const double x = u(0, span), y = u(0, span);
        if (pick(0, 2) == 0) Outline(level, Comb(rng, x, y));
        else Rect(level, x, y, x + u(0.3, 4), y + u(0.3, 4));
      }
      sets.push_back(Convert(level));
      for (DrcFillPiece& p : sets.back().pieces) {
        p.prims[0].logicalNet = pick(0, 2) == 0 ? -1 : pick(0, 9);
        p.prims[0].rule = p.prims[0].logicalNet < 0 || pick(0, 1) ? 0 : pick(2, 4);
      }
    }
    parts = DrcFillSet{};
    parts.level = 1;
    for (int i = 0, n = pick(0, 12); i < n; ++i) {
      DrcFillPiece p = PartFills::Square(pick(0, 8 * kMm), pick(1, 3));
      for (DRCLA& e : p.prims) e.y1 += i * 60000, e.y2 += i * 60000;
      p.prims[0].logicalNet = pick(-1, 5);
      p.prims[0].rule = pick(0, 4) < 2 ? 0 : pick(2, 4);
      parts.pieces.push_back(p);
    }
  }

  std::string Run(int literal) {
    DrcNet_Reset();
    Recs().clear();
    work.resize(sets.size());
    for (size_t i = 0; i < sets.size(); ++i) work[i] = sets[i];  // the second run reuses the first run's storage
    T().partFillSet = parts;
    DrcRun_State().area = DrcCheckArea{};
    DrcIndex_SetLiteral(literal);
    DrcChk_FillGroup(RunState(), nullptr, &work[0]);
    DrcChk_FillFill(RunState(), nullptr, &work[0], &work[1]);
    DrcChk_FillGroup(RunState(), nullptr, &work[1]);
    DrcChk_PartFillFill(RunState(), nullptr, 1, &T().partFillSet, 1);
    DrcChk_PartFillOtherPartFill(RunState(), nullptr, 1, &T().partFillSet);
    DrcChk_PartFillFill(RunState(), nullptr, 1, &work[0], 0);
    std::string s;
    for (const DrcErrRec& r : Recs()) {
      const DrcPairRec& p = r.pair;
      Put(&s, p.attrA), Put(&s, p.kindA), Put(&s, p.prim_a), Put(&s, p.netA), Put(&s, p.source_a);
      Put(&s, p.attrB), Put(&s, p.kindB), Put(&s, p.prim_b), Put(&s, p.netB), Put(&s, p.source_b);
      Put(&s, p.errorClass), Put(&s, p.level), Put(&s, p.distance), Put(&s, p.ax), Put(&s, p.ay), Put(&s, p.bx);
      Put(&s, p.by), Put(&s, p.clearance), Put(&s, p.tolerance), Put(&s, p.spare[0]), Put(&s, p.spare[1]);
      for (const DrcMarkShape& m : {r.markA, r.markB})
        Put(&s, m.flags), Put(&s, m.x1), Put(&s, m.y1), Put(&s, m.x2), Put(&s, m.y2), Put(&s, m.g1), Put(&s, m.g3);
    }
    s += "|nets|";
    for (const DrcPhysNetEntry& e : DrcNet_Table().entries) Put(&s, e.state), Put(&s, e.group);
    for (const DrcFillSet& set : work)
      for (const DrcFillPiece& p : set.pieces) Put(&s, p.prims[0].net);
    for (const DrcFillPiece& p : T().partFillSet.pieces) Put(&s, p.prims[0].net);
    const DrcCheckArea& a = DrcRun_State().area;
    Put(&s, a.minX), Put(&s, a.minY), Put(&s, a.maxX), Put(&s, a.maxY);
    return s;
  }
  void ClearFills() {
    for (const DrcFillSet& set : sets)
      for (const DrcFillPiece& p : set.pieces)
        const_cast<DataPH*>(static_cast<const DataPH*>(p.source))->status |= kPlanePageDeleted;
  }
};

TEST_F(FillsEquivalence, IndexedAndLiteralRunsGiveIdenticalResultsOnFiftySeededDesigns) {
  int sameNetFindings = 0, pairFindings = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    Design(seed);
    const std::string indexed = Run(0);
    EXPECT_EQ(indexed, Run(1)) << "seed " << seed;
    sameNetFindings += Count(kDrcCheckSameNetFill) > 0;
    pairFindings += Recs().size() > size_t(Count(kDrcCheckSameNetFill));
    ClearFills();
  }
  EXPECT_GT(sameNetFindings, 15) << "the designs find necks to compare";
  EXPECT_GT(pairFindings, 15) << "the designs find pairs to compare";
}

}  // namespace
