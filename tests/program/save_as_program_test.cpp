// Save under another name from the file menu: the name dialog, then the
// folder dialog. A cancel at the folder dialog saves nothing and leaves the
// design's name as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <string>

#include "core/db/pages/environ_table.h"
#include "editor/shell/main_command.h"
#include "editor/shell/startup.h"
#include "platform/paths.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

struct ProgramSaveAs : ::testing::Test {
  ProgramSaveAs() {
    START_SetInstanceLister([] { return std::vector<EditorInstance>{}; });
  }
  ~ProgramSaveAs() override { START_SetInstanceLister(nullptr); }
};

TEST_F(ProgramSaveAs, CancellingTheFolderDialogSavesNothingAndKeepsTheName) {
  const std::string folder = tolva::test::TempDir() + "saveas/";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(SaveDesign(BuildBoard, folder + "board.tpw"));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(folder + "board.tpw"));
  const EnvPathFile before = *ROUTE_DesignPath();
  const std::string title = editor.MainWindow()->windowTitle().toStdString();

  // The name dialog takes the proposed name; the folder dialog is cancelled.
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(folder) + "board_1.tpw");
  bool cancelled = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (cancelled || !d || d->windowTitle() != QStringLiteral("フォルダの指定") || !d->isVisible()) return;
    cancelled = true;
    static_cast<QDialog*>(d)->reject();
  });
  poll.start(10);
  ASSERT_TRUE(editor.MenuId(40178));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return cancelled; }));
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();

  EXPECT_FALSE(std::filesystem::exists(folder + "board_1.tpw")) << "a cancelled save-as wrote the design";
  EXPECT_FALSE(std::filesystem::exists(folder + "board_1")) << "a cancelled save-as made the folder";
  EXPECT_EQ(editor.MainWindow()->windowTitle().toStdString(), title);
  EXPECT_STREQ(ROUTE_DesignPath()->folder, before.folder);
  EXPECT_STREQ(ROUTE_DesignPath()->file, before.file) << "the shared record kept the proposed name";
}

}  // namespace
