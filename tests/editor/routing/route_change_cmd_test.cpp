// Route change through the command thread, one test per row of its state
// table (or per group of rows that do the same): the picks, the question,
// the replacement of the stretch by a rats line, the routing, its finish,
// back steps and the commit.
//
// The board: net 5 runs as one string on level 1 from a pin at (0, 0) to a
// pin at (1 mm, 0) with corners every 0.2 mm. Picks at 0.3 mm and 0.7 mm
// catch the stretch from 0.2 mm to 0.8 mm.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/editops/sig_del_box.h"
#include "core/nets/net_group_query.h"
#include "core/tables/aperture_table.h"
#include "editor/routing/level_popup.h"
#include "editor/routing/route_change_state.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using tolva::test::PortCall;
// Prompt numbers that Wait expects beside the request kind. Both picks and the finished route wait
// with kPick, so a test that must tell them apart also checks Step().
constexpr int kPick = 34, kAsk = 8, kRoute = 12;
constexpr int kMenu = 40447;
using Notice = std::array<int64_t, 3>;

// The helpers build on one another: Start opens the command, FirstPick adds the first point, Ask
// the second, and Replace answers yes. A test enters at the stage it needs and goes on from the
// request then waiting.
struct RouteChangeCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    Pin({0, 0});
    Pin({100000, 0});
    Str({{0, 0}, {20000, 0}, {40000, 0}, {60000, 0}, {80000, 0}, {100000, 0}});
    // Level and line number must both be nonzero, or a yes to the question is refused and the
    // command ends.
    RatsSettings(1, 1);
    // Reading the reports also empties them, so a call whose result is dropped marks the point
    // from which a test starts to collect.
    Reports();
  }
  void TearDown() override {
    LevelPopupSetWindow(nullptr);
    RouteCmdFixture::TearDown();
  }
  // The fatal assertion leaves this helper only; the calling test would run on after a failure.
  void RatsSettings(int16_t level, int32_t lineNo) {
    NetGrpData* grp = NetGrpFind(ctx, kNet);
    ASSERT_NE(grp, nullptr);
    grp->ratsLevel = level;
    grp->ratsLineNo = lineNo;
  }
  // Reads the request on top, so call it after a Wait, when the command has settled on its next
  // request.
  int Step() { return DIN_TopRequest()->step; }
  void Start() {
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_POINT, kPick);
  }
  void At(FmtXY p) { ui->Points({{p.x, p.y}}); }
  // The point at 30000 lies inside the segment from 20000 to 40000, away from both corners, so the
  // pick catches that segment.
  void FirstPick() {
    Start();
    At({30000, 0});
    Wait(DIN_REQ_POINT, kPick);
    ASSERT_EQ(Step(), kRcStepPick2);
  }
  // The second point at 70000 falls in the segment from 60000 to 80000. With the first pick this
  // gives the stretch from 20000 to 80000, the outer ends of the two picked segments.
  void Ask() {
    FirstPick();
    At({70000, 0});
    Wait(DIN_REQ_CLICK, kAsk);
  }
  void Replace() {
    Ask();
    ui->Click(true);
    Wait(DIN_REQ_POINT_LOCK, kRoute);
  }
  // For points after which routing goes on. A point that reaches the end of the stretch brings the
  // plain point request instead and needs At followed by Done.
  void Corner(FmtXY p) {
    At(p);
    Wait(DIN_REQ_POINT_LOCK, kRoute);
  }
  // Routed to the end: the completion request waits.
  void Done() { Wait(DIN_REQ_POINT, kPick); }
  // The base point of the waiting request, which follows the current end of the route: it moves
  // with each placed corner and returns on a back step.
  FmtXY Base() { return {DIN_TopRequest()->baseX, DIN_TopRequest()->baseY}; }
  // Keeps the reports of these two data codes in the order they were sent, cut down to three
  // fields, so whole sequences can be compared. Reports of strings, vias and rats are dropped
  // here.
  static std::vector<Notice> Notices(const std::vector<TzmcReport>& r) {
    std::vector<Notice> out;
    for (const TzmcReport& x : r)
      if (x.dataCode == 0xF00B0 || x.dataCode == 0xF00D0) out.push_back({x.dataCode, x.subMode, x.levelOrMode});
    return out;
  }
  // The last field is the net number; the middle one tells a release (0) from a take (1).
  static constexpr Notice kRelease{0xF00D0, 0, kNet};
  static constexpr Notice kTake{0xF00D0, 1, kNet};
  // The live strings' points.
  std::vector<route_commit_test::Points> Strings() {
    std::vector<route_commit_test::Points> out;
    for (const SigStringData* s : Live()) out.push_back(PointsOf(s));
    // Sorted, so that the comparisons don't depend on the order in which the live strings are
    // visited.
    std::sort(out.begin(), out.end());
    return out;
  }
  static route_commit_test::Points Whole() {
    return {{0, 0}, {20000, 0}, {40000, 0}, {60000, 0}, {80000, 0}, {100000, 0}};
  }
  std::vector<::Rats> LiveRatsList() {
    std::vector<::Rats> out;
    // A net without a group gives an empty list. The records are copied, so the result stays
    // usable when the command later changes the rats.
    if (NetGrpData* grp = NetGrpFind(ctx, kNet)) ForEachLiveRats(ctx, grp, [&](const ::Rats& r) { out.push_back(r); });
    return out;
  }
  size_t BeepCount() { return Beeps().size(); }
};

