// VIA marks and thermals: the pads without a mark in HPGL and HPGL/2, the 93
// marks against a table of their pieces, the geometry of each piece, the
// round and square thermals, the tiny cross, read back by the test's HPGL
// reader and by hp2xx.
#include "editor/plot/hp_marks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/editor/plot/hp_fixture.h"

namespace {

using hp_test::Hpgl;
using hp_test::HpFixture;
using hp_test::ReadHpgl;

// Sizes and positions below are given as multiples of it, so that the numbers in a table can be
// compared with the coordinates in the text: a pad of 20 * U has its edge at 10.
constexpr int32_t U = kHpUnit;  // one plotter unit in design units

// Holds a size table with a single base size, whose row a test changes before drawing a VIA with
// it. Two ways lead to the text: Via() goes through the whole mark drawing and a file, while
// Pieces() calls single piece functions and takes what they add to run.hpCmd.
struct HpMarks : HpFixture {
  void SetUp() override {
    HpFixture::SetUp();
    run.hpScale = 1.0;
    // The expected texts are one string without line breaks, which needs this setting; the hp2xx
    // test at the end switches it on.
    p.cur.lineEnd = 0;
    // Rows are numbered from 1, so the table needs room for one row beyond its own struct. The
    // zeroed memory leaves shape, mark, outer Y and inner X at 0 until a test sets them.
    p.sizeTbl = static_cast<PlotSizeTbl*>(std::calloc(1, sizeof(PlotSizeTbl) + sizeof(PlotSizeRow)));
    p.sizeTbl->count = 1;
    Row() = hp_test::Size(1, 20 * U);
  }
  PlotSizeRow& Row() { return p.sizeTbl->rows[1]; }
  // The VIA of base size 1 drawn at (x, y) in the format: the file's text.
  std::string Via(int16_t format, int32_t x = 0, int32_t y = 0, const std::string& name = "via.plt") {
    p.cur.format = format;
    // Loads the half sizes of the row into the run state, from which the pieces are drawn. It has
    // to follow a change of size, or the VIA would be drawn with the old one.
    HpSizeSelect(run, p.sizeTbl, 1);
    return Written(
        p.cur, [&](OutHandle h, const PlotSet&) { EXPECT_EQ(HpViaDrawMark(run, h, nullptr, &p, x, y, 1), 1); }, name);
  }
  std::string Pieces(std::initializer_list<void (*)(HpRunState&, int32_t, int32_t)> pieces) {
    // The pieces append to the command text, so it is emptied before them, and again afterwards so
    // that nothing of it gets into the next file.
    run.hpCmd.clear();
    for (auto piece : pieces) piece(run, 0, 0);
    std::string text = run.hpCmd;
    run.hpCmd.clear();
    return text;
  }
};

// The points every PA of the text reaches, in plotter units.
std::vector<HpPoint> Points(const std::string& text) {
  // Arc commands are passed over, so a circle gives only the point where its arc starts.
  std::vector<HpPoint> out;
  for (const std::string& c : ReadHpgl(text).commands)
    if (c.rfind("PA", 0) == 0) {
      const std::vector<double> n = hp_test::Numbers(c.substr(2));
      // Numbers are taken in pairs after the two letters of the command, so one PA with several
      // points gives them all.
      for (size_t i = 0; i + 1 < n.size(); i += 2) out.push_back({int32_t(n[i]), int32_t(n[i + 1])});
    }
  return out;
}

TEST_F(HpMarks, PadsWithoutAMarkAreFilledInHpgl2AndOutlinedInHpgl) {
  // The texts are compared exactly, down to the sweep written as 360 in the filled pad and 360.00
  // in the outline. A pad of 20 units starts at 10,0 when round and at the corner 10,-10 when
  // square. The last case has thermalShape left unset, so shape 4 comes out as the plain round
  // pad.
  struct Case {
    const char* what;
    int16_t shape, format;
    const char* want;
  } cases[] = {
      {"round, HPGL/2", 0, 1, "PW0;PA10,0;PM0;PD;AA0,0,360,5;PM2;FP;EP;PU;"},
      {"round, HPGL", 0, 0, "PA10,0;PD;AA0,0,360.00,5;PU;"},
      {"square (s takes r), HPGL", 1, 0, "PA10,-10;PD;PA10,10;PA-10,10;PA-10,-10;PA10,-10;PU;"},
      {"square, HPGL/2", 1, 1, "PW0;PA10,-10;PM0;PD;PA10,10;PA-10,10;PA-10,-10;PA10,-10;PM2;FP;EP;PU;"},
      {"round thermal while thermals are off, HPGL/2", 4, 1, "PW0;PA10,0;PM0;PD;AA0,0,360,5;PM2;FP;EP;PU;"},
  };
  for (const Case& c : cases) {
    Row().shape = c.shape;
    EXPECT_EQ(Via(c.format), c.want) << c.what;
  }
}

TEST_F(HpMarks, AnOuterYMakesAClosedOvalOfTheOuterSizes) {
  // Both directions of the longer axis are tried in both formats. Mirror 1 turns the sign of y and
  // mirror 2 that of x.
  struct Case {
    int32_t outX, outY;
    int16_t format, mirror;
  } cases[] = {{40, 20, 0, 0}, {40, 20, 1, 0}, {20, 40, 0, 0}, {20, 40, 1, 0}, {40, 20, 1, 1}, {20, 40, 0, 2}};
  for (const Case& c : cases) {
    Row().outX = c.outX * U, Row().outY = c.outY * U;
    run.hpMirror = c.mirror;
    // The VIA lies off the origin, since one at (0,0) would look the same with and without
    // mirroring.
    const std::string text = Via(c.format, 100 * U, 50 * U);
    const Hpgl h = ReadHpgl(text);
    SCOPED_TRACE(text);
    // The checks below use the first and the last stroke, which an empty list does not have.
    ASSERT_FALSE(h.strokes.empty());
    // The box starts inside out, so the first stroke sets all four limits. For outer X 40 at x =
    // 100 it must reach from 80 to 120, and from -120 to -80 with mirror 2.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Hpgl::Seg& s : h.strokes) {
      x0 = std::min({x0, s.x1, s.x2}), x1 = std::max({x1, s.x1, s.x2});
      y0 = std::min({y0, s.y1, s.y2}), y1 = std::max({y1, s.y1, s.y2});
    }
    const double cx = c.mirror == 2 ? -100 : 100, cy = c.mirror == 1 ? -50 : 50;
    EXPECT_NEAR(x0, cx - c.outX / 2, 0.5);
    EXPECT_NEAR(x1, cx + c.outX / 2, 0.5);
    EXPECT_NEAR(y0, cy - c.outY / 2, 0.5);
    EXPECT_NEAR(y1, cy + c.outY / 2, 0.5);
    EXPECT_NEAR(h.strokes.front().x1, h.strokes.back().x2, 0.5) << "closed";
    EXPECT_NEAR(h.strokes.front().y1, h.strokes.back().y2, 0.5) << "closed";
    EXPECT_EQ(text.find("FP;") != std::string::npos, c.format == 1) << "filled in HPGL/2 only";
  }
  run.hpMirror = 0;
}

