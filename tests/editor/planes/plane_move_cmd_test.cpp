// The plane move, delete and copy commands through the command thread: what
// each does to the design, what the other designers are told and in which
// order, the work-area limits, and back at the plane prompt.
#include "editor/planes/plane_move_cmd.h"

#include <gtest/gtest.h>

#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_payload.h"
#include "core/tables/level_table.h"
#include "editor/planes/plane_marked.h"
#include "editor/shell/engine_env.h"
#include "tests/editor/planes/plane_cmd_fixture.h"

namespace plane_work_test {
namespace {

using tolva::test::MsgBoxScript;

// Wait takes a request type together with one of these prompt numbers, because several steps share
// a request type. kRoot with DIN_REQ_NONE means that the command has ended.
constexpr int kPromptPlane = 6, kPromptMovePoints = 7, kPromptConfirm = 8, kPromptCopyPoints = 36,
              kPromptCopyCount = 22, kRoot = 1;
constexpr int kMove = 40139, kDelete = 40141, kCopy = 40142;
// The edge itself still belongs to the work area, on the positive and the negative side alike.
constexpr int32_t kWorkEdge = 150000000;

// Each test starts with one square of side 10000 at the origin. Its page number and element number
// are kept beside the pointer, and the tests look the page up again by number after a command has
// run.
struct PlaneMoveCmd : PlaneCmdThread {
  DataPH* plane = nullptr;
  int16_t page = 0;
  int32_t no = 0;

