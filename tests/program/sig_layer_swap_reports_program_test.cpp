// The layer swap in the running program, step by step: the chain between
// the two picks marked while the question waits, and what a "no" and a
// "yes" tell the other members and repaint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;

constexpr int32_t kNet = sample_board::kTraces[0].net;
constexpr double kRunY = 36;  // the trace's top run, in mm

using ProgramSigLayerSwapReports = SigEditSteps;

TEST_F(ProgramSigLayerSwapReports, PickNoAndYes) {
  const QPoint first = At(15, kRunY), second = At(30, kRunY);
  Start(40055, DIN_REQ_POINT);

  // The picks: the chain highlighted; the net is announced in use, no
  // element locked (the requests' bands are redrawn).
  ClickAndWait(first, DIN_REQ_POINT);
  ClickAndWait(second, DIN_REQ_CLICK);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/0", "3:0/3", "3:0/0"}));
  EXPECT_EQ(SegmentMarks(kNet), (std::vector<std::vector<uint16_t>>{{0, kSegShown, 0}}));

  // "No": unmarked, nothing sent, nothing changed.
  port().Reset();
  ClickAndWait(second, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/3"}));
  EXPECT_FALSE(AnyMarked(kNet));
  EXPECT_EQ(SegmentMarks(kNet).size(), 1u);
  ExpectViewShowsDesign(ed(), second);

  // "Yes": the run moved (the level change reports itself), unmarked, the
  // whole view repainted.
  ClickAndWait(first, DIN_REQ_POINT);
  ClickAndWait(second, DIN_REQ_CLICK);
  TZMC_TestTakeReports();
  port().Reset();
  ClickAndWait(second, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"1:0", "1:0", "1:0", "1:0", "3:6/0", "3:0/3"}));
  EXPECT_FALSE(AnyMarked(kNet));
  EXPECT_EQ(SegmentMarks(kNet).size(), 3u);
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), second);

  Finish(second);
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
}

}  // namespace
