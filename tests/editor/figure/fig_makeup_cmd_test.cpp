// The make-up of a figure line through the command thread: the picked line
// and its starting end, the corners of the new path, level changes with and
// without a via, the closing on the far end, back and the decision that
// replaces the picked line.
#include <gtest/gtest.h>

#include <mutex>

#include "core/db/figures/fig_taper.h"
#include "core/db/pages/environ_access.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/level_design_panel.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/view_area.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

// kLine and kCorner are the prompts by which the waits tell the command's two states apart. kRoot
// is the prompt that is back once the command has ended.
constexpr int kLine = 13, kCorner = 12, kRoot = 1, kMenu = 40059;

// Each test starts with one line on level 1, from (0, 0) to (1000000, 0), and with levels 1 and 2
// designated. The command runs on its own thread, so every step waits for the request that follows
// it before the design or the work list is checked.
struct FigMakeupCmd : tolva::test::FigCommandFixture {
  int32_t old = 0;

  void SetUp() override {
    FigCommandFixture::SetUp();
    Designate({1, 2});
    old = Line(1, {0, 0}, {1000000, 0});
  }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  void Start() {
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_POINT, kLine);
    EXPECT_EQ(main->activePanel, 72);
  }
  // The type and prompt name the state the pick must lead to, not the one that takes it.
  void At(FmtXY p, int type, int prompt) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  void Corner(FmtXY p) { At(p, DIN_REQ_POINT_LOCK, kCorner); }
  // The base point of the waiting corner request is where the next segment will start. If no such
  // request comes, (-1, -1) makes the comparison fail without a null pointer being read.
  FmtXY Base() {
    DinRequest* top = ui->WaitFor(DIN_REQ_POINT_LOCK, kCorner);
    return top ? FmtXY{top->baseX, top->baseY} : FmtXY{-1, -1};
  }
  struct Work {
    int16_t kind;
    FmtXY a, b;
  };
  // Copies the elements out under the list's lock, because the command thread changes the list.
  // For a via only the kind means anything here, since its position is kept in p.pos and not in
  // the ends.
  std::vector<Work> WorkList() {
    std::lock_guard hold(PdlWorkLock());
    std::vector<Work> out;
    PdlWorkForEach(PdlWorkGet(), [&](int32_t, const QNFigRec& r, const PdlWorkLink&) {
      out.push_back({r.kind, {r.u.ends.x1, r.u.ends.y1}, {r.u.ends.x2, r.u.ends.y2}});
      return true;
    });
    return out;
  }
  // Elements in the work list, -1 once it is freed.
  int32_t WorkCount() {
    std::lock_guard hold(PdlWorkLock());
    return PdlWorkGet().page ? PdlWorkCount(PdlWorkGet()) : -1;
  }
  // Direction counts: a line from a to b does not match one from b to a, so this also proves at
  // which end a path began.
  static bool Ends(const QNFigRec& r, FmtXY a, FmtXY b) {
    return r.u.ends.x1 == a.x && r.u.ends.y1 == a.y && r.u.ends.x2 == b.x && r.u.ends.y2 == b.y;
  }
};