TEST_F(HpMarks, AMarkIsDrawnThinWithoutTheFillAndAMarkAbove93DrawsNothing) {
  Row().mark = 3;
  // Mark 3 is the circle followed by the diagonal cross. The format changes only the PW0 in front;
  // the PM and FP of the filled pad do not appear.
  EXPECT_EQ(Via(1), "PW0;PA10,0;PD;AA0,0,360.00,5;PU;PA10,-10;PD;PA-10,10;PU;PA-10,-10;PD;PA10,10;PU;");
  EXPECT_EQ(Via(0), "PA10,0;PD;AA0,0,360.00,5;PU;PA10,-10;PD;PA-10,10;PU;PA-10,-10;PD;PA10,10;PU;");
  // One past the last mark. The drawing still returns 1, which Via() checks, and leaves no text
  // behind in hpCmd either.
  Row().mark = 94;
  EXPECT_EQ(Via(1), "");
  EXPECT_EQ(run.hpCmd, "");
}

TEST_F(HpMarks, APadBelowFiveUnitsIsADiagonalCrossOfEightTenthsOfAMillimetre) {
  const std::string text = Written(
      p.cur, [&](OutHandle h, const PlotSet& s) { EXPECT_EQ(HpViaDrawTiny(run, h, nullptr, s, 100 * U, 0), 1); });
  // The arms reach 16 units from the centre at x = 100, so from 84 to 116: 32 units of 0.025 mm
  // are 0.8 mm.
  EXPECT_EQ(text, "PA116,16;PD;PA84,-16;PU;PA84,16;PD;PA116,-16;PU;");
}

