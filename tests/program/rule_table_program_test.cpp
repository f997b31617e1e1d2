// The rule table editor from the menu in the running program: menu 40242
// opens dialog 157 through the main window's dialog commands; a clearance is
// typed through the keyboard box and "登録" writes it into the design's rule
// table, which the check and the router read by the level's rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>

#include "core/db/store/design_context.h"
#include "core/tables/rule_table.h"
#include "dialogs/options/rule_table_dialog.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "keyin/quillet_test_hook.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

constexpr int32_t kViaVia = zev::RuleCode(0x12, 0x12);

bool NamedRule(DDMContext* ctx) {
  auto* rows = reinterpret_cast<RuleRec*>(static_cast<char*>(DDM_Open_RuleTable(ctx)) + kRuleRowsOffset);
  std::strcpy(rows[1].name, "STD");
  rows[1].entries[0] = {kViaVia, 0, 20000};
  return true;
}

TEST(ProgramRuleTable, TheMenuOpensTheEditorAndOkWritesTheRule) {
  ASSERT_TRUE(MakeWorkFile(NamedRule));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  tolva::test::MsgBoxScript::Clear();
  EXPECT_EQ(ROUTE_IsUnavailable(40242), 0);
  bool played = false;
  std::string caption, entry, shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::RuleTableDialog>();
    if (!dlg || played) return;
    played = true;
    caption = dlg->windowTitle().toStdString();
    auto* cell = dlg->PageWidget(0)->findChild<QLineEdit*>("1385");
    shown = cell->text().toStdString();
    quillet::ScriptAnswer({{"0.25"}});
    cell->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    entry = cell->text().toStdString();
    QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
  });
  poll.start(20);
  ASSERT_TRUE(editor.MenuId(40242));
  ASSERT_TRUE(tolva::test::PumpEventsUntil(
      [&] { return played && !tolva::test::OpenDialogOf<zev::RuleTableDialog>(); }));
  poll.stop();
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(caption, "ZU-VOREV ルール表");
  EXPECT_EQ(shown, "0.2000");
  EXPECT_EQ(entry, "0.2500");
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(TRL_GetClearanceFromRule(ctx, 1, kViaVia), 25000);
  auto* rows = reinterpret_cast<RuleRec*>(static_cast<char*>(DDM_Open_RuleTable(ctx)) + kRuleRowsOffset);
  EXPECT_STREQ(rows[1].name, "STD");
  DDM_Close(ctx);
  quillet::ClearScript();
}

}  // namespace
