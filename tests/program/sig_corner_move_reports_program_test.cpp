// The signal corner move in the running program, step by step: the corner
// picked and marked, moved (the move reports itself), held until the next
// pick, back taking the move back (the design then as it was); what each
// step tells the other members and repaints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/shell/menu_ids.h"
#include "tests/program/live_design.h"
#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

struct ProgramSigCornerMoveReports : SigEditSteps {
  ProgramSigCornerMoveReports() { board = CornerBoard; }
  QPoint P(int32_t x, int32_t y) { return ed().Pixel(x * kMm, y * kMm); }
};

TEST_F(ProgramSigCornerMoveReports, PickGiveUpMoveTakeBackAndFinish) {
  const std::vector<std::string> design = LiveDesign();
  Start(MENU_SIG_CORNER_MOVE, DIN_REQ_POINT);

  // The pick: both segments at the corner marked, nothing locked (the
  // bands of the requests redrawn).
  ClickAndWait(P(30, 10), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/0", "3:0/5", "3:0/0"}));
  EXPECT_EQ(SegmentMarks(kNetNo), (std::vector<std::vector<uint16_t>>{{kSegInUse | kSegShown, kSegInUse | kSegShown}}));

  // Back before a target: unmarked, nothing moved.
  ClickAndWait(P(30, 10), DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/5"}));
  EXPECT_FALSE(AnyMarked(kNetNo));
  ExpectViewShowsDesign(ed(), P(30, 10));

  // Picked again and moved to (35, 5).
  ClickAndWait(P(30, 10), DIN_REQ_POINT);
  TZMC_TestTakeReports();
  port().Reset();
  ClickAndWait(P(35, 5), DIN_REQ_POINT);
  // The move reports the string; it is sent again locked (held until the
  // next pick) with the members' redraw request.
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:1/1", "3:1/1", "4:1", "3:0/0"}));
  EXPECT_FALSE(AnyMarked(kNetNo));
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), P(35, 5));

  // Back, "yes": the move taken back (it reports itself), the string
  // released (it was left locked before) with the members' redraw request.
  ClickAndWait(P(35, 5), DIN_REQ_CLICK, true);
  port().Reset();
  ClickAndWait(P(35, 5), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:1/1", "5:1", "3:0/0", "3:0/5"}));
  EXPECT_EQ(LiveDesign(), design) << "the corner back where it was";
  EXPECT_FALSE(AnyMarked(kNetNo));
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), P(35, 5));

  // Moved again; the next pick releases it.
  ClickAndWait(P(30, 10), DIN_REQ_POINT);
  ClickAndWait(P(35, 5), DIN_REQ_POINT);
  TZMC_TestTakeReports();
  ClickAndWait(P(20, 10), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"5:1", "3:0/0", "3:0/5"}));
  Finish(P(20, 10));
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
}

}  // namespace
