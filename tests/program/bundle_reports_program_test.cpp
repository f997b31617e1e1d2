// The bundle move and the bundle corner delete in the running program, each
// taken back, step by step on the board with two figure lines side by side
// and an L of two: what each step tells the other members (runs of
// operation and page code), how often it draws the whole view again, that
// the view shows the design after it, and that the take back leaves the
// design as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/design_run_step_fixture.h"
#include "tests/program/live_design.h"

namespace {

using namespace tolva::program;

constexpr int32_t M = kMm;

using ProgramBundleReports = DesignRunSteps<TwoLinesAndAnLBoard>;

TEST_F(ProgramBundleReports, MoveTakenBack) {
  constexpr const char* kBox = "移動するラインを指定して下さい";
  constexpr const char* kFromTo = "移動元と移動先を指定して下さい";
  const std::vector<std::string> design = LiveDesign();
  const std::vector<StepTold> told = Steps(40369, {{kBox, 4 * M, 24 * M},
                                                   {kBox, 8 * M, 27 * M},
                                                   {kFromTo, 5 * M, 25 * M},
                                                   {kFromTo, 5 * M, 22 * M},
                                                   {kBox, 2 * M, 2 * M, Press::kRight},
                                                   {kTakeBackPrompt, 2 * M, 2 * M},
                                                   {kBox, 2 * M, 2 * M, Press::kFinish}});
  EXPECT_EQ(told, (std::vector<StepTold>{{"wholes=0"},
                                         // Boxed: the two lines locked.
                                         {"4@147472*2", "3@0", "wholes=0"},
                                         {"wholes=0"},
                                         // Moved: each line told before and
                                         // after, then let go.
                                         {"3@147472*2", "3@0", "3@147472*2", "3@0", "5@147472*2", "wholes=0"},
                                         {"wholes=0"},
                                         // Taken back: each told moved back.
                                         {"3@147472*2", "3@0", "3@147472*2", "5@147472*2", "3@0", "wholes=0"},
                                         {"wholes=0"}}));
  EXPECT_EQ(LiveDesign(), design) << "taken back, the design is as it was";
}

TEST_F(ProgramBundleReports, CornerDeleteTakenBack) {
  constexpr const char* kBox = "コーナー削除するラインを指定して下さい";
  const std::vector<std::string> design = LiveDesign();
  const std::vector<StepTold> told = Steps(40370, {{kBox, 39 * M, 24 * M},
                                                   {kBox, 51 * M, 31 * M},
                                                   {"よろしいですか？[Y|N]", 45 * M, 25 * M},
                                                   {kBox, 2 * M, 2 * M, Press::kRight},
                                                   {kTakeBackPrompt, 2 * M, 2 * M},
                                                   {kBox, 2 * M, 2 * M, Press::kFinish}});
  EXPECT_EQ(told, (std::vector<StepTold>{{"wholes=0"},
                                         // Boxed: the L's lines locked.
                                         {"4@147472*2", "wholes=0"},
                                         // Confirmed: the two lines deleted,
                                         // the straight one stored.
                                         {"3@147472*2", "2@147472*2", "1@147472", "5@147472", "wholes=0"},
                                         {"wholes=0"},
                                         // Taken back: the two lines stored
                                         // again, the straight one deleted.
                                         {"3@147472*3", "2@147472", "5@147472*2", "wholes=0"},
                                         {"wholes=0"}}));
  EXPECT_EQ(LiveDesign(), design) << "taken back, the design is as it was";
}

}  // namespace
