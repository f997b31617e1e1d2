// Signal copy through the command thread: a chain between two pins of net 5
// copied to pins of net 6 by a pin-to-pin offset, several times; the undo
// of the last copy; the box catch with its refusals and its rounding of the
// offset; the figure-line copy that keeps the previous copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "core/concurrent/member_sync_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/editops/sig_copy_build.h"
#include "editor/routing/sig_copy_panel.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/editor/routing/sig_copy_pins.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::Points;
constexpr int kPromptSource = 130, kPromptLine = 13, kPromptBase = 131, kPromptTarget = 132, kPromptTwoPoints = 36,
              kPromptBack = 24;
constexpr int32_t kTargetNet = 6;

struct SigCopyCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
    TZMC_TestSetMemberList(2);
    // Net 5: pins at (0, 0) and (10000, 20000) joined by a three-segment
    // string.
    NetPin({0, 0});
    NetPin({10000, 20000});
    Str({{0, 0}, {0, 10000}, {10000, 10000}, {10000, 20000}});
    Reports();
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);  // the default: one member, this one
    RouteCmdFixture::TearDown();
    tolva::test::MsgBoxScript::Clear();
  }
  void NetPin(FmtXY at, int32_t net = route_commit_test::kNet) {
    Net(net);
    ASSERT_TRUE(sig_copy_pins::NetPin(ctx, at, net, 1));
  }
  void Panel(int32_t count, int32_t subMode, int32_t copyMode) {
    PanelRecord* r = PANEL_Record(main.get(), kSigCopyPanelNo);
    ASSERT_NE(r, nullptr);
    r->words[0] = count, r->words[1] = subMode, r->words[2] = copyMode;
  }
  // Target pins of net 6 at the source pins moved by k * (dx, dy).
  void Targets(FmtXY d, int n) {
    for (int k = 1; k <= n; ++k) {
      NetPin({k * d.x, k * d.y}, kTargetNet);
      NetPin({10000 + k * d.x, 20000 + k * d.y}, kTargetNet);
    }
  }
  // The live strings of a net, as their points.
  std::set<Points> LiveOf(int32_t net) {
    std::set<Points> out;
    NetGrpData* grp = NetGrpFind(ctx, net);
    for (int32_t i = 0; grp && i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString && !(s->status & kSigStsDeleted)) out.insert(PointsOf(s));
    return out;
  }
  // The source's three segments moved by (dx, dy), as two-point strings.
  static std::set<Points> CopyAt(FmtXY d) {
    const Points p = {{0, 0}, {0, 10000}, {10000, 10000}, {10000, 20000}};
    std::set<Points> out;
    for (size_t i = 0; i + 1 < p.size(); ++i)
      out.insert({{p[i].first + d.x, p[i].second + d.y}, {p[i + 1].first + d.x, p[i + 1].second + d.y}});
    return out;
  }
  static std::set<Points> Union(std::initializer_list<std::set<Points>> sets) {
    std::set<Points> out;
    for (const auto& s : sets) out.insert(s.begin(), s.end());
    return out;
  }
  // The live figure lines: their first points and status words.
  std::set<std::pair<Points, uint32_t>> FigureLines() {
    std::set<std::pair<Points, uint32_t>> out;
    ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void* data) {
      if (h->dataCode != kPageCodeFigLinePage) return;
      ForEachLive<QNFigRec>(h, 0x80000000u, [&](const QNFigRec& r) {
        out.insert({{{r.u.ends.x1, r.u.ends.y1}, {r.u.ends.x2, r.u.ends.y2}}, r.status});
      });
      (void)data;
    });
    return out;
  }
  static std::set<std::pair<Points, uint32_t>> Figures(const std::set<Points>& lines, uint32_t status) {
    std::set<std::pair<Points, uint32_t>> out;
    for (const Points& p : lines) out.insert({p, status});
    return out;
  }
  template <typename T>
  static std::set<T> Union2(std::set<T> a, const std::set<T>& b) {
    a.insert(b.begin(), b.end());
    return a;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const tolva::test::PortCall& b : ui->Calls(tolva::test::PortCall::kViewMessageBox)) out.push_back(b.text);
    return out;
  }
  void Start() {
    ui->MenuRaw(40375);
    Wait(DIN_REQ_POINT, kPromptSource);
  }
  // The chain from the first segment to the last one picked.
  void PickChain() {
    ui->Points({{0, 5000}});
    Wait(DIN_REQ_POINT, kPromptLine);
    ui->Points({{10000, 15000}});
    Wait(DIN_REQ_POINT, kPromptBase);
  }
  void CopyTo(FmtXY target) {
    ui->Points({{0, 0}});
    Wait(DIN_REQ_POINT, kPromptTarget);
    ui->Points({{target.x, target.y}});
    Wait(DIN_REQ_POINT, kPromptBase);
  }
};

