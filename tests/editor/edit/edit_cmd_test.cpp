// The copy, move and delete commands driven through the command thread with
// the scripted UI, on a small design.
#include "editor/edit/edit_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/db/pages/environ_access.h"
#include "core/base/heap/heap.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/figure/fig_search.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// Runs the copy, move and delete commands from their menu codes and checks the records they leave
// in a small design. A test sets panel values and draws its figures, raises a menu code, then
// alternates scripted answers with waits for the request type and prompt expected next. Those
// waits keep the test thread in step with the command thread, so a record is normally read once
// the command has settled on its next request. Marks, reports and message boxes are checked beside
// the geometry. The helper test at the end of the first group calls its functions directly, with
// no command thread.
struct EditCommandTest : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
  }
  // The command thread reaches the panels through blocking calls onto this
  // thread: pump while waiting.
  DinRequest* WaitReq(int type, int prompt) {
    tolva::test::PumpEventsUntil([&] { return ui->IsWaitingFor(type, prompt); });
    // Unlike the fixture's Wait, this asserts nothing and hands the request back. It may be null,
    // so the caller has to check it before reading its step or rubber band.
    return ui->WaitFor(type, prompt);
  }
  PanelRecord* Panel(int n) { return PANEL_Record(main.get(), n); }
  int Ops(int op, uint32_t code) {
    const auto reps = TZMC_TestTakeReports();
    return static_cast<int>(
        std::count_if(reps.begin(), reps.end(), [&](const TzmcReport& r) { return r.operation == op && r.dataCode == code; }));
  }
  // Sorting frees the expectations from the order in which records are stored. Deleted records are
  // skipped because a figure can stay in its page with only the deleted flag set.
  std::vector<int32_t> LineStarts() {
    std::vector<int32_t> xs;
    for (QNFigRec* r : All<FigLineKind>())
      if (!(r->status & kFigDeleted)) xs.push_back(r->u.ends.x1);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
};

TEST_F(EditCommandTest, CopyAllCopiesThriceAndTakesTheLastBatchBack) {
  const int32_t l = Line(1, 0, 0, 100, 0);
  // The count must be in the panel before the command runs. It is the number of copies one
  // destination makes, each a further base-to-destination offset away.
  edit_panel::Set(Panel(49), SelPanelLayoutOf(253)->count, 3);
  ui->MenuRaw(40222);
  Wait(DIN_REQ_BOX, 101);
  EXPECT_EQ(main->activePanel, 49);
  // Throws away the reports gathered so far, so that the checks after the box see only what the
  // selection itself sent.
  TZMC_TestTakeReports();
  ui->Box({-10, -10}, {200, 10});
  Wait(DIN_REQ_POINT, 168);
  EXPECT_TRUE(LineRec(l).status & kMarkHighlighted);
  {
    const auto reps = TZMC_TestTakeReports();
    EXPECT_TRUE(std::any_of(reps.begin(), reps.end(), [](const TzmcReport& r) {
      return r.operation == kTzmcLock && r.dataCode == 0x24010;
    }));
    EXPECT_TRUE(std::any_of(reps.begin(), reps.end(), [](const TzmcReport& r) {
      return r.operation == kTzmcUpdate && r.dataCode == 0 && r.elementNo == 0;
    }));  // the redraw notice
  }
  ui->Points({{0, 0}});
  DinRequest* dest = WaitReq(DIN_REQ_POINT, 169);
  ASSERT_NE(dest, nullptr);
  ASSERT_NE(dest->rubber, nullptr);
  ASSERT_EQ(dest->rubber->stepCount, 2);
  EXPECT_EQ(RubberListSteps(dest->rubber)[0].kind, 273);
  EXPECT_EQ(RubberListSteps(dest->rubber)[1].kind, 402);
  ui->Points({{1000, 0}});
  Wait(DIN_REQ_POINT, 168);
  // The offset is 1000 and the count 3, so copies start at 1000, 2000 and 3000 while the original
  // stays at 0.
  EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 1000, 2000, 3000}));
  // A second batch from another base: only that one can be taken back.
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, 169);
  ui->Points({{0, 5000}});
  Wait(DIN_REQ_POINT, 168);
  // Four lines plus three: the batch copies only the original selection, not the copies made
  // before it. Had those been taken too, the number would be far higher.
  EXPECT_EQ(LineStarts().size(), 7u);
  // Back at the base point offers to undo the last batch, and the click with true confirms it. The
  // first batch must survive.
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  ui->Click(true);
  Wait(DIN_REQ_POINT, 168);
  EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 1000, 2000, 3000}));
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(LineRec(l).status & (kMarkHighlighted | kMarkSelected | kSelMark), 0u);
}

