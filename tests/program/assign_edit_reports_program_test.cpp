// The assign edit dialog's renames over the whole design in the running
// program, on the sample board: the provisional mark put on the R parts
// (mode 1) and taken off again (mode 4). What each run tells the other
// members (runs of operation and page code) and how often it draws the whole
// view again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "tests/editor/nets/assign_list_click.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

TEST(ProgramAssignEditReports, TheMarkAndItsRemovalTellEachRenameAndRepaintTheViewOnce) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  MsgBoxScript::Clear();
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  std::vector<std::vector<std::string>> told;  // per run: report runs, then "wholes=N"
  auto take = [&] {
    std::vector<std::string> t = ReportRuns(TZMC_TestTakeReports());
    t.push_back("wholes=" + std::to_string(port.wholes.load()));
    told.push_back(t);
    port.Reset();
  };
  bool done = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (done || !d || d->windowTitle() != QStringLiteral("アサイン編集") || !d->isVisible()) return;
    done = true;
    const int r = assign_test::LineOf(d, QStringLiteral("R"));
    if (r < 0) return;
    TZMC_TestTakeReports();
    port.Reset();
    assign_test::ClickCell(d, r, 3);  // mode 1, R on
    MsgBoxScript::Expect("変更を行ってもよろしいですか？");
    MsgBoxScript::Expect("更新個数 = 1");
    d->findChild<QAbstractButton*>(QStringLiteral("1539"))->click();
    take();
    d->findChild<QAbstractButton*>(QStringLiteral("1535"))->click();  // mode 4, every line on
    MsgBoxScript::Expect("削除を行ってもよろしいですか？");
    MsgBoxScript::Expect("更新個数 = 1");
    d->findChild<QAbstractButton*>(QStringLiteral("1539"))->click();
    take();
    d->findChild<QAbstractButton*>(QStringLiteral("2"))->click();  // EXIT
  });
  poll.start(20);
  ASSERT_TRUE(editor.MenuId(40319));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return done && QApplication::activeModalWidget() == nullptr; }));
  poll.stop();
  ASSERT_TRUE(editor.WaitIdle());
  // Each rename told by the core's rename (the part's record and page), then
  // the whole view drawn again once; no redraw request (nothing was added or
  // deleted).
  EXPECT_EQ(told, (std::vector<std::vector<std::string>>{{"3@409744*2", "wholes=1"}, {"3@409744*2", "wholes=1"}}));
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

}  // namespace
