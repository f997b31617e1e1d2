// The single part move in the running program on the sample board's J1 (a
// trace at its last pin, rats at the others), step by step: what it reports
// to the other members, how it marks the part, and that the view shows the
// design after each step: the pick and the back that lets it go, the pick
// and the move, the take back, the next pick after a move and the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_panels.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "tests/program/part_report_steps.h"
#include "tests/program/program_harness.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
const sample_board::Part& kJ1 = sample_board::kParts[2];

SymbolRec* J1() { return PartNamed("J1"); }

struct PartMoveSteps : SamplePartSteps {
  void SetUp() override {
    Open("J1", OtherElements::kNumbered);
    const FmtXY pad = sample_board::PinPosition(kJ1, 1);
    at = ed().Pixel(pad.x, pad.y);
    to = ed().Pixel(kJ1.x + 7 * kMm, kJ1.y + 5 * kMm);
  }
  void ShowsDesign(int line, QPoint cross) {
    SCOPED_TRACE(line);
    EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
    ExpectViewShowsDesign(ed(), cross);
  }
};

using ProgramPartMoveReports = PartMoveSteps;

// What J1's steps tell. Notices: f00b0 the access warning reset around net
// claims, f00d0 a net claimed (sub-mode 1) or let go (0) with the net in
// the mode, f00e0 the move under way (1) or over (0), code 0 the redraw
// request; 64090 the part's own record.
//
// The pick: the part held (mode 0), its rats' nets (2, 1, 5) and its
// trace's (4) claimed, the move under way.
const std::vector<std::string> kPick = {
      "3:f00b0:0/0:0", "4:64090:0/0:P", "3:f00b0:0/0:0", "3:f00d0:1/2:0", "3:f00d0:1/1:0", "3:f00d0:1/5:0",
      "3:f00b0:0/0:0", "3:f00b0:0/0:0", "3:f00d0:1/4:0", "3:f00b0:0/0:0", "3:f00b0:0/0:0", "3:f00e0:1/0:0"};
// Back before the move: the claims and the part let go, the redraw request,
// the move over.
const std::vector<std::string> kBack = {
      "3:f00d0:0/2:0", "3:f00d0:0/1:0", "3:f00d0:0/5:0", "3:f00d0:0/4:0", "5:64090:0/0:P", "3:0:0/0:0",
      "3:f00e0:0/0:0"};
// The move: the trace's and the rats' nets and the part held with the
// selected flag, the part's records as the core moves them, the part held
// without the flag, the short trace piece rebuilt, the nets held without the
// flag, the redraw request; the holds stay.
const std::vector<std::string> kMove = {
      "3:f00b0:0/0:0", "3:f00d0:1/4:0", "3:f00b0:0/0:0", "3:f00b0:0/0:0", "3:f00d0:1/2:0", "3:f00d0:1/1:0",
      "3:f00d0:1/5:0", "3:f00b0:0/0:0", "4:64090:0/1:P", "3:64090:0/0:P", "3:64090:1/0:P", "3:a5000:0/0:52",
      "3:a5000:0/0:53", "3:a5000:0/0:54", "3:a5000:0/0:55", "3:740a0:0/0:56", "3:740a0:0/0:57",
      "3:740a0:0/0:58", "3:740a0:0/0:59", "3:a5020:0/1:4", "3:a5020:0/1:3", "3:a5020:0/1:20",
      "3:a5030:1/3:14", "4:64090:0/0:P", "2:a5030:0/0:14", "1:a5030:1/4:0", "3:f00b0:0/0:0", "3:f00d0:1/4:0",
      "3:f00b0:0/0:0", "3:f00b0:0/0:0", "3:f00d0:1/2:0", "3:f00d0:1/1:0", "3:f00d0:1/5:0", "3:f00b0:0/0:0",
      "3:0:0/0:0"};
// The take back: held with the flag, the short piece given back, the part
// held and moved back, then everything let go, the redraw request, the move
// over.
const std::vector<std::string> kUndo = {
      "3:f00b0:0/0:0", "3:f00d0:1/4:0", "3:f00b0:0/0:0", "4:64090:0/1:P", "3:f00b0:0/0:0", "3:f00d0:1/2:0",
      "3:f00d0:1/1:0", "3:f00d0:1/5:0", "3:f00b0:0/0:0", "2:a5030:0/0:68", "3:a5030:0/0:14", "4:64090:0/1:P",
      "3:64090:0/0:P", "3:64090:1/0:P", "3:a5000:0/0:52", "3:a5000:0/0:53", "3:a5000:0/0:54",
      "3:a5000:0/0:55", "3:740a0:0/0:56", "3:740a0:0/0:57", "3:740a0:0/0:58", "3:740a0:0/0:59",
      "3:a5020:0/1:4", "3:a5020:0/1:3", "3:a5020:0/1:20", "3:a5030:1/3:14", "5:64090:0/0:P", "3:f00d0:0/4:0",
      "3:f00d0:0/2:0", "3:f00d0:0/1:0", "3:f00d0:0/5:0", "5:64090:0/0:P", "3:0:0/0:0", "3:f00e0:0/0:0"};