TEST_F(EditCommandTest, ACopyLeavingTheWorkAreaIsRefusedWhole) {
  Line(1, 0, 0, 1000000, 0);
  edit_panel::Set(Panel(49), SelPanelLayoutOf(253)->count, 3);
  ui->MenuRaw(40222);
  Wait(DIN_REQ_BOX, 101);
  ui->Box({-10, -10}, {2000000, 10});
  Wait(DIN_REQ_POINT, 168);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, 169);
  // The expected text has to be registered before the point that brings the box up, because the
  // command thread reacts to that point at once.
  tolva::test::MsgBoxScript::Expect("作業エリアを超えました。強制終了します。");
  // With three copies the starts would be 50000000, 100000000 and 150000000, and the last line
  // would end at 151000000. One copy too far refuses the whole batch, which is why a single line
  // is left afterwards.
  ui->Points({{50000000, 0}});
  Wait(DIN_REQ_POINT, 169);  // the destination waits
  EXPECT_EQ(LineStarts().size(), 1u);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "複写");
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(EditCommandTest, LockCopyDecidesWhetherLockedViasAreCopied) {
  ViaAt(5, 0, 0, kViaLocked);
  // The order matters because both passes share one design. The pass with 1 must leave one via;
  // the pass with 0 then adds a copy and makes two. Reversed, the pass with 1 would already find
  // two.
  for (int lockCopy : {1, 0}) {
    SCOPED_TRACE(lockCopy);
    ENV_SetLockCopyON(ctx, lockCopy);
    ui->MenuRaw(40222);
    Wait(DIN_REQ_BOX, 101);
    ui->Box({-1000, -1000}, {1000, 1000});
    if (lockCopy) {
      Wait(DIN_REQ_BOX, 101);  // nothing taken: the box waits again
    } else {
      Wait(DIN_REQ_POINT, 168);
      ui->Points({{0, 0}});
      Wait(DIN_REQ_POINT, 169);
      ui->Points({{5000, 0}});
      Wait(DIN_REQ_POINT, 168);
    }
    ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
    Wait(DIN_REQ_NONE, 1);
    EXPECT_EQ(All<FigViaKind>().size(), lockCopy ? 1u : 2u);
  }
}

