// Pair routing through the command thread: two rats lines of nets 5 and 6
// whose start pins lie 0.4 mm apart, routed along a guide path with line
// width 0.2 mm and pair clearance 0.2 mm; the commit, the hold line of a
// trace that stops short, the steps back, the refusals that must leave both
// traces as they were, and the keys.
#include <gtest/gtest.h>

#include <array>

#include "core/base/rubber/rubber_steps.h"
#include "core/editops/sig_place_buffer.h"
#include "core/nets/sig_string.h"
#include "core/tables/work_list.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;
constexpr int kIdle = 157, kSecond = 158, kRoute = 12;
constexpr int32_t kNetA = 5, kNetB = 6, kMm = 100000;
constexpr FmtXY kS1{-20000, 0}, kS2{20000, 0};

using Points = std::vector<std::array<int32_t, 2>>;

struct PairRouteCmd : tolva::test::RouteCmdFixture {
  FmtXY f1{}, f2{};

  void SetUp() override {
    RouteCmdFixture::SetUp();
    SetAperture(9, 20000, 20000);  // line row 1: 0.2 mm
    tolva::test::SetLineAperture(ctx, 1, 9);
    ASSERT_EQ(TLL_Get_ZLinWidth(DDM_Open_LineLineTable(ctx), 1), 20000);
    SigStore(Settings().pairClearance, 20000);
  }
  void Board(FmtXY far1, FmtXY far2) {
    f1 = far1, f2 = far2;
    PinPair(kS1, f1, kNetA);
    PinPair(kS2, f2, kNetB);
  }
  // A point on the rats line from s to f, near s.
  static tolva::test::ViewPoint Near(FmtXY s, FmtXY f) { return {s.x + (f.x - s.x) / 10, s.y + (f.y - s.y) / 10}; }
  void Start() {
    ui->MenuRaw(40448);
    Wait(DIN_REQ_POINT, kIdle);
  }
  void Picks() {
    ui->Points({Near(kS1, f1)});
    Wait(DIN_REQ_POINT_LOCK, kSecond);
    ui->Points({Near(kS2, f2)});
    Wait(DIN_REQ_POINT_BASE, kRoute);
  }
  void Guide(FmtXY p, int type = DIN_REQ_POINT_BASE, int prompt = kRoute) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  FmtXY Base() { return {DIN_TopRequest()->baseX, DIN_TopRequest()->baseY}; }
  // The points of the net's live strings, string by string.
  std::vector<Points> Strings(int32_t net) {
    std::vector<Points> out;
    for (SigStringData* s : route_board::NetStrings(ctx, NetGrpFind(ctx, net))) {
      if (s->status & kSigStsDeleted) continue;
      Points p;
      for (int32_t i = 0; i < s->used; ++i) p.push_back({SigStringPoint(s, i)->x, SigStringPoint(s, i)->y});
      out.push_back(p);
    }
    return out;
  }
  std::vector<int32_t> Elements(int32_t net) {
    std::vector<int32_t> out;
    for (SigStringData* s : route_board::NetStrings(ctx, NetGrpFind(ctx, net)))
      if (!(s->status & kSigStsDeleted)) out.push_back(s->elementNo);
    return out;
  }
  // What the routing and hold buffers in the work list hold: per buffer its
  // items' type, net and two points, the buffers in slot order (empty ones
  // left out).
  using Item = std::array<int32_t, 6>;
  std::vector<std::vector<Item>> Traces() {
    std::vector<std::vector<Item>> out;
    for (int32_t k = 1; k <= WRK_GetCount(ctx); ++k) {
      const auto* b = static_cast<const SigPlaceTmp*>(WRK_GetData(ctx, k));
      if (!b || b->count < 1) continue;
      std::vector<Item> items;
      for (int32_t i = 0; i < b->count; ++i) {
        const SigPlaceTmpItem& it = SigPlaceTmpItems(b)[i];
        items.push_back({it.type, it.net, it.u.line.x1, it.u.line.y1, it.u.line.x2, it.u.line.y2});
      }
      out.push_back(items);
    }
    return out;
  }
  static std::vector<std::array<int64_t, 3>> Notices(const std::vector<TzmcReport>& r) {
    std::vector<std::array<int64_t, 3>> out;
    for (const TzmcReport& x : r)
      if (x.dataCode == 0xF00D0) out.push_back({x.dataCode, x.subMode, x.levelOrMode});
    return out;
  }
  bool Shown(const char* utf8) {
    for (const std::string& t : StripTexts())
      if (t.find(utf8) != std::string::npos) return true;
    return false;
  }
};

