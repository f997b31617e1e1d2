// The netlist update from the menu in the running program: the update
// dialog opened by menu 40342, the netlist chosen in its file dialog, OK,
// the result dialog's OK; the design then holds the file's nets and the
// edit log lies beside the design.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/figures/pds_netin.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/nets/netlist_edit_nets.h"
#include "core/nets/netlist_edit_pins.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/netlist_program_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

using netlist_board::Board;

std::vector<std::string> Pins(const char* net) {
  std::vector<std::string> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  int32_t page = 0, rec = 0;
  char name[64] = {};
  while (DDM_EdtNetList_AsgPinAcs(ctx, net, &page, &rec, name)) out.push_back(name), ++rec;
  DDM_Close(ctx);
  return out;
}

TEST(ProgramNetListUpdate, TheMenuBringsTheNetsInLineWithAFile) {
  ASSERT_TRUE(MakeWorkFile(Board));
  std::ofstream(tolva::test::TempDir() + "board.net", std::ios::binary) << "GND [ U1-1, U2-1 ]\r\nVCC [ U3-1, U3-2 ]\r\n";
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(tolva::test::TempDir()) + "board.net");
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("処理を開始します。よろしいですか。", plat::IDOK);
  MsgBoxScript::Expect("ログファイル(", plat::IDOK);
  MsgBoxScript::Expect("更新処理が終了しました。");
  QStringList deleted, added;
  int step = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d) return;
    if (step == 0 && d->windowTitle() == QStringLiteral("ﾈｯﾄﾘｽﾄ更新")) {
      step = 1;
      d->findChild<QAbstractButton*>(QStringLiteral("1623"))->click();  // the netlist from the file dialog
      // OK runs outside this tick, so that the tick can answer the result dialog.
      QTimer::singleShot(0, d->findChild<QAbstractButton*>(QStringLiteral("1")), &QAbstractButton::click);
    } else if (step == 2 && d->windowTitle() == QStringLiteral("ﾈｯﾄﾘｽﾄ更新")) {
      step = 3;
      d->findChild<QAbstractButton*>(QStringLiteral("2"))->click();
    } else if (step == 1 && d->findChild<QListWidget*>(QStringLiteral("1632"))) {
      step = 2;
      for (auto [id, rows] : {std::pair{"1631", &deleted}, std::pair{"1632", &added}}) {
        const QListWidget* list = d->findChild<QListWidget*>(QString::fromLatin1(id));
        for (int i = 0; i < list->count(); ++i) *rows << list->item(i)->text();
      }
      d->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    }
  });
  poll.start(10);
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(editor.MenuId(40342));
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();
  // The update's store calls report what they change; the run ends with
  // one repaint of the whole view and leaves nothing marked.
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{"3@675840*2", "3@475296*2", "3@0"}));
  EXPECT_EQ(port.wholes.load(), 1);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);
  EXPECT_EQ(step, 3);
  EXPECT_EQ(deleted, (QStringList{"GND:U3-1"}));
  EXPECT_EQ(added, (QStringList{"VCC:", "VCC:U3-1", "VCC:U3-2"}));
  EXPECT_EQ(Pins("GND"), (std::vector<std::string>{"U1-1", "U2-1"}));
  EXPECT_EQ(Pins("VCC"), (std::vector<std::string>{"U3-1", "U3-2"}));
  std::ifstream log(tolva::test::TempDir() + "board.NEL", std::ios::binary);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("DELTRM: GND[U3-1]\r\n"), std::string::npos) << text.str();
}

}  // namespace
