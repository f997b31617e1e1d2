// The check options' window under the offscreen platform, opened through its
// export: boxes, value fields, the nested level row editor, rule table and
// tolerances, a hint, a browse button, the ways out and their result codes,
// and the layout of 158, its hints and 178.
// The core's headers first: their records have fields named as Qt's keywords.
#include "tests/dialogs/options/drc_options_fixture.h"

#include "dialogs/options/drc_options_dialog.h"
#include "dialogs/options/limit_dialog.h"
#include "dialogs/options/rule_table_dialog.h"
#include "dialogs/tables/level_row_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/zev_message.h"
#include "platform/paths.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::OpenDialogOf;
using zev::DrcOptionsDialog;

class DrcOptionsDialogTest : public tolva::test::DrcDesignTest {
 protected:
  void SetUp() override {
    DrcDesignTest::SetUp();
    Page()->flags = kDrcRoutingParts | kDrcCross | kDrcBroken;
    std::strcpy(Page()->outputs[kDrcOutNet].path, "c:\\tolva\\Pcb\\board.net");
    Page()->outputs[kDrcOutNet].on = 1;
    SetLevel(1, 2, 1, 1, true);
    SetLevel(2, 2, 2, 1, true);
    SetErrorLevel(1, 3);
    SetErrorLevel(2, 3);
    SetLevel(3, 1, 0, 1, false);
  }
  // Runs DLG_Drc on the test's context; 'play' acts on the open dialog, then must end it.
  int Run(const std::function<void(DrcOptionsDialog*)>& play) {
    bool played = false;
    QTimer::singleShot(0, [&] {
      DrcOptionsDialog* dlg = OpenDialogOf<DrcOptionsDialog>();
      EXPECT_NE(dlg, nullptr);
      if (!dlg) return;
      played = true;
      play(dlg);
      if (dlg->isVisible()) dlg->done(2);
    });
    const int r = DLG_Drc(ctx_);
    EXPECT_TRUE(played);
    return r;
  }
  // Runs 'inner' on the next top-level dialog of type T that opens.
  template <typename T>
  static void OnNext(std::function<void(T*)> inner) {
    QTimer::singleShot(0, [inner] {
      T* d = OpenDialogOf<T>();
      EXPECT_NE(d, nullptr);
      if (d) inner(d);
    });
  }
  template <typename T = QWidget>
  static T* Find(QWidget* dlg, int id) {
    return dlg->findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
  }
  static void Click(QWidget* dlg, int id) {
    auto* b = Find<QAbstractButton>(dlg, id);
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  static void Focus(QWidget* w) {
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
  }
};

TEST_F(DrcOptionsDialogTest, BoxesAndValuesAreShownAndCloseKeepsThem) {
  const int r = Run([&](DrcOptionsDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle().toStdString(), "ZU-VOREV DRC");
    EXPECT_TRUE(Find<QCheckBox>(dlg, zev::kDrcBrokenBox)->isChecked());
    EXPECT_EQ(Find<QLineEdit>(dlg, zev::kDrcNetPath)->text().toStdString(), plat::DisplayPath("c:\\tolva\\Pcb\\board.net"));
    EXPECT_EQ(dlg->Rows()->count(), 2);
    // "配線/部品" off: the sub-checks keep their marks, disabled.
    Click(dlg, zev::kDrcWiring);
    EXPECT_TRUE(Find<QCheckBox>(dlg, zev::kDrcBrokenBox)->isChecked());
    EXPECT_FALSE(Find(dlg, zev::kDrcBrokenBox)->isEnabled());
    Click(dlg, zev::kDrcWiring);
    EXPECT_TRUE(Find(dlg, zev::kDrcBrokenBox)->isEnabled());
    // A value field opens the keyboard box and hands the focus to "閉じる".
    quillet::ScriptAnswer({{"321"}});
    Focus(Find(dlg, zev::kDrcErrorMax));
    EXPECT_EQ(Find<QLineEdit>(dlg, zev::kDrcErrorMax)->text().toStdString(), "321");
    EXPECT_EQ(QApplication::focusWidget(), Find(dlg, zev::kDrcClose));
    // The rows take the figure level chosen above them.
    auto* common = Find<QComboBox>(dlg, zev::kDrcCommonCombo);
    ASSERT_EQ(common->count(), 1);
    dlg->Rows()->item(1)->setSelected(true);
    Click(dlg, zev::kDrcRowsClear);
    EXPECT_EQ(DDM_OpenDRCParam(ctx_)->entries[1].errorLevel, 0);
    Click(dlg, zev::kDrcClose);
  });
  EXPECT_EQ(r, 1);
  const DRCParam* p = DDM_OpenDRCParam(ctx_);
  EXPECT_EQ(p->errorMax, 321);
  // Compacted again: the two checked levels, level 2 without error level now.
  ASSERT_EQ(p->entryCount, 2);
  EXPECT_EQ(p->entries[0].errorLevel, 3);
  EXPECT_EQ(p->entries[1].errorLevel, 0);
  const auto notices = TZMC_TestTakeDialogNotices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].dialogId, 158);
}

