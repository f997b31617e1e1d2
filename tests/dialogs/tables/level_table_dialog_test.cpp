// The level table editor as the editor opens it (DLG_Level on the work file),
// with its row editor and the combination names editor: clicks in the list,
// the combination buttons, Cancel, position and first row, the limit level
// and the layouts.
#include "tests/dialogs/tables/level_fixture.h"
// The core's headers first: their records have fields named as Qt's keywords.
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/level_names_dialog.h"
#include "dialogs/tables/level_row_dialog.h"
#include "dialogs/tables/level_table_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"

namespace {

using tolva::test::Click;
using tolva::test::MsgBoxScript;
using tolva::test::OpenDialogOf;
using zev::LevelRowDialog;
using zev::LevelTableDialog;

// The tests open the level table through DLG_Level and work it from a timer that fires inside its
// modal loop, with real mouse events on the list where clicking is the point. The clicks change
// the dialog's working state, and the page is checked once OK has written it. The window position
// and the first row travel in and out through the caller's variables. Later tests run the row
// editor on a model of its own, without the list.
class LevelTableDialogTest : public tolva::test::LevelDesignTest {
 protected:
  // Runs DLG_Level while act handles the dialog; one left open is cancelled.
  int Run(const std::function<void(LevelTableDialog*)>& act, int32_t* pos = nullptr, int16_t* top = nullptr) {
    bool shown = false;
    // The timer has to be queued first, because DLG_Level does not return while its dialog is
    // open.
    QTimer::singleShot(0, [&] {
      auto* dlg = OpenDialogOf<LevelTableDialog>();
      shown = dlg != nullptr;
      if (!dlg) return;
      act(dlg);
      // dlg is fetched anew, as act may have closed the dialog; one still open is ended so that
      // DLG_Level can return.
      if ((dlg = OpenDialogOf<LevelTableDialog>())) dlg->EndCancelled();
    });
    // Stand in when the test passes no variables of its own, since DLG_Level writes the position
    // and first row back on closing. The first row counts from 1.
    int32_t p[2] = {0, 0};
    int16_t t = 1;
    const int result = DLG_Level(store_, pos ? pos : p, top ? top : &t);
    EXPECT_TRUE(shown);
    return result;
  }
  // The x of a click in column c of the list.
  static int ColumnX(int c) {
    // Column widths are given in characters, so the widths of the columns before c are added up in
    // pixels; the 5 moves the point inside the column.
    int x = 0;
    for (int i = 0; i < c; ++i) x += zev::kLevelColumns[i].width * zev::kLbCharWidth;
    return x + 5;
  }
  static void ClickRow(LevelTableDialog* dlg, int row, int column) {
    QWidget* vp = dlg->List()->viewport();
    // Row 2 with the list at the top gives y = 2 * kLbItemHeight + 5. Rows scrolled out above are
    // taken off, so row has to be a visible one.
    const QPoint p(ColumnX(column), row * zev::kLbItemHeight + 5 - dlg->TopRow() * zev::kLbItemHeight);
    QTest::mouseClick(vp, Qt::LeftButton, {}, p);
  }
};

// Leaves by reject after moving and scrolling, because both values have to come back even when the
// changes are dropped.
TEST_F(LevelTableDialogTest, PositionAndFirstRowComeBackConfirmedOrCancelled) {
  int32_t pos[2] = {40, 50};
  int16_t top = 3;
  int seenTop = -1;
  EXPECT_EQ(Run([&](LevelTableDialog* dlg) {
              seenTop = dlg->TopRow();
              dlg->move(60, 70);
              dlg->SetTopRow(1);
              dlg->reject();
            },
            pos, &top),
            0);
  // The caller's first row counts from 1 and TopRow from 0: 3 goes in and is seen as 2, and
  // SetTopRow(1) comes back as 2.
  EXPECT_EQ(seenTop, 2);
  EXPECT_EQ(pos[0], 60);
  EXPECT_EQ(pos[1], 70);
  EXPECT_EQ(top, 2);
  const auto notices = TZMC_TestTakeDialogNotices();
  // SetUp emptied the notices, so both belong to this one run.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(Run([&](LevelTableDialog* dlg) { Click(dlg, 1); }, pos, &top), 1);
}

TEST_F(LevelTableDialogTest, AClickTogglesShownAndADoubleClickOpensTheRowEditorInstead) {
  EXPECT_EQ(Run([&](LevelTableDialog* dlg) {
              // Row 2 counted from 0 is level 3.
              ClickRow(dlg, 2, 3);
              EXPECT_TRUE(PageLevel(1) != nullptr);
              // A click only toggles the level; it must not leave the row selected.
              EXPECT_TRUE(dlg->findChild<zev::ZevColumnList*>()->selectedItems().empty());
              bool editor = false;
              QTimer::singleShot(0, [&] {
                auto* row = OpenDialogOf<LevelRowDialog>();
                editor = row != nullptr;
                if (!row) return;
                // Field 1116 shows the row number counted from 1, so list row 1 appears as 2.
                EXPECT_EQ(static_cast<QLineEdit*>(row->Control(1116))->text(), "2");
                row->reject();
              });
              const QPoint p(ColumnX(3), 1 * zev::kLbItemHeight + 5);
              // As with a real double click, the single click arrives first and already hides
              // level 2. The double click then has to undo that besides opening the editor.
              QTest::mouseClick(dlg->List()->viewport(), Qt::LeftButton, {}, p);
              QTest::mouseDClick(dlg->List()->viewport(), Qt::LeftButton, {}, p);
              EXPECT_TRUE(editor);
              Click(dlg, 1);
            }),
            1);
  EXPECT_TRUE(PageLevel(3)->dispSts & kLevDispHidden);   // one click: hidden
  EXPECT_FALSE(PageLevel(2)->dispSts & kLevDispHidden);  // a double click: as it was
}

TEST_F(LevelTableDialogTest, RegistrationTurnsTheLabelRedAndCancelAfterOnlyRecallingAsksNothing) {
  // Combinations count from 0 here and on the buttons from 1, so this clears the one that is
  // recalled through LevelCombinationId(1).
  PageHead()->presets[1].registered = 0;
  // Any question is let through and answered No, so it is the check of the log that proves none
  // was asked.
  MsgBoxScript::AllowAll(plat::IDNO);
  EXPECT_EQ(Run([&](LevelTableDialog* dlg) {
              QPushButton* b1 = tolva::test::Button(dlg, zev::LevelCombinationId(0));
              EXPECT_EQ(b1->text(), "1");
              EXPECT_EQ(b1->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
              Click(dlg, zev::LevelCombinationId(1));  // recall
              // Recalling changes which levels are shown but does not count as a change to save,
              // so the dialog closes without a question.
              dlg->reject();
              EXPECT_FALSE(dlg->isVisible());
            }),
            0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(Run([&](LevelTableDialog* dlg) {
              // Registering takes two clicks: this one arms it, and the next click on a
              // combination stores the state and releases the button.
              Click(dlg, zev::kLvlRegister);
              EXPECT_TRUE(tolva::test::Button(dlg, zev::kLvlRegister)->isChecked());
              Click(dlg, zev::LevelCombinationId(4));
              EXPECT_EQ(tolva::test::Button(dlg, zev::LevelCombinationId(4))->palette().color(QPalette::ButtonText),
                        QColor(255, 0, 0));
              EXPECT_FALSE(tolva::test::Button(dlg, zev::kLvlRegister)->isChecked());
              dlg->reject();  // changed: 2002, answered No
              EXPECT_TRUE(dlg->isVisible());
            }),
            0);
  // The dialog was still open after No and was ended by Run, which adds no second question.
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("変更した内容は保存されません"), std::string::npos);
}

TEST_F(LevelTableDialogTest, ANameClearedInTheNamesEditorShowsTheNumberWithoutToolTip) {
  Run([&](LevelTableDialog* dlg) {
    QPushButton* b3 = tolva::test::Button(dlg, zev::LevelCombinationId(2));
    // Before the change the name is the plain digit, and the tool tip repeats it.
    EXPECT_EQ(b3->toolTip(), "3");
    // Queued before the click on the names button below, which opens the names editor as a modal
    // dialog.
    QTimer::singleShot(0, [&] {
      auto* names = OpenDialogOf<zev::LevelNamesDialog>();
      ASSERT_NE(names, nullptr);
      tolva::test::ExpectCleanLayout(names);
      auto* check = names->findChild<QCheckBox*>("1060");  // combination 3
      ASSERT_NE(check, nullptr);
      EXPECT_EQ(check->text(), "　３");
      EXPECT_FALSE(check->isChecked());
      // Clicked near its left edge, because a QCheckBox reacts only on its indicator and text, and
      // its centre may lie beyond them.
      QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
      // Ticking the combination empties its name field, and OK then takes over the empty name.
      EXPECT_EQ(static_cast<QLineEdit*>(names->Control(1757))->text(), "");
      Click(names, 1);
    });
    Click(dlg, zev::kLvlNames);
    // Without a name the button falls back to its number in full width, unlike the half-width "3"
    // it had as a name.
    EXPECT_EQ(b3->text(), "３");
    EXPECT_EQ(b3->toolTip(), "");
    Click(dlg, 1);
  });
  // Combination 3 is presets[2]. The name reaches the page only with the OK of the level table
  // itself.
  EXPECT_EQ(PageHead()->presets[2].name[0], '\0');
}

TEST_F(LevelTableDialogTest, PlacementSwitchOffShowsDashesAndTheLimitDisablesRegistrationAndNames) {
  // Both settings are made before the dialog opens, which shows them in its heading, title and
  // buttons.
  ENV_SetHaichiIchiran(ctx_, 0);
  TZMC_TestSetDlgLimitLevel(1);
  Run([&](LevelTableDialog* dlg) {
    EXPECT_EQ(static_cast<QLabel*>(dlg->Control(zev::kLvlMarksHeader))->text(), "---");
    EXPECT_TRUE(dlg->windowTitle().endsWith(" : 操作制限中"));
    EXPECT_FALSE(dlg->Control(zev::kLvlRegister)->isEnabled());
    EXPECT_FALSE(dlg->Control(zev::kLvlNames)->isEnabled());
    // The limit takes away what alters the stored combinations; switching levels on stays
    // possible.
    EXPECT_TRUE(dlg->Control(zev::kLvlAllOn)->isEnabled());
    dlg->reject();
  });
}

TEST_F(LevelTableDialogTest, LayoutsOfTheLevelTableAndTheRowEditor) {
  Run([&](LevelTableDialog* dlg) {
    EXPECT_EQ(dlg->width(), 910);
    EXPECT_EQ(dlg->List()->geometry(), QRect(10, 35, 886, 530));
    tolva::test::ExpectCleanLayout(dlg);
    dlg->reject();
  });
  // This model counts its rows from 1, unlike the environment editor's row model, so 1 is the
  // first level.
  zev::LevelRowModel model(ctx_, 1, 0);
  LevelRowDialog row(model, nullptr);
  tolva::test::ExpectCleanLayout(&row);
  zev::LevelRowModel limited(ctx_, 1, zev::kLimitLevelLimited);
  LevelRowDialog ro(limited, nullptr);
  EXPECT_TRUE(ro.windowTitle().endsWith(" : 操作制限中"));
  EXPECT_FALSE(ro.Control(1720)->isEnabled());
  // The scroll bar that moves between rows stays usable under the limit; only the lock is off.
  EXPECT_TRUE(ro.Control(1240)->isEnabled());
}

TEST_F(LevelTableDialogTest, RowEditorRefusesToLockARatsLevelAndEndsWithItsResults) {
  const int rats = LevelWithUsage(kLevDataTypeRats);
  // Uses a level that already has this usage, or turns level 3 into one, so the test does not
  // depend on the initial table.
  LevelRec* r = rats ? PageLevel(rats) : PageLevel(3);
  r->levelCode = kLevDataTypeRats;
  const int row = rats ? rats : 3;
  MsgBoxScript::AllowAll();
  zev::LevelRowModel model(ctx_, row, 0);
  int result = -1;
  QTimer::singleShot(0, [&] {
    auto* dlg = OpenDialogOf<LevelRowDialog>();
    ASSERT_NE(dlg, nullptr);
    auto* lock = static_cast<QCheckBox*>(dlg->Control(1720));
    // The model refuses the lock with a message, and the box must then show itself unticked again.
    // The click is near the left edge, where the box reacts.
    QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(4, lock->height() / 2));
    EXPECT_FALSE(lock->isChecked());
    Click(dlg, 1);
  });
  LevelRowDialog dlg(model, nullptr);
  result = dlg.RunModal();
  EXPECT_EQ(result, 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, "配線層はロックできません");
  QTimer::singleShot(0, [&] {
    if (auto* d = OpenDialogOf<LevelRowDialog>()) QTest::keyClick(d, Qt::Key_Escape);
  });
  // The same model serves a second dialog, this time left by Escape, so that the two results can
  // be told apart: 0 for OK and kModalCancel here.
  LevelRowDialog again(model, nullptr);
  EXPECT_EQ(again.RunModal(), zev::kModalCancel);
}

}  // namespace

