// Layer swap through the command thread: the two picks of one net and level,
// the target level from the swap partner or the fixed panel level, the
// question, the move with its vias and reports, and the refusals.
#include "editor/routing/layer_swap_cmd.h"

#include <gtest/gtest.h>

#include "core/editops/sig_level_change.h"
#include "editor/routing/sig_del_panels.h"
#include "tests/editor/routing/route_cmd_fixture.h"

namespace {

using route_commit_test::kNet;
using route_commit_test::Points;
using tolva::test::PortCall;
// Both picks use prompt kPick; kSure is the yes/no question after them.
constexpr int kPick = 13, kSure = 8;
constexpr int32_t kOtherNet = 6;

// Makes levels 1 and 2 each other's swap partner and sets the panel's level to 1, so that a target
// taken from the partner shows as a change to 2.
struct LayerSwapCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    Pair(1, 2);
    Pair(2, 1);
    SigStore(Settings().swapLevel, int16_t{1});
  }
  void Pair(int32_t level, int16_t partner) { tables2_test::Put<int16_t>(Level(level), 32, partner); }
  void Start() {
    ui->MenuRaw(40055);
    Wait(DIN_REQ_POINT, kPick);
  }
  void PickAt(FmtXY p, int type = DIN_REQ_POINT, int prompt = kPick) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  // The first and second pick have the same request type and prompt, so Wait cannot tell them
  // apart. The step can: 0 waits for the first pick, 1 for the second.
  int Step() { return DIN_TopRequest()->step; }
  // A string of another net.
  void OtherNetString(Points pts) {
    Net(kOtherNet);
    tolva::test::StringBuf b(int32_t(pts.size()));
    b.head()->level = 1;
    b.head()->lineNo = 1;
    b.head()->elementNo = 900;
    for (size_t k = 0; k < pts.size(); ++k) b.Add(k ? kSigPointLine : kSigPointFirst, pts[k].first, pts[k].second);
    ASSERT_GT(DDM_RegistorSigLine(ctx, b.data(), kOtherNet, "M", ""), 0);
  }
  // A snapshot of the live strings' points and levels that can be compared with ==, used to show
  // that a refused or cancelled swap changed nothing.
  std::vector<std::pair<Points, int16_t>> Shape() {
    std::vector<std::pair<Points, int16_t>> out;
    for (const SigStringData* s : Live()) out.push_back({PointsOf(s), s->level});
    return out;
  }
  // The last report must be the net's notice with sub-mode 0; sub-mode 1 is sent when the net is
  // taken at the first pick. A release followed by any other report does not count.
  static bool Released(const std::vector<TzmcReport>& r) {
    return !r.empty() && r.back().dataCode == 0xF00D0 && r.back().subMode == 0 && r.back().levelOrMode == kNet;
  }
};

TEST_F(LayerSwapCmd, YesMovesTheChainToThePartnerLevelWithViasAtItsEnds) {
  Str({{0, 0}, {20000, 0}, {40000, 0}, {60000, 0}});
  Start();
  PickAt({30000, 0});
  EXPECT_EQ(Settings().swapLevel, 2) << "the swap partner of level 1";
  const auto taken = Reports();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[1].dataCode, 0xF00D0u);
  EXPECT_EQ(taken[1].subMode, 1);
  EXPECT_EQ(taken[1].levelOrMode, kNet);
  // The second pick is 100 units off the line and still finds it. Both picks are on the segment
  // from 20000 to 40000, so that segment alone is the chain to move.
  PickAt({30000, 100}, DIN_REQ_CLICK, kSure);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused while asking";
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), 0);
  // The string is split at 20000 and 40000. The outer parts stay on level 1 and the middle goes to
  // level 2, so a via is needed at each split.
  EXPECT_EQ(Shape(), (std::vector<std::pair<Points, int16_t>>{{{{0, 0}, {20000, 0}}, 1},
                                                              {{{20000, 0}, {40000, 0}}, 2},
                                                              {{{40000, 0}, {60000, 0}}, 1}}));
  const auto vias = LiveVias();
  ASSERT_EQ(vias.size(), 2u);
  for (const SigVia& v : vias) {
    EXPECT_TRUE(v.x == 20000 || v.x == 40000) << v.x;
    EXPECT_GE(v.elementNo, 2000);
  }
  // Taken once and kept, because reading empties the list and three checks below need the same
  // reports.
  const auto reports = Reports();
  bool viaRegistered = false, stringReported = false;
  for (const TzmcReport& r : reports) {
    viaRegistered = viaRegistered || (r.operation == kTzmcRegister && r.dataCode == kPageCodeSigVia);
    stringReported = stringReported || r.dataCode == kPageCodeSigString;
  }
  EXPECT_TRUE(viaRegistered);
  EXPECT_TRUE(stringReported);
  EXPECT_TRUE(Released(reports));
  // Both bits of the mask 6 must be clear on every point of every live string, including the parts
  // that did not move.
  for (const SigStringData* s : Live())
    for (int32_t i = 0; i < s->used; ++i) EXPECT_EQ(SigStringPoint(s, i)->marks & 6u, 0u) << "marks cleared";
  ui->Back();
  Ended();
}

