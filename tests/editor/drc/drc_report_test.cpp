// The error section of the design rule check's report on fixture conflict
// arrays over the small routed board: whole files compared byte for byte,
// the conflict texts by case, the filters, the maximum, the markers on the
// error-output level and the report paths.
#include "editor/drc/drc_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

constexpr int16_t kErrLevel = 3;  // the error-output level of the fixture
// The expected texts are written in UTF-8 and converted with ToSjis before a byte comparison,
// because the report itself is in Shift-JIS.
const std::string kStart = "\n@E----------------　ＤＲＣエラー（開始）　-------------------------------------\n";
const std::string kClose = "\n@P" + std::string(77, '*') + "\n";
const std::string kNoCrossNoT =
    "@z2:--\n クロスチェックは行っていません \n@z3:--\n T分岐チェックは行っていません \n";

// The first number counts the report's numbered lines and the second the markers drawn. They
// differ often: one VIA pair is one line but two markers, which gives Banner(1, 2).
std::string Banner(int lines, int markers) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "------------------　ＤＲＣエラー（終了）　合計 %5d(%5d) 件  ---------------\n", lines,
                markers);
  return buf;
}
std::string Connect(int n) { return "@z1:--\n 接続不良エラー  " + std::to_string(n) + "件 \n"; }

struct DrcErrorSection : drc_test::ConvBoard {
  // A deque, because the pairs keep pointers to these records and emplace_back on a deque leaves
  // references to earlier elements valid. A vector would move them as it grows.
  std::deque<QNFigRec> sources;  // VIA and line records the sides name
  DrcErrArray errors;
  DrcDrillMsgList drills;
  DrcReportState state;
  // The start value -7 is one the report would not produce, so a 0 found afterwards shows that the
  // call wrote it.
  int32_t total = -7, changes = -7;

  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
    // Only level 1 gets a name here. Level 2 stays unnamed, and the conflict texts rely on that
    // for the case where a level is given by its number.
    std::strcpy(board.Levels()[1].name, "L1");
    DRCParam* p = Param();
    std::memset(p->outputs, 0, sizeof p->outputs);
    std::strcpy(p->outputs[kDrcOutErrors].path, plat::WindowsPath(Path()).c_str());
    // With the common level option the markers of all levels go to commonErrorLevel, so the tests
    // need to look at only one level for them.
    p->flags = kDrcCommonLevel;
    p->commonErrorLevel = kErrLevel;
    p->netCompareErrorLevel = 0;
    p->errorMax = 1000;
    // This number ends up as the tableNo of the stored markers. Zero makes the report stop with a
    // message.
    p->errorLine = 2;
  }
  void TearDown() override {
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }
  DRCParam* Param() { return board.Param(); }
  static std::string Path() { return tolva::test::TempDir() + "board.drc"; }

  // The raw bytes of the report.
  std::string Bytes() const {
    // Binary mode keeps line ends as they were written, which a byte comparison needs.
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Returns how many numbered lines were written, counting drill messages, conflicts and net
  // changes together.
  int Write() { return DrcReport_WriteErrors(Param(), errors, &total, &changes, drills, &state); }

  // The net goes into the figure record, not into a pair. The returned address stays good for the
  // life of the fixture.
  const QNFigRec* Via(int32_t net) {
    QNFigRec& r = sources.emplace_back(rt_board::ViaRecord(1000, 2000, -1, 1));
    r.phNet = net;
    return &r;
  }
  // A record on level 1 whose markers are the line (100,200)-(300,400) and
  // the arc about (0,0) from (50,0).
  static DrcErrRec Rec(int16_t kindA, int16_t kindB, int16_t cls, int32_t gap = 0, int32_t level = 1) {
    DrcErrRec r{};
    DrcPairRec& p = r.pair;
    p.kindA = kindA, p.kindB = kindB, p.errorClass = cls, p.level = level, p.distance = gap;
    // The pair itself names no net, so a test that needs one has to supply it through a source
    // record or the logical nets.
    p.netA = p.netB = p.logicalNetA = p.logicalNetB = -1;
    // Lengths are printed in millimetres at 100000 units each, so this clearance reads 0.10000mm
    // and the tolerance below 0.03000mm.
    p.clearance = 10000;
    p.tolerance = 3000;
    DrcPair_Rule(p) = 1;
    DrcPair_CheckNo(p) = 1;
    // 283 is the rounded length of a line that runs 200 in x and 200 in y. The texts give its box
    // as left, top, right, bottom: 100,400,300,200.
    r.markA = {0, 100, 200, 300, 400, 200, 200, 283};
    r.markB = {kDrclaFlagArc, 50, 0, 50, 0, 0, 0, 50};
    return r;
  }
  // The two nets are reached through the source records, as netA and netB of the pair stay -1. The
  // gap of 5000 prints as 0.05000mm.
  DrcErrRec ViaPair(int32_t netA, int32_t netB, int16_t cls = kDrcContact) {
    DrcErrRec r = Rec(kDrcElemVia, kDrcElemVia, cls, 5000);
    r.pair.source_a = Via(netA);
    r.pair.source_b = Via(netB);
    return r;
  }
  // Live figure records on a level.
  static std::vector<QNFigRec> Figures(int16_t level) {
    std::vector<QNFigRec> out;
    // A null page starts the walk over the level's line pages. Deleted records stay in their
    // pages, so they have to be filtered out or cleared markers would still be counted.
    for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, level); page;
         page = dam_NextPage(page, kKindFigLines, 1, level)) {
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = 0; i < FigPageRecordCount(page, sizeof(QNFigRec)); ++i)
        if (!FigIsDeleted(recs[i])) out.push_back(recs[i]);
    }
    return out;
  }
  static void AddFigure(int16_t level) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 1000, 0);
    DataPH* page = nullptr;
    PDL_InsertNewData(level, &r, &page);
  }
  // A placed part "U7" with pins "A1" and "" (numbers 1 and 2); its part index.
  int32_t PartU7() {
    // The first pin lies on the part's origin at (500000,600000), the position net changes are
    // reported at. The second has an empty name, which gives the texts their unnamed pin.
    DataPH* part = Place(NewShape({{"A1", 1, 1, 0, 0}, {"", 2, 1, 200000, 0}}), 500000, 600000, 0, "U7");
    return DrcShapes_PartIndex(&DrcRun_State().shapes, part->pageNo);
  }
};