// North 3 mm, a right-angle turn east, on to both far ends: the traces run
// 0.4 mm apart, each on its side, and the next pick commits them.
TEST_F(PairRouteCmd, ARoutedPairIsCommittedByTheNextPick) {
  Board({10 * kMm, 320000}, {10 * kMm, 280000});
  Start();
  ui->Points({Near(kS1, f1)});
  Wait(DIN_REQ_POINT_LOCK, kSecond);
  EXPECT_EQ(ui->CloseCurrent(false), 0) << "refused while the second net is asked for";
  ui->Points({Near(kS2, f2)});
  Wait(DIN_REQ_POINT_BASE, kRoute);
  const auto taken = Notices(Reports());
  EXPECT_EQ(taken, (std::vector<std::array<int64_t, 3>>{{0xF00D0, 1, kNetA}, {0xF00D0, 1, kNetB}}));
  Guide({0, 300000});
  Guide({5 * kMm, 300000});
  EXPECT_EQ(Base().x, 5 * kMm);
  EXPECT_EQ(ui->CloseCurrent(false), 0) << "refused while routing";
  Guide({10 * kMm, 300000}, DIN_REQ_POINT, kIdle);  // both far ends reached: pending
  EXPECT_EQ(LiveRats(kNetA), 1) << "pending until committed";
  Reports();
  ui->Points({{90000000, 0}});  // commits even on nothing
  Wait(DIN_REQ_POINT, kIdle);
  EXPECT_EQ(LiveRats(kNetA), 0);
  EXPECT_EQ(LiveRats(kNetB), 0);
  EXPECT_EQ(Strings(kNetA), (std::vector<Points>{{{-20000, 0}, {-20000, 320000}, {5 * kMm, 320000}, {10 * kMm, 320000}}}));
  EXPECT_EQ(Strings(kNetB), (std::vector<Points>{{{20000, 0}, {20000, 280000}, {5 * kMm, 280000}, {10 * kMm, 280000}}}));
  for (int32_t net : {kNetA, kNetB})
    for (int32_t e : Elements(net)) EXPECT_GE(e, 2000);
  const auto reports = Reports();
  bool registered = false;
  for (const TzmcReport& r : reports) registered = registered || r.dataCode == kPageCodeSigString;
  EXPECT_TRUE(registered);
  const auto released = Notices(reports);
  EXPECT_EQ(released, (std::vector<std::array<int64_t, 3>>{{0xF00D0, 0, kNetA}, {0xF00D0, 0, kNetB}}));
  ui->Back();
  Ended();
}

// The first trace reaches its far end, the second misses it: the second
// keeps the rest of its connection as a hold line, and the commit leaves
// that rest as a rats line.
TEST_F(PairRouteCmd, OneFarEndReachedLeavesAHoldLine) {
  Board({10 * kMm, 320000}, {12 * kMm, 280000});
  Start();
  Picks();
  Guide({0, 300000});
  Guide({5 * kMm, 300000});
  Guide({10 * kMm, 300000}, DIN_REQ_POINT, kIdle);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1) << "agreed while a pair is pending";
  EXPECT_EQ(FUNC_StackDepth(), 1) << "ended with the commit";
  EXPECT_EQ(LiveRats(kNetA), 0);
  EXPECT_EQ(LiveRats(kNetB), 1) << "the rest of the second connection";
  EXPECT_EQ(Strings(kNetB), (std::vector<Points>{{{20000, 0}, {20000, 280000}, {5 * kMm, 280000}, {10 * kMm, 280000}}}));
}

