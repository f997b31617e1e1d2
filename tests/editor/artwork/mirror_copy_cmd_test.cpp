// The mirror copy driven through the command thread with the scripted UI:
// groups selected and taken back, the axis given and confirmed, the copy
// taken back, and a pass leaving the work area ending the command.
#include "editor/artwork/mirror_copy_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor/artwork/rot_copy_engine.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/option_panels.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;
using tolva::test::ViewPoint;

// MenuRaw starts the command with this number. The prompt numbers are checked together with the
// request kind, so kPromptSelect is waited for as a box request, or as a point request when the
// panel chooses the polygon.
constexpr int kMenu = 40439;
constexpr int kPromptSelect = 152, kPromptAxis1 = 3, kPromptAxis2 = 41, kPromptConfirm = 8, kPromptTakeBack = 24;

// Each test sets the panel, starts the command from the menu, then alternates Wait and one
// scripted answer. The Wait has to come first, because it proves the command reached the expected
// prompt before it is answered.
struct MirrorCopyTest : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
  }
  // Writes the options into panel record 90 at the positions given by layout 390. Kinds are only
  // switched on, so a kind not listed keeps its value. With add at 1 the command asks for another
  // box after each one; with 0 it goes straight on to the axis. Call it before MenuRaw.
  void Panel(std::initializer_list<int> kinds, int32_t mode, int32_t add) {
    PanelRecord* p = PANEL_Record(main.get(), 90);
    const SelPanelLayout& l = *SelPanelLayoutOf(390);
    for (int k : kinds) edit_panel::Set(p, l.kinds + k, 1);
    edit_panel::Set(p, l.mode, mode);
    edit_panel::Set(p, l.add, add);
  }
  // The walk also returns deleted records, since a take-back only flags them, so they are filtered
  // out here. The pointers lead into the design's own records.
  std::vector<QNFigRec*> LiveLines() {
    std::vector<QNFigRec*> out;
    for (QNFigRec* r : All<FigLineKind>())
      if (!(r->status & kFigDeleted)) out.push_back(r);
    return out;
  }
  int LiveVias() {
    int n = 0;
    for (QNFigRec* v : All<FigViaKind>()) n += !(v->status & kFigDeleted);
    return n;
  }
  // Taking the reports empties them, so each call sees only the unlocks since the last one: the
  // first test reads {b}, then {a}.
  std::vector<int32_t> Unlocked() {
    std::vector<int32_t> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      if (r.operation == kTzmcUnlock) out.push_back(r.elementNo);
    return out;
  }
};

// Every box makes a group of its own, and Back releases the newest. The third Back finds no group
// left and ends the command.
TEST_F(MirrorCopyTest, TwoGroupsAreTakenBackOneByOneAndTheThirdBackEnds) {
  const int32_t a = ViaAt(5, 0, 0), b = ViaAt(5, 5000, 0);
  Panel({kSelVia}, kSelBox, 1);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kPromptSelect);
  EXPECT_EQ(main->activePanel, 90);
  ui->Box({-1000, -1000}, {1000, 1000});
  Wait(DIN_REQ_BOX, kPromptSelect);  // add-select: still selecting
  ui->Box({-1000, -1000}, {6000, 1000});
  Wait(DIN_REQ_BOX, kPromptSelect);
  EXPECT_EQ(ViaRec(a).work, 1);
  EXPECT_EQ(ViaRec(b).work, 2) << "the second box takes only what is in no group";
  EXPECT_TRUE(ViaRec(b).status & kMarkHighlighted);
  // Drops the reports made while selecting, so that Unlocked shows only what Back released.
  TZMC_TestTakeReports();
  ui->Back();
  Wait(DIN_REQ_BOX, kPromptSelect);
  EXPECT_EQ(Unlocked(), std::vector<int32_t>{b}) << "the members see the group released";
  EXPECT_EQ(ViaRec(b).status & (kCopySelMark | kMarkHighlighted), 0u);
  EXPECT_TRUE(ViaRec(a).status & kCopySelMark);
  ui->Back();
  Wait(DIN_REQ_BOX, kPromptSelect);
  EXPECT_EQ(Unlocked(), std::vector<int32_t>{a});
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

