// The level table editor from the menu (ids 40133 and 162 through the dialog
// commands): a level hidden and the shown count changed stay in the design
// after OK; a cancelled run leaves the level table as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <functional>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/tables/level_table.h"
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/level_table_dialog.h"
#include "editor/shell/engine_env.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/level_table_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using zev::LevelTableDialog;

// The level table page's bytes in the work file.
std::vector<char> LevelBytes() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  DataPH* t = DDM_Open_LevelTable(ctx);
  std::vector<char> bytes;
  if (t) {
    const char* d = static_cast<const char*>(DAM_GetPageData(t));
    bytes.assign(d, d + t->pageSize - kDataPHBytes);
  }
  DDM_Close(ctx);
  return bytes;
}

uint16_t DispOf(int16_t k) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  const uint16_t v = TLV_Get_DispSts(DDM_Open_LevelTable(ctx), k);
  DDM_Close(ctx);
  return v;
}

TEST(ProgramLevelTable, OkKeepsTheEditsAndCancelLeavesTheTable) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_EQ(DispOf(3) & kLevDispHidden, 0);

  // Hidden with a click in the name column of level 3, then "全ﾚﾍﾞﾙON" not used: OK.
  LevelTableFromMenu(editor, 40133, [](LevelTableDialog* dlg) {
    int x = 5;
    for (int i = 0; i < 3; ++i) x += zev::kLevelColumns[i].width * zev::kLbCharWidth;
    QTest::mouseClick(dlg->List()->viewport(), Qt::LeftButton, {}, QPoint(x, 2 * zev::kLbItemHeight + 5));
    tolva::test::Click(dlg, 1);
  });
  EXPECT_NE(DispOf(3) & kLevDispHidden, 0);

  // A cancelled run after a change (2002 answered Yes) writes nothing.
  const std::vector<char> before = LevelBytes();
  tolva::test::MsgBoxScript::Expect("変更した内容は保存されません", plat::IDYES);
  LevelTableFromMenu(editor, 162, [](LevelTableDialog* dlg) {
    tolva::test::Click(dlg, zev::kLvlAllOn);
    tolva::test::Click(dlg, 2);
  });
  EXPECT_EQ(LevelBytes(), before);
}

// One OK and one Cancel show; Cancel with nothing changed closes at once
// (an unexpected question would fail the test) and writes nothing.
TEST(ProgramLevelTable, OnePairOfButtonsShowsAndCancelWithoutAChangeAsksNothing) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const std::vector<char> before = LevelBytes();
  tolva::test::MsgBoxScript::Clear();
  QStringList shown;
  LevelTableFromMenu(editor, 40133, [&](LevelTableDialog* dlg) {
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->isVisible() && (b->text() == "OK" || b->text() == "ｷｬﾝｾﾙ")) shown << b->text();
    tolva::test::Click(dlg, 2);
  });
  shown.sort();
  EXPECT_EQ(shown, QStringList({"OK", "ｷｬﾝｾﾙ"}));
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
  EXPECT_EQ(LevelBytes(), before);

  // A level hidden and shown again is no change either.
  LevelTableFromMenu(editor, 40133, [](LevelTableDialog* dlg) {
    int x = 5;
    for (int i = 0; i < 3; ++i) x += zev::kLevelColumns[i].width * zev::kLbCharWidth;
    for (int twice = 0; twice < 2; ++twice) {
      QTest::qWait(QApplication::doubleClickInterval() + 50);  // two clicks, not a double click
      QTest::mouseClick(dlg->List()->viewport(), Qt::LeftButton, {}, QPoint(x, 2 * zev::kLbItemHeight + 5));
    }
    tolva::test::Click(dlg, 2);
  });
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
  EXPECT_EQ(LevelBytes(), before);
}

}  // namespace
