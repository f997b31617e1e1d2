// The VIA and pin pass of a plot file: which figure VIAs, pins and signal
// VIAs are plotted with which pen and size, the summary lines about pens,
// D-codes, dummy VIAs and pads on one point, and the plot file on every path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "tests/editor/plot/hp_via_fixture.h"

namespace {

using hp_test::kMm;
using hp_test::ReadHpgl;
using hp_test::U;

struct HpVias : hp_test::HpViaFixture {
  void SetUp() override {
    HpViaFixture::SetUp();
    Pad(5, 1, 7);  // VIA 5: base size 7, pen 8 on level 1
    Pad(6, 1, 9);  // VIA 6: base size 9, pen 2
  }
  // The files the process holds open.
  static int OpenFiles() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  }
};

TEST_F(HpVias, AViaLevelOfZeroWritesNothingAndTheSummaryHasNoViaTable) {
  FigVia(1 * kMm, 2 * kMm, 5);
  for (const int16_t viaLevel : {0, 1}) {
    p.files[0].viaLevel = viaLevel;
    std::remove(Native("B1.hps").c_str());
    counts.entries.clear();
    ASSERT_EQ(HpFileBegin(run, &p, &counts), 1);
    ASSERT_EQ(Run(), 1);
    ASSERT_EQ(HpFileEnd(run, &p, &counts), 1);
    const bool table = Summary().find("[ＶＩＡデータ出力個数]") != std::string::npos;
    if (viaLevel == 0) {
      EXPECT_EQ(Plot(), "CT0;PA0,0;SP0;");
      EXPECT_FALSE(table) << Summary();
    } else {
      EXPECT_EQ(Plot(), "CT0;PA0,0;SP0;SP8;PA50,80;PD;AA40,80,360.00,5;PU;PA0,0;SP0;");
      EXPECT_TRUE(table) << Summary();
    }
  }
}