// Every mark against the pieces it is made of, grouped as the mark list is:
// a head of pieces, then one more piece for each mark of the group.
TEST_F(HpMarks, EachOfThe93MarksDrawsItsPiecesInOrder) {
  using Fn = void (*)(HpRunState&, int32_t, int32_t);
  const Fn C = HpMarkCircle, CH = HpMarkCircleHalf, PL = HpMarkPlus, X = HpMarkCross, T = HpMarkTick,
           S = HpMarkSquare, SH = HpMarkSquareHalf, TR = HpMarkTriangle, TU = HpMarkTriangleUp,
           TD = HpMarkTriangleDown, TH = HpMarkTriangleHalf, D = HpMarkDiamond, B = HpMarkBars,
           H = HpMarkHexagon, SL = HpMarkSlash, BS = HpMarkBackslash, V = HpMarkVLine, HL = HpMarkHLine;
  // A group with further pieces stands for one mark for each of them, numbered from first on. {20,
  // {C}, {V, HL, SL, BS}} makes marks 20 to 23: the circle with a vertical line, a horizontal
  // line, a slash and a backslash.
  struct Group {
    int first;
    std::vector<Fn> head;
    std::vector<Fn> each;  // empty: a single mark of the head alone
  };
  const std::vector<Group> groups = {
      {1, {C, PL}, {}},  {2, {S, PL}, {}},  {3, {C, X}, {}},   {4, {S, X}, {}},   {5, {C, T}, {}},
      {6, {S, T}, {}},   {7, {TR, T}, {}},  {8, {D, T}, {}},   {9, {PL}, {}},     {10, {X}, {}},
      {11, {X, PL}, {}}, {12, {X, B}, {}},  {13, {TU}, {}},    {14, {TU, TD}, {}}, {15, {TU, TH}, {}},
      {16, {S, CH}, {}}, {17, {C, SH}, {}}, {18, {C, TH}, {}}, {19, {S, TH}, {}},
      {20, {C}, {V, HL, SL, BS}},             {24, {C, X}, {V, HL, PL}},          {27, {C, CH}, {}},
      {28, {C, CH}, {V, HL, SL, BS, PL, X}},  {34, {C, CH, X}, {V, HL, PL}},      {37, {S}, {V, HL, SL, BS}},
      {41, {S, X}, {V, HL, PL}},              {44, {S, SH}, {}},                  {45, {S, SH}, {V, HL, SL, BS, PL, X}},
      {51, {S, SH, X}, {V, HL, PL}},          {54, {D}, {}},                      {55, {D}, {V, HL, SL, BS, PL, X}},
      {61, {D, X}, {V, HL, PL}},              {64, {D, SH}, {}},                  {65, {D, SH}, {V, HL, SL, BS, PL, X}},
      {71, {D, SH, X}, {V, HL, PL}},          {74, {H}, {}},                      {75, {H}, {V, HL, SL, BS, PL, X}},
      {81, {H, X}, {V, HL, PL}},              {84, {H, CH}, {}},                  {85, {H, CH}, {V, HL, SL, BS, PL, X}},
      {91, {H, CH, X}, {V, HL, PL}},
  };
  // One place more than there are marks, so that the mark number is the index; place 0 stays
  // empty.
  std::vector<std::vector<Fn>> marks(kHpMarkCount + 1);
  for (const Group& g : groups) {
    // Without further pieces the loop below does not run, so the head is stored here as the whole
    // mark.
    if (g.each.empty()) marks[size_t(g.first)] = g.head;
    for (size_t k = 0; k < g.each.size(); ++k) {
      marks[size_t(g.first) + k] = g.head;
      marks[size_t(g.first) + k].push_back(g.each[k]);
    }
  }
  Row().outX = 40 * U;
  // The pieces are called directly before the first Via(), so the size has to be selected here.
  HpSizeSelect(run, p.sizeTbl, 1);
  for (int m = 1; m <= kHpMarkCount; ++m) {
    // A number that no group covers would otherwise be compared with an empty text and give a
    // misleading failure.
    ASSERT_FALSE(marks[size_t(m)].empty()) << "mark " << m << " missing from the test's table";
    run.hpCmd.clear();
    // The expected text comes from the same piece functions, so this test proves which pieces a
    // mark has and their order. Their geometry is checked by the test that follows.
    for (Fn f : marks[size_t(m)]) f(run, 0, 0);
    const std::string want = run.hpCmd;
    // Without this the expected text would still stand in the buffer when the VIA is drawn.
    run.hpCmd.clear();
    Row().mark = int16_t(m);
    EXPECT_EQ(Via(1), "PW0;" + want) << "mark " << m;
    EXPECT_EQ(Via(0), want) << "mark " << m;
  }
}

