// The "DRC設定" command from the menu in the running program, on a small
// routed board whose two pins of different nets stand too close: the options
// dialog (a stand-in answering a scripted code), the confirmation dialog 399,
// the run, the end box and the result list 255, and what the design and the
// report hold afterwards; then the ways the command ends early or goes back to
// the options, and the question before a user's net file is replaced.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "editor/figure/fig_kinds.h"
#include "editor/drc/drc_confirm_dialog.h"
#include "editor/drc/drc_result_dialog.h"
#include "editor/drc/drc_result_model.h"
#include "editor/drc/drc_setting.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/editops/rt_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;

std::string Read(const std::string& name) {
  std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
bool Exists(const std::string& name) { return std::ifstream(tolva::test::TempDir() + name).good(); }

// The board: pins of two parts, nets 1 and 2, with 0.05 mm between their
// 0.6 mm pads (the rule asks 0.1 mm), wiring and parts check and net comparison on, the
// parameter display switch 0; the design named "board" in the test's folder
// unless 'named' is off.
bool BuildBoard(DDMContext* ctx, bool named) {
  rt_board::Board b{ctx};
  b.Build();
  b.Rule(1).kind = 1;  // an ordinary clearance rule, which the check reads
  b.SetClearance(1, 17, 17, rt_board::kClearance);
  b.SetClearance(1, 17, 144, rt_board::kClearance);
  rt_board::AddPart(b, 10 * kMm, 10 * kMm, 1, 0);
  rt_board::AddPart(b, 10 * kMm + rt_board::kPadWidth + 5000, 10 * kMm, 2, 0);
  b.Param()->flags = kDrcRoutingParts | kDrcNetCompare;
  ENV_SetDrcParamDisp(ctx, 0);
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ENV_SetCenter(env, FmtXY{10 * kMm, 10 * kMm});
  if (named) {
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(design.file, sizeof design.file, "board");
    ENV_SetPCBpathfile(env, &design);
  }
  return true;
}

// What the options stand-in answers, one code per opening (3 when the
// script has run out), and the copy's flags at each opening.
struct Options {
  static inline std::vector<int> codes;
  static inline std::vector<uint32_t> flagsSeen;
  static inline std::function<void(DRCParam*)> edit;
  static int Answer(DDMContext* ctx) {
    DRCParam* copy = DDM_OpenDRCParam(ctx);
    flagsSeen.push_back(copy ? copy->flags : 0);
    if (edit && copy) edit(copy);
    if (codes.empty()) return 3;
    const int code = codes.front();
    codes.erase(codes.begin());
    return code;
  }
};

// The confirmation and the result list scripted (for the tests that are not
// about those windows).
struct Windows {
  static inline std::vector<int> confirmAnswers;
  static inline int confirms = 0, lists = 0;
  static int Confirm(plat::Hwnd, const DRCParam*) {
    ++confirms;
    if (confirmAnswers.empty()) return 0;
    const int a = confirmAnswers.front();
    confirmAnswers.erase(confirmAnswers.begin());
    return a;
  }
  static int List(plat::Hwnd) { return ++lists, 1; }
};
constexpr DrcSettingUi kScripted{&Windows::Confirm, &Windows::List};

uint32_t PageFlags() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  const DRCParam* p = ctx ? DDM_Open_DRCParam(ctx) : nullptr;
  const uint32_t flags = p ? p->flags : 0xFFFFFFFFu;
  if (ctx) DDM_Close(ctx);
  return flags;
}

struct ProgramDrcSetting : testing::Test {
  std::unique_ptr<Editor> editor;

  void SetUp() override {
    Options::codes.clear();
    Options::flagsSeen.clear();
    Options::edit = nullptr;
    Windows::confirmAnswers.clear();
    Windows::confirms = Windows::lists = 0;
    DLG_DrcSetTestHook(&Options::Answer);
    DrcResultModel::ResetForTest();
  }
  void TearDown() override {
    editor.reset();
    DLG_DrcSetTestHook(nullptr);
    DrcSetting_SetUi(nullptr);
    TZMC_TestSetMemberList(1);
  }
  void Start(bool named = true) {
    ASSERT_TRUE(MakeWorkFile([named](DDMContext* ctx) { return BuildBoard(ctx, named); }));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    editor->Settle();
  }
  void RunCommand() {
    ASSERT_TRUE(editor->MenuId(40246));
    ASSERT_TRUE(editor->WaitIdle(60000));
    EXPECT_EQ(TZMC_TestJoinsAllowed(), 1);
  }
};

// ---- The main road with the real windows -------------------------------------

