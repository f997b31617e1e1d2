// The signal corner delete (single corner) in the running program, step by
// step: the corner picked and marked, given back, previewed and pending,
// taken back, committed by the next pick; what each step tells the other
// members and repaints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/shell/menu_ids.h"
#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

struct ProgramSigCornerDeleteReports : SigEditSteps {
  ProgramSigCornerDeleteReports() { board = CornerBoard; }
  QPoint P(int32_t x, int32_t y) { return ed().Pixel(x * kMm, y * kMm); }
};

TEST_F(ProgramSigCornerDeleteReports, PickNoYesTakeBackAndCommit) {
  const QPoint corner = P(30, 10);
  Start(MENU_SIG_CORNER_DELETE, DIN_REQ_POINT);

  // The pick: both segments at the corner marked, nothing locked.
  ClickAndWait(corner, DIN_REQ_CLICK);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:5/0", "3:0/0", "3:0/5", "3:0/0"}));
  EXPECT_EQ(SegmentMarks(kNetNo), (std::vector<std::vector<uint16_t>>{{kSegInUse | kSegShown, kSegInUse | kSegShown}}));

  // "No": given back as it was.
  ClickAndWait(corner, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/5"}));
  EXPECT_FALSE(AnyMarked(kNetNo));
  ExpectViewShowsDesign(ed(), corner);

  // "Yes": previewed, pending; back, "yes": taken back.
  ClickAndWait(corner, DIN_REQ_CLICK);
  TZMC_TestTakeReports();
  ClickAndWait(corner, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
  ClickAndWait(corner, DIN_REQ_CLICK, true);
  ClickAndWait(corner, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/5"}));
  EXPECT_FALSE(AnyMarked(kNetNo));
  ExpectViewShowsDesign(ed(), corner);

  // Pending again; the next pick commits it, the view repainted.
  ClickAndWait(corner, DIN_REQ_CLICK);
  ClickAndWait(corner, DIN_REQ_POINT);
  TZMC_TestTakeReports();
  port().Reset();
  ClickAndWait(P(20, 20), DIN_REQ_POINT);
  // The string stored anew without the corner (its own reports).
  EXPECT_EQ(Seq(), (std::vector<std::string>{"1:0", "2:1", "3:0/5"}));
  EXPECT_GE(port().wholes.load(), 1);
  EXPECT_FALSE(AnyMarked(kNetNo));
  EXPECT_EQ(SegmentMarks(kNetNo).size(), 1u);
  ExpectViewShowsDesign(ed(), P(20, 20));
  Finish(P(20, 20));
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
}

}  // namespace
