// Moving, copying and deleting by selection in the running program, step by
// step on two figure lines boxed on the program tests' board: what each step
// tells the other members (runs of operation and page code), how often it
// draws the whole view again, and that the view shows the design after it;
// each edit is taken back, the design then as it was, and the command left.
#include <gtest/gtest.h>

#include <vector>

#include "editor/shell/din_request.h"
#include "tests/program/design_run_step_fixture.h"
#include "tests/program/live_design.h"

namespace {

using namespace tolva::program;

constexpr int32_t M = kMm;

constexpr const char* kTakeBack = kTakeBackPrompt;

using ProgramEditBySelectionReports = DesignRunSteps<TwoFigureLinesBoard>;

TEST_F(ProgramEditBySelectionReports, MoveAllTakenBack) {
  const std::vector<std::string> design = LiveDesign();
  constexpr const char* kBox = "移動する図形を指定してください";
  constexpr const char* kFrom = "移動元を指定してください";
  const std::vector<StepTold> told = Steps(40257, {{kBox, 4 * M, 24 * M},
                                                   {kBox, 16 * M, 27 * M},
                                                   {kFrom, 5 * M, 25 * M},
                                                   {"移動先を指定して下さい", 5 * M, 22 * M},
                                                   {kFrom, 2 * M, 2 * M, Press::kRight},
                                                   {kTakeBack, 2 * M, 2 * M},
                                                   {kFrom, 2 * M, 2 * M, Press::kFinish},
                                                   {kBox, 2 * M, 2 * M, Press::kFinish}});
  EXPECT_EQ(told, (std::vector<StepTold>{{"wholes=0"},
                                         // Boxed: the lines marked and locked.
                                         {"4@147472*2", "3@0", "wholes=0"},
                                         {"wholes=0"},
                                         // Moved: each line told before and after.
                                         {"3@147472*4", "4@147472*2", "3@0", "wholes=1"},
                                         {"3@0", "wholes=0"},
                                         // Taken back, still selected.
                                         {"3@147472*4", "5@147472*2", "4@147472*2", "3@0", "wholes=1"},
                                         // Let go.
                                         {"5@147472*2", "wholes=1"},
                                         {"wholes=0"}}));
  EXPECT_EQ(LiveDesign(), design) << "taken back, the design is as it was";
}

TEST_F(ProgramEditBySelectionReports, CopyAllTakenBack) {
  const std::vector<std::string> design = LiveDesign();
  constexpr const char* kBox = "複写の元になる図形を指定して下さい";
  constexpr const char* kFrom = "複写元を指定してください";
  const std::vector<StepTold> told = Steps(40222, {{kBox, 4 * M, 24 * M},
                                                   {kBox, 16 * M, 27 * M},
                                                   {kFrom, 5 * M, 25 * M},
                                                   {"複写先を指定してください", 5 * M, 22 * M},
                                                   {kFrom, 2 * M, 2 * M, Press::kRight},
                                                   {kTakeBack, 2 * M, 2 * M},
                                                   {kFrom, 2 * M, 2 * M, Press::kFinish}});
  EXPECT_EQ(told, (std::vector<StepTold>{{"wholes=0"},
                                         {"4@147472*2", "3@0", "wholes=0"},
                                         {"wholes=0"},
                                         // Copied: the copies registered, the
                                         // sources let go.
                                         {"1@147472*2", "5@147472*2", "wholes=0"},
                                         {"3@0", "wholes=0"},
                                         // Taken back: the copies deleted, the
                                         // sources selected again.
                                         {"3@147472*2", "2@147472*2", "3@147472*2", "4@147472*2", "3@0", "wholes=0"},
                                         // Let go, and the whole view drawn again
                                         // so that no source is left drawn marked.
                                         {"5@147472*2", "3@0", "wholes=1"}}));
  EXPECT_EQ(LiveDesign(), design) << "taken back, the design is as it was";
}

TEST_F(ProgramEditBySelectionReports, DeleteAllTakenBack) {
  const std::vector<std::string> design = LiveDesign();
  constexpr const char* kBox = "削除する図形を指定して下さい";
  const std::vector<StepTold> told = Steps(40337, {{kBox, 4 * M, 24 * M},
                                                   {kBox, 16 * M, 27 * M},
                                                   {"よろしいですか？[Y|N]", 2 * M, 2 * M},
                                                   {kBox, 2 * M, 2 * M, Press::kRight},
                                                   {kTakeBack, 2 * M, 2 * M},
                                                   {kBox, 2 * M, 2 * M, Press::kFinish}});
  EXPECT_EQ(told, (std::vector<StepTold>{{"wholes=0"},
                                         {"4@147472*2", "3@0", "wholes=0"},
                                         // Deleted: each told before and deleted.
                                         {"3@147472*2", "2@147472*2", "3@147472*2", "3@0", "wholes=0"},
                                         {"3@0", "wholes=0"},
                                         // Taken back: each stored again and let
                                         // go, the members asked to redraw.
                                         {"3@147472*4", "5@147472*2", "3@0", "wholes=0"},
                                         {"wholes=0"}}));
  EXPECT_EQ(LiveDesign(), design) << "taken back, the design is as it was";
}

}  // namespace