// Each piece's corners lie at its distance from the centre, and it lifts the
// pen at its end; the pad is large (25 mm across), where products of the
// half size must not overflow.
TEST_F(HpMarks, EveryPieceReachesItsOwnDistanceFromTheCentre) {
  constexpr double r = 1000;  // plotter units
  // The half sizes are set directly, without a size row, because the pieces read only the run
  // state.
  run.hpHalfX = run.hpHalfY = int32_t(r) * U;
  // The corner of a square of half side r: about 1414.2 for r = 1000, and 707.1 for the half-size
  // square.
  const double d = r * std::sqrt(2.0);
  // The corners of most pieces are equally far from the centre. The distance -1 marks the one
  // triangle where they are not and sends it to the corner check below.
  struct Case {
    const char* name;
    void (*piece)(HpRunState&, int32_t, int32_t);
    double distance;
  } cases[] = {
      {"Circle", HpMarkCircle, r},          {"CircleHalf", HpMarkCircleHalf, r / 2},
      {"Plus", HpMarkPlus, r},              {"Cross", HpMarkCross, d},
      {"Square", HpMarkSquare, d},          {"SquareHalf", HpMarkSquareHalf, d / 2},
      {"Triangle", HpMarkTriangle, -1},     {"TriangleUp", HpMarkTriangleUp, r},
      {"TriangleDown", HpMarkTriangleDown, r}, {"TriangleHalf", HpMarkTriangleHalf, r / 2},
      {"Diamond", HpMarkDiamond, r},        {"Bars", HpMarkBars, d},
      {"Hexagon", HpMarkHexagon, r},        {"Slash", HpMarkSlash, d},
      {"Backslash", HpMarkBackslash, d},    {"VLine", HpMarkVLine, r},
      {"HLine", HpMarkHLine, r},
  };
  for (const Case& c : cases) {
    const std::string text = Pieces({c.piece});
    ASSERT_GE(text.size(), 3u) << c.name;
    EXPECT_EQ(text.substr(text.size() - 3), "PU;") << c.name;
    for (const HpPoint& q : Points(text)) {
      const double at = std::hypot(q.x, q.y);
      // A corner of this triangle lies on y = 1000 or -1000, either in the middle at x = 0 or at x
      // = 1000 or -1000, so its distance is 1000 or about 1414.
      const bool triangleCorner = std::abs(q.y) == r && (std::abs(q.x) == r || q.x == 0);
      // The slack takes up the rounding to whole units: the point (500, 866.03) of a circle
      // becomes (500, 866), at 999.98 from the centre.
      EXPECT_TRUE(c.distance > 0 ? std::fabs(at - c.distance) <= 1.5 : triangleCorner)
          << c.name << " " << q.x << "," << q.y << " at " << at;
    }
  }
  // The tick has its two ends at different distances, so it stands outside the table and its
  // heights are checked one by one.
  const std::vector<HpPoint> tick = Points(Pieces({HpMarkTick}));
  ASSERT_EQ(tick.size(), 2u);
  EXPECT_EQ(tick[0].y, 0);
  EXPECT_EQ(tick[1].y, r);
}

