// The change and information commands through the command thread, with the
// element dialogs' launchers recording what they were handed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/planes/plane_payload.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/pin_entry_via.h"
#include "core/select/select_obj.h"
#include "core/tables/work_list.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/plane_dlg_model.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/status_bar.h"
#include "platform/sjis.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/editor/shell/bar_recorders.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// What one dialog call was handed, kept by value: the test thread looks at it after the launcher
// has returned, when the handed object may have changed.
struct Opened {
  ElemDlgKind kind;
  std::vector<unsigned char> param;  // the first bytes of what it was handed
  int32_t reportsBefore;             // change reports sent before it opened
};
std::mutex gOpenedLock;
// Filled from the dialog hook while a command runs and emptied by the test through TakeOpened;
// both go through gOpenedLock.
std::vector<Opened> gOpened;
// How many bytes Record copies from the handed object. A test whose dialog gets something other
// than an ElemPair sets this before its first pick, and it must not exceed the size of that
// object.
size_t gParamBytes = sizeof(ElemPair);
// The plane change dialog stood in for turns the plane's hatching.
bool gTurnHatch = false;

// Stands in for every element dialog. Taking the reports here also empties the list, so
// reportsBefore counts those sent before the dialog, and a later take in the test finds only those
// sent after it.
void Record(ElemDlgKind kind, void* param) {
  Opened o{kind, {}, static_cast<int32_t>(TZMC_TestTakeReports().size())};
  // The hatch angle is written straight into the page before the hook returns, so the command
  // finds a changed plane when its dialog closes.
  if (kind == kDlgPlaneChange && gTurnHatch) Plane_SetHatchAngle(static_cast<DataPH*>(param), 900);
  const auto* p = static_cast<const unsigned char*>(param);
  o.param.assign(p, p + gParamBytes);
  std::lock_guard<std::mutex> g(gOpenedLock);
  gOpened.push_back(o);
}

// Records every paint message the view gets.
struct PaintRecorder : ViewPort {
  std::vector<std::pair<uint32_t, QNFigRec>> paints;
  ViewWndState* State() override { return nullptr; }
  plat::Rect ClientRect() override { return {0, 0, 100, 100}; }
  plat::Dc* AcquireDc() override { return nullptr; }
  void ReleaseDc(plat::Dc*) override {}
  void Invalidate(const plat::Rect*, bool) override {}
  // Reads the argument of every message as a figure record, so the recorder fits only tests whose
  // paints carry one. The record is copied, since the sender may reuse it.
  intptr_t Paint(uint32_t w, const void* l) override {
    paints.push_back({w, *static_cast<const QNFigRec*>(l)});
    return 1;
  }
};

struct InfoChangeTest : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    // The base sets up first; the dialog hook goes in last, before any test starts a command.
    CommandThread::SetUp();
    gOpened.clear();
    gParamBytes = sizeof(ElemPair);
    ElemDlg_SetHook(Record);
  }
  void TearDown() override {
    ElemDlg_SetHook(nullptr);
    // Both modes are global and some tests switch them on, so they are put back here to keep the
    // next test from starting with them.
    ENGENV_SetCursorJump(0);
    ENGENV_SetAbsZahyou(0);
    CommandThread::TearDown();
  }
  // Gives one point and waits until the command asks for a point again with this prompt, so that
  // the checks following it see the pick handled.
  void Point(int x, int y, int prompt) {
    ui->Points({{x, y}});
    Wait(DIN_REQ_POINT, prompt);
  }
  // Hands over the list and leaves it empty, so each call returns only the dialogs opened since
  // the last one: in the via test the second call gives 1, not 2.
  std::vector<Opened> TakeOpened() {
    std::lock_guard<std::mutex> g(gOpenedLock);
    return std::exchange(gOpened, {});
  }
};

struct CommandCase {
  int menu;
  int prompt;
  int barKind;
  bool change;
  const char* status;  // the status text after the prompt, or null
};

