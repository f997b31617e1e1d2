// Moving, copying and deleting by selection in the running program, step by
// step on two figure lines boxed on the program tests' board: what each step
// tells the other members (runs of operation and page code), how often it
// draws the whole view again, and that the view shows the design after it;
// each edit is taken back, and the command left.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "editor/shell/din_request.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/design_run_steps.h"

namespace {

using namespace tolva::program;

constexpr int32_t M = kMm;

// The board with two figure lines side by side on level 1, from (5, 25) and
// (5, 26) to x = 15 (mm).
bool Board(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  for (const auto& [x1, y1, x2, y2] : {std::array<int32_t, 4>{5, 25, 15, 25}, {5, 26, 15, 26}}) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1 * M, y1 * M, x2 * M, y2 * M);
    if (!PDL_InsertNewData(1, &r, nullptr)) return false;
  }
  return true;
}

constexpr const char* kTakeBack = "オペレーションバックしますか？[Y|N]";

// What one step told and repainted: its report runs, then "wholes=N".
using Told = std::vector<std::string>;

struct EditBySelection : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Board));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().SetInputGrid(M));
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(counting->Ready());
  }
  // Plays the steps one by one; what each told and repainted, taken when the
  // next step's prompt is up (the last: once the command has ended).
  std::vector<Told> Steps(int menu, const std::vector<Step>& steps) {
    std::vector<Told> out;
    EXPECT_TRUE(ed().MenuId(menu));
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      EXPECT_TRUE(ed().WaitPrompt(s.prompt)) << "step " << i << ": " << ed().Prompt();
      ed().Settle();
      if (i > 0) out.push_back(Take());
      if (i > 0) ExpectShowsDesign(i);
      TZMC_TestTakeReports();
      counting->Reset();
      last = ed().Pixel(s.x, s.y);
      ed().MouseMove(last);
      ed().Click(last, s.press != Press::kLeft, s.press == Press::kFinish);
    }
    EXPECT_TRUE(ed().WaitIdle());
    ed().Settle();
    out.push_back(Take());
    ExpectShowsDesign(steps.size());
    return out;
  }
  Told Take() {
    Told t = ReportRuns(TZMC_TestTakeReports());
    t.push_back("wholes=" + std::to_string(counting->wholes.load()));
    return t;
  }
  void ExpectShowsDesign(size_t step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(DifferentPixelsBesides(ed().ViewImage(), ed().DrawnDesign(), last), 0);
  }
  Editor& ed() { return *started; }
  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  QPoint last;
};

using ProgramEditBySelectionReports = EditBySelection;

TEST_F(ProgramEditBySelectionReports, MoveAllTakenBack) {
  constexpr const char* kBox = "移動する図形を指定してください";
  constexpr const char* kFrom = "移動元を指定してください";
  const std::vector<Told> told = Steps(40257, {{kBox, 4 * M, 24 * M},
                                               {kBox, 16 * M, 27 * M},
                                               {kFrom, 5 * M, 25 * M},
                                               {"移動先を指定して下さい", 5 * M, 22 * M},
                                               {kFrom, 2 * M, 2 * M, Press::kRight},
                                               {kTakeBack, 2 * M, 2 * M},
                                               {kFrom, 2 * M, 2 * M, Press::kFinish},
                                               {kBox, 2 * M, 2 * M, Press::kFinish}});
  EXPECT_EQ(told, (std::vector<Told>{{"wholes=0"},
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
}

TEST_F(ProgramEditBySelectionReports, CopyAllTakenBack) {
  constexpr const char* kBox = "複写の元になる図形を指定して下さい";
  constexpr const char* kFrom = "複写元を指定してください";
  const std::vector<Told> told = Steps(40222, {{kBox, 4 * M, 24 * M},
                                               {kBox, 16 * M, 27 * M},
                                               {kFrom, 5 * M, 25 * M},
                                               {"複写先を指定してください", 5 * M, 22 * M},
                                               {kFrom, 2 * M, 2 * M, Press::kRight},
                                               {kTakeBack, 2 * M, 2 * M},
                                               {kFrom, 2 * M, 2 * M, Press::kFinish}});
  EXPECT_EQ(told, (std::vector<Told>{{"wholes=0"},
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
}

TEST_F(ProgramEditBySelectionReports, DeleteAllTakenBack) {
  constexpr const char* kBox = "削除する図形を指定して下さい";
  const std::vector<Told> told = Steps(40337, {{kBox, 4 * M, 24 * M},
                                               {kBox, 16 * M, 27 * M},
                                               {"よろしいですか？[Y|N]", 2 * M, 2 * M},
                                               {kBox, 2 * M, 2 * M, Press::kRight},
                                               {kTakeBack, 2 * M, 2 * M},
                                               {kBox, 2 * M, 2 * M, Press::kFinish}});
  EXPECT_EQ(told, (std::vector<Told>{{"wholes=0"},
                                     {"4@147472*2", "3@0", "wholes=0"},
                                     // Deleted: each told before and deleted.
                                     {"3@147472*2", "2@147472*2", "3@147472*2", "3@0", "wholes=0"},
                                     {"3@0", "wholes=0"},
                                     // Taken back: each stored again and let
                                     // go, the members asked to redraw.
                                     {"3@147472*4", "5@147472*2", "3@0", "wholes=0"},
                                     {"wholes=0"}}));
}

}  // namespace
