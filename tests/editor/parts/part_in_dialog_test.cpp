// The part-in dialog: the proposed list and folder, the file choice, the
// folder picker stand-in, and the windows of the dialog and of its log.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

#include <string>
#include <vector>

#include "core/db/pages/environ_lookup.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/parts/part_in_dialog.h"
#include "editor/parts/part_in_dialog_model.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/parts/part_in_fixture.h"

namespace {

using tolva::test::FileDialogScript;

struct PartInDialog : part_in_test::PartInDesign {
  void SetUp() override {
    PartInDesign::SetUp();
    EnvironTable* env = ENV_Of(DDM_SessionContext());
    ENV_SetPCBpathname(env, "c:\\pcb\\");
    // The trailing blanks are deliberate: the file dialog below must propose "board.cmp", so they
    // have to be cut before the extension is added.
    ENV_SetPCBfilename(env, "board  ");
  }
};

TEST_F(PartInDialog, TheFirstProposalStaysAndTheFileDialogStartsAtTheDesign) {
  PartInRun run = PartInDlg_Init();
  EXPECT_EQ(run.listPath, "c:\\pcb\\*.CMP");
  EXPECT_EQ(run.chiFolder, Folder());
  EXPECT_TRUE(run.allFromFolder);
  EXPECT_TRUE(run.alignTarget);
  // The design moves after the first proposal. The list path keeps the old folder, while the file
  // dialog further down must start in the new one.
  ENV_SetPCBpathname(ENV_Of(DDM_SessionContext()), "c:\\other\\");
  EXPECT_EQ(PartInDlg_Init().listPath, "c:\\pcb\\*.CMP") << "proposed once in a run";

  FileDialogScript::Answer("c:\\lists\\a.cmp");
  ASSERT_EQ(PartInDlg_ChooseList(nullptr, &run), 1);
  EXPECT_EQ(run.listPath, "c:\\lists\\a.cmp");
  ASSERT_FALSE(FileDialogScript::Shown().empty());
  const plat::FileDialogCall& call = FileDialogScript::Shown().back();
  EXPECT_EQ(call.title, "部品イン");
  EXPECT_EQ(call.folder, "c:\\other\\");
  EXPECT_EQ(call.name, "board.cmp");
  EXPECT_EQ(call.defaultExt, "cmp");
  EXPECT_EQ(call.filters.front().second, "*.CMP");

  // A hook result of 0 stands for a cancelled picker, which must leave chiFolder as it was. The
  // hook outlives the call, so it is taken away again right after.
  DLG_SelFolderSetTestHook([](zev::SelFolderModel&) { return 0; });
  EXPECT_EQ(PartInDlg_ChooseFolder(&run), 0) << "the picker cancelled";
  DLG_SelFolderSetTestHook(nullptr);
  EXPECT_EQ(run.chiFolder, Folder());
}

TEST_F(PartInDialog, TheWindowShowsItsControlsAndCancelPlacesNothing) {
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    // Other modal windows are passed over by title, and seen keeps a later tick from running the
    // checks a second time.
    if (seen || !d || d->windowTitle() != QStringLiteral("部品イン")) return;
    seen = true;
    EXPECT_EQ(d->findChild<QLineEdit*>("1467")->text().toStdString(), plat::NativePath("c:\\pcb\\*.CMP"));
    EXPECT_EQ(d->findChild<QLabel*>("1610")->text().toStdString(), plat::NativePath(Folder()));
    auto* all = d->findChild<QRadioButton*>("1470");
    EXPECT_TRUE(all->isChecked());
    EXPECT_FALSE(all->isVisible());
    EXPECT_FALSE(all->isEnabled());
    EXPECT_TRUE(d->findChild<QCheckBox*>("1472")->isChecked());
    // The answer is set before the click, because the click opens the file dialog and returns only
    // when the new path is in the edit field.
    FileDialogScript::Answer("c:\\lists\\b.cmp");
    d->findChild<QAbstractButton*>("1468")->click();
    EXPECT_EQ(d->findChild<QLineEdit*>("1467")->text().toStdString(), plat::NativePath("c:\\lists\\b.cmp"));
    // Without this click CMD_PartIn would never return and the test would hang.
    d->findChild<QAbstractButton*>("2")->click();
  });
  poll.start(10);
  EXPECT_EQ(CMD_PartIn(nullptr), 1);
  poll.stop();
  // The checks sit in the timer's callback, so a window that never appeared would otherwise pass
  // unnoticed.
  EXPECT_TRUE(seen);
  EXPECT_TRUE(Live().empty());
}

TEST_F(PartInDialog, TheLogWindowListsTheLogsLinesWithoutTheirCr) {
  WriteFile("x.CIS", plat::ToSjis("1行目のデータが不正です\r\n[    2 ] 行目のアサイン [R1] は使用されています\r\n"));
  std::vector<QString> shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->windowTitle() != QStringLiteral("部品インエラー表示")) return;
    auto* list = d->findChild<QListWidget*>("1474");
    // The texts are copied while the window is open, so they can be compared after the call has
    // returned.
    for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text());
    d->findChild<QAbstractButton*>("2")->click();
  });
  poll.start(10);
  PartInErrDlg_Show(nullptr, Folder() + "x.CIS");
  poll.stop();
  EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("1行目のデータが不正です"),
                                         QStringLiteral("[    2 ] 行目のアサイン [R1] は使用されています")}));
}

}  // namespace