// Runs every command through the same round: start, prompt, a point on the empty board, finish.
// The change column also decides whether a pointer jump is expected at the start, which includes
// 213.
TEST_F(InfoChangeTest, EachCommandStartsWithItsPromptAndBarKindAndBeepsOnEmptyBoard) {
  const CommandCase cases[] = {
      {40209, 31, 1, true, nullptr},  {40210, 13, 1, true, nullptr},  {40211, 16, 4, true, nullptr},
      {40217, 6, 3, true, nullptr},   {40207, 48, 5, true, nullptr},  {40329, 69, 1, true, nullptr},
      {40196, 31, 1, false, nullptr}, {40198, 13, 1, false, nullptr}, {40199, 16, 4, false, nullptr},
      {40200, 6, 3, false, nullptr},  {40201, 48, 5, false, nullptr}, {40202, 69, 1, false, nullptr},
      {213, 31, 1, true, "構成を表示するＶＩＡまたはピンを指定して下さい"},
  };
  // With the cursor jump on, a start that moves the pointer leaves a kSetPointer call; with it off
  // the column could not be told apart.
  ENGENV_SetCursorJump(1);
  ENGENV_SetCsrJmpXY(70, 80);
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.menu);
    // Calls are counted per command, so those of the previous round have to go first.
    ui->ClearCalls();
    ui->MenuRaw(c.menu);
    Wait(DIN_REQ_POINT, c.prompt);
    const auto kinds = ui->Calls(PortCall::kButtonBarKind);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front().a, c.barKind);
    EXPECT_EQ(ui->Calls(PortCall::kSetPointer).size(), c.change ? 1u : 0u) << "the jump position";
    if (c.status) {
      EXPECT_EQ(plat::FromSjis(SBAR_GetText()), c.status);
    }
    // Nothing lies at this point. Each command but 213 beeps once, 213 stays silent, and all of
    // them ask again with the same prompt.
    Point(900000, 900000, c.prompt);
    EXPECT_EQ(ui->Calls(PortCall::kBeep).size(), c.menu == 213 ? 0u : 1u);
    if (c.menu != 213) {
      EXPECT_EQ(ui->Calls(PortCall::kBeep)[0].a, int(plat::MB_ICONASTERISK));
    }
    // The command must have ended before the next menu number is sent, or the next round would
    // start on top of it.
    ui->Space();
    Wait(DIN_REQ_NONE, 1);
  }
  EXPECT_TRUE(TakeOpened().empty());
}

// The dialog (a hook here) changes nothing: the via is held by one lock
// while it is up, let go after it, and not told updated.
TEST_F(InfoChangeTest, AFigureViaChangeIsHeldAroundItsDialogAndNotToldUpdatedWhenUnchanged) {
  const int32_t v = ViaAt(5, 1000, 1000);
  // Drops what has been reported so far, so that reportsBefore counts only what the command itself
  // sends.
  TZMC_TestTakeReports();
  ui->MenuRaw(40209);
  Wait(DIN_REQ_POINT, 31);
  Point(1000, 1000, 31);
  const auto opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].kind, kDlgVia);
  EXPECT_EQ(opened[0].reportsBefore, 2) << "lock and redraw before the dialog";
  ElemPair pair;
  // Only the pair was copied, not what it points to; the record and the page are read through its
  // pointers. The page must be the one the page number leads back to.
  std::memcpy(&pair, opened[0].param.data(), sizeof pair);
  EXPECT_EQ(pair.rec->elementNo, v);
  EXPECT_EQ(pair.page, dam_GetDataInPage(kKindFigVias, dam_GetPageNo(pair.page)));
  // Record took the two reports sent before the dialog, so these two are the ones sent after it:
  // first the unlock of the via, then the redraw notice.
  const auto after = TZMC_TestTakeReports();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].operation, kTzmcUnlock);
  EXPECT_EQ(after[0].dataCode, 0x14000u);
  EXPECT_EQ(after[0].elementNo, v);
  EXPECT_EQ(after[1].dataCode, 0u) << "redraw notice";
  EXPECT_EQ(ViaRec(v).status & (kMarkHighlighted | kMarkSelected), 0u);
  // A second element without a restart; then finish.
  const int32_t w = ViaAt(5, 5000, 1000);
  // The command asked for a point again by itself, so another via can be picked without a new menu
  // call, and its lock is let go in the same way.
  Point(5000, 1000, 31);
  ASSERT_EQ(TakeOpened().size(), 1u);
  const auto second = TZMC_TestTakeReports();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].operation, kTzmcUnlock);
  EXPECT_EQ(second[0].elementNo, w);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

// The dialog (a hook here) changes nothing: neither command tells the line
// updated, the change command only lets its hold go.
TEST_F(InfoChangeTest, AnUnchangedLineIsNotToldUpdated) {
  const int32_t a = Line(1, 0, 0, 10000, 0);
  for (int menu : {40210, 40198}) {
    SCOPED_TRACE(menu);
    TZMC_TestTakeReports();
    ui->MenuRaw(menu);
    Wait(DIN_REQ_POINT, 13);
    Point(5000, 0, 13);
    const auto opened = TakeOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, menu == 40210 ? kDlgFigLineChange : kDlgFigLineInfo);
    const auto reports = TZMC_TestTakeReports();
    ASSERT_FALSE(reports.empty());
    // Both commands must report something, but no update of the line. Only the change command is
    // then checked to end with the unlock of that line.
    for (const TzmcReport& r : reports) EXPECT_FALSE(r.operation == kTzmcUpdate && r.dataCode == 0x24010u);
    if (menu == 40210) {
      EXPECT_EQ(reports.back().operation, kTzmcUnlock);
      EXPECT_EQ(reports.back().elementNo, a);
    }
    ui->Space();
    Wait(DIN_REQ_NONE, 1);
  }
}

