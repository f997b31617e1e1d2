// The fillet and chamfer commands through the command thread: point and BOX
// picks by the panel's mode, the fillet and chamfer made and undone, their
// removals, the reports of the caught corners, and the pair fillet's picks,
// refusals and undo.
#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/nets/sig_status.h"
#include "editor/routing/sig_corner_panels.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
// Prompt numbers that Wait checks along with the request type. kCorner comes with the point
// request and kBox with the box request of the other corner mode.
constexpr int kCorner = 9, kBox = 2;

// Gives each test one trace with a single right-angled corner, at point index 1 (40000, 0), and
// two listed members so that locks and releases can be read from the reports. Menu 40314 makes
// fillets and 40315 chamfers; 40316 and 40386 remove them.
struct FilletCmd : tolva::test::RouteCmdFixture {
  SigStringData* s = nullptr;
  void SetUp() override {
    RouteCmdFixture::SetUp();
    TZMC_TestSetMemberList(2);
    // 0.1 mm is 10000 design units, the value the first test expects on the rounded corner.
    SigStore(Settings().filletMm, 0.1);
    SigStore(Settings().chamferMm, 0.1);
    s = Str({{0, 0}, {40000, 0}, {40000, 30000}});
    // Empties the reports caused by building the trace, so that a test's first Reports() holds
    // just what its command sent.
    Reports();
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);  // back to working alone, the default
    RouteCmdFixture::TearDown();
  }
  void Start(int menu, int type = DIN_REQ_POINT, int prompt = kCorner) {
    ui->MenuRaw(menu);
    Wait(type, prompt);
  }
  void Pick(FmtXY p, int type = DIN_REQ_POINT, int prompt = kCorner) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  // The one live string of the net.
  const SigStringData* Only() {
    const auto live = Live();
    // A count other than one fails the test but does not stop it, since ASSERT cannot be used in a
    // function that returns a value. With none live the result is null.
    EXPECT_EQ(live.size(), 1u);
    return live.empty() ? nullptr : live[0];
  }
  // Looks the live string up again on each call, so it shows the state after the latest step
  // instead of relying on the pointer kept in s.
  uint16_t KindAt(int32_t i) { return SigStringPoint(Only(), i)->kind; }
  // The notices (operation 4 or 5) among the reports.
  static std::vector<int> Notices(const std::vector<TzmcReport>& r) {
    std::vector<int> out;
    for (const TzmcReport& x : r)
      if (x.operation == kTzmcLock || x.operation == kTzmcUnlock) out.push_back(x.operation);
    return out;
  }
};

TEST_F(FilletCmd, AFilletRoundsThePickedCornerAndBackTakesItOut) {
  Start(40314);
  Pick({40000, 0});
  ASSERT_EQ(KindAt(1), kSigPointFillet);
  EXPECT_EQ(SigStringPoint(Only(), 1)->value, 10000) << "the radius in design units";
  auto r = Reports();
  // front() on an empty vector is undefined, so the test stops here if no notice came.
  ASSERT_FALSE(Notices(r).empty());
  EXPECT_EQ(Notices(r).front(), kTzmcLock) << "the caught corner is in use at the others";
  ui->Back();
  Wait(DIN_REQ_POINT, kCorner);
  EXPECT_EQ(KindAt(1), kSigPointLine);
  EXPECT_EQ(Notices(Reports()).back(), kTzmcUnlock) << "released with its new record";
  ui->Back();  // nothing held: back ends
  Ended();
}

TEST_F(FilletCmd, NothingAtThePointBeepsAndTheRequestStays) {
  Start(40314);
  // The beeps add up over the whole test, so the count is taken just before the pick and compared
  // as a difference.
  const size_t beeps = Beeps().size();
  // 20000 units away from both segments, so nothing is in reach.
  Pick({20000, 20000});
  EXPECT_EQ(Beeps().size(), beeps + 1);
  Pick({40000, 0});
  EXPECT_EQ(KindAt(1), kSigPointFillet);
  ui->Space();  // finish keeps the fillet
  Ended();
  EXPECT_EQ(KindAt(1), kSigPointFillet);
  EXPECT_EQ(Notices(Reports()).back(), kTzmcUnlock);
}