// ---- step 0 ----

TEST_F(RouteChangeCmd, Pick1InputTakesTheNetAndNothingCaughtBeeps) {
  Start();
  At({50000, 40000});  // nothing there
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), kRcStepPick1);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONASTERISK));
  // The missed click must not take the net, so no notice may have gone out yet.
  EXPECT_TRUE(Notices(Reports()).empty());
  At({30000, 0});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), kRcStepPick2);
  // The whole sequence is compared: the take stands between two 0xF00B0 notices, and nothing else
  // of these two codes is sent.
  EXPECT_EQ(Notices(Reports()), (std::vector<Notice>{{0xF00B0, 0, 0}, kTake, {0xF00B0, 0, 0}}));
  EXPECT_NE(DIN_TopRequest()->rubber, nullptr) << "the pick's rubber band";
  ui->Space();
  Ended();
}

TEST_F(RouteChangeCmd, Pick1FinishBackAndTerminateEndTheCommand) {
  for (int kind : {DIN_ANS_FINISH, DIN_ANS_BACK}) {
    Start();
    ui->Answer(kind, 0, nullptr);
    Ended();
  }
  Start();
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1) << "agreed while picking";
  // No Ended() is needed here: the agreed close has already taken the command off the stack, which
  // leaves a depth of one.
  EXPECT_EQ(FUNC_StackDepth(), 1);
  EXPECT_EQ(Strings(), std::vector<route_commit_test::Points>{Whole()});
}

// ---- step 1 ----

TEST_F(RouteChangeCmd, Pick2InputOnAnotherNetBeepsAndKeepsTheFirstPick) {
  // A rats line of net 6 gives the second pick something to catch, so the beep comes from the
  // wrong net and not from an empty spot.
  Rats({30000, 30000}, {70000, 30000}, 6);
  FirstPick();
  const size_t beeps = BeepCount();
  At({50000, 30000});  // net 6
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), kRcStepPick2);
  EXPECT_EQ(BeepCount(), beeps + 1);
  // Reaching the question with one more point on net 5 proves that the first pick was kept.
  At({70000, 0});
  Wait(DIN_REQ_CLICK, kAsk);
  // The step is already the routing step while the question waits; only the request kind, a click
  // instead of a locked point, sets the two apart.
  EXPECT_EQ(Step(), kRcStepRoute);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused at the question";
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPick);
  ui->Space();
  Ended();
}

TEST_F(RouteChangeCmd, Pick2BackReleasesTheNetAndAsksForTheFirstPickAgain) {
  FirstPick();
  // Drops the notices of the take, so that the release is all that can remain in the comparison
  // below.
  Reports();
  ui->Back();
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), kRcStepPick1);
  EXPECT_EQ(Notices(Reports()), std::vector<Notice>{kRelease});
  ui->Space();
  Ended();
}

TEST_F(RouteChangeCmd, Pick2FinishAndTerminateReleaseTheNetAndEnd) {
  FirstPick();
  Reports();
  ui->Space();
  Ended();
  EXPECT_EQ(Notices(Reports()), std::vector<Notice>{kRelease});
  FirstPick();
  Reports();
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1) << "agreed while picking";
  EXPECT_EQ(Notices(Reports()), std::vector<Notice>{kRelease});
  EXPECT_EQ(Strings(), std::vector<route_commit_test::Points>{Whole()});
}

// ---- step 2, the question ----

