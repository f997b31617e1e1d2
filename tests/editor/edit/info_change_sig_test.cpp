// The signal via and signal line change commands through the command thread
// on a board of signal data, with the element dialogs' launchers scripted.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>

#include "core/concurrent/member_client_internal.h"
#include "core/nets/sig_line_edit.h"
#include "core/nets/sym_place.h"
#include "core/tables/defvia_table.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/edit/edit_panels.h"
#include "editor/common/element_dialogs.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/status_bar.h"
#include "platform/sjis.h"
#include "tests/core/select/select_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/shell/main_ops_recorder.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using select_test::Pt;
using tolva::test::PortCall;

// What the scripted dialog writes into the work record, and what it saw.
int32_t gNewNumber = 0;
QNFigRec* gPin = nullptr;  // the pin a pin dialog changes, when set
// Counts the dialogs opened since the last reset, while gKind keeps only the latest kind.
int gOpened = 0;
ElemDlgKind gKind{};
// Plays the user in each dialog. Signal elements are changed in the work record, so the command
// has to store the result itself, while a pin is changed in place through gPin. A gNewNumber of 0
// leaves everything as it was, like a dialog closed without a change.
void Dialog(ElemDlgKind kind, void* param) {
  ++gOpened;
  gKind = kind;
  // This branch must come before the cast to SigPair below, because the pin dialogs are handed
  // another type.
  if (kind == kDlgPin || kind == kDlgPinDefViaChange) {  // handed the pin catch, not a pair
    if (gPin && gNewNumber) gPin->tableNo = gNewNumber;
    return;
  }
  auto* work = static_cast<EdtChnWorkRec*>(static_cast<SigPair*>(param)->work);
  if (gNewNumber) work->fig.tableNo = gNewNumber;
}

struct SigChangeTest : tolva::test::CommandThread<select_test::SelectDesign> {
  void SetUp() override {
    CommandThread::SetUp();
    SetAperture(2, 600, 0, 0);
    // Via rows 1 and 2 start out alike, each with one pad on level 1; tests that need wiring cut
    // by row 2 add a second pad to row 1.
    ViaPad(1, 1, 2);
    ViaPad(2, 1, 2);
    DisplaySlots({1});
    // The script is global, so what an earlier test left in it is cleared before the hook goes in.
    gNewNumber = 0;
    gPin = nullptr;
    gOpened = 0;
    ElemDlg_SetHook(Dialog);
  }
  void TearDown() override {
    ElemDlg_SetHook(nullptr);
    CommandThread::TearDown();
  }
};