TEST_F(DrcErrorSection, ARunWithoutFindingsWritesTheFrameAndZeroCounts) {
  EXPECT_EQ(Write(), 0);
  EXPECT_EQ(Bytes(), plat::ToSjis(kStart + Banner(0, 0) + kClose + Connect(0) + kNoCrossNoT));
  // Even a run without findings must set both counts, which started at -7.
  EXPECT_EQ(total, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(state.status, kDrcReportFine);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(DrcErrorSection, LineNumbersRunFromMessagesThroughConflictsToNetChanges) {
  Param()->flags |= kDrcRoutingParts | kDrcNetCompare | kDrcCross | kDrcTBranch;
  drills.lines = {plat::ToSjis("穴径エラー 1"), plat::ToSjis("穴径エラー 2")};
  // Two drill messages, two conflicts and one net change make five lines. The markers also come to
  // five, but differently: two for each conflict, one ring for the net change and none for the
  // messages.
  errors.recs = {ViaPair(1, 2), ViaPair(3, 4, kDrcCrossing)};
  PartU7();
  // The comparison reads lgNet as the net before the check and phNet as the net after it, so
  // setting them apart is enough to make a net change.
  Pin(0).phNet = 5;  // A1: net 3 before the check, 5 after
  Pin(0).lgNet = 3;
  EXPECT_EQ(Write(), 5);
  const std::string expected =
      kStart + "    1 穴径エラー 1\n    2 穴径エラー 2\n" +
      "    3 VIAとVIAがL1で接触0.05000mm(<0.10000mm ルール1[ＶＩＡ－ＶＩＡ]);100,400,300,200\n" +
      "    4 VIAとVIAがL1でクロス;;C100,400,300,200\n" +
      "    5 部品[U7]の[A1]ﾋﾟﾝのﾈｯﾄが[3]から[5]に変更された;500000,600000,500000,600000\n" + Banner(5, 5) +
      kClose + Connect(0) + "@z2:--\n クロスエラー　  1件 \n@z3:--\n T分岐エラー     0件 \n";
  // The decoded comparison comes first because its failure output is readable. The one on raw
  // bytes below then settles the encoding.
  EXPECT_EQ(plat::FromSjis(Bytes()), expected);
  EXPECT_EQ(Bytes(), plat::ToSjis(expected));
  EXPECT_EQ(total, 5);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(state.crossErrors, 1);
}

TEST_F(DrcErrorSection, ConflictTexts) {
  const int32_t u7 = PartU7();
  const QNFigRec* a1 = &Pin(0);
  const QNFigRec* unnamed = &Pin(1);
  DataPH* partPage = nullptr;
  // The walk runs backwards until no page is left, so partPage ends up on the last symbol page it
  // reached. The part outline case needs that page as its source.
  for (DataPH* p = dam_PrevPage(nullptr, kKindSymbol, 0, 0); p; p = dam_PrevPage(p, kKindSymbol, 0, 0)) partPage = p;
  struct Case {
    const char* what;
    DrcErrRec rec;
    uint32_t flags;
    const char* text;
  };
  // Takes the record by value and edits the copy, so each row can start from Rec and change only
  // the fields it is about.
  auto with = [](DrcErrRec r, auto&& edit) {
    edit(r.pair);
    return r;
  };
  // A negative gap between lines reads as a connection failure: -2000 prints as -0.02000mm against
  // the tolerance of 0.03000mm, with an F before the box. Crossings put a C there and T branches a
  // T. The rule and check numbers select the wording in brackets, and some check numbers change
  // the whole form, as 56 does for the break check.
  const Case cases[] = {
      {"a connection failure shows the allowance and ;F",
       with(Rec(kDrcElemLine, kDrcElemLine, kDrcContact, -2000), [](DrcPairRec& p) { DrcPair_CheckNo(p) = 7; }), 0,
       "図形ラインと図形ラインがL1で接続不良-0.02000mm(<0.03000mm 接続許容値[ライン－ライン]);;F100,400,300,200"},
      {"a contact of gap 0",
       Rec(kDrcElemLine, kDrcElemVia, kDrcContact, 0), 0,
       "図形ラインとVIAがL1で接触0.00000mm(<0.10000mm ルール1[ＶＩＡ－ＶＩＡ]);100,400,300,200"},
      {"a hole contact of gap 0 takes the short form",
       with(Rec(kDrcElemVia, kDrcElemPin, kDrcHoleContact, 0),
            [&](DrcPairRec& p) {
              // To be named, a pin needs both its part's index and its own figure record. The part
              // gives [U7] and the record gives [A1].
              p.attrB = u7, p.source_b = a1, DrcPair_Rule(p) = 2, DrcPair_CheckNo(p) = 3;
            }),
       0, "VIAと[U7]の[A1]ﾋﾟﾝとL1で穴と接触(ルール2[ＶＩＡ－ﾎｰﾙ(ﾋﾟﾝ､VIA)]);100,400,300,200"},
      {"a hole contact with a gap",
       with(Rec(kDrcElemPin, kDrcElemVia, kDrcHoleContact, 1500), [&](DrcPairRec& p) { p.attrA = u7, p.source_a = unnamed; }),
       0, "[U7]のピンとVIAがL1で穴と接触0.01500mm(<0.10000mm ルール1[ＶＩＡ－ＶＩＡ]);100,400,300,200"},
      {"level 0 has no level name", Rec(kDrcElemSignalLine, kDrcElemSignalLine, kDrcCrossing, 0, 0), 0,
       "信号ラインと信号ラインがでクロス;;C100,400,300,200"},
      {"a level without a name is named by its number", Rec(kDrcElemSignalLine, kDrcElemSignalLine, kDrcContact, 5000, 2),
       0, "信号ラインと信号ラインがﾚﾍﾞﾙ2で接触0.05000mm(<0.10000mm ルール1[ＶＩＡ－ＶＩＡ]);100,400,300,200"},
      {"parts without a name are ()", Rec(kDrcElemPartLine, kDrcElemPartFill, kDrcTBranchB), 0,
       "[()]のラインと[()]の塗り込みとL1でＴ分岐;;T100,400,300,200"},
      {"a duplicate", Rec(kDrcElemText, kDrcElemSilkLine, kDrcOverlap), 0, "文字とシルクラインがL1で重複している;100,400,300,200"},
      {"an unknown class", Rec(kDrcElemVia, kDrcElemVia, 9), 0, "VIAとVIAが未定義エラー（    9);100,400,300,200"},
      {"a keep-out area", Rec(kDrcElemKeepOut, kDrcElemLine, kDrcContact, 0), 0,
       "禁止エリアと図形ラインがL1で接触0.00000mm(<0.10000mm);100,400,300,200"},
      {"a part outline names its part for both sides",
       with(Rec(kDrcElemHeightArea, kDrcElemPartOutline, kDrcContact, 0), [&](DrcPairRec& p) { p.source_b = partPage; }),
       0, "高さ制限エリアと部品[U7]外形がL1で接触0.00000mm(<0.10000mm);100,400,300,200"},
      {"the break check names the logical nets",
       with(Rec(kDrcElemPin, kDrcElemFill, kDrcMisconnect),
            [&](DrcPairRec& p) { p.attrA = u7, p.source_a = a1, p.logicalNetB = 0, DrcPair_CheckNo(p) = 56; }),
       0, "[U7]の[A1]ﾋﾟﾝと塗込みがL1で【断線エラー】 ﾈｯﾄ 未結線 - 断線;100,400,300,200"},
      {"with the silk and resist check a misconnection has no nets", Rec(kDrcElemSilkText, kDrcElemResistPin, kDrcMisconnect),
       kDrcSilkResist, "シルク文字とレジストピンがL1で誤接続 ;100,400,300,200"},
      {"a fill as object A shows the area of both markers",
       with(Rec(kDrcElemFill, kDrcElemLine, kDrcContact, 100), [](DrcPairRec& p) { DrcPair_CheckNo(p) = 60; }), 0,
       "塗込みと図形ラインがL1で接触0.00100mm(<0.10000mm ルール1);50,400,50,200"},
  };
  DDMContext* ctx = this->ctx;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flags are replaced outright, so no option carries over from one case to the next.
    Param()->flags = c.flags;
    EXPECT_EQ(plat::FromSjis(DrcReport_ConflictText(ctx, c.rec, Param())), c.text);
  }
}

// The report names each finding's nets as the text of that finding alone
// does, though it looks each net up once; a net renamed after one report is
// named anew in the next.
TEST_F(DrcErrorSection, FindingsNameTheirNetsAsEachTextAloneDoesInEveryReport) {
  // Index 0 is a filler so that the index equals the net number.
  const char* names[] = {"", "VCC", "GND", "CLK"};
  NetGrpData* first = nullptr;
  for (int n = 1; n <= 3; ++n) {
    NetGrpData* net = DDM_NetGrpCreate(ctx, n, names[n], "", 4);
    DDM_PCBInf_AddNetPage(ctx, net);
    if (n == 1) first = net;
  }
  // The pair 1 and 2 comes twice and each net occurs in several pairs, so names already looked up
  // are used again within one report.
  const int32_t pairs[][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 2}, {2, 2}};
  for (const auto& q : pairs) {
    DrcErrRec r = Rec(kDrcElemPin, kDrcElemFill, kDrcMisconnect);
    r.pair.logicalNetA = q[0], r.pair.logicalNetB = q[1];
    DrcPair_CheckNo(r.pair) = 57;  // names the logical nets
    errors.recs.push_back(r);
  }
  // The empty string stands for the first pass, which renames nothing. The second pass changes net
  // 1 in place and expects VDD where VCC stood.
  for (const char* renamed : {"", "VDD"}) {
    SCOPED_TRACE(renamed);
    if (*renamed) std::strcpy(first->netName, renamed);
    std::string expected;
    int k = 0;
    for (const DrcErrRec& r : errors.recs) {
      char number[16];
      // Five columns and a blank, the same prefix the report puts before a finding, so the
      // expected lines can be compared as one block.
      std::snprintf(number, sizeof number, "%5d ", ++k);
      expected += std::string(number) + plat::FromSjis(DrcReport_ConflictText(ctx, r, Param())) + "\n";
    }
    ASSERT_EQ(Write(), 5);
    const std::string whole = plat::FromSjis(Bytes());
    // Searching from the end finds the newest report. A forward search would return the first one,
    // which still has the old name.
    const std::string report = whole.substr(whole.rfind(kStart));  // the report is appended to
    EXPECT_NE(report.find("ﾈｯﾄ " + std::string(*renamed ? renamed : "VCC") + " - GND"), std::string::npos) << report;
    EXPECT_NE(report.find("ﾈｯﾄ GND - CLK"), std::string::npos) << report;
    EXPECT_EQ(report.substr(kStart.size(), expected.size()), expected);
  }
}

