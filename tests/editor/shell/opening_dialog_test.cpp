/*
 * Checks the opening dialog from three sides: the Qt dialog itself, its command handler without
 * any window, and the helpers that read the recent design and the stored placement. The dialog and
 * its handler report through the caller's OpeningDlgParam, which must outlive the dialog; choice
 * receives 0 to 4. Tests that must notice an untouched block start it at -1, since 0 already means
 * continue. The file helpers read from the program folder, so those tests write their input there
 * first.
 */
#include "editor/shell/opening_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>

#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

TEST(OpeningDialog, CancellingTheNewQuestionKeepsItOpenAndAChoiceEndsIt) {
  OpeningDlgParam param{};
  param.choice = -1;
  auto* d = static_cast<QDialog*>(OpenDlg_Create(&param));
  EXPECT_EQ(d->findChild<QLabel*>("1327")->text(), QString("Tolva Ver. 16.001.008"));
  EXPECT_EQ(d->findChild<QLabel*>("1744")->text(), QString(" no file")) << "no work file";
  EXPECT_FALSE(d->findChild<QPushButton*>("1819")->isEnabled()) << "no selected file";
  EXPECT_FALSE(d->findChild<QPushButton*>("1035")->isEnabled()) << "nothing to continue";

  tolva::test::MsgBoxScript::Expect("新規に設計を開始する", plat::IDCANCEL);
  // Refusing the question must neither close the dialog nor write a choice; the same button with
  // OK then does both.
  d->findChild<QPushButton*>("1037")->click();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(param.choice, -1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "ファイル選択");

  tolva::test::MsgBoxScript::Expect("新規に設計を開始する", plat::IDOK);
  d->findChild<QPushButton*>("1037")->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(param.choice, 1);
  delete d;
}

// A design given on the command line is kept in stored form and shown as the
// user typed it: a native path, never the stored drive form.
TEST(OpeningDialog, TheSelectedFileShowsItsNativePath) {
  const std::string native = plat::ProgramFolder() + "boards/board.tpw";
  OpeningDlgParam param{};
  param.choice = -1;
  param.selected = 1;
  std::snprintf(param.selectedFile, sizeof param.selectedFile, "%s", plat::WindowsPath(native).c_str());
  // Without a backslash the stored form would look like the native path, and the comparison below
  // would not show that it is converted back.
  ASSERT_NE(std::string(param.selectedFile).find('\\'), std::string::npos) << "kept in stored form";
  auto* d = static_cast<QDialog*>(OpenDlg_Create(&param));
  auto* shown = d->findChild<QLineEdit*>(QString::number(OPEN_SELECTED_FILE));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text().toStdString(), native);
  delete d;
}

// The window manager's close button and Escape both end the dialog as
// "ｷｬﾝｾﾙ(&X)" does, so a start never continues the last design unasked.
TEST(OpeningDialog, ClosingTheWindowLeavesAsCancelDoes) {
  for (bool escape : {false, true}) {
    OpeningDlgParam param{};  // choice 0: continue, were it left alone
    auto* d = static_cast<QDialog*>(OpenDlg_Create(&param));
    if (escape) QTest::keyClick(d, Qt::Key_Escape);
    else d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted) << "a choice was written";
    EXPECT_EQ(param.choice, 3) << (escape ? "Escape" : "close");
    delete d;
  }
}

TEST(OpeningDialog, TheHintButtonShowsTheStartHintAndTheDialogStaysOpen) {
  OpeningDlgParam param{};
  param.choice = -1;
  auto* d = static_cast<QDialog*>(OpenDlg_Create(&param));
  d->show();
  QString shown;
  // The click further down does not return while the hint is open. The timer fires inside the
  // hint's own event loop, notes its name and closes it with Escape, without which the test would
  // hang.
  QTimer::singleShot(0, [&] {
    if (QWidget* hint = QApplication::activeModalWidget()) {
      shown = hint->objectName();
      QTest::keyClick(hint, Qt::Key_Escape);
    }
  });
  d->findChild<QPushButton*>("1785")->click();
  EXPECT_EQ(shown, QString("308")) << "the dialog library's start hint";
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(param.choice, -1);
  delete d;
}

