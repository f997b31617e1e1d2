// The Gerber input dialog's window and export: the refusals, the layout of
// 167 and its hint 319, a registration and a run from the window with the
// dialog staying open, and the test hook without a window.
#include "dialogs/options/gbin_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstring>
#include <functional>

#include "dialogs/options/options_dialogs.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/dialogs/options/gbin_fixture.h"
#include "tests/dialogs/options/home_paths.h"
#include "tests/support/test_env.h"

namespace {

using gbin_test::Record;
using tolva::test::MsgBoxScript;
using zev::GbInDialog;

// Kept at namespace scope because runProc is given a plain function, which has no fixture to write
// to.
int g_runs = 0;
plat::Hwnd g_owner = nullptr;
// Stands in for the import itself: it notes the owner window and counts the call. Its 1 is the
// result that DLG_GBInLastRunResult reports later.
int CountRun(plat::Hwnd owner, GbInParam*) {
  g_owner = owner;
  ++g_runs;
  return 1;
}

// Each test works on a fresh record whose run procedure is CountRun, and the keyboard box takes
// scripted answers instead of a user's typing.
class GbInDialogTest : public ::testing::Test {
 protected:
  // The counter outlives a test, so it starts again from 0 here. The keyboard input is given this
  // fixture's param_.
  void SetUp() override {
    g_runs = 0;
    rec_.p->runProc = CountRun;
    QuilletInitialize(nullptr, &param_, nullptr);
  }
  // Answers left unused must not reach the next test, and the keyboard input must let go of param_
  // before the fixture is destroyed.
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
  }
  // Runs DLG_GBIn; 'play' acts on the open dialog; it is then closed with Cancel.
  int Run(const std::function<void(GbInDialog*)>& play) {
    bool played = false;
    // DLG_GBIn does not return while the dialog is open, so the play is queued first and runs from
    // the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      GbInDialog* dlg = tolva::test::OpenDialogOf<GbInDialog>();
      EXPECT_NE(dlg, nullptr);
      if (!dlg) return;
      played = true;
      play(dlg);
      // A play may have closed the dialog itself; if it has not, Cancel is what lets DLG_GBIn
      // return.
      if (dlg->isVisible()) tolva::test::Click(dlg, zev::kGbInCancel);
    });
    const int r = DLG_GBIn(rec_.p.get());
    // Fails when no dialog was found, in which case the checks inside the play did not run.
    EXPECT_TRUE(played);
    return r;
  }

  QuilletParam param_{};
  Record rec_;
};

TEST_F(GbInDialogTest, ARecordWithoutABoardNameOpensNothing) {
  rec_.p->boardName[0] = '\0';
  MsgBoxScript::Expect("PCBファイル名が指定されていません");
  EXPECT_EQ(DLG_GBIn(rec_.p.get()), 0);
  MsgBoxScript::Expect("PCBファイル名が指定されていません");
  // A null record is refused with the same message and result as an empty board name.
  EXPECT_EQ(DLG_GBIn(nullptr), 0);
  EXPECT_EQ(tolva::test::OpenDialogOf<GbInDialog>(), nullptr);
}

TEST_F(GbInDialogTest, LayoutOfTheDialogAndItsHint) {
  gbin_test::Touch("board.g01");
  int hints = 0;
  EXPECT_EQ(Run([&](GbInDialog* dlg) {
              tolva::test::ExpectCleanLayout(dlg);
              // Nothing is registered yet, so there is nothing to run or to clear.
              EXPECT_FALSE(dlg->Control(zev::kGbInRun)->isEnabled());
              EXPECT_FALSE(dlg->Control(zev::kGbInClear)->isEnabled());
              EXPECT_FALSE(dlg->Control(zev::kGbInStatus)->isVisible());
              EXPECT_EQ(dlg->FileList()->count(), 1);
              // The callback is replaced by a counter, so the click is just counted; the hint
              // window is built and checked separately below.
              dlg->hint = [&] { ++hints; };
              tolva::test::Click(dlg, zev::kGbInHint);
            }),
            0);
  EXPECT_EQ(hints, 1);
  zev::GbInHintDialog hint(nullptr);
  tolva::test::ExpectCleanLayout(&hint);
  // The text box is found by its object name. The check must be an ASSERT because the pointer is
  // used on the next line.
  auto* text = hint.findChild<QPlainTextEdit*>("1725");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->toPlainText().contains("ＶＩＡ用のＤコード"));
}

