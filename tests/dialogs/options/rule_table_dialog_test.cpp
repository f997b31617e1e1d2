// The rule table editor's window under the offscreen platform, opened through
// its export as the editor opens it: the frame's announcements, the controls
// the model drives, the limit level, and the layout of 157 and its pages.
// The core's headers first: their records have fields named as Qt's keywords.
#include "core/concurrent/member_client_internal.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/rule_table.h"
#include "core/tables/system_table.h"
#include "dialogs/options/rule_table_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "dialogs/tables/zev_message.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::RuleTableDialog;

// The fixture opens the rule table dialog on an in-memory design through DLG_Rule and lets each
// test act on it from inside the modal loop. SetUp builds the design's tables and keeps a pointer
// to the rule page, so a test can prepare rows before Run and read them afterwards. Run queues the
// test's actions, starts the dialog and hands back the export's result, 1 after OK and 0 after
// Cancel. Keyboard and message box answers come from scripts, which must be set before the action
// that opens the box.
class RuleDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuilletInitialize(nullptr, &param_, nullptr);
    store_ = WPS_OpenInMemory(32 * 1048576);
    DDMContext* ctx = DDM_Open(store_);
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TRL_ModuleInit(ctx, 0), 1);
    // The page pointer is used long after this context is closed; the tests rely on it staying
    // good until the store itself is closed in TearDown.
    page_ = DDM_Open_RuleTable(ctx);
    DDM_Close(ctx);
    // Taking the notices empties the list, so a test sees only those its own dialog caused.
    TZMC_TestTakeDialogNotices();
  }
  // The scripts, the keyboard parameters and the limit level outlive a fixture object, so they are
  // put back here, or the next test would start with them.
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    TZMC_TestSetDlgLimitLevel(0);
    MsgBoxScript::Clear();
    WPS_Close(store_);
  }
  // Rows are addressed by rule number, so rule 1 is at index 1, not 0.
  RuleRec& PageRule(int k) { return reinterpret_cast<RuleRec*>(static_cast<char*>(page_) + kRuleRowsOffset)[k]; }
  // Runs DLG_Rule; 'play' acts on the open dialog, then must end it.
  int Run(const std::function<void(RuleTableDialog*)>& play) {
    bool played = false;
    // DLG_Rule blocks until the dialog ends, so the actions are queued first and run once its
    // event loop turns. Without a dialog of the right type, 'played' stays false and the check
    // after the call fails.
    QTimer::singleShot(0, [&] {
      RuleTableDialog* dlg = tolva::test::OpenDialogOf<RuleTableDialog>();
      EXPECT_NE(dlg, nullptr);
      if (!dlg) return;
      played = true;
      play(dlg);
      // An ASSERT inside 'play' returns from 'play' alone. Ending the dialog here lets DLG_Rule
      // return even then, instead of hanging the test run.
      if (dlg->isVisible()) dlg->done(zev::kModalCancel);
    });
    const int r = DLG_Rule(store_);
    EXPECT_TRUE(played);
    return r;
  }
  // Control ids repeat across the tab pages, so only direct children are searched. A page's cell
  // has to be looked up under its PageWidget, the frame's controls under the dialog.
  template <typename T>
  static T* Find(QWidget* parent, int id) {
    return parent->findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
  }
  static void Click(QWidget* dlg, int id) {
    auto* b = dlg->findChild<QAbstractButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Gives an edit box the focus, which opens the keyboard box, and lets it run.
  static void Focus(QLineEdit* e) {
    e->setFocus();
    // Two passes give events posted during the first one a chance to run as well.
    QApplication::processEvents();
    QApplication::processEvents();
  }

  QuilletParam param_{};
  WPSHandle store_ = nullptr;
  void* page_ = nullptr;
};