TEST(OpeningDialog, ChoicesAndCheckBoxesWriteTheBlock) {
  struct Case {
    int id, choice;
  } cases[] = {{OPEN_CONTINUE, 0}, {OPEN_OPEN, 2}, {OPEN_CANCEL, 3}, {OPEN_SELECTED_OPEN, 4}};
  for (const Case& c : cases) {
    OpeningDlgParam p{};
    // Starting at -1 lets the continue case show that its 0 was really written.
    p.choice = -1;
    // The third argument is the notification code: 1 is ignored and 0 is the click. A true return
    // means that a choice was made.
    EXPECT_FALSE(OpenDlg_OnCommand(&p, c.id, 1, 0, nullptr)) << "only a click chooses";
    EXPECT_TRUE(OpenDlg_OnCommand(&p, c.id, 0, 0, nullptr));
    EXPECT_EQ(p.choice, c.choice);
  }
  OpeningDlgParam p{};
  // A check box stores its state, the fourth argument, and returns false, so the dialog stays
  // open.
  EXPECT_FALSE(OpenDlg_OnCommand(&p, OPEN_CONCURRENT, 0, 1, nullptr));
  EXPECT_FALSE(OpenDlg_OnCommand(&p, OPEN_VERIFY, 0, 1, nullptr));
  EXPECT_EQ(p.concurrent, 1);
  EXPECT_EQ(p.verify, 1);
}

TEST(OpeningDialog, RecentLineShowsTheDesignNameOnlyWithAWorkFile) {
  const std::string folder = plat::ProgramFolder();
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the next line reads it.
  std::ofstream(folder + "dozar.are") << "%wpsname:board.tpw\r\n";
  // A recorded name is not enough: without qntolva.wps the line keeps its fallback text, leading
  // blank included.
  EXPECT_EQ(OpenDlg_RecentLine().text, " no file");
  EXPECT_FALSE(OpenDlg_RecentLine().continueEnabled) << "no work file to continue";
  std::ofstream(folder + "qntolva.wps") << "x";
  const OpeningRecent r = OpenDlg_RecentLine();
  EXPECT_EQ(r.text, "board.tpw");
  EXPECT_TRUE(r.continueEnabled);
  // Appended, so the name and the work file are still there; this entry alone switches continuing
  // off.
  std::ofstream(folder + "dozar.are", std::ios::app) << "%qvmode:2\r\n";
  EXPECT_FALSE(OpenDlg_RecentLine().continueEnabled);
}

TEST(OpeningPlacement, CodecRoundTripsAndRefusesDamage) {
  WindowPlacement p{44, 2, 1, -1, -1, -1, -1, 100, 50, 900, 650};
  const std::string text = PlacementEncode(p);
  // Eleven fields of four bytes make 44 bytes, which is also the first field's value. Two hex
  // digits per byte give 88, and the checksum adds two more.
  EXPECT_EQ(text.size(), 90u);
  WindowPlacement q{};
  ASSERT_TRUE(PlacementDecode(text, &q));
  EXPECT_EQ(q.left, 100);
  EXPECT_EQ(q.bottom, 650);
  std::string bad = text;
  // Swapping to whichever of 0 and 1 is not there guarantees a changed digit that is still valid
  // hex, so only the checksum can refuse it.
  bad[4] = bad[4] == '0' ? '1' : '0';
  EXPECT_FALSE(PlacementDecode(bad, &q)) << "checksum";
  // Two characters short fails on length; the next line has the right length but no hex digits.
  EXPECT_FALSE(PlacementDecode(text.substr(2), &q));
  EXPECT_FALSE(PlacementDecode(std::string(90, 'G'), &q));

  // The same key stands in an earlier section with a useless value, so the reader has to find
  // [WINDOW] first.
  std::ofstream(plat::ProgramFolder() + "QnDozar.are") << "[OTHER]\r\nPLACEMENT=00\r\n[WINDOW]\r\nPLACEMENT=" << text
                                                       << "\r\n";
  ASSERT_TRUE(PlacementRead(&q));
  EXPECT_EQ(q.right, 900);
}

TEST(OpeningPlacement, ZeroFlagsOrAnOffScreenPlacementCentreOnThePrimaryScreen) {
  const ScreenRect vs{0, 0, 1920, 1080};
  int x = 0, y = 0;
  WindowPlacement kept{44, 0, 1, 0, 0, 0, 0, 100, 100, 500, 400};
  OpenDlg_Position(&kept, vs, 1600, 900, 200, 100, &x, &y);
  // Flags of 0 ignore the kept rectangle and centre the 200 x 100 dialog on the 1600 x 900 primary
  // screen: (1600 - 200) / 2 = 700 and (900 - 100) / 2 = 400.
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(700, 400));
  kept.flags = 2;
  OpenDlg_Position(&kept, vs, 1600, 900, 200, 100, &x, &y);
  // The kept rectangle from 100,100 to 500,400 has its centre at 300,250; less half the dialog,
  // 100 and 50, that is 200,200.
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(200, 200)) << "centred on the kept rectangle";
  // 981 plus the dialog's height of 100 is 1081, one pixel below the screen area's bottom of 1080,
  // so the position falls back to the primary screen.
  kept.top = 1080 - 99;
  OpenDlg_Position(&kept, vs, 1600, 900, 200, 100, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(700, 400));
  OpenDlg_Position(nullptr, vs, 1600, 900, 200, 100, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(700, 400));
}

}  // namespace
