// The signal-line settings table under the offscreen platform, opened the way
// the editor opens it (SLN_ModifayDlg through the ports the dialog library
// registers when it loads).
// The core's headers first: their records have fields named as Qt's keywords.
#include "core/nets/sig_lin_dialog.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_pages.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "dialogs/tables/sig_lin_dialog.h"
#include "dialogs/tables/tables_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "tests/dialogs/dialog_controls.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::SigLinChoiceDialog;
using zev::SigLinDialog;

using tolva::test::Button;
using tolva::test::Click;

template <typename T>
T* Open() {
  return tolva::test::OpenDialogOf<T>();
}

// Fixture with a design in memory that has no nets at first; each test adds those it needs. The
// table's remembered state lives outside the fixture, so it is saved and put back around each
// test.
class SigLinDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = WPS_OpenInMemory(32 * 1048576);
    ctx_ = DDM_Open(store_);
    ASSERT_NE(ctx_, nullptr);
    for (auto init : {SYS_ModuleInit, TLV_ModuleInit}) ASSERT_EQ(init(ctx_, 0), 1);
    // Copied before the table runs, since SLN_State hands out the live state and a test's changes
    // would otherwise reach the next test.
    saved_ = sln::SLN_State();
    TZMC_TestTakeDialogNotices();
  }
  void TearDown() override {
    sln::SLN_State() = saved_;
    TZMC_TestSetDlgLimitLevel(0);
    MsgBoxScript::Clear();
    DDM_Close(ctx_);
    WPS_Close(store_);
  }
  // Creates the net's page and enters it in the root; NetAt finds pages through the root's
  // entries, so creation alone would not be enough.
  NetGrpData* AddNet(int32_t net, const char* name) {
    void* page = DDM_NetGrpCreate(ctx_, net, name, "", 4);
    DDM_PCBInf_AddNetPage(ctx_, page);
    return static_cast<NetGrpData*>(page);
  }
  // i is the position in the root, counted from 0, and not the net number: net 1, added first, is
  // NetAt(0).
  NetGrpData* NetAt(int32_t i) {
    PCBInfData* root = DDM_Open_PCBInfData(ctx_);
    return static_cast<NetGrpData*>(DAM_GetPage(ctx_->dam, DDM_PCBInf_GetEntry(root, 1, i)));
  }
  // Runs the table while 'script' drives it; a table left open is cancelled.
  int WithDialog(const std::function<void(SigLinDialog*)>& script) {
    bool ran = false;
    // Queued first because SLN_ModifayDlg blocks while the table is open. ran stays false if no
    // table appeared, which fails the test below.
    QTimer::singleShot(0, [&] {
      SigLinDialog* dlg = Open<SigLinDialog>();
      ran = dlg != nullptr;
      if (!dlg) return;
      script(dlg);
      // The table is looked up again because the script may have closed it, and the old pointer
      // must not be used then.
      if ((dlg = Open<SigLinDialog>())) dlg->done(0);
    });
    const int result = SLN_ModifayDlg(store_, nullptr);
    EXPECT_TRUE(ran) << "the table was not shown";
    return result;
  }

  WPSHandle store_ = nullptr;
  DDMContext* ctx_ = nullptr;
  sln::SigLinDlgState saved_;
};

TEST_F(SigLinDialogTest, WithoutNetsNoWindowOpens) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    if (SigLinDialog* dlg = Open<SigLinDialog>()) {
      shown = true;
      dlg->done(0);
    }
  });
  EXPECT_EQ(SLN_ModifayDlg(store_, nullptr), 0);
  // With no modal loop the timer is still waiting. It is run here while shown, which it captures
  // by reference, is alive.
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);
}