TEST_F(FigMakeupCmd, APathClosedOnTheFarEndReplacesThePickedLine) {
  Start();
  // Empties the reports, so that the first one read after the pick must be the lock of the picked
  // line.
  TZMC_TestTakeReports();
  At({100000, 0}, DIN_REQ_POINT_LOCK, kCorner);
  EXPECT_EQ(Base().x, 0) << "the nearer end starts the path";
  auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0].operation, kTzmcLock);
  EXPECT_EQ(reports[0].elementNo, old);
  EXPECT_EQ(Find(old)->status & (kMarkHighlighted | kMarkSelected), kMarkHighlighted | kMarkSelected);
  Corner({500000, 500000});
  EXPECT_EQ(Base().x, 500000);
  At({1000000, 0}, DIN_REQ_POINT, kLine);  // the far end closes the path
  // The two elements are the segment to the corner and the one that closes the path.
  ASSERT_EQ(WorkList().size(), 2u);
  EXPECT_FALSE(FigIsDeleted(*Find(old))) << "pending until the next pick or the end";

  ui->Back();  // reopens at the last corner
  Wait(DIN_REQ_POINT_LOCK, kCorner);
  EXPECT_EQ(Base().x, 500000);
  EXPECT_EQ(WorkList().size(), 1u);
  At({1000000, 0}, DIN_REQ_POINT, kLine);
  // Drops what was reported so far, so that the delete looked for below can only come from the
  // decision.
  TZMC_TestTakeReports();
  ui->Space();
  Ended();
  reports = TZMC_TestTakeReports();
  // Deleting marks the record and leaves it in place, which is why Find still reaches it. Lines()
  // leaves it out and gives the new path alone.
  EXPECT_TRUE(FigIsDeleted(*Find(old)));
  bool deleted = false;
  for (const TzmcReport& r : reports) deleted |= r.operation == kTzmcDelete && r.elementNo == old;
  EXPECT_TRUE(deleted);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(Ends(lines[0].rec, {0, 0}, {500000, 500000}));
  EXPECT_TRUE(Ends(lines[1].rec, {500000, 500000}, {1000000, 0}));
  for (const auto& l : lines) {
    // Numbers above the old one show that the path is added as new elements and not written over
    // the picked record.
    EXPECT_GT(l.rec.elementNo, old);
    EXPECT_EQ(l.level, 1);
  }
  // -1 means that the list's page has been given back, where an empty list would count 0.
  EXPECT_EQ(WorkCount(), -1);
}

TEST_F(FigMakeupCmd, ThePickNearTheEndStartsThereAndTheNextPickDecides) {
  const int32_t second = Line(1, {0, 2000000}, {1000000, 2000000});
  Start();
  At({900000, 0}, DIN_REQ_POINT_LOCK, kCorner);
  EXPECT_EQ(Base().x, 1000000);
  At({0, 0}, DIN_REQ_POINT, kLine);  // straight back to the start: one line
  At({500000, 2000000}, DIN_REQ_POINT_LOCK, kCorner);  // the next line: the first path registered
  EXPECT_TRUE(FigIsDeleted(*Find(old)));
  EXPECT_EQ(Find(second)->status & kMarkHighlighted, kMarkHighlighted);
  ui->Back();  // no path yet: the line released
  Wait(DIN_REQ_POINT, kLine);
  EXPECT_EQ(Find(second)->status & (kMarkHighlighted | kMarkSelected), 0u);
  // With no line picked, one more back leaves the command.
  ui->Back();
  Ended();
  EXPECT_FALSE(FigIsDeleted(*Find(second)));
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The other line is the untouched second one. The path's only line runs from 1000000 to 0,
  // against the old line's direction, because the pick at 900000 lay nearer that end.
  EXPECT_TRUE(Ends(lines[1].rec, {1000000, 0}, {0, 0}));
}

