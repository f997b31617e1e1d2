// Line and via net change through the command thread: the two picks, the
// questions, the change into another net and the deletion of a short chain,
// and the ways back.
#include <gtest/gtest.h>

#include <cstring>

#include <array>
#include <string>

#include "core/base/heap/heap_internal.h"
#include "core/nets/sig_pages.h"
#include "editor/common/net_name_dialog.h"
#include "editor/routing/sig_edit_panels.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using route_commit_test::Points;
using tolva::test::MsgBoxScript;
constexpr int kFrom = 174, kTo = 175, kSure = 8;
constexpr int32_t kOther = 6;

// Net 5 along y = 0: S0 (0..10000), S1 (10000..30000), a via at 30000, S2
// (30000..40000), a rats line 40000..50000, S3 (50000..60000). Net 6 ("M")
// has a line at y = 20000.
struct NetChangeCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    SetLevel(4, 4, 14);
    NetGrpData* g = DDM_NetGrpCreate(ctx, kOther, "M", "", 0);
    ASSERT_NE(g, nullptr);
    g->ratsLevel = 4;
    g->ratsLineNo = 2;
    DDM_PCBInf_AddNetPage(ctx, g);
    via_board::ViaBoard::Line(kOther, 1, 0, 20000, 10000, 20000);
    Str({{0, 0}, {10000, 0}});
    Str({{10000, 0}, {20000, 0}, {30000, 0}});
    Via(kNet, 1, 30000, 0);
    Str({{30000, 0}, {40000, 0}});
    ::Rats r{};
    DDM_MakeFmtRats(ctx, 4, 1, 40000, 0, 50000, 0, 0, 0, &r);
    ASSERT_GT(DDM_RegistorRats(ctx, &r, kNet, "N", ""), 0);
    Str({{50000, 0}, {60000, 0}});
    MsgBoxScript::Clear();
    Reports();
  }
  void TearDown() override {
    NetNameDlg_SetRunner(nullptr);
    MsgBoxScript::AllowAll();
    RouteCmdFixture::TearDown();
  }
  void Start() {
    ui->MenuRaw(40461);
    Wait(DIN_REQ_POINT, kFrom);
  }
  void Pick(FmtXY p, int type, int prompt) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  // The net picker answers with the row named (none: cancel).
  int lists = 0;
  void Choose(std::string name) {
    NetNameDlg_SetRunner([this, name](NetNameList* list) {
      ++lists;
      if (name.empty() || !NetNameList_Has(*list, name.c_str())) return 0;
      std::strcpy(list->selected, name.c_str());
      return 1;
    });
  }
  // The live strings (points), vias and rats of a net.
  std::vector<Points> StringsOf(int32_t net) {
    std::vector<Points> out;
    NetGrpData* grp = NetGrpFind(ctx, net);
    for (int32_t i = 0; grp && i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString && !(s->status & kSigStsDeleted)) out.push_back(PointsOf(s));
    return out;
  }
  static std::vector<std::array<int64_t, 3>> Notices(const std::vector<TzmcReport>& r) {
    std::vector<std::array<int64_t, 3>> out;
    for (const TzmcReport& x : r)
      if (x.dataCode == 0xF00B0 || x.dataCode == 0xF00D0) out.push_back({x.dataCode, x.subMode, x.levelOrMode});
    return out;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : MsgBoxScript::Shown()) out.push_back(b.text);
    return out;
  }
};

TEST_F(NetChangeCmd, TheInnerPartMovesToTheChosenNetAndTheChainLeavesTheOldOne) {
  Start();
  Pick({5000, 0}, DIN_REQ_POINT, kTo);
  auto notices = Notices(Reports());
  ASSERT_GE(notices.size(), 3u);
  EXPECT_EQ(notices[1], (std::array<int64_t, 3>{0xF00D0, 1, kNet}));
  Pick({55000, 0}, DIN_REQ_CLICK, kSure);

  // The old net again: the note, and the question stays.
  Choose("N");
  MsgBoxScript::Expect("同じネット名です (5)\n");
  ui->Click(true);
  Wait(DIN_REQ_CLICK, kSure);
  // A "No" to the last question leaves it waiting as well.
  Choose("M");
  MsgBoxScript::Expect("現ネット名 N　新ネット名 M", plat::IDNO);
  ui->Click(true);
  Wait(DIN_REQ_CLICK, kSure);
  EXPECT_EQ(StringsOf(kOther).size(), 1u) << "nothing changed yet";

  MsgBoxScript::Expect("選択した信号線のネット名を変更します。", plat::IDYES);
  MsgBoxScript::Expect("変更しました。　　");
  ui->Click(true);
  Wait(DIN_REQ_POINT, kFrom);
  EXPECT_EQ(lists, 3);
  EXPECT_TRUE(StringsOf(kNet).empty()) << "the first and last lines are gone with the chain";
  EXPECT_TRUE(LiveVias(kNet).empty());
  EXPECT_EQ(LiveRats(kNet), 0);
  auto moved = StringsOf(kOther);
  ASSERT_EQ(moved.size(), 4u);
  EXPECT_EQ(moved[1], (Points{{20000, 0}, {10000, 0}}));
  EXPECT_EQ(moved[2], (Points{{30000, 0}, {20000, 0}}));
  EXPECT_EQ(moved[3], (Points{{40000, 0}, {30000, 0}}));
  const auto vias = LiveVias(kOther);
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].x, 30000);
  EXPECT_GE(vias[0].elementNo, 2000) << "a new element number";
  EXPECT_EQ(LiveRats(kOther), 1);
  ui->Space();
  Ended();
}