// The next pick after a move: the move's holds let go, then the new pick.
const std::vector<std::string> kNext = {
      "3:f00d0:0/2:0", "3:f00d0:0/1:0", "3:f00d0:0/5:0", "3:f00d0:0/4:0", "5:64090:0/0:P", "3:f00b0:0/0:0",
      "4:64090:0/0:P", "3:f00b0:0/0:0", "3:f00d0:1/2:0", "3:f00d0:1/1:0", "3:f00d0:1/5:0", "3:f00b0:0/0:0",
      "3:f00b0:0/0:0", "3:f00d0:1/4:0", "3:f00b0:0/0:0", "3:f00b0:0/0:0", "3:f00e0:1/0:0"};
// The finish: everything let go, the redraw request, the move over.
const std::vector<std::string> kFinish = {
      "3:f00d0:0/2:0", "3:f00d0:0/1:0", "3:f00d0:0/5:0", "3:f00d0:0/4:0", "5:64090:0/0:P", "3:0:0/0:0",
      "3:f00e0:0/0:0"};

TEST_F(ProgramPartMoveReports, PickBackPickMoveTakeBackPickAndFinish) {
  ASSERT_TRUE(ed().Menu("部品移動(シングル)"));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // While a part is picked the view shows it on the band besides the design.
  EXPECT_EQ(Click(at, DIN_REQ_POINT), kPick);
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});
  EXPECT_EQ(port().wholes.load(), 0);

  EXPECT_EQ(Click(at, DIN_REQ_POINT, true), kBack);
  EXPECT_EQ(Marks(), 0u);
  ShowsDesign(__LINE__, at);

  EXPECT_EQ(Click(at, DIN_REQ_POINT), kPick);
  EXPECT_EQ(Click(to, DIN_REQ_POINT), kMove);
  EXPECT_EQ(Marks(), 0u);
  EXPECT_NE(J1()->x, kJ1.x);
  ShowsDesign(__LINE__, to);

  EXPECT_TRUE(Click(to, DIN_REQ_CLICK, true).empty());
  EXPECT_EQ(Click(to, DIN_REQ_POINT), kUndo);
  EXPECT_EQ(port().parts.load(), 1) << "the take back repaints once";
  EXPECT_EQ(Marks(), 0u);
  EXPECT_EQ(J1()->x, kJ1.x);
  ShowsDesign(__LINE__, to);

  // Picked, moved, picked again.
  Click(at, DIN_REQ_POINT);
  Click(to, DIN_REQ_POINT);
  const FmtXY now = sample_board::PinPosition(kJ1, 1);
  const QPoint moved = ed().Pixel(now.x + (J1()->x - kJ1.x), now.y + (J1()->y - kJ1.y));
  EXPECT_EQ(Click(moved, DIN_REQ_POINT), kNext);
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});
  EXPECT_EQ(port().wholes.load(), 0);

  port().Reset();
  ed().Click(moved, true, true);
  ASSERT_TRUE(ed().WaitIdle());
  ed().Settle();
  EXPECT_EQ(Taken(), kFinish);
  EXPECT_EQ(Marks(), 0u);
  ShowsDesign(__LINE__, moved);
}

// Every net the move claimed is let go by its take back, also when the rats
// were made anew after the move (the take back gives them back first).
TEST_F(ProgramPartMoveReports, TheTakeBackLetsEveryClaimedNetGoWithTheRatsMadeAnew) {
  for (const int opti : {0, 1}) {
    SCOPED_TRACE(opti ? "rats made anew" : "rats kept");
    PART_Settings().ratsOpti.store(opti);
    ASSERT_TRUE(ed().Menu("部品移動(シングル)"));
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    TZMC_TestTakeReports();
    std::vector<TzmcReport> told;
    auto take = [&] {
      for (TzmcReport& r : TZMC_TestTakeReports()) told.push_back(std::move(r));
    };
    ed().Click(at);
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    ed().Click(to);
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    ed().Click(to, true);
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_CLICK));
    ed().Click(to);
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    ed().Settle();
    take();
    EXPECT_EQ(J1()->x, kJ1.x);
    // The last notice of each net: its release.
    std::vector<std::pair<int32_t, int32_t>> last;  // net, sub-mode
    for (const TzmcReport& r : told) {
      if (r.dataCode != 0xF00D0) continue;
      auto it = std::find_if(last.begin(), last.end(), [&](const auto& n) { return n.first == r.levelOrMode; });
      if (it == last.end()) last.push_back({r.levelOrMode, r.subMode});
      else it->second = r.subMode;
    }
    EXPECT_GE(last.size(), 2u) << "J1's nets claimed";
    for (const auto& [net, sub] : last) EXPECT_EQ(sub, 0) << "net " << net << " still claimed";
    ed().Click(to, true, true);
    ASSERT_TRUE(ed().WaitIdle());
  }
  PART_Settings().ratsOpti.store(0);
}

}  // namespace
