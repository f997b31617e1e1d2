// The plot line pass over a small design: figure lines joined end to end,
// wide and thin strokes, placed parts, broken lines, signal lines chained in
// string order and the pens and warnings of signal lines.
#include "editor/plot/hp_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/fig_taper.h"
#include "tests/editor/plot/hp_element_fixture.h"

namespace {

using hp_test::PenChain;
using hp_test::kMm;

// Each test puts lines, parts or signal strings into the design, runs the line pass and compares
// the chains read back from the plotted file. A chain is one pen-down run of points in mm, so two
// strokes count as joined when they come back as a single chain.
struct HpLines : hp_test::HpElementFixture {
  // Runs the line pass; the file's chains, sorted when asked.
  std::vector<PenChain> Lines(bool sorted = false) {
    // A function that returns a value cannot use ASSERT, so a failed pass is only noted here and
    // the chains are still read; the summary text then tells why it failed.
    EXPECT_EQ(HpOutLines(run, &p, &counts), 1) << Summary();
    std::vector<PenChain> c = PlotChains();
    // Sorting by points lets a test leave the drawing order open. Unsorted results keep the order
    // of the file, so a comparison with them checks that order too.
    if (sorted)
      std::sort(c.begin(), c.end(), [](const PenChain& a, const PenChain& b) { return a.points < b.points; });
    return c;
  }
  // Level 2 shows level 1 on the other side, and the other way round.
  void SwapLevels12() {
    tables2_test::Put<int16_t>(Level(1), 32, 2);
    tables2_test::Put<int16_t>(Level(2), 32, 1);
    // The plot works from a table built out of the level records, so the changed records count
    // only once that table is built anew. The old one is freed while the pointer still leads to
    // it.
    MemFree(nullptr, p.levelTbl, nullptr);
    p.levelTbl = GbLevelTblNew(ctx);
  }
};

PenChain C(std::initializer_list<std::pair<double, double>> pts) { return PenChain{pts}; }

TEST_F(HpLines, FigureLinesOfOneNumberAndPenAreJoinedEndToEnd) {
  // Figure lines join at either end: the third line of the first case runs from (2,1) back to
  // (1,1) and is drawn reversed. A chain grows from the first line met, going on from its end,
  // which is why the fourth case leaves (0,0)-(1,0) as a chain of its own.
  struct Case {
    const char* name;
    // The line number shares the array with the coordinates and is cast back to an integer when
    // the line is made.
    std::vector<std::array<double, 5>> lines;  // line number, x1, y1, x2, y2 (mm)
    int16_t singleLine;
    std::vector<PenChain> chains;
  } cases[] = {
      {"three lines of one number",
       {{5, 0, 0, 1, 0}, {5, 1, 0, 1, 1}, {5, 2, 1, 1, 1}},
       0,
       {C({{0, 0}, {1, 0}, {1, 1}, {2, 1}})}},
      {"three numbers",
       {{5, 0, 0, 1, 0}, {6, 1, 0, 1, 1}, {7, 2, 1, 1, 1}},
       0,
       {C({{0, 0}, {1, 0}}), C({{1, 0}, {1, 1}}), C({{2, 1}, {1, 1}})}},
      {"a line linked at its start only begins at its free end",
       {{5, 1, 0, 0, 0}, {5, 1, 0, 1, 1}},
       0,
       {C({{0, 0}, {1, 0}, {1, 1}})}},
      {"a chain met in its middle runs from the first line's end",
       {{5, 1, 0, 1, 1}, {5, 0, 0, 1, 0}, {5, 1, 1, 2, 1}},
       0,
       {C({{1, 0}, {1, 1}, {2, 1}}), C({{0, 0}, {1, 0}})}},
      {"a closed square",
       {{5, 0, 0, 1, 0}, {5, 1, 0, 1, 1}, {5, 1, 1, 0, 1}, {5, 0, 1, 0, 0}},
       0,
       {C({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})}},
      {"single lines",
       {{5, 0, 0, 1, 0}, {5, 1, 0, 1, 1}},
       1,
       {C({{0, 0}, {1, 0}}), C({{1, 0}, {1, 1}})}},
  };
  for (const Case& k : cases) {
    // A fresh fixture for each case, or the lines and counts of the last one would be plotted
    // again. Settings must come after SetUp, and the tests here that change p.cur do so before
    // calling Begin().
    TearDown();
    SetUp();
    LineRow(7)->aptNo = 10;
    p.cur.singleLine = k.singleLine;
    Begin();
    for (const auto& l : k.lines) FigLine(1, int32_t(l[0]), l[1], l[2], l[3], l[4]);
    EXPECT_EQ(Lines(), k.chains) << k.name << "\n" << Plot();
    // Lines are counted one by one, however they are joined: the closed square is one chain but
    // counts 4. The sum covers the base sizes of all three line numbers.
    EXPECT_EQ(Counted(8) + Counted(9) + Counted(10), int32_t(k.lines.size())) << k.name;
  }
}

TEST_F(HpLines, ALongChainIsWholeAcrossTheBufferLoads) {
  // 450 lines of one number in a row: one pen-down run without a gap.
  for (int i = 0; i < 450; ++i) FigLine(1, 5, i * 0.1, 0, (i + 1) * 0.1, 0);
  // Starting at 0 makes the first chain begin at the origin. Each further chain must begin where
  // the last one ended, so a gap at a load boundary fails at once. 450 lines of 0.1 mm end at 45
  // mm, and 0.1 mm is 4 whole plotter units, so no rounding adds up.
  double reached = 0;
  for (const PenChain& c : Lines()) {
    ASSERT_NEAR(c.points.front().first, reached, 1e-9);
    reached = c.points.back().first;
  }
  EXPECT_NEAR(reached, 45.0, 1e-9);
  EXPECT_EQ(Counted(8), 450);
}

TEST_F(HpLines, AWideAndAThinLineOfOnePenAndNumberAreNeverJoined) {
  // Net 7 plots with pen 1 and the line's width, net 8 with pen 1 thin.
  p.cur.format = 1;
  Begin();
  // The entries are net, pen and wide flag. Both lines have number 5 and pen 1 and touch at (1,0),
  // so the flag is all that can keep them apart.
  NetPens({{7, 1, 1}, {8, 1, 0}});
  FigLine(1, 5, 0, 0, 1, 0, 7);
  FigLine(1, 5, 1, 0, 2, 0, 8);
  EXPECT_EQ(Lines(true), (std::vector<PenChain>{C({{0, 0}, {1, 0}}), C({{1, 0}, {2, 0}})}));
  const std::string plot = Plot();
  EXPECT_NE(plot.find("PW0.2LA1,4PD;"), std::string::npos) << plot;  // base size 8: 0.2 mm
  EXPECT_NE(plot.find("PW0.0LA1,4PD;"), std::string::npos) << plot;
  // The two strokes differ by the PW width alone, without a change to another pen.
  EXPECT_EQ(plot.find("SP2;"), std::string::npos) << plot;
}

TEST_F(HpLines, PartsAreDrawnThroughEachPlacementFromThePagesLandingOnTheLevel) {
  // With the levels swapped, a mirrored part lands its level 2 shape on the plotted level. The
  // part at x = 20 thus draws the line at x = 1 of level 2, mirrored to 20 - 1 = 19, while the
  // parts at 10 and 30 draw the level 1 line.
  SwapLevels12();
  ShapeRecords(1, 40, {LineRecMm(5, 0, 0, 1, 0)});
  ShapeRecords(2, 40, {LineRecMm(5, 1, 0, 1, 1)});
  Part(40, 10, 0);
  Part(40, 30, 0);
  Part(40, 20, 0, kPlaceMirrorX);
  EXPECT_EQ(Lines(true), (std::vector<PenChain>{C({{10, 0}, {11, 0}}), C({{19, 0}, {19, 1}}), C({{30, 0}, {31, 0}})}))
      << Plot();
  EXPECT_EQ(Counted(8), 3);
}

TEST_F(HpLines, ShapeLinesAreChainedInShapeCoordinatesForEveryPart) {
  // The two lines meet at (1,0) in the shape, so each part gives one chain of three points, moved
  // by 10 or 20 mm.
  ShapeRecords(1, 40, {LineRecMm(5, 0, 0, 1, 0), LineRecMm(5, 1, 0, 1, 1)});
  Part(40, 10, 0);
  Part(40, 20, 0);
  EXPECT_EQ(Lines(true), (std::vector<PenChain>{C({{10, 0}, {11, 0}, {11, 1}}), C({{20, 0}, {21, 0}, {21, 1}})}));
}

TEST_F(HpLines, ABrokenLineIsWrittenAsItsDashesAndCountedOnce) {
  LineRow(6)->lineType = 2;
  LineRow(6)->shapeDistance[0] = 2 * kMm;  // dash
  LineRow(6)->shapeDistance[1] = kMm;      // gap
  FigLine(1, 6, 0, 0, 10, 0);
  FigLine(1, 6, 10, 0, 10, 10);  // never joined with the first
  const std::vector<PenChain> dashes = Lines();
  // Dash and gap make 3 mm, so three full periods fit into 10 mm. That gives at least three dashes
  // a line and six for the two lines; the exact number is left open.
  ASSERT_GE(dashes.size(), 6u) << Plot();
  EXPECT_EQ(dashes.front(), C({{0, 0}, {2, 0}}));
  double x = 0;
  for (const PenChain& d : dashes) {
    ASSERT_EQ(d.points.size(), 2u);
    // The second line runs up at x = 10, so its dashes end above y = 0 and are left out of the
    // check along x.
    if (d.points[1].second != 0) continue;  // the second line's dashes
    // A dash may not start before the last one ended, and the next check keeps it from being empty
    // or running backwards.
    EXPECT_GE(d.points[0].first, x);
    EXPECT_GT(d.points[1].first, d.points[0].first);
    x = d.points[1].first;
  }
  // The count is of lines and not of the dashes they are broken into.
  EXPECT_EQ(Counted(9), 2);
}

TEST_F(HpLines, TheTaperOfAFigureLineIsDrawnAsStrokesBeforeTheLine) {
  QNFigRec r = LineRecMm(5, 0, 0, 10, 0);
  // The taper page is hung on the record this call returns, not on the local r, so that the line
  // in the design carries it.
  QNFigRec* line = PDL_InsertNewData(1, &r, nullptr);
  ASSERT_NE(line, nullptr);
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 5, 0, 0, kFigTaperStraight, 0, 0, 10 * kMm, 0, 0, 0, 0, kMm / 20, 10 * kMm, 0,
                      3 * kMm / 10, 0, &t);
  ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &line->taperPage), nullptr);
  const std::vector<PenChain> drawn = Lines();
  ASSERT_GT(drawn.size(), 1u) << Plot();
  // The last chain is the line itself and is left out here, which also proves that the strokes
  // come before it.
  for (size_t i = 0; i + 1 < drawn.size(); ++i) {
    ASSERT_EQ(drawn[i].points.size(), 2u);
    // A fan from a point of the line to the pad's edge.
    EXPECT_EQ(drawn[i].points[0].second, 0) << drawn[i];
    EXPECT_EQ(drawn[i].points[1].first, 10) << drawn[i];
  }
  EXPECT_EQ(drawn.back(), C({{0, 0}, {10, 0}}));
  // Unlike dashes, the strokes of a taper are counted one by one together with the line.
  EXPECT_EQ(Counted(8), int32_t(drawn.size()));
}

