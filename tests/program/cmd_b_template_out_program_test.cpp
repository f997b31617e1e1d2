// The template output in the running program: from its menu, its notice
// answered OK and the save dialog a template path in the test folder; the
// template is written there, the design is unchanged and the view shows it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <filesystem>

#include "platform/paths.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// Clicks OK on the notice of that object name once it shows; whether it did.
struct NoticeOk {
  explicit NoticeOk(const char* name) {
    QObject::connect(&timer, &QTimer::timeout, [this, name] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QDialog*>(w);
        if (!d || !d->isVisible() || d->objectName() != name) continue;
        if (auto* ok = d->findChild<QAbstractButton*>("1")) {
          timer.stop();
          seen = true;
          ok->click();
        }
      }
    });
    timer.start(10);
  }
  QTimer timer;
  bool seen = false;
};

TEST(ProgramTemplateOut, TheNoticeAndTheSaveDialogWriteTheTemplate) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const std::string path = tolva::test::TempDir() + "board.tqp";
  std::filesystem::remove(path);
  const QImage before = editor.DrawnDesign();
  NoticeOk notice("332");
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(path));
  ASSERT_TRUE(editor.MenuId(40248));  // ﾃﾝﾌﾟﾚｰﾄ出力
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return notice.seen; }));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(tolva::test::FileDialogScript::Shown().size(), 1u);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(DifferentPixels(editor.DrawnDesign(), before), 0) << "the design stays as it was";
  EXPECT_EQ(ViewAgainstDesign(editor, QPoint(-1, -1)), 0);
}

}  // namespace
