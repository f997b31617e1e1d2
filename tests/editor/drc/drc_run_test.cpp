// The run driver of the design rule check on the small routed board, with
// its windows replaced by a scripted stand-in and a progress port that
// records what the run tells it: which layers each group checks, the phase
// lines of the report, the net-count warning, the user's cancel, the error
// array's limit, the stops on conversion failures, a fill the plane line
// cannot draw left out, and two overlapping VIAs as one finding.
#include "editor/drc/drc_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/page_lists.h"
#include "core/db/planes/plane_page.h"
#include "core/tables/system_table.h"
#include "editor/drc/drc_fill_offsets.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_plane_verify.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_run_parts.h"
#include "editor/shell/engine_env.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using Msg = std::tuple<uint32_t, intptr_t, intptr_t>;

constexpr uint32_t kMsgGroupTicked = kProgressFirstDetail;  // message 3
constexpr uint32_t kMsgLayer = kProgressFirstDetail + 1;    // message 4
constexpr uint32_t kMsgGroup = kProgressFirstDetail + 2;    // message 5

// The progress window as the run sees it: messages 3-5 recorded, the cancel
// answer (and whatever a poll should do) scripted.
struct RecordingPort : ProgressPort {
  std::vector<Msg> details;
  int polls = 0;
  std::function<int()> onPoll;
  void Text(const char*) override {}
  void Pos(int32_t, int32_t) override {}
  int IsCancel() override {
    ++polls;
    return onPoll ? onPoll() : 0;
  }
  intptr_t Detail(uint32_t m, intptr_t w, intptr_t l) override {
    if (m >= kMsgGroupTicked && m <= kMsgGroup) details.emplace_back(m, w, l);
    return 0;
  }
};

// The scripted windows: the port above, and the two dialogs' answers.
struct ScriptedUi {
  static inline RecordingPort* port = nullptr;
  static inline int starts = 0, ends = 0, stopNotices = 0;
  static inline std::vector<std::string> asked;
  static inline bool goOn = true;
  static ProgressPort* Start(plat::Hwnd, const char*, int) {
    ++starts;
    return port;
  }
  static void End() { ++ends; }
  static bool Ask(plat::Hwnd, const std::string& lines) {
    asked.push_back(lines);
    return goOn;
  }
  static void Stopped(plat::Hwnd) { ++stopNotices; }
};
constexpr DrcRunUi kScripted{&ScriptedUi::Start, &ScriptedUi::End, &ScriptedUi::Ask, &ScriptedUi::Stopped};

constexpr const char* kTime = "2026/12/15   13:04:05";
// The error section of a run without findings.
const std::string kNoFindings =
    "\n@E----------------　ＤＲＣエラー（開始）　-------------------------------------\n"
    "------------------　ＤＲＣエラー（終了）　合計     0(    0) 件  ---------------\n\n@P" +
    std::string(77, '*') +
    "\n@z1:--\n 接続不良エラー  0件 \n@z2:--\n クロスチェックは行っていません \n@z3:--\n T分岐チェックは行っていません \n";

