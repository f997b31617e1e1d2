// The hatched-fill pass on the small routed board: fills of given nets,
// pins and lines under their hatching, the section it appends to the
// report, and its recorder at the error array's limit.
#include "editor/drc/drc_hatch_pass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "core/db/pages/drc_param.h"
#include "core/db/parts/part_pages.h"
#include "core/db/planes/plane_page.h"
#include "core/nets/sig_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/base/progress/progress.h"
#include "core/tables/system_table.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_records.h"
#include "editor/shell/engine_env.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

constexpr const char* kSectionStart =
    "\n@h----------------　ハッチングＤＲＣエラー（開始）　------------------------------------------\n";

// The runs append to one report file, which the tests read back: Run gives the number of lines,
// and Section cuts out the hatching part. Lines need both an error level and a marker line, so
// SetUp gives both.
struct HatchPass : drc_test::ConvBoard {
  std::string report;

  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13, t.tm_min = 4, t.tm_sec = 5;
    // The clock stands still, so that two runs over the same design can be compared as whole
    // reports.
    plat::FixClock(t);
    report = tolva::test::TempDir() + "hatch.drc";
    // The pass appends, and Section takes the first section it finds, so a report left behind
    // would be read in place of the new one.
    std::remove(report.c_str());
    DRCParam* p = board.Param();
    std::memset(p->outputs, 0, sizeof p->outputs);
    std::strcpy(p->outputs[kDrcOutErrors].path, plat::WindowsPath(report).c_str());
    p->flags = kDrcCommonLevel;
    p->commonErrorLevel = 3;
    p->errorLine = 1;
    p->errorMax = 1000;
    // The board's rule has no fill-fill or fill-pin clearance.
    board.SetClearance(1, 48, 48, rt_board::kClearance);
    board.SetClearance(1, 48, 17, rt_board::kClearance);
  }
  void TearDown() override {
    plat::ReleaseClock();
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }

  // A rectangular fill whose page carries the net.
  DataPH* NetFill(int16_t level, int32_t net, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DataPH* f = board.AddFill(level, net, x1, y1, x2, y2);
    static_cast<PzbRec*>(DAM_GetPageData(f))[0].head.phNet = net;
    return f;
  }
  // A square fill of the shape on the level from its origin, of pin 1.
  void ShapeFill(DataPH* shape, int16_t level, int16_t pin, int32_t w, int32_t h) {
    DataPH* plane = PDP_AllocNewDataArea_ShpPln2(level, 0, shape->key[3].value, 6);
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(plane));
    r[0].head = MakePzbHead(kPzbOutlineHead, 1, 5, 0);
    r[0].head.pinNo = pin;
    // The origin is there twice: record 1 is a plain point, record 2 the start point, and the
    // other three records run round the rectangle. With the head that makes the six records asked
    // for above.
    const FmtXY pts[] = {{0, 0}, {0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 5; ++i) {
      r[i + 1].pt = PzbPoint{};
      r[i + 1].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
      r[i + 1].pt.lineNo = 1;
      r[i + 1].pt.x = pts[i].x;
      r[i + 1].pt.y = pts[i].y;
    }
    plane->cnt = 6;
  }
  int32_t Run() {
    int32_t total = -1;
    EXPECT_EQ(DrcHatch_Run(nullptr, board.Param(), &total, nullptr, nullptr), 1);
    return total;
  }
  std::string Report() const { return plat::FromSjis(tolva::test::ReadFileBytes(report)); }
  // The hatching section: from its "@h" line to the pass's last phase line.
  std::string Section() const {
    // A report without a section gives an empty string. If only the closing phase line is absent,
    // the length npos - at still reaches past the end, and substr takes the rest of the report.
    const std::string r = Report();
    const size_t at = r.find("\n@h");
    if (at == std::string::npos) return {};
    return r.substr(at, r.find("[ハッチングＤＲＣ終了]", at) - at);
  }
};

