// The line-number update's chain pick in the running program: what the
// first pick, the chain asked about and a "no" report to the other members.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/routing/no_update_panels.h"
#include "tests/program/click_step_reports.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"
#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

struct LineNoChain : SigEditSteps {
  LineNoChain() { board = TwoPinStringBoard; }
  void SetUp() override {
    SigEditSteps::SetUp();
    SigNoUpdate_Settings()->line = SigNoUpdateGroup{0, 0, 1, 3};  // the chain pick, to line row 1
    first = ed().Pixel(15 * kMm, 10 * kMm);
    second = ed().Pixel(35 * kMm, 10 * kMm);
    ASSERT_TRUE(ed().MenuId(40356));  // ライン番号更新
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    TZMC_TestTakeReports();
  }

  QPoint first, second;
};

using ProgramLineNoChainReports = LineNoChain;

TEST_F(ProgramLineNoChainReports, TheChainIsHeldAskedAboutAndReleased) {
  // The first pick holds nothing; the second holds the chain's string, once
  // for each of its segments.
  EXPECT_TRUE(ClickTold(ed(), port(), first).reports.empty());
  EXPECT_EQ(ClickTold(ed(), port(), second).reports, (std::vector<std::string>{"4:1", "4:1", "4:1"}));
  // "No": the string's record and release for each segment, then the
  // members' redraw request.
  const Told no = ClickTold(ed(), port(), second, true);
  EXPECT_EQ(no.reports, (std::vector<std::string>{"3:1/1", "5:1", "3:1/1", "5:1", "3:1/1", "5:1", "3:0/0"}));
  EXPECT_EQ(route_program::LiveStrings().size(), 1u);
  ed().Click(second, true, true);
  ASSERT_TRUE(ed().WaitIdle());
}

}  // namespace