struct DrcRun : drc_test::ConvBoard {
  RecordingPort port;
  int32_t total = -7, warning = 0, outline = -7;

  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
    ScriptedUi::port = &port;
    ScriptedUi::starts = ScriptedUi::ends = ScriptedUi::stopNotices = 0;
    ScriptedUi::asked.clear();
    ScriptedUi::goOn = true;
    DrcRun_SetUi(&kScripted);
    Drc_SetLogicNetCountForTest(0);
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13, t.tm_min = 4, t.tm_sec = 5;
    plat::FixClock(t);
    DRCParam* p = board.Param();
    std::memset(p->outputs, 0, sizeof p->outputs);
    std::strcpy(p->outputs[kDrcOutErrors].path, plat::WindowsPath(tolva::test::TempDir() + "run.drc").c_str());
  }
  void TearDown() override {
    DrcRun_SetUi(nullptr);
    Drc_SetLogicNetCountForTest(0);
    plat::ReleaseClock();
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }

  int32_t Run(uint32_t flags) {
    board.Param()->flags = flags;
    return DrcRun_Execute(nullptr, board.Param(), &total, &warning, &outline);
  }
  std::string Report() const {
    std::ifstream in(tolva::test::TempDir() + "run.drc", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return plat::FromSjis(s.str());
  }
  // The report without the settings summary that ends it.
  std::string Phases() const {
    const std::string report = Report();
    return report.substr(0, report.find("\n\n------------------　サマリー出力"));
  }
  std::vector<Msg> Of(uint32_t message) const {
    std::vector<Msg> out;
    for (const Msg& d : port.details)
      if (std::get<0>(d) == message) out.push_back(d);
    return out;
  }
  void AllLevelsOff() {
    for (int16_t k = 1; k <= 3; ++k) board.Levels()[k].flags = 0;
  }
  static std::string Lines(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
};

TEST_F(DrcRun, AllLevelsOffWritesOnlyTheRunsOwnPhasesAndEndsCleanly) {
  AllLevelsOff();
  EXPECT_EQ(Run(kDrcRoutingParts), 1);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(Phases(), Lines({std::string("[ＤＲＣ開始] (") + kTime + ")", "[ネットデータの初期化]", "[ネットファイル出力]",
                             "[ＤＲＣエラー出力]"}) +
                          kNoFindings + Lines({std::string("[ＤＲＣ終了] (") + kTime + ")"}));
  EXPECT_EQ(ScriptedUi::starts, 1);
  EXPECT_EQ(ScriptedUi::ends, 1);
  EXPECT_TRUE(Of(kMsgLayer).size() == 1u);  // only the reset of the layer counter

  // Net comparison adds its end phases (rats deletion with no errors, the
  // signal-line conversion).
  board.Param()->netCompareErrorLevel = 3;
  EXPECT_EQ(Run(kDrcRoutingParts | kDrcNetCompare), 1);
  EXPECT_EQ(Phases(), Lines({std::string("[ＤＲＣ開始] (") + kTime + ")", "[ネットデータの初期化]", "[ネットファイル出力]",
                             "[ＤＲＣエラー出力]"}) +
                          kNoFindings + Lines({"[ラインの論理ネットを更新]", "[配線済みラッツの削除]", "[ラッツ削除]",
                             "[信号線化処理]", "[信号線化処理終了]", std::string("[ＤＲＣ終了] (") + kTime + ")"}));
}

// A floating check without an error-output level would mark on level 0,
// which no later run clears: the run is refused with the options dialog's
// message before anything is written or drawn.
TEST_F(DrcRun, AFloatingCheckWithoutAnErrorLevelIsRefusedBeforeItStarts) {
  board.Param()->entryCount = 0;
  board.Param()->commonErrorLevel = 0;
  std::remove((tolva::test::TempDir() + "run.drc").c_str());
  tolva::test::MsgBoxScript::Expect("出力レベルが指定されていません");
  EXPECT_EQ(Run(kDrcRoutingParts | kDrcFloating), 0);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(ScriptedUi::starts, 0);
  EXPECT_FALSE(std::filesystem::exists(tolva::test::TempDir() + "run.drc"));
  tolva::test::MsgBoxScript::Clear();
}

TEST_F(DrcRun, GroupsAndLayersReachTheWindowAndALayerZeroLevelIsNeverChecked) {
  // Levels 1 and 2 on layers 1 and 2; level 3, a wiring level, has layer 0.
  EXPECT_EQ(Run(kDrcRoutingParts | kDrcSilkResist), 1);
  const std::vector<Msg> expected{
      {kMsgLayer, 0, 0},   {kMsgGroupTicked, 0, 2}, {kMsgGroupTicked, 1, 2}, {kMsgGroup, 0, 2},
      {kMsgLayer, 1, 2},   {kMsgLayer, 2, 2},       {kMsgGroup, 1, 2},
  };
  EXPECT_EQ(port.details, expected);
  const std::string report = Report();
  EXPECT_NE(report.find("[塗り込み図形の展開(1)]"), std::string::npos);
  EXPECT_NE(report.find("[塗り込み図形の展開(2)]"), std::string::npos);
  EXPECT_EQ(report.find("[塗り込み図形の展開(0)]"), std::string::npos);
}

TEST_F(DrcRun, TwoWiringLevelsOfOneLayerAreConvertedTogetherOnce) {
  board.SetLevel(3, 1, 2);
  board.RebuildViaLayers();
  EXPECT_EQ(Run(kDrcRoutingParts), 1);
  EXPECT_EQ(Of(kMsgLayer), (std::vector<Msg>{{kMsgLayer, 0, 0}, {kMsgLayer, 1, 2}, {kMsgLayer, 2, 2}}));
  const std::string report = Report();
  const size_t first = report.find("[塗り込み図形の展開(1)]");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(report.find("[塗り込み図形の展開(1)]", first + 1), std::string::npos);
}

TEST_F(DrcRun, ManyLogicalNetsWithoutNetComparisonAskFirst) {
  const std::string lines =
      "このデータはネット比較オフでＤＲＣを実行すると、［編集－変更］で\n"
      "物理ネット名を正しく表示することができません。\n"
      "（物理ネットファイルには正常な物理ネット名で出力されます。）\n"
      "［編集－変更］でも正しく表示するにはネット比較をオンにしてください。\n";
  const struct {
    int32_t nets;
    uint32_t flags;
    bool goOn;
    int32_t result;
    size_t asked;
    int stopNotices;
  } cases[] = {
      {1001, kDrcRoutingParts, false, 0, 1, 1},
      {1001, kDrcRoutingParts, true, 1, 1, 0},
      {1000, kDrcRoutingParts, false, 1, 0, 0},
      {1001, kDrcRoutingParts | kDrcNetCompare, false, 1, 0, 0},
  };
  board.Param()->netCompareErrorLevel = 3;  // where the net changes would be marked
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nets);
    ScriptedUi::asked.clear();
    ScriptedUi::stopNotices = ScriptedUi::starts = 0;
    ScriptedUi::goOn = c.goOn;
    Drc_SetLogicNetCountForTest(c.nets);
    const size_t beeps = tolva::test::Beeps().size();
    EXPECT_EQ(Run(c.flags), c.result);
    ASSERT_EQ(ScriptedUi::asked.size(), c.asked);
    if (c.asked) {
      EXPECT_EQ(ScriptedUi::asked[0], lines);
    }
    EXPECT_EQ(ScriptedUi::stopNotices, c.stopNotices);
    EXPECT_EQ(tolva::test::Beeps().size() - beeps, c.asked + static_cast<size_t>(c.stopNotices));
    EXPECT_EQ(ScriptedUi::starts, c.result);  // a refused run opens no window
    if (c.result == 0) {
      EXPECT_EQ(Report(), "");
    }
  }
}