// The start angles of the arcs of a round thermal, in degrees.
std::vector<double> ArcStarts(const Hpgl& h, std::vector<double>* sweeps, std::vector<double>* radii) {
  std::vector<double> starts;
  // An AA command names its centre and sweep but not its start, which is where the pen stands. The
  // last PA is therefore kept while the commands are walked through.
  HpPoint at{0, 0};
  for (const std::string& c : h.commands) {
    const std::vector<double> n = hp_test::Numbers(c.substr(2));
    if (c.rfind("PA", 0) == 0 && n.size() >= 2) at = {int32_t(n[0]), int32_t(n[1])};
    if (c.rfind("AA", 0) == 0 && n.size() >= 3) {
      // The angle of the pen position seen from the centre. atan2 gives -180 to 180, so 360 is
      // added to negative values: a start at -25 is reported as 335.
      double a = std::atan2(at.y - n[1], at.x - n[0]) * 180 / M_PI;
      starts.push_back(a < 0 ? a + 360 : a);
      sweeps->push_back(n[2]);
      radii->push_back(std::hypot(at.x - n[0], at.y - n[1]));
    }
  }
  return starts;
}

TEST_F(HpMarks, RoundThermalsAreFourFiftyDegreeArcsWithGapsOnTheSpokes) {
  p.cur.thermalShape = 1;
  Row().outX = 2000 * U;  // R = 1000 plotter units
  // Four arcs of 50 degrees leave four gaps of 40. For shape 4 the arc from 290 ends at 340 and
  // the next starts at 20, so the gap is centred on 0; for shape 6 the gap from 25 to 65 is
  // centred on 45. With an inner size of 1000 the ring runs from 500 to 1000: one stroke at radius
  // 750, 500 units or 12.5 mm wide.
  struct Case {
    int16_t shape, format;
    int32_t inX;
    std::vector<double> starts;
    double radius;
    const char* width;
  } cases[] = {
      {4, 0, 0, {20, 110, 200, 290}, 1000, nullptr},     // thin, of radius R
      {6, 0, 0, {335, 65, 155, 245}, 1000, nullptr},     // spokes on the diagonals
      {4, 1, 1000 * U, {20, 110, 200, 290}, 750, "PW12.5"},  // a ring from 500 to 1000
  };
  for (const Case& c : cases) {
    Row().shape = c.shape, Row().inX = c.inX;
    const std::string text = Via(c.format);
    SCOPED_TRACE(text);
    std::vector<double> sweeps, radii;
    const std::vector<double> starts = ArcStarts(ReadHpgl(text), &sweeps, &radii);
    ASSERT_EQ(starts.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      // The start point is rounded to whole units, which turns the angle by a small fraction of a
      // degree at these radii.
      EXPECT_NEAR(starts[k], c.starts[k], 0.2);
      EXPECT_EQ(sweeps[k], 50);
      EXPECT_NEAR(radii[k], c.radius, 1.0);
    }
    if (c.width) {
      EXPECT_NE(text.find(c.width), std::string::npos);
    }
    // The ring is drawn at radius 750, yet the half size must read 1000 afterwards, or whatever is
    // drawn next with the same size would shrink.
    EXPECT_EQ(run.hpHalfX, 1000 * U) << "the half sizes are given back";
    EXPECT_EQ(run.hpHalfY, 0);
  }
}

