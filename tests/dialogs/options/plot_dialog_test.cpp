// The plot dialog's window and export: refusals, the layout of the host with
// each of its pages and of the confirmation, the pen choices of both pen
// pages, the mark buttons' pictures and a run from "ＨＰ作成" through the
// confirmation to the record's writer with the dialog staying open.
#include "dialogs/options/plot_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <stdexcept>

#include "dialogs/options/options_dialogs.h"
#include "dialogs/options/plot_confirm.h"
#include "dialogs/options/plot_confirm_dialog.h"
#include "dialogs/options/plot_marks.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/dialogs/options/home_paths.h"
#include "tests/dialogs/options/plot_fixture.h"
#include "tests/support/test_env.h"

namespace {

using plot_test::Record;
using tolva::test::MsgBoxScript;
using zev::PlotDialog;

// Plays a user of the plot dialog and checks the widgets, the record and the result of DLG_Plot.
// Run queues the test's actions, DLG_Plot then blocks in its modal loop, and the actions work on
// the open dialog until Cancel closes it. The dialog works on the fixture's record, so choices can
// be read from it during the run and after it. The record's writer is CountRun, which counts its
// calls and remembers the owner window; SetUp resets the count for each test. The hook tests go
// through DLG_Plot without a window.
int g_runs = 0;
plat::Hwnd g_owner = nullptr;
int CountRun(plat::Hwnd owner, PlotParam*) {
  g_owner = owner;
  ++g_runs;
  return 1;
}

class PlotDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_runs = 0;
    rec_.p->runProc = CountRun;
    // Keyboard boxes opened by the dialog need this set-up; the tests answer them with scripted
    // values.
    QuilletInitialize(nullptr, &param_, nullptr);
  }
  void TearDown() override {
    quillet::ClearScript();
    // param_ is a member of the fixture, so its pointer is withdrawn before the fixture is
    // destroyed.
    QuilletInitialize(nullptr, nullptr, nullptr);
  }
  // Runs DLG_Plot; 'play' acts on the open dialog; it is then closed with Cancel.
  int Run(const std::function<void(PlotDialog*)>& play) {
    bool played = false;
    // Has to be queued before DLG_Plot, which returns only after the dialog has closed.
    QTimer::singleShot(0, [&] {
      PlotDialog* dlg = tolva::test::OpenDialogOf<PlotDialog>();
      EXPECT_NE(dlg, nullptr);
      if (!dlg) return;
      played = true;
      play(dlg);
      // A failed ASSERT leaves only the play function, so the dialog is still closed here and
      // DLG_Plot can return.
      if (dlg->isVisible()) tolva::test::Click(dlg, zev::kPlotCancel);
    });
    const int r = DLG_Plot(nullptr, rec_.p.get());
    EXPECT_TRUE(played);
    return r;
  }
  template <typename W>
  W* In(PlotDialog* dlg, int page, int id) {
    // Controls carry their numeric id as object name. This finds only those placed directly on the
    // page; the size and level lists are looked up with a search through all depths instead.
    return dlg->PageWidget(page)->findChild<W*>(QString::number(id), Qt::FindDirectChildrenOnly);
  }

  QuilletParam param_{};
  Record rec_;
};

TEST_F(PlotDialogTest, ARecordWithoutABoardNameOpensNothing) {
  // A zero first character makes the name empty; the refusal must come before any window opens, as
  // it does for a null record.
  rec_.p->boardName[0] = '\0';
  MsgBoxScript::Expect("PCBファイル名が指定されていません");
  EXPECT_EQ(DLG_Plot(nullptr, rec_.p.get()), 0);
  EXPECT_EQ(tolva::test::OpenDialogOf<PlotDialog>(), nullptr);
  MsgBoxScript::Expect("PCBファイル名が指定されていません");
  EXPECT_EQ(DLG_Plot(nullptr, nullptr), 0);
}

