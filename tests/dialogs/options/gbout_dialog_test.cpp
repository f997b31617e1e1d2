// The Gerber output dialog's window and export: refusals, the layout of the
// host with its pages and of the confirmation, and a run from "GB作成"
// through the confirmation to the record's writer with the dialog staying open.
#include "dialogs/options/gbout_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>

#include "dialogs/options/gbout_confirm.h"
#include "dialogs/options/gbout_confirm_dialog.h"
#include "dialogs/options/gbout_files.h"
#include "dialogs/options/options_dialogs.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/dialogs/options/gbout_fixture.h"
#include "tests/support/test_env.h"

namespace {

using gbout_test::Record;
using tolva::test::MsgBoxScript;
using zev::GbOutDialog;

// CountRun writes here through globals because runProc takes a plain function, which can't capture
// the fixture. SetUp zeroes g_runs but leaves g_owner, so g_owner has meaning only after a run
// within the same test.
int g_runs = 0;
plat::Hwnd g_owner = nullptr;
int CountRun(plat::Hwnd owner, GbOutParam*) {
  g_owner = owner;
  ++g_runs;
  return 1;
}

class GbOutDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_runs = 0;
    rec_.p->runProc = CountRun;
    // The keyboard entry gets param_ before a dialog can open. TearDown drops leftover scripted
    // answers and initializes again with null, since param_ dies with the fixture.
    QuilletInitialize(nullptr, &param_, nullptr);
  }
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
  }
  // Runs DLG_GBOut; 'play' acts on the open dialog; it is then closed with Cancel.
  int Run(const std::function<void(GbOutDialog*)>& play) {
    bool played = false;
    // DLG_GBOut blocks until the dialog closes, so the step that acts on it is queued first and
    // runs from the dialog's own event loop. Capturing by reference holds because Run can't return
    // before DLG_GBOut does.
    QTimer::singleShot(0, [&] {
      GbOutDialog* dlg = tolva::test::OpenDialogOf<GbOutDialog>();
      EXPECT_NE(dlg, nullptr);
      // Without a dialog, play is skipped and played stays false, so the check after DLG_GBOut
      // fails too instead of a test passing with nothing exercised.
      if (!dlg) return;
      played = true;
      play(dlg);
      // A play that has already closed the dialog, as the Escape test does, must not be followed
      // by a second click on Cancel.
      if (dlg->isVisible()) tolva::test::Click(dlg, zev::kGbCancel);
    });
    const int r = DLG_GBOut(rec_.p.get());
    EXPECT_TRUE(played);
    return r;
  }
  QWidget* Page(GbOutDialog* dlg, int page) { return dlg->PageWidget(page); }

  QuilletParam param_{};
  Record rec_;
};

TEST_F(GbOutDialogTest, ARecordWithoutABoardNameOpensNothing) {
  rec_.p->boardName[0] = '\0';
  // An empty board name and a null record give the same message and the same 0. The expected box
  // is scripted before each call, because the call raises it before returning.
  MsgBoxScript::Expect("PCBファイル名が指定されていません");
  EXPECT_EQ(DLG_GBOut(rec_.p.get()), 0);
  EXPECT_EQ(tolva::test::OpenDialogOf<GbOutDialog>(), nullptr);
  MsgBoxScript::Expect("PCBファイル名が指定されていません");
  EXPECT_EQ(DLG_GBOut(nullptr), 0);
}

TEST_F(GbOutDialogTest, TheCloseBoxGivesZero) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    GbOutDialog* dlg = tolva::test::OpenDialogOf<GbOutDialog>();
    ASSERT_NE(dlg, nullptr);
    // A refusal also returns 0, so this flag proves that the zero came from closing an open
    // dialog.
    shown = true;
    dlg->close();
  });
  EXPECT_EQ(DLG_GBOut(rec_.p.get()), 0);
  EXPECT_TRUE(shown);
}

TEST_F(GbOutDialogTest, LayoutOfTheHostAndItsPages) {
  Run([&](GbOutDialog* dlg) {
    // A failed ASSERT leaves this lambda but not Run, which still presses Cancel, so DLG_GBOut
    // returns and the test ends.
    ASSERT_EQ(dlg->Tabs()->count(), 3);
    EXPECT_EQ(dlg->Tabs()->tabText(1), "レベル設定");
    tolva::test::ExpectCleanLayout(dlg);
    // The status is the shown setting counted from 1, then the number of settings. The fixture's
    // record has one setting, which is also why there is nothing to go back to.
    EXPECT_EQ(static_cast<QLabel*>(dlg->Control(zev::kGbStatus))->text(), " 1／1");
    EXPECT_FALSE(dlg->Control(zev::kGbPrev)->isEnabled());
  });
}