// Back on the pending pair removes the hold line and the last step of both;
// finish completes both to their far ends; finish again commits and ends.
TEST_F(PairRouteCmd, BackAtThePendingPairReturnsToRouting) {
  Board({10 * kMm, 320000}, {12 * kMm, 280000});
  Start();
  Picks();
  Guide({0, 300000});
  Guide({5 * kMm, 300000});
  const auto before = Traces();
  Guide({10 * kMm, 300000}, DIN_REQ_POINT, kIdle);
  EXPECT_EQ(Traces().size(), 3u) << "two traces and a hold line";
  ui->Back();
  Wait(DIN_REQ_POINT_BASE, kRoute);
  EXPECT_EQ(Traces(), before);
  EXPECT_EQ(Base().x, 5 * kMm);
  EXPECT_EQ(Base().y, 300000);
  ui->Space();  // "RES" clear: both straight on to their far ends
  Wait(DIN_REQ_POINT, kIdle);
  ui->Space();  // commits and ends
  Ended();
  EXPECT_EQ(LiveRats(kNetA), 0);
  EXPECT_EQ(LiveRats(kNetB), 0);
  EXPECT_EQ(Strings(kNetA), (std::vector<Points>{{{-20000, 0}, {-20000, 320000}, {5 * kMm, 320000}, {10 * kMm, 320000}}}));
  EXPECT_EQ(Strings(kNetB), (std::vector<Points>{{{20000, 0}, {20000, 280000}, {5 * kMm, 280000}, {12 * kMm, 280000}}}));
}

// With "RES" finish holds (both traces keep the rest of their connections
// as hold lines) and the hold button completes; back drops the hold lines
// and keeps the routed segments.
TEST_F(PairRouteCmd, WithResFinishHoldsAndTheButtonCompletes) {
  SigStore(Settings().routeMode, 1);
  Board({10 * kMm, 320000}, {10 * kMm, 280000});
  Start();
  Picks();
  Guide({0, 300000});
  Guide({5 * kMm, 300000});
  const auto routed = Traces();
  ui->Space();
  Wait(DIN_REQ_POINT, kIdle);
  const auto held = Traces();
  ASSERT_EQ(held.size(), 4u);
  EXPECT_EQ(held[2], (std::vector<Item>{{kPlaceItemRats, -1, 5 * kMm, 320000, 10 * kMm, 320000}}));
  EXPECT_EQ(held[3], (std::vector<Item>{{kPlaceItemRats, -1, 5 * kMm, 280000, 10 * kMm, 280000}}));
  ui->Back();
  Wait(DIN_REQ_POINT_BASE, kRoute);
  EXPECT_EQ(Traces(), routed);
  ui->Answer(DIN_ANS_PANEL, kRouteHoldButton, nullptr);
  Wait(DIN_REQ_POINT, kIdle);
  ui->Space();
  Ended();
  EXPECT_EQ(LiveRats(kNetA), 0);
  EXPECT_EQ(LiveRats(kNetB), 0);
  EXPECT_EQ(Strings(kNetB), (std::vector<Points>{{{20000, 0}, {20000, 280000}, {5 * kMm, 280000}, {10 * kMm, 280000}}}));
}