// Walks the whole path once: box, axis refused, axis given again, copy made, copy taken back, end.
TEST_F(MirrorCopyTest, ALineMirroredAboutAVerticalAxisIsTakenBackOnRequest) {
  const int32_t src = Line(1, 1000, 2000, 3000, 4000);
  Panel({kSelLine}, kSelBox, 0);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kPromptSelect);
  ui->Box({0, 0}, {5000, 5000});
  Wait(DIN_REQ_POINT, kPromptAxis1);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptAxis2);
  ui->Points({{500, 8000}});  // steeper than 45 degrees: vertical through x = 0
  DinRequest* confirm = nullptr;
  // The request itself is needed here, not just its arrival, because its rubber list is read
  // below.
  tolva::test::PumpEventsUntil([&] { return ui->IsWaitingFor(DIN_REQ_CLICK, kPromptConfirm); });
  ASSERT_NE(confirm = ui->WaitFor(DIN_REQ_CLICK, kPromptConfirm), nullptr);
  ASSERT_NE(confirm->rubber, nullptr);
  // The second point was given at x = 500, but the drawn axis is already straightened to x = 0.
  ASSERT_EQ(confirm->rubber->stepCount, 2) << "the axis from (0, 0) to (0, 8000), no cursor step";
  EXPECT_EQ(RubberListSteps(confirm->rubber)[1].y, 8000);
  EXPECT_EQ(RubberListSteps(confirm->rubber)[1].x, 0);
  // The refusal keeps the selection: the next request is for an axis point, not for a box.
  ui->Click(false);  // no: the first axis point is asked again
  Wait(DIN_REQ_POINT, kPromptAxis1);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptAxis2);
  ui->Points({{500, 8000}});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPromptSelect);
  std::vector<QNFigRec*> lines = LiveLines();
  ASSERT_EQ(lines.size(), 2u);
  // The order of the walk is not relied on: the copy is whichever line does not carry the source's
  // number.
  const QNFigRec& copy = *lines[lines[0]->elementNo == src ? 1 : 0];
  // About x = 0 each x becomes 2 * 0 - x, so 1000 gives -1000 and 3000 gives -3000, while y stays.
  EXPECT_EQ(copy.u.ends.x1, -1000);
  EXPECT_EQ(copy.u.ends.y1, 2000);
  EXPECT_EQ(copy.u.ends.x2, -3000);
  EXPECT_EQ(copy.u.ends.y2, 4000);
  EXPECT_EQ(LineRec(src).status & (kCopySelMark | kMarkHighlighted), 0u) << "the selection is released";
  // Nothing is selected now, but a copy has just been made, so Back asks about that copy instead
  // of ending the command.
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptTakeBack);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPromptSelect);
  EXPECT_EQ(LiveLines().size(), 1u);
  ui->Back();  // nothing selected: the command ends
  Wait(DIN_REQ_NONE, 1);
}

// Kept copies lose their new-copy mark: a later take-back deletes only its
// own copy.
TEST_F(MirrorCopyTest, ACopyKeptAtTheTakeBackIsNotDeletedByALaterOne) {
  Line(1, 1000, 0, 2000, 0);
  Panel({kSelLine}, kSelBox, 0);
  ui->MenuRaw(kMenu);
  // Both axes are horizontal, so the line at y = 0 is copied to 2 * 1000 - 0 = 2000 and then to
  // 4000. The box spans only y -100 to 100 and therefore never picks up the kept copy at 2000.
  for (int32_t axisY : {1000, 2000}) {
    Wait(DIN_REQ_BOX, kPromptSelect);
    ui->Box({500, -100}, {2500, 100});
    Wait(DIN_REQ_POINT, kPromptAxis1);
    ui->Points({{0, axisY}});
    Wait(DIN_REQ_POINT, kPromptAxis2);
    ui->Points({{100, axisY}});
    Wait(DIN_REQ_CLICK, kPromptConfirm);
    ui->Click(true);
    Wait(DIN_REQ_BOX, kPromptSelect);
    ui->Back();
    Wait(DIN_REQ_CLICK, kPromptTakeBack);
    ui->Click(axisY == 2000);  // keep the first, take the second back
  }
  Wait(DIN_REQ_BOX, kPromptSelect);
  std::vector<int32_t> ys;
  for (QNFigRec* r : LiveLines()) ys.push_back(r->u.ends.y1);
  std::sort(ys.begin(), ys.end());
  // The source and the first copy remain. Had the kept copy still carried its mark, the second
  // take-back would have removed it too and left only 0.
  EXPECT_EQ(ys, (std::vector<int32_t>{0, 2000}));
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_NONE, 1);
}