TEST_F(SigCopyCmd, ThreeCopiesGoToOneTwoAndThreeTimesThePinOffsetAndBackTakesTheLastOut) {
  Panel(3, kSigCopyByChain, 0);
  Targets({30000, 0}, 3);
  Start();
  PickChain();
  CopyTo({30000, 0});
  EXPECT_TRUE(Boxes().empty()) << "no refusal";
  EXPECT_EQ(LiveOf(kTargetNet), Union({CopyAt({30000, 0}), CopyAt({60000, 0}), CopyAt({90000, 0})}));
  EXPECT_EQ(LiveOf(route_commit_test::kNet).size(), 1u) << "the source stays";
  // New records with new element numbers, reported.
  std::set<int32_t> elements;
  for (const TzmcReport& r : Reports())
    if (r.operation == kTzmcRegister && r.dataCode == kPageCodeSigString) elements.insert(r.elementNo);
  EXPECT_EQ(elements.size(), 9u);
  EXPECT_TRUE(std::all_of(elements.begin(), elements.end(), [](int32_t e) { return e > 2000; }));

  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused during the question";
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptBase);
  EXPECT_TRUE(LiveOf(kTargetNet).empty());

  // A new copy, kept by "N"; a second back without a copy gives the source up.
  Panel(1, kSigCopyByChain, 0);
  CopyTo({30000, 0});
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPromptBase);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptSource);
  EXPECT_EQ(LiveOf(kTargetNet), CopyAt({30000, 0}));
  ui->Back();
  Ended();
  for (const SigStringData* s : Live()) EXPECT_EQ(SigStringPoint(s, 0)->marks & 0x6, 0) << "source marks off";
}

// Figure-line copies by two free points: a new copy keeps the previous one,
// so the undo takes only the latest, and the end keeps what is left.
TEST_F(SigCopyCmd, FigureCopiesKeepThePreviousOneAndTheUndoTakesTheLatest) {
  Panel(1, kSigCopyByChain, kSigCopyAsFigure);
  Start();
  ui->Points({{0, 5000}});
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Points({{10000, 15000}});
  Wait(DIN_REQ_FROM_TO, kPromptTwoPoints);
  ui->Points({{0, 0}, {30000, 0}});
  Wait(DIN_REQ_FROM_TO, kPromptTwoPoints);
  EXPECT_EQ(FigureLines(), Figures(CopyAt({30000, 0}), kSigCopyFigureMark));
  ui->Points({{0, 0}, {60000, 0}});
  Wait(DIN_REQ_FROM_TO, kPromptTwoPoints);
  EXPECT_EQ(FigureLines(), Union2(Figures(CopyAt({30000, 0}), 0), Figures(CopyAt({60000, 0}), kSigCopyFigureMark)));
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  ui->Click(true);
  Wait(DIN_REQ_FROM_TO, kPromptTwoPoints);
  EXPECT_EQ(FigureLines(), Figures(CopyAt({30000, 0}), 0));
  ui->Points({{0, 0}, {90000, 0}});
  Wait(DIN_REQ_FROM_TO, kPromptTwoPoints);
  ui->Space();  // gives the source up and keeps the copy
  Wait(DIN_REQ_POINT, kPromptSource);
  ui->Space();
  Ended();
  EXPECT_EQ(FigureLines(), Union2(Figures(CopyAt({30000, 0}), 0), Figures(CopyAt({90000, 0}), 0)));
  EXPECT_TRUE(LiveOf(kTargetNet).empty());
}

TEST_F(SigCopyCmd, APolygonAroundTheSourceCopiesIt) {
  Panel(1, kSigCopyByPolygon, 0);
  Targets({30000, 0}, 1);
  Start();
  ui->Points({{-5000, -5000}});
  Wait(DIN_REQ_POINT, kPromptSource);
  ui->Points({{15000, -5000}});
  Wait(DIN_REQ_POINT, kPromptSource);
  ui->Points({{15000, 25000}});
  Wait(DIN_REQ_POINT, kPromptSource);
  ui->Points({{-5000, 25000}});
  Wait(DIN_REQ_POINT, kPromptSource);
  ui->Space();  // closes the polygon
  Wait(DIN_REQ_POINT, kPromptBase);
  CopyTo({30000, 0});
  EXPECT_EQ(LiveOf(kTargetNet), CopyAt({30000, 0}));
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptSource);
  ui->Back();
  Ended();
}

TEST_F(SigCopyCmd, APickThatIsNoPinBeepsAndWaits) {
  Panel(1, kSigCopyByChain, 0);
  Start();
  PickChain();
  const size_t beeps = Beeps().size();
  ui->Points({{5000, 10000}});  // on the line, no pin
  Wait(DIN_REQ_POINT, kPromptBase);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  ui->Space();  // gives the source up
  Wait(DIN_REQ_POINT, kPromptSource);
  ui->Space();
  Ended();
}

TEST_F(SigCopyCmd, TheBoxRoundsSmallOffsetComponentsToNothing) {
  Panel(1, kSigCopyByBox, 0);
  NetPin({30002, -2}, kTargetNet);  // the target pins, almost in line
  NetPin({40002, 19998}, kTargetNet);
  ui->MenuRaw(40375);
  Wait(DIN_REQ_BOX, kPromptSource);
  ui->Box({-5000, -5000}, {15000, 25000});
  Wait(DIN_REQ_POINT, kPromptBase);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptTarget);
  ui->Points({{30002, -2}});
  Wait(DIN_REQ_POINT, kPromptBase);
  EXPECT_EQ(LiveOf(kTargetNet), CopyAt({30002, 0})) << "-2 in y copies straight";
  ui->Space();
  Wait(DIN_REQ_BOX, kPromptSource);
  ui->Back();
  Ended();
}

TEST_F(SigCopyCmd, ABoxSourceAtNoPinIsRefusedWithItsMessages) {
  Panel(1, kSigCopyByBox, 0);
  Str({{50000, 40000}, {60000, 40000}});  // no pin at either end
  ui->MenuRaw(40375);
  Wait(DIN_REQ_BOX, kPromptSource);
  ui->Box({45000, 35000}, {65000, 45000});
  Wait(DIN_REQ_BOX, kPromptSource);
  const auto boxes = Boxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[boxes.size() - 2], "複写元のラインがピンに接続されていません。");
  EXPECT_EQ(boxes.back(), "複写処理は行われません");
  ui->Back();
  Ended();
}

}  // namespace