TEST_F(FigMakeupCmd, FinishAtTheCornerPromptClosesOnTheFarEndAndBackTurnsTheLock) {
  Start();
  At({100000, 0}, DIN_REQ_POINT_LOCK, kCorner);
  Corner({500000, 500000});
  // Both settings have to be in place before the finish: from this state the back that reopens the
  // path changes lock 2 to 3.
  main->lockContext = 1;
  ENV_SetLock(env, 2);
  ui->Space();
  Wait(DIN_REQ_POINT, kLine);
  const auto work = WorkList();
  ASSERT_EQ(work.size(), 2u);
  EXPECT_EQ(work[1].b.x, 1000000);
  ui->Back();  // reopened after a finish: the automatic lock turns round
  Wait(DIN_REQ_POINT_LOCK, kCorner);
  EXPECT_EQ(ENV_GetLock(env), 3);
  EXPECT_EQ(WorkList().size(), 1u);
  // Each back undoes one step: the first segment, then the pick, then the command itself. Nothing
  // was decided, so the old line stays the only one.
  ui->Back();
  Wait(DIN_REQ_POINT_LOCK, kCorner);
  ui->Back();
  Wait(DIN_REQ_POINT, kLine);
  ui->Back();
  Ended();
  EXPECT_FALSE(FigIsDeleted(*Find(old)));
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(FigMakeupCmd, LevelChangesAtTheStartAndAtACorner) {
  Start();
  At({100000, 0}, DIN_REQ_POINT_LOCK, kCorner);
  Corner({0, 0});  // the start again: level 2, no via
  EXPECT_EQ(ActiveLevel(), 2);
  EXPECT_TRUE(WorkList().empty());
  Corner({500000, 500000});
  Corner({500000, 500000});  // the corner again: a via, and level 1
  EXPECT_EQ(ActiveLevel(), 1);
  auto work = WorkList();
  // The list holds the segment drawn on level 2 and the via behind it.
  ASSERT_EQ(work.size(), 2u);
  EXPECT_EQ(work[1].kind, kFigKindVia);
  Corner({500000, 500000});  // and again: a beep, no second via
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONERROR));
  EXPECT_EQ(WorkList().size(), 2u);
  At({1000000, 0}, DIN_REQ_POINT, kLine);
  ui->Space();
  Ended();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The first segment lies on level 2 and the closing one on level 1, so the sum is 3 in whichever
  // order they come.
  EXPECT_EQ(lines[0].level + lines[1].level, 3) << "one line on each level";
  EXPECT_EQ(Vias2().size(), 1u);
}

TEST_F(FigMakeupCmd, NoDesignatedLevelOrNoPadIsRefusedWithItsMessage) {
  // Takes the designation back in both places that hold it, the level table and the panel's count.
  for (int16_t l : {1, 2}) TLV_ClearLevStatus(DDM_Open_LevelTable(ctx), l, 0x8000FFFF);
  PanelSet(FigValues(), fig_values::kDesignatedLevelCount, 0);
  Start();
  // Scripted before the pick, because the box comes up while the pick is being handled.
  MsgBoxScript::Expect("配線レベルの指定がありません");
  At({100000, 0}, DIN_REQ_POINT, kLine);
  auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "警　告");
  EXPECT_EQ(Find(old)->status & kMarkHighlighted, 0u);

  Designate({1, 4});  // the via row has no pad on level 4
  At({100000, 0}, DIN_REQ_POINT_LOCK, kCorner);
  Corner({500000, 500000});
  // Forgets the first box, so that the count of one below is the second box alone.
  ui->ClearCalls();
  MsgBoxScript::Expect("フラッシュの設定がないので接続できません。");
  Corner({500000, 500000});
  boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "警　告");
  // The refused change leaves the level and the path as they were, with only the first segment in
  // the list.
  EXPECT_EQ(ActiveLevel(), 1);
  EXPECT_EQ(WorkList().size(), 1u);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused at the corner prompt";
  ui->Back();
  Wait(DIN_REQ_POINT_LOCK, kCorner);
  ui->Back();
  Wait(DIN_REQ_POINT, kLine);
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1);
  EXPECT_EQ(FUNC_StackDepth(), 1);
  EXPECT_FALSE(FigIsDeleted(*Find(old)));
  EXPECT_EQ(Find(old)->status & kMarkHighlighted, 0u);
}