TEST_F(RuleDialogTest, OkWritesEditsAndTheFrameAnnouncesTheDialog) {
  // This is written to the design before the dialog opens, since the dialog shows what it read at
  // opening.
  PageRule(2).kind = 0;
  const int r = Run([&](RuleTableDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle().toStdString(), "ZU-VOREV ルール表");
    auto* number = Find<QComboBox>(dlg, zev::kRuleNumber);
    EXPECT_EQ(number->count(), 10);
    EXPECT_EQ(number->currentIndex(), 0);
    EXPECT_FALSE(Find<QWidget>(dlg, zev::kRuleCopy)->isEnabled());
    // A value cell: the keyboard box opens and the cell shows what was typed.
    auto* viaVia = Find<QLineEdit>(dlg->PageWidget(0), 1385);
    quillet::ScriptAnswer({{"0.29"}});
    Focus(viaVia);
    EXPECT_EQ(viaVia->text().toStdString(), "0.2900");
    // Focus must leave the cell after the entry, because gaining focus is what opens the keyboard
    // box.
    EXPECT_EQ(dlg->focusWidget(), Find<QWidget>(dlg, zev::kRuleOk));
    // Rule 2 is in mode 0: page 150's normal cells off, the keep-out column on.
    number->setCurrentIndex(1);
    // In Qt, setCurrentIndex does not emit activated, which reports a user's choice. The test
    // emits it by hand to imitate a pick from the list.
    Q_EMIT number->activated(1);
    EXPECT_FALSE(viaVia->isEnabled());
    EXPECT_TRUE(Find<QWidget>(dlg->PageWidget(0), 1393)->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(dlg, zev::kRuleModeKeepOut)->isChecked());
    EXPECT_TRUE(Find<QWidget>(dlg, zev::kRulePartHeight)->isEnabled());
    // The mode switch answered No puts the buttons back.
    MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgClearAreaRules), plat::IDNO);
    Click(dlg, zev::kRuleModeNormal);
    EXPECT_TRUE(Find<QRadioButton>(dlg, zev::kRuleModeKeepOut)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dlg, zev::kRuleModeNormal)->isChecked());
    // Direction buttons are a group of their own.
    Click(dlg, zev::kRuleDirY);
    EXPECT_TRUE(Find<QRadioButton>(dlg, zev::kRuleDirY)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(dlg, zev::kRuleModeKeepOut)->isChecked());
    Click(dlg, zev::kRuleOk);
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(PageRule(1).entries[0].code, zev::RuleCode(0x12, 0x12));
  // The cell showed 0.2900, but the stored number is the truncated 28999.
  EXPECT_EQ(PageRule(1).entries[0].value, 28999);
  EXPECT_EQ(PageRule(2).entries[0].code, zev::kRuleCodeDirection);
  // The Y direction is a flags item: its 2 is in the entry's second word, not in its value.
  EXPECT_EQ(PageRule(2).entries[0].second, 2);
  const auto notices = TZMC_TestTakeDialogNotices();
  // One entering and one leaving notice are expected, in that order and with the same dialog id.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].entering, 1);
  EXPECT_EQ(notices[0].dialogId, 157);
  EXPECT_EQ(notices[1].entering, 0);
  EXPECT_EQ(notices[1].dialogId, 157);
}

TEST_F(RuleDialogTest, CancelAfterAChangeAsksAndNoKeepsTheDialog) {
  const int r = Run([&](RuleTableDialog* dlg) {
    Click(dlg, zev::kRuleDirX);
    MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgDiscardChanges), plat::IDNO);
    Click(dlg, zev::kRuleCancel);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(Find<QRadioButton>(dlg, zev::kRuleDirX)->isChecked());
    MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgDiscardChanges), plat::IDYES);
    // Escape has to take the same path as the Cancel button, so the question is asked again; this
    // time Yes closes the dialog.
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(PageRule(1).entries[0].code, 0);
}