TEST_F(GbOutDialogTest, TheOptionFileRowTheBaseSizeButtonAndFourBoxesAreShownDisabledAndDoNothing) {
  Run([&](GbOutDialog* dlg) {
    const struct {
      int id;
      const char* kind;
    } cases[] = {{zev::kGbOptionFile, "QLineEdit"},    {zev::kGbOptionBrowse, "QPushButton"},
                 {zev::kGbBaseSizes, "QPushButton"},   {zev::kGbInertBoxes[0], "QCheckBox"},
                 {zev::kGbInertBoxes[1], "QCheckBox"}, {zev::kGbInertBoxes[2], "QCheckBox"},
                 {zev::kGbInertBoxes[3], "QCheckBox"}};
    // The record holds just a pointer to the settings, so comparing its bytes would miss a change
    // inside the block. That is why the block is copied and compared separately.
    const GbOutParam before = *rec_.p;
    const GbOutSetBlock sets = *rec_.block;
    // The script's log is compared with its size before the clicks, so the check doesn't depend on
    // the log being empty at this point.
    const size_t fileDialogs = tolva::test::FileDialogScript::Shown().size();
    for (const auto& c : cases) {
      QWidget* w = dlg->Control(c.id);
      ASSERT_NE(w, nullptr) << c.id;
      EXPECT_STREQ(w->metaObject()->className(), c.kind) << c.id;
      EXPECT_TRUE(w->isVisible()) << c.id;
      EXPECT_FALSE(w->isEnabled()) << c.id;
      // The cast gives null for the line edit, which limits the caption and checked-state tests to
      // the push buttons and check boxes.
      auto* button = qobject_cast<QAbstractButton*>(w);
      if (button) {
        EXPECT_TRUE(button->text().isEmpty()) << c.id;
      }
      QTest::mouseClick(w, Qt::LeftButton);
      if (button) {
        EXPECT_FALSE(button->isChecked()) << c.id;
      }
    }
    // Anything a click might have queued gets its turn here, before the record, the block and the
    // file dialog log are compared with their earlier state.
    QApplication::processEvents();
    EXPECT_EQ(tolva::test::FileDialogScript::Shown().size(), fileDialogs) << "no file dialog";
    EXPECT_EQ(std::memcmp(&before, rec_.p.get(), sizeof before), 0) << "the record is untouched";
    EXPECT_EQ(std::memcmp(&sets, rec_.block.get(), sizeof sets), 0);
    EXPECT_EQ(static_cast<QLineEdit*>(dlg->Control(zev::kGbOptionFile))->text(), "");
  });
}

TEST_F(GbOutDialogTest, LayoutOfTheConfirmation) {
  rec_.Settings(2);
  // The confirmation lists as many settings as the block's count, not as many as exist. With 2
  // here the grid has 3 rows: the heading in row 0 and one row for each listed setting. The
  // selection starts on row 1, the first below the heading.
  rec_.block->count = 2;
  rec_.p->files[0].viaLevel = 3;
  rec_.p->files[0].levels[0] = 1;
  rec_.p->files[0].levels[1] = 2;
  rec_.p->files[0].levels[2] = 5;
  zev::GbConfirmDialog dlg(*rec_.p);
  tolva::test::ExpectCleanLayout(&dlg);
  EXPECT_EQ(static_cast<QLabel*>(dlg.Control(zev::kGbConfirmCount))->text(), "2");
  EXPECT_EQ(dlg.Grid()->Rows(), 3);
  EXPECT_EQ(dlg.Grid()->CellText(0, 2), "出力レベル");
  EXPECT_EQ(dlg.Grid()->CellText(1, 0), " board.G01");
  EXPECT_EQ(dlg.Grid()->CellText(1, 1), "3 ");
  EXPECT_EQ(dlg.Grid()->CellText(1, 2), " 1,2,5");
  EXPECT_EQ(dlg.Grid()->Row(), 1);
}

