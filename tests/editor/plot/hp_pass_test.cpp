// The plot element passes: pens of the figure lines on the file's levels,
// their warnings in the summary and the pen selections in the plot file.
#include "editor/plot/hp_pass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/line_table.h"
#include "editor/plot/hp_param.h"
#include "editor/plot/hp_run.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/plot/hp_fixture.h"

namespace {

using hp_test::ReadFile;

struct HpPass : tables2_test::DesignTables {
  PlotParam p{};
  PlotCountTbl counts;
  HpRunState run;  // the run's state, as a run hands it to its passes

  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    ENGENV_SetWorkStore(store);
    tolva::test::MsgBoxScript::AllowAll();
    std::strcpy(p.boardName, "B1");
    std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sB1.hps", Folder().c_str());
    HpSetDefaults(&p.cur, 1);
    p.sets = HpSetsNew(&p.cur);
    HpFileNamesInit(p.files, Folder().c_str(), "B1");
    std::snprintf(run.outSummaryPath, sizeof run.outSummaryPath, "%s", p.summaryPath);
    std::remove(Native("B1.hps").c_str());
    ASSERT_EQ(HpFileBegin(run, &p, &counts), 1);
    // Base sizes 1..8: size k draws with pen k, D-code 10; the tests change
    // rows as they need.
    const size_t bytes = sizeof(PlotSizeTbl) + 8 * sizeof(PlotSizeRow);
    p.sizeTbl = static_cast<PlotSizeTbl*>(MemAlloc(nullptr, bytes, nullptr));
    std::memset(p.sizeTbl, 0, bytes);
    p.sizeTbl->count = 8;
    for (int k = 1; k <= 8; ++k) p.sizeTbl->rows[k] = hp_test::Size(k, 20000, 10, k);
  }
  void TearDown() override {
    HpParamFree(&p);
    ENGENV_SetWorkStore(nullptr);
    DesignTables::TearDown();
  }
  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string Native(const std::string& name) { return tolva::test::TempDir() + name; }
  // A figure line of line number 'line' on the level; its base size is the
  // line table's.
  int32_t Line(int16_t level, int32_t line, int32_t net = -1) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, line, net, net, -1, 0, 0, 100000, 0);
    EXPECT_NE(PDL_InsertNewData(level, &r, nullptr), nullptr);
    return TLL_Get_AptNo(DDM_Open_LineLineTable(ctx), line);
  }
  std::string Plot() { return ReadFile(Native("B1.H01")); }
  // The file's start and pen selections, its strokes left out.
  std::string Selections() {
    std::string flat;
    for (const char c : Plot())
      if (c != '\r' && c != '\n') flat += c;
    std::string out;
    const std::regex selection("CT0;|PA0,0;SP0;SP[0-9]+;");
    for (auto it = std::sregex_iterator(flat.begin(), flat.end(), selection); it != std::sregex_iterator(); ++it)
      out += it->str();
    return out;
  }
  std::string Summary() { return plat::FromSjis(ReadFile(Native("B1.hps"))); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
  }
};

TEST_F(HpPass, WithoutLevelsEveryPassOpensAndClosesTheFileOnly) {
  Line(1, 1);
  for (auto pass : {HpOutPlanes, HpOutLines, HpOutArcs, HpOutTexts}) EXPECT_EQ(pass(run, &p, &counts), 1);
  EXPECT_EQ(Plot(), "CT0;");
  EXPECT_EQ(run.gbWarn, 0);
}

TEST_F(HpPass, PensAreSelectedInAscendingOrderOncePerChange) {
  p.files[0].levels[0] = 1;
  const int32_t s1 = Line(1, 1), s2 = Line(1, 2);
  ASSERT_GT(s1, 0);
  ASSERT_GT(s2, 0);
  p.sizeTbl->rows[s1].linePen = 3;
  p.sizeTbl->rows[s2].linePen = 1;
  Line(1, 1);  // pen 3 again
  run.hpPen = 1;  // the pass before ended with pen 1
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  EXPECT_EQ(Selections(), "CT0;PA0,0;SP0;SP3;");
  ASSERT_EQ(HpOutArcs(run, &p, &counts), 1);  // no arcs: nothing more
  run.hpPen = 0;
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  EXPECT_EQ(Selections(), "CT0;PA0,0;SP0;SP3;PA0,0;SP0;SP1;PA0,0;SP0;SP3;");
}

TEST_F(HpPass, PenAndDcodeWarningsComeOncePerLineNumber) {
  p.files[0].levels[0] = 2;
  const int32_t s1 = Line(2, 1);
  Line(2, 1);
  const int32_t s2 = Line(2, 2);
  const int32_t s3 = Line(2, 3);
  Line(2, 3);
  ASSERT_NE(s1, s2);
  p.sizeTbl->rows[s1].linePen = 0;
  p.sizeTbl->rows[s2].linePen = 0;
  p.sizeTbl->rows[s3].dcode = 0;
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  const std::string sum = Summary();
  EXPECT_EQ(Count(sum, "はペン番号未設定の為、ＨＰ出力しませんでした。[ライン]\r\n"), 2) << sum;
  char dcode[200];
  std::snprintf(dcode, sizeof dcode, "ライン[3]番(基準サイズ[%d]番)はＤコード未設定の為、ＧＢ作成では出力しません。[ライン]\r\n", s3);
  EXPECT_EQ(Count(sum, dcode), 1) << sum;
  EXPECT_EQ(run.gbWarn, 0x1 | 0x10);
  // The line without D-code is still plotted.
  EXPECT_NE(Plot().find("SP" + std::to_string(p.sizeTbl->rows[s3].linePen) + ";"), std::string::npos);
}

TEST_F(HpPass, ANetPenOverridesTheBaseSizePen) {
  p.files[0].levels[0] = 1;
  const int32_t s = Line(1, 1, 7);
  p.sizeTbl->rows[s].linePen = 5;
  p.cur.netPen = 1;
  p.netPens[0] = HpNetListNew(1);
  p.netPens[0]->count = 1;
  p.netPens[0]->entries[1] = {7, "N7", 3, 0};
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  EXPECT_EQ(Selections(), "CT0;PA0,0;SP0;SP3;");
  // Without the setting the base size's pen holds.
  p.cur.netPen = 0;
  run.hpPen = 0;
  ASSERT_EQ(HpOutLines(run, &p, &counts), 1);
  EXPECT_EQ(Selections(), "CT0;PA0,0;SP0;SP3;PA0,0;SP0;SP5;");
}

}  // namespace