TEST_F(HpLines, SignalLinesAreJoinedWhileEachStartsWhereTheLastEnded) {
  struct String {
    int32_t line;
    std::vector<std::pair<double, double>> points;
  };
  // Signal strings join only from an end to the next start. Two strings that both start at (0,0)
  // stay apart, where figure lines sharing their start points would be joined.
  struct Case {
    const char* name;
    std::vector<String> strings;  // of net 7, in this order
    int16_t singleLine;
    std::vector<PenChain> chains;  // sorted
  } cases[] = {
      {"one string", {{5, {{0, 0}, {1, 0}, {1, 1}}}}, 0, {C({{0, 0}, {1, 0}, {1, 1}})}},
      {"a string going on where the last ended",
       {{5, {{0, 0}, {1, 0}}}, {5, {{1, 0}, {2, 0}}}},
       0,
       {C({{0, 0}, {1, 0}, {2, 0}})}},
      {"a string starting where the last started", {{5, {{0, 0}, {1, 0}}}, {5, {{0, 0}, {0, 1}}}}, 0,
       {C({{0, 0}, {0, 1}}), C({{0, 0}, {1, 0}})}},
      {"another line number", {{5, {{0, 0}, {1, 0}}}, {6, {{1, 0}, {2, 0}}}}, 0,
       {C({{0, 0}, {1, 0}}), C({{1, 0}, {2, 0}})}},
      {"single lines", {{5, {{0, 0}, {1, 0}, {1, 1}}}}, 1, {C({{0, 0}, {1, 0}}), C({{1, 0}, {1, 1}})}},
  };
  for (const Case& k : cases) {
    TearDown();
    SetUp();
    p.cur.singleLine = k.singleLine;
    Begin();
    for (const String& s : k.strings) Signal(7, s.line, s.points);
    EXPECT_EQ(Lines(true), k.chains) << k.name << "\n" << Plot();
  }
}