TEST_F(SigLinDialogTest, ShowsItsControlsAndOkWritesTheRows) {
  AddNet(1, "GND");
  // VCC is locked from the start, so the test also shows that OK keeps a lock nobody touched.
  AddNet(2, "VCC")->status |= kNetGrpLocked;
  const int result = WithDialog([](SigLinDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QString("信号線設定表"));
    EXPECT_EQ(Button(dlg, 1015)->text(), QString("Q"));
    EXPECT_EQ(Button(dlg, 1043)->text(), QString("全表示"));
    EXPECT_EQ(Button(dlg, 1003)->text(), QString("ラッツ入力層"));
    EXPECT_EQ(Button(dlg, 2)->text(), QString("キャンセル"));
    EXPECT_EQ(dlg->minimumSize(), dlg->size());
    EXPECT_TRUE(dlg->grab().toImage().save(QCoreApplication::applicationDirPath() + "/sig_lin_dialog.png"));
    // A double click on GND's lock cell opens the lock list; "ＯＮ" locks it.
    QTimer::singleShot(0, [] {
      auto* choice = Open<SigLinChoiceDialog>();
      ASSERT_NE(choice, nullptr);
      EXPECT_EQ(choice->objectName(), QString("115"));
      choice->findChild<QListWidget*>("1000")->setCurrentRow(0);
      Click(choice, 1);
    });
    // The width of one character cell in pixels. 92 * w is therefore the left edge of character
    // column 92, the lock column, and y = 2 falls in the first row, GND.
    const int w = dlg->List()->ContentWidth() / sln::kListChars;
    QTest::mouseDClick(dlg->List()->viewport(), Qt::LeftButton, {}, QPoint(92 * w, 2));
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(NetAt(0)->status & kNetGrpLocked, kNetGrpLocked);
  EXPECT_EQ(NetAt(1)->status & kNetGrpLocked, kNetGrpLocked);
  const auto notices = TZMC_TestTakeDialogNotices();
  ASSERT_EQ(notices.size(), 2u);
  // The first notice has the lock list's id 115; had the table announced itself on opening, its
  // notice would stand ahead of this one.
  EXPECT_EQ(notices[0].dialogId, 115);
}

TEST_F(SigLinDialogTest, LimitedTablesTurnTheEditingButtonsOff) {
  AddNet(1, "GND");
  TZMC_TestSetDlgLimitLevel(1);
  WithDialog([](SigLinDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QString("信号線設定表 : 操作制限中"));
    for (int id : {1011, 1012, 1}) EXPECT_FALSE(Button(dlg, id)->isEnabled()) << id;
    EXPECT_TRUE(Button(dlg, 1014)->isEnabled());
  });
}

TEST_F(SigLinDialogTest, MovingTheRatsTurnsCancelOff) {
  AddNet(1, "GND");
  // Set without a context, so it outlasts the table; the test clears it again before TearDown
  // closes the store.
  DAM_SetStoreHandle(store_, 0, 0, nullptr);
  MsgBoxScript::Expect("ラッツのレベルを移動しました");
  WithDialog([](SigLinDialog* dlg) {
    Click(dlg, 1012);
    // The table stays open here, and WithDialog closes it with done(0), which does not need the
    // Cancel button.
    EXPECT_FALSE(Button(dlg, 2)->isEnabled());
  });
  DAM_SetStoreHandle(nullptr, 0, 0, nullptr);
}

TEST_F(SigLinDialogTest, TheColourListOffersColoursFromFour) {
  sln::Choice c;
  c.dialogId = sln::kDlgColour;
  c.caption = "表示色の選択";
  c.items = {" 設定無し", " 4", " 5"};
  // Runs parallel to items, one colour for each line; the line for no colour has kNoRgb.
  c.colours = {sln::kNoRgb, 0xFF0000, 0x00FF00};
  c.preselect = 2;
  int chosen = -2;
  QTimer::singleShot(0, [&] {
    auto* dlg = Open<SigLinChoiceDialog>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->objectName(), QString("116"));
    auto* box = dlg->findChild<QComboBox*>("1000");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentIndex(), 2);
    box->setCurrentIndex(1);
    Click(dlg, 1);
  });
  chosen = zev::RunSigLinChoice(c, nullptr);
  EXPECT_EQ(chosen, 1);

  c.dialogId = sln::kDlgLock;
  c.items = {"ＯＮ", "ＯＦＦ"};
  // Nothing is selected at opening, so OK has no line to return and the result is -1.
  c.preselect = -1;
  QTimer::singleShot(0, [&] {
    auto* dlg = Open<SigLinChoiceDialog>();
    ASSERT_NE(dlg, nullptr);
    Click(dlg, 1);  // OK without a line: as Cancel
  });
  EXPECT_EQ(zev::RunSigLinChoice(c, nullptr), -1);
}

}  // namespace
