// The level environment editor as the editor opens it (DLG_Edtlevel on the
// work file), with its row editor and hint boxes: the limit level, a change
// made in the row editor and what OK and Cancel do with it, a refused layer
// change, and the layouts.
#include "tests/dialogs/tables/level_fixture.h"
// The core's headers first: their records have fields named as Qt's keywords.
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/level_env_dialog.h"
#include "dialogs/tables/level_env_hint_dialog.h"
#include "dialogs/tables/level_env_row_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"

namespace {

using tolva::test::Click;
using tolva::test::MsgBoxScript;
using tolva::test::OpenDialogOf;
using zev::LevelEnvDialog;
using zev::LevelEnvRowDialog;

// The tests work the modal level environment dialog from inside its own event loop. Run queues a
// zero-delay timer and then calls DLG_Edtlevel, so the test body runs while the dialog is up, and
// WithRowEditor nests the same step for the row editor. Answers for message boxes have to be
// queued in MsgBoxScript before the click that raises them. What OK or Cancel did is then read
// from the table pages through PageLevel and ViaPage.
class LevelEnvDialogTest : public tolva::test::LevelDesignTest {
 protected:
  // Runs DLG_Edtlevel while act handles the dialog; one left open is cancelled.
  int Run(const std::function<void(LevelEnvDialog*)>& act) {
    // Without this flag a dialog that did not open would skip act, and every check inside it,
    // unnoticed.
    bool shown = false;
    // Queued before the call below, because DLG_Edtlevel returns only after its dialog has closed.
    QTimer::singleShot(0, [&] {
      auto* dlg = OpenDialogOf<LevelEnvDialog>();
      shown = dlg != nullptr;
      if (!dlg) return;
      act(dlg);
      // Looked up again because act may already have closed the dialog. One still open has to be
      // ended here, or DLG_Edtlevel would not return.
      if ((dlg = OpenDialogOf<LevelEnvDialog>())) dlg->EndCancelled();
    });
    const int result = DLG_Edtlevel(store_);
    EXPECT_TRUE(shown);
    return result;
  }
  // Double-clicks row of the list while act handles the row editor.
  static void WithRowEditor(LevelEnvDialog* dlg, int row, const std::function<void(LevelEnvRowDialog*)>& act) {
    bool opened = false;
    // act has to close the row editor itself, by OK or Cancel; unlike Run, nothing here does it
    // afterwards.
    QTimer::singleShot(0, [&] {
      auto* ed = OpenDialogOf<LevelEnvRowDialog>();
      opened = ed != nullptr;
      if (ed) act(ed);
    });
    // row counts from 0, so row 3 is level 4. The item's rectangle is in viewport coordinates,
    // hence the event goes to the viewport and not to the list.
    const QRect r = dlg->List()->visualItemRect(dlg->List()->item(row));
    QTest::mouseDClick(dlg->List()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(opened);
  }
  // The dialogs' controls carry their numeric id, written in decimal, as object name.
  static QComboBox* Combo(QWidget* dlg, int id) { return dlg->findChild<QComboBox*>(QString::number(id)); }
};

// Two runs make the same change to level 4: the first is cancelled and has to leave usage 5 on the
// page, the second is confirmed and has to write usage 2.
TEST_F(LevelEnvDialogTest, ARowEditorChangeIsWrittenAtOkAndAskedAboutAtCancel) {
  // The usage is in the low four bits of levelCode, so a plain 5 also sets the type bits above it
  // to 0.
  PageLevel(4)->levelCode = 5;  // silk
  // Cancel after a change: 2002, No keeps the dialog, Yes drops the change.
  MsgBoxScript::Expect("変更した内容は保存されません", plat::IDNO);
  MsgBoxScript::Expect("変更した内容は保存されません", plat::IDYES);
  EXPECT_EQ(Run([&](LevelEnvDialog* dlg) {
              WithRowEditor(dlg, 3, [](LevelEnvRowDialog* ed) {
                EXPECT_EQ(static_cast<QLineEdit*>(ed->Control(zev::kLenRowLevel))->text(), "4");
                // The item index is the usage code here: index 2 is read back from the page as 2
                // after OK.
                Combo(ed, zev::kLenRowUsage)->setCurrentIndex(2);  // → 配線層: nothing asked
                Click(ed, 1);
              });
              EXPECT_EQ(dlg->List()->currentRow(), 3);
              Click(dlg, 2);
              EXPECT_TRUE(dlg->isVisible());
              Click(dlg, 2);
              EXPECT_FALSE(dlg->isVisible());
            }),
            0);
  EXPECT_EQ(PageLevel(4)->levelCode & 0xF, 5u);
  // Empties the log of the first run's two questions, so that the last check covers the second run
  // alone.
  MsgBoxScript::Clear();
  EXPECT_EQ(Run([&](LevelEnvDialog* dlg) {
              WithRowEditor(dlg, 3, [](LevelEnvRowDialog* ed) {
                Combo(ed, zev::kLenRowUsage)->setCurrentIndex(2);
                Click(ed, 1);
              });
              Click(dlg, 1);
            }),
            1);
  EXPECT_EQ(PageLevel(4)->levelCode & 0xF, 2u);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

// Level 5 is made the only level on layer 3, so that moving it away raises the question; No then
// has to put the layer box back as well as the record.
TEST_F(LevelEnvDialogTest, ARefusedLayerChangeShowsTheOldLayerAgain) {
  LevelRec* r = PageLevel(5);
  r->layer = 3;
  r->levelCode = 2;
  // Any other level left on layer 3 would keep the layer in use, and the change would go through
  // unasked.
  for (int k = 1; k <= PageLevelCount(); ++k)
    if (k != 5 && PageLevel(k)->layer == 3) PageLevel(k)->layer = 0;
  MsgBoxScript::Expect("レイヤー3の設定がなくなります", plat::IDNO);
  Run([&](LevelEnvDialog* dlg) {
    WithRowEditor(dlg, 4, [](LevelEnvRowDialog* ed) {
      QComboBox* layers = Combo(ed, zev::kLenRowLayer);
      ASSERT_EQ(layers->count(), 6);
      // Item index and layer number agree only up to 4; the sixth item, index 5, is layer 128.
      EXPECT_EQ(layers->itemText(5), "128");
      layers->setCurrentIndex(1);
      // The question is asked and answered within setCurrentIndex, so the box is already back on
      // layer 3 here.
      EXPECT_EQ(layers->currentIndex(), 3);
      Click(ed, 1);
    });
    Click(dlg, 2);  // nothing changed: no question
    EXPECT_FALSE(dlg->isVisible());
  });
  // One question in all: putting the old layer back in the box must not ask again.
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

TEST_F(LevelEnvDialogTest, ANewDefinedViaNameIsConfirmedAtOkAndCancelThereKeepsTheDialogOpen) {
  const int32_t vl = PageLevel(1)->viaLayerIdx;
  ASSERT_GT(vl, 0);
  // 0 stands for no name given, the state in which the name box can still be used.
  ViaPage()->layers[vl].defViaLevel = 0;
  MsgBoxScript::Expect("定義VIA層名は一度設定すると変更できません", plat::IDCANCEL);
  MsgBoxScript::Expect("定義VIA層名は一度設定すると変更できません", plat::IDOK);
  EXPECT_EQ(Run([&](LevelEnvDialog* dlg) {
              WithRowEditor(dlg, 0, [](LevelEnvRowDialog* ed) {
                QComboBox* names = Combo(ed, zev::kLenRowDefVia);
                ASSERT_TRUE(names->isEnabled());
                ASSERT_GT(names->count(), 0);
                names->setCurrentIndex(0);
                EXPECT_FALSE(names->isEnabled()) << "given once, it cannot be changed";
                Click(ed, 1);
              });
              Click(dlg, 1);
              // The first OK meets the queued IDCANCEL and the second the IDOK, so only the second
              // writes and closes.
              EXPECT_TRUE(dlg->isVisible());
              EXPECT_EQ(ViaPage()->layers[vl].defViaLevel, 0) << "nothing written";
              Click(dlg, 1);
            }),
            1);
  // Item 0 is stored as 1, since 0 already means that no name is given.
  EXPECT_EQ(ViaPage()->layers[vl].defViaLevel, 1);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);
}

TEST_F(LevelEnvDialogTest, UnderTheLimitOkIsOffAndADoubleClickOpensNothing) {
  // Set before the dialog opens; the fixture's TearDown sets it back to 0 for the next test.
  TZMC_TestSetDlgLimitLevel(1);
  Run([&](LevelEnvDialog* dlg) {
    EXPECT_TRUE(dlg->windowTitle().endsWith(" : 操作制限中"));
    EXPECT_FALSE(dlg->Control(1)->isEnabled());
    bool opened = false;
    // Expected to find nothing. Should an editor open after all, it is closed here, so the test
    // fails instead of waiting in the editor's loop.
    QTimer::singleShot(0, [&] {
      if (auto* ed = OpenDialogOf<LevelEnvRowDialog>()) opened = true, ed->reject();
    });
    dlg->DoubleClickRow(0);
    // With no editor there is no nested loop to run the timer, so it is run here while the
    // captured flag still exists.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    Click(dlg, 2);
    EXPECT_FALSE(dlg->isVisible()) << "nothing changed: Cancel asks nothing";
  });
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(LevelEnvDialogTest, LayoutsOfTheListTheRowEditorAndTheHints) {
  Run([&](LevelEnvDialog* dlg) {
    EXPECT_EQ(dlg->List()->geometry().size(), QSize(838, 440));
    EXPECT_EQ(dlg->List()->geometry().top(), 20);
    EXPECT_EQ(static_cast<QLabel*>(dlg->Control(zev::kLenWarning))->palette().color(QPalette::WindowText),
              QColor(255, 0, 0));
    tolva::test::ExpectCleanLayout(dlg);
    dlg->resize(dlg->width(), dlg->height() + 100);
    // The list takes up the whole 100 added pixels and the strip of 68 below it stays.
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    EXPECT_EQ(dlg->List()->geometry().bottom() + 1, dlg->height() - 68);
    tolva::test::ExpectCleanLayout(dlg);
    dlg->reject();
  });
  zev::LevelEnvRowModel model(ctx_, 0);
  LevelEnvRowDialog row(model, nullptr);
  tolva::test::ExpectCleanLayout(&row);
  for (int n = 0; n < zev::kLevelEnvHintCount; ++n) {
    zev::LevelEnvHintDialog hint(n, nullptr);
    // The object names run on from 322 in the order of the hints, so hint 2 is "324".
    EXPECT_EQ(hint.objectName(), QString::number(322 + n));
    EXPECT_EQ(hint.windowTitle(), "レベル環境設定");
    tolva::test::ExpectCleanLayout(&hint);
    const QString text = hint.findChild<QPlainTextEdit*>(QString::number(1725))->toPlainText();
    // Indexed by n, so a further hint needs its heading here, in the same order.
    static const char* const kHeadings[] = {"・レイヤー：", "・ポジネガ：", "・用途：", "・種別：", "・定義VIA層名："};
    EXPECT_TRUE(text.startsWith(QString(n == 1 ? "\n\n " : "\n ") + kHeadings[n])) << text.toStdString();
  }
}

TEST_F(LevelEnvDialogTest, HintButtonsOpenTheirHints) {
  zev::LevelEnvRowModel model(ctx_, 0);
  LevelEnvRowDialog row(model, nullptr);
  for (int n = 0; n < zev::kLevelEnvHintCount; ++n) {
    QString seen;
    QTimer::singleShot(0, [&] {
      // seen stays empty when no hint opens, which makes the comparison below fail.
      if (auto* h = OpenDialogOf<zev::LevelEnvHintDialog>()) seen = h->objectName(), Click(h, 1);
    });
    Click(&row, zev::kLenRowHintFirst + n);
    EXPECT_EQ(seen, QString::number(322 + n));
  }
}

}  // namespace
