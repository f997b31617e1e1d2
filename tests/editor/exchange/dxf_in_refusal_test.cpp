// DXF files the input does not read in, and says so: blocks of blocks that
// would draw a million lines, more figures than the design's store holds,
// line ends written as CR CR LF, a file cut short, a file without entities.
// Each leaves the design as it was, logs why, and shows one box; a second
// such file in the same run is only logged.
#include <gtest/gtest.h>

#include "tests/editor/exchange/dxf_in_fixture.h"

namespace {

using namespace dxf_test;
using tolva::test::MsgBoxScript;

struct DxfRefusal : DxfDesign {
  // A figure the design had before the file was read.
  void Had() {
    QNFigRec had{};
    PDL_MakeNewQNLine(1297, &had, 1, -1, -1, -1, 5, 6, 7, 8);
    DataPH* page = nullptr;
    ASSERT_NE(PDL_InsertNewData(kLevel, &had, &page), nullptr);
  }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : MsgBoxScript::Shown()) out.push_back(b.caption + ":" + b.text);
    return out;
  }
};

TEST_F(DxfRefusal, AFileThatCannotBeReadInWholeChangesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    std::string dxf;
    const char* why;
  };
  const std::string line = "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
  const Case cases[] = {
      {"blocks of blocks", FixtureFile("nested_inserts.dxf"), "ブロックの挿入が多すぎます"},
      {"a million lines for a 32 MB store", FixtureFile("million_lines.dxf"), "図形が多すぎて作業ファイルに入りません"},
      {"CR CR LF line ends", FixtureFile("cr_cr_lf.dxf"), "改行コードが正しくありません"},
      {"cut inside the entities", FixtureFile("cut_in_entities.dxf"), "ファイルが途中で終わっています"},
      {"cut inside a polyline", "0\nSECTION\n2\nENTITIES\n" + line + "0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n",
       "ファイルが途中で終わっています"},
      {"no entities", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", "ENTITIESセクションがありません"},
      {"a block inserting itself",
       "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nS\n10\n0\n20\n0\n" + line + "0\nINSERT\n2\nS\n10\n0\n20\n0\n" +
           "0\nENDBLK\n0\nENDSEC\n" + Entities(line + "0\nINSERT\n2\nS\n10\n0\n20\n0\n0\n"),
       "BlockNestError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Had();
    EXPECT_EQ(ReadLoaded(c.dxf), 0);
    EXPECT_EQ(Segs(Figures()), (std::vector<Seg>{{1297, 5, 6, 7, 8}}));
    EXPECT_TRUE(Texts().empty());
    EXPECT_NE(LogText().find(std::string("★このファイルは読み込めません（") + c.why), std::string::npos) << LogText();
    EXPECT_EQ(DxfInRun().skipped, 1);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_NE(Boxes()[0].find(c.why), std::string::npos) << Boxes()[0];
    TearDown();
  }
  SetUp();
}

// The first pass changes no table either: a polyline width that would add a
// line-table row adds none when the file is refused.
TEST_F(DxfRefusal, ARefusedFileAddsNoLineTableRow) {
  Read("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n2\n70\n0\n43\n0.37\n10\n0\n20\n0\n10\n5\n20\n0\n0\nLINE\n10\n");
  EXPECT_TRUE(Figures().empty());
  EXPECT_EQ(DxfInRun().lineTableUpdated, 0);
  EXPECT_EQ(LogText().find("ライン番号更新"), std::string::npos) << LogText();
}

// A run shows one box however many of its files are refused; the log names
// each.
TEST_F(DxfRefusal, ASecondRefusedFileOfTheRunIsOnlyLogged) {
  ReadLoaded(FixtureFile("cr_cr_lf.dxf"));
  ReadLoaded(FixtureFile("nested_inserts.dxf"));
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_NE(LogText().find("改行コードが正しくありません"), std::string::npos) << LogText();
  EXPECT_NE(LogText().find("ブロックの挿入が多すぎます"), std::string::npos) << LogText();
}

}  // namespace
