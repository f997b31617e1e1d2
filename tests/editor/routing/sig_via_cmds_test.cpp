// Signal via delete and move through the command thread, and the signal to
// figure conversion: the rats rebuilt through a deleted via and restored by
// back, the refusal of a via that changes levels, the give-back at the
// confirmation, the move with the line ends on the via and its refusals.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_slots.h"
#include "core/db/figures/line_list_internal.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_maintenance.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/nets/net_group_query.h"
#include "core/tables/via_table_internal.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using tolva::test::PortCall;
constexpr int32_t kOther = 6;
// Prompt numbers the tests wait for: picking the via to delete, the delete confirmation, picking
// the via to move, and the target of the move.
constexpr int kDelete = 98, kDeleteYes = 99, kMove = 140, kTarget = 10;
// Status bits a picked via may carry while a command holds it. They must all be clear again once
// the command has let the via go, whether it was changed or not.
constexpr uint32_t kMarks = kSigStsHidden | kSigStsInUse;

using Segment = std::array<int32_t, 4>;

// Base of the delete, move and conversion tests. Each helper sends one input and then waits for
// the next request, so a test never reads the design while the command thread is still working on
// that input.
struct ViaCmds : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    // Levels 1 and 2 are the ones the traces below run on. The layer names are set because the
    // refusal over another net's land quotes one of them.
    VT_Head(Vias())->slots[0].level = 1;
    VT_Head(Vias())->slots[1].level = 2;
    std::strcpy(Layers()[1].name, "L1");
    std::strcpy(Layers()[2].name, "L2");
    tolva::test::MsgBoxScript::AllowAll();
    // Two members instead of one, since the tests count the unlock notices reported for vias.
    TZMC_TestSetMemberList(2);
    // Reading the reports also empties them, so this drops what the setup produced and later
    // counts start at zero.
    Reports();
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);  // back to working alone, the default
    RouteCmdFixture::TearDown();
  }
  // The element number comes from the fixture's running counter, so no two vias made here share
  // one.
  SigVia* ViaAt(FmtXY at, int32_t net = kNet) {
    SigVia* v = Via(net, 1, at.x, at.y);
    v->elementNo = ++pinNo;
    return v;
  }
  // A set makes the order of the rats irrelevant, but the direction of each still counts: 0,0 to
  // 40000,0 is not equal to its reverse. A net without a group gives an empty set.
  std::set<Segment> RatsOf(int32_t net = kNet) {
    std::set<Segment> out;
    if (NetGrpData* grp = NetGrpFind(ctx, net))
      ForEachLiveRats(ctx, grp, [&](const ::Rats& r) { out.insert({r.x1, r.y1, r.x2, r.y2}); });
    return out;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kViewMessageBox)) out.push_back(c.text + "|" + c.caption);
    return out;
  }
  // Unlock notices of vias among the reports.
  static int ViaUnlocks(const std::vector<TzmcReport>& r) {
    int n = 0;
    for (const TzmcReport& x : r) n += x.dataCode == kPageCodeSigVia && x.operation == kTzmcUnlock;
    return n;
  }
  void StartDelete() {
    ui->MenuRaw(40336);
    Wait(DIN_REQ_POINT, kDelete);
  }
  // Fits only a pick that hits a via, since it waits for the confirmation. A miss leaves the
  // command at its point request.
  void PickForDelete(FmtXY at) {
    ui->Points({{at.x, at.y}});
    Wait(DIN_REQ_CLICK, kDeleteYes);
  }
};

// ---- delete ----

TEST_F(ViaCmds, AViaWithoutLinesGoesWithItsRatsRebuiltAndBackRestoresBoth) {
  // The via at 20000 splits the connection into 0 to 20000 and 20000 to 40000. Deleting it must
  // leave the single rat 0 to 40000, and back must bring back the via and both halves.
  Pin({0, 0});
  Pin({40000, 0});
  ViaAt({20000, 0});
  Rats({0, 0}, {20000, 0});
  Rats({20000, 0}, {40000, 0});
  const auto before = RatsOf();
  StartDelete();
  PickForDelete({20000, 0});
  ui->Click(true);
  Wait(DIN_REQ_POINT, kDelete);
  EXPECT_TRUE(LiveVias().empty());
  EXPECT_EQ(RatsOf(), (std::set<Segment>{{0, 0, 40000, 0}}));
  ui->Back();  // the delete taken back, the command stays
  Wait(DIN_REQ_POINT, kDelete);
  ASSERT_EQ(LiveVias().size(), 1u);
  EXPECT_EQ(LiveVias()[0].status & kMarks, 0u);
  EXPECT_EQ(RatsOf(), before);
  // These are the first reports read since the setup, so the count spans the delete and its
  // take-back: one unlock in all.
  EXPECT_EQ(ViaUnlocks(Reports()), 1);
  ui->Back();  // nothing to take back: the end
  Ended();
}