TEST_F(ProgramDrcSetting, TheRunFromTheMenuReportsTheFindingAndTheListShowsIt) {
  // The user sets level 3 as the common error-output level, markers drawn
  // with line row 1.
  Options::edit = [](DRCParam* p) {
    p->flags |= kDrcCommonLevel;
    p->commonErrorLevel = p->netCompareErrorLevel = 3;
    p->errorLine = 1;
    p->errorMax = 1000;
  };
  Start();
  MsgBoxScript::AllowAll(plat::IDYES);
  bool confirmed = false, listed = false;
  int redPixels = -1, darkPixels = 0;
  QString confirmText;
  std::vector<std::string> entries;
  QString total;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d) return;
    if (!confirmed && d->objectName() == QString::number(kDrcConfirmTemplate)) {
      confirmed = true;
      auto* text = d->findChild<QAbstractButton*>("text");
      ASSERT_NE(text, nullptr);
      confirmText = text->text();
      const QImage image = text->grab().toImage();
      redPixels = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          redPixels += c.red() > 150 && c.green() < 100;
          darkPixels += c.red() < 80 && c.green() < 80 && c.blue() < 80;
        }
      d->findChild<QAbstractButton*>(QString::number(plat::IDOK))->click();
    } else if (!listed && d->objectName() == QString::number(kDrcResultTemplate)) {
      listed = true;
      auto* list = d->findChild<QListWidget*>(QString::number(kDrcResultList));
      for (int i = 0; list && i < list->count(); ++i) entries.push_back(list->item(i)->text().toStdString());
      total = d->findChild<QLineEdit*>(QString::number(kDrcResultCount))->text();
      d->findChild<QAbstractButton*>(QString::number(kDrcResultClose))->click();
    }
  });
  poll.start(10);
  RunCommand();
  poll.stop();

  ASSERT_TRUE(confirmed);
  EXPECT_EQ(confirmText.toStdString(), EDT_LoadString(EDS_DRCC_OFF));
  EXPECT_EQ(redPixels, 0);
  EXPECT_GT(darkPixels, 0);
  ASSERT_EQ(Options::flagsSeen.size(), 1u);

  bool endBox = false;
  for (const plat::MessageBoxCall& box : MsgBoxScript::Shown())
    if (box.text == "    終了しました。結果を表示しますか？     " && box.caption == "DRC") endBox = true;
  EXPECT_TRUE(endBox);
  ASSERT_TRUE(listed);

  const std::string report = plat::FromSjis(Read("board.drc"));
  EXPECT_NE(report.find("[ＤＲＣ開始]"), std::string::npos) << report;
  EXPECT_NE(report.find("\n@E"), std::string::npos) << report;
  // The two pins 0.05 mm apart under a 0.1 mm rule, on both pad levels.
  // Each names its level (the board's levels have no names: by number).
  for (const char* finding : {"ﾋﾟﾝとﾚﾍﾞﾙ1で接触0.05000mm(<0.10000mm ルール1[ピン－他ピン])",
                              "ﾋﾟﾝとﾚﾍﾞﾙ2で接触0.05000mm(<0.10000mm ルール1[ピン－他ピン])"})
    ASSERT_NE(report.find(finding), std::string::npos) << finding << "\n" << report;
  // Every marker on the error-output level carries the check's status and
  // its report line number in its net field.
  std::vector<int32_t> markerLines;
  {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
      if (!FigIsDeleted(r) && level == 3) {
        EXPECT_NE(r.status & 0x80000u, 0u);
        markerLines.push_back(r.phNet);
      }
      return true;
    });
    DDM_Close(ctx);
  }
  EXPECT_FALSE(markerLines.empty());
  for (int32_t line : markerLines) EXPECT_TRUE(line >= 1 && line <= 4) << line;
  // The list shows the report's error section as it stands after the run.
  DrcResultModel model;
  ASSERT_EQ(model.Open(plat::WindowsPath(tolva::test::TempDir()) + "board.drc"), DrcResultStatus::kOk);
  std::vector<std::string> expected;
  for (const std::string& l : model.View().errorLines) expected.push_back(plat::FromSjis(l));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(total.toStdString(), std::to_string(model.View().list.Count()));
  EXPECT_EQ(PageFlags() & kDrcNoUnroutedPins, 0u);
}

// ---- Early ends and the way back to the options --------------------------------

TEST_F(ProgramDrcSetting, AnotherDesignerOrAMissingNameEndsTheCommandWithItsBoxAlone) {
  struct Case {
    bool named;
    int members;
    const char* text;
    const char* caption;
  };
  const Case cases[] = {{true, 2, "並行設計参加者がいます", "エラー"},
                        {false, 1, "PCBファイル名が指定されていません。", "ZEVDLG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Start(c.named);
    DrcSetting_SetUi(&kScripted);
    TZMC_TestSetMemberList(c.members);
    MsgBoxScript::Clear();
    MsgBoxScript::Expect(c.text);
    Options::flagsSeen.clear();
    RunCommand();
    TZMC_TestSetMemberList(1);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, c.caption);
    EXPECT_TRUE(Options::flagsSeen.empty());
    EXPECT_FALSE(Exists("board.drc"));
    editor.reset();
  }
}