TEST_F(GbOutDialogTest, PickingALevelThenGbSakuseiRunsTheWriterAndStaysOpen) {
  int confirms = 0;
  Run([&](GbOutDialog* dlg) {
    // Replacing the confirm callback keeps the confirmation window from opening; its answer of 1
    // lets the run go on. The count taken here shows that one press of the run button asks once.
    dlg->confirm = [&](const GbOutParam& p) {
      ++confirms;
      EXPECT_EQ(p.sets->count, 1);
      return 1;
    };
    QWidget* levels = Page(dlg, zev::kGbLevelsPageId);
    auto* list = levels->findChild<QListWidget*>(QString::number(zev::kGbLevelList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 5);
    // Changing the current row is itself the pick, with no click or button needed. Row 0 is level
    // 1, so row 1 puts level 2 into the first output slot, and the output list shows it at once.
    list->setCurrentRow(1);  // level 2
    auto* outputs = levels->findChild<QListWidget*>(QString::number(zev::kGbOutList));
    ASSERT_EQ(outputs->count(), 1);
    EXPECT_EQ(outputs->item(0)->text(), "   2   2 L2");
    tolva::test::Click(dlg, zev::kGbRun);
    // A run doesn't end the dialog, and the writer receives the dialog itself as its owner window.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(g_owner, static_cast<QWidget*>(dlg));
  });
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(rec_.p->files[0].levels[0], 2);
}

TEST_F(GbOutDialogTest, KeyboardBoxesAndPagesShowTheModel) {
  // Lengths are stored at 100000 units to the millimetre, so 1270000 shows as 12.7000 mm. An inch
  // is 2540000 units, and the same value shows as 0.5000 once the inch button is pressed.
  rec_.block->sets[0].offsetX = 1270000;
  Run([&](GbOutDialog* dlg) {
    QWidget* basic = Page(dlg, zev::kGbBasicPageId);
    QWidget* codes = Page(dlg, zev::kGbCodesPageId);
    // Controls are found by their number written in decimal as the object name. The last branch
    // takes whatever is neither a line edit nor a button for a label, so an id passed here must
    // exist on the page.
    auto text = [](QWidget* page, int id) {
      QWidget* w = page->findChild<QWidget*>(QString::number(id));
      if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
      if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
      return static_cast<QLabel*>(w)->text();
    };
    EXPECT_EQ(text(basic, zev::kGbOffsetX), "12.7000");
    basic->findChild<QAbstractButton*>(QString::number(zev::kGbInch))->click();
    EXPECT_EQ(text(basic, zev::kGbOffsetX), "0.5000");
    EXPECT_EQ(text(codes, zev::kGbUnitButton), "G70");
    EXPECT_EQ(text(codes, 1139), "G17*G91*G71*G75");
    // Focus on a name box opens the keyboard box and moves the focus away;
    // the path is typed and shown in native form and stored in Windows form.
    const std::string native = plat::NativePath("c:\\pcb\\other.gbs");
    // The answer is scripted before the focus moves, because taking the focus is what opens the
    // keyboard box.
    quillet::ScriptAnswer({{native}});
    dlg->Control(zev::kGbSummaryFile)->setFocus();
    // The entry is waited for while events are pumped rather than checked straight after setFocus.
    // The std::string on the right makes this a comparison of text and not of addresses.
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return rec_.p->summaryPath == std::string("c:\\pcb\\other.gbs"); }));
    EXPECT_EQ(static_cast<QLineEdit*>(dlg->Control(zev::kGbSummaryFile))->text().toStdString(), native);
    EXPECT_FALSE(dlg->Control(zev::kGbSummaryFile)->hasFocus());
  });
}

TEST_F(GbOutDialogTest, ChoosingAFileEnablesItsLoadAgainEscapeInAPageCancels) {
  std::strcpy(rec_.p->paramFilePath, plat::WindowsPath(tolva::test::TempDir() + "p.gbp").c_str());
  // The file has to exist before the dialog opens, so that the load below has something to read
  // and can then disable its button.
  ASSERT_TRUE(zev::GbSaveParamFile(*rec_.p, rec_.p->paramFilePath));
  const int r = Run([&](GbOutDialog* dlg) {
    MsgBoxScript::AllowAll();
    tolva::test::Click(dlg, zev::kGbParamLoad);
    EXPECT_FALSE(dlg->Control(zev::kGbParamLoad)->isEnabled());
    const std::string chosen = plat::WindowsPath(tolva::test::TempDir() + "q.gbp");
    // The file dialog's answer must be in place before the browse button is clicked, since the
    // click asks for it.
    tolva::test::FileDialogScript::Answer(chosen);
    tolva::test::Click(dlg, zev::kGbParamBrowse);
    EXPECT_TRUE(dlg->Control(zev::kGbParamLoad)->isEnabled());
    EXPECT_EQ(rec_.p->paramFilePath, chosen);
    ASSERT_EQ(tolva::test::FileDialogScript::Shown().size(), 1u);
    EXPECT_EQ(tolva::test::FileDialogScript::Shown()[0].filters[0].second, "*.gbp");
    // The key goes to a page and not to the dialog, so it must travel up from the page to cancel.
    // Run then finds the dialog hidden and doesn't click Cancel, and the result is 0.
    QTest::keyClick(dlg->PageWidget(zev::kGbCodesPageId), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
  });
  EXPECT_EQ(r, 0);
}

TEST_F(GbOutDialogTest, TheHookPlaysTheUserWithoutAWindow) {
  // The hook stands in for the window: it edits the record and hands back the answer. With {1, 0}
  // the writer runs once, its result of 1 is kept for DLG_GBOutLastRunResult, and DLG_GBOut itself
  // returns 0.
  DLG_GBOutSetTestHook([](GbOutParam* p) {
    p->files[0].levels[0] = 1;
    return GbOutDialogAnswer{1, 0};
  });
  EXPECT_EQ(DLG_GBOut(rec_.p.get()), 0);
  EXPECT_EQ(DLG_GBOutLastRunResult(), 1);
  // The hook is shared by the whole program, so it is removed here; left in place, it would keep
  // later tests from opening the real dialog.
  DLG_GBOutSetTestHook(nullptr);
  EXPECT_EQ(g_runs, 1);
}

}  // namespace
