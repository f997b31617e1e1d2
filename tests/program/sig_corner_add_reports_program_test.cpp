// The signal corner add in the running program, step by step: the segment
// picked and marked (its marker sends it), the corner placed and pending,
// taken back or committed by the next pick; what each step tells the other
// members and repaints.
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

struct ProgramSigCornerAddReports : SigEditSteps {
  ProgramSigCornerAddReports() { board = CornerBoard; }
  QPoint P(int32_t x, int32_t y) { return ed().Pixel(x * kMm, y * kMm); }
};

TEST_F(ProgramSigCornerAddReports, PickPlaceTakeBackCommitAndGiveUp) {
  const std::vector<std::string> design = LiveDesign();
  Start(MENU_SIG_CORNER_ADD, DIN_REQ_POINT);

  // The pick: the segment marked (its marker sends the string), nothing
  // locked.
  ClickAndWait(P(20, 10), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:1/0", "3:0/0", "3:0/5", "3:0/0"}));
  EXPECT_EQ(SegmentMarks(kNetNo), (std::vector<std::vector<uint16_t>>{{kSegInUse | kSegShown, 0}}));

  // Placed: pending, back at the pick.
  ClickAndWait(P(20, 5), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));

  // Back, "yes": taken back, unmarked (the marker sends the string), sent
  // with its record, the members asked to redraw; not released, as it was
  // never locked (it was released before).
  ClickAndWait(P(20, 5), DIN_REQ_CLICK, true);
  port().Reset();
  ClickAndWait(P(20, 5), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/5", "3:1/0", "3:1/1", "3:0/0"}));
  EXPECT_EQ(LiveDesign(), design) << "no corner added";
  EXPECT_FALSE(AnyMarked(kNetNo));
  ExpectViewShowsDesign(ed(), P(20, 5));

  // Placed again; the next pick commits it (the string stored anew in
  // place of the old, the view repainted) and marks the new pick.
  ClickAndWait(P(20, 10), DIN_REQ_POINT);
  ClickAndWait(P(20, 5), DIN_REQ_POINT);
  TZMC_TestTakeReports();
  port().Reset();
  ClickAndWait(P(30, 20), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"1:0", "2:1", "3:0/5", "3:101/0", "3:0/0", "3:0/5", "3:0/0"}));
  EXPECT_GE(port().wholes.load(), 1);
  EXPECT_EQ(SegmentMarks(kNetNo), (std::vector<std::vector<uint16_t>>{{0, 0, kSegInUse | kSegShown}}));

  // Back at the placement: the pick given up.
  ClickAndWait(P(30, 20), DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/5", "3:101/0"}));
  EXPECT_FALSE(AnyMarked(kNetNo));
  ExpectViewShowsDesign(ed(), P(30, 20));
  Finish(P(30, 20));
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
}

}  // namespace
