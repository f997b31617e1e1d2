// The assign renumbering from its menu in the running program: the warning,
// the dialog (its DIP rule keeps it open, its help shows the directions'
// picture, then "実行"), the new log's question and the closing message;
// the parts then carry the names of their places on the board and the log
// lies beside the design.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/nets/assign_ccl_board.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using ccl_board::kMm;
using tolva::test::MsgBoxScript;

bool Design(DDMContext* ctx, bool assigned) {
  if (!ccl_board::Tables(ctx)) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board.tpw");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 20 * kMm});
  return ccl_board::Part(ctx, 1, assigned ? "R5" : "", 2 * kMm, 35 * kMm) &&
         ccl_board::Part(ctx, 2, assigned ? "R9" : "", 35 * kMm, 35 * kMm) &&
         ccl_board::Part(ctx, 3, assigned ? "R2" : "", 2 * kMm, 2 * kMm);
}

std::vector<std::string> Assigns() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  std::vector<std::string> out = ctx ? ccl_board::Assigns() : std::vector<std::string>{};
  if (ctx) DDM_Close(ctx);
  return out;
}

TEST(ProgramAssignCcl, TheMenuRenumbersThePartsByTheirPlaces) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) { return Design(ctx, true); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const std::string log = tolva::test::TempDir() + "board.ACL";
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("オペレーションバックができません", plat::IDOK);
  MsgBoxScript::Expect("Ａ・Ｂ両面をチェックすることはできません", plat::IDOK);
  MsgBoxScript::Expect("新規作成を行いますか", plat::IDOK);
  MsgBoxScript::Expect("更新個数 = 3", plat::IDOK);
  int step = 0;
  bool dipBKeptOff = false, helpPicture = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->windowTitle() != QStringLiteral("アサインCCL") || step > 0) return;
    step = 1;
    auto* levelA = d->findChild<QComboBox*>(QStringLiteral("1750"));
    auto* levelB = d->findChild<QComboBox*>(QStringLiteral("1751"));
    auto* dipA = d->findChild<QCheckBox*>(QStringLiteral("1754"));
    auto* dipB = d->findChild<QCheckBox*>(QStringLiteral("1755"));
    ASSERT_TRUE(levelA && levelB && dipA && dipB);
    levelA->setCurrentIndex(1);
    levelB->setCurrentIndex(2);
    dipA->click();
    dipB->click();  // both: refused, the dialog stays
    dipBKeptOff = !dipB->isChecked() && dipA->isChecked();
    // The help is modal: a timer of its own closes it (this one does not
    // fire again while its slot runs).
    QTimer::singleShot(50, [&] {
      QWidget* h = QApplication::activeModalWidget();
      if (!h || h->windowTitle() != QStringLiteral("アサインＣＣＬ[方向] ヘルプ")) return;
      const QLabel* picture = h->findChild<QLabel*>(QStringLiteral("1000"));
      helpPicture = picture && !picture->pixmap().isNull();
      h->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    });
    d->findChild<QAbstractButton*>(QStringLiteral("1885"))->click();
    levelB->setCurrentIndex(0);
    d->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
  });
  poll.start(10);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(editor.MenuId(40384));
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();
  EXPECT_EQ(step, 1);
  // Each renamed part reported, then the members' redraw request; the run
  // repaints the whole view once (the rest are the boxes that closed over
  // it) and leaves nothing marked.
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{"3@409744*6", "3@0"}));
  EXPECT_EQ(port.wholes.load(), 3);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);
  EXPECT_TRUE(dipBKeptOff);
  EXPECT_TRUE(helpPicture);
  EXPECT_EQ(Assigns(), (std::vector<std::string>{"R1", "R2", "R3"}));
  EXPECT_EQ(MsgBoxScript::Shown().size(), 4u);
  std::ifstream in(log, std::ios::binary);
  std::stringstream b;
  b << in.rdbuf();
  const std::string text = plat::FromSjis(b.str());
  EXPECT_EQ(text.rfind("#アサインＣＣＬ\r\n#board.tpw\r\n#", 0), 0u) << text;
  EXPECT_NE(text.find("\r\nR5,R1\r\nR9,R2\r\nR2,R3\r\n"), std::string::npos) << text;
}

TEST(ProgramAssignCcl, ABoardWithoutAssignsEndsAfterTheWarning) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) { return Design(ctx, false); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("オペレーションバックができません", plat::IDOK);
  bool dialog = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* d = QApplication::activeModalWidget()) {
      dialog = true;
      d->close();
    }
  });
  poll.start(10);
  ASSERT_TRUE(editor.MenuId(40384));
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();
  EXPECT_FALSE(dialog);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

}  // namespace