TEST_F(SigChangeTest, TheViaTakesTheNumberTheDialogLeavesAndIsReportedWithItsRecord) {
  SigVia* via = AddVia(1, 1, 0, 0);
  ASSERT_NE(via, nullptr);
  const int32_t no = via->elementNo;
  gNewNumber = 2;
  ui->MenuRaw(40312);
  Wait(DIN_REQ_POINT, 31);
  EXPECT_EQ(plat::FromSjis(SBAR_GetText()), "信号ＶＩＡを指定して下さい");
  TZMC_TestTakeReports();
  // The point is 100 off the centre of the via, which still counts as a hit.
  ui->Points({{100, 0}});
  Wait(DIN_REQ_POINT, 31);
  EXPECT_EQ(gOpened, 1);
  EXPECT_TRUE(ui->Calls(PortCall::kBeep).empty());
  const auto reports = TZMC_TestTakeReports();
  // Keeps only reports on the signal via and the redraw notices with code 0; anything else the
  // command sends is left out of the order check.
  std::vector<std::pair<int, uint32_t>> seen;
  for (const TzmcReport& r : reports)
    if (r.dataCode == 0xA5040u || r.dataCode == 0) seen.push_back({r.operation, r.dataCode});
  // The update has to lie between lock and unlock, and the redraw notice follows once the via is
  // free.
  const std::vector<std::pair<int, uint32_t>> expected{
      {kTzmcLock, 0xA5040u}, {kTzmcUpdate, 0xA5040u}, {kTzmcUnlock, 0xA5040u}, {kTzmcUpdate, 0u}};
  EXPECT_EQ(seen, expected);
  for (const TzmcReport& r : reports)
    if (r.operation == kTzmcUpdate && r.dataCode == 0xA5040u) {
      EXPECT_EQ(r.elementNo, no);
      ASSERT_EQ(r.payload.size(), 36u);
      // The number 2 that the dialog wrote into the work record as tableNo must arrive as viaNo in
      // the reported record.
      SigVia sent;
      std::memcpy(&sent, r.payload.data(), sizeof sent);
      EXPECT_EQ(sent.viaNo, 2);
    }
  // Nothing is here. The hit above was checked to be silent, so the single beep comes from this
  // miss.
  ui->Points({{5000, 5000}});
  Wait(DIN_REQ_POINT, 31);
  EXPECT_EQ(ui->Calls(PortCall::kBeep).size(), 1u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(SigChangeTest, ALineMarksItsNetInUseAroundTheDialogAndReleasesIt) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100000, 0}});
  ui->MenuRaw(40313);
  Wait(DIN_REQ_POINT, 13);
  EXPECT_EQ(plat::FromSjis(SBAR_GetText()), "信号線を指定して下さい");
  TZMC_TestTakeReports();
  ui->Points({{50000, 0}});
  Wait(DIN_REQ_POINT, 13);
  // Two codes are followed, in order. For 0xF00D0 the sub-mode is 1 when the net is taken and 0
  // when it is released, and only the taking report is read for the net number.
  std::vector<std::pair<uint32_t, int32_t>> notices;  // code, sub-mode
  int32_t netLevel = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.dataCode == 0xF00B0u || r.dataCode == 0xF00D0u) {
      notices.push_back({r.dataCode, r.subMode});
      if (r.dataCode == 0xF00D0u && r.subMode == 1) netLevel = r.levelOrMode;
    }
  // The net is taken before the dialog and released after it, even though the dialog changed
  // nothing in this first round, as gNewNumber is still 0.
  const std::vector<std::pair<uint32_t, int32_t>> expected{
      {0xF00B0u, 0}, {0xF00D0u, 1}, {0xF00B0u, 0}, {0xF00D0u, 0}};
  EXPECT_EQ(notices, expected);
  EXPECT_EQ(netLevel, 1) << "the net in the level field";
  EXPECT_EQ(gOpened, 1);
  // A new line-table number from the dialog goes into the string, which is
  // registered again and reported.
  gNewNumber = 2;
  TZMC_TestTakeReports();
  // The same segment is picked again, this time with the dialog leaving number 2.
  ui->Points({{50000, 0}});
  Wait(DIN_REQ_POINT, 13);
  bool moved = false;
  // Reports with this code may carry shorter payloads, so the size is checked before the copy. One
  // string report with the new number is enough.
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.dataCode == 0xA5030u && r.payload.size() >= sizeof(SigStringData)) {
      SigStringData st;
      std::memcpy(&st, r.payload.data(), sizeof st);
      moved |= st.lineNo == 2;
    }
  EXPECT_TRUE(moved) << "the segment stored with the new line row";
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(SigChangeTest, AStringWithoutANetBeepsAndReleasesTheNet) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100000, 0}});
  // The string keeps its place and can still be picked, but it has no net that could be taken for
  // the change.
  StringOf(1)->physNet = -1;
  ui->MenuRaw(40313);
  Wait(DIN_REQ_POINT, 13);
  TZMC_TestTakeReports();
  ui->Points({{50000, 0}});
  Wait(DIN_REQ_POINT, 13);
  EXPECT_EQ(gOpened, 0);
  EXPECT_EQ(ui->Calls(PortCall::kBeep).size(), 1u);
  // The command gives up before any dialog, yet its last report must still be the release with
  // sub-mode 0, or the net would stay in use for the other members.
  const auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().dataCode, 0xF00D0u);
  EXPECT_EQ(reports.back().subMode, 0);
  EXPECT_EQ(StringOf(1)->status & 0x2u, 0u) << "the in-use mark taken off";
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