TEST_F(PlotDialogTest, LayoutOfTheHostAndEachPage) {
  EXPECT_EQ(Run([&](PlotDialog* dlg) {
              ASSERT_EQ(dlg->Tabs()->count(), 4);
              EXPECT_EQ(dlg->Tabs()->tabText(2), "ペン／マーク設定");
              for (int t = 0; t < 4; ++t) {
                dlg->Tabs()->setCurrentIndex(t);
                tolva::test::ExpectCleanLayout(dlg);
              }
              // The pen page has three mark tabs of its own. Its host tab is made current first,
              // so that the layout check sees the page shown.
              for (int t = 0; t < 3; ++t) {
                dlg->Tabs()->setCurrentIndex(2);
                dlg->MarkTabs()->setCurrentIndex(t);
                tolva::test::ExpectCleanLayout(dlg);
              }
              EXPECT_EQ(static_cast<QLabel*>(dlg->Control(zev::kPlotStatus))->text(), "  1／1");
              // The record starts with one set, so there is nothing to go back to.
              EXPECT_FALSE(dlg->Control(zev::kPlotPrev)->isEnabled());
            }),
            0);
}

TEST_F(PlotDialogTest, LayoutOfTheConfirmation) {
  // Capacity and count are both raised to 2, so that files[1] belongs to a set and gets a row of
  // its own.
  rec_.p->setCapacity = 2;
  rec_.block->count = 2;
  rec_.p->files[1].levels[0] = 3;
  rec_.p->files[1].levels[1] = 5;
  rec_.p->files[1].levels[2] = 12;
  rec_.p->files[0].viaLevel = 4;
  zev::PlotConfirmDialog dlg(*rec_.p);
  tolva::test::ExpectCleanLayout(&dlg);
  EXPECT_EQ(static_cast<QLabel*>(dlg.Control(zev::kPlotConfirmCount))->text(), "2");
  // One heading row and one row for each of the two sets.
  EXPECT_EQ(dlg.Grid()->Rows(), 3);
  EXPECT_EQ(dlg.Grid()->CellText(0, 0), "出力ファイル名");
  EXPECT_EQ(dlg.Grid()->CellText(1, 1), "4 ");
  // The second set has no via level, which leaves the cell blank instead of showing 0.
  EXPECT_EQ(dlg.Grid()->CellText(2, 1), "");
  EXPECT_EQ(dlg.Grid()->CellText(2, 2), " 3,5,12");
}

TEST_F(PlotDialogTest, PenCountRefillsBothPenChoices) {
  Run([&](PlotDialog* dlg) {
    auto* pens161 = In<QComboBox>(dlg, zev::kPlotPensPageId, zev::kPlotPenChoice);
    auto* pens162 = In<QComboBox>(dlg, zev::kPlotNetPensPageId, zev::kPlotNetPenChoice);
    // With 8 pens the first choice offers 0 to 8, nine entries, and the net choice 1 to 8, eight
    // entries. Typing 12 makes them 13 and 12.
    ASSERT_EQ(pens161->count(), 9);
    EXPECT_EQ(pens161->currentIndex(), -1);
    EXPECT_EQ(pens162->count(), 8);
    EXPECT_EQ(pens162->currentIndex(), 0);
    dlg->Tabs()->setCurrentIndex(2);
    quillet::ScriptAnswer({{"12"}});
    // The focus opens the keyboard box, which takes the answer scripted above; the new count
    // arrives through the event loop, so the test waits for it.
    In<QLineEdit>(dlg, zev::kPlotPensPageId, zev::kPlotPenCount)->setFocus();
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return pens161->count() == 13; }));
    EXPECT_EQ(pens161->itemText(0), "0");
    EXPECT_EQ(pens161->itemText(12), "12");
    EXPECT_EQ(pens162->count(), 12);
    EXPECT_EQ(pens162->itemText(0), "1");
    EXPECT_EQ(In<QLineEdit>(dlg, zev::kPlotPensPageId, zev::kPlotPenCount)->text(), "12");
  });
}