TEST_F(DrcRun, ACancelDuringAPassStopsTheRunButStillOffersTheResult) {
  board.SetLevel(1, 1, 3);  // a resist level on layer 1
  board.Levels()[1].viaLayerIdx = 1;
  port.onPoll = [] { return 1; };
  EXPECT_EQ(Run(kDrcSilkResist), 1);
  EXPECT_EQ(total, 0);
  const std::string report = Report();
  const std::string last = "[ユーザによるキャンセルのため処理を中断]\n";
  ASSERT_GE(report.size(), last.size());
  EXPECT_EQ(report.substr(report.size() - last.size()), last);
  EXPECT_EQ(report.find("[ＤＲＣエラー出力]"), std::string::npos);
  EXPECT_EQ(ScriptedUi::ends, 1);
}

TEST_F(DrcRun, TheErrorArrayHoldsAHundredThousandAndTheNextEndsTheRun) {
  // Every finding is reported, each with its marker on level 3.
  board.Param()->commonErrorLevel = 3;
  board.Param()->errorMax = 200000;
  board.Param()->errorLine = 1;
  for (const int32_t errors : {100000, 100001}) {
    SCOPED_TRACE(errors);
    bool filled = false;
    port.onPoll = [&] {  // the first layer's pass finds 'errors' conflicts
      if (!filled) DrcErr_LevelList().recs.resize(static_cast<size_t>(errors));
      filled = true;
      return 0;
    };
    if (errors > 100000) MsgBoxScript::Expect("エラー配列不足 強制終了します");
    const int32_t result = Run(kDrcSolidConduction | kDrcCommonLevel);
    const std::string report = Report();
    // Either way every finding the array holds is in the report and counted.
    EXPECT_NE(report.find("[ＤＲＣエラー出力]"), std::string::npos);
    if (errors == 100000) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(total, 100000);
      EXPECT_NE(report.find("[ＤＲＣ終了]"), std::string::npos);
      EXPECT_NE(report.find("[レベル内エラー出力(2)]"), std::string::npos);  // the second layer ran
    } else {
      // The run says it stopped at the limit, in its result and its report.
      EXPECT_EQ(result, kDrcRunStoppedAtLimit);
      EXPECT_EQ(total, 100001);
      EXPECT_NE(report.find("合計 100001("), std::string::npos);
      EXPECT_NE(report.find("[エラー数オーバーによる処理中断］"), std::string::npos);
      EXPECT_EQ(report.find("[レベル内エラー出力(2)]"), std::string::npos);
    }
  }
}

