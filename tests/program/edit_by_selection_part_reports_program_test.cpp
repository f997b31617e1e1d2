// Copying, moving and deleting by selection with a placed part in the box,
// in the running program on the sample board, step by step: what each step
// tells the other members of the part (C1, written P) and of the other
// records the box takes, how the view is repainted, and that it shows the
// design after each step. Each edit is taken back and the command left.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/shell/din_request.h"
#include "editor/shell/menu_ids.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/design_run_step_fixture.h"
#include "tests/program/part_report_steps.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kUnits = sample_board::kUnitsPerMm;  // one millimetre
const sample_board::Part& kC1 = sample_board::kParts[3];
// A box round C1's body and its two pins.
constexpr int32_t kLeft = kC1.x - 2 * kUnits, kBottom = kC1.y - 2 * kUnits;
constexpr int32_t kRight = kC1.x + sample_board::kPitch + 2 * kUnits, kTop = kC1.y + 2 * kUnits;

struct Row {
  const char* what;
  int menu;
  std::vector<Step> steps;
  // What each step told (the part as P, other records as e), then
  // "repaints=wholes/part repainted".
  std::vector<StepTold> told;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.what; }

constexpr const char* kCopyBox = "複写の元になる図形を指定して下さい";
constexpr const char* kCopyFrom = "複写元を指定してください";
constexpr const char* kMoveBox = "移動する図形を指定してください";
constexpr const char* kMoveFrom = "移動元を指定してください";
constexpr const char* kCopyTo = "複写先を指定してください";
constexpr const char* kMoveTo = "移動先を指定して下さい";
constexpr const char* kDeleteBox = "削除する図形を指定して下さい";

const Row kRows[] = {
    {"copy",
     MENU_COPY_ALL,
     {{kCopyBox, kLeft, kBottom},
      {kCopyBox, kRight, kTop},
      {kCopyFrom, kC1.x, kC1.y},
      {kCopyTo, kC1.x, kC1.y + 5 * kUnits},
      {kCopyFrom, kLeft, kBottom, Press::kRight},
      {kTakeBackPrompt, kLeft, kBottom},
      {kCopyFrom, kLeft, kBottom, Press::kFinish}},
     {{"repaints=0/0"},
      // Boxed: the All form tells the part as the box marks it, then the
      // selection tells it held.
      {"3:64090:0/0:P", "4:64090:0/0:P", "3:0:0/0:0", "repaints=0/1"},
      {"repaints=0/0"},
      // Copied: the copy registered and let go, the source still held.
      {"1:64090:0/0:e", "5:64090:0/0:e", "repaints=0/1"},
      {"3:0:0/0:0", "repaints=0/0"},
      // Taken back: the copy deleted, the source held again.
      {"5:64090:0/0:e", "2:64090:0/0:e", "5:64090:0/0:e", "4:64090:0/0:P", "3:0:0/0:0", "repaints=0/1"},
      // Let go, and the whole view drawn again.
      {"5:64090:0/0:P", "3:0:0/0:0", "repaints=1/1"}}},
    {"move",
     MENU_MOVE_ALL,
     {{kMoveBox, kLeft, kBottom},
      {kMoveBox, kRight, kTop},
      {kMoveFrom, kC1.x, kC1.y},
      {kMoveTo, kC1.x, kC1.y + 5 * kUnits},
      {kMoveFrom, kLeft, kBottom, Press::kRight},
      {kTakeBackPrompt, kLeft, kBottom},
      {kMoveFrom, kLeft, kBottom, Press::kFinish},
      {kMoveBox, kLeft, kBottom, Press::kFinish}},
     {{"repaints=0/0"},
      // Boxed: the part held (the locked form's box tells nothing).
      {"4:64090:0/0:P", "3:0:0/0:0", "repaints=0/1"},
      {"repaints=0/0"},
      // Moved: let go, moved by the core's placement change with its pins
      // and connections, held again.
      {"5:64090:0/0:P", "3:64090:0/0:P", "3:64090:1/0:P", "3:a5000:0/0:e*2", "3:740a0:0/0:e*2", "4:64090:0/0:P",
       "3:0:0/0:0", "repaints=1/1"},
      {"3:0:0/0:0", "repaints=0/0"},
      // Taken back the same way, still selected.
      {"5:64090:0/0:P", "3:64090:0/0:P", "3:64090:1/0:P", "3:a5000:0/0:e*2", "3:740a0:0/0:e*2", "5:64090:0/0:P",
       "4:64090:0/0:P", "3:0:0/0:0", "repaints=1/1"},
      // Let go.
      {"5:64090:0/0:P", "repaints=1/1"},
      {"repaints=0/0"}}},
    {"delete",
     MENU_DELETE_ALL,
     {{kDeleteBox, kLeft, kBottom},
      {kDeleteBox, kRight, kTop},
      {"よろしいですか？[Y|N]", kLeft, kBottom},
      {kDeleteBox, kLeft, kBottom, Press::kRight},
      {kTakeBackPrompt, kLeft, kBottom},
      {kDeleteBox, kLeft, kBottom, Press::kFinish}},
     {{"repaints=0/0"},
      {"4:64090:0/0:P", "3:0:0/0:0", "repaints=0/1"},
      // Deleted: let go, deleted by the core's part delete.
      {"5:64090:0/0:P", "2:64090:0/0:P", "5:64090:0/0:P", "3:0:0/0:0", "repaints=0/1"},
      {"3:0:0/0:0", "repaints=0/0"},
      // Taken back: restored (told with the delete's code, mode 0), let go.
      {"2:64090:0/0:P", "5:64090:0/0:P*2", "3:0:0/0:0", "repaints=0/1"},
      {"repaints=0/0"}}},
};