// Lines and markers are counted apart: each finding is one line but two markers, so two findings
// close as 2 and 4.
std::string SectionEnd(int32_t lines, int32_t markers) {
  char end[200];
  std::snprintf(end, sizeof end, "------------------　ハッチングＤＲＣエラー（終了）　合計 %5d(%5d) 件  ---------------------------\n",
                lines, markers);
  return end + std::string("\n@he") + std::string(77, '*') + "\n";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The two fills overlap from x 500000 to 1000000, so the nets alone decide. Net 0 conflicts even
// with itself, while -1 with -1 does not.
TEST_F(HatchPass, FillsOfOneNetNeverConflictUnlessTheNetIsZero) {
  struct Case {
    int32_t netA, netB;
    bool conflicts;
  } cases[] = {{5, 5, false}, {5, 6, true}, {0, 0, true}, {0, 5, true}, {-1, -1, false}};
  for (const Case& c : cases) {
    std::remove(report.c_str());
    DataPH* a = NetFill(1, c.netA, 0, 0, 1000000, 1000000);
    DataPH* b = NetFill(1, c.netB, 500000, 0, 1500000, 1000000);
    const int32_t total = Run();
    const std::string section = Section();
    EXPECT_EQ(total > 0, c.conflicts) << c.netA << "/" << c.netB;
    EXPECT_EQ(Count(section, "ハッチングラインとハッチングラインが"), static_cast<size_t>(total)) << c.netA;
    // The board lives through all cases, so the fills are marked deleted; otherwise the next case
    // would also find conflicts between its own fills and these.
    a->status |= kPlanePageDeleted;
    b->status |= kPlanePageDeleted;
  }
}

TEST_F(HatchPass, AHatchLineOverAPinOfAnotherNetIsAConflictNotAConnection) {
  NetFill(1, 5, 0, 0, 1000000, 1000000);
  Place(NewShape({{"1", 1, 1, 0, 0}}), 200000, 500000);
  Pin(0).phNet = 7;
  const int32_t total = Run();
  ASSERT_GT(total, 0);
  const std::string section = Section();
  EXPECT_EQ(section.substr(0, section.find('\n', 2) + 1), kSectionStart);
  EXPECT_NE(section.find("\n    1 [U1]の[1]ﾋﾟﾝとハッチングラインがﾚﾍﾞﾙ1でクロス;;C250000,500000,250000,500000\n"),
            std::string::npos)
      << section;
  EXPECT_EQ(Count(section, "[U1]の[1]ﾋﾟﾝとハッチングラインが"), static_cast<size_t>(total));
  EXPECT_NE(section.find(SectionEnd(total, 2 * total)), std::string::npos) << "two markers a line";

  std::remove(report.c_str());
  Pin(0).phNet = 5;
  EXPECT_EQ(Run(), 0) << "the pin on the fill's own net";
}

TEST_F(HatchPass, APairingWithoutAClearanceFindsNothing) {
  NetFill(1, 5, 0, 0, 1000000, 1000000);
  NetFill(1, 6, 500000, 0, 1500000, 1000000);
  board.AddFigureLine(1, 100000, 300000, 900000, 300000, 9);
  // The fills overlap as in the conflicting cases above; clearing rule 1 takes away the clearances
  // SetUp gave, and a pair without one is not reported, though the section is still written with
  // zeros.
  board.ClearRule(1);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Section(), kSectionStart + SectionEnd(0, 0));
}