// The code groups' buttons and edit boxes are there, each with its caption,
// hidden and disabled; the hidden displays show the caller's strings.
TEST_F(GbInDialogTest, TheCodeGroupsButtonsAreHiddenAndDisabled) {
  // Must be set before the dialog opens, since it takes its starting values from the block's first
  // entry.
  std::strcpy(rec_.block->sets[0].flashCode, "G01XYD03");
  EXPECT_EQ(Run([](GbInDialog* dlg) {
              for (const zev::GbInCodeButton& b : zev::GbInCodeButtons()) {
                SCOPED_TRACE(b.id);
                QWidget* w = dlg->Control(b.id);
                ASSERT_NE(w, nullptr);
                EXPECT_FALSE(w->isVisible());
                EXPECT_FALSE(w->isEnabled());
                // The cast gives null for an edit box, which carries no caption, so such a control
                // is checked for its type instead.
                if (auto* button = qobject_cast<QPushButton*>(w)) EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
                else EXPECT_NE(qobject_cast<QLineEdit*>(w), nullptr);
              }
              auto* flash = qobject_cast<QLabel*>(dlg->Control(zev::kGbInCodeFlashText));
              ASSERT_NE(flash, nullptr);
              EXPECT_EQ(flash->text(), QString("G01XYD03"));
            }),
            0);
}

TEST_F(GbInDialogTest, RegisteringAFileThenRunningKeepsTheDialogOpen) {
  gbin_test::Touch("board.g01");
  gbin_test::Touch("board.g02");
  Run([&](GbInDialog* dlg) {
    // Row 1 is board.g02. The level choice is left at its first item, which gives level 1 after
    // the tab.
    dlg->FileList()->setCurrentRow(1);
    tolva::test::Click(dlg, zev::kGbInRegister);
    EXPECT_EQ(dlg->FileList()->item(1)->text(), "board.g02\t1: L1");
    EXPECT_TRUE(dlg->Control(zev::kGbInRun)->isEnabled());
    // The folder is locked as soon as a file is registered.
    EXPECT_FALSE(dlg->Control(zev::kGbInFolder)->isEnabled());
    tolva::test::Click(dlg, zev::kGbInRun);
    EXPECT_TRUE(dlg->isVisible());
    // The run is given the dialog as its owner window, not a null handle or some other window.
    EXPECT_EQ(g_owner, static_cast<QWidget*>(dlg));
    // The inch unit relabels the offsets' units.
    static_cast<QAbstractButton*>(dlg->Control(zev::kGbInMm + 1))->click();
    EXPECT_EQ(static_cast<QLabel*>(dlg->Control(zev::kGbInUnitLabelX))->text(), "ｲﾝﾁ");
    // Focus on the filter opens the keyboard box and lists again.
    quillet::ScriptAnswer({{"*.g01"}});
    // The filter is disabled while a file is registered, so the registration is cleared before the
    // focus is set.
    tolva::test::Click(dlg, zev::kGbInClear);
    dlg->Control(zev::kGbInFilter)->setFocus();
    // Events are pumped until the new filter takes effect: "*.g01" leaves one of the two files.
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return dlg->FileList()->count() == 1; }));
    EXPECT_EQ(static_cast<QLineEdit*>(dlg->Control(zev::kGbInFilter))->text(), "*.g01");
  });
  EXPECT_EQ(g_runs, 1);
  // Unit 1 is inches, chosen while board.g02 was registered and selected, so it went into that
  // file's entry.
  EXPECT_EQ(rec_.Entry(0).unit, 1);
}

TEST_F(GbInDialogTest, TheHookRegistersAndRunsWithoutAWindow) {
  DLG_GBInSetTestHook([](GbInParam* p) {
    // The hook does by hand what a registration would: both the block's count and the record's
    // file count become 1.
    p->sets->count = p->fileCount = 1;
    // The 2 asks for two runs, which g_runs confirms below.
    return GbOutDialogAnswer{2, 0};
  });
  EXPECT_EQ(DLG_GBIn(rec_.p.get()), 0);
  EXPECT_EQ(DLG_GBInLastRunResult(), 1);
  // The hook is global; left in place it would keep later tests from opening the window.
  DLG_GBInSetTestHook(nullptr);
  EXPECT_EQ(g_runs, 2);
}

TEST_F(GbInDialogTest, PathBoxesAreShownAndTypedInNativeForm) {
  using options_test::HomePath;
  // The record holds the Windows form, and the box must show the same file by its native path.
  std::strcpy(rec_.p->paramFilePath, "c:\\tpl\\board.gip");
  Run([&](GbInDialog* dlg) {
    auto text = [dlg](int id) { return static_cast<QLineEdit*>(dlg->Control(id))->text().toStdString(); };
    EXPECT_EQ(text(zev::kGbInParamFile), HomePath("tpl/board.gip"));
    EXPECT_EQ(text(zev::kGbInFolder), tolva::test::TempDir());
    // The answer is typed as a native path; the record must receive it as c:\out\b.gis while the
    // box goes on showing what was typed.
    quillet::ScriptAnswer({{HomePath("out/b.gis")}});
    dlg->Control(zev::kGbInSummaryFile)->setFocus();
    // The focus change is handled in the event loop, so the test waits for the record to change
    // before it looks at the box.
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return std::string(rec_.p->summaryPath) == "c:\\out\\b.gis"; }));
    EXPECT_EQ(text(zev::kGbInSummaryFile), HomePath("out/b.gis"));
  });
}

}  // namespace