// A part pin of net 1 at (0, 0) on via row 1 (pads on levels 1 and 2) with a
// signal line on level 2: row 2 (a pad on level 1 only) would cut it.
TEST_F(SigChangeTest, APinChangeThatCutsWiringAsksAndCancelLeavesItReleased) {
  // Adds the level 2 pad to row 1. The line on level 2 hangs on that pad, and row 2 has none
  // there, so changing the pin from row 1 to row 2 would cut it.
  ViaPad(1, 2, 2);
  SymPlace* part = AddPart({{1, 0, 0, 1, 40}});
  ASSERT_NE(part, nullptr);
  // The page number is kept because the part is looked up again at the end instead of relying on
  // the pointer from before the command.
  const DAMPageNo partNo = DDM_GetPageNo(ctx, part);
  AddString(1, 2, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100000, 0}});
  edit_panel::Set(PANEL_Record(main.get(), 37), 2, 2);  // new via number 2
  ui->MenuRaw(40288);
  Wait(DIN_REQ_POINT, 69);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, 8);
  // Drops the reports of the pick itself, so that those read below belong to the confirming click
  // and the answer.
  TZMC_TestTakeReports();
  // The answer has to be in place before the click, since that click brings up the question.
  tolva::test::MsgBoxScript::Expect("ＰＩＮを更新すると配線が切断される可能性があります！！処理を続行しますか？", plat::IDCANCEL);
  ui->Click(true);
  Wait(DIN_REQ_POINT, 69);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ＰＩＮ（単）");
  const auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  // Cancel must still release the pin, so an unlock is required while an update is forbidden; the
  // order and number of the other reports do not matter.
  bool unlocked = false, updated = false;
  for (const TzmcReport& r : reports) {
    unlocked |= r.operation == kTzmcUnlock && r.dataCode == 0x740A0u;
    updated |= r.operation == kTzmcUpdate && r.dataCode == 0x740A0u;
  }
  EXPECT_TRUE(unlocked);
  EXPECT_FALSE(updated) << "the pin keeps its via";
  ui->Back();
  Wait(DIN_REQ_NONE, 1);  // nothing to take back
  part = static_cast<SymPlace*>(DAM_GetPage(dam(), partNo));
  auto* pin = static_cast<QNFigRec*>(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure));
  EXPECT_EQ(pin->tableNo, 1);
  EXPECT_EQ(pin->status & (kMarkSelected | kMarkHighlighted), 0u);
}