TEST_F(ProgramDrcSetting, CloseKeepsTheOptionsButNeverTheUnroutedPinSwitchAndCancelWritesNothing) {
  Start();
  DrcSetting_SetUi(&kScripted);
  MsgBoxScript::Clear();
  Options::edit = [](DRCParam* p) { p->flags |= kDrcNoUnroutedPins | kDrcDrill; };
  Options::codes = {1};
  RunCommand();
  EXPECT_EQ(PageFlags(), kDrcRoutingParts | kDrcNetCompare | kDrcDrill);
  EXPECT_FALSE(Exists("board.drc"));

  Options::edit = [](DRCParam* p) { p->flags = 0; };
  Options::codes = {2};
  RunCommand();
  EXPECT_EQ(PageFlags(), kDrcRoutingParts | kDrcNetCompare | kDrcDrill);
  EXPECT_FALSE(Exists("board.drc"));
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(Windows::confirms, 0);
}

TEST_F(ProgramDrcSetting, CancelInTheConfirmationReopensTheOptionsWithTheHatchingCheckCleared) {
  Start();
  DrcSetting_SetUi(&kScripted);
  MsgBoxScript::AllowAll(plat::IDNO);
  Options::edit = [](DRCParam* p) { p->flags |= kDrcHatching | kDrcNoUnroutedPins; };
  Options::codes = {3, 3};
  Windows::confirmAnswers = {1, 0};
  RunCommand();
  ASSERT_EQ(Options::flagsSeen.size(), 2u);
  EXPECT_EQ(Options::flagsSeen[1] & kDrcHatching, 0u);     // written back before the confirmation
  EXPECT_NE(Options::flagsSeen[1] & kDrcNoUnroutedPins, 0u);  // kept until the run
  EXPECT_EQ(Windows::confirms, 2);
  EXPECT_TRUE(Exists("board.drc"));  // the second time it ran
  EXPECT_EQ(PageFlags() & kDrcNoUnroutedPins, 0u);
  EXPECT_EQ(Windows::lists, 0);  // "いいえ" to the end box
}

TEST_F(ProgramDrcSetting, WithTheDisplaySwitchOnOrWithoutNetComparisonNoConfirmationIsAsked) {
  Start();
  DrcSetting_SetUi(&kScripted);
  MsgBoxScript::AllowAll(plat::IDYES);
  Options::edit = [](DRCParam* p) { p->flags &= ~kDrcNetCompare; };
  RunCommand();
  EXPECT_EQ(Windows::confirms, 0);
  EXPECT_EQ(Windows::lists, 1);  // "はい" to the end box
}

TEST_F(ProgramDrcSetting, AUsersNetFileIsReplacedOnlyAfterYes) {
  Start();
  DrcSetting_SetUi(&kScripted);
  const std::string mine = "my own netlist\r\n";
  std::ofstream(tolva::test::TempDir() + "board.net", std::ios::binary) << mine;
  MsgBoxScript::Clear();
  const std::string question = plat::DisplayPath(plat::WindowsPath(tolva::test::TempDir()) + "board.net") +
                               " は上書きされます。続けますか？";
  MsgBoxScript::Expect(question, plat::IDNO);
  Options::codes = {3, 2};
  RunCommand();
  EXPECT_EQ(Options::flagsSeen.size(), 2u);  // "いいえ" reopened the options
  EXPECT_EQ(Read("board.net"), mine);
  EXPECT_FALSE(Exists("board.drc"));
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DRC");

  MsgBoxScript::AllowAll(plat::IDNO);
  MsgBoxScript::Expect(question, plat::IDYES);
  Options::codes = {3};
  RunCommand();
  EXPECT_TRUE(Exists("board.drc"));
}

// ---- Paths and end messages ------------------------------------------------------

TEST(DrcSettingEnd, TheMessageFollowsTheWarningAndTheOutlineError) {
  struct Case {
    int warning, outline, text;
    unsigned icon;
  };
  const Case cases[] = {
      {0, 0, EDS_DRCS_END_00, 0},
      {0, 1, EDS_DRCS_END_01, plat::MB_ICONHAND},
      {1, 0, EDS_DRCS_END_10, plat::MB_ICONHAND},
      {1, 1, EDS_DRCS_END_11, plat::MB_ICONHAND},
      {2, 0, EDS_DRCS_END_20, plat::MB_ICONHAND},
      {2, 1, EDS_DRCS_END_21, plat::MB_ICONHAND},
      {3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    unsigned icon = 0;
    EXPECT_EQ(DrcSetting_EndMessage(c.warning, c.outline, &icon), c.text);
    if (c.text) {
      EXPECT_EQ(icon, c.icon);
    }
  }
  EXPECT_STREQ(EDT_LoadString(EDS_DRCS_END_10),
               "ＤＲＣは終了しました。\n\n図形線に破線が含まれています。確認してください。　\r\n\n結果を表示しますか？ ");
}

}  // namespace