TEST_F(DrcRun, ASilkLayerWithoutAResistLevelIsReportedOnceAndSkipped) {
  board.SetLevel(1, 1, 5);
  board.SetLevel(3, 1, 5);  // two silk levels of layer 1, no resist level
  MsgBoxScript::Expect("ViaLayer設定に異常がありました");
  EXPECT_EQ(Run(kDrcSilkResist), 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DRC FATAL ERROR");
  EXPECT_EQ(MsgBoxScript::Shown()[0].owner, nullptr);
  EXPECT_EQ(Report().find("[塗り込み図形の展開(1)]"), std::string::npos);
  EXPECT_EQ(port.polls, 0);
}

TEST_F(DrcRun, AnAreaLevelOfAnOrdinaryClearanceRuleIsSkipped) {
  board.SetLevel(3, 0, 8);  // a keep-out level over every layer
  board.SetClearance(1, 18, 128, 100000);
  board.AddFill(3, -1, 0, 0, 1000000, 1000000);
  for (const int16_t kind : {1, 2}) {
    SCOPED_TRACE(kind);
    board.Rule(1).kind = kind;
    port.polls = 0;
    port.details.clear();
    outline = -7;
    EXPECT_EQ(Run(kDrcProhibited), 1);
    EXPECT_EQ(outline, 0);
    // The keep-out pass ran only for kind 2 (it writes its VIA step's line).
    EXPECT_EQ(Report().find("[禁止エリアとＶｉａの接続チェック") != std::string::npos, kind == 2);
    EXPECT_EQ(Of(kMsgGroup), (std::vector<Msg>{{kMsgGroup, 3, 1}}));
  }
}

// A fill or keep-out area the plane line cannot draw is named among the
// report's message lines and left out; the run goes on to its end.
TEST_F(DrcRun, AFillOrKeepOutAreaThePlaneLineCannotDrawIsNamedAndTheRunGoesOn) {
  board.SetPlaneLineWidth(1, 0);
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  board.SetClearance(1, 18, 128, 100000);
  board.Rule(1).kind = 2;
  const struct {
    int16_t level;
    uint32_t type;
    uint32_t flags;
  } cases[] = {
      {3, 8, kDrcProhibited},    // a keep-out area
      {1, 2, kDrcRoutingParts},  // a wiring level's fill
  };
  MsgBoxScript::AllowAll();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    board.SetLevel(c.level, c.level == 3 ? 0 : 1, c.type);
    board.AddFill(c.level, -1, 0, 0, 1000000, 1000000);
    ScriptedUi::ends = 0;
    EXPECT_EQ(Run(c.flags), 1);
    const std::string report = Report();
    EXPECT_NE(report.find("塗り込みオフセットでエラーがありました レベル" + std::to_string(c.level) + " ("),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("[塗り込みデータ異常のため処理を中断]"), std::string::npos);
    EXPECT_NE(report.find("[ＤＲＣ終了]"), std::string::npos);
    EXPECT_EQ(ScriptedUi::ends, 1);
  }
}

