// Dialogs the shell opens in the running program: the signal-line table of
// its menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// Watches for a modal dialog of that template, notes it and closes it.
class DialogCloser {
 public:
  explicit DialogCloser(const char* id) : id_(id) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || d->objectName() != id_) return;
      ++seen_;
      d->reject();
    });
    timer_.start();
  }
  int Seen() const { return seen_; }

 private:
  QString id_;
  QTimer timer_;
  int seen_ = 0;
};

TEST(ProgramShellDialogs, TheSignalLineTableItemOpensItsDialog) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  DialogCloser table("194");
  ASSERT_TRUE(editor.MenuId(40185)) << "the item is there and enabled";
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return table.Seen() > 0; }));
  EXPECT_TRUE(editor.WaitIdle());
}

}  // namespace