TEST_F(EditCommandTest, MoveAndTakeBack) {
  const int32_t l = Line(1, 0, 0, 100, 0);
  ui->MenuRaw(40257);
  Wait(DIN_REQ_BOX, 100);
  EXPECT_EQ(main->activePanel, 47);
  ui->Box({-10, -10}, {200, 10});
  Wait(DIN_REQ_POINT, 166);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, 10);
  ui->Points({{1000, 500}});
  Wait(DIN_REQ_POINT, 166);
  // The offset is destination minus base, (1000, 500), and applies to both ends: x1 goes from 0 to
  // 1000 and y2 from 0 to 500.
  EXPECT_EQ(LineRec(l).u.ends.x1, 1000);
  EXPECT_EQ(LineRec(l).u.ends.y2, 500);
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  ui->Click(true);
  Wait(DIN_REQ_POINT, 166);
  EXPECT_EQ(LineRec(l).u.ends.x1, 0);
  EXPECT_EQ(LineRec(l).u.ends.y2, 0);
  ui->Space();  // finish at the base point: the selection goes, the command stays
  Wait(DIN_REQ_BOX, 100);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(EditCommandTest, DeleteByKindAskedAndTakenBack) {
  const int32_t l = Line(1, 0, 0, 100, 0), v = ViaAt(5, 2000, 0);
  PanelRecord* p = Panel(52);
  // The kind switches have consecutive ids starting at the layout's kinds, so adding k reaches
  // each one. Both the line and the via need their kind on to be caught by the box.
  for (int k = 0; k < kSelKinds; ++k) edit_panel::Set(p, SelPanelLayoutOf(258)->kinds + k, 1);
  edit_panel::Set(p, SelPanelLayoutOf(258)->mode, kSelBox);
  ui->MenuRaw(40338);
  Wait(DIN_REQ_BOX, 102);
  ui->Box({-1000, -1000}, {3000, 1000});
  Wait(DIN_REQ_CLICK, 8);
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_BOX, 102);
  EXPECT_TRUE(LineRec(l).status & kFigDeleted);
  EXPECT_TRUE(ViaRec(v).status & kFigDeleted);
  {
    const auto reps = TZMC_TestTakeReports();
    // One delete report for each figure, the line and the via. The reports were emptied just
    // before the confirming click, so nothing from the selection is counted.
    EXPECT_EQ(std::count_if(reps.begin(), reps.end(), [](const TzmcReport& r) { return r.operation == kTzmcDelete; }),
              2);
  }
  // The first Back has a deletion to take back and therefore asks. The second, with nothing left
  // to undo, ends the command.
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  ui->Click(true);
  Wait(DIN_REQ_BOX, 102);
  EXPECT_FALSE(LineRec(l).status & kFigDeleted);
  EXPECT_FALSE(ViaRec(v).status & kFigDeleted);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(EditCommandTest, APartWithAConnectedPinIsNeitherMovedNorDeleted) {
  const int32_t part = Part(0, 0, 100, 100);
  // Its placed form, with a net on its pin (the placed form's pin figure
  // page has no part key: the part's must not be 0).
  ASSERT_NE(dam_Get_key_of_DataPH(PartPage(part), 4), 0);
  SymPlace* place = tolva::test::AddTestPart(ctx, "Q1", {"1"}, {});
  // Ties the placed form to the figure part: its symbol number is the key of the part's page. The
  // check on the part's pins below depends on this link to find the net.
  place->symbolNo = static_cast<int16_t>(dam_Get_key_of_DataPH(PartPage(part), 4));
  void* pins = DDM_SymGetPageByCode(ctx, place, kPageCodeSymPin);
  SelectObj* pin = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(No(pins)), 0, 0, 0, 0, int32_t(No(place)), 0, 0, 0, 0);
  ASSERT_EQ(DDM_SetSymPinLGNet(ctx, pin, 0, 8, "N8", "", 1, 0, 0), 1);
  // The selection object was only needed to name the pin for the net call, and the test releases
  // it itself.
  DDM_SelectObjFree(ctx, pin);
  // Confirms the setup before any command runs. If the net were not found from the part's page,
  // the refusals below would have nothing to trigger them.
  ASSERT_EQ(DDM_SymPinNetInfCheck(ctx, PartPage(part)), 1);

  ui->MenuRaw(40257);
  Wait(DIN_REQ_BOX, 100);
  ui->Box({-10, -10}, {200, 200});
  Wait(DIN_REQ_POINT, 166);
  // Selecting a part with a connected pin is allowed and holds it. The refusal comes only once the
  // destination is given.
  EXPECT_TRUE(PartRec(part).head & kPdpHeld);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, 10);
  tolva::test::MsgBoxScript::Expect("移動する部品のピンの中に信号線属性があります。\n                処理を中止します。");
  ui->Points({{1000, 0}});
  // The command is back at the box, not at the destination as after a copy leaving the work area:
  // this refusal drops the selection as well.
  Wait(DIN_REQ_BOX, 100);
  EXPECT_EQ(PartRec(part).x, 0);
  EXPECT_EQ(PartRec(part).head & (kPdpHeld | kPdpInUse | kSelMark), 0u);  // released
  {
    const auto boxes = ui->Calls(PortCall::kViewMessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "編集・移動");
  }
  ui->Back();
  Wait(DIN_REQ_NONE, 1);

  PanelRecord* p = Panel(52);
  for (int k = 0; k < kSelKinds; ++k) edit_panel::Set(p, SelPanelLayoutOf(258)->kinds + k, 1);
  edit_panel::Set(p, SelPanelLayoutOf(258)->mode, kSelBox);
  ui->MenuRaw(40338);
  Wait(DIN_REQ_BOX, 102);
  ui->Box({-10, -10}, {200, 200});
  Wait(DIN_REQ_CLICK, 8);
  tolva::test::MsgBoxScript::Expect("削除する部品のピンの中に信号線属性があります。\n                処理を中止します。");
  // For a delete, the net is objected to only after the user has confirmed, so the message is
  // expected here and not at the box.
  ui->Click(true);
  Wait(DIN_REQ_BOX, 102);
  EXPECT_FALSE(PartRec(part).head & kPdpDeleted);
  EXPECT_EQ(PartRec(part).head & (kPdpHeld | kPdpInUse | kSelMark), 0u);
  {
    const auto boxes = ui->Calls(PortCall::kViewMessageBox);
    // The recorded calls add up over the whole test, so the box from the refused move is still at
    // index 0 and the delete's is at index 1.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "編集・削除");
  }
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(EditCommandTest, AdditionalSelectionGoesOnOnlyWithASelection) {
  const int32_t l = Line(1, 0, 0, 100, 0);
  // Additional selection: boxes add up, finish goes on only with a selection.
  edit_panel::Set(Panel(47), SelPanelLayoutOf(281)->add, 1);
  ui->MenuRaw(40257);
  Wait(DIN_REQ_BOX, 100);
  ui->Box({5000, 5000}, {6000, 6000});  // catches nothing
  Wait(DIN_REQ_BOX, 100);
  ui->Box({-10, -10}, {200, 10});
  Wait(DIN_REQ_BOX, 100);
  // The same request follows an empty box and a successful one, so the highlight is what shows
  // that the second box caught the line.
  EXPECT_TRUE(LineRec(l).status & kMarkHighlighted);
  ui->Space();
  Wait(DIN_REQ_POINT, 166);
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_FALSE(LineRec(l).status & kMarkHighlighted);
}