TEST_F(DrcRun, EveryLivePinStartsAsItsOwnPhysicalNet) {
  Place(NewShape({{"1", 1, 1, 0, 0}, {"2", -1, 1, 100000, 0}, {"3", 3, 1, 200000, 0}}), 0, 0);
  Pin(0).lgNet = 7;
  Pin(1).lgNet = 12;
  Pin(2).status |= kFigDeleted;
  Pin(2).phNet = 99;
  DrcRun_InitPinNetTable();
  EXPECT_EQ(DrcNet_PinNetMax(), 1);
  EXPECT_EQ(DrcNet_Count(), 1);
  EXPECT_EQ(Pin(0).phNet, 0);
  EXPECT_EQ(Pin(1).phNet, 1);
  EXPECT_EQ(Pin(2).phNet, 99);  // a deleted pin keeps what it had
  EXPECT_EQ(DrcNet_State(0), kDrcNetOnePin);
  EXPECT_EQ(DrcNet_State(1), kDrcNetNoPin);  // a negative pin number
  EXPECT_EQ(DrcNet_Table().entries[1].logicalNet, 12);
  EXPECT_EQ(DrcRun_NewNetNo(), 20000);
  Pin(1).lgNet = 25000;
  DrcRun_InitPinNetTable();
  EXPECT_EQ(DrcRun_NewNetNo(), 25001);
}

}  // namespace

namespace {

// Pins larger than every VIA and hole: a whole run still finds two pins of
// different parts whose copper is closer than the clearance, and only those.
TEST_F(DrcRun, PinsLargerThanEveryViaAreStillComparedWholly) {
  board.SetClearance(1, 17, 144, rt_board::kClearance);  // pins of different parts
  board.Param()->commonErrorLevel = 3;
  board.Param()->errorMax = 1000;
  board.Param()->errorLine = 1;
  MsgBoxScript::AllowAll();
  DataPH* shape = NewShape({{"1", 1, 1, 0, 0}});
  const struct {
    int32_t gap;  // between the copper of the two pins
    bool found;
  } cases[] = {{rt_board::kClearance / 2, true}, {rt_board::kClearance + 1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    Place(shape, 0, 0, 0, "U1");
    Place(shape, rt_board::kPadWidth + c.gap, 0, 0, "U2");
    EXPECT_EQ(Run(kDrcRoutingParts | kDrcCommonLevel), 1);
    EXPECT_EQ(total > 0, c.found) << Report();
    TearDown();
    SetUp();
    board.SetClearance(1, 17, 144, rt_board::kClearance);  // pins of different parts
    board.Param()->commonErrorLevel = 3;
    board.Param()->errorMax = 1000;
    board.Param()->errorLine = 1;
    MsgBoxScript::AllowAll();
    shape = NewShape({{"1", 1, 1, 0, 0}});
  }
}

}  // namespace

namespace {

// Whole runs over seeded designs (pins of one-pin parts on nets, signal VIAs
// and figure VIAs, stacked and close together, clearances set and unset):
// the run over the candidate index writes the same report, byte for byte,
// as the run that compares every pair.
TEST_F(DrcRun, IndexedAndLiteralWholeRunsWriteTheSameReport) {
  int withFindings = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int32_t pairs[][2] = {{17, 144}, {17, 17}, {18, 18}, {18, 17}};
    for (const auto& q : pairs) board.SetClearance(1, q[0], q[1], pick(0, 3) == 0 ? -1 : pick(5000, 40000));
    DRCParam* param = board.Param();
    param->commonErrorLevel = 3;
    param->netCompareErrorLevel = 3;
    param->errorLine = 1;
    param->errorMax = 100000;
    DataPH* shape = NewShape({{"1", 1, 1, 0, 0}});
    const int32_t span = pick(200000, 1500000);
    int32_t lastX = 0, lastY = 0;
    for (int i = 0, n = pick(2, 30); i < n; ++i) {
      const bool stacked = i > 0 && pick(0, 5) == 0;
      const int32_t x = stacked ? lastX : pick(0, span), y = stacked ? lastY : pick(0, span);
      const std::string assign = "U" + std::to_string(i + 1);
      Place(shape, x, y, 0, assign.c_str());
      Pin(0).lgNet = pick(0, 3) == 0 ? -1 : pick(1, 6);
      lastX = x, lastY = y;
    }
    for (int i = 0, n = pick(0, 20); i < n; ++i) board.AddVia(pick(1, 6), pick(0, span), pick(0, span));
    for (int i = 0, n = pick(0, 5); i < n; ++i) board.AddFigureVia(pick(0, span), pick(0, span));
    const uint32_t flags = kDrcRoutingParts | kDrcCommonLevel | (pick(0, 1) ? kDrcNetCompare : 0u);
    std::string reports[2];
    for (int literal : {0, 1}) {
      DrcIndex_SetLiteral(literal);
      MsgBoxScript::AllowAll();
      EXPECT_EQ(Run(flags), 1);
      reports[literal] = Report();
    }
    DrcIndex_SetLiteral(0);
    EXPECT_EQ(reports[0], reports[1]);
    if (reports[0].find("接触") != std::string::npos) ++withFindings;
    TearDown();
    SetUp();
  }
  EXPECT_GT(withFindings, 20) << "the designs find conflicts to compare";
}

}  // namespace

