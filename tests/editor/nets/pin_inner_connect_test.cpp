// The pin inner-layer connection command and its dialog: the refusals before
// the dialog, the rows, locked nets refused at selection, and what OK says
// in each mode when nothing changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_pages.h"
#include "core/tables/defvia_table.h"
#include "core/tables/pin_via_numbers.h"
#include "editor/nets/pin_inner_connect.h"
#include "editor/nets/pin_inner_connect_dialog.h"
#include "editor/shell/din_request.h"
#include "platform/sjis.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Checks the inner-layer connection at two depths. The first fixture runs the menu command on its
// thread with a counting hook in place of the dialog, so a test can tell whether the command got
// past its refusals. The second skips the command and runs the real dialog over a request it
// builds itself, with a timer pressing the widgets. The hook is a plain function, so its results
// are kept in these globals.
int g_opened = 0;
int32_t g_nets = 0;
// Returns at once where the real dialog would wait for a user; -1 marks a request without a net
// list.
void CountDialog(DDMContext*, PinInnConnParam* p) {
  ++g_opened;
  g_nets = p->nets ? p->nets->count : -1;
}

struct PinInnerConnect : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    ASSERT_EQ(TDV_ModuleInit(ctx, 0), 1);
    // The counters outlive a test, so they start from zero before the hook can be called.
    g_opened = 0;
    PinInnConn_SetDialogHook(CountDialog);
  }
  void TearDown() override {
    PinInnConn_SetDialogHook(nullptr);
    CommandThread::TearDown();
  }
  void DefinedVias(bool on) { static_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx))->useSwitch = on ? 1 : 0; }
  NetGrpData* AddNet(int32_t no, const char* name) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, no, name, "", 0);
    DDM_PCBInf_AddNetPage(ctx, g);
    return g;
  }
  // Waiting until no request is left means the command has ended, so its messages can be counted
  // afterwards.
  void Run() {
    ui->MenuRaw(40335);
    Wait(DIN_REQ_NONE, 1);
  }
};

// Each case satisfies one more condition than the one before, which pins the order of the checks:
// defined vias, then nets, then via layers.
TEST_F(PinInnerConnect, WithoutDefinedViasNetsOrViaLayersNoDialogOpens) {
  struct Case {
    bool defVias;
    bool nets;
    const char* message;
  } cases[] = {
      {false, false, "定義ＶＩＡ使用モードではありません。"},
      {true, false, "ネットデータがありません。"},
      {true, true, "ＶＩＡレイヤーデータがありません。"},  // no level is negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    DefinedVias(c.defVias);
    // The design is kept from case to case, so the net is added only while the list is still
    // missing.
    if (c.nets && !DDM_PinInnConnectGetNetData(ctx)) AddNet(1, "GND");
    MsgBoxScript::Expect(c.message);
    Run();
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "内層接続");
    EXPECT_FALSE(tolva::test::Beeps().empty());
    EXPECT_EQ(g_opened, 0);
    // Without this the messages of earlier cases would add to the count of exactly one.
    MsgBoxScript::Clear();
  }
}