TEST_F(LayerSwapCmd, RefusedSecondPicksBeepAndKeepTheFirst) {
  Str({{0, 0}, {20000, 0}, {40000, 0}});
  Str({{40000, 0}, {40000, 20000}}, 2);
  OtherNetString({{0, 10000}, {40000, 10000}});
  Start();
  PickAt({10000, 100}, DIN_REQ_POINT, kPick);
  ASSERT_EQ(Step(), 1);
  // In order: on net 6's line, on this net's level 2 string, and far from everything. The trace
  // prints y, which differs for each of the three.
  for (FmtXY p : {FmtXY{20000, 10000}, FmtXY{40000, 15000}, FmtXY{90000000, 0}}) {
    SCOPED_TRACE(p.y);
    const size_t beeps = Beeps().size();
    PickAt(p);
    EXPECT_EQ(Step(), 1) << "another net, another level, nothing";
    ASSERT_EQ(Beeps().size(), beeps + 1);
    EXPECT_EQ(Beeps().back().a, int(plat::MB_ICONINFORMATION));
  }
  // "N": nothing changes, the net is released.
  PickAt({30000, 0}, DIN_REQ_CLICK, kSure);
  // Taken while the question is open, and the reports are emptied next, so the checks after the
  // click see the effect of the answer alone.
  const auto before = Shape();
  Reports();
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(Shape(), before);
  EXPECT_TRUE(Released(Reports()));
  // Back at step 1 gives the first pick back and waits for a new one.
  PickAt({10000, 0});
  // Back at the second pick returns to the first and keeps the command running, whereas Space,
  // further down, ends it from the same step.
  ui->Back();
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Step(), 0);
  EXPECT_TRUE(Released(Reports()));
  // Finish at step 1 ends the command.
  PickAt({10000, 0});
  ui->Space();
  Ended();
  EXPECT_EQ(Shape(), before);
}

TEST_F(LayerSwapCmd, TheTargetFollowsThePartnerUnlessFixed) {
  Str({{0, 0}, {20000, 0}});
  SetLevel(3, 3, 14);  // level 1's partner made no routing level
  Pair(1, 3);
  Start();
  PickAt({10000, 0});
  EXPECT_EQ(Settings().swapLevel, 1) << "no usable partner: the line's own level";
  // The target is worked out at the first pick, so that pick is given back before the partner and
  // the panel are changed.
  ui->Back();
  Wait(DIN_REQ_POINT, kPick);
  Pair(1, 2);
  ViaPad(1, 4, 7);
  env->levelFixed = 1;
  // Level 4 differs from partner 2 and from the line's own level 1, so the check below can tell
  // which source was used.
  SigStore(Settings().swapLevel, int16_t{4});
  PickAt({10000, 0});
  EXPECT_EQ(Settings().swapLevel, 4) << "fixed: the panel's level stays";
  PickAt({10000, 0}, DIN_REQ_CLICK, kSure);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  // The string has one segment, so the chain is the whole string and it moves without being split.
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0]->level, 4);
  ui->Space();
  Ended();
}

TEST_F(LayerSwapCmd, TheLevelChangesFailuresHaveTheirWarnings) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{-6, "ＶＩＡ接続エラー。"},
               {-5, "配置されているピンにフラッシュの設定が足りません。"},
               {-4, "ＶＩＡが発生できません。"},
               {-3, "アクティブＶＩＡにフラッシュの設定が足りません。"},
               {-2, "配置されているＶＩＡにフラッシュの設定が足りません。"},
               {-1, nullptr}};
  for (const Case& c : cases)
    if (c.text)
      EXPECT_STREQ(LayerSwapErrorText(c.code), c.text);
    else
      EXPECT_EQ(LayerSwapErrorText(c.code), nullptr);

  // A via whose row has no pad on the target level: nothing moves, the
  // warning is shown and the net released.
  Str({{0, 0}, {20000, 0}, {40000, 0}});
  TVT_Set_ActiveQNViaNo(Vias(), 2);  // a via row without pads
  Start();
  PickAt({30000, 0});
  PickAt({30000, 0}, DIN_REQ_CLICK, kSure);
  // The snapshot is taken after both picks, so it is compared with the state after the failed move
  // and not with the string as first drawn.
  const auto before = Shape();
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Shape(), before);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  // Exactly one box has been shown since the start of the test, so the swap's question is not a
  // message box; it is the click request.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "警　告");
  EXPECT_TRUE(Released(Reports()));
  ui->Space();
  Ended();
}

}  // namespace