TEST_F(HatchPass, WithoutALevelClearanceOnlyTheNetRulesOptionChecksByTheNetsRule) {
  NetFill(1, 5, 0, 0, 1000000, 1000000);
  Place(NewShape({{"1", 1, 1, 0, 0}}), 200000, 500000);
  Pin(0).phNet = Pin(0).lgNet = 7;
  NetGrpData* grp = DDM_NetGrpCreate(ctx, 7, "N7", "", 0);
  ASSERT_NE(grp, nullptr);
  // The pin's net points to rule 2, which gets a fill-pin clearance below while rule 1 loses its
  // own.
  grp->ruleNo = 2;
  DDM_PCBInf_AddNetPage(ctx, grp);
  board.ClearRule(1);
  board.SetClearance(2, 48, 17, rt_board::kClearance);
  EXPECT_EQ(Run(), 0) << "net rules off";
  std::remove(report.c_str());
  board.Param()->flags |= kDrcNetRulesFirst;
  EXPECT_GT(Run(), 0) << "the pin's net rule gives the pair its clearance";
  EXPECT_NE(Section().find("[U1]の[1]ﾋﾟﾝとハッチングラインが"), std::string::npos);
}

TEST_F(HatchPass, NoErrorLevelOrNoMarkerLineStopsTheLinesButClosesTheSection) {
  NetFill(1, 5, 0, 0, 1000000, 1000000);
  NetFill(1, 6, 500000, 0, 1500000, 1000000);
  // Each case spoils one value and keeps the other good, so either one alone is enough to stop the
  // lines.
  struct Case {
    const char* what;
    int16_t level;
    int32_t line;
  } cases[] = {{"error level 0", 0, 1}, {"marker line 0", 3, 0}};
  for (const Case& c : cases) {
    std::remove(report.c_str());
    board.Param()->commonErrorLevel = c.level;
    board.Param()->errorLine = c.line;
    EXPECT_EQ(Run(), 0) << c.what;
    EXPECT_EQ(Section(), kSectionStart + SectionEnd(0, 0)) << c.what;
  }
}

TEST_F(HatchPass, TheErrorMaximumEndsTheLinesWithItsLineAndBox) {
  NetFill(1, 5, 0, 0, 1000000, 1000000);
  NetFill(1, 6, 500000, 0, 1500000, 1000000);
  board.Param()->errorMax = 4;
  MsgBoxScript::Expect("！！！ハッチングエラーの最大数に達したのでエラー出力を中止します\n");
  EXPECT_EQ(Run(), 2);
  const std::string section = Section();
  EXPECT_NE(section.find("\n    2 "), std::string::npos);
  EXPECT_NE(section.find("！！！エラーの最大数に達したのでエラー出力を中止します\n" + SectionEnd(2, 4)), std::string::npos)
      << section;
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DRC ハッチングエラー");
}

TEST_F(HatchPass, ALayerWithPartFillsOnlyStillConvertsItsViasAndLines) {
  DataPH* shape = NewShape({{"1", 1, 1, 0, 0}});
  // The part's own fill on layer 1 is the only fill of the design; the layer counts as having
  // fills through it alone.
  ShapeFill(shape, 1, 1, 300000, 300000);
  Place(shape, 0, 0);
  Run();
  const std::string text = Report();
  EXPECT_NE(text.find("[ＶＩＡの展開(1)]"), std::string::npos) << text;
  EXPECT_EQ(text.find("[ＶＩＡの展開(2)]"), std::string::npos) << "layer 2 has no fill of any kind";
}

// The window that answers every poll with "stop".
struct StoppingPort : ProgressPort {
  void Text(const char*) override {}
  void Pos(int32_t, int32_t) override {}
  int IsCancel() override { return 1; }
  intptr_t Detail(uint32_t, intptr_t, intptr_t) override { return 0; }
};