namespace {

// A level whose tapered figure lines break into more than 32,000 taper
// shapes: the line conversion stops with its box, the run writes the fatal
// phase and ends, still offering the result.
TEST_F(DrcRun, TooManyTaperShapesStopTheRunAtTheLineConversion) {
  for (int32_t i = 0; i < 17000; ++i) board.AddFigureLine(1, 0, i * 1000, 1000000, i * 1000);
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, 1); p; p = dam_NextPage(p, kKindFigLines, 1, 1)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t k = 0; k < p->cnt; ++k) {
      FigTaperRec t{};
      const int32_t y = recs[k].u.ends.y1;
      DDM_MakeFmtFigTaper(ctx, 1, 2, 0, 0, kFigTaperStraight, 500000, y, 0, 0, 0, 0, 0, 10000, 0, y, 30000,
                          kFigTaperAtFirst, &t);
      ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &recs[k].taperPage), nullptr);
    }
  }
  MsgBoxScript::AllowAll();
  EXPECT_EQ(Run(kDrcRoutingParts), 1);
  EXPECT_EQ(total, 0);
  bool box = false;
  for (const auto& b : MsgBoxScript::Shown())
    box = box || b.text.find("ﾃｰﾊﾟｰ分解Max32000をｵｰﾊﾞｰしました") != std::string::npos;
  EXPECT_TRUE(box);
  const std::string report = Report();
  const std::string last = "[塗り込みデータ異常のため処理を中断]\n";
  ASSERT_GE(report.size(), last.size());
  EXPECT_EQ(report.substr(report.size() - last.size()), last) << report.substr(report.size() > 400 ? report.size() - 400 : 0);
  EXPECT_EQ(ScriptedUi::ends, 1);
}

}  // namespace

namespace {

// With the offset plane method on, the checks before the run, the fill
// conversions and the shape fills of every placed part read one shrunk copy
// of each fill: the report and both plane logs are those of every user
// shrinking the fill itself.
TEST_F(DrcRun, FillsShrunkOncePerRunGiveTheReportAndLogsOfEachUserShrinkingThemItself) {
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  board.SetPlaneLineWidth(1, 20000);
  for (const int32_t item : {17, 18, 32, 48}) board.SetClearance(1, 48, item, 30000);
  DRCParam* param = board.Param();
  param->commonErrorLevel = 3;
  param->errorLine = 1;
  param->errorMax = 100000;
  board.AddFill(1, 7, 0, 0, 600000, 400000);
  board.AddFill(1, 8, 640000, 0, 900000, 900000);
  board.AddFill(2, 7, 100000, 100000, 500000, 800000);
  // One shape fill placed four times, twice mirrored, near the board's fills.
  DataPH* shape = NewShape({{"1", 1, 1, 0, 0}});
  DataPH* fill = PDP_AllocNewDataArea_ShpPln2(1, 0, shape->key[3].value, 6);
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(fill));
  r[0].head = MakePzbHead(kPzbOutlineHead, 1, 5, 0);
  r[0].head.pinNo = 1;
  const FmtXY corners[5] = {{-80000, -50000}, {120000, -50000}, {120000, 50000}, {-80000, 50000}, {-80000, -50000}};
  for (int i = 0; i < 5; ++i) {
    r[1 + i].pt = PzbPoint{};
    r[1 + i].pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
    r[1 + i].pt.lineNo = 1;
    r[1 + i].pt.x = corners[i].x, r[1 + i].pt.y = corners[i].y;
  }
  fill->cnt = 6;
  const struct {
    int32_t x, y;
    PlaceFlags placement;
  } places[] = {{620000, 200000, 0}, {300000, 420000, 0}, {620000, 600000, kPlaceMirrorX}, {950000, 300000, kPlaceMirrorX}};
  int n = 0;
  for (const auto& p : places) {
    const std::string assign = "U" + std::to_string(++n);
    Place(shape, p.x, p.y, p.placement, assign.c_str());
    Pin(0).phNet = Pin(0).lgNet = n;
  }
  board.AddVia(9, 610000, 420000);
  board.AddVia(9, 300000, 300000);
  std::string reports[2], fillLogs[2], hatchLogs[2];
  const auto log = [](const char* name) {
    std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  for (const int shared : {1, 0}) {
    DrcFillOffsets_SetShared(shared);
    MsgBoxScript::AllowAll();
    EXPECT_EQ(Run(kDrcRoutingParts | kDrcCommonLevel), 1);
    reports[shared] = Report();
    fillLogs[shared] = log(kDrcFillLogName);
    hatchLogs[shared] = log(kDrcHatchLogName);
  }
  DrcFillOffsets_SetShared(1);
  EXPECT_EQ(reports[1], reports[0]);
  EXPECT_EQ(fillLogs[1], fillLogs[0]);
  EXPECT_EQ(hatchLogs[1], hatchLogs[0]);
  EXPECT_NE(reports[1].find("[U4]の塗り込みと塗込み"), std::string::npos) << "shape fills placed mirrored are compared";
}

}  // namespace