  void SetUp() override {
    PlaneCmdThread::SetUp();
    plane = SquarePlane(0, 0, 10000);
    page = PageNo(plane);
    no = Recs(plane)[0].head.elementNo;
    // Reports made while the design was set up are dropped, so that a test sees just those of its
    // command.
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // One test turns concurrent design on, and the mode would otherwise carry over into the tests
    // that follow.
    ENGENV_SetConcurrentMode(0);
    PlaneCmdThread::TearDown();
  }
  static XY FirstVertex(const DataPH* p) {
    const FmtXY v = PzbVertices(p).at(0);
    return {v.x, v.y};
  }
  // A report without a page, as used for unlocking (operation 5) and deleting (operation 2). Its
  // page number is 0 and it has no payload.
  Sent Plain(int op) const { return {op, kPageCodePlanePage, 0, no, 0, false}; }
  // An update, operation 3, which carries the page. Mode 2 marks the plane as it was before the
  // change, mode 0 the plane as it is now.
  Sent WithPage(int mode = 0) const { return {3, kPageCodePlanePage, mode, no, page, true}; }
  // Starts the command and picks the square on its lower side.
  void StartAndPick(int menu, int nextType, int nextPrompt) {
    ui->MenuRaw(menu);
    Wait(DIN_REQ_POINT, kPromptPlane);
    ui->Points({{5000, 0}});
    Wait(nextType, nextPrompt);
    // The reports made by the pick are dropped, so the tests compare only what follows it.
    TZMC_TestTakeReports();
  }
  void Move(FmtXY from, FmtXY to, int nextType = DIN_REQ_POINT, int nextPrompt = kPromptPlane) {
    // Both points go in as one answer, since the from-to request takes them together.
    ui->Points({{from.x, from.y}, {to.x, to.y}});
    Wait(nextType, nextPrompt);
  }
};

TEST_F(PlaneMoveCmd, EachStepAsksForWhatItTakes) {
  struct Case {
    int menu, type, prompt;
    const char* text;
  } cases[] = {{kMove, DIN_REQ_FROM_TO, kPromptMovePoints, "移動元と移動先を指定して下さい"},
               {kDelete, DIN_REQ_CLICK, kPromptConfirm, "よろしいですか？[Y|N]"},
               {kCopy, DIN_REQ_FROM_TO, kPromptCopyPoints, "複写元と複写先を指定して下さい"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    ui->MenuRaw(k.menu);
    Wait(DIN_REQ_POINT, kPromptPlane);
    EXPECT_EQ(Prompt(), "塗り込みを指定して下さい");
    ui->Points({{5000, 0}});
    Wait(k.type, k.prompt);
    EXPECT_EQ(Prompt(), k.text);
    if (k.menu == kCopy) {
      // The copy command has one more step, the count. Back from there returns to the points, so
      // the finish below is given at the points prompt and not at the plane prompt.
      Move({0, 0}, {20000, 0}, DIN_REQ_INTEGER, kPromptCopyCount);
      EXPECT_EQ(Prompt(), "複写数を入力して下さい");
      ui->Back();
      Wait(DIN_REQ_FROM_TO, kPromptCopyPoints);
    } else {
      ui->Space();  // move and delete go back to the plane prompt; copy ends at any step
      Wait(DIN_REQ_POINT, kPromptPlane);
    }
    // Move and delete are at the plane prompt by now, while copy is still asking for points. All
    // three must end from where they are.
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
  }
}

TEST_F(PlaneMoveCmd, MoveShiftsThePlaneReportsItAndBackPutsItBack) {
  StartAndPick(kMove, DIN_REQ_FROM_TO, kPromptMovePoints);
  EXPECT_EQ(Page(page)->status & kPzbHighlighted, kPzbHighlighted) << "held while the points are asked";
  Move({0, 0}, {20000, 5000});
  EXPECT_EQ(FirstVertex(Page(page)), (XY{20000, 5000}));
  EXPECT_EQ(Page(page)->status & (kPzbHighlighted | kPzbSelected), 0u);
  // The order matters to the receivers: the plane before the move, the plane after it, the unlock,
  // and then the end of the changes.
  EXPECT_EQ(Reports(), (std::vector<Sent>{WithPage(2), WithPage(), Plain(5), kFlush}));

  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPlane);
  EXPECT_EQ(FirstVertex(Page(page)), (XY{0, 0}));
  // Taking the move back sends one update with the page, without a before image and without an
  // unlock.
  EXPECT_EQ(Reports(), (std::vector<Sent>{WithPage(), kFlush})) << "the others see the plane moved back";
  ui->Back();  // nothing more to take back
  Wait(DIN_REQ_NONE, kRoot);
  EXPECT_TRUE(Beeps().empty());
}

TEST_F(PlaneMoveCmd, AMoveBeyondTheWorkAreaBeepsAndMovesNothing) {
  // The square's corners reach x = 10000: a delta taking them to the edge
  // fits, one unit more does not; the same below zero.
  struct Case {
    int32_t dx, dy;
    // For the first case 10000 + 149990000 is exactly 150000000, and one unit more is outside.
    // Downwards the corner at y = 0 may go to -150000000.
    bool fits;
  } cases[] = {{kWorkEdge - 10000, 0, true}, {kWorkEdge - 9999, 0, false}, {0, -kWorkEdge, true},
               {0, -kWorkEdge - 1, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << " " << k.dy);
    // The answer is 0 even for the deltas that fit, because nothing has been picked and loaded
    // yet.
    EXPECT_EQ(PzbEditShiftFits(PzbEditGet(), k.dx, k.dy), 0) << "no plane under edit";
  }
  StartAndPick(kMove, DIN_REQ_FROM_TO, kPromptMovePoints);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << " " << k.dy);
    EXPECT_EQ(PzbEditShiftFits(PzbEditGet(), k.dx, k.dy), k.fits ? 1 : 0);
  }
  // After the refusal the command stays at the points prompt with the plane still held, so new
  // points can follow without another pick.
  Move({0, 0}, {kWorkEdge - 9999, 0}, DIN_REQ_FROM_TO, kPromptMovePoints);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(FirstVertex(Page(page)), (XY{0, 0}));
  EXPECT_TRUE(Reports().empty());
  Move({0, 0}, {1000, 0});
  EXPECT_EQ(FirstVertex(Page(page)), (XY{1000, 0})) << "new points are taken";
}