TEST_F(RouteChangeCmd, ConfirmNoReleasesTheNetAndChangesNothing) {
  Ask();
  Reports();
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), kRcStepPick1) << "the user picks again";
  EXPECT_EQ(Notices(Reports()), std::vector<Notice>{kRelease});
  EXPECT_EQ(Strings(), std::vector<route_commit_test::Points>{Whole()});
  EXPECT_EQ(LiveRats(), 0);
  for (const SigStringData* s : Live())
    for (int32_t k = 0; k < s->used; ++k) EXPECT_EQ(SigStringPoint(s, k)->marks & 0x6u, 0u) << "marks cleared";
  ui->Space();
  Ended();
}

TEST_F(RouteChangeCmd, ConfirmYesReplacesTheStretchByARatsLine) {
  Ask();
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  EXPECT_EQ(Step(), kRcStepRoute);
  // The corners at 40000 and 60000 go with the stretch, and the one string becomes two, each
  // ending where the rats line begins or ends.
  EXPECT_EQ(Strings(), (std::vector<route_commit_test::Points>{{{0, 0}, {20000, 0}}, {{80000, 0}, {100000, 0}}}));
  const auto rats = LiveRatsList();
  ASSERT_EQ(rats.size(), 1u);
  // The rats line may be stored in either direction, hence the smaller and the larger end.
  EXPECT_EQ(std::min(rats[0].x1, rats[0].x2), 20000);
  EXPECT_EQ(std::max(rats[0].x1, rats[0].x2), 80000);
  EXPECT_EQ(rats[0].level, 1);
  // The rats level and line number set for the net in SetUp must arrive in the routing settings.
  EXPECT_EQ(SigLoad(Settings().netRatsLevel), 1);
  EXPECT_EQ(SigLoad(Settings().netRatsLineNo), 1);
  EXPECT_EQ(SigLoad(Settings().freeTszIndex), DDM_Tsz_Use1stIdx2(ctx));
  // The stretch goes before its rats line comes.
  const auto reports = Reports();
  // The list size stands for "not found"; the assertion after the comparison makes sure that a
  // rats report was really there.
  size_t lastString = 0, firstRats = reports.size();
  for (size_t i = 0; i < reports.size(); ++i) {
    if (reports[i].dataCode == kPageCodeSigString) lastString = i;
    if (reports[i].dataCode == kPageCodeRats && reports[i].operation == 1) firstRats = std::min(firstRats, i);
  }
  EXPECT_LT(lastString, firstRats);
  ASSERT_LT(firstRats, reports.size()) << "the rats line is reported";
  // Routing starts at the stretch's start with the net taken.
  EXPECT_EQ(Base().x, 20000);
  EXPECT_EQ(Base().y, 0);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused while routing";
  ui->Back();  // nothing placed: the route is abandoned
  Done();
  ui->Space();
  Ended();
  // Abandoning the route does not undo the yes: the stretch stays removed and the rats line keeps
  // the connection.
  EXPECT_EQ(LiveRats(), 1) << "the rats line stays";
}

TEST_F(RouteChangeCmd, ConfirmYesWithoutRatsLevelOrLineShowsTheMessageAndEnds) {
  tolva::test::MsgBoxScript::AllowAll();
  // One setting is missing in each round: first the level, then the line number.
  for (std::pair<int16_t, int32_t> settings : {std::pair<int16_t, int32_t>{0, 1}, {1, 0}}) {
    RatsSettings(settings.first, settings.second);
    Ask();
    // Clears the calls of the earlier steps and rounds, so that exactly one box is counted per
    // refusal.
    ui->ClearCalls();
    Reports();
    ui->Click(true);
    Ended();
    auto boxes = ui->Calls(PortCall::kViewMessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "信号線設定表にラッツを発生するレベルとライン番号を設定してください\n処理を中断します");
    EXPECT_EQ(boxes[0].caption, "ルート変更");
    // The refusal comes without any change to the string, which also lets the second round pick
    // the same stretch again.
    EXPECT_EQ(Strings(), std::vector<route_commit_test::Points>{Whole()});
    EXPECT_EQ(LiveRats(), 0);
    const auto told = Reports();
    const auto notices = Notices(told);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), kRelease);
    // The members' redraw request closes the refusal, after the release.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().operation, kTzmcUpdate);
    EXPECT_EQ(told.back().dataCode, 0u);
  }
}

// ---- step 2, routing ----