TEST_F(FilletCmd, ThePanelsModeGivesABoxRequestAndASwitchAFreshOne) {
  SigStore(Settings().cornerMode, 1);
  Start(40314, DIN_REQ_BOX, kBox);
  // The box spans x 30000 to 50000 and y -10000 to 10000, which holds the corner at (40000, 0) and
  // neither end of the trace.
  ui->Box({30000, -10000}, {50000, 10000});
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(KindAt(1), kSigPointFillet);
  SigStore(Settings().cornerMode, 0);
  // The panel answer follows the stored setting, and the running command then replaces its box
  // request with a point request.
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, kCorner);
  EXPECT_EQ(Notices(Reports()).back(), kTzmcUnlock) << "the held edit given up at the switch";
  ui->Back();  // nothing held any more: back ends
  Ended();
  EXPECT_EQ(KindAt(1), kSigPointFillet);
}

TEST_F(FilletCmd, AChamferCutsTheCornerAndBackGivesItBack) {
  Start(40315);
  Pick({40000, 0});
  const auto cut = PointsOf(Only());
  ASSERT_EQ(cut.size(), 4u) << "the corner became two cut points";
  EXPECT_NE(cut[1], cut[2]);
  ui->Back();
  Wait(DIN_REQ_POINT, kCorner);
  EXPECT_EQ(PointsOf(Only()), (route_commit_test::Points{{0, 0}, {40000, 0}, {40000, 30000}}));
  ui->Space();
  Ended();
}

TEST_F(FilletCmd, RemovalsMakeTheCornerSharpAndBackEnds) {
  Start(40314);
  Pick({40000, 0});
  ui->Space();
  Ended();
  ASSERT_EQ(KindAt(1), kSigPointFillet);
  Start(40316);
  // The arc has radius 10000 and its centre at (30000, 10000). Its middle lies 7071 from the
  // centre on each axis, giving 30000 + 7071 = 37071 and 10000 - 7071 = 2929.
  Pick({37071, 2929});  // on the arc
  EXPECT_EQ(KindAt(1), kSigPointLine);
  ui->Back();
  Ended();
  EXPECT_EQ(KindAt(1), kSigPointLine) << "a removal has no undo";

  Start(40315);
  Pick({40000, 0});
  ui->Space();
  Ended();
  ASSERT_EQ(PointsOf(Only()).size(), 4u);
  Start(40386);
  // Halfway between the cut points (30000, 0) and (40000, 10000) that a 10000 chamfer leaves.
  Pick({35000, 5000});  // on the cut
  EXPECT_EQ(PointsOf(Only()).size(), 3u);
  ui->Back();
  Ended();
}

