// The via lock commands through the command thread, and their mode panel.
#include "editor/edit/via_lock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "editor/edit/edit_panels.h"
#include "editor/figure/fig_search.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// The enable hook in SetUp is a plain function with no captures, so it can reach the test only
// through a global. It keeps the last on/off value passed for each control id.
std::map<int, int> gRadios;
// One distinct address per panel slot, so that each slot is non-null while no real window exists.
// Nothing here reads the bytes.
char gPanelMarks[kPanelCount];

// Runs the lock commands on the command thread with the panel windows replaced by marks. The hook
// is set after the base SetUp and cleared before the base TearDown.
struct ViaLockTest : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    gRadios.clear();
    gSelPanelEnableControl = [](plat::Hwnd, int id, int on) { gRadios[id] = on; };
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &gPanelMarks[i];
  }
  void TearDown() override {
    gSelPanelEnableControl = nullptr;
    CommandThread::TearDown();
  }
  // Word 0 of the panel's record in the main state is the mode: 0 picks single vias, 1 picks by
  // box.
  void Mode(int32_t m) { edit_panel::Set(PANEL_Record(main.get(), kViaLockPanelNo), 0, m); }
  // An id the hook never saw reads as 0 here, so this holds only after both radios were switched
  // on.
  bool RadiosOn() { return gRadios[kViaLockSingle] == 1 && gRadios[kViaLockBox] == 1; }
  bool Locked(int32_t via) { return (ViaRec(via).status & kViaLocked) != 0; }
};

// The second value Wait expects beside the request kind. It tells the set and clear prompts apart,
// while the confirmation is 8 for both commands.
constexpr int kSetSingle = 137, kSetBox = 136, kClearSingle = 139, kConfirm = 8;

TEST_F(ViaLockTest, ASinglePickLocksAfterYesAndTheClearCommandUnlocks) {
  const int32_t v = ViaAt(5, 1000, 1000);
  ui->MenuRaw(40397);
  Wait(DIN_REQ_POINT, kSetSingle);
  EXPECT_EQ(main->activePanel, kViaLockPanelNo);
  // No via lies at this point: the command beeps once and asks for the same pick again.
  ui->Points({{90000, 90000}});
  Wait(DIN_REQ_POINT, kSetSingle);
  const auto beeps = ui->Calls(PortCall::kBeep);
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0].a, 0x10);
  ui->Points({{1000, 1000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_TRUE(ViaRec(v).status & kMarkHighlighted);
  EXPECT_EQ(gRadios[kViaLockSingle], 0) << "radios off during the confirmation";
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0) << "refused at the confirmation";
  // Empties the report list, so that the one taken after the confirmation holds the lock's own
  // report alone.
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kSetSingle);
  EXPECT_TRUE(Locked(v));
  EXPECT_EQ(ViaRec(v).status & kMarkHighlighted, 0u);
  EXPECT_TRUE(RadiosOn());
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].dataCode, 0x14000u);
  ASSERT_EQ(reports[0].payload.size(), 60u);
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1) << "agreed at the pick";
  ui->MenuRaw(40398);
  Wait(DIN_REQ_POINT, kClearSingle);
  ui->Points({{1000, 1000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kClearSingle);
  EXPECT_FALSE(Locked(v));
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(ViaLockTest, TheBoxRadioRestartsInBoxModeAndASingleAfterABoxChangesOnlyItsVia) {
  const int32_t a = ViaAt(5, 1000, 1000), b = ViaAt(5, 5000, 1000), c = ViaAt(5, 50000, 1000);
  ui->MenuRaw(40397);
  Wait(DIN_REQ_POINT, kSetSingle);
  Mode(1);
  // A panel answer makes the waiting pick read the mode word again, and the command comes back
  // asking for a box.
  ui->Answer(DIN_ANS_PANEL, 1, nullptr);
  Wait(DIN_REQ_BOX, kSetBox);
  ui->Box({40000, -1000}, {60000, 3000});  // a box around c only
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(false);  // no: c keeps the work mark but changes nothing
  Wait(DIN_REQ_BOX, kSetBox);
  EXPECT_FALSE(Locked(c));
  ui->Box({80000, 80000}, {90000, 90000});  // no via: nothing happens
  Wait(DIN_REQ_BOX, kSetBox);
  // Takes in a at (1000, 1000) and b at (5000, 1000). The via c, still marked from the refused
  // box, must stay unlocked.
  ui->Box({0, 0}, {6000, 2000});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kSetBox);
  EXPECT_TRUE(Locked(a));
  EXPECT_TRUE(Locked(b));
  EXPECT_FALSE(Locked(c));
  // Back to single: clearing a locks only a, though b still holds the box's mark.
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  // Set while no command runs, so the clear command starts in single mode.
  Mode(0);
  ui->MenuRaw(40398);
  Wait(DIN_REQ_POINT, kClearSingle);
  ui->Points({{1000, 1000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kClearSingle);
  EXPECT_FALSE(Locked(a));
  EXPECT_TRUE(Locked(b));
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

// 5 is neither mode: the command returns to the idle wait without a prompt, leaving a stack depth
// of 1.
TEST_F(ViaLockTest, AModeWordOtherThanSingleOrBoxEndsAtOnce) {
  Mode(5);
  ui->MenuRaw(40397);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(FUNC_StackDepth(), 1);
}

TEST(ViaLockPanel, ChecksTheRecordsModeAndAnswersAClickWithIt) {
  ASSERT_EQ(DINinitialize(nullptr), 1);
  tolva::test::PanelHarness p(kViaLockTemplate, kViaLockPanelNo);
  EXPECT_TRUE(p.Checked(kViaLockSingle));
  EXPECT_FALSE(p.Checked(kViaLockBox));
  EXPECT_EQ(tolva::test::PanelAnswer([&] { p.Click(kViaLockBox); }), DIN_ANS_PANEL);
  EXPECT_EQ(edit_panel::Get(&p.record, 0), 1);
  EXPECT_FALSE(p.Checked(kViaLockSingle));
  // Written behind the window's back; the hide and show make the panel read the record again. A
  // mode of 7 matches neither radio, so both end unchecked.
  edit_panel::Set(&p.record, 0, 7);
  p.Show(false);
  p.Show(true);
  EXPECT_FALSE(p.Checked(kViaLockSingle));
  EXPECT_FALSE(p.Checked(kViaLockBox));
  DINending();
}

}  // namespace
