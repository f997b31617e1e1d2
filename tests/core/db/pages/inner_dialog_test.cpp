// The dialog's entry point over a design, with the window played by a port
// that edits the model as a user would.
#include "core/db/pages/inner_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/inner_table.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/db/pages/design_fixture.h"

namespace {

using quillet::ScriptAnswer;

// What the port does with the model, and what it answers.
std::function<int(inn::InnerDialogModel&)> g_user;
// Owner handle that the port last received, kept so that a test can see it was passed through.
plat::Hwnd g_owner_seen = nullptr;

// Stands in for the window: it records the owner and lets the current test's g_user edit the
// model. A result of 1 plays OK and 0 plays Cancel.
int PlayedDialog(inn::InnerDialogModel& model, plat::Hwnd owner) {
  g_owner_seen = owner;
  return g_user(model);
}

// Installs the played dialog around each test. The earlier port, the limit level, the script and
// the keyboard parameter block are global, so TearDown puts them back before the design goes.
struct InnerDialogEntry : tolva::test::DesignFixture {
  std::unique_ptr<QuilletParam> param = std::make_unique<QuilletParam>();
  InnDialogPort before = nullptr;
  InnerTable* page = nullptr;

  void SetUp() override {
    DesignFixture::SetUp();
    QuilletInitialize(nullptr, param.get(), nullptr);
    before = INN_SetDialogPort(PlayedDialog);
    ASSERT_EQ(DDM_Init_InnerTable(ctx), 1);
    page = DDM_Open_InnerTable(ctx);
    // Discards notices gathered so far, so that ExpectEnterAndLeave counts those of the test's own
    // run.
    TZMC_TestTakeDialogNotices();
  }
  void TearDown() override {
    INN_SetDialogPort(before);
    TZMC_TestSetDlgLimitLevel(0);
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    g_user = nullptr;
    DesignFixture::TearDown();
  }
  int Run() { return INN_ModifayDlg(store, reinterpret_cast<plat::Hwnd>(0x1234)); }
  // One shown dialog must give exactly one entering and one leaving notice, in that order and with
  // the same id. Taking the notices also empties the list, so this can be called again after a
  // second run.
  void ExpectEnterAndLeave() {
    auto notices = TZMC_TestTakeDialogNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].entering, 1);
    EXPECT_EQ(notices[0].dialogId, 101);
    EXPECT_EQ(notices[1].entering, 0);
    EXPECT_EQ(notices[1].dialogId, 101);
  }
};

// The result is the number of accepted edits, here one name and one code, not the port's own
// answer of 1.
TEST_F(InnerDialogEntry, OkWritesTheEditedRowsAndReturnsTheAcceptedEdits) {
  g_user = [](inn::InnerDialogModel& m) {
    EXPECT_FALSE(m.ReadOnly());
    ScriptAnswer({{"VCC"}});
    m.EditCell(3, 1);
    ScriptAnswer({{"V"}});
    m.EditCell(3, 2);
    return 1;
  };
  EXPECT_EQ(Run(), 2);
  ExpectEnterAndLeave();
  EXPECT_EQ(g_owner_seen, reinterpret_cast<plat::Hwnd>(0x1234));
  page = DDM_Open_InnerTable(Reopen());
  EXPECT_STREQ(page->rows[3].name, "VCC");
  // The unary plus yields a plain value, so EXPECT_EQ does not bind a reference to the field
  // inside the page.
  EXPECT_EQ(+page->rows[3].netNo, 103);
  EXPECT_EQ(+page->rows[3].code, 'V');
  EXPECT_EQ(+page->rowCount, 64);
  EXPECT_EQ(INN_UseNetNameCheck(ctx, "VCC"), 3);
}

TEST_F(InnerDialogEntry, CancelLeavesThePageAsItWas) {
  InnerTable before = *page;
  g_user = [](inn::InnerDialogModel& m) {
    ScriptAnswer({{"GND"}});
    m.EditCell(4, 1);
    return 0;
  };
  EXPECT_EQ(Run(), 0);
  ExpectEnterAndLeave();
  EXPECT_EQ(std::memcmp(DDM_Open_InnerTable(Reopen()), &before, sizeof before), 0);
}

// The port answers OK on purpose: a read-only model must still give 0 and leave every byte of the
// page alone.
TEST_F(InnerDialogEntry, LimitedDialogsOpenReadOnlyAndChangeNothing) {
  TZMC_TestSetDlgLimitLevel(1);
  InnerTable before = *page;
  g_user = [](inn::InnerDialogModel& m) {
    EXPECT_TRUE(m.ReadOnly());
    EXPECT_EQ(m.Caption(), "内層導通表 : 操作制限中");
    return 1;
  };
  EXPECT_EQ(Run(), 0);
  ExpectEnterAndLeave();
  EXPECT_EQ(std::memcmp(DDM_Open_InnerTable(Reopen()), &before, sizeof before), 0);
}

TEST_F(InnerDialogEntry, SecondEntryWhileOpenShowsNothing) {
  WPSHandle s = store;
  // The inner call runs while the outer dialog is still inside its port, so it must return at
  // once. If it did reach the port, this function would call itself again.
  g_user = [s](inn::InnerDialogModel&) {
    EXPECT_EQ(INN_ModifayDlg(s, nullptr), 0);
    return 0;
  };
  EXPECT_EQ(Run(), 0);
  ExpectEnterAndLeave();  // the inner entry announced nothing
  // OK without edits also returns 0, so the value alone does not show that the dialog opened; the
  // pair of notices checked next does.
  g_user = [](inn::InnerDialogModel&) { return 1; };
  EXPECT_EQ(Run(), 0);  // open again once closed
  ExpectEnterAndLeave();
}

TEST_F(InnerDialogEntry, WithoutAWindowNothingIsShownOrAnnounced) {
  // g_user is empty here, so a call to the played dialog would throw; the missing port has to be
  // noticed before the entering notice is sent.
  INN_SetDialogPort(nullptr);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(TZMC_TestTakeDialogNotices().empty());
}

}  // namespace
