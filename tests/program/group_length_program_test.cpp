// The equal-length group list in the running program: the attribute bar's
// "線長" button runs command 199 through the shell's toggle, which opens the
// list on the design's current group; a length report posted from another
// thread updates and selects the row; the toggle closes the list and keeps
// its place, where it opens again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <thread>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "editor/common/group_length_report.h"
#include "editor/exchange/group_length_list_model.h"
#include "editor/exchange/group_length_list_window.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

bool GroupBoard(DDMContext* ctx) {
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  const struct {
    int32_t no;
    const char* name;
    GroupCell cell;
  } nets[] = {{11, "P", {2, 1, 1}}, {12, "Q", {2, 2, 1}}, {13, "R", {2, 3, 2}}, {14, "S", {1, 1, 1}}};
  for (const auto& n : nets) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, n.no, n.name, "", 4);
    if (!g) return false;
    GroupCellSet(g, n.cell);
    DDM_PCBInf_AddNetPage(ctx, g);
  }
  GroupLengthSettings* s = GroupSettings(ctx);
  if (!s) return false;
  s->currentGroup = 2;
  s->limits[1][1] = 400000;  // MAX 4 mm
  return true;
}

QPushButton* LengthButton(QWidget* main) {
  for (QPushButton* b : main->findChildren<QPushButton*>("199"))
    if (b->text() == QStringLiteral("線長")) return b;
  return nullptr;
}

QWidget* List() {
  MainWndState* st = MAIN_GetState();
  return st ? static_cast<QWidget*>(st->panels.groupLengthList) : nullptr;
}

TEST(ProgramGroupLength, ToggleOpensTheListReportsUpdateItAndItsPlaceIsKept) {
  ASSERT_TRUE(MakeWorkFile(GroupBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  QPushButton* length = LengthButton(editor.MainWindow());
  ASSERT_NE(length, nullptr);

  length->click();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() != nullptr; }));
  QWidget* list = List();
  EXPECT_TRUE(list->isVisible());
  GroupLengthListModel* model = GroupLengthList_Model();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->CurrentGroup(), 2);
  ASSERT_EQ(model->Work().shownRows, 2);
  EXPECT_EQ(model->MaxText(), "MAX=4");
  auto* group2 = list->findChild<QAbstractButton*>("1840");
  ASSERT_NE(group2, nullptr);
  EXPECT_TRUE(group2->isChecked());
  auto* rows = list->findChild<QListWidget*>("1646");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->count(), 2);
  // The save button shows its picture in place of a caption.
  auto* save = list->findChild<QPushButton*>("1854");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->text().isEmpty());
  EXPECT_EQ(save->icon().pixmap(save->iconSize()).size(), QSize(24, 16));

  // Message 1039 from another thread, as the editing commands send it.
  std::thread([] { GroupLengthList_PostReport(13, 500000); }).join();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return model->Work().shown[1].total == 500000; }));
  EXPECT_EQ(rows->currentRow(), 1);
  EXPECT_EQ(model->ReportedNet(), "R");

  // The toggle closes it and keeps its left and top.
  list->move(120, 90);
  editor.Settle();
  const QPoint kept = list->pos();
  length->click();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() == nullptr; }));
  EXPECT_EQ(GroupLengthList_Model(), nullptr);
  {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    int32_t l = 0, t = 0, w = 0, h = 0;
    ASSERT_TRUE(GroupListPlaceGet(DDM_Open_EnvironTable(ctx), &l, &t, &w, &h));
    EXPECT_EQ(l, kept.x());
    EXPECT_EQ(t, kept.y());
    EXPECT_EQ(w, 330);
    DDM_Close(ctx);
  }
  length->click();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() != nullptr; }));
  EXPECT_EQ(List()->pos(), kept);

  // Column 3 switched on in the registration dialog widens the list.
  bool registered = false;
  QTimer::singleShot(0, [&registered] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog->objectName() != "396") return;
    dialog->findChild<QCheckBox*>("1915")->setChecked(true);
    dialog->findChild<QAbstractButton*>("1")->click();
    registered = true;
  });
  List()->findChild<QAbstractButton*>("1848")->click();
  EXPECT_TRUE(registered);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List()->width() == 460; }));
  EXPECT_EQ(List()->findChild<QLabel*>("1920")->x(), 400);
  EXPECT_TRUE(List()->findChild<QLabel*>("1921")->isVisible());

  // Closed from its close box: position and height come back.
  List()->move(150, 110);
  List()->resize(List()->width(), 250);
  editor.Settle();
  const QPoint boxed = List()->pos();
  List()->close();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() == nullptr && GroupLengthList_Model() == nullptr; }));
  length->click();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() != nullptr; }));
  EXPECT_EQ(List()->pos(), boxed);
  EXPECT_EQ(List()->height(), 250);

  // Dragged off the screen: it opens again at the view's top-left.
  List()->move(-5000, -5000);
  editor.Settle();
  length->click();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() == nullptr; }));
  length->click();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() != nullptr; }));
  int vx = 0, vy = 0;
  ASSERT_TRUE(MAIN_ScreenOps()->ViewScreenTopLeft(&vx, &vy));
  EXPECT_EQ(List()->pos(), QPoint(vx, vy));
  length->click();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() == nullptr; }));
}

}  // namespace