TEST_F(PlaneMoveCmd, AMoveTheCheckRefusesLeavesThePlaneAndIsStillReported) {
  // A bow tie: its outline crosses itself, which the check asks about.
  DataPH* bow = Plane({Outline({{0, 20000}, {10000, 30000}, {10000, 20000}, {0, 30000}})});
  const int16_t bowPage = PageNo(bow);
  ui->MenuRaw(kMove);
  Wait(DIN_REQ_POINT, kPromptPlane);
  // The point lies on the outline's first diagonal, where y = x + 20000.
  ui->Points({{2000, 22000}});
  Wait(DIN_REQ_FROM_TO, kPromptMovePoints);
  TZMC_TestTakeReports();
  // The answer has to be in place before the points are given, as the question comes up while the
  // command handles them.
  MsgBoxScript::Expect("塗り込みをこのまま移動しますか？", plat::IDNO);
  Move({0, 0}, {20000, 0});
  EXPECT_EQ(FirstVertex(Page(bowPage)), (XY{0, 20000}));
  // Each report becomes operation times ten plus mode, so 32 is operation 3 with mode 2. Reports
  // of the figure line page are left out.
  std::vector<int> planeOps;  // the check's marker comes and goes between them
  for (const Sent& s : Reports())
    if (s.code != kPageCodeFigLinePage) planeOps.push_back(s.op * 10 + s.mode);
  EXPECT_EQ(planeOps, (std::vector<int>{32, 30, 50, 30})) << "before, update, unlock, end of changes";
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(PlaneMoveCmd, BackAfterAnotherPickTakesBackTheMoveOfTheMovedPlane) {
  DataPH* other = SquarePlane(50000, 0, 10000);
  const int16_t otherPage = PageNo(other);
  StartAndPick(kMove, DIN_REQ_FROM_TO, kPromptMovePoints);
  Move({0, 0}, {0, 20000});
  ui->Points({{55000, 0}});  // the other plane, given up again
  Wait(DIN_REQ_FROM_TO, kPromptMovePoints);
  // This Back gives up the second pick and must leave the stored move alone. The next one, at the
  // plane prompt, takes the move back on the first plane.
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPlane);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPlane);
  EXPECT_EQ(FirstVertex(Page(page)), (XY{0, 0}));
  EXPECT_EQ(FirstVertex(Page(otherPage)), (XY{50000, 0}));
  EXPECT_EQ(Planes().size(), 2u);
}