TEST_F(FigMakeupCmd, TheNearerEndStartsThePathAndATieTakesTheEnd) {
  struct Case {
    int32_t pickX, startX;
  };
  // From 400000 the ends are 400000 and 600000 away, so the path starts at 0; from 600000 it is
  // the other way round. At 500000 both distances are equal and the end point wins.
  for (const Case& c : {Case{400000, 0}, Case{500000, 1000000}, Case{600000, 1000000}}) {
    Start();
    At({c.pickX, 0}, DIN_REQ_POINT_LOCK, kCorner);
    EXPECT_EQ(Base().x, c.startX) << c.pickX;
    ui->Back();
    Wait(DIN_REQ_POINT, kLine);
    ui->Back();
    Ended();
  }
}

TEST_F(FigMakeupCmd, AutoScaleShowsThePickedLine) {
  PanelSet(FigValues(), fig_values::kAutoScale, 1);
  VIEW_SetState(port.State());
  Line(1, {4000000, 3000000}, {6000000, 3000000});
  Start();
  At({4100000, 3000000}, DIN_REQ_POINT_LOCK, kCorner);
  const FmtXY centre = ENV_GetCenter(env);
  // The centre is the middle of the line, (4000000 + 6000000) / 2 = 5000000. The pick at 4100000
  // is off the middle, so a view centred on the pick would fail.
  EXPECT_EQ(centre.x, 5000000);
  EXPECT_EQ(centre.y, 3000000);
  ui->Back();
  Wait(DIN_REQ_POINT, kLine);
  ui->Back();
  Ended();
  // Takes the port's state out again, so that it does not stay registered after this test.
  VIEW_SetState(nullptr);
}

TEST_F(FigMakeupCmd, HoldClosesStraightOnTheFarEndWithTheLinesOwnLevelAndRow) {
  Start();
  At({100000, 0}, DIN_REQ_POINT_LOCK, kCorner);
  Corner({0, 0});  // level 2 active
  Corner({500000, 500000});
  // Level 2 is active at this moment, yet the closing line has to come out on level 1, the level
  // of the picked line.
  ui->Answer(DIN_ANS_PANEL, kLevelHoldButton, nullptr);
  Wait(DIN_REQ_POINT, kLine);
  ui->Space();
  Ended();
  const auto lines = Lines();  // in level order
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, 1) << "the picked line's level";
  EXPECT_TRUE(Ends(lines[0].rec, {500000, 500000}, {1000000, 0}));
  EXPECT_EQ(lines[0].rec.tableNo, Find(old)->tableNo);
  EXPECT_EQ(lines[1].level, 2);
}

TEST_F(FigMakeupCmd, TheTaperAtTheStartingEndGoesToThePathsFirstLine) {
  // The taper sits at the line's end point, where the path starts; the
  // preview outlines it with the half width of the row's aperture.
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 5, 0, 0, kFigTaperStraight, 900000, 0, 1000000, 0, 0, 0, 0, 5000, 1000000, 0, 30000,
                      kFigTaperAtSecond, &t);
  // The taper goes on the picked line's own page before the command starts, so the command finds
  // it there when the line is picked.
  ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &Find(old)->taperPage), nullptr);
  Start();
  At({900000, 0}, DIN_REQ_POINT_LOCK, kCorner);
  Corner({500000, 500000});  // a row without an aperture: no outline, the segment refused
  EXPECT_TRUE(WorkList().empty());
  // Once the row has an aperture the outline has a width, and the pick refused before is accepted.
  LineRow(5)->aptNo = 7;
  Corner({500000, 500000});
  At({0, 0}, DIN_REQ_POINT, kLine);
  ui->Space();
  Ended();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Asserted, because the taper counts below depend on which line is the first.
  ASSERT_TRUE(Ends(lines[0].rec, {1000000, 0}, {500000, 500000}));
  int32_t n0 = 0, n1 = 0;
  const void* first = drcLineTaperData(ctx, lines[0].rec, &n0);
  drcLineTaperData(ctx, lines[1].rec, &n1);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(n0, 1);
  // The taper is handed to one line only and not repeated on the rest of the path.
  EXPECT_EQ(n1, 0);
}

}  // namespace
