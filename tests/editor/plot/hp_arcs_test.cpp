// The plot arc pass over a small design: shape arcs through their placement,
// broken arcs as pieces, arcs never joined with lines, signal arcs of fillet
// corners and their pens and warnings.
#include "editor/plot/hp_arcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/fig_taper.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_taper.h"
#include "tests/editor/plot/hp_element_fixture.h"

namespace {

using hp_test::kMm;
using hp_test::kUnitsPerMm;

// An arc command of the plot file in millimetres: where the pen stood, the
// centre and the sweep.
struct Arc {
  // Positions are scaled from plotter units to millimetres; the sweep stays in degrees, positive
  // for counterclockwise.
  double sx, sy, cx, cy, sweep;
};

// An arc command names its centre and sweep but not its start, so the start is taken from the last
// PA before it. The position is not moved along by an arc, so this relies on a PA standing before
// each arc command.
std::vector<Arc> Arcs(const hp_test::Hpgl& h) {
  std::vector<Arc> out;
  double x = 0, y = 0;
  for (const std::string& c : h.commands) {
    const std::vector<double> n = hp_test::Numbers(c.substr(2));
    // One PA may carry several points, and the pen ends at the last pair: "PA0,0,40,80" leaves it
    // at 40,80.
    if (c.rfind("PA", 0) == 0 && n.size() >= 2) x = n[n.size() - 2], y = n.back();
    // Centre x, centre y and sweep are needed; a fourth number, the chord angle, is ignored.
    if (c.rfind("AA", 0) == 0 && n.size() >= 3)
      out.push_back({x / kUnitsPerMm, y / kUnitsPerMm, n[0] / kUnitsPerMm, n[1] / kUnitsPerMm, n[2]});
  }
  return out;
}

// Drawn runs the arc pass and reads back the whole plot file, so it also returns arcs written
// earlier in the same test. Tests that need the line pass call it first and look at its chains
// before drawing the arcs.
struct HpArcs : hp_test::HpElementFixture {
  std::vector<Arc> Drawn() {
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_EQ(HpOutArcs(run, &p, &counts), 1) << Summary();
    return Arcs(hp_test::ReadHpgl(Plot()));
  }
  // A quarter arc of radius 1 mm about (cx, cy) mm from its east to its north
  // point, counterclockwise.
  static QNFigRec Quarter(int32_t lineNo, double cx, double cy) {
    const int32_t x = int32_t(cx * kMm), y = int32_t(cy * kMm);
    return ArcRec(kFigKindArcCcw, lineNo, {x + kMm, y}, {x, y + kMm}, {x, y}, kMm);
  }
};

// Positions must agree to rounding noise, so the wanted points have to lie on whole plotter units.
// The sweep gets a wider margin, as it is written as decimal text.
void ExpectArc(const Arc& a, const Arc& want, const char* name) {
  EXPECT_NEAR(a.sx, want.sx, 1e-9) << name;
  EXPECT_NEAR(a.sy, want.sy, 1e-9) << name;
  EXPECT_NEAR(a.cx, want.cx, 1e-9) << name;
  EXPECT_NEAR(a.cy, want.cy, 1e-9) << name;
  EXPECT_NEAR(a.sweep, want.sweep, 1e-3) << name;
}

// Unmirrored, the start (1, 0) moves with the part at (10, 0) to (11, 0). Mirroring alone would
// turn the arc clockwise; exchanging its ends keeps the sweep at +90.
TEST_F(HpArcs, AShapeArcIsPlacedWithItsEndsExchangedForAMirroredPart) {
  const struct {
    const char* name;
    PlaceFlags placement;
    Arc want;
  } cases[] = {
      {"front", 0, {11, 0, 10, 0, 90}},
      // Mirrored the arc runs from (0, 1) to (-1, 0) about the part's origin,
      // still counterclockwise.
      {"mirrored", kPlaceMirrorX, {10, 1, 10, 0, 90}},
  };
  for (const auto& k : cases) {
    // A fresh fixture for each case, so that the plot and the counts hold one arc and not those of
    // the case before.
    TearDown();
    SetUp();
    ShapeRecords(1, 40, {Quarter(5, 0, 0)});
    Part(40, 10, 0, k.placement);
    const std::vector<Arc> arcs = Drawn();
    ASSERT_EQ(arcs.size(), 1u) << k.name << "\n" << Plot();
    ExpectArc(arcs[0], k.want, k.name);
    EXPECT_EQ(Counted(8), 1);
  }
}

// The arc runs clockwise from (0, 1) to (1, 0). Drawn backwards from (1, 0) it is the same curve
// with a sweep of +90.
TEST_F(HpArcs, AClockwiseArcIsDrawnFromItsSecondPoint) {
  FigArc(1, ArcRec(kFigKindArcCw, 5, {0, kMm}, {kMm, 0}, {0, 0}, kMm));
  const std::vector<Arc> arcs = Drawn();
  ASSERT_EQ(arcs.size(), 1u) << Plot();
  ExpectArc(arcs[0], {1, 0, 0, 0, 90}, "clockwise");
}

// The half circle is about 12.6 mm long and a dash with its gap takes 0.75 mm, so there is room
// for far more than the three pieces asked for.
TEST_F(HpArcs, ABrokenArcIsOneArcCommandPerPieceAndCountedOnce) {
  LineRow(6)->lineType = 2;
  LineRow(6)->shapeDistance[0] = kMm / 2;  // dash
  LineRow(6)->shapeDistance[1] = kMm / 4;  // gap
  FigArc(1, ArcRec(kFigKindArcCcw, 6, {4 * kMm, 0}, {-4 * kMm, 0}, {0, 0}, 4 * kMm));  // a half circle
  const std::vector<Arc> arcs = Drawn();
  ASSERT_GE(arcs.size(), 3u) << Plot();
  // The piece's own sweep is passed as the wanted one, so this checks just the start and the
  // centre.
  ExpectArc(arcs[0], {4, 0, 0, 0, arcs[0].sweep}, "first piece");
  double swept = 0;
  for (const Arc& a : arcs) {
    EXPECT_GT(a.sweep, 0);
    // The starts of the pieces are rounded to plotter units and lie slightly off the circle.
    EXPECT_NEAR(std::hypot(a.sx - a.cx, a.sy - a.cy), 4.0, 2.0 / kUnitsPerMm);  // within the plotter's units
    swept += a.sweep;
  }
  EXPECT_LT(swept, 180.0);  // the gaps are left out
  EXPECT_EQ(Counted(9), 1);
}

// The line ends at (1, 0), exactly where the arc begins, which would allow one stroke. Two PD
// commands show that the pen was lowered anew for the arc.
TEST_F(HpArcs, AFigureArcAndAFigureLineMeetingEndToEndAreTwoStrokes) {
  FigLine(1, 5, 0, 0, 1, 0);
  FigArc(1, ArcRec(kFigKindArcCcw, 5, {kMm, 0}, {2 * kMm, kMm}, {kMm, kMm}, kMm));
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  ASSERT_EQ(HpOutArcs(run, &p, &counts), 1);
  const hp_test::Hpgl h = hp_test::ReadHpgl(Plot());
  EXPECT_EQ(hp_test::PenChains(h).front(), (hp_test::PenChain{{{0, 0}, {1, 0}}}));
  const std::vector<Arc> arcs = Arcs(h);
  ASSERT_EQ(arcs.size(), 1u);
  ExpectArc(arcs[0], {1, 0, 1, 1, 90}, "arc");
  EXPECT_EQ(std::count(h.commands.begin(), h.commands.end(), "PD"), 2) << Plot();
  EXPECT_EQ(Counted(8), 2);
}

// The corner at (10, 0) is cut back by the radius 2: the lines stop at (8, 0) and start again at
// (10, 2), and the arc about (8, 2) joins them. Two lines and one arc make the count of 3.
TEST_F(HpArcs, AFilletCornerIsTwoLinesInTheLinePassAndOneArcInTheArcPass) {
  FilletString();
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  EXPECT_EQ(PlotChains(), (std::vector<hp_test::PenChain>{hp_test::PenChain{{{0, 0}, {8, 0}}},
                                                        hp_test::PenChain{{{10, 2}, {10, 10}}}}))
      << Plot();
  const std::vector<Arc> arcs = Drawn();
  ASSERT_EQ(arcs.size(), 1u) << Plot();
  ExpectArc(arcs[0], {8, 0, 8, 2, 90}, "fillet");
  EXPECT_EQ(Counted(8), 3);
}

TEST_F(HpArcs, TheTaperOfAFigureArcIsDrawnAsArcsInTheArcPassOnly) {
  QNFigRec r = ArcRec(kFigKindArcCcw, 5, {10 * kMm, 0}, {0, 10 * kMm}, {0, 0}, 10 * kMm);
  // The inserted record is needed, not the local one, because the taper is linked through its
  // taperPage.
  QNFigRec* arc = PDL_InsertNewData(1, &r, nullptr);
  ASSERT_NE(arc, nullptr);
  // At the arc's end (0, 10): from there to its start the arc runs clockwise.
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 5, 0, 0, kFigTaperArcCw, 10 * kMm, 0, 0, 10 * kMm, 0, 0, 10 * kMm, kMm / 20, 0,
                      10 * kMm, 3 * kMm / 10, 0, &t);
  ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &arc->taperPage), nullptr);
  // The line pass must leave the plot empty: the taper of an arc is left to the arc pass.
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  EXPECT_EQ(PlotChains(), std::vector<hp_test::PenChain>{}) << Plot();
  const std::vector<Arc> arcs = Drawn();
  ASSERT_GT(arcs.size(), 1u) << Plot();
  // All but the last are the taper's strokes; the arc itself follows them. Each of these commands
  // is counted, so the total equals their number.
  for (size_t i = 0; i + 1 < arcs.size(); ++i) EXPECT_GT(arcs[i].sweep, 0) << i;
  ExpectArc(arcs.back(), {10, 0, 0, 0, 90}, "the arc after its taper");
  EXPECT_EQ(Counted(8), int32_t(arcs.size()));
}