TEST_F(HpLines, ANetPenOverridesTheBaseSizePenOfSignalLinesButNotOfPartLines) {
  LinePen(5, 5);
  NetPens({{7, 3, 0}});
  Signal(7, 5, {{0, 0}, {1, 0}});
  ShapeRecords(1, 40, {LineRecMm(5, 0, 0, 0, 1)});  // shape lines have no net
  Part(40, 10, 0);
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  const std::string plot = Plot();
  // A plotter unit is 0.025 mm, so 1 mm is 40 units: the signal ends at PA40,0 and the part's
  // line, placed at x = 10, at (10,1) mm or PA400,40.
  const size_t pen3 = plot.find("SP3;"), signal = plot.find("PA40,0;"), pen5 = plot.find("SP5;"),
               part = plot.find("PA400,40;");
  // npos is the greatest size_t, so once the last position is known to be found, the rising order
  // below fails if one of the others is missing.
  ASSERT_NE(part, std::string::npos) << plot;
  EXPECT_LT(pen3, signal) << plot;
  EXPECT_LT(signal, pen5) << plot;
  EXPECT_LT(pen5, part) << plot;
  // Pen 0 puts the pen away before each new pen is taken.
  EXPECT_EQ(hp_test::ReadHpgl(plot).pens, (std::vector<int>{0, 3, 0, 5}));
}