// The via the chain carries into net M sits on a generated row of defined via
// 1 with every pad unconnected; in M it meets M's lines on level 1, so its
// row is derived again: level 1 connected, the others not, and reported.
TEST_F(NetChangeCmd, TheMovedViaIsRenumberedForItsConnectionsInTheNewNet) {
  tables2_test::Put<int32_t>(defVias, 4, 1);  // defined vias in use
  const int32_t plain = Plain();
  NetGrpData* grp = NetGrpFind(ctx, kNet);
  for (int32_t i = 0; grp && i < grp->count; ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
      static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, 0))->viaNo = plain;
  ASSERT_EQ(LiveVias(kNet).at(0).viaNo, plain);
  Start();
  Pick({5000, 0}, DIN_REQ_POINT, kTo);
  Pick({55000, 0}, DIN_REQ_CLICK, kSure);
  Choose("M");
  MsgBoxScript::Expect("選択した信号線のネット名を変更します。", plat::IDYES);
  MsgBoxScript::Expect("変更しました。　　");
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kFrom);
  const auto vias = LiveVias(kOther);
  ASSERT_EQ(vias.size(), 1u);
  const int32_t row = vias[0].viaNo;
  EXPECT_NE(row, plain);
  EXPECT_EQ(Word(row, 1), Connected(1));
  EXPECT_EQ(Word(row, 2), Unconnected(2));
  EXPECT_EQ(Via(row)->defViaNo, 1);
  // The renumbering is announced with the via as it was before.
  bool reported = false;
  for (const TzmcReport& r : Reports()) {
    if (r.operation != kTzmcRegister || r.dataCode != kPageCodeDefViaTable || r.levelOrMode != kOther) continue;
    SigVia before{};
    ASSERT_EQ(r.payload.size(), sizeof before);
    std::memcpy(&before, r.payload.data(), sizeof before);
    reported |= before.viaNo == plain && before.x == 30000;
  }
  EXPECT_TRUE(reported);
  ui->Space();
  Ended();
}

TEST_F(NetChangeCmd, AShortChainCanOnlyBeDeletedAndAFeatureIsAskedAbout) {
  Start();
  Pick({5000, 0}, DIN_REQ_POINT, kTo);
  // S0 to S1's first segment: one inner segment.
  MsgBoxScript::Expect("選択したラインは3本以下の為、ラインすべて削除されます。", plat::IDNO);
  Pick({15000, 0}, DIN_REQ_POINT, kFrom);
  EXPECT_EQ(Notices(Reports()).back(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  const auto joined = StringsOf(kNet);  // S0 and S1 joined at the pick

  // A taper mark on the way asks first; "No" keeps everything.
  NetGrpData* grp = NetGrpFind(ctx, kNet);
  for (int32_t i = 0; i < grp->count; ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
      for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
        if (s->kind == kSigKindString && !(s->status & kSigStsDeleted) && SigStringPoint(s, 0)->x == 0)
          SigStringPoint(s, 1)->furtherMarks |= kSigPtTaperOnStartingSeg;
  Pick({5000, 0}, DIN_REQ_POINT, kTo);
  MsgBoxScript::Expect("ネット名変更を実行すると、これらはすべて削除または解除されます。", plat::IDNO);
  Pick({15000, 0}, DIN_REQ_POINT, kFrom);
  EXPECT_EQ(StringsOf(kNet), joined);

  // Both "Yes": the short chain goes.
  Pick({5000, 0}, DIN_REQ_POINT, kTo);
  MsgBoxScript::Expect("ＡＣテーパー", plat::IDYES);
  MsgBoxScript::Expect("削除してよろしいですか？", plat::IDYES);
  Pick({15000, 0}, DIN_REQ_POINT, kFrom);
  const auto left = StringsOf(kNet);
  ASSERT_FALSE(left.empty());
  for (const Points& p : left)
    for (const auto& xy : p) EXPECT_GE(xy.first, 20000) << "only the part past the chain stays";
  EXPECT_EQ(LiveVias(kNet).size(), 1u);
  EXPECT_EQ(LiveRats(kNet), 1);
  ui->Space();
  Ended();
}

TEST_F(NetChangeCmd, ASecondPickOnAnotherNetBeepsAndBackFreesTheFirstPick) {
  Start();
  // The first round may leave the design's lasting caches behind; later
  // rounds must leave nothing.
  long before = 0;
  for (int round = 0; round < 4; ++round) {
    if (round == 1) before = MemTestLiveBlocks();
    Pick({5000, 0}, DIN_REQ_POINT, kTo);
    const size_t beeps = Beeps().size();
    Pick({5000, 20000}, DIN_REQ_POINT, kTo);
    EXPECT_EQ(Beeps().size(), beeps + 1);
    ui->Back();
    Wait(DIN_REQ_POINT, kFrom);
    EXPECT_EQ(Notices(Reports()).back(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  }
  EXPECT_EQ(MemTestLiveBlocks(), before) << "every pick given back is freed";
  // Nothing under the point: a beep, and the first pick still waits.
  const size_t beeps = Beeps().size();
  Pick({5000, 40000}, DIN_REQ_POINT, kFrom);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  // "N" at the question gives the chain back; the close is refused there.
  Pick({5000, 0}, DIN_REQ_POINT, kTo);
  Pick({55000, 0}, DIN_REQ_CLICK, kSure);
  const auto kept = StringsOf(kNet);
  ui->Answer(DIN_ANS_CLOSE, 0, nullptr);
  Wait(DIN_REQ_CLICK, kSure);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kFrom);
  EXPECT_EQ(StringsOf(kNet), kept);
  ui->Back();
  Ended();
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