namespace {

TEST_F(LevelTableDialogTest, RowEditorFieldsTakeTheirValuesFromTheKeyboardBox) {
  std::vector<std::pair<int, int>> notices;
  zev::LevelRowModel model(ctx_, 2, 0, [&](int row, int flag) { notices.push_back({row, flag}); });
  // The answers are used up in this order, 25 for field 1098 and then 4 for the row number, so
  // they have to match the order of the focus changes below.
  quillet::ScriptAnswer({{"25"}});
  quillet::ScriptAnswer({{"4"}});
  LevelRowDialog dlg(model, nullptr);
  dlg.show();
  // A widget gets keyboard focus only in an active window, and it is the focus that makes these
  // fields ask for their value.
  QApplication::setActiveWindow(&dlg);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.Control(1098)->setFocus(Qt::MouseFocusReason);
  // The answer arrives through the event loop, so the events have to be run until the model has
  // it.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return model.Current()->dbConvNo == 25; }));
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(1098))->text(), "25");
  // After the input the focus has moved on to OK and is no longer in the field.
  EXPECT_EQ(dlg.focusWidget(), dlg.Control(1));
  // The row number: moves only.
  dlg.Control(1116)->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return model.CurrentRow() == 4; }));
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(1116))->text(), "4");
  // The new value on row 2 sends flag 0 and the move to row 4 sends flag 1; the move changes no
  // record.
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{2, 0}, {4, 1}}));
  dlg.reject();
}

}  // namespace

namespace {

// The row editor moved to another row before closing: the double-clicked row
// is the one put back, the row the editor ended on keeps its state.
TEST_F(LevelTableDialogTest, ADoubleClickedRowComesBackAfterTheEditorMovedOn) {
  Run([&](LevelTableDialog* dlg) {
    QTimer::singleShot(0, [&] {
      auto* row = OpenDialogOf<LevelRowDialog>();
      ASSERT_NE(row, nullptr);
      // The bar's value is the row number counted from 1, so the editor goes from level 2 to level
      // 5.
      static_cast<QScrollBar*>(row->Control(1240))->setValue(5);
      row->reject();
    });
    const QPoint p(ColumnX(3), 1 * zev::kLbItemHeight + 5);
    // This first click hides level 2, which is the state the double click has to take back.
    QTest::mouseClick(dlg->List()->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(dlg->List()->viewport(), Qt::LeftButton, {}, p);
    Click(dlg, 1);
  });
  EXPECT_FALSE(PageLevel(2)->dispSts & kLevDispHidden);
  // Toggling back the row the editor ended on, and not the one clicked, would have hidden level 5.
  EXPECT_FALSE(PageLevel(5)->dispSts & kLevDispHidden);
}

}  // namespace