struct ProgramEditBySelectionPartReports : SamplePartSteps, ::testing::WithParamInterface<Row> {
  void SetUp() override { Open("C1", OtherElements::kCounted); }
  // Plays the steps one by one; what each told and repainted, taken when the
  // next step's prompt is up (the last: once the command has ended).
  std::vector<StepTold> Steps(int menu, const std::vector<Step>& steps) {
    std::vector<StepTold> out;
    EXPECT_TRUE(ed().MenuId(menu));
    QPoint last;
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      EXPECT_TRUE(ed().WaitPrompt(s.prompt)) << "step " << i << ": " << ed().Prompt();
      ed().Settle();
      if (i > 0) out.push_back(StepDone(i, last));
      TZMC_TestTakeReports();
      port().Reset();
      last = ed().Pixel(s.x, s.y);
      ed().MouseMove(last);
      ed().Click(last, s.press != Press::kLeft, s.press == Press::kFinish);
    }
    EXPECT_TRUE(ed().WaitIdle());
    ed().Settle();
    out.push_back(StepDone(steps.size(), last));
    return out;
  }
  // The view is compared with the design unless the part's band follows the
  // cursor (the destination asked).
  StepTold StepDone(size_t step, QPoint last) {
    SCOPED_TRACE(step);
    if (ed().Prompt() != kCopyTo && ed().Prompt() != kMoveTo) {
      EXPECT_EQ(DifferentPixelsBesides(ed().ViewImage(), ed().DrawnDesign(), last), 0);
    }
    StepTold t = Taken();
    t.push_back("repaints=" + Repaints());
    return t;
  }
};

TEST_P(ProgramEditBySelectionPartReports, EachStepTellsThePartAsTheMembersExpectAndShowsTheDesign) {
  const Row& row = GetParam();
  const std::vector<StepTold> told = Steps(row.menu, row.steps);
  EXPECT_EQ(told, row.told);
  EXPECT_EQ(Marks(), 0u) << "C1 left marked";
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramEditBySelectionPartReports, ::testing::ValuesIn(kRows));

}  // namespace