TEST_F(InfoChangeTest, APlaneChangeSendsTheWholePaddedPage) {
  const int32_t no = Plane(1, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
  DataPH* page = PlanePage(no);
  ASSERT_NE(page, nullptr);
  // Only the dialog kind matters here, so a single byte is copied; the page itself is compared
  // later through its own pointer.
  gParamBytes = 1;
  gTurnHatch = true;
  ui->MenuRaw(40217);
  Wait(DIN_REQ_POINT, 6);
  TZMC_TestTakeReports();
  // The point lies on the left edge of the square, halfway up.
  Point(0, 5000, 6);
  const auto opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].kind, kDlgPlaneChange);
  // The flag is global and would turn the hatching in any later plane change too.
  gTurnHatch = false;
  // The changed plane told updated with its page, then let go.
  const auto reports = TZMC_TestTakeReports();
  // The list size stands for "not found". The loop keeps the last match, and the check that at + 1
  // is inside the list fails both without an update and with an update that nothing follows.
  size_t at = reports.size();
  for (size_t i = 0; i < reports.size(); ++i)
    if (reports[i].operation == kTzmcUpdate && reports[i].dataCode == 0x44030u) at = i;
  ASSERT_LT(at + 1, reports.size());
  const TzmcReport& u = reports[at];
  EXPECT_EQ(reports[at + 1].operation, kTzmcUnlock);
  EXPECT_EQ(u.elementNo, no);
  EXPECT_EQ(u.values[0], int32_t(page->pageNo >> 10));
  ASSERT_EQ(u.payload.size(), size_t(kPzbReportBytes));
  // The page has to be shorter than the report, otherwise there would be no padding to check. The
  // first pageSize bytes must equal the page, and all bytes after them must be 0.
  ASSERT_LT(page->pageSize, uint32_t(kPzbReportBytes));
  EXPECT_EQ(std::memcmp(u.payload.data(), page, page->pageSize), 0);
  for (size_t i = page->pageSize; i < u.payload.size(); ++i) ASSERT_EQ(u.payload[i], 0) << i;
  EXPECT_EQ(dam_Get_status_of_DataPH(page) & (kPzbSelected | kPzbHighlighted), 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(InfoChangeTest, ChangeCommandsAgreeToCloseAndInformationCommandsDoNot) {
  int running = 0;
  ui->MenuRaw(40209);
  Wait(DIN_REQ_POINT, 31);
  // An agreed close returns 1 and takes the command off the stack, leaving depth 1. The refused
  // one below returns 0, keeps depth 2 and leaves the command waiting at its prompt, so it still
  // needs a Space to end.
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1);
  EXPECT_EQ(FUNC_StackDepth(), 1);
  ui->MenuRaw(40196);
  Wait(DIN_REQ_POINT, 31);
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0);
  Wait(DIN_REQ_POINT, 31);
  EXPECT_EQ(FUNC_StackDepth(), 2);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(InfoChangeTest, FinishWithACoordinateModeOnOnlySwitchesItOff) {
  ui->MenuRaw(40210);
  Wait(DIN_REQ_POINT, 13);
  ENGENV_SetAbsZahyou(1);
  // The first Space is used up by switching the coordinate mode off, and the same prompt returns;
  // with the mode off, the second one ends the command.
  ui->Space();
  Wait(DIN_REQ_POINT, 13);
  EXPECT_EQ(ENGENV_GetAbsZahyou(), 0);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(InfoChangeTest, TheViaDetailShowsAFigureViaOrAPinAndUnchecksItsButtonAtTheEnd) {
  tolva::test::ButtonRecorder atr;
  ATRBAR_SetOps(&atr);
  // Checked by hand so that the command's uncheck at its end can be seen.
  atr.checked[ATRBAR_VIA] = true;
  const int32_t v = ViaAt(5, 1000, 1000);
  ViaRec(v).phNet = 7;
  Part(20000, 20000, 4000, 4000);
  gParamBytes = sizeof(ViaCompositionRec);
  ui->MenuRaw(213);
  Wait(DIN_REQ_POINT, 31);
  Point(1000, 1000, 31);
  Point(22000, 22000, 31);
  const auto opened = TakeOpened();
  ASSERT_EQ(opened.size(), 2u);
  ViaCompositionRec via, pin;
  std::memcpy(&via, opened[0].param.data(), sizeof via);
  std::memcpy(&pin, opened[1].param.data(), sizeof pin);
  // Kind 0 marks the figure via and 1 the pin; both carry the via number 5, and the via also its
  // net 7.
  EXPECT_EQ(via.viaNo, 5);
  EXPECT_EQ(via.kind, 0);
  EXPECT_EQ(via.netNo, 7);
  EXPECT_EQ(pin.viaNo, 5);
  EXPECT_EQ(pin.kind, 1);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  // The uncheck may arrive through the event loop after the command has ended, so events are
  // pumped until it shows.
  tolva::test::PumpEventsUntil([&] { return !atr.checked[ATRBAR_VIA]; });
  EXPECT_FALSE(atr.checked[ATRBAR_VIA]);
  // The recorder is a local object and must be detached before it goes out of scope.
  ATRBAR_SetOps(nullptr);
}

TEST_F(InfoChangeTest, AViaOfTheDataUnderEditIsDrawnPickedAroundItsLayerStructure) {
  PaintRecorder paints;
  VPT_Register(&tolva::test::UiStandIn::view_window_tag, &paints);
  // One via item of row 5, net 9, at (3000, 3000) in a signal buffer; the
  // work list owns its buffers and frees them from the heap when emptied.
  char* buffer = static_cast<char*>(MemAlloc(nullptr, 8 + sizeof(WorkItem), "test"));
  ASSERT_NE(buffer, nullptr);
  std::memset(buffer, 0, 8 + sizeof(WorkItem));
  // The buffer starts with the item count, and the items follow from byte 8; that is why 8 bytes
  // more than one item were allocated.
  const int32_t count = 1;
  std::memcpy(buffer, &count, sizeof count);
  WorkItem item{};
  item.type = 4;
  item.number = 5;
  item.net = 9;
  item.level = 1;
  const FmtXY at{3000, 3000};
  // The position lies inside the item at a byte offset, so it is copied in as bytes before the
  // whole item goes into the buffer.
  std::memcpy(reinterpret_cast<char*>(&item) + kWorkItemViaAt, &at, sizeof at);
  std::memcpy(buffer + 8, &item, sizeof item);
  WRK_SetKind(ctx, WRK_AppendData(ctx, buffer), kWorkKindSignal);
  gParamBytes = sizeof(ViaCompositionRec);
  ui->MenuRaw(213);
  Wait(DIN_REQ_POINT, 31);
  ui->Points({{3000, 3000}});
  Wait(DIN_REQ_POINT, 31);
  // Takes the local recorder off the view before its paints are read and before it goes out of
  // scope.
  VPT_Register(&tolva::test::UiStandIn::view_window_tag, nullptr);
  const auto opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  ViaCompositionRec rec;
  std::memcpy(&rec, opened[0].param.data(), sizeof rec);
  EXPECT_EQ(rec.viaNo, 5);
  EXPECT_EQ(rec.kind, 0);
  EXPECT_EQ(rec.netNo, 9);
  ASSERT_EQ(paints.paints.size(), 2u);
  EXPECT_EQ(paints.paints[0].first, 0xA5040u);
  EXPECT_EQ(paints.paints[0].second.kind, kFigKindVia);
  EXPECT_EQ(paints.paints[0].second.p.pos.x, 3000);
  EXPECT_EQ(paints.paints[1].first, 0xA5041u);
  WorkItem after;
  // The list still holds the buffer, so the item can be read back from it here; emptying the list
  // below frees it and must stay last.
  std::memcpy(&after, buffer + 8, sizeof after);
  EXPECT_EQ(after.flags & 4u, 0u) << "the picked mark taken off again";
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  WRK_EmptyWorkList(ctx);
}

// The pin information command hands its dialog the picked pin as the second
// entry of its list, where the dialog reads it.
DDMContext* gPinCtx = nullptr;
// -1 means that no pin dialog opened, 0 that it opened but the pin was not found, 1 that it was
// found. Atomic, as the hook sets it while the test thread reads it.
std::atomic<int> gPinFound{-1};

TEST_F(InfoChangeTest, ThePinInformationDialogIsHandedThePickedPin) {
  Part(20000, 20000, 4000, 4000);
  gPinCtx = ctx;
  gPinFound = -1;
  // The lambda captures nothing, so the context and the result pass through globals, which are set
  // before the command starts.
  ElemDlg_SetHook([](ElemDlgKind kind, void* param) {
    if (kind != kDlgPin) return;
    const auto* sel = static_cast<const SelectObj*>(param);
    DataPH* page = nullptr;
    // Index 1 is the second entry. The call fills in page before page is tested, so 1 needs both a
    // pin address and its page.
    gPinFound = DDM_GetPinAdr(gPinCtx, sel->grp[0], 1, &page) != nullptr && page ? 1 : 0;
  });
  ui->MenuRaw(40202);
  Wait(DIN_REQ_POINT, 69);
  Point(22000, 22000, 69);
  EXPECT_EQ(gPinFound.load(), 1);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