TEST_F(PlaneMoveCmd, FinishWhilePointsAreAskedGivesThePlaneUp) {
  StartAndPick(kMove, DIN_REQ_FROM_TO, kPromptMovePoints);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptPlane);
  // An unlock and the end of changes are enough here, since the plane was never altered.
  EXPECT_EQ(Reports(), (std::vector<Sent>{Plain(5), kFlush}));
  EXPECT_EQ(Page(page)->status & kPzbHighlighted, 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(PlaneMoveCmd, NoPlaneUnderThePointBeepsForMoveAndDeleteOnly) {
  for (int menu : {kMove, kDelete, kCopy}) {
    SCOPED_TRACE(menu);
    // The recorded calls are cleared for each command, so the beep count below belongs to one
    // command.
    ui->ClearCalls();
    ui->MenuRaw(menu);
    Wait(DIN_REQ_POINT, kPromptPlane);
    ui->Points({{5000, 5000}});  // inside the fill, on no side
    Wait(DIN_REQ_POINT, kPromptPlane);
    EXPECT_EQ(Beeps().size(), menu == kCopy ? 0u : 1u);
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
  }
}

TEST_F(PlaneMoveCmd, OnALockedLevelOnlyCopyPicksAndOnlyWhenTheDesignAllowsIt) {
  TLV_SetLevStatus(Levels(), 2, kLevStatusLock);
  struct Case {
    // A lockCopy of 0 lets copy pick a plane on a locked level and 1 forbids it. Move and delete
    // are refused even with 0.
    int menu;
    int lockCopy;
    bool picked;
  } cases[] = {{kMove, 0, false}, {kDelete, 0, false}, {kCopy, 0, true}, {kCopy, 1, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.menu << " " << k.lockCopy);
    ENV_SetLockCopyON(ctx, k.lockCopy);
    ui->MenuRaw(k.menu);
    Wait(DIN_REQ_POINT, kPromptPlane);
    ui->Points({{5000, 0}});
    if (k.picked) {
      Wait(DIN_REQ_FROM_TO, kPromptCopyPoints);
      // Back brings a picked plane's command to the plane prompt, where the refused cases already
      // are, so one Wait serves both.
      ui->Back();
    }
    Wait(DIN_REQ_POINT, kPromptPlane);
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
  }
}

TEST_F(PlaneMoveCmd, DeleteYesDeletesAndBackBringsThePlaneBack) {
  StartAndPick(kDelete, DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPlane);
  EXPECT_TRUE(Planes().empty());
  // The plane as deleted, then its delete, which ends its lock.
  const auto sent = TZMC_TestTakeReports();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ((Sent{sent[0].operation, sent[0].dataCode, sent[0].levelOrMode, sent[0].elementNo, sent[0].values[0],
                  !sent[0].payload.empty()}),
            WithPage());
  // The size is asserted first, as the next check reads the payload as a page header.
  ASSERT_EQ(sent[0].payload.size(), size_t(kPzbReportBytes));
  EXPECT_NE(reinterpret_cast<const DataPH*>(sent[0].payload.data())->status & kPlanePageDeleted, 0u)
      << "the plane as deleted";
  EXPECT_EQ((Sent{sent[1].operation, sent[1].dataCode, sent[1].levelOrMode, sent[1].elementNo, sent[1].values[0],
                  !sent[1].payload.empty()}),
            Plain(2));
  EXPECT_EQ(sent[2].operation, 3);

  // Back brings it back, registered again with its page.
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPlane);
  ASSERT_EQ(Planes().size(), 1u);
  EXPECT_EQ(FirstVertex(Planes()[0]), (XY{0, 0}));
  // The plane returns under its old element number and page, but as a registration, operation 1,
  // since the others have already deleted it.
  EXPECT_EQ(Reports(), (std::vector<Sent>{Sent{1, kPageCodePlanePage, 0, no, page, true}, kFlush}));
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(PlaneMoveCmd, DeleteNoLeavesThePlaneAndADeleteIsReportedWhenItIsMade) {
  StartAndPick(kDelete, DIN_REQ_CLICK, kPromptConfirm);
  EXPECT_EQ(ui->CloseCurrent(false), 0) << "no other command while the question is open";
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPromptPlane);
  EXPECT_EQ(Planes().size(), 1u);
  EXPECT_EQ(Page(page)->status & kPzbHighlighted, 0u);
  // Answering no sends no page and no delete, just the unlock and the end of changes.
  EXPECT_EQ(Reports(), (std::vector<Sent>{Plain(5), kFlush}));

  ui->Points({{5000, 0}});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPlane);
  // The delete is sent along with the answer and not held until the command ends, which the last
  // check confirms.
  EXPECT_EQ(Reports(), (std::vector<Sent>{WithPage(), Plain(2), kFlush})) << "deleted when it is deleted";
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
  EXPECT_TRUE(Reports().empty()) << "nothing held at the end";
}