TEST_F(EditCommandTest, PolygonSelection) {
  const int32_t l = Line(1, 0, 0, 100, 0);
  // A one-point polygon selects nothing: finish closes it and, with nothing
  // selected, ends the command.
  edit_panel::Set(Panel(47), SelPanelLayoutOf(281)->mode, kSelPolygon);
  ui->MenuRaw(40257);
  Wait(DIN_REQ_POINT, 100);
  ui->Points({{-50, -50}});
  DinRequest* poly = WaitReq(DIN_REQ_POINT, 100);
  ASSERT_NE(poly, nullptr);
  // One corner is in, so the request now waiting is for the second.
  EXPECT_EQ(poly->step, 2);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_FALSE(LineRec(l).status & kSelMark);
  ui->MenuRaw(40257);
  Wait(DIN_REQ_POINT, 100);
  // Four points round the line, then finish: marked, base point asked.
  ui->Points({{-50, -50}});
  Wait(DIN_REQ_POINT, 100);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0);  // refused while the polygon is entered
  for (FmtXY p : {FmtXY{200, -50}, FmtXY{200, 50}, FmtXY{-50, 50}}) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, 100);
  }
  ui->Space();
  Wait(DIN_REQ_POINT, 166);
  EXPECT_TRUE(LineRec(l).status & kMarkHighlighted);
  // Close requests: agreed at the base point.
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1);
  // Only the root is left on the stack: the agreed close removed the command and, as the next
  // check shows, its highlight too.
  EXPECT_EQ(FUNC_StackDepth(), 1);
  EXPECT_FALSE(LineRec(l).status & kMarkHighlighted);
}

TEST_F(EditCommandTest, ChainWithFigureLinesOffPushesNothing) {
  PanelRecord* p = Panel(50);
  // Only the method is set; the figure line kind is left alone. The next test switches that kind
  // on and does get a request for the first pick.
  edit_panel::Set(p, SelPanelLayoutOf(254)->mode, kSelChain);
  ui->MenuRaw(40221);
  Wait(DIN_REQ_NONE, 1);  // nothing pushed: the root's request stays on top
}