TEST_F(DrcErrorSection, SameNetAndSilkFilters) {
  DataPH* fill5 = board.AddFill(1, 5, 0, 0, 1000, 1000);
  DataPH* fill5b = board.AddFill(1, 5, 2000, 0, 3000, 1000);
  DataPH* fill6 = board.AddFill(1, 6, 4000, 0, 5000, 1000);
  // The net has to be written into the page heads as well, because the filters judge a fill by the
  // phNet there.
  static_cast<PzbRec*>(DAM_GetPageData(fill5))->head.phNet = 5;
  static_cast<PzbRec*>(DAM_GetPageData(fill5b))->head.phNet = 5;
  static_cast<PzbRec*>(DAM_GetPageData(fill6))->head.phNet = 6;
  auto fills = [&](DataPH* a, DataPH* b) {
    DrcErrRec r = Rec(kDrcElemSameNetFill, kDrcElemSameNetFill, kDrcContact, 100);
    r.pair.source_a = a, r.pair.source_b = b;
    return r;
  };
  // Two netlist nets whose copper a short elsewhere made one net by the end.
  auto shorted = [](DrcErrRec r) {
    // The logical nets differ while both VIA records say net 4. That difference alone keeps the
    // finding in the report even without the same-net check.
    r.pair.logicalNetA = 1, r.pair.logicalNetB = 2;
    return r;
  };
  struct Case {
    const char* what;
    DrcErrRec rec;
    uint32_t flags;
    int lines;
  };
  // The same-net fill rows need both the option and equal nets: fills on 5 and 6 are left out even
  // with the option set. Silk against silk is dropped as a crossing but kept as a contact.
  const Case cases[] = {
      {"VIAs of two netlist nets that ended in one net", shorted(ViaPair(4, 4)), 0, 1},
      {"same-net fills with other nets: never", fills(fill5, fill6), kDrcSameNetFill, 0},
      {"same-net fills of one net: without the check", fills(fill5, fill5b), 0, 0},
      {"same-net fills of one net: with the check", fills(fill5, fill5b), kDrcSameNetFill, 1},
      {"VIAs of one net: without the check", ViaPair(4, 4), 0, 0},
      {"VIAs of one net: with the check", ViaPair(4, 4), kDrcSameNetPinVia, 1},
      {"VIAs of two nets", ViaPair(4, 7), 0, 1},
      {"silk lines of class 3", Rec(kDrcElemSilkLine, kDrcElemSilkFill, kDrcCrossing), 0, 0},
      {"silk lines of class 1", Rec(kDrcElemSilkLine, kDrcElemSilkLine, kDrcContact, -5), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Param()->flags = kDrcCommonLevel | c.flags;
    errors.recs = {c.rec};
    EXPECT_EQ(Write(), c.lines);
    EXPECT_EQ(state.connectErrors, 0);  // silk is never a connection failure
  }
}

TEST_F(DrcErrorSection, ConnectionFailuresAreCountedUnlessSilkIsInvolved) {
  // All three records have the same negative gap. Each gets its line, but only the pair without
  // silk adds to the connection count, so three lines go with a count of 1.
  errors.recs = {Rec(kDrcElemLine, kDrcElemLine, kDrcContact, -10), Rec(kDrcElemSilkLine, kDrcElemLine, kDrcContact, -10),
                 Rec(kDrcElemLine, kDrcElemPartSilkText, kDrcContact, -10)};
  EXPECT_EQ(Write(), 3);
  EXPECT_EQ(state.connectErrors, 1);
  EXPECT_NE(Bytes().find(plat::ToSjis(Connect(1))), std::string::npos);
}

TEST_F(DrcErrorSection, TheMaximumOnAConflictEndsTheLinesAndSkipsNetChanges) {
  Param()->flags |= kDrcRoutingParts | kDrcNetCompare;
  // The limit counts markers, not lines. The first pair draws a line and an arc, which makes 2, so
  // the second pair is never written.
  Param()->errorMax = 2;  // reached by the first pair's two markers
  errors.recs = {ViaPair(1, 2), ViaPair(3, 4)};
  PartU7();
  // This would be a net change, from no net to 5. It is expected neither in the file nor in the
  // count, since the limit was reached before that stage.
  Pin(0).phNet = 5;
  MsgBoxScript::Expect("！！！エラーの最大数に達したのでエラー出力を中止します");
  EXPECT_EQ(Write(), 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DRC");
  const std::string expected = kStart +
                               "    1 VIAとVIAがL1で接触0.05000mm(<0.10000mm ルール1[ＶＩＡ－ＶＩＡ]);100,400,300,200\n" +
                               "！！！エラーの最大数に達したのでエラー出力を中止します\n" + Banner(1, 2) + kClose +
                               Connect(0) + kNoCrossNoT;
  EXPECT_EQ(Bytes(), plat::ToSjis(expected));
  EXPECT_EQ(state.status, kDrcReportMaxReached);
  EXPECT_EQ(changes, 0);
}

TEST_F(DrcErrorSection, MarkersCarryTheLineNumberAndReplaceTheLevelsFigures) {
  // These two stand for the markers of an earlier check. Exactly two figures on the level
  // afterwards show that the old ones were cleared before the new ones were stored.
  AddFigure(kErrLevel);
  AddFigure(kErrLevel);
  AddFigure(1);  // not an error-output level: kept
  drills.lines = {"m"};
  errors.recs = {ViaPair(1, 2)};
  EXPECT_EQ(Write(), 2);
  const std::vector<QNFigRec> marks = Figures(kErrLevel);
  ASSERT_EQ(marks.size(), 2u);
  const QNFigRec& line = marks[0];
  EXPECT_EQ(line.status, 0x80000u);
  EXPECT_EQ(line.kind, kFigKindLine);
  EXPECT_EQ(line.phNet, 2);  // the conflict is line 2 of the report
  EXPECT_EQ(line.lgNet, -1);
  EXPECT_EQ(line.pinNo, -1);
  EXPECT_EQ(line.tableNo, 2);
  EXPECT_EQ(line.length, 283);
  EXPECT_EQ(line.p.d.dx, 200);
  EXPECT_EQ(line.p.d.dy, 200);
  EXPECT_EQ(line.u.ends.x1, 100);
  EXPECT_EQ(line.u.ends.y2, 400);
  EXPECT_NE(line.elementNo, 0);
  const QNFigRec& arc = marks[1];
  EXPECT_EQ(arc.kind, kFigKindArcCcw);
  EXPECT_EQ(arc.phNet, 2);
  EXPECT_EQ(arc.length, 50);
  EXPECT_EQ(arc.u.ends.x1, 50);
  // Both ends are the same point, which makes the arc a full circle of radius 50 about its centre.
  EXPECT_EQ(arc.u.ends.x2, 50);
  EXPECT_EQ(Figures(1).size(), 1u);
}

// The other members hold the marks as figures: each old mark is told
// deleted, each new one registered, and a redraw request follows each.
TEST_F(DrcErrorSection, TheMembersAreToldOfTheMarksClearedAndStored) {
  AddFigure(kErrLevel);
  AddFigure(kErrLevel);
  std::vector<std::string> old;
  // The element numbers must be read before the report runs, because afterwards the old figures
  // are deleted. The 2 is the operation code expected for a deletion.
  for (const QNFigRec& r : Figures(kErrLevel)) old.push_back("2:" + std::to_string(r.elementNo));
  errors.recs = {ViaPair(1, 2)};
  TzmcReportRecorder recorder;
  // Takes away what has been recorded so far, so that only the reports caused by Write are looked
  // at.
  TZMC_TestTakeReports();
  EXPECT_EQ(Write(), 1);
  std::vector<std::string> told;
  // New element numbers are not known in advance, so a registration is noted as "new" and only
  // deletions are matched by number.
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.dataCode == 0 && r.operation == kTzmcUpdate)
      told.push_back("redraw");
    else if (r.dataCode == kPageCodeFigLinePage)
      told.push_back(std::to_string(r.operation) + ":" +
                     (r.operation == kTzmcRegister ? "new" : std::to_string(r.elementNo)));
  }
  EXPECT_EQ(told, (std::vector<std::string>{old[0], old[1], "redraw", "1:new", "1:new", "redraw"}));
}