// Two paired traces: net 5 inside (the fixture's string), net 6 outside,
// 5,000 apart.
struct PairFillet : FilletCmd {
  static constexpr int32_t kOuter = 6;
  // Prompts in the order of the picks: start on the first trace, start on the second, end on the
  // first, end on the second. kSure and kUndo are the two yes/no questions.
  static constexpr int kA1 = 170, kB1 = 172, kA2 = 171, kB2 = 173, kSure = 8, kUndo = 24;
  void Outer(route_commit_test::Points pts) {
    Net(kOuter);
    tolva::test::StringBuf b(int32_t(pts.size()));
    b.head()->level = 1;
    b.head()->lineNo = 1;
    b.head()->elementNo = 90;
    for (size_t k = 0; k < pts.size(); ++k) b.Add(k ? kSigPointLine : kSigPointFirst, pts[k].first, pts[k].second);
    ASSERT_GT(DDM_RegistorSigLine(ctx, b.data(), kOuter, "M", ""), 0);
  }
  // Walks the net's string pages and skips deleted records, which stay in their pages. It returns
  // null when the net or a live string is absent, and the last one found if there are several.
  const SigStringData* OuterString() {
    const SigStringData* found = nullptr;
    NetGrpData* grp = NetGrpFind(ctx, kOuter);
    for (int32_t i = 0; grp && i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* x = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (x->kind == kSigKindString && !(x->status & kSigStsDeleted)) found = x;
    return found;
  }
  // Starts the command and makes the first `step` picks, leaving it at the prompt that follows
  // them. Picks alternate between the traces, so 3 stops at the second trace's end pick, and 4
  // reaches the confirmation, the one step that waits for a click.
  void PickUpTo(int step) {
    ui->MenuRaw(40457);
    Wait(DIN_REQ_POINT, kA1);
    const FmtXY picks[] = {{10000, 0}, {10000, -5000}, {40000, 20000}, {45000, 20000}};
    const int prompts[] = {kB1, kA2, kB2, kSure};
    for (int i = 0; i < step; ++i) {
      ui->Points({{picks[i].x, picks[i].y}});
      Wait(i == 3 ? DIN_REQ_CLICK : DIN_REQ_POINT, prompts[i]);
    }
  }
};

TEST_F(PairFillet, BothCornersAreRoundedTogetherAndBackUndoesThemOnceAsked) {
  Outer({{0, -5000}, {45000, -5000}, {45000, 30000}});
  PickUpTo(4);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kA1);
  EXPECT_EQ(KindAt(1), kSigPointFillet);
  ASSERT_NE(OuterString(), nullptr);
  EXPECT_EQ(SigStringPoint(OuterString(), 1)->kind, kSigPointFillet);
  // Round a shared centre the outer arc must have the larger radius. The test checks that order
  // and not the exact difference.
  EXPECT_GT(SigStringPoint(OuterString(), 1)->value, SigStringPoint(Only(), 1)->value) << "concentric";
  // Unlike the single fillet, where Back undoes at once, the pair command asks before it undoes.
  ui->Back();
  Wait(DIN_REQ_CLICK, kUndo);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kA1);
  EXPECT_EQ(KindAt(1), kSigPointLine);
  EXPECT_EQ(SigStringPoint(OuterString(), 1)->kind, kSigPointLine);
  ui->Back();
  Ended();
}

TEST_F(PairFillet, ChainsOfDifferentCountsAreRefusedAndTheEndPickIsAskedAgain) {
  // The extra point at (20000, -5000) lies on a straight run, so the outline is unchanged but the
  // outer chain has three segments against the inner one's two.
  Outer({{0, -5000}, {20000, -5000}, {45000, -5000}, {45000, 30000}});
  PickUpTo(3);
  // The expected box is set up before the pick that opens it.
  tolva::test::MsgBoxScript::Expect("指定されたペア配線の本数が異なります。");
  ui->Points({{45000, 20000}});
  Wait(DIN_REQ_POINT, kB2);
  EXPECT_EQ(KindAt(1), kSigPointLine);
  ui->Space();
  Ended();
}

TEST_F(PairFillet, TheSamePointTwiceAndAChainWithAPinAreRefused) {
  Outer({{0, -5000}, {45000, -5000}, {45000, 30000}});
  PickUpTo(1);
  size_t beeps = Beeps().size();
  ui->Points({{10000, 0}});  // the first trace's start again, as the second's
  Wait(DIN_REQ_POINT, kB1);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  ui->Points({{10000, -5000}});
  Wait(DIN_REQ_POINT, kA2);
  beeps = Beeps().size();
  ui->Points({{10000, 0}});  // the start pick again, as the end
  Wait(DIN_REQ_POINT, kA2);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  // Each Back gives up one pick: from the first trace's end to the second's start, then to the
  // first's start, and the last one ends the command.
  ui->Back();
  Wait(DIN_REQ_POINT, kB1);
  ui->Back();
  Wait(DIN_REQ_POINT, kA1);
  ui->Back();
  Ended();
  Pin({40000, 0});  // a pin on the first trace's corner
  PickUpTo(2);
  beeps = Beeps().size();
  // The chain from (10000, 0) to here runs through the pin at the corner. It is refused at this
  // pick, before the second trace's end is asked for.
  ui->Points({{40000, 20000}});
  Wait(DIN_REQ_POINT, kA2);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  ui->Space();
  Ended();
}

}  // namespace