// With a line on one level the via goes, while the trace and the rat starting at 20000 stay as
// they were. With lines on levels 1 and 2 the via joins them, and the delete is refused.
TEST_F(ViaCmds, LinesOnOneLevelLeaveTheRatsAndTwoLevelsRefuse) {
  ViaAt({20000, 0});
  Str({{0, 0}, {20000, 0}}, 1);
  Pin({40000, 0});
  Rats({20000, 0}, {40000, 0});
  StartDelete();
  PickForDelete({20000, 0});
  ui->Click(true);
  Wait(DIN_REQ_POINT, kDelete);
  EXPECT_TRUE(LiveVias().empty());
  EXPECT_EQ(RatsOf(), (std::set<Segment>{{20000, 0, 40000, 0}}));
  EXPECT_EQ(Live().size(), 1u);

  ViaAt({60000, 0});
  Str({{60000, 0}, {60000, 20000}}, 1);
  Str({{60000, 0}, {80000, 0}}, 2);
  // Drops the first delete's reports, so the single unlock counted below belongs to the refused
  // via.
  Reports();
  PickForDelete({60000, 0});
  ui->Click(true);
  Wait(DIN_REQ_POINT, kDelete);
  // The refusal comes only after the yes: the pick had already reached the confirmation.
  EXPECT_EQ(Boxes(), std::vector<std::string>{"このＶＩＡは信号線と接続しているため削除できません|ＶＩＡ削除"});
  ASSERT_EQ(LiveVias().size(), 1u);
  EXPECT_EQ(LiveVias()[0].status & kMarks, 0u);
  EXPECT_EQ(ViaUnlocks(Reports()), 1);
  ui->Back();  // the refusal left nothing to take back
  Ended();
  // One via is the refused one. The back ended the command without restoring the via deleted
  // before it.
  EXPECT_EQ(LiveVias().size(), 1u);
}

TEST_F(ViaCmds, FinishOrBackAtTheConfirmationIsANoAndEnds) {
  ViaAt({20000, 0});
  // Both rounds use the same via, so the second also depends on the first having released it.
  for (int key : {DIN_ANS_FINISH, DIN_ANS_BACK}) {
    SCOPED_TRACE(key);
    StartDelete();
    PickForDelete({20000, 0});
    // Shows that the pick does mark the via. Without this, the check for cleared marks below would
    // prove nothing.
    ASSERT_NE(LiveVias()[0].status & kMarks, 0u);
    Reports();
    ui->Answer(key, 0, nullptr);
    Ended();
    ASSERT_EQ(LiveVias().size(), 1u);
    EXPECT_EQ(LiveVias()[0].status & kMarks, 0u) << "left in use";
    EXPECT_EQ(ViaUnlocks(Reports()), 1) << "left locked";
  }
}

TEST_F(ViaCmds, NoKeepsTheViaAndAnEmptyPickBeeps) {
  ViaAt({20000, 0});
  StartDelete();
  // Beeps are compared with the count at this moment, because earlier ones may already be
  // recorded.
  const size_t beeps = Beeps().size();
  ui->Points({{50000, 30000}});
  Wait(DIN_REQ_POINT, kDelete);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  PickForDelete({20000, 0});
  ui->Click(false);
  Wait(DIN_REQ_POINT, kDelete);
  EXPECT_EQ(LiveVias().size(), 1u);
  ui->Space();
  Ended();
  EXPECT_EQ(LiveVias().size(), 1u);
}

// ---- move ----

struct ViaMoveCmd : ViaCmds {
  void Start() {
    ui->MenuRaw(40428);
    Wait(DIN_REQ_POINT, kMove);
  }
  void Pick(FmtXY at) {
    ui->Points({{at.x, at.y}});
    Wait(DIN_REQ_POINT, kTarget);
  }
  // An accepted target returns to picking the next via, the default prompt. For a refused one,
  // pass kTarget, as the command goes on asking for a target.
  void To(FmtXY at, int prompt = kMove) {
    ui->Points({{at.x, at.y}});
    Wait(DIN_REQ_POINT, prompt);
  }
};