// The bands: thin to the first far end at the second pick; at routing four
// lines to the last points and far ends of both traces, widened by the
// wide-rubber setting when the panel answers it.
TEST_F(PairRouteCmd, TheRubberBandsFollowTheTracesAndTheWideSetting) {
  Board({10 * kMm, 320000}, {10 * kMm, 280000});
  SigStore(Settings().rubberClr, 1);
  SigStore(Settings().rubberClrMm, 0.1);
  Start();
  ui->Points({Near(kS1, f1)});
  Wait(DIN_REQ_POINT_LOCK, kSecond);
  auto steps = [](const RubberList* r) {
    std::vector<std::array<int32_t, 3>> out;
    for (int32_t i = 0; r && i < r->stepCount; ++i)
      out.push_back({RubberListSteps(r)[i].kind, RubberListSteps(r)[i].x, RubberListSteps(r)[i].y});
    return out;
  };
  const RubberList* band = DIN_TopRequest()->rubber;
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->halfWidth, 0) << "always thin";
  EXPECT_EQ(steps(band), (std::vector<std::array<int32_t, 3>>{{RUBBER_REL_LINE, 0, 0}, {RUBBER_LINE, f1.x, f1.y}}));
  ui->Points({Near(kS2, f2)});
  Wait(DIN_REQ_POINT_BASE, kRoute);
  Guide({0, 300000});
  band = DIN_TopRequest()->rubber;
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->halfWidth, 10000 + 10000) << "half the line and the clearance";
  EXPECT_EQ(steps(band), (std::vector<std::array<int32_t, 3>>{{RUBBER_REL_MOVE, 0, 0},
                                                               {RUBBER_LINE, -20000, 300000},
                                                               {RUBBER_REL_MOVE, 0, 0},
                                                               {RUBBER_LINE, f1.x, f1.y},
                                                               {RUBBER_REL_MOVE, 0, 0},
                                                               {RUBBER_LINE, 20000, 300000},
                                                               {RUBBER_REL_MOVE, 0, 0},
                                                               {RUBBER_LINE, f2.x, f2.y}}));
  SigStore(Settings().rubberClr, 0);
  ui->Answer(DIN_ANS_PANEL, kRouteClearanceOn, nullptr);
  Wait(DIN_REQ_POINT_BASE, kRoute);
  EXPECT_EQ(DIN_TopRequest()->rubber->halfWidth, 0);
  ui->Back();
  Wait(DIN_REQ_POINT_BASE, kRoute);
  ui->Back();
  Wait(DIN_REQ_POINT, kIdle);
  ui->Back();
  Ended();
}

// A second segment refused by another net's pin leaves both traces exactly
// as before the click, the first trace's moved corner included.
TEST_F(PairRouteCmd, ARefusedSecondSegmentLeavesBothTracesAsTheyWere) {
  Board({10 * kMm, 320000}, {10 * kMm, 280000});
  Pin({714142, 485858}, 7);  // where the second trace's point of the next click falls
  Start();
  Picks();
  Guide({0, 300000});
  Guide({5 * kMm, 300000});
  const auto before = Traces();
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].size(), 2u);
  const size_t beeps = Beeps().size();
  Guide({7 * kMm, 5 * kMm});  // north-east: would move both corners at x = 5 mm
  EXPECT_EQ(Beeps().size(), beeps + 1);
  EXPECT_EQ(Traces(), before);
  EXPECT_EQ(Base().x, 5 * kMm) << "routing goes on from the same point";
  ui->Space();
  Wait(DIN_REQ_POINT, kIdle);
  ui->Space();
  Ended();
  EXPECT_EQ(Strings(kNetA), (std::vector<Points>{{{-20000, 0}, {-20000, 320000}, {5 * kMm, 320000}, {10 * kMm, 320000}}}));
  EXPECT_EQ(Strings(kNetB), (std::vector<Points>{{{20000, 0}, {20000, 280000}, {5 * kMm, 280000}, {10 * kMm, 280000}}}));
}

// -41 for the second trace (its start touches nothing of its net): the
// message, and the first trace's segment is taken back too.
TEST_F(PairRouteCmd, AMinus41RefusalShowsItsMessage) {
  f1 = {10 * kMm, 320000}, f2 = {10 * kMm, 280000};
  PinPair(kS1, f1, kNetA);
  Rats(kS2, f2, kNetB);  // no pins: nothing for the second trace to start on
  Start();
  Picks();
  Guide({0, 300000});
  EXPECT_TRUE(Shown("接続が切れます。配線レベルを確認してください"));
  const auto before = Traces();
  EXPECT_TRUE(before.empty());
  stripDc.Clear();
  ui->Space();  // completing is refused the same way: routing stays open
  Wait(DIN_REQ_POINT_BASE, kRoute);
  EXPECT_TRUE(Shown("接続が切れます。配線レベルを確認してください"));
  EXPECT_EQ(Traces(), before) << "the first trace's final segment taken back";
  ui->Back();  // nothing routed: both picks given up
  Wait(DIN_REQ_POINT, kIdle);
  ui->Back();
  Ended();
  EXPECT_TRUE(Strings(kNetA).empty());
  EXPECT_EQ(LiveRats(kNetA), 1);
}