TEST_F(HpLines, SignalLinesWarnOncePerLineNumberAndANetPenWithoutDcodeByItsBaseSize) {
  LineRow(7)->aptNo = 10;
  LinePen(5, 0);                   // base size 8: no pen
  p.sizeTbl->rows[9].dcode = 0;   // line 6
  p.sizeTbl->rows[10].dcode = 0;  // line 7
  NetPens({{10, 4, 0}});
  Signal(7, 5, {{0, 0}, {1, 0}, {2, 0}});
  Signal(8, 5, {{0, 1}, {1, 1}});
  Signal(9, 6, {{0, 2}, {1, 2}, {2, 2}});
  Signal(10, 7, {{0, 3}, {1, 3}, {2, 3}});
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  const std::string sum = Summary();
  for (const char* line : {"ライン[5]番(基準サイズ[8]番)はペン番号未設定の為、ＨＰ出力しませんでした。[信号ライン]\r\n",
                           "ライン[6]番(基準サイズ[9]番)はＤコード未設定の為、ＧＢ作成では出力しません。[信号ライン]\r\n",
                           "基準サイズ[10]番はＤコード未設定の為、ＧＢ作成では出力しません。[信号ライン]\r\n"}) {
    const size_t at = sum.find(line);
    EXPECT_NE(at, std::string::npos) << line << "\n" << sum;
    // The search goes on one character past the first hit, so a second copy of the same line would
    // be found.
    EXPECT_EQ(sum.find(line, at + 1), std::string::npos) << line << "\n" << sum;
  }
  // Compared as a whole, so no other warning flag may be set.
  EXPECT_EQ(run.gbWarn, 0x1 | 0x10);
  // The lines without D-code are plotted, those without pen not.
  std::vector<PenChain> drawn = PlotChains();
  std::sort(drawn.begin(), drawn.end(), [](const PenChain& a, const PenChain& b) { return a.points < b.points; });
  EXPECT_EQ(drawn, (std::vector<PenChain>{C({{0, 2}, {1, 2}, {2, 2}}), C({{0, 3}, {1, 3}, {2, 3}})}));
}

TEST_F(HpLines, AnEntryOfAnotherPenBetweenDoesNotBreakASignalChain) {
  LinePen(6, 2);
  Signal(7, 5, {{0, 0}, {1, 0}});
  Signal(7, 6, {{5, 5}, {6, 5}});
  // Starts at (1,0), where the first string ended, although a string of pen 2 was added between
  // the two.
  Signal(7, 5, {{1, 0}, {2, 0}});
  EXPECT_EQ(Lines(true), (std::vector<PenChain>{C({{0, 0}, {1, 0}, {2, 0}}), C({{5, 5}, {6, 5}})})) << Plot();
  // Each pen is taken once, with its strokes drawn together, rather than changed back and forth in
  // the order of the strings.
  EXPECT_EQ(hp_test::ReadHpgl(Plot()).pens, (std::vector<int>{0, 1, 0, 2}));
}

TEST_F(HpLines, EveryKindOfLineReadsBackInHp2xx) {
  SwapLevels12();
  // The design is not set up anew for the second format, so its lines are added to those already
  // there; the signal goes to net 7 first and to net 8 then.
  for (const int16_t format : {0, 1}) {
    p.cur.format = format;
    LinePen(6, 2, 1);  // wide
    Begin();
    FigLine(1, 5, 0, 0, 1, 0);
    FigLine(1, 6, 1, 0, 1, 1);
    // Records of level 2 reach the plotted level through the mirrored part and the swapped levels.
    ShapeRecords(2, 41, {LineRecMm(6, 0, 0, 2, 0), LineRecMm(6, 2, 0, 2, 2)});
    Part(41, 10, 0, kPlaceMirrorX);
    Signal(7 + format, 6, {{0, 5}, {3, 5}, {3, 8}});
    ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
    // This check by the test's own reader comes before the hp2xx step and so has run whatever that
    // step does.
    EXPECT_EQ(hp_test::ReadHpgl(Plot()).unknown, std::vector<std::string>{});
    std::string complaints;
    HP_SKIP_WITHOUT_HP2XX(hp_test::Hp2xxComplaints(Native("B1.H01"), &complaints));
    EXPECT_EQ(complaints, "") << format;
  }
}

}  // namespace