TEST_F(HpMarks, SquareThermalsAreFourStrokesAroundTheSpokes) {
  p.cur.thermalShape = 1;
  Row().outX = 60 * U;  // R = 30, a = R / 3 = 10 when thin
  using Segs = std::vector<std::array<double, 4>>;
  // In shape 5 the strokes meet at the corners and leave the middle of each side open from -10 to
  // 10. In shape 7 they cover the middle from -20 to 20 and leave the corners open.
  struct Case {
    int16_t shape;
    Segs want;
  } cases[] = {
      {5, {{30, 10, 30, 30}, {30, 30, 10, 30}, {-10, 30, -30, 30}, {-30, 30, -30, 10},
           {-30, -10, -30, -30}, {-30, -30, -10, -30}, {10, -30, 30, -30}, {30, -30, 30, -10}}},
      {7, {{30, -20, 30, 20}, {20, 30, -20, 30}, {-30, 20, -30, -20}, {-20, -30, 20, -30}}},
  };
  for (const Case& c : cases) {
    Row().shape = c.shape;
    const Hpgl h = ReadHpgl(Via(0));
    // The loop below indexes the strokes by the wanted list, so a different number has to stop the
    // test first.
    ASSERT_EQ(h.strokes.size(), c.want.size()) << c.shape;
    for (size_t k = 0; k < c.want.size(); ++k) {
      const Hpgl::Seg& s = h.strokes[k];
      // Compared without tolerance and with the ends in order, so the direction and sequence of
      // the strokes are fixed as well.
      EXPECT_EQ((std::array<double, 4>{s.x1, s.y1, s.x2, s.y2}), c.want[k]) << "shape " << c.shape << " stroke " << k;
    }
  }
  // An outer Y unlike X is not a square: the rectangle, filled in HPGL/2.
  Row().shape = 5, Row().outY = 40 * U;
  // Outer sizes 60 and 40 give the half sides 30 and 20.
  EXPECT_EQ(Via(1), "PW0;PA30,-20;PM0;PD;PA30,20;PA-30,20;PA-30,-20;PA30,-20;PM2;FP;EP;PU;");
  // With an inner size the strokes are wide: (R - ri) / 2 each side of the
  // ring's middle.
  Row().outY = 0, Row().inX = 20 * U;
  // R is 30 and the inner half size 10, so the stroke is 20 units wide, which is 0.5 mm.
  const std::string wide = Via(1);
  EXPECT_NE(wide.find("PW0.5LA1,4PD;"), std::string::npos) << wide;
  // Wide strokes must leave the half sizes as the size selection set them.
  EXPECT_EQ(run.hpHalfX, 30 * U);
  EXPECT_EQ(run.hpHalfOff, 30 * U);
}

TEST_F(HpMarks, Hp2xxReadsEveryPadAndMark) {
  p.cur.lineEnd = 1;
  const std::string name = "marks.plt";
  const std::string path = Folder() + name;
  const OutHandle h = OutCreateFile(nullptr, path.c_str(), OutAccess::kWrite, OutDisposition::kCreateAlways);
  ASSERT_NE(h, kOutNoFile);
  // The VIA texts hold no SP command, so the pen is chosen once for the whole file.
  ASSERT_EQ(HpWrite(run, h, nullptr, p.cur, "SP1;"), 1);
  struct Pad {
    int16_t shape, mark, thermal;
    int32_t outY, inX;
  };
  // The plain round pad, the oval, the square and the thermals with and without an inner size; the
  // marks are added below on a round pad.
  std::vector<Pad> pads = {{0, 0, 0, 0, 0}, {0, 0, 0, 10, 0}, {1, 0, 0, 0, 0}, {4, 0, 1, 0, 0},
                           {4, 0, 1, 0, 10}, {5, 0, 1, 0, 0},  {7, 0, 1, 0, 10}};
  for (int16_t m = 1; m <= kHpMarkCount; ++m) pads.push_back({0, m, 0, 0, 0});
  // Both formats go into one file, format 1 in a second row 50 units higher. The step of 30 units
  // keeps pads of 20 units from touching.
  for (int16_t format = 0; format <= 1; ++format) {
    p.cur.format = format;
    int32_t x = 0;
    for (const Pad& pad : pads) {
      // All pads share the one row, so every field that differs is set again for each pad, and the
      // size is selected after that.
      Row().shape = pad.shape, Row().mark = pad.mark, Row().outY = pad.outY * U, Row().inX = pad.inX * U;
      p.cur.thermalShape = pad.thermal;
      HpSizeSelect(run, p.sizeTbl, 1);
      ASSERT_EQ(HpViaDrawMark(run, h, nullptr, &p, x, format * 50 * U, 1), 1);
      x += 30 * U;
    }
  }
  // The file is closed before it is read back, so that everything written is in it.
  ASSERT_EQ(OutCloseFile(run, nullptr, h, 1), 1);
  EXPECT_TRUE(ReadHpgl(hp_test::ReadFile(Native(name))).unknown.empty());
  std::string complaints;
  HP_SKIP_WITHOUT_HP2XX(hp_test::Hp2xxComplaints(Native(name), &complaints));
  EXPECT_EQ(complaints, "");
}

}  // namespace