// Back steps: one guide point off both traces, then to the picks.
TEST_F(PairRouteCmd, BackTakesStepsOffBothTracesAndGivesTheNetsUp) {
  Board({10 * kMm, 320000}, {10 * kMm, 280000});
  Start();
  Picks();
  Guide({0, 300000});
  Guide({5 * kMm, 300000});
  ui->Back();
  Wait(DIN_REQ_POINT_BASE, kRoute);
  EXPECT_EQ(Base().x, 0);
  EXPECT_EQ(Base().y, 300000);
  ui->Back();
  Wait(DIN_REQ_POINT_BASE, kRoute);
  Reports();
  ui->Back();  // nothing routed: both nets given up
  Wait(DIN_REQ_POINT, kIdle);
  EXPECT_EQ(Notices(Reports()),
            (std::vector<std::array<int64_t, 3>>{{0xF00D0, 0, kNetA}, {0xF00D0, 0, kNetB}}));
  ui->Back();
  Ended();
  EXPECT_EQ(LiveRats(kNetA), 1);
  EXPECT_TRUE(Strings(kNetA).empty());
  EXPECT_TRUE(Strings(kNetB).empty());
}

// Guide points the command refuses: on the current point, on a start or far
// end, and any point while the offset distance is zero. A zero line width
// is warned of at the start and asked about at the clicks until declined.
TEST_F(PairRouteCmd, RefusedGuidePointsAndTheZeroWidthWarning) {
  Board({10 * kMm, 320000}, {10 * kMm, 280000});
  SetAperture(9, 0, 0);  // line row 1 without width
  ASSERT_EQ(TLL_Get_ZLinWidth(DDM_Open_LineLineTable(ctx), 1), 0);
  SigStore(Settings().pairClearance, 0);
  tolva::test::MsgBoxScript::Clear();
  tolva::test::MsgBoxScript::Expect("サイズゼロのラインが指定されています");
  tolva::test::MsgBoxScript::Expect("ワーニング表示を続けますか", plat::IDNO);
  Start();
  Picks();
  size_t beeps = Beeps().size();
  Guide({0, 300000});  // zero offset
  EXPECT_EQ(Beeps().size(), ++beeps);
  SigStore(Settings().pairClearance, 40000);
  Guide(kS2);
  EXPECT_EQ(Beeps().size(), ++beeps);
  Guide(f1);
  EXPECT_EQ(Beeps().size(), ++beeps);
  Guide({0, 300000});  // taken, and the declined question stays away
  EXPECT_EQ(Beeps().size(), beeps);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "警　告");
  EXPECT_EQ(boxes[1].text, "サイズゼロのラインが指定されています\nワーニング表示を続けますか？");
  ui->Back();
  Wait(DIN_REQ_POINT_BASE, kRoute);
  ui->Back();
  Wait(DIN_REQ_POINT, kIdle);
  ui->Back();
  Ended();
  EXPECT_TRUE(Strings(kNetA).empty());
}

// Back at the second pick gives the first up; "X" at the second pick picks
// at the first connection's start (a second rats line of net 5 starts
// there).
TEST_F(PairRouteCmd, XPicksAtTheFirstStart) {
  Board({10 * kMm, 320000}, {10 * kMm, 280000});
  Rats(kS1, {-10 * kMm, 0}, kNetA);
  Start();
  ui->Points({Near(kS1, f1)});
  Wait(DIN_REQ_POINT_LOCK, kSecond);
  Reports();
  ui->Back();  // the first pick given up
  Wait(DIN_REQ_POINT, kIdle);
  EXPECT_EQ(Notices(Reports()), (std::vector<std::array<int64_t, 3>>{{0xF00D0, 0, kNetA}}));
  ui->Points({Near(kS1, f1)});
  Wait(DIN_REQ_POINT_LOCK, kSecond);
  ui->Answer(DIN_ANS_CHAR, 'X', nullptr);
  Wait(DIN_REQ_POINT_BASE, kRoute);
  ui->Back();
  Wait(DIN_REQ_POINT, kIdle);
  ui->Back();
  Ended();
}

}  // namespace