TEST_F(RouteChangeCmd, RouteInputTwiceOnTheCurrentPointBeepsAndTwoLevelsSwitchWithAVia) {
  Replace();
  Corner({20000, 20000});
  EXPECT_EQ(ActiveLevel(), 1);
  // A second click on the current point changes the level in place; the line to the next corner
  // then runs on level 2.
  Corner({20000, 20000});  // the other routing level, a via
  EXPECT_EQ(ActiveLevel(), 2);
  const size_t beeps = BeepCount();
  Corner({20000, 20000});  // two level changes without a line between
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(ActiveLevel(), 2);
  Corner({80000, 20000});
  Corner({80000, 20000});  // back to level 1
  EXPECT_EQ(ActiveLevel(), 1);
  ui->Space();  // "RES" off: completed to the end
  Done();
  EXPECT_TRUE(LiveVias().empty()) << "nothing before the commit";
  Reports();
  ui->Space();  // commit and end
  Ended();
  EXPECT_EQ(LiveRats(), 0);
  EXPECT_EQ(LiveVias().size(), 2u);
  for (const SigVia& v : LiveVias()) EXPECT_GE(v.elementNo, 2000);
  // The new strings are one per level run: level 1 up to y = 20000, level 2 across to x = 80000,
  // and level 1 down to the end. With the two old ends that makes five.
  EXPECT_EQ(Live().size(), 5u) << "the two old ends and three new strings";
  const auto reports = Reports();
  // Takes the last registration and the last release, so the comparison holds for the commit as a
  // whole. A click on a point instead of the finish has the opposite order.
  size_t lastRegister = 0, release = reports.size();
  for (size_t i = 0; i < reports.size(); ++i) {
    if (reports[i].operation == 1) lastRegister = i;
    if (reports[i].dataCode == 0xF00D0 && reports[i].subMode == 0) release = i;
  }
  EXPECT_GT(release, lastRegister) << "released after the commit on finish";
  ASSERT_LT(release, reports.size());
}

TEST_F(RouteChangeCmd, RouteInputReachingTheEndCompletesTheRoute) {
  Replace();
  Corner({20000, 20000});
  Corner({80000, 20000});
  // This is the far end of the stretch, so the route is complete without a finish key and the
  // request changes to the one Done waits for.
  At({80000, 0});
  Done();
  EXPECT_EQ(Step(), kRcStepDone);
  ui->Space();
  Ended();
  EXPECT_EQ(LiveRats(), 0);
  const auto strings = Strings();
  EXPECT_EQ(strings.size(), 3u);
}

TEST_F(RouteChangeCmd, RouteBackTakesTheLastLineBackAndWithNothingPlacedLeavesTheRats) {
  Replace();
  Corner({20000, 20000});
  Corner({50000, 20000});
  // Each back step removes one line: from (50000, 20000) to (20000, 20000), then to the start at
  // (20000, 0). The third finds nothing to remove and gives the route up.
  ui->Back();
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  EXPECT_EQ(Base().x, 20000);
  EXPECT_EQ(Base().y, 20000);
  ui->Back();
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  EXPECT_EQ(Base().x, 20000);
  EXPECT_EQ(Base().y, 0);
  Reports();
  ui->Back();  // nothing placed: abandoned
  Done();
  EXPECT_EQ(Notices(Reports()).back(), kRelease);
  EXPECT_EQ(LiveRats(), 1);
  // The next click picks a new stretch.
  At({10000, 0});
  // The command has not ended, so this point at 10000, on the old end piece, counts as a first
  // pick.
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), kRcStepPick2);
  ui->Space();
  Ended();
  EXPECT_EQ(LiveRats(), 1);
}