TEST_F(DrcErrorSection, AVIAPairOfWhichOneSideHasNoNetGetsOneMarker) {
  DrcErrRec r = ViaPair(1, 2);
  // Without a source this side has no record to take a net from, so it loses its marker. The
  // banner then shows one line and one marker.
  r.pair.source_b = nullptr;
  errors.recs = {r};
  EXPECT_EQ(Write(), 1);
  EXPECT_EQ(Figures(kErrLevel).size(), 1u);
  EXPECT_NE(Bytes().find(plat::ToSjis(Banner(1, 1))), std::string::npos);
}

// A side that names no net for the comparison draws no marker, but the
// second side's lack replaces the first side's: a finding neither of whose
// sides names a net still gets its first side's marker, so that every
// finding in the report is marked on the board.
TEST_F(DrcErrorSection, ASideWithoutANetDrawsNoMarkerYetEveryFindingKeepsOne) {
  // Marker A is a line and marker B an arc, so the kind of a stored figure tells which side it
  // came from. The last two rows give the same result: once side B names no net, only A is drawn,
  // whether or not A has one.
  struct Case {
    bool netA, netB;
    std::vector<uint16_t> kinds;  // the markers drawn, in order
  } cases[] = {
      {true, true, {kFigKindLine, kFigKindArcCcw}},
      {false, true, {kFigKindArcCcw}},
      {true, false, {kFigKindLine}},
      {false, false, {kFigKindLine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.netA << c.netB);
    DrcErrRec r = ViaPair(1, 2);
    if (!c.netA) r.pair.source_a = nullptr;
    if (!c.netB) r.pair.source_b = nullptr;
    errors.recs = {r};
    EXPECT_EQ(Write(), 1);
    std::vector<uint16_t> kinds;
    for (const QNFigRec& f : Figures(kErrLevel)) kinds.push_back(f.kind);
    EXPECT_EQ(kinds, c.kinds);
  }
}

TEST_F(DrcErrorSection, NetChangeRingsAndTheirSkips) {
  Param()->flags |= kDrcRoutingParts | kDrcNetCompare;
  PartU7();
  struct Case {
    const char* what;
    int32_t before, after;
    uint32_t flags;
    bool listed;
  };
  // A net of -1 is unrouted. Going from there to 0 is not listed, while going from 3 to -1 is
  // listed unless the option for unrouted pins is set.
  const Case cases[] = {
      {"a changed net", 3, 5, 0, true},
      {"unchanged", 5, 5, 0, false},
      {"unrouted before, broken after", -1, 0, 0, false},
      {"unrouted after, with unrouted pins no errors", 3, -1, kDrcNoUnroutedPins, false},
      {"unrouted after, counted", 3, -1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Param()->flags = kDrcCommonLevel | kDrcRoutingParts | kDrcNetCompare | c.flags;
    Pin(0).lgNet = c.before;
    Pin(0).phNet = c.after;
    EXPECT_EQ(Write(), c.listed ? 1 : 0);
    EXPECT_EQ(changes, c.listed ? 1 : 0);
    // Each report clears the level first, so these are the rings of the current case only.
    const std::vector<QNFigRec> rings = Figures(kErrLevel);
    ASSERT_EQ(rings.size(), c.listed ? 1u : 0u);
    if (!c.listed) continue;
    EXPECT_EQ(rings[0].kind, kFigKindArcCcw);
    EXPECT_EQ(rings[0].p.centre.x, 500000);
    // The ring has a radius of 50000 about the pin at x 500000, so it starts at 550000. Its phNet
    // holds the report line number, as with conflict markers.
    EXPECT_EQ(rings[0].u.ends.x1, 550000);
    EXPECT_EQ(rings[0].length, 50000);
    EXPECT_EQ(rings[0].phNet, 1);
  }
}

TEST_F(DrcErrorSection, TheMaximumOnANetChangeEndsTheLinesWithoutABox) {
  Param()->flags |= kDrcRoutingParts | kDrcNetCompare;
  // The first pin's ring already reaches the limit, so the second pin, though changed too, gets no
  // line. The notice is still written to the file, unlike the box that a limit reached on a
  // conflict also brings up.
  Param()->errorMax = 1;
  PartU7();
  Pin(0).phNet = 5;
  Pin(1).phNet = 6;
  EXPECT_EQ(Write(), 1);  // an unexpected box would fail the test
  const std::string expected = kStart + "    1 部品[U7]の[A1]ﾋﾟﾝのﾈｯﾄが[未結線]から[5]に変更された;500000,600000,500000,600000\n" +
                               "！！！エラーの最大数に達したのでエラー出力を中止します\n" + Banner(1, 1) + kClose +
                               Connect(0) + kNoCrossNoT;
  EXPECT_EQ(Bytes(), plat::ToSjis(expected));
  EXPECT_EQ(state.status, kDrcReportMaxReached);
}

TEST_F(DrcErrorSection, ASignalVIAOffItsGroupsNetIsAChange) {
  board.AddVia(7, 1000, 2000);  // in net group 7 ("N"), left without a net by the check
  const std::string line = "    1 信号VIA[1]のﾈｯﾄが[N]から[未結線]に変更された;1000,2000,1000,2000\n";
  Param()->flags |= kDrcRoutingParts | kDrcNetCompare;
  EXPECT_EQ(Write(), 1);
  EXPECT_EQ(Bytes(), plat::ToSjis(kStart + line + Banner(1, 1) + kClose + Connect(0) + kNoCrossNoT));
  EXPECT_EQ(changes, 1);
  Param()->flags |= kDrcNoUnroutedPins;  // an unrouted VIA is no error then
  EXPECT_EQ(Write(), 0);
  // The comparison is switched off and the option for unrouted copper is taken back as well, so
  // the zero below can only come from the missing comparison.
  Param()->flags &= ~kDrcNetCompare;  // no comparison, no net changes
  Param()->flags &= ~kDrcNoUnroutedPins;
  EXPECT_EQ(Write(), 0);
}

TEST_F(DrcErrorSection, TheCommonLevelOptionWithoutALevelStopsAndKeepsTheOldMarkers) {
  AddFigure(kErrLevel);
  // The common option is on but names no level, so there is nowhere to put markers. The run stops
  // before clearing the old ones, and the file still gets its frame with zero counts.
  Param()->commonErrorLevel = 0;
  errors.recs = {ViaPair(1, 2)};
  MsgBoxScript::Expect("エラー出力レベルに問題が発生したのでデータ確認してください");
  EXPECT_EQ(Write(), 0);
  EXPECT_EQ(state.status, kDrcReportNoErrorLevel);
  EXPECT_EQ(MsgBoxScript::Shown().at(0).caption, "DRC エラー");
  EXPECT_EQ(Figures(kErrLevel).size(), 1u);
  EXPECT_EQ(Bytes(), plat::ToSjis(kStart + Banner(0, 0) + kClose + Connect(0) + kNoCrossNoT));
}

TEST_F(DrcErrorSection, PerLevelErrorLevels) {
  DRCParam* p = Param();
  // Without the common option the error level is looked up by level in the entries, each of which
  // pairs a level with its error level.
  p->flags = 0;
  p->entryCount = 2;
  p->entries[0] = {2, 3};
  p->entries[1] = {1, 0};  // level 1 has no level of its own
  p->netCompareErrorLevel = 0;
  EXPECT_EQ(DrcReport_EntryErrorLevel(p, 2), 3);
  EXPECT_EQ(DrcReport_EntryErrorLevel(p, 1), 0);
  EXPECT_EQ(DrcReport_LayerErrorLevel(TLV_Of(ctx), p, 1), 0);  // level 2 lies on another layer
  // Moving level 2 onto the layer of level 1 lets the lookup by layer find the entry of level 2.
  // The answer for level 1 therefore changes from 0 to 3.
  board.SetLevel(2, 1, 2);
  board.RebuildViaLayers();
  EXPECT_EQ(DrcReport_LayerErrorLevel(TLV_Of(ctx), p, 1), 3);
  // The finding lies on level 1, whose own entry is 0, so its marker reaches level 3 only through
  // the layer.
  errors.recs = {Rec(kDrcElemLine, kDrcElemLine, kDrcContact, 5)};
  EXPECT_EQ(Write(), 1);
  // Neither line names a net; the second side's missing net wins, so only
  // the first side's marker is drawn.
  EXPECT_EQ(Figures(3).size(), 1u);
}

TEST_F(DrcErrorSection, NoErrorLineNumberStopsWithItsMessage) {
  Param()->errorLine = 0;
  errors.recs = {ViaPair(1, 2)};
  MsgBoxScript::Expect("エラー出力ライン番号に問題が発生したのでデータ確認してください");
  EXPECT_EQ(Write(), 0);
  EXPECT_EQ(state.status, kDrcReportNoErrorLine);
}

TEST_F(DrcErrorSection, AReportThatCannotBeOpenedReturnsZeroWithoutAStatusMessage) {
  // The folder does not exist, so opening the file fails. The failure shows in the status, while
  // the box with the caption used for a bad level must not appear.
  std::strcpy(Param()->outputs[kDrcOutErrors].path,
              plat::WindowsPath(tolva::test::TempDir() + "missing/board.drc").c_str());
  MsgBoxScript::AllowAll();
  errors.recs = {ViaPair(1, 2)};
  EXPECT_EQ(Write(), 0);
  for (const auto& box : MsgBoxScript::Shown()) EXPECT_NE(box.caption, "DRC エラー");
  EXPECT_EQ(state.status, kDrcReportWriteFailed);
}

TEST_F(DrcErrorSection, ReportPathsAreNamedAfterTheDesign) {
  struct Case {
    const char* folder;
    const char* path;
  };
  // A separator is added only where the folder lacks one. The check has to respect two-byte
  // characters: judged by its last byte alone, the third folder would seem to end in a backslash
  // and the separator would be left out.
  const Case cases[] = {
      {"c:\\pcb", "c:\\pcb\\board.drc"},
      {"c:\\pcb\\", "c:\\pcb\\board.drc"},
      {"c:\\ソ", "c:\\ソ\\board.drc"},  // the trail byte of "ソ" is 0x5C
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ASSERT_EQ(DrcReport_MakePaths(nullptr, Param(), plat::ToSjis(c.folder).c_str(), "board"), 1);
    EXPECT_EQ(Param()->outputs[kDrcOutErrors].path, plat::ToSjis(c.path));
  }
  // Dropping the four characters of ".drc" leaves the common stem, so the other reports must
  // differ from this path only in their extension.
  const std::string stem = Param()->outputs[kDrcOutErrors].path;
  EXPECT_STREQ(Param()->outputs[kDrcOutNet].path, (stem.substr(0, stem.size() - 4) + ".net").c_str());
  EXPECT_STREQ(Param()->outputs[kDrcOutLineLength].path, (stem.substr(0, stem.size() - 4) + ".dst").c_str());
}

TEST_F(DrcErrorSection, AReportPathTooLongForItsSlotIsRefusedNotCut) {
  // Puts a known path into the slot, so the end of the test can show that a refused call leaves it
  // as it was.
  ASSERT_EQ(DrcReport_MakePaths(nullptr, Param(), "c:\\pcb", "board"), 1);
  // With the drive, the backslash and the file name this comes to 3 + 250 + 1 + 9 = 263 bytes,
  // four more than the slot takes.
  const std::string folder = "c:\\" + std::string(250, 'f');
  MsgBoxScript::Expect(folder + "\\board.drc");
  EXPECT_EQ(DrcReport_MakePaths(nullptr, Param(), folder.c_str(), "board"), 0);
  EXPECT_EQ(MsgBoxScript::Shown().at(0).caption, "ファイルオープンエラー");
  EXPECT_STREQ(Param()->outputs[kDrcOutErrors].path, "c:\\pcb\\board.drc");
  // 259 bytes and the terminator fit.
  const std::string fits = "c:\\" + std::string(259 - 3 - 1 - 9, 'f');
  // Here 246 letters give 3 + 246 + 1 + 9 = 259, the longest path that is accepted.
  EXPECT_EQ(DrcReport_MakePaths(nullptr, Param(), fits.c_str(), "board"), 1);
  EXPECT_EQ(std::strlen(Param()->outputs[kDrcOutErrors].path), 259u);
}

}  // namespace