// Pads on one point: one of a VIA number is plotted and the others counted
// in one line; pads of two numbers are both plotted and their pair reported.
// The scan covers every pad of equal x, before the middle of the list too.
TEST_F(HpVias, PadsOnOnePointArePlottedOnceForEachViaNumber) {
  struct Case {
    const char* what;
    std::vector<std::array<int32_t, 3>> vias;  // VIA number, x, y in mm
    int16_t check;
    int circles;
    std::vector<std::string> lines;
  } cases[] = {
      {"one number", {{5, 1, 2}, {5, 1, 2}}, 1, 1,
       {"ﾜｰﾆﾝｸﾞ:( 1.000000, 2.000000 )にVIA[5]が[2]個重なっています。＜1個のみ出力＞ "}},
      {"two numbers", {{5, 1, 2}, {6, 1, 2}}, 1, 2,
       {"ﾜｰﾆﾝｸﾞ:( 1.000000, 2.000000 )にVIA[6]とVIA[5]が重なっています。＜両方出力＞ "}},
      {"before the middle", {{5, 1, 1}, {5, 1, 1}, {5, 1, 5}, {5, 2, 0}, {5, 3, 0}, {5, 4, 0}}, 1, 5,
       {"ﾜｰﾆﾝｸﾞ:( 1.000000, 1.000000 )にVIA[5]が[2]個重なっています。＜1個のみ出力＞ "}},
      {"three at once", {{5, 3, 0}, {5, 1, 0}, {5, 3, 0}, {5, 3, 0}}, 1, 2,
       {"ﾜｰﾆﾝｸﾞ:( 3.000000, 0.000000 )にVIA[5]が[3]個重なっています。＜1個のみ出力＞ "}},
      {"check off", {{5, 1, 2}, {5, 1, 2}, {6, 1, 2}}, 0, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    p.cur.viaOverlapCheck = c.check;
    for (const auto& v : c.vias) FigVia(v[1] * kMm, v[2] * kMm, v[0]);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(int(Centres().size()), c.circles) << Plot();
    const std::string sum = Summary();
    for (const std::string& line : c.lines) EXPECT_EQ(Count(sum, line + "\r\n"), 1) << sum;
    EXPECT_EQ(Count(sum, "ﾜｰﾆﾝｸﾞ"), int(c.lines.size())) << sum;
    EXPECT_EQ(run.gbWarn & 4, c.lines.empty() ? 0 : 4);
    int32_t counted = 0;
    for (const HpCountEntry& e : counts.entries) counted += e.count;
    EXPECT_EQ(counted, c.circles) << "the count table holds the plotted pads";
  }
}

TEST_F(HpVias, ASignalViaOnAFigureViaOfItsNumberIsPlottedOnce) {
  FigVia(1 * kMm, 2 * kMm, 5);
  SigVia(3, 5, 1 * kMm, 2 * kMm);
  SigVia(3, 6, 4 * kMm, 2 * kMm);
  ASSERT_EQ(Run(), 1);
  const auto centres = Centres();
  ASSERT_EQ(centres.size(), 2u) << Plot();
  EXPECT_EQ(Count(Summary(), "にVIA[5]が[2]個重なっています。"), 1) << Summary();
  // Pens 2 (VIA 6) and 8 (VIA 5) in ascending order.
  EXPECT_EQ(ReadHpgl(Plot()).pens, (std::vector<int>{0, 2, 0, 8}));
}

// A base size without D-code is plotted and reported once per VIA number for
// each source; a missing pen and a dummy VIA leave the VIA out, reported once.
TEST_F(HpVias, LeftOutAndGerberLessViasAreReportedOncePerNumberAndSource) {
  SizeRow(7).dcode = 0;
  Pad(1100, 1, 10), Pad(1101, 1, 8);
  p.viaTbl->rows[1100].setMode = 0x400;  // a dummy above 1023
  SizeRow(8).flashPen = 0;
  SizeRow(8).flags = 1;  // a size for flashes without its pen
  for (int i = 0; i < 2; ++i) {
    FigVia(i * kMm, 0, 5), FigVia(i * kMm, 1 * kMm, 1100), FigVia(i * kMm, 2 * kMm, 1101);
    SigVia(3, 5, i * kMm, 3 * kMm), SigVia(3, 1100, i * kMm, 4 * kMm), SigVia(3, 1101, i * kMm, 5 * kMm);
  }
  Part(1, 0, 0, 0, {{5, 0, 6 * kMm}, {5, kMm, 6 * kMm}, {1100, 0, 7 * kMm}, {1101, 0, 8 * kMm}});
  Part(1, 0, 0, 0, {{1100, kMm, 7 * kMm}, {1101, kMm, 8 * kMm}});
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Centres().size(), 6u) << "VIA 5 of the three sources, twice each";
  const std::string sum = Summary();
  EXPECT_EQ(Count(sum, "ＶＩＡ[5]番(基準サイズ[7]番)はＤコード未設定の為、ＧＢ作成では出力"), 3) << sum;
  for (const char* tag : {"[ＶＩＡ]", "[部品ピン]", "[信号ＶＩＡ]"}) {
    const std::string t = tag;
    EXPECT_EQ(Count(sum, "ＶＩＡ[1100]番(基準サイズ[10]番)はダミーＶＩＡの為、ＨＰ出力しませんでした。" + t + "\r\n"), 1)
        << sum;
  }
  EXPECT_EQ(Count(sum, "ＶＩＡ[1101]番(基準サイズ[8]番)はペン番号未設定の為、ＨＰ出力しませんでした。[ＶＩＡ]\r\n"), 1);
  EXPECT_EQ(Count(sum, "ＶＩＡ[1101](基準サイズ[8]番)はペン番号未設定の為、ＨＰ出力しませんでした。[部品ピン]\r\n"), 1);
  EXPECT_EQ(Count(sum, "ＶＩＡ[1101]番(基準サイズ[8]番)はペン番号未設定の為、ＨＰ出力しませんでした。[信号ＶＩＡ]\r\n"), 1);
  EXPECT_EQ(Count(sum, "ＧＢ作成では出力されません。[ＶＩＡ]\r\n"), 1);
  EXPECT_EQ(Count(sum, "ＧＢ作成では出力されません。[部品ピン]\r\n"), 1);
  EXPECT_EQ(Count(sum, "ＧＢ作成では出力しません。[信号ＶＩＡ]\r\n"), 1);
  EXPECT_EQ(run.gbWarn, 0x1 | 0x8 | 0x10);
}

// A pin of a mirrored part takes the pad of the swap level below VIA number
// 1024 and the pad of the VIA level itself from 1024 up.
TEST_F(HpVias, PinsOfAMirroredPartBelow1024TakeTheSwapLevel) {
  struct Case {
    uint32_t placement;
    std::vector<int> pens;
  } cases[] = {{kPlaceMirrorX, {0, 5, 0, 6}}, {0, {0, 4, 0, 6}}};
  for (const Case& c : cases) {
    Fresh();
    p.levelTbl->rows[1].swapLevel = 2;
    Pad(5, 1, 11), Pad(5, 2, 12);        // pens 4 and 5
    Pad(1200, 1, 13), Pad(1200, 2, 14);  // pens 6 and 7
    Part(1, 0, 0, c.placement, {{5, 0, 0}, {1200, kMm, 0}});
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(ReadHpgl(Plot()).pens, c.pens) << Plot();
  }
}

TEST_F(HpVias, AViaLevelThatIsNoViaLayerIsReportedWithALineFeed) {
  int16_t level = 0;
  for (int16_t k = 1; k <= p.levelTbl->count && level == 0; ++k)
    if (LayerIdx(k) == 0) level = k;
  ASSERT_NE(level, 0);
  p.files[0].viaLevel = level;
  FigVia(1 * kMm, 2 * kMm, 5);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Summary(), "ＶＩＡ出力レベル[" + std::to_string(level) + "]番はＶＩＡレイヤーではありません。ＶＩＡ出力しません。[ＶＩＡ]\n");
  EXPECT_EQ(run.gbWarn, 0x200);
  EXPECT_EQ(Plot(), "CT0;");
}