TEST_F(DrcOptionsDialogTest, EscapeAfterAChangeAsksAndTheRunChecksFirst) {
  const int r = Run([&](DrcOptionsDialog* dlg) {
    Click(dlg, zev::kDrcCrossBox);
    MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgDiscardChanges), plat::IDNO);
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    // "DRC実行" with the choice of checks emptied stays open.
    Click(dlg, zev::kDrcWiring);
    MsgBoxScript::Expect("[DRC選択]を確認してください");
    Click(dlg, zev::kDrcRun);
    EXPECT_TRUE(dlg->isVisible());
    MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgDiscardChanges), plat::IDYES);
    Click(dlg, zev::kDrcCancel);
    EXPECT_FALSE(dlg->isVisible());
  });
  EXPECT_EQ(r, 2);
}

TEST_F(DrcOptionsDialogTest, TheLevelRowEditorAsksForARedrawAndItsLevelsAreWrittenAtOnce) {
  const int r = Run([&](DrcOptionsDialog* dlg) {
    OnNext<zev::LevelRowDialog>([this](zev::LevelRowDialog* row) {
      // What the editor changed in the copy it shares; Escape ends it (result 2).
      reinterpret_cast<LevelRec*>(static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx_)) + 1)[0].rule = 5;
      QTest::keyClick(row, Qt::Key_Escape);
    });
    Click(dlg, zev::kDrcLevelSettings);
    EXPECT_FALSE(OpenDialogOf<zev::LevelRowDialog>());
    EXPECT_EQ(dlg->Rows()->count(), 2);
    QTest::keyClick(dlg, Qt::Key_Escape);  // nothing of the options changed: no question
  });
  EXPECT_EQ(r, 12);
  EXPECT_EQ(PageLevel(1)->rule, 5);
}

TEST_F(DrcOptionsDialogTest, TheToleranceAndRuleButtonsEditTheSharedCopies) {
  const int r = Run([&](DrcOptionsDialog* dlg) {
    OnNext<zev::LimitDialog>([](zev::LimitDialog* lim) {
      EXPECT_EQ(lim->windowTitle().toStdString(), "接続許容値");
      tolva::test::ExpectCleanLayout(lim);
      quillet::ScriptAnswer({{"0.05"}});
      Focus(Find(lim, 1396));
      EXPECT_EQ(Find<QLineEdit>(lim, 1396)->text().toStdString(), "0.0500");
      EXPECT_FALSE(Find(lim, 1308)->isEnabled());
      Click(lim, 1);
    });
    Click(dlg, zev::kDrcTolerances);
    OnNext<zev::RuleTableDialog>([](zev::RuleTableDialog* rules) { rules->done(2); });
    Click(dlg, zev::kDrcRuleTable);
    Click(dlg, zev::kDrcClose);
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(DDM_OpenDRCParam(ctx_)->tolerance[5], 5000);
}

TEST_F(DrcOptionsDialogTest, AHintShowsItsTextAndABrowsedPathIsTaken) {
  tolva::test::FileDialogScript::Answer("c:\\tolva\\Pcb\\other.net");
  const int r = Run([&](DrcOptionsDialog* dlg) {
    OnNext<zev::DrcHintDialog>([](zev::DrcHintDialog* hint) {
      EXPECT_EQ(hint->windowTitle().toStdString(), "ネット比較");
      EXPECT_TRUE(Find<QPlainTextEdit>(hint, 1725)->toPlainText().contains("20000番"));
      Click(hint, 1);
    });
    Click(dlg, zev::kDrcHintFirst + 3);
    Click(dlg, zev::kDrcNetBrowse);
    EXPECT_EQ(Find<QLineEdit>(dlg, zev::kDrcNetPath)->text().toStdString(), plat::DisplayPath("c:\\tolva\\Pcb\\other.net"));
    Click(dlg, zev::kDrcClose);
  });
  EXPECT_EQ(r, 1);
  ASSERT_EQ(tolva::test::FileDialogScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::FileDialogScript::Shown()[0].filters[0].second, "*.net");
  EXPECT_STREQ(DDM_OpenDRCParam(ctx_)->outputs[kDrcOutNet].path, "c:\\tolva\\Pcb\\other.net");
}

TEST_F(DrcOptionsDialogTest, TheIconAndThePictureStandUnderTheHintRows) {
  Run([&](DrcOptionsDialog* dlg) {
    const struct {
      int resource, x;  // dialog units, on the row below the last hint
      QSize size;
    } cases[] = {{358, 7, {32, 32}}, {347, 34, {96, 48}}};
    for (const auto& c : cases) {
      QLabel* pic = tolva::test::Picture(dlg, c.resource);
      ASSERT_NE(pic, nullptr) << c.resource;
      EXPECT_EQ(pic->geometry(), QRect(dlg->ToPixels(c.x, 264, 0, 0).topLeft(), c.size)) << c.resource;
      EXPECT_TRUE(pic->isVisible()) << c.resource;
    }
    Click(dlg, zev::kDrcClose);
  });
}

TEST_F(DrcOptionsDialogTest, LayoutOfTheOptionsAndTheirHints) {
  Run([&](DrcOptionsDialog* dlg) {
    tolva::test::ExpectCleanLayout(dlg);
    Click(dlg, zev::kDrcClose);
  });
  for (int h = 0; h < 5; ++h) {
    zev::DrcHintDialog hint(h, nullptr);
    hint.show();
    EXPECT_EQ(hint.objectName().toInt(), zev::DrcHintDialog::DialogId(h));
    tolva::test::ExpectCleanLayout(&hint);
  }
}

}  // namespace
