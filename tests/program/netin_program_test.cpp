// The net input from the menu in the running program: the parameter dialog
// opened by the menu and confirmed, the question answered in the view, the
// pattern question confirmed; the design then holds the nets of the netlist
// and their rats, the member client was told of them, and the log lies beside
// the design.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/pds_netin.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_lin_nets.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/editor/nets/netlist_report_text.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/shown_paths.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;
constexpr int16_t kRatsLevel = 3;

bool Board(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  if (rows <= kRatsLevel) return false;
  row[kRatsLevel].levelCode = kLevDataTypeRats;
  TszTblRec* flash = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 1);
  flash->flags = 1;  // the pin pad is a flash
  const int v = redraw_board::kViaRow;
  tolva::test::AddTestPart(ctx, "U1", {"1", "2"}, {{1, "1", v, 10 * kMm, 10 * kMm}, {2, "2", v, 12 * kMm, 10 * kMm}});
  tolva::test::AddTestPart(ctx, "U2", {"1"}, {{1, "1", v, 30 * kMm, 20 * kMm}});
  const std::string folder = plat::WindowsPath(tolva::test::TempDir());
  std::ofstream(tolva::test::TempDir() + "board.net", std::ios::binary) << "GND [ U1-1, U2-1 ]\r\nVCC [ U1-2 ]\r\n";
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", folder.c_str());
  std::snprintf(design.file, sizeof design.file, "board.tpw");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
  s.netFileCount = 1;
  s.netFiles[0] = design;
  std::snprintf(s.netFiles[0].file, sizeof s.netFiles[0].file, "board.net");
  s.netFileLevel[0] = kRatsLevel;
  s.ratsLine = 1;
  NetInSettingsPut(DDM_Open_PDSCommon(ctx), s);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 15 * kMm});
  return true;
}

struct NetState {
  int32_t gnd = -1, vcc = -1, gndRats = 0, lastCode = 0;
};
NetState State() {
  NetState n;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return n;
  n.gnd = SigLin_GetNetnoFromName(ctx, "GND");
  n.vcc = SigLin_GetNetnoFromName(ctx, "VCC");
  if (NetGrpData* grp = n.gnd > 0 ? NetGrpFind(ctx, n.gnd) : nullptr)
    ForEachLiveRats(ctx, grp, [&](const Rats&) { ++n.gndRats; });
  n.lastCode = NetInSettingsGet(DDM_Open_PDSCommon(ctx)).lastCode;
  DDM_Close(ctx);
  return n;
}

TEST(ProgramNetIn, TheMenuReadsTheNetlistIntoNetsAndRats) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  EXPECT_LE(State().gnd, 0);
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("実行すると配線済のパターンが削除されます。よろしいですか？", plat::IDOK);
  bool confirmed = false;
  QStringList logLines;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d) return;
    if (!confirmed && d->windowTitle() == QStringLiteral("ネットインパラメータ設定")) {
      confirmed = true;
      d->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    } else if (logLines.isEmpty() && d->windowTitle() == QStringLiteral("ネットインログ表示")) {
      const QListWidget* list = d->findChild<QListWidget*>(QStringLiteral("1220"));
      for (int i = 0; list && i < list->count(); ++i) logLines << list->item(i)->text();
      d->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    }
  });
  poll.start(10);
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(editor.MenuId(40126));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  ASSERT_TRUE(confirmed);
  editor.Click(editor.Pixel(20 * kMm, 15 * kMm));  // yes
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();
  // The run repaints the whole view (the rest are the boxes and windows
  // that closed over it) and leaves nothing marked.
  EXPECT_EQ(port.wholes.load(), 4);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);
  // VCC has a single pin: the log is shown.
  ASSERT_GE(logLines.size(), 5);
  EXPECT_TRUE(logLines.contains(QStringLiteral(" VCC のデータに行き先がありません。")));
  for (const QString& line : logLines) EXPECT_FALSE(LooksStored(line)) << "the log names its files native: " << line.toStdString();
  const NetState after = State();
  EXPECT_GT(after.gnd, 0);
  EXPECT_EQ(after.gndRats, 1);
  EXPECT_EQ(after.lastCode, 6);
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ネットイン");
  std::ifstream log(tolva::test::TempDir() + "board.NIL", std::ios::binary);
  EXPECT_TRUE(log.good());
  // The three pins given nets, GND's rats, and the flush last.
  const std::vector<std::string> reports = tolva::test::ReportLines(TZMC_TestTakeReports());
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "3 A5000 0"), 3);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "1 A5020 " + std::to_string(after.gnd)), 1);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), "3 0 0");
}

// A run that logs nothing to show still ends with the whole view repainted:
// the rats it made are drawn.
TEST(ProgramNetIn, ARunWithoutALogToShowRepaintsTheViewAtItsEnd) {
  ASSERT_TRUE(MakeWorkFile(Board));
  std::ofstream(tolva::test::TempDir() + "board.net", std::ios::binary) << "GND [ U1-1, U2-1 ]\r\n";
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("実行すると配線済のパターンが削除されます。よろしいですか？", plat::IDOK);
  bool confirmed = false, logShown = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d) return;
    if (!confirmed && d->windowTitle() == QStringLiteral("ネットインパラメータ設定")) {
      confirmed = true;
      d->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    } else if (d->windowTitle() == QStringLiteral("ネットインログ表示")) {
      logShown = true;
      d->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    }
  });
  poll.start(10);
  ASSERT_TRUE(editor.MenuId(40126));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  ASSERT_TRUE(confirmed);
  CountingPort port(VPT_DefaultWindow());
  const QPoint yes = editor.Pixel(20 * kMm, 15 * kMm);
  editor.Click(yes);
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();
  EXPECT_FALSE(logShown);
  EXPECT_EQ(State().lastCode, 0);
  EXPECT_EQ(State().gndRats, 1);
  // When the nets are cleared, when the question box closes, at the end.
  EXPECT_EQ(port.wholes.load(), 3);
  ExpectViewShowsDesign(editor, yes);
}

}  // namespace