TEST_F(PlotDialogTest, MarkButtonsShowTheirTabsPictures) {
  Run([&](PlotDialog* dlg) {
    auto* mark00 = In<QPushButton>(dlg, zev::kPlotPensPageId, 1551);
    auto* label00 = In<QLabel>(dlg, zev::kPlotPensPageId, 1714);
    // The accessible name carries the picture's name, so the test can tell which mark is shown
    // without comparing pixels.
    EXPECT_EQ(mark00->accessibleName(), "MARK00");
    // The mark tabs share one set of buttons: the first one stands for mark 0, mark 69 or "MUJI",
    // depending on the tab.
    dlg->MarkTabs()->setCurrentIndex(1);
    EXPECT_EQ(mark00->accessibleName(), "MARK69");
    EXPECT_EQ(label00->text(), "69");
    dlg->MarkTabs()->setCurrentIndex(2);
    EXPECT_EQ(mark00->accessibleName(), "MUJI");
    EXPECT_FALSE(mark00->icon().isNull());
    // Selecting the flash-only size and pressing "MARK24" on the third tab gives 93.
    auto* sizes = dlg->PageWidget(zev::kPlotPensPageId)->findChild<QListWidget*>(QString::number(zev::kPlotSizeList));
    ASSERT_NE(sizes, nullptr);
    sizes->item(1)->setSelected(true);
    In<QPushButton>(dlg, zev::kPlotPensPageId, zev::PlotPensModel::MarkButtonIds()[23])->click();
    EXPECT_EQ(rec_.Pen(0, 2).mark, 93);
  });
}

TEST_F(PlotDialogTest, EveryMarkHasItsPictures) {
  char name[16];
  // Each mark has two pictures, named with a two-digit number and "U" or "D", such as "MARK07U".
  for (int m = 0; m < zev::kPlotMarks; ++m)
    for (const char* side : {"U", "D"}) {
      std::snprintf(name, sizeof name, "MARK%02d%s", m, side);
      const char* const* xpm = zev::PlotMarkPicture(name);
      ASSERT_NE(xpm, nullptr) << name;
      EXPECT_EQ(QPixmap(xpm).size(), QSize(32, 32)) << name;
    }
  EXPECT_EQ(QPixmap(zev::PlotMarkPicture("MUJI")).size(), QSize(36, 36));
  // A name without a picture gives null and no substitute, so callers have to check the result.
  EXPECT_EQ(zev::PlotMarkPicture("MARK94U"), nullptr);
}