TEST_F(RuleDialogTest, LimitLevelLeavesBrowsingModeAndPartHeight) {
  TZMC_TestSetDlgLimitLevel(1);
  const TzcTablesHeldByAnother held;  // its tables are another designer's now
  // Part height can be entered only in mode 0, so rule 3 is prepared in that mode for the later
  // step.
  PageRule(3).kind = 0;
  const int r = Run([&](RuleTableDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle().toStdString(), "ZU-VOREV ルール表 : 操作制限中");
    for (int id : {zev::kRuleCopyFrom, zev::kRuleCopy, zev::kRuleName, zev::kRuleWidth, zev::kRuleWireGrid,
                   zev::kRuleViaGrid, zev::kRuleDirX, zev::kRuleDirY, zev::kRuleDirFree, zev::kRuleClear,
                   zev::kRuleOk})
      EXPECT_FALSE(Find<QWidget>(dlg, id)->isEnabled()) << id;
    for (int p = 0; p < 3; ++p) EXPECT_FALSE(dlg->PageWidget(p)->isEnabled()) << p;
    for (int id : {zev::kRuleNumber, zev::kRuleSpin, zev::kRuleModeNormal, zev::kRuleModeKeepOut, zev::kRuleCancel})
      EXPECT_TRUE(Find<QWidget>(dlg, id)->isEnabled()) << id;
    EXPECT_EQ(dlg->focusWidget(), Find<QWidget>(dlg, zev::kRuleCancel));
    auto* number = Find<QComboBox>(dlg, zev::kRuleNumber);
    // Index 2 is rule 3. Browsing still works under the limit, and moving there turns the part
    // height on.
    number->setCurrentIndex(2);
    Q_EMIT number->activated(2);
    auto* height = Find<QLineEdit>(dlg, zev::kRulePartHeight);
    ASSERT_TRUE(height->isEnabled());
    quillet::ScriptAnswer({{"1.5"}});
    Focus(height);
    EXPECT_EQ(height->text().toStdString(), "1.5000");
    // The typed height counts as a change, so Cancel asks; with OK off, the value never reaches
    // the design.
    MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgDiscardChanges), plat::IDYES);
    Click(dlg, zev::kRuleCancel);
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(PageRule(3).entries[0].code, 0);
}

// The up arrow of the up-down control goes towards rule 1 and stops there;
// the copy source enables "複写" only for another rule.
TEST_F(RuleDialogTest, UpDownControlAndCopySource) {
  Run([&](RuleTableDialog* dlg) {
    // The first child button is the up arrow and the second the down arrow; the clicks below
    // depend on that order.
    auto arrows = Find<QWidget>(dlg, zev::kRuleSpin)->findChildren<QAbstractButton*>();
    ASSERT_EQ(arrows.size(), 2);
    auto* number = Find<QComboBox>(dlg, zev::kRuleNumber);
    QTest::mouseClick(arrows[0], Qt::LeftButton);  // up at rule 1
    EXPECT_EQ(number->currentIndex(), 0);
    QTest::mouseClick(arrows[1], Qt::LeftButton);
    QTest::mouseClick(arrows[1], Qt::LeftButton);
    EXPECT_EQ(number->currentIndex(), 2);
    QTest::mouseClick(arrows[0], Qt::LeftButton);
    EXPECT_EQ(number->currentIndex(), 1);
    auto* from = Find<QComboBox>(dlg, zev::kRuleCopyFrom);
    // The current rule is now 2, at index 1, so this source is the rule itself and copying is off.
    // Index 0 is rule 1, a different rule, and turns it on.
    from->setCurrentIndex(1);
    Q_EMIT from->activated(1);
    EXPECT_FALSE(Find<QWidget>(dlg, zev::kRuleCopy)->isEnabled());
    from->setCurrentIndex(0);
    Q_EMIT from->activated(0);
    EXPECT_TRUE(Find<QWidget>(dlg, zev::kRuleCopy)->isEnabled());
  });
}

TEST_F(RuleDialogTest, LayoutOfTheDialogAndEachPage) {
  Run([&](RuleTableDialog* dlg) {
    tolva::test::ExpectCleanLayout(dlg);
    EXPECT_EQ(dlg->Tabs()->count(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(dlg->Tabs()->widget(p), dlg->PageWidget(p));
  });
}

TEST_F(RuleDialogTest, TheCornerPictureIsKeptHiddenWithTheUnusedControls) {
  Run([&](RuleTableDialog* dlg) {
    QLabel* pic = tolva::test::Picture(dlg, 350);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(pic->pos(), QPoint(0, 0));
    EXPECT_TRUE(pic->isHidden());
    EXPECT_TRUE(Find<QWidget>(dlg, 1332)->isHidden());
  });
}

TEST_F(RuleDialogTest, FailingOpenShows2110AndAnnouncesNothing) {
  // A null store makes the open fail. The dialog is announced only after a successful open, so
  // neither an entering nor a leaving notice may appear.
  MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgInternalError, "DDM_Open"));
  EXPECT_EQ(DLG_Rule(nullptr), 0);
  EXPECT_TRUE(TZMC_TestTakeDialogNotices().empty());
}

}  // namespace