// The pin change: the pin is locked and unlocked around its dialog, and told
// updated with its record between the two only when the dialog changed it;
// with defined VIAs in use the defined-VIA dialog opens.
TEST_F(SigChangeTest, APinChangeIsHeldAroundItsDialogAndReportedWithItsRecord) {
  SymPlace* part = AddPart({{1, 0, 0, 1, 40}});
  ASSERT_NE(part, nullptr);
  auto* pin = static_cast<QNFigRec*>(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure));
  ASSERT_NE(pin, nullptr);
  ASSERT_EQ(TDV_ModuleInit(ctx, 0), 1);
  struct Case {
    bool defined, change;
  };
  // Unchanged and changed without defined VIAs, then unchanged with them. The order counts: the
  // check after the loop builds on the state the last case leaves.
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.defined);
    SCOPED_TRACE(c.change);
    const bool defined = c.defined;
    void* dv = DDM_Open_DefViaTable(ctx);
    ASSERT_NE(dv, nullptr);
    static_cast<DefViaTableHead*>(dv)->useSwitch = defined ? 1 : 0;
    // Without a change both gPin and gNewNumber are cleared, so the dialog returns with the pin
    // untouched.
    gPin = c.change ? pin : nullptr;
    gNewNumber = c.change ? 2 : 0;
    gOpened = 0;
    ui->MenuRaw(40329);
    Wait(DIN_REQ_POINT, 69);
    TZMC_TestTakeReports();
    ui->Points({{0, 0}});
    Wait(DIN_REQ_POINT, 69);
    EXPECT_EQ(gOpened, 1);
    EXPECT_EQ(gKind, defined ? kDlgPinDefViaChange : kDlgPin);
    std::vector<int> ops;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      if (r.dataCode != 0x740A0u) continue;
      ops.push_back(r.operation);
      if (r.operation == kTzmcUpdate) {
        EXPECT_EQ(r.payload.size(), 60u);
      }
    }
    // A changed pin is updated once between lock and unlock; an unchanged one is only locked and
    // released.
    const std::vector<int> told =
        c.change ? std::vector<int>{kTzmcLock, kTzmcUpdate, kTzmcUnlock} : std::vector<int>{kTzmcLock, kTzmcUnlock};
    EXPECT_EQ(ops, told);
    EXPECT_EQ(pin->status & (kMarkSelected | kMarkHighlighted), 0u) << "let go unmarked";
    ui->Space();
    Wait(DIN_REQ_NONE, 1);
  }
  // A signal VIA under defined VIAs opens the defined-VIA dialog too.
  ASSERT_NE(AddVia(1, 1, 500000, 0), nullptr);
  // The use switch is still 1 from the last case above, which is what makes the signal via open
  // the defined-VIA dialog here.
  ui->MenuRaw(40312);
  Wait(DIN_REQ_POINT, 31);
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_POINT, 31);
  EXPECT_EQ(gKind, kDlgSigViaDefViaChange);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

// Three pins whose new via would cut their wiring, taken in a box: one
// question with the count; OK updates and releases every pin under the
// wait cursor.
TEST_F(SigChangeTest, ABoxOfPinsThatCutWiringAsksOnceWithTheCount) {
  ViaPad(1, 2, 2);
  for (int i = 0; i < 3; ++i) {
    // The pins stand at x = 0, 200000 and 400000, all inside the box from -50000 to 450000. Their
    // lines run up to y = 100000, beyond the box top at 50000.
    const int32_t x = i * 200000;
    ASSERT_NE(AddPart({{1, x, 0, 1, 40 + i}}), nullptr);
    AddString(1, 2, 1, {{kSigPointFirst, x, 0}, {kSigPointLine, x, 100000}});
  }
  edit_panel::Set(PANEL_Record(main.get(), 37), 2, 2);  // new via number 2
  tolva::test::MainOpsRecorder ops;  // the main window's cursor calls
  ui->MenuRaw(40289);
  Wait(DIN_REQ_BOX, 69);
  ui->Box({-50000, -50000}, {450000, 50000});
  Wait(DIN_REQ_CLICK, 8);
  TZMC_TestTakeReports();
  // The calls and cursors from starting the command and drawing the box are dropped, so only those
  // after the confirming click are counted.
  ui->ClearCalls();
  ops.cursors.clear();
  tolva::test::MsgBoxScript::Expect("（ 3個 ）", plat::IDOK);
  ui->Click(true);
  Wait(DIN_REQ_BOX, 69);
  MAIN_SetOps(nullptr);
  EXPECT_EQ(ops.cursors, (std::vector<int>{MAIN_CURSOR_WAIT, MAIN_CURSOR_CROSS})) << "the wait cursor while updating";
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ＰＩＮ（BOX）");
  // insert reports false for an element already present, so a second update of the same pin fails
  // at once. Released pins are gathered as a set too and must be exactly the updated ones.
  std::set<int32_t> updated, released;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.dataCode != 0x740A0u) continue;
    if (r.operation == kTzmcUpdate) {
      EXPECT_TRUE(updated.insert(r.elementNo).second) << "one update per pin";
      EXPECT_EQ(r.payload.size(), 60u);
    }
    if (r.operation == kTzmcUnlock) released.insert(r.elementNo);
  }
  EXPECT_EQ(updated.size(), 3u);
  EXPECT_EQ(released, updated);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