TEST_F(RouteChangeCmd, RouteFinishWithHoldAndTheHoldButtonAreEachOthersInverse) {
  // The mode swaps the two ways to end a route: with 1 the finish leaves a hold line and the
  // button completes, with 0 it is the other way round.
  SigStore(Settings().routeMode, 1);  // "RES": finish leaves a hold line
  Replace();
  Corner({20000, 20000});
  ui->Space();
  Done();
  // The corner at (20000, 20000) must survive this step, as the hold line is taken back apart from
  // the lines placed before it.
  ui->Back();  // only the hold line goes
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  EXPECT_EQ(Base().x, 20000);
  EXPECT_EQ(Base().y, 20000);
  ui->Answer(DIN_ANS_PANEL, kRouteHoldButton, nullptr);  // the button completes
  Done();
  ui->Space();
  Ended();
  EXPECT_EQ(LiveRats(), 0);
  EXPECT_EQ(Strings().size(), 3u);

  // And without "RES" the button leaves the hold line, the finish completes.
  SigStore(Settings().routeMode, 0);
  // The picks now fall on the two old end pieces, which are separate strings joined by the route
  // committed above.
  Start();
  At({10000, 0});
  Wait(DIN_REQ_POINT, kPick);
  At({90000, 0});
  Wait(DIN_REQ_CLICK, kAsk);
  ui->Click(true);
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  Corner({0, -20000});
  ui->Answer(DIN_ANS_PANEL, kRouteHoldButton, nullptr);
  Done();
  ui->Back();
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  EXPECT_EQ(Base().y, -20000);
  ui->Space();
  Done();
  // Ending the command from the finished route commits it too, so no rats line is left.
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Ended();
  EXPECT_EQ(LiveRats(), 0);
}

TEST_F(RouteChangeCmd, RouteInputWhoseViaIsRefusedShowsTheErrorAndPlacesNothing) {
  // The active via row has no pad on level 2: a line there cannot leave the
  // current point, and the via the command tries there is refused.
  ViaPad(2, 1, 7);
  TVT_Set_ActiveQNViaNo(Vias(), 2);
  Replace();
  Corner({20000, 20000});
  // The level is changed in the level table and not by a second click, so the next point itself
  // has to try the via.
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 2);
  // Empties the strip, so that the text found below was drawn by the refused point.
  stripDc.Clear();
  const size_t beeps = BeepCount();
  Corner({50000, 20000});
  std::string shown;
  // The pieces are joined before the search, as the message need not arrive as one string.
  for (const std::string& t : StripTexts()) shown += t;
  EXPECT_NE(shown.find("フラッシュの設定がないので接続できません。"), std::string::npos) << shown;
  EXPECT_EQ(BeepCount(), beeps + 2);
  EXPECT_EQ(Base().x, 20000) << "the current point stays";
  EXPECT_EQ(Base().y, 20000);
  ui->Back();
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  // One back step reaches the start, so the refused point left no line behind.
  EXPECT_EQ(Base().y, 0) << "only the first line was placed";
  ui->Back();
  Done();
  ui->Space();
  Ended();
}

// ---- step 3 ----

TEST_F(RouteChangeCmd, DoneInputCommitsAndPicksAgainWithTheNetReleasedFirst) {
  Replace();
  Corner({20000, 20000});
  ui->Space();
  Done();
  Reports();
  // One click does two things here: it commits the finished route and is then used as the first
  // pick of the next stretch.
  At({10000, 0});  // on the old string's first piece
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), kRcStepPick2);
  const auto reports = Reports();
  size_t firstRegister = reports.size(), release = reports.size();
  for (size_t i = 0; i < reports.size(); ++i) {
    if (reports[i].operation == 1) firstRegister = std::min(firstRegister, i);
    // Keeps the first release and ignores later ones, since the order at the start of the commit
    // is what counts.
    if (reports[i].dataCode == 0xF00D0 && reports[i].subMode == 0 && release == reports.size()) release = i;
  }
  EXPECT_LT(release, firstRegister) << "released before the commit on a point";
  EXPECT_EQ(LiveRats(), 0);
  ui->Space();
  Ended();
}

TEST_F(RouteChangeCmd, DoneCloseIsAgreedAndTerminateCommits) {
  Replace();
  Corner({20000, 20000});
  ui->Space();
  Done();
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1);
  EXPECT_EQ(FUNC_StackDepth(), 1);
  // No rats line and three strings, the two old ends and the new route, show that closing
  // committed the route instead of dropping it.
  EXPECT_EQ(LiveRats(), 0);
  EXPECT_EQ(Strings().size(), 3u);
}

TEST_F(RouteChangeCmd, ClicksOutsideTheQuestionAndTheAutoScaleKeyChangeNothing) {
  FirstPick();
  // A click answer has a meaning at the question only; during the picks the command asks again and
  // keeps its step.
  ui->Click(true);  // a yes with no stretch
  Wait(DIN_REQ_POINT, kPick);
  ui->Answer(DIN_ANS_AUTOSCALE, 0, nullptr);  // left to the menu selection
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), kRcStepPick2);
  ui->Space();
  Ended();
  EXPECT_EQ(Strings(), std::vector<route_commit_test::Points>{Whole()});
  EXPECT_EQ(LiveRats(), 0);
}

}  // namespace