TEST_F(HatchPass, ACancelEndsThePassWithoutASectionAndAFillTheLineCannotDrawDoesNot) {
  NetFill(1, 5, 0, 0, 1000000, 1000000);
  NetFill(1, 6, 500000, 0, 1500000, 1000000);
  StoppingPort stopping;
  int32_t total = -1;
  // A cancel returns 1 as a full run does; the report tells them apart.
  EXPECT_EQ(DrcHatch_Run(nullptr, board.Param(), &total, &stopping, nullptr), 1);
  std::string text = Report();
  EXPECT_NE(text.find("[ユーザによるキャンセルのため処理を中断]\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("@h"), std::string::npos);
  EXPECT_EQ(total, 0);

  // A fill the plane line cannot draw is left out: the pass goes on.
  std::remove(report.c_str());
  // A line of width 0 cannot draw the fill; this must not be taken for damaged fill data, which
  // would end the pass.
  board.SetPlaneLineWidth(1, 0);
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  MsgBoxScript::AllowAll();
  EXPECT_EQ(DrcHatch_Run(nullptr, board.Param(), &total, nullptr, nullptr), 1);
  text = Report();
  EXPECT_EQ(text.find("[塗り込みデータ異常のため処理を中断]\n"), std::string::npos) << text;
}

TEST_F(HatchPass, TheCandidateIndexFindsWhatTheWalkOverEveryPairFinds) {
  // The seed fixes the generator's numbers, but how uniform_int_distribution maps them is left to
  // the library, and the order of picks within one call to the compiler. The design can differ
  // between builds, so the test asks for more than 50 findings, not a fixed number.
  std::mt19937 rng(104);
  auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  for (int i = 0; i < 10; ++i) {
    const int32_t x = pick(0, 2500000), y = pick(0, 2500000);
    NetFill(static_cast<int16_t>(pick(1, 2)), pick(0, 3), x, y, x + pick(100000, 700000), y + pick(100000, 700000));
  }
  DataPH* shape = NewShape({{"1", 1, 1, 0, 0}, {"2", 2, 1, 150000, 0}});
  ShapeFill(shape, 1, 1, 120000, 120000);
  // This fill and U0's part fill overlap whatever the random picks are: U0's covers 100000 to
  // 220000 both ways, inside 0 to 600000.
  NetFill(1, 2, 0, 0, 600000, 600000);
  Place(shape, 100000, 100000, 0, "U0");
  for (int i = 0; i < 6; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "U%d", i + 1);
    Place(shape, pick(0, 3000000), pick(0, 3000000), 0, name);
    Pin(0).phNet = pick(-1, 3);
    Pin(1).phNet = pick(-1, 3);
  }
  for (int i = 0; i < 20; ++i) {
    const int32_t x = pick(0, 3000000), y = pick(0, 3000000);
    board.AddFigureLine(static_cast<int16_t>(pick(1, 2)), x, y, x + pick(-500000, 500000), y + pick(-500000, 500000),
                        pick(-1, 3));
  }
  for (int i = 0; i < 10; ++i) board.AddFigureVia(pick(0, 3000000), pick(0, 3000000), pick(-1, 3));
  board.Param()->errorMax = 100000;  // every finding a line

  // The setting outlives the test, so the value that was there is put back after both runs. 1
  // walks every pair, 0 uses the index.
  const int previous = DrcIndex_SetLiteral(1);
  const int32_t literalTotal = Run();
  const std::string literal = Report();
  DrcIndex_SetLiteral(0);
  // Without this the second run would append to the first report and the comparison would fail.
  std::remove(report.c_str());
  const int32_t indexedTotal = Run();
  DrcIndex_SetLiteral(previous);
  EXPECT_GT(literalTotal, 50) << "a design that finds enough to compare";
  EXPECT_EQ(indexedTotal, literalTotal);
  // Whole reports are compared, so the index must also give the findings in the same order.
  EXPECT_EQ(Report(), literal);
  for (const char* kind : {"ﾋﾟﾝとハッチングライン", "の塗り込みとハッチングライン", "ハッチングラインとハッチングライン",
                           "ハッチングラインと図形ライン", "VIAとハッチングライン"})
    EXPECT_NE(literal.find(kind), std::string::npos) << kind;
}

// ---- The recorder -----------------------------------------------------------------

TEST_F(HatchPass, TheRecorderKeepsEveryFindingButOneNetsAndStopsAtTheArraysLimit) {
  DrcErr_ResetArray();
  DrcErr_ResetLevelList();
  DRCLA line{};
  auto pair = [&](int32_t netA, int32_t netB, int16_t cls) {
    DrcPairRec p{};
    p.kindA = p.kindB = kDrcElemHatching;
    p.prim_a = p.prim_b = &line;
    p.netA = netA, p.netB = netB;
    p.errorClass = cls;
    return p;
  };
  // Two equal nets above 0 are dropped, and so is class 0; 0 with 0 and -1 with -1 are kept here.
  // That leaves three records of five.
  struct Case {
    int32_t netA, netB;
    int16_t cls;
    int recorded;
  } cases[] = {{5, 5, 3, 0}, {5, 6, 7, 1}, {0, 0, 7, 1}, {-1, -1, 1, 1}, {5, 6, 0, 0}};
  for (const Case& c : cases) {
    DrcPairRec p = pair(c.netA, c.netB, c.cls);
    EXPECT_EQ(DrcHatch_Record(&p), c.recorded) << c.netA << "/" << c.netB << " class " << c.cls;
  }
  EXPECT_EQ(DrcErr_Array().Count(), 3);
  EXPECT_EQ(DrcErr_LevelList().recs.size(), 3u) << "both lists at once";

  // With three records in, the fourth still returns 1. The fifth is stored too but returns -1, and
  // the sixth is refused without a second box, so Count stays at 5.
  DrcErr_Array().capacity = 4;
  DrcPairRec p = pair(5, 6, 1);
  EXPECT_EQ(DrcHatch_Record(&p), 1);
  MsgBoxScript::Expect("エラー配列不足 強制終了します");
  EXPECT_EQ(DrcHatch_Record(&p), -1) << "the one past the capacity ends the pass";
  EXPECT_EQ(DrcHatch_Record(&p), -1);
  EXPECT_EQ(DrcErr_Array().Count(), 5) << "never more than the capacity and one";
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  DrcErr_ResetArray();
}

// The section's texts come from the main report's formatter: the same
// conflict reads the same in both sections.
TEST_F(HatchPass, PairTextsNameTheHatchingAndTheNetNumbers) {
  // The record is given no level, so the expected texts have がで with nothing between, where the
  // report of a run has the level.
  DrcErrRec rec{};
  rec.pair.kindA = kDrcElemHatching;
  rec.pair.kindB = kDrcElemHatching;
  rec.pair.netA = 5, rec.pair.netB = 16;
  // Four different values show the order: stored as 100, 400, 300, 200, they are printed as
  // 100,200,300,400.
  rec.markA = {0, 100, 400, 300, 200, 0, 0, 0};
  DrcPair_Rule(rec.pair) = 2;
  DrcPair_CheckNo(rec.pair) = 14;
  // At 100000 units to a millimetre, 5000 prints as 0.05000mm and the clearance 10000 as
  // 0.10000mm.
  rec.pair.distance = 5000;
  rec.pair.clearance = 10000;
  // The class picks the form of the text: 1 gives the distance, the limit and the rule, 7 the two
  // nets, and 3 a crossing.
  struct Case {
    int16_t cls;
    int16_t kindB;
    const char* text;
  } cases[] = {
      {1, kDrcElemHatching, "ハッチングラインとハッチングラインがで接触0.05000mm(<0.10000mm ルール2[塗込み－塗込み]);100,200,300,400"},
      {7, kDrcElemHatching, "ハッチングラインとハッチングラインがで誤接続 ﾈｯﾄ     5 -    16;100,200,300,400"},
      {3, kDrcElemSignalLine, "ハッチングラインと信号ラインがでクロス;;C100,200,300,400"},
  };
  for (const Case& c : cases) {
    rec.pair.errorClass = c.cls;
    rec.pair.kindB = c.kindB;
    EXPECT_EQ(plat::FromSjis(DrcHatch_PairText(ctx, rec)), c.text);
  }
}

}  // namespace
