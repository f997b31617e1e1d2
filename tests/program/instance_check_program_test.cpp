// Another editor running beside this one, as a user meets it: one on another
// data folder does not keep a design from opening; one on this data folder
// does, with a box that names it and says what to do, and only while it runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <string>
#include <utility>

#include "editor/shell/startup.h"
#include "platform/paths.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

// A process named "Tolva" that runs with 'home' as its data folder, as
// another instance of the editor does; it ends with the object.
class OtherTolva {
 public:
  explicit OtherTolva(const std::string& home) {
    const std::string bin = tolva::test::TempDir() + "bin/";
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file("/bin/sleep", bin + "Tolva", std::filesystem::copy_options::overwrite_existing);
    std::string exe = bin + "Tolva", seconds = "120", env = "TOLVA_HOME=" + home;
    char* argv[] = {exe.data(), seconds.data(), nullptr};
    char* envp[] = {env.data(), nullptr};
    if (posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv, envp) != 0) pid_ = 0;
  }
  ~OtherTolva() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  OtherTolva(const OtherTolva&) = delete;
  OtherTolva& operator=(const OtherTolva&) = delete;
  bool Running() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
};

// Answers the file-kind chooser each time it is shown with the next of the
// buttons.
class ChooserAnswers {
 public:
  explicit ChooserAnswers(QStringList buttons) : buttons_(std::move(buttons)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QDialog*>(w);
        if (!d || !d->isVisible() || d->objectName() != "328" || next_ >= buttons_.size()) continue;
        if (auto* b = d->findChild<QAbstractButton*>(buttons_[next_++])) b->click();
        return;
      }
    });
    poll_.start(10);
  }

 private:
  QStringList buttons_;
  qsizetype next_ = 0;
  QTimer poll_;
};

std::string Title(const Editor& editor) { return editor.MainWindow()->windowTitle().toStdString(); }

TEST(ProgramInstances, AnotherTolvaKeepsADesignClosedOnlyWhileItSharesTheDataFolder) {
  const std::string folder = tolva::test::TempDir() + "pcb/";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(SaveDesign(BuildBoard, folder + "first.tpw"));
  ASSERT_TRUE(SaveDesign(BuildBoard, folder + "second.tpw"));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  // The processes of the machine, as a started editor sees them.
  START_SetInstanceLister(nullptr);
  MsgBoxScript::Clear();
  {
    OtherTolva elsewhere(tolva::test::TempDir() + "elsewhere/");
    ASSERT_TRUE(elsewhere.Running());
    ASSERT_TRUE(editor.OpenDesign(folder + "first.tpw"));
    EXPECT_TRUE(MsgBoxScript::Shown().empty()) << MsgBoxScript::Shown().front().text;
    EXPECT_NE(Title(editor).find(folder + "first]"), std::string::npos) << Title(editor);
  }
  {
    OtherTolva here(plat::ProgramFolder());
    ASSERT_TRUE(here.Running());
    const size_t asked = FileDialogScript::Shown().size();
    // Refused, the file dialog comes back and is cancelled; then the chooser.
    MsgBoxScript::Expect("別のTolvaが起動中です");
    FileDialogScript::Answer(plat::WindowsPath(folder + "second.tpw"));
    FileDialogScript::Answer("");
    ChooserAnswers answers({"1", "2"});
    ASSERT_TRUE(editor.Menu("ＰＣＢ読み込み"));
    QTest::qWait(50);
    ASSERT_TRUE(editor.WaitIdle());
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    const std::string& text = MsgBoxScript::Shown()[0].text;
    EXPECT_NE(text.find(plat::ProgramFolder()), std::string::npos) << "names the shared folder: " << text;
    EXPECT_NE(text.find("終了してから"), std::string::npos) << "says what to do: " << text;
    EXPECT_EQ(FileDialogScript::Shown().size(), asked + 2) << "the file dialog came back once";
    EXPECT_NE(Title(editor).find(folder + "first]"), std::string::npos) << "the open design stays";
  }
  MsgBoxScript::Clear();
  ASSERT_TRUE(editor.OpenDesign(folder + "second.tpw"));
  EXPECT_TRUE(MsgBoxScript::Shown().empty()) << "the other has ended";
  EXPECT_NE(Title(editor).find(folder + "second]"), std::string::npos) << Title(editor);
}

}  // namespace