// The dialog's window over a request of the design's nets and two via layers
// built here.
struct PinInnerConnectDialog : tolva::test::SelEngineFixture {
  PinInnConnParam p{1, nullptr, nullptr};
  void SetUp() override {
    SelEngineFixture::SetUp();
    for (const char* name : {"VCC", "A1", "GND"}) {
      // The net number is the code of the first letter (A is 65, G 71, V 86), so the three numbers
      // differ and rise in the same order as the names.
      NetGrpData* g = DDM_NetGrpCreate(ctx, int32_t(name[0]), name, "", 0);
      if (name[0] == 'G') g->status |= kNetGrpLocked;
      DDM_PCBInf_AddNetPage(ctx, g);
    }
    p.nets = DDM_PinInnConnectGetNetData(ctx);
    ASSERT_NE(p.nets, nullptr);
    // The rows follow the header in one block, so the size is the header up to the entries plus
    // two rows, matching the count set below.
    const size_t bytes = offsetof(PinInnViaLayerList, entries) + 2 * sizeof(PinInnViaLayerEntry);
    p.viaLayers = static_cast<PinInnViaLayerList*>(MemAlloc(nullptr, bytes, "test"));
    p.viaLayers->count = 2;
    p.viaLayers->entries[0] = PinInnViaLayerEntry{0, 3, 2, "IN2"};
    p.viaLayers->entries[1] = PinInnViaLayerEntry{0, 4, 13, "IN13"};
  }
  void TearDown() override {
    MemFree(nullptr, p.nets, "test");
    MemFree(nullptr, p.viaLayers, "test");
    SelEngineFixture::TearDown();
  }
  // Runs the dialog, doing 'act' on it once it shows, then Cancel.
  void WithDialog(const std::function<void(QDialog*)>& act) {
    bool done = false;
    // The dialog blocks inside its run call, so the work is queued first and fires from the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A failed assertion leaves only this lambda; 'done' then stays false and the check after
      // the run reports it too.
      ASSERT_NE(d, nullptr);
      act(d);
      done = true;
      d->findChild<QPushButton*>("2")->click();
    });
    PinInnConnDlg_Run(nullptr, ctx, &p);
    EXPECT_TRUE(done);
  }
};

TEST_F(PinInnerConnectDialog, RowsShowNamesAndLayersAndARangeLeavesTheLockedNetOut) {
  // The row shows the third field, 13, and the name; the 4 before them does not appear.
  EXPECT_EQ(PinInnConn_LayerRow(p.viaLayers->entries[1]), "   13       IN13");
  WithDialog([&](QDialog* d) {
    auto* nets = d->findChild<QListWidget*>("1607");
    ASSERT_EQ(nets->count(), 3);
    EXPECT_EQ(nets->item(0)->text(), " A1");
    EXPECT_EQ(nets->item(1)->text(), " GND");
    EXPECT_TRUE(d->findChild<QRadioButton*>("1605")->isChecked());
    // Selecting everything goes through the same refusal as a single click: GND drops out again
    // with a beep, and the other two stay selected.
    nets->selectAll();
    EXPECT_FALSE(nets->item(1)->isSelected()) << "the locked net";
    EXPECT_TRUE(nets->item(0)->isSelected());
    EXPECT_TRUE(nets->item(2)->isSelected());
    auto* layers = d->findChild<QListWidget*>("1493");
    layers->item(1)->setSelected(true);
  });
  EXPECT_FALSE(tolva::test::Beeps().empty());
  // The dialog was left by Cancel, yet the selection is in the request: two nets without GND, and
  // the second layer.
  EXPECT_EQ(p.nets->selectedCount, 2);
  EXPECT_EQ(p.nets->entries[1].selected, 0);
  EXPECT_EQ(p.viaLayers->selectedCount, 1);
  EXPECT_EQ(p.viaLayers->entries[1].selected, 1);
}

TEST_F(PinInnerConnectDialog, OkWithoutAChangeSaysSoInTheModeChosen) {
  struct Case {
    bool clear;
    bool select;
    const char* message;
  } cases[] = {
      {false, false, "内層接続はされませんでした。"},
      {true, false, "内層接続は解除されませんでした。"},
      {false, true, "内層接続はされませんでした。"},  // nets without pins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MsgBoxScript::Expect(c.message);
    WithDialog([&](QDialog* d) {
      if (c.clear) d->findChild<QRadioButton*>("1606")->click();
      if (c.select) {
        d->findChild<QListWidget*>("1607")->item(0)->setSelected(true);
        d->findChild<QListWidget*>("1493")->item(0)->setSelected(true);
      }
      d->findChild<QPushButton*>("1")->click();
    });
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "内層接続");
    EXPECT_EQ(p.mode, c.clear ? 0 : 1);
    MsgBoxScript::Clear();
    // The request is shared by the cases; the 0 left by the release case would otherwise carry
    // over into the next one.
    p.mode = 1;
  }
}

}  // namespace