TEST_F(PlaneMoveCmd, CopyMakesNumberedCopiesStepByStepAndBackDeletesThem) {
  StartAndPick(kCopy, DIN_REQ_FROM_TO, kPromptCopyPoints);
  Move({0, 0}, {20000, 0}, DIN_REQ_INTEGER, kPromptCopyCount);
  ui->Integer(3);
  Wait(DIN_REQ_POINT, kPromptPlane);
  const auto planes = Planes();
  // Asserted, because the lines below index into the list: the source comes first and the three
  // copies after it.
  ASSERT_EQ(planes.size(), 4u);
  std::vector<int32_t> numbers;
  for (size_t i = 1; i < planes.size(); ++i) {
    // Each copy lies one step further from the source: x = 20000, 40000 and 60000.
    EXPECT_EQ(FirstVertex(planes[i]), (XY{int32_t(i) * 20000, 0}));
    numbers.push_back(PzbElementNo(planes[i]));
  }
  EXPECT_GT(numbers[0], no);
  EXPECT_LT(numbers[0], numbers[1]);
  EXPECT_LT(numbers[1], numbers[2]);
  // The source let go, then the copies announced with their pages and one
  // redraw request.
  const auto sent = Reports();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[0], Plain(5));
  EXPECT_EQ(sent[1], kFlush);
  for (int i = 0; i < 3; ++i) EXPECT_EQ((std::pair{sent[2 + i].op, sent[2 + i].page}), (std::pair{1, true}));
  EXPECT_EQ(sent[5], kFlush);

  // Back deletes them and tells the members so.
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPlane);
  ASSERT_EQ(Planes().size(), 1u);
  const auto gone = Reports();
  ASSERT_EQ(gone.size(), 4u);
  // The three copies go out as deletes, closed by a single end of changes.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gone[size_t(i)].op, 2);
  EXPECT_EQ(gone[3], kFlush);
  // The plane that is left must be the source, recognised by its page number.
  EXPECT_EQ(PageNo(Planes()[0]), page);
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(PlaneMoveCmd, CopiesLeavingTheWorkAreaAreNotMade) {
  // Step 50,000,000 from a square reaching 10,000: the third copy would
  // reach 150,010,000.
  struct Case {
    int32_t step, count;
    // In the first case the second copy reaches 100,010,000 and fits, so two are kept. In the
    // other the first copy would already reach 150,010,000, so none is made.
    size_t made;
  } cases[] = {{50000000, 5, 2}, {kWorkEdge, 2, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.step);
    StartAndPick(kCopy, DIN_REQ_FROM_TO, kPromptCopyPoints);
    Move({0, 0}, {k.step, 0}, DIN_REQ_INTEGER, kPromptCopyCount);
    MsgBoxScript::Expect("作業エリアを超えました。強制終了します。");
    ui->Integer(k.count);
    Wait(DIN_REQ_POINT, kPromptPlane);
    EXPECT_EQ(Planes().size(), 1 + k.made);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "複写");
    // The box just counted is cleared, so the next case again expects exactly one.
    ui->ClearCalls();
    ui->Back();  // takes the copies back, or ends when none was made
    if (k.made) {
      Wait(DIN_REQ_POINT, kPromptPlane);
      ui->Back();
    }
    Wait(DIN_REQ_NONE, kRoot);
    EXPECT_EQ(Planes().size(), 1u);
  }
}

TEST_F(PlaneMoveCmd, CopyBackIsRefusedInConcurrentDesign) {
  ENGENV_SetConcurrentMode(1);
  StartAndPick(kCopy, DIN_REQ_FROM_TO, kPromptCopyPoints);
  Move({0, 0}, {20000, 0}, DIN_REQ_INTEGER, kPromptCopyCount);
  ui->Integer(2);
  Wait(DIN_REQ_POINT, kPromptPlane);
  MsgBoxScript::Expect("並行設計中はオペレーションバックできません");
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPlane);
  EXPECT_EQ(Planes().size(), 3u) << "the copies stay";
  // After the refusal there is nothing left to take back, so a second Back ends the command.
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(PlaneMoveCmd, CopyBackStepsReturnToTheEarlierPrompts) {
  StartAndPick(kCopy, DIN_REQ_FROM_TO, kPromptCopyPoints);
  Move({0, 0}, {20000, 0}, DIN_REQ_INTEGER, kPromptCopyCount);
  ui->Back();
  Wait(DIN_REQ_FROM_TO, kPromptCopyPoints);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPlane);
  // Going back past the points gives up the source, with the same two reports as a finish. No copy
  // has been made, so none is announced.
  EXPECT_EQ(Reports(), (std::vector<Sent>{Plain(5), kFlush}));
  EXPECT_EQ(Page(page)->status & kPzbHighlighted, 0u);
  EXPECT_EQ(Planes().size(), 1u);
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

}  // namespace
}  // namespace plane_work_test
