/*
 * Runs the file dialog through a hook that answers in its place, and as a real QFileDialog.
 * RunFileDialog returns only when the dialog is answered, so the screen tests call AnswerWith
 * first and leave it to the dialog's event loop to run it. Folders go in and answers come out as
 * stored, Windows-style paths; the tests create native folders and convert with WindowsPath and
 * NativePath.
 */
#include "platform/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Answers the open file dialog once it shows: types name and accepts.
void AnswerWith(const QString& name) {
  // The timer fires once an event loop runs, and queues itself again until a dialog is visible, so
  // a call must be followed by one that opens. The name is captured by value because the caller's
  // string may be gone by then.
  QTimer::singleShot(0, [name] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d || !d->isVisible()) continue;
      d->findChild<QLineEdit*>("fileNameEdit")->setText(name);
      static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, through the public base
      return;
    }
    AnswerWith(name);  // not shown yet
  });
}

TEST(FileDialog, TheHookAnswersAndSeesTheCall) {
  plat::FileDialogCall seen;
  plat::SetFileDialogHook([&](const plat::FileDialogCall& c) {
    seen = c;
    return std::string("c:\\tolva\\Pcb\\a.tpw");
  });
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Save;
  call.title = "保存";
  call.filters = {{"ＱＮ-Ｔ ＰＣＢ(*.tpw)", "*.tpw"}};
  call.defaultExt = "tpw";
  EXPECT_EQ(plat::RunFileDialog(call), "c:\\tolva\\Pcb\\a.tpw");
  EXPECT_EQ(seen.kind, plat::FileDialogKind::Save);
  EXPECT_EQ(seen.filters.size(), 1u);
  // The hook outlives this test unless cleared: the tests below would get its answer instead of a
  // dialog, and it refers to the local variable seen.
  plat::SetFileDialogHook({});
}

TEST(FileDialog, TheScreenDialogStartsInTheStoredFolderAndAnswersAStoredPath) {
  const std::string native = tolva::test::TempDir() + "designs/";
  fs::create_directories(native);
  std::ofstream(native + "board.tpw") << "x";
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Open;
  call.title = "開く";
  call.filters = {{"ＱＮ-Ｔ ＰＣＢ(*.tpw)", "*.tpw"}, {"全てのファイル(*.*)", "*.*"}};
  call.folder = plat::WindowsPath(native);
  AnswerWith("board.tpw");
  const std::string chosen = plat::RunFileDialog(call);
  EXPECT_EQ(chosen, plat::WindowsPath(native + "board.tpw"));
  EXPECT_EQ(plat::NativePath(chosen), native + "board.tpw");
}

TEST(FileDialog, ASaveDialogAddsTheDefaultExtension) {
  const std::string native = tolva::test::TempDir() + "out/";
  fs::create_directories(native);
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Save;
  call.title = "保存";
  call.filters = {{"ＱＮ-Ｔ ＰＣＢ(*.tpw)", "*.tpw"}};
  call.defaultExt = "tpw";
  call.folder = plat::WindowsPath(native);
  // Typed without an extension; defaultExt makes it new.tpw.
  AnswerWith("new");
  EXPECT_EQ(plat::NativePath(plat::RunFileDialog(call)), native + "new.tpw");
}

TEST(FileDialog, AFolderDialogAnswersTheFolderWithItsTrailingSeparator) {
  const std::string native = tolva::test::TempDir() + "pick/inner/";
  fs::create_directories(native);
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Folder;
  call.title = "ディレクトリ変更";
  call.folder = plat::WindowsPath(tolva::test::TempDir() + "pick/");
  AnswerWith("inner");
  const std::string chosen = plat::RunFileDialog(call);
  ASSERT_FALSE(chosen.empty());
  // The answer is a stored path, so it ends in a backslash, which NativePath turns into the slash
  // that native ends with.
  EXPECT_EQ(chosen.back(), '\\');
  EXPECT_EQ(plat::NativePath(chosen), native);
}

}  // namespace
