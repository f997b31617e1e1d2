// The part-library output dialog: the proposed folder, the switch, the
// folder picker stand-in, the end messages of OK, and the window over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/db/parts/chi_reader.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/parts/chi_out_dialog.h"
#include "editor/parts/chi_out_dialog_model.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// The same ChiOutParam goes through all three Init calls, so the later ones also show that a
// folder left by an earlier call is replaced: a missing path gives the default, an existing one is
// taken as given, and null gives the default again.
TEST(ChiOutDialogModel, TheFolderIsThePartsFolderWhenItExistsElseTheDefault) {
  ChiOutParam p{};
  ChiOutDlg_Init(&p, plat::WindowsPath(tolva::test::TempDir() + "none/").c_str());
  EXPECT_STREQ(p.folder, "C:\\Tolva\\Parts");
  EXPECT_EQ(p.noOverwrite, 1);
  const std::string here = plat::WindowsPath(tolva::test::TempDir());
  ChiOutDlg_Init(&p, here.c_str());
  EXPECT_EQ(p.folder, here);
  ChiOutDlg_Init(&p, nullptr);
  EXPECT_STREQ(p.folder, "C:\\Tolva\\Parts");
  // The bool is the state of the no-overwrite switch, so false stores 0 over the 1 that Init set.
  ChiOutDlg_GetOverwrite(false, &p);
  EXPECT_EQ(p.noOverwrite, 0);
  // The hook takes the place of the folder picker and its 0 stands for a cancel. It belongs to no
  // one dialog or param, so it is cleared right after the call; otherwise it would still answer in
  // later tests.
  DLG_SelFolderSetTestHook([](zev::SelFolderModel&) { return 0; });
  EXPECT_EQ(ChiOutDlg_Browse(&p), 0);  // the picker cancelled: folder kept
  DLG_SelFolderSetTestHook(nullptr);
  EXPECT_STREQ(p.folder, "C:\\Tolva\\Parts");
}

TEST(ChiOutDialogModel, ALongFolderIsCutOnACharacterBoundary) {
  ChiOutParam p{};
  const std::string table = plat::ToSjis("表");
  // "c:\" and 255 letters make 258 single bytes, and the two-byte character would fill bytes 259
  // and 260. A cut after 259 would leave its lead byte alone, so the whole pair has to go and 258
  // bytes stay.
  const std::string folder = "c:\\" + std::string(255, 'a') + table;  // the pair would end at byte 260
  ChiOutDlg_SetFolder(&p, folder.c_str());
  EXPECT_EQ(std::string(p.folder), folder.substr(0, 258));
}

struct ChiOutDialogRun : parts_test::PartsDesign {
  // Puts a one-pad shape under the given name into the fixture's design, so that OK has something
  // to write.
  void Load(const char* name) {
    chi_test::ChiImage img;
    img.pads = {chi_test::Pad{}};
    // The image is kept in a named string because the reader is handed its address, which has to
    // stay valid until the shape is loaded.
    const std::string bytes = img.Build();
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    ASSERT_EQ(PartLoadChiShape(ctx, &f, nullptr, name, 1, nullptr, "c"), 1);
  }
};

TEST_F(ChiOutDialogRun, OkEndsWithTheMessageOfTheRun) {
  // A name with a path in it cannot become a file of the chosen folder, so the run skips it. DIP8
  // comes after it in the same run and still has to be written.
  Load("..\\x");
  Load("DIP8");
  ChiOutParam p{};
  ChiOutDlg_SetFolder(&p, plat::WindowsPath(tolva::test::TempDir()).c_str());
  const ChiOutEnd done = ChiOutDlg_Ok(ctx, nullptr, p);
  // rfind with position 0 tests for a prefix; the list of skipped names may follow it.
  EXPECT_EQ(done.text.rfind("終了しました。", 0), 0u);
  EXPECT_NE(done.text.find("\n..\\x"), std::string::npos);  // the skipped name is listed
  EXPECT_EQ(done.caption, "ＣＨＩ出力");
  EXPECT_TRUE(std::filesystem::exists(tolva::test::TempDir() + "DIP8.CHI"));
  ChiOutDlg_SetFolder(&p, plat::WindowsPath(tolva::test::TempDir() + "missing/").c_str());
  const ChiOutEnd failed = ChiOutDlg_Ok(ctx, nullptr, p);
  EXPECT_EQ(failed.text, "出力できません。ドライブ名・フォルダ名を確認してください。");
  EXPECT_TRUE(failed.style & plat::MB_ICONERROR);
}

TEST(ChiOutDialogWindow, ShowsTheProposedFolderAndTheSwitchAndCancelWritesNothing) {
  ChiOutParam p{};
  bool played = false;
  // ChiOutDlg_Proc blocks until the dialog closes, so the steps are queued first and run inside
  // its event loop. The played flag shows afterwards that they got as far as the cancel.
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    auto* folder = d->findChild<QLineEdit*>(QString::number(kChiOutFolder));
    auto* keep = d->findChild<QCheckBox*>(QString::number(kChiOutNoOverwrite));
    ASSERT_TRUE(folder && keep);
    EXPECT_TRUE(keep->isChecked());
    keep->click();
    DLG_SelFolderSetTestHook([](zev::SelFolderModel&) { return 0; });
    d->findChild<QPushButton*>(QString::number(kChiOutBrowse))->click();  // the picker cancelled: nothing changes
    DLG_SelFolderSetTestHook(nullptr);
    // The param holds the folder in Shift-JIS and the field in Unicode, so one side is converted
    // before they are compared.
    EXPECT_EQ(folder->text().toStdString(), plat::FromSjis(p.folder));
    played = true;
    // Buttons are found by their control id as object name; 2 is the Windows id of Cancel.
    d->findChild<QPushButton*>("2")->click();
  });
  EXPECT_EQ(ChiOutDlg_Proc(nullptr, &p), 0);
  EXPECT_TRUE(played);
  // The switch unticked above is stored although the dialog was cancelled: cancel holds back the
  // output, not the setting.
  EXPECT_EQ(p.noOverwrite, 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

}  // namespace
