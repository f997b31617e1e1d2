// The DXF output dialog's window and export over a design: the refusal, the
// layout of 327, the level list's double-click and "==>" into the current
// row, and "処理開始" with and without a level.
#include "tests/dialogs/tables/level_fixture.h"

#include "dialogs/options/dxfout_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>

#include "dialogs/options/options_dialogs.h"
#include "dialogs/tables/column_list_widget.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/dialogs/options/home_paths.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::DxfOutDialog;

// Fills each row with its own file name, board-A for row 0 to board-C for row 2 and so on, so a
// value landing in the wrong row shows up. All levels start at 0.
class DxfOutDialogTest : public tolva::test::LevelDesignTest {
 protected:
  void SetUp() override {
    LevelDesignTest::SetUp();
    std::memset(&rec_, 0, sizeof rec_);
    for (int r = 0; r < kDxfOutFiles; ++r) std::snprintf(rec_.files[r].fileName, 262, "c:\\pcb\\board-%c.dxf", 'A' + r);
    rec_.files[0].context = ctx_;
  }
  // Opens the dialog on rec_, plays the steps inside its modal loop and returns the export's
  // result. A failed ASSERT in play leaves just that lambda, so the close click below still ends
  // the loop. After a successful "処理開始" the window is already gone and the click is skipped.
  int Run(const std::function<void(DxfOutDialog*)>& play) {
    bool played = false;
    QTimer::singleShot(0, [&] {
      DxfOutDialog* dlg = tolva::test::OpenDialogOf<DxfOutDialog>();
      EXPECT_NE(dlg, nullptr);
      if (!dlg) return;
      played = true;
      play(dlg);
      if (dlg->isVisible()) tolva::test::Click(dlg, zev::kDxfOutClose);
    });
    const int r = DLG_DXFOUT(&rec_);
    EXPECT_TRUE(played);
    return r;
  }
  static QListWidget* RowList(DxfOutDialog* dlg, int row) {
    return static_cast<QListWidget*>(dlg->Control(zev::DxfOutRow(row).list));
  }

  DxfOutParam rec_;
};

TEST_F(DxfOutDialogTest, AnEmptyFirstFileNameOpensNothing) {
  // The other rows keep their names, so the refusal depends on the first row alone.
  rec_.files[0].fileName[0] = '\0';
  MsgBoxScript::Expect("DXFファイル名が指定されていません");
  EXPECT_EQ(DLG_DXFOUT(&rec_), 0);
  EXPECT_EQ(tolva::test::OpenDialogOf<DxfOutDialog>(), nullptr);
}

TEST_F(DxfOutDialogTest, LayoutAndTheClosingButtons) {
  EXPECT_EQ(Run([&](DxfOutDialog* dlg) {
              tolva::test::ExpectCleanLayout(dlg);
              EXPECT_TRUE(static_cast<QRadioButton*>(dlg->Control(1673))->isChecked());
              EXPECT_EQ(dlg->LevelList()->count(), PageLevelCount());
              // Without a level "処理開始" stays open with its notice.
              MsgBoxScript::Expect("出力するレベルの指定がありません");
              // Every row has a file but none a level. The window stays open, and Run then closes
              // it, which gives the 0.
              tolva::test::Click(dlg, zev::kDxfOutOk);
              EXPECT_TRUE(dlg->isVisible());
            }),
            0);
}

TEST_F(DxfOutDialogTest, LevelsGoToTheCurrentRowAndOkStartsTheOutput) {
  EXPECT_EQ(Run([&](DxfOutDialog* dlg) {
              // The button ids do not step by one per row: row A is 1673 and row D, index 3, is
              // 1677.
              static_cast<QRadioButton*>(dlg->Control(1677))->click();  // row D
              EXPECT_FALSE(static_cast<QRadioButton*>(dlg->Control(1673))->isChecked());
              dlg->LevelList()->setCurrentRow(1);
              {
                QWidget* vp = dlg->LevelList()->viewport();
                // The item's rectangle is in viewport coordinates, so the mouse events go to the
                // viewport and not to the list itself.
                const QPoint at = dlg->LevelList()->visualItemRect(dlg->LevelList()->item(1)).center();
                QTest::mouseClick(vp, Qt::LeftButton, {}, at);
                QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
              }
              // One entry means the single click added nothing and the double-click added once.
              // The ASSERT protects item(0) on the next line.
              ASSERT_EQ(RowList(dlg, 3)->count(), 1);
              EXPECT_TRUE(RowList(dlg, 3)->item(0)->text().startsWith("   2   2 "));
              dlg->LevelList()->setCurrentRow(0);
              tolva::test::Click(dlg, zev::kDxfOutAdd);
              EXPECT_EQ(RowList(dlg, 3)->count(), 2);
              // "..." of row A leaves row D current.
              tolva::test::FileDialogScript::Answer("c:\\out\\a.dxf");
              tolva::test::Click(dlg, zev::DxfOutRow(0).browse);
              EXPECT_TRUE(static_cast<QRadioButton*>(dlg->Control(1677))->isChecked());
              // Row D now has a file and levels, which is enough to start although the other rows
              // have no level.
              tolva::test::Click(dlg, zev::kDxfOutOk);
            }),
            1);
  EXPECT_STREQ(rec_.files[0].fileName, "c:\\out\\a.dxf");
  // Level 2 was added first and level 1 second, yet the record holds 1 then 2: ascending, not in
  // the order of adding.
  EXPECT_EQ(rec_.files[3].levels[0], 1);
  EXPECT_EQ(rec_.files[3].levels[1], 2);
  EXPECT_EQ(rec_.files[0].levels[0], 0);
}

TEST_F(DxfOutDialogTest, FileBoxesAreShownAndTypedInNativeForm) {
  using options_test::HomePath;
  QuilletParam param{};
  QuilletInitialize(nullptr, &param, nullptr);
  // The parameter file is kept in the first entry, whichever row is current.
  std::strcpy(rec_.files[0].paramPath, "c:\\tpl\\board.dop");
  Run([&](DxfOutDialog* dlg) {
    auto text = [dlg](int id) { return static_cast<QLineEdit*>(dlg->Control(id))->text().toStdString(); };
    EXPECT_EQ(text(zev::DxfOutRow(2).edit), HomePath("pcb/board-C.dxf"));
    EXPECT_EQ(text(zev::kDxfOutParamFile), HomePath("tpl/board.dop"));
    quillet::ScriptAnswer({{HomePath("out/c.dxf")}});
    dlg->Control(zev::DxfOutRow(2).edit)->setFocus();
    ASSERT_TRUE(tolva::test::PumpEventsUntil(
        [&] { return std::string(rec_.files[2].fileName) == "c:\\out\\c.dxf"; }));
    EXPECT_EQ(text(zev::DxfOutRow(2).edit), HomePath("out/c.dxf"));
    // The second answer is queued after the first has reached its entry, so each box gets its own
    // text. This path lies outside the home directory and is stored under z:, while the home paths
    // map to c:.
    quillet::ScriptAnswer({{"/srv/p.dop"}});
    dlg->Control(zev::kDxfOutParamFile)->setFocus();
    ASSERT_TRUE(tolva::test::PumpEventsUntil(
        [&] { return std::string(rec_.files[0].paramPath) == "z:\\srv\\p.dop"; }));
  });
  // Script and record are dropped before param goes out of scope, so later tests start without
  // either.
  quillet::ClearScript();
  QuilletInitialize(nullptr, nullptr, nullptr);
}

}  // namespace