namespace {

// A fill meeting another fill of another net is marked with the first edge of
// each (as a plain fill pair is): the report's area lies on the fills, and
// a second run writes it again.
TEST_F(DrcRun, AFillOverlappingAnotherNetsFillIsReportedWhereTheFillsLie) {
  for (const int32_t item : {17, 48}) board.SetClearance(1, 48, item, 30000);
  DRCParam* param = board.Param();
  param->commonErrorLevel = 3;
  param->errorLine = 1;
  param->errorMax = 100000;
  board.AddFill(1, 7, 0, 0, 600000, 400000);
  board.AddFill(1, 8, 500000, 0, 900000, 400000);
  std::string rows[2];
  for (std::string& out : rows) {
    MsgBoxScript::AllowAll();
    ASSERT_EQ(Run(kDrcRoutingParts | kDrcCommonLevel), 1);
    std::istringstream report(Report());
    for (std::string line; std::getline(report, line);) {
      if (line.find("塗込みと塗込み") == std::string::npos) continue;
      out += line + "\n";
      int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
      ASSERT_EQ(std::sscanf(line.substr(line.rfind(';') + 1).c_str(), "%d,%d,%d,%d", &x1, &y1, &x2, &y2), 4) << line;
      for (const int32_t x : {x1, x2}) EXPECT_TRUE(x >= 0 && x <= 900000) << line;
      for (const int32_t y : {y1, y2}) EXPECT_TRUE(y >= 0 && y <= 400000) << line;
    }
  }
  EXPECT_FALSE(rows[0].empty()) << "the overlap is reported";
  EXPECT_EQ(rows[0], rows[1]);
}

}  // namespace

namespace {

// Two VIAs of two nets that overlap on both layers are one finding.
TEST_F(DrcRun, TwoOverlappingViasOfTwoNetsAreOneFinding) {
  DRCParam* param = board.Param();
  param->commonErrorLevel = 3;
  param->errorLine = 1;
  param->errorMax = 100000;
  board.SetClearance(1, 18, 18, 30000);
  board.AddVia(1, 300000, 300000);
  board.AddVia(2, 310000, 300000);
  MsgBoxScript::AllowAll();
  ASSERT_EQ(Run(kDrcRoutingParts | kDrcCommonLevel), 1);
  std::istringstream report(Report());
  std::vector<std::string> findings;
  for (std::string line; std::getline(report, line);)
    if (line.find("VIAとVIA") != std::string::npos) findings.push_back(line);
  ASSERT_EQ(findings.size(), 1u) << Report();
  EXPECT_NE(findings[0].find("で誤接続"), std::string::npos) << findings[0];
  EXPECT_EQ(total, 1);
}

}  // namespace
