// The netlist edit from the menu in the running program: the dialog opened
// by menu 40341, a terminal deleted and OK confirmed; the design then lacks
// the pin in its net and the edit log lies beside the design.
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
#include "tests/program/netlist_program_board.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

using netlist_board::Board;

std::vector<std::string> Gnd() {
  std::vector<std::string> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  int32_t page = 0, rec = 0;
  char name[64] = {};
  while (DDM_EdtNetList_AsgPinAcs(ctx, "GND", &page, &rec, name)) out.push_back(name), ++rec;
  DDM_Close(ctx);
  return out;
}

TEST(ProgramNetListEdit, TheMenuDeletesATerminalAndLogsIt) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_EQ(Gnd(), (std::vector<std::string>{"U1-1", "U2-1", "U3-1"}));
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("アサインピン[U1-1]を削除します。", plat::IDOK);
  MsgBoxScript::Expect("処理を開始します。よろしいですか。", plat::IDOK);
  MsgBoxScript::Expect("ログファイル(", plat::IDOK);
  QStringList before, after;
  bool done = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (done || !d || d->windowTitle() != QStringLiteral("ＱＮ―ＴＯＬＶＡ  ネットリスト編集")) return;
    done = true;
    auto rows = [&] {
      QStringList out;
      const QListWidget* list = d->findChild<QListWidget*>(QStringLiteral("1615"));
      for (int i = 0; list && i < list->count(); ++i) out << list->item(i)->text();
      return out;
    };
    before = rows();
    d->findChild<QAbstractButton*>(QStringLiteral("15"))->click();
    after = rows();
    d->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
  });
  poll.start(10);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(editor.MenuId(40341));
  ASSERT_TRUE(editor.WaitIdle());
  // The pin and net rows the edit changed, reported by the store, then the
  // members' redraw request; one repaint of the whole view, nothing marked.
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{"3@675840", "3@475296", "3@0"}));
  EXPECT_EQ(port.wholes.load(), 1);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);
  poll.stop();
  ASSERT_TRUE(done);
  EXPECT_EQ(before, (QStringList{"GND:", "  U1-1,U2-1,U3-1"}));
  EXPECT_EQ(after, (QStringList{"GND:", "  U2-1,U3-1"}));
  EXPECT_EQ(Gnd(), (std::vector<std::string>{"U2-1", "U3-1"}));
  std::ifstream log(tolva::test::TempDir() + "board.NEL", std::ios::binary);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("DELTRM: GND[U1-1]\r\n"), std::string::npos) << text.str();
}

}  // namespace