// A summary line that cannot be written ends the pass with the plot file
// closed, whether it fails before the file is opened or while it is written.
TEST_F(HpVias, TheFileIsClosedWhenTheSummaryCannotBeWritten) {
  struct Case {
    const char* what;
    int32_t pen;
  } cases[] = {{"pen warning before the file", 0}, {"overlap line while writing", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SizeRow(7).flashPen = c.pen;
    FigVia(1 * kMm, 2 * kMm, 5), FigVia(1 * kMm, 2 * kMm, 5);
    std::snprintf(run.outSummaryPath, sizeof run.outSummaryPath, "%s", (Folder() + "no\\such\\B1.hps").c_str());
    const int before = OpenFiles();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(OpenFiles(), before);
  }
}

TEST_F(HpVias, AMarkAbove93AndAPadBelowFiveUnitsAreCountedLikeTheOthers) {
  Pad(13, 1, 11), Pad(14, 1, 12);
  SizeRow(11).mark = 94;  // pen 4
  SizeRow(12).outX = 8;   // pen 5, half size 4 units
  FigVia(0, 0, 13), FigVia(1 * kMm, 0, 14);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "PA0,0;SP0;SP4;PA0,0;SP0;SP5;PA56,16;PD;PA24,-16;PU;PA24,16;PD;PA56,-16;PU;");
  ASSERT_EQ(counts.entries.size(), 2u);
  EXPECT_EQ(counts.entries[0].sizeNo, 11);
  EXPECT_EQ(counts.entries[0].count, 1);
  EXPECT_EQ(counts.entries[1].sizeNo, 12);
  EXPECT_EQ(counts.entries[1].count, 1);
}

// A design of every pad kind read back by the test's reader and by hp2xx in
// both formats and record modes: the arcs of the round pads and thermals are
// centred where the design has them.
TEST_F(HpVias, EveryPlotFileReadsBackWithItsPadsWhereTheDesignHasThem) {
  Pad(13, 1, 11), Pad(14, 1, 12), Pad(15, 1, 13), Pad(16, 1, 14);
  SizeRow(9).outY = 40 * U, SizeRow(9).shape = 1;  // VIA 6: a rectangle
  PenRow(11).mark = 12;                             // VIA 13: a mark
  SizeRow(12).shape = 4;                            // VIA 14: a thin round thermal
  SizeRow(13).shape = 7;                            // VIA 15: a square thermal
  SizeRow(14).shape = 6, SizeRow(14).inX = 10 * U;  // VIA 16: a wide round thermal
  Set().thermalShape = 1;
  constexpr int32_t kPu = kMm / U;  // plotter units of a millimetre
  std::set<std::pair<double, double>> round;
  const int32_t vias[] = {5, 6, 13, 14, 15, 16};
  for (int i = 0; i < 42; ++i) {
    const int32_t via = vias[i % 6], x = i, y = i % 4;
    FigVia(x * kMm, y * kMm, via);
    if (via == 5 || via == 14 || via == 16) round.insert({x * kPu, y * kPu});
  }
  SigVia(3, 5, 50 * kMm, 0);
  Part(1, 0, 0, 0, {{14, 60 * kMm, 0}});
  PutText(kKindTexts, 1, 0, Text(")5(", 70 * kMm, 2 * kMm));
  for (const auto& [x, y] : {std::pair{50, 0}, {60, 0}, {70, 2}}) round.insert({x * kPu, y * kPu});
  // Fixed records with line ends cut commands anywhere, which hp2xx does not
  // read: fixed records are checked without line ends.
  for (const int16_t format : {0, 1})
    for (const int16_t record : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "format " << format << " records " << record);
      Set().format = format, Set().recordMode = record, Set().lineEnd = record;
      ASSERT_EQ(HpFileBegin(run, &p, &counts), 1);
      ASSERT_EQ(Run(), 1);
      int32_t counted = 0;
      for (const HpCountEntry& e : counts.entries) counted += e.count;
      EXPECT_EQ(counted, 45);
      ASSERT_EQ(HpFileEnd(run, &p, &counts), 1);
      const hp_test::Hpgl h = ReadHpgl(Plot());
      EXPECT_TRUE(h.unknown.empty());
      std::set<std::pair<double, double>> centres;
      for (const std::string& c : h.commands)
        if (c.rfind("AA", 0) == 0) {
          const std::vector<double> n = hp_test::Numbers(c.substr(2));
          if (std::fabs(n[2]) != 180) centres.insert({n[0], n[1]});  // not the caps of a wide arc
        }
      EXPECT_EQ(centres, round);
      std::string complaints;
      HP_SKIP_WITHOUT_HP2XX(hp_test::Hp2xxComplaints(Native("B1.H01"), &complaints));
      EXPECT_EQ(complaints, "");
    }
}

}  // namespace
