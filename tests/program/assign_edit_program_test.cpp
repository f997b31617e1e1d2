// The assign edit from its menu in the running program, on the sample board:
// the dialog set to count up the R parts from 1, R1 picked (its own name is
// the next one: advanced), picked again and renamed R2, the rename taken back
// by back and made again, the run finished and the dialog left; the design
// holds R2 and the log beside the design tells each rename. What the other
// members hear of a rename and of its take back is the same.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/nets/assign_list_click.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

std::vector<std::string> Assigns() {
  std::vector<std::string> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p); r && !(r->head & kPdpDeleted)) out.push_back(r->assignName);
  return out;
}

// The next name the assign edit panel shows, once it shows 'want'.
bool PanelShows(const char* want) {
  return tolva::test::PumpEventsUntil([&] {
    auto* panel = static_cast<QWidget*>(PANEL_Window(MAIN_GetState(), 102));
    auto* edit = panel ? panel->findChild<QLineEdit*>(QStringLiteral("1931")) : nullptr;
    return edit && edit->text() == QString::fromUtf8(want);
  }, 3000);
}

TEST(ProgramAssignEditReports, TheCountUpRenamesThePickedPartTakesItBackAndLogsEach) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  MsgBoxScript::Clear();
  int dialogs = 0;
  int rLine = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->windowTitle() != QStringLiteral("アサイン編集") || !d->isVisible()) return;
    if (dialogs++ == 0) {
      d->findChild<QAbstractButton*>(QStringLiteral("1533"))->click();  // count-up
      rLine = assign_test::LineOf(d, QStringLiteral("R"));
      if (rLine < 0) return;
      assign_test::ClickCell(d, rLine, 3);  // on, from 1
      MsgBoxScript::Expect("の新規作成を行いますか？");
      d->findChild<QAbstractButton*>(QStringLiteral("1539"))->click();
    } else {
      d->findChild<QAbstractButton*>(QStringLiteral("2"))->click();  // EXIT
    }
  });
  poll.start(20);
  ASSERT_TRUE(editor.MenuId(40319));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  ASSERT_GE(rLine, 0);
  EXPECT_TRUE(PanelShows("R1"));
  const FmtXY pad = sample_board::PinPosition(sample_board::kParts[1], 0);  // R1
  MsgBoxScript::Expect("アサインが重複したので、カウントを進めて更新しますか？ R1");
  editor.Click(editor.Pixel(pad.x, pad.y));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(PanelShows("R2"));
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  auto told = [&] {
    editor.Settle();
    std::vector<std::string> t = ReportRuns(TZMC_TestTakeReports());
    t.push_back("wholes=" + std::to_string(port.wholes.load()));
    port.Reset();
    return t;
  };
  // A rename is told by the core's rename (the part's record and page); only
  // the part's name is painted again. Its take back is told alike.
  const std::vector<std::string> rename = {"3@409744*2", "wholes=0"};
  editor.Click(editor.Pixel(pad.x, pad.y));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(PanelShows("R3"));
  EXPECT_EQ(told(), rename);
  EXPECT_EQ(Assigns(), (std::vector<std::string>{"C1", "J1", "R2", "U1"}));
  editor.Click(editor.Pixel(pad.x, pad.y), true);  // back: the rename taken back
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(PanelShows("R2"));
  EXPECT_EQ(told(), rename);
  EXPECT_EQ(Assigns(), (std::vector<std::string>{"C1", "J1", "R1", "U1"}));
  editor.Click(editor.Pixel(pad.x, pad.y));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(PanelShows("R3"));
  MsgBoxScript::Expect("更新個数 = 1");
  editor.Click(editor.Pixel(pad.x, pad.y), true, true);  // finish: the dialog again, left
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(Assigns(), (std::vector<std::string>{"C1", "J1", "R2", "U1"}));
  std::ifstream in(plat::ProgramFolder() + "sample.ACL", std::ios::binary);
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("#sample\r\n"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("\r\nR1,R2\r\n"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("\r\nR2,R1\r\n"), std::string::npos) << log.str();
}

}  // namespace