// Here the taper lies on a straight end of the string, so its fan belongs to the line pass. The
// arc pass afterwards adds the fillet and nothing else, which raises the count from 2 + fan to 3 +
// fan.
TEST_F(HpArcs, ATaperAtAFilletPointGivesTaperLinesInTheLinePassAndNoTaperArcs) {
  SigStringData* s = FilletString();
  SigTaper t{};
  DDM_MakeFmtSigTaper(ctx, 1, 5, 0, 0, 0, 0, 0, 10 * kMm, 0, 0, 0, 0, kMm / 10, 10 * kMm, 0, 3 * kMm / 10,
                      kTaperStsAtSecond, &t);
  ASSERT_NE(DDM_RegistorSigTaper(ctx, &t, 7, &SigStringPoint(s, 1)->taperPage), nullptr);
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  const std::vector<hp_test::PenChain> lines = PlotChains();
  ASSERT_GT(lines.size(), 2u) << Plot();  // the string's two lines and the taper's fan
  // The fan's chains come first and the string's two lines last, so the loop stops two short of
  // the end.
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    ASSERT_EQ(lines[i].points.size(), 2u);
    EXPECT_EQ(lines[i].points[0].first, 10);  // from the pad's edge
  }
  const int32_t fan = int32_t(lines.size()) - 2;
  EXPECT_EQ(Counted(8), 2 + fan);
  EXPECT_EQ(Drawn().size(), 1u) << Plot();  // the fillet only
  EXPECT_EQ(Counted(8), 3 + fan);
}

