// Plotted chains and arcs, and the corners of wide outlines: what the writer
// puts into the plot file, read back by the test's HPGL reader and by hp2xx.
#include "editor/plot/hp_chains.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor/plot/hp_corners.h"
#include "tests/editor/plot/hp_fixture.h"

namespace {

using hp_test::Hpgl;
using hp_test::HpFixture;
using hp_test::ReadHpgl;

constexpr int32_t U = kHpUnit;  // one plotter unit in design units

struct HpChains : HpFixture {
  void SetUp() override {
    HpFixture::SetUp();
    run.hpScale = 1.0;
  }
  // The chain's points added in order, the last one ending it.
  std::string Chain(const PlotSet& s, const std::vector<HpPoint>& pts, const std::string& name = "chain.plt") {
    return Written(
        s,
        [&](OutHandle h, const PlotSet& set) {
          for (size_t i = 0; i < pts.size(); ++i)
            ASSERT_EQ(HpPolyAdd(run, h, nullptr, set, pts[i].x, pts[i].y, i + 1 < pts.size()), 1);
        },
        name);
  }
};

TEST_F(HpChains, ThinHpgl2ChainOfSevenPointsIsWrittenInTwoPieces) {
  PlotSet s = p.cur;
  s.format = 1;
  s.lineEnd = 2;
  s.recordMode = 1;
  std::vector<HpPoint> pts;
  for (int i = 0; i < 7; ++i) pts.push_back({i * 10 * U, 0});
  // Each write of a piece is its own record text: a record line end splits
  // them when they do not fit; here they fit one record after the other.
  const std::string text = Chain(s, pts);
  EXPECT_EQ(text, "PA0,0;PW0.0LA1,4PD;PA10,0;PA20,0;PA30,0;PA40,0;PA50,0;PA60,0;PU;");
  EXPECT_EQ(run.hpPolyLast, -1);
}

TEST_F(HpChains, PenWidthTextDropsTrailingZeros) {
  struct Case {
    int32_t width;
    double scale;
    const char* text;
  };
  for (const Case c : {Case{25000, 2.0, "PW0.5"}, Case{100000, 1.0, "PW1"}, Case{20000, 1.0, "PW0.2"},
                       Case{0, 1.0, "PW0"}}) {
    run.hpHalfX = c.width / 2;
    run.hpScale = c.scale;
    EXPECT_EQ(HpPenWidthText(run), c.text);
  }
}

// The pieces of a long chain join: each piece starts at the last point of the
// one before.
TEST_F(HpChains, ALongChainHasNoMissingSegment) {
  PlotSet s = p.cur;
  std::vector<HpPoint> pts;
  for (int i = 0; i < 450; ++i) pts.push_back({i * 4 * U, (i % 2) * 4 * U});
  const Hpgl h = ReadHpgl(Chain(s, pts, "long.plt"));
  EXPECT_TRUE(h.unknown.empty());
  ASSERT_EQ(h.strokes.size(), 449u);
  for (size_t i = 0; i < h.strokes.size(); ++i) {
    EXPECT_EQ(h.strokes[i].x1, i * 4.0);
    EXPECT_EQ(h.strokes[i].x2, (i + 1) * 4.0);
  }
}

TEST_F(HpChains, ArcsWithEqualEndsAreFullCircles) {
  PlotSet s = p.cur;
  s.format = 1;
  s.lineEnd = 0;
  const HpArc arc{0, 1314, 1, 100 * U, 0, 0, 100 * U, 0, 100 * U, 0};
  const std::string text =
      Written(s, [&](OutHandle h, const PlotSet& set) { ASSERT_EQ(HpArcElem(run, h, nullptr, set, arc), 1); });
  EXPECT_EQ(text, "PA100,0;PW0LA1,4PD;AA0,0,360,5;PU;");
}

TEST_F(HpChains, ThinHpglArcRunsCounterClockwiseFromItsStart) {
  PlotSet s = p.cur;
  s.lineEnd = 0;
  // Kind 1313 runs from the second point to the first.
  const HpArc arc{0, 1313, 1, 100 * U, 0, 0, 0, 100 * U, 100 * U, 0};
  const std::string text =
      Written(s, [&](OutHandle h, const PlotSet& set) { ASSERT_EQ(HpArcElem(run, h, nullptr, set, arc), 1); });
  EXPECT_EQ(text, "PA100,0;PD;AA0,0,90.000,5;PU;");
}

TEST_F(HpChains, WideHpglArcWhoseRadiusIsItsHalfWidthHasNoInnerArc) {
  PlotSet s = p.cur;
  s.lineEnd = 0;
  run.hpHalfX = 100 * U + 4;
  const HpArc arc{0, 1314, 1, 100 * U, 0, 0, 100 * U, 0, 0, 100 * U};
  const std::string text =
      Written(s, [&](OutHandle h, const PlotSet& set) { ASSERT_EQ(HpArcElem(run, h, nullptr, set, arc), 1); });
  EXPECT_EQ(text, "PA200,0;PD;PA200,0;AA0,0,90.000,5;AA0,100,180.00,5;AA100,0,180.00,5;PU;");
  run.hpHalfX = 20 * U;
  const Hpgl h = ReadHpgl(
      Written(s, [&](OutHandle f, const PlotSet& set) { ASSERT_EQ(HpArcElem(run, f, nullptr, set, arc), 1); }));
  EXPECT_TRUE(h.unknown.empty());
  // Outer arc, end cap, inner arc back, start cap: the outline closes.
  EXPECT_NEAR(h.x, 120, 0.01);
  EXPECT_NEAR(h.y, 0, 0.01);
}

// The distance from q to the chain: round (euclidean) or square (the
// largest of the axis distances).
double Distance(const std::vector<HpPoint>& chain, double qx, double qy, bool square) {
  double best = 1e300;
  for (size_t k = 0; k + 1 < chain.size(); ++k)
    for (int i = 0; i <= 2000; ++i) {
      const double t = i / 2000.0;
      const double x = (chain[k].x + t * (chain[k + 1].x - chain[k].x)) / U;
      const double y = (chain[k].y + t * (chain[k + 1].y - chain[k].y)) / U;
      const double d = square ? std::max(std::fabs(qx - x), std::fabs(qy - y)) : std::hypot(qx - x, qy - y);
      best = std::min(best, d);
    }
  return best;
}

// Every pair of direction classes, for each pen: the outline is one closed
// pen-down path whose corner points lie on the pen's edge (round) or never
// outside it (square).
TEST_F(HpChains, WideOutlinesOfEveryTurnAreClosedAndKeepThePenDistance) {
  PlotSet s = p.cur;
  s.lineEnd = 0;
  const double w = 40;  // plotter units
  // Directions of the classes E, NE, N, NW, W, SW, S, SE; the incoming and
  // the outgoing diagonals differ in slope.
  const double in[8][2] = {{1, 0}, {1, 0.7}, {0, 1}, {-1, 0.7}, {-1, 0}, {-1, -0.7}, {0, -1}, {1, -0.7}};
  const double out[8][2] = {{1, 0}, {0.7, 1}, {0, 1}, {-0.7, 1}, {-1, 0}, {-0.7, -1}, {0, -1}, {0.7, -1}};
  for (int square = 0; square < 2; ++square)
    for (int d1 = 0; d1 < 8; ++d1)
      for (int d2 = 0; d2 < 8; ++d2) {
        if (std::fabs(in[d1][0] + out[d2][0]) < 1e-9 && std::fabs(in[d1][1] + out[d2][1]) < 1e-9) continue;
        run.hpHalfX = static_cast<int32_t>(w * U);
        run.hpHalfOff = run.hpHalfX;
        run.hpHalfY = square ? run.hpHalfX : 0;
        const HpPoint V{1000 * U, 1000 * U};
        const double L = 400 * U;
        const std::vector<HpPoint> chain = {
            {V.x - static_cast<int32_t>(L * in[d1][0]), V.y - static_cast<int32_t>(L * in[d1][1])},
            V,
            {V.x + static_cast<int32_t>(L * out[d2][0]), V.y + static_cast<int32_t>(L * out[d2][1])}};
        const Hpgl h = ReadHpgl(Chain(s, chain));
        SCOPED_TRACE(::testing::Message() << (square ? "square" : "round") << " " << d1 + 1 << "->" << d2 + 1);
        EXPECT_TRUE(h.unknown.empty());
        ASSERT_FALSE(h.strokes.empty());
        EXPECT_NEAR(h.x, h.strokes.front().x1, 1.5);
        EXPECT_NEAR(h.y, h.strokes.front().y1, 1.5);
        // The square pen's table puts the inner point of some sharp turns
        // inside the stroke: for it only the outer bound is checked.
        for (const Hpgl::Seg& seg : h.strokes) {
          const double d = Distance(chain, seg.x2, seg.y2, square);
          EXPECT_LE(d, w + 1.5) << seg.x2 << "," << seg.y2;
          if (!square) {
            EXPECT_GE(d, w - 1.5) << seg.x2 << "," << seg.y2;
          }
        }
      }
}

TEST_F(HpChains, CornerCasesOfTheTables) {
  HpRunState& r = run;
  r.hpHalfX = r.hpHalfOff = 10 * U;
  auto corner = [&](std::vector<HpPoint> pts, bool square) {
    for (size_t i = 0; i < pts.size(); ++i) r.hpPoly[i] = pts[i];
    r.hpPolyLast = static_cast<int16_t>(pts.size() - 1);
    r.hpCmd.clear();
    if (square)
      HpSquareCorner(run, 1);
    else
      HpRoundCorner(run, 1);
    return r.hpCmd;
  };
  const int32_t X = 100 * U;
  // East then north.
  EXPECT_EQ(corner({{0, 0}, {X, 0}, {X, X}}, false), "PA100,-10;AA100,0,90.000,5;");
  EXPECT_EQ(corner({{0, 0}, {X, 0}, {X, X}}, true), "PA110,-10;");
  // East then south: the inner point for both pens.
  EXPECT_EQ(corner({{0, 0}, {X, 0}, {X, -X}}, false), "PA90,-10;");
  EXPECT_EQ(corner({{0, 0}, {X, 0}, {X, -X}}, true), "PA90,-10;");
  // Collinear, and diagonals whose slopes differ by less than 0.002.
  EXPECT_EQ(corner({{0, 0}, {X, 0}, {2 * X, 0}}, false), "");
  EXPECT_EQ(corner({{0, 0}, {X, X}, {2 * X, 2 * X + X / 1000}}, false), "");
  EXPECT_EQ(corner({{0, 0}, {X, X}, {2 * X, 2 * X + X / 1000}}, true), "");
}

TEST_F(HpChains, DirectionClassesAndCrossings) {
  EXPECT_EQ(HpSegDir({0, 0, 4, 1000}), 3);
  EXPECT_EQ(HpSegDir({0, 0, -4, -1000}), 7);
  EXPECT_EQ(HpSegDir({0, 0, 5, 4}), 1);
  EXPECT_EQ(HpSegDir({0, 0, -5, 4}), 5);
  EXPECT_EQ(HpSegDir({0, 0, 5, 5}), 2);
  EXPECT_EQ(HpSegDir({0, 0, -5, -5}), 6);
  // Slopes within 0.01: the end chosen by the lowest y.
  const HpSeg a{0, 100, 1000, 1100}, b{0, 50, 1000, 1055};
  const HpPoint low = HpLineCross(a, b);
  EXPECT_EQ(low.x, 1000);
  EXPECT_EQ(low.y, 1055);  // b's start is lowest: its end point
  const HpPoint x = HpLineCross({0, 0, 1000, 1000}, {0, 1000, 1000, 0});
  EXPECT_EQ(x.x, 500);
  EXPECT_EQ(x.y, 500);
}

TEST_F(HpChains, Hp2xxReadsTheWrittenCommands) {
  PlotSet s = p.cur;
  run.hpHalfX = run.hpHalfOff = 20 * U;
  std::vector<HpPoint> pts = {{0, 0}, {400 * U, 0}, {400 * U, 400 * U}, {100 * U, 600 * U}};
  const std::string text = Chain(s, pts, "hp2xx.plt");
  std::string complaints;
  HP_SKIP_WITHOUT_HP2XX(hp_test::Hp2xxComplaints(Native("hp2xx.plt"), &complaints));
  EXPECT_EQ(complaints, "") << text;
}

}  // namespace