// The trace end at 20000,0 lies on the via and must follow it to 20000,10000, while the far end at
// 0,0 stays. Back returns both to their old places.
TEST_F(ViaMoveCmd, TheViaMovesWithTheLineEndOnItAndBackMovesThemBack) {
  ViaAt({20000, 0});
  Str({{0, 0}, {20000, 0}}, 1);
  Start();
  Pick({20000, 0});
  To({20000, 10000});
  ASSERT_EQ(LiveVias().size(), 1u);
  EXPECT_EQ(LiveVias()[0].x, 20000);
  EXPECT_EQ(LiveVias()[0].y, 10000);
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(PointsOf(Live()[0]), (route_commit_test::Points{{0, 0}, {20000, 10000}}));
  EXPECT_EQ(LiveVias()[0].status & kMarks, 0u);
  ui->Back();
  Wait(DIN_REQ_POINT, kMove);
  EXPECT_EQ(LiveVias()[0].y, 0);
  EXPECT_EQ(PointsOf(Live()[0]), (route_commit_test::Points{{0, 0}, {20000, 0}}));
  ui->Back();
  Ended();
}

TEST_F(ViaMoveCmd, AViaChangingLevelsIsRefused) {
  ViaAt({20000, 0});
  Str({{0, 0}, {20000, 0}}, 1);
  Str({{20000, 0}, {40000, 0}}, 2);
  Start();
  ui->Points({{20000, 0}});
  // Refused at the pick itself, so the target is never asked for. The delete command refuses only
  // after its confirmation.
  Wait(DIN_REQ_POINT, kMove);
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "このＶＩＡは信号線と接続しているため移動できません\n\n信号線コーナー移動アプリをご使用く"
                         "ださい|ＶＩＡ移動"});
  ui->Space();
  Ended();
}

TEST_F(ViaMoveCmd, ALandOfAnotherNetShowsItsViaLayerAndFinishCancels) {
  ViaAt({20000, 0});
  ViaAt({60000, 0}, kOther);
  Start();
  Pick({20000, 0});
  To({60000, 0}, kTarget);  // refused: the request stays
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "VIAﾚｲﾔｰ L1 でネット番号の違うランドが接続|警　告");
  // At the target request this cancels only the move and returns to the pick. The second one below
  // ends the command.
  ui->Space();  // cancels the move
  Wait(DIN_REQ_POINT, kMove);
  EXPECT_EQ(LiveVias()[0].x, 20000);
  EXPECT_EQ(LiveVias()[0].status & kMarks, 0u);
  ui->Space();
  Ended();
}

// ---- signal to figure ----

struct SigToFig : ViaCmds {
  // The pointers lead into the stored pages, so fetch the list again after a command has run.
  std::vector<QNFigRec*> FigLines() {
    std::vector<QNFigRec*> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0))
      for (int32_t i = 0; i < p->cnt; ++i) out.push_back(&static_cast<QNFigRec*>(DAM_GetPageData(p))[i]);
    return out;
  }
};

TEST_F(SigToFig, EveryNetIsDroppedWithoutAQuestion) {
  ViaAt({20000, 0});
  Str({{0, 0}, {20000, 0}}, 1);
  ui->MenuRaw(40281);
  // Nothing is answered between the menu and the end, so a question or a point request would hold
  // the test up here.
  Ended();
  EXPECT_EQ(NetGrpFind(ctx, kNet), nullptr);
  EXPECT_FALSE(FigLines().empty()) << "the trace became a figure line";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SigToFig, WithoutNetsOnlyTheEditBitOfLinesFromSignalDataGoes) {
  // Takes the net groups away, so the command has only figure lines to work on.
  DDM_NetGroupInitial(ctx);
  DDMLBlock<2> list;
  list.head.count = 2;
  for (int i = 0; i < 2; ++i) {
    list.recs[i].level = 1;
    DdmlSetLine(&list.recs[i], 1, -1, -1, FmtXY{0, 0}, FmtXY{1000 * (i + 1), 0});
  }
  ASSERT_EQ(DDM_RegistQNFigList(ctx, &list.head), 1);
  std::vector<QNFigRec*> lines = FigLines();
  ASSERT_EQ(lines.size(), 2u);
  // The first line has both bits, 0x102000, and must come out as 0x100000. The second has 0x2000
  // alone and must keep it.
  lines[0]->status = 0x100000 | 0x2000;  // made from signal data, edited
  lines[1]->status = 0x2000;
  ui->MenuRaw(40281);
  Ended();
  lines = FigLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->status, 0x100000u);
  EXPECT_EQ(lines[1]->status, 0x2000u);
}

}  // namespace