TEST_F(HpArcs, SignalArcsTakeTheNetPenAndWarnAsSignalArcs) {
  const struct {
    const char* name;
    int16_t pen;             // of base size 8
    bool netPen;             // net 7 plots with pen 3
    const char* warning;     // in the summary
    std::vector<int> pens;   // selected
  } cases[] = {
      {"no pen", 0, false, "ライン[5]番(基準サイズ[8]番)はペン番号未設定の為、ＨＰ出力しませんでした。[信号アーク]\r\n", {}},
      {"net pen", 0, true, "", {0, 3}},
  };
  for (const auto& k : cases) {
    TearDown();
    SetUp();
    LinePen(5, k.pen);
    if (k.netPen) NetPens({{7, 3, 0}});
    FilletString();
    ASSERT_EQ(HpOutArcs(run, &p, &counts), 1);
    EXPECT_EQ(hp_test::ReadHpgl(Plot()).pens, k.pens) << k.name;
    // An empty warning means that no signal arc message may be in the summary at all.
    if (*k.warning) EXPECT_NE(Summary().find(k.warning), std::string::npos) << k.name << "\n" << Summary();
    else EXPECT_EQ(Summary().find("[信号アーク]"), std::string::npos) << k.name << "\n" << Summary();
  }
}

// Thin, wide and mirrored arcs are written in both formats. The test's own reader checks them
// before hp2xx is asked, since the test may be skipped at that point.
TEST_F(HpArcs, EveryKindOfArcReadsBackInHp2xx) {
  for (const int16_t format : {0, 1}) {
    p.cur.format = format;
    LinePen(6, 2, 1);  // wide
    Begin();
    FigArc(1, Quarter(5, 0, 0));
    FigArc(1, Quarter(6, 5, 0));
    ShapeRecords(1, 42, {Quarter(6, 0, 0)});
    Part(42, 10, 0, kPlaceMirrorX);
    ASSERT_EQ(HpOutArcs(run, &p, &counts), 1);
    EXPECT_EQ(hp_test::ReadHpgl(Plot()).unknown, std::vector<std::string>{});
    std::string complaints;
    HP_SKIP_WITHOUT_HP2XX(hp_test::Hp2xxComplaints(Native("B1.H01"), &complaints));
    EXPECT_EQ(complaints, "") << format;
  }
}

}  // namespace