TEST_F(EditCommandTest, AChainsSecondPickShowsTheLevelChangeBand) {
  const int32_t l = Line(1, 0, 0, 1000, 0);
  PanelRecord* p = Panel(50);
  edit_panel::Set(p, SelPanelLayoutOf(254)->kinds + kSelLine, 1);
  edit_panel::Set(p, SelPanelLayoutOf(254)->mode, kSelChain);
  ui->MenuRaw(40221);
  Wait(DIN_REQ_POINT, 101);
  ui->Points({{200, 0}});
  DinRequest* second = WaitReq(DIN_REQ_POINT, 101);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->rubber, nullptr);
  ASSERT_EQ(second->rubber->stepCount, 2);
  EXPECT_EQ(RubberListSteps(second->rubber)[0].kind, RUBBER_MOVE);
  // The band starts from the middle of the picked line, (0 + 1000) / 2 = 500, and not from the
  // pick at 200.
  EXPECT_EQ(RubberListSteps(second->rubber)[0].x, 500);  // the line's middle
  EXPECT_EQ(RubberListSteps(second->rubber)[1].kind, RUBBER_REL_LINE);
  EXPECT_FALSE(LineRec(l).status & kMarkHighlighted);  // nothing shown yet
  ui->Points({{800, 0}});  // the same line again: a chain of one
  Wait(DIN_REQ_POINT, 168);
  EXPECT_TRUE(LineRec(l).status & kMarkHighlighted);
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_NONE, 1);
}

TEST(EditHelpers, MoveRubberAndPrompts) {
  RubberList* r = EditMoveRubberMake({10, 20}, {30, 40}, 2);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->stepCount, 3);
  EXPECT_EQ(RubberListSteps(r)[0].kind, 273);
  EXPECT_EQ(RubberListSteps(r)[1].kind, 402);
  EXPECT_EQ(RubberListSteps(r)[2].kind, 274);
  EXPECT_EQ(RubberListSteps(r)[2].x, 30);
  // The steps live in the same heap block as the list, so one release by the caller frees
  // everything.
  MemFree(nullptr, r, "test");
  const int prompts[] = {101, 101, 100, 100, 102, 102};
  // The table starts at edit type 3, hence the shift: type 5 reads entry 2, which is 100. These
  // are the prompts the commands above wait on: 101 for copies, 100 for moves, 102 for deletes.
  for (int t = 3; t <= 8; ++t) EXPECT_EQ(EditPromptNo(t), prompts[t - 3]);
  const char *text, *caption;
  EditAreaMessage(6, &text, &caption);
  EXPECT_STREQ(caption, "移動");
  SelKindFilter f{};
  f.editType = 4, f.copyCount = 3;
  // Type 4 takes its repeats from the copy count. Types 5 and 7 ignore the 3 still stored in the
  // filter and give 1 and 0.
  EXPECT_EQ(EditRepeatCount(f), 3);
  f.editType = 5;
  EXPECT_EQ(EditRepeatCount(f), 1);
  f.editType = 7;
  EXPECT_EQ(EditRepeatCount(f), 0);
}

}  // namespace

namespace {

TEST_F(EditCommandTest, BackDropsABoxsFirstCornerOnly) {
  ui->MenuRaw(40337);
  Wait(DIN_REQ_BOX, 102);
  DinRequest* box = DIN_TopRequest();
  // Puts one corner straight into the waiting request, since the scripted Box answer supplies both
  // corners at once and could not leave the box half entered.
  ASSERT_EQ(DIN_AddItem(box, 10, 10, 10, 10, 0, 0, 10, 10, 4), 1);
  ui->Back();
  Wait(DIN_REQ_BOX, 102);
  // The top request is fetched again because the command may have put up a new one after Back; the
  // earlier pointer is not relied on.
  EXPECT_EQ(DIN_GetItemCount(DIN_TopRequest()), 0);
  ui->Back();  // nothing selected: the command ends
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(EditCommandTest, AMethodChangeInThePanelRestartsTheSelectionKeepingMarks) {
  const int32_t l = Line(1, 0, 0, 100, 0);
  PanelRecord* p = Panel(47);
  // Without additional selection the first box would lead straight to the base point, and the
  // method could not be changed while figures are already marked.
  edit_panel::Set(p, SelPanelLayoutOf(281)->add, 1);
  ui->MenuRaw(40257);
  Wait(DIN_REQ_BOX, 100);
  ui->Box({-10, -10}, {200, 10});
  Wait(DIN_REQ_BOX, 100);
  edit_panel::Set(p, SelPanelLayoutOf(281)->mode, kSelPolygon);
  // Tells the waiting command that its panel changed. The prompt number stays 100 but the request
  // turns from a box into a point, which proves that the new method was taken up.
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, 100);
  EXPECT_TRUE(LineRec(l).status & kSelMark);
  EXPECT_TRUE(LineRec(l).status & kMarkHighlighted);
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
