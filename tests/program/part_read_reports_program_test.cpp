// Read PCB by pick in the running program on the sample board's J1, step by
// step: what it reports to the other members, how it marks the part it
// copies the shape of, and how the view is repainted: the pick, a copy, the
// take back of the copy, the back that lets the part go; then a copy kept
// by the next copy and the finish.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "tests/program/live_design.h"
#include "platform/paths.h"
#include "tests/program/part_report_steps.h"
#include "tests/program/program_harness.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
const sample_board::Part& kJ1 = sample_board::kParts[2];


struct PartReadSteps : SamplePartSteps {
  void SetUp() override {
    Open("J1", OtherElements::kCounted);
    const FmtXY pad = sample_board::PinPosition(kJ1, 1);
    at = ed().Pixel(pad.x, pad.y);
    to = ed().Pixel(kJ1.x + 30 * kMm, kJ1.y + 20 * kMm);
  }
};

using ProgramPartReadReports = PartReadSteps;

// Copies' records are told registered (figure lines 24010, vias 14000), then
// the redraw request (code 0); settled, each is told updated, and a copy
// kept by the next one closes with the settle notice (64090, sub-mode 3).
const std::vector<std::string> kCopy = {"1:24010:1/10:0*4", "1:14000:1/0:0*4", "3:0:0/0:0"};
const std::vector<std::string> kSettle = {"3:14000:0/0:e*4", "3:24010:0/0:0*4"};

TEST_F(ProgramPartReadReports, PickCopyTakeBackLeaveCopyKeepAndFinish) {
  ASSERT_TRUE(ed().MenuId(40179));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // The pick holds the part (mode 0) and repaints it.
  EXPECT_EQ(Click(at, DIN_REQ_POINT), (std::vector<std::string>{"4:64090:0/0:P"}));
  EXPECT_EQ(Repaints(), "0/1");
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});
  const std::vector<std::string> design = LiveDesign();
  // A copy, the whole view repainted.
  EXPECT_EQ(Click(to, DIN_REQ_POINT), kCopy);
  EXPECT_EQ(Repaints(), "1/0");
  EXPECT_TRUE(Click(to, DIN_REQ_CLICK, true).empty());
  // Taken back: settled as deleted, the redraw request, the whole view.
  std::vector<std::string> undo = kSettle;
  undo.push_back("3:0:0/0:0");
  EXPECT_EQ(Click(to, DIN_REQ_POINT), undo);
  EXPECT_EQ(Repaints(), "1/0");
  EXPECT_EQ(LiveDesign(), design) << "taken back, the design is as it was";
  // Back leaves the part: let go, repainted.
  EXPECT_EQ(Click(to, DIN_REQ_POINT, true), (std::vector<std::string>{"5:64090:0/0:P"}));
  EXPECT_EQ(Repaints(), "0/1");
  EXPECT_EQ(Marks(), 0u);

  Click(at, DIN_REQ_POINT);
  EXPECT_EQ(Click(to, DIN_REQ_POINT), kCopy);
  // The next copy keeps the last one.
  std::vector<std::string> next = kSettle;
  next.push_back("3:64090:3/0:0");
  next.insert(next.end(), kCopy.begin(), kCopy.end());
  EXPECT_EQ(Click(ed().Pixel(kJ1.x + 30 * kMm, kJ1.y - 20 * kMm), DIN_REQ_POINT), next);
  EXPECT_EQ(Repaints(), "1/0");
  // The finish keeps the copy and lets the part go.
  port().Reset();
  ed().Click(to, true, true);
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  ed().Settle();
  std::vector<std::string> finish = kSettle;
  finish.insert(finish.end(), {"3:64090:3/0:0", "5:64090:0/0:P"});
  EXPECT_EQ(Taken(), finish);
  EXPECT_EQ(Repaints(), "0/1");
  EXPECT_EQ(Marks(), 0u);
  ed().MouseMove(QPoint(-5, -5));
  ed().Settle();
  EXPECT_EQ(DifferentPixels(ed().ViewImage(), ed().DrawnDesign()), 0);
  ed().Click(to, true);
  ASSERT_TRUE(ed().WaitIdle());
}

}  // namespace