// The first run is cut off with one group open. That must release the group and leave no count
// behind for the second run.
TEST_F(MirrorCopyTest, TheGroupNumberStartsAtOneAtEveryStart) {
  const int32_t a = ViaAt(5, 0, 0), b = ViaAt(5, 5000, 0);
  Panel({kSelVia}, kSelBox, 1);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kPromptSelect);
  ui->Box({-1000, -1000}, {1000, 1000});
  Wait(DIN_REQ_BOX, kPromptSelect);
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(ViaRec(a).status & (kCopySelMark | kMarkHighlighted), 0u);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kPromptSelect);
  ui->Box({4000, -1000}, {6000, 1000});
  Wait(DIN_REQ_BOX, kPromptSelect);
  // This would be 2 if the count had carried over from the first run.
  EXPECT_EQ(ViaRec(b).work, 1);
  ui->Back();
  Wait(DIN_REQ_BOX, kPromptSelect);
  EXPECT_EQ(ViaRec(b).status & kCopySelMark, 0u) << "the one group is taken back";
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

// The points finally form the square from 0 to 1000, which holds the via at (500, 500) but not the
// one at (1500, 500).
TEST_F(MirrorCopyTest, APolygonIsOneGroupAndBackDropsItsLastPoint) {
  const int32_t in = ViaAt(5, 500, 500), out = ViaAt(5, 1500, 500);
  Panel({kSelVia}, kSelPolygon, 0);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kPromptSelect);
  // The polygon's steps: a move, a line per further point, the cursor.
  auto steps = [](int n) {
    // Waits until the top request shows n steps and is ready for input, so no point is sent while
    // the command is still handling the last one. The top request may be null in between.
    return tolva::test::PumpEventsUntil([n] {
      const DinRequest* top = DIN_TopRequest();
      return top && top->step == 2 && top->rubber && top->rubber->stepCount == n && DIN_IsWaiting(top);
    });
  };
  // k points show as k + 1 steps: three points give 4, Back leaves 3, and the two further points
  // bring it to 5.
  int n = 1;
  for (ViewPoint p : {ViewPoint{0, 0}, ViewPoint{1000, 0}, ViewPoint{2000, 2000}}) {
    ui->Points({p});
    ASSERT_TRUE(steps(++n));
  }
  ui->Back();  // the point at (2000, 2000) goes
  ASSERT_TRUE(steps(--n));
  for (ViewPoint p : {ViewPoint{1000, 1000}, ViewPoint{0, 1000}}) {
    ui->Points({p});
    ASSERT_TRUE(steps(++n));
  }
  // Space closes the polygon. Add is off, so the axis is asked for next.
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptAxis1);
  EXPECT_EQ(ViaRec(in).work, 1);
  EXPECT_TRUE(ViaRec(in).status & kMarkHighlighted);
  EXPECT_EQ(ViaRec(out).status & kCopySelMark, 0u);
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_NONE, 1);
}

// Mirrored about x = 1,000 a via at -149,998,000 lands on the limit itself;
// its half pad of 500 crosses it.
TEST_F(MirrorCopyTest, APassLeavingTheWorkAreaIsUndoneWholeAndEndsTheCommand) {
  // This via's own image at x = 2000 fits, so only the other via makes the pass fail.
  const int32_t a = ViaAt(5, 0, 0);
  ViaAt(5, -149998000, 0);
  Panel({kSelVia}, kSelBox, 0);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kPromptSelect);
  ui->Box({-149999000, -1000}, {1000, 1000});
  Wait(DIN_REQ_POINT, kPromptAxis1);
  ui->Points({{1000, 0}});
  Wait(DIN_REQ_POINT, kPromptAxis2);
  ui->Points({{1000, 5000}});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  // The message has to be expected before the click, since the click starts the pass that shows
  // it.
  tolva::test::MsgBoxScript::Expect("作業エリアを超えました。強制終了します。");
  ui->Click(true);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(ui->Calls(PortCall::kViewMessageBox).at(0).caption, "扇複写");
  // Only the two sources are left: a copy made before the failure does not survive it.
  EXPECT_EQ(LiveVias(), 2);
  EXPECT_EQ(ViaRec(a).status & (kCopySelMark | kCopyNewMark | kMarkHighlighted), 0u);
}

}  // namespace