TEST_F(PlotDialogTest, PickingALevelThenHpSakuseiRunsTheWriterAndStaysOpen) {
  int confirms = 0;
  Run([&](PlotDialog* dlg) {
    // Replaces the confirmation window; returning 1 accepts, and the count shows that it was
    // asked.
    dlg->confirm = [&](const PlotParam& p) {
      ++confirms;
      EXPECT_EQ(p.sets->count, 1);
      return 1;
    };
    auto* list = dlg->PageWidget(zev::kPlotLevelsPageId)->findChild<QListWidget*>(QString::number(zev::kPlotLevelList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 12);
    // Rows count from 0 and levels from 1; making the row current is enough to add the level to
    // the output list.
    list->setCurrentRow(1);  // level 2
    auto* outputs = In<QListWidget>(dlg, zev::kPlotLevelsPageId, zev::kPlotOutList);
    ASSERT_EQ(outputs->count(), 1);
    EXPECT_EQ(outputs->item(0)->text(), "   2   2 L2");
    tolva::test::Click(dlg, zev::kPlotRun);
    EXPECT_TRUE(dlg->isVisible());
    // The writer gets the dialog itself as owner, although DLG_Plot was called with a null one.
    EXPECT_EQ(g_owner, static_cast<QWidget*>(dlg));
    // "Next" on the only set makes a second one: its output list is empty and its file name ends
    // in "H02".
    tolva::test::Click(dlg, zev::kPlotNext);
    EXPECT_EQ(static_cast<QLabel*>(dlg->Control(zev::kPlotStatus))->text(), "2／2");
    EXPECT_EQ(outputs->count(), 0);
    EXPECT_EQ(static_cast<QLineEdit*>(dlg->Control(zev::kPlotFileName))->text().toStdString(),
              options_test::HomePath("pcb/board.H02"));
  });
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(g_runs, 1);
  // The first set keeps its level although a second set was made and the dialog was left with
  // Cancel.
  EXPECT_EQ(rec_.p->files[0].levels[0], 2);
}

TEST_F(PlotDialogTest, NetListsFollowPensByNet) {
  Run([&](PlotDialog* dlg) {
    auto* all = In<QListWidget>(dlg, zev::kPlotNetPensPageId, zev::kPlotNetAll);
    ASSERT_EQ(all->count(), 3);
    EXPECT_EQ(all->item(0)->text(), "N1 (00101)");
    // The net list can be used only while pens by net is switched on; the click below enables it
    // on another page.
    EXPECT_FALSE(all->isEnabled());
    In<QAbstractButton>(dlg, zev::kPlotBasicPageId, zev::kPlotNetPen)->click();
    EXPECT_TRUE(all->isEnabled());
    all->item(2)->setSelected(true);
    auto* chosen = In<QListWidget>(dlg, zev::kPlotNetPensPageId, zev::kPlotNetChosen);
    ASSERT_EQ(chosen->count(), 1);
    // The chosen entry adds a tab and the pen number, right-aligned in five columns; a newly
    // chosen net starts with pen 1.
    EXPECT_EQ(chosen->item(0)->text(), "N3 (00103)\t    1");
  });
  EXPECT_EQ(rec_.Set(0).netPen, 1);
}

TEST_F(PlotDialogTest, TheHookPlaysTheUserWithoutAWindow) {
  DLG_PlotSetTestHook([](PlotParam* p) {
    // Gives the first file a level, as picking one in the list would.
    p->files[0].levels[0] = 1;
    // The pair answers 1 and then 0: the writer runs once and the dialog ends. DLG_Plot itself
    // still gives 0, so the result of the run is read through DLG_PlotLastRunResult.
    return GbOutDialogAnswer{1, 0};
  });
  EXPECT_EQ(DLG_Plot(nullptr, rec_.p.get()), 0);
  EXPECT_EQ(DLG_PlotLastRunResult(), 1);
  // Neither this test's TearDown nor DLG_Plot removes the hook for the next test, so it is taken
  // out here.
  DLG_PlotSetTestHook(nullptr);
  EXPECT_EQ(g_runs, 1);
}

}  // namespace

namespace {

// The exception must not leave DLG_Plot. This test has no fixture, so it makes its own record and
// removes the hook itself.
TEST(PlotDialogGuard, AFailureInsideTheDialogGivesZero) {
  Record rec;
  DLG_PlotSetTestHook([](PlotParam*) -> GbOutDialogAnswer { throw std::runtime_error("inside"); });
  EXPECT_EQ(DLG_Plot(nullptr, rec.p.get()), 0);
  DLG_PlotSetTestHook(nullptr);
}

TEST_F(PlotDialogTest, FileBoxesAreShownAndTypedInNativeForm) {
  using options_test::HomePath;
  Run([&](PlotDialog* dlg) {
    auto text = [dlg](int id) { return static_cast<QLineEdit*>(dlg->Control(id))->text().toStdString(); };
    EXPECT_EQ(text(zev::kPlotFileName), HomePath("pcb/board.H01"));
    EXPECT_EQ(text(zev::kPlotSummaryFile), HomePath("pcb/board.hps"));
    EXPECT_EQ(text(zev::kPlotPenFile), HomePath("tpl/board.hpn"));
    // The answer is typed as a path under the home folder and must reach the record as
    // "c:\tpl\other.hpl", while the box goes on showing the native form.
    quillet::ScriptAnswer({{HomePath("tpl/other.hpl")}});
    dlg->Control(zev::kPlotLevelFile)->setFocus();
    ASSERT_TRUE(tolva::test::PumpEventsUntil(
        [&] { return std::string(rec_.p->levelFilePath) == "c:\\tpl\\other.hpl"; }));
    EXPECT_EQ(text(zev::kPlotLevelFile), HomePath("tpl/other.hpl"));
  });
}

}  // namespace
