// Partial figure lines in the running program, step by step: a net picked
// on the board is highlighted and asked about; "no" shows it as it was,
// "yes" turns its signal lines into figure lines. What each step reports to
// the other members, what it leaves marked and what it repaints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/figure/fig_kinds.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"
#include "tests/program/sig_edit_reports_steps.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

// Live figure lines.
int FigureLines() {
  int n = 0;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) ++n;
    return true;
  });
  return n;
}

struct PartToFigSteps : SigEditSteps {
  PartToFigSteps() { board = TwoPinStringBoard; }
  void SetUp() override {
    SigEditSteps::SetUp();
    at = ed().Pixel(25 * kMm, 10 * kMm);
    tolva::test::MsgBoxScript::Expect("処理を開始してよろしいですか？", plat::IDYES);
    ASSERT_TRUE(ed().MenuId(40444));  // 一部図形線化
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    TZMC_TestTakeReports();
  }
  void ClickAndWait(int request, bool right = false) {
    port().Reset();
    ed().Click(at, right);
    ASSERT_TRUE(ed().WaitRequest(request));
  }

  QPoint at;
};

using ProgramPartToFigReports = PartToFigSteps;

TEST_F(ProgramPartToFigReports, PickNoThenYes) {
  // The pick highlights the net (the view drawn again whole) and asks; the
  // members are told nothing of a highlight.
  ClickAndWait(DIN_REQ_CLICK);
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{}));
  EXPECT_EQ(port().wholes.load(), 1);

  // "No": the highlight off, the design as it was.
  ClickAndWait(DIN_REQ_POINT, true);
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{}));
  EXPECT_EQ(port().wholes.load(), 1);
  EXPECT_EQ(route_program::LiveStrings().size(), 1u);
  ExpectViewShowsDesign(ed(), at);

  // "Yes": the net's string deleted and its segments stored as figure
  // lines (the command is not offered to other members: nothing is
  // reported); the view drawn again whole once, nothing left marked.
  ClickAndWait(DIN_REQ_CLICK);
  TZMC_TestTakeReports();
  ClickAndWait(DIN_REQ_POINT);
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{}));
  EXPECT_EQ(port().wholes.load(), 1);
  EXPECT_EQ(port().parts.load(), 2);
  EXPECT_EQ(route_program::LiveStrings().size(), 0u);
  EXPECT_EQ(FigureLines(), 3);
  EXPECT_EQ(MarkedFigures(), 0);
  ExpectViewShowsDesign(ed(), at);

  ed().Click(at, true, true);
  ASSERT_TRUE(ed().WaitIdle());
}

}  // namespace
