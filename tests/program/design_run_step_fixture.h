// A command whose steps run over the whole design (the selection's copy,
// move and delete, the fan and mirror copies), played step by step in the
// running program on a board of the test's own: what each step told the
// other members (runs of operation and page code, design_run_steps.h), how
// often it drew the whole view again, and that the view shows the design
// after it.
#pragma once
#include <gtest/gtest.h>

#include <QPoint>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/design_run_steps.h"

namespace tolva::program {

// Figure lines on level 1, each from (x1, y1) to (x2, y2) (mm); false when
// one cannot be stored.
inline bool AddFigureLines(std::initializer_list<std::array<int32_t, 4>> lines) {
  for (const auto& [x1, y1, x2, y2] : lines) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1 * kMm, y1 * kMm, x2 * kMm, y2 * kMm);
    if (!PDL_InsertNewData(1, &r, nullptr)) return false;
  }
  return true;
}

// The program tests' board with two figure lines side by side on level 1,
// from (5, 25) and (5, 26) to x = 15 (mm).
inline bool TwoFigureLinesBoard(DDMContext* ctx) {
  return BuildBoard(ctx) && AddFigureLines({{5, 25, 15, 25}, {5, 26, 15, 26}});
}

// The board above with an L of two more figure lines on level 1, from
// (40, 25) to (50, 25) and on to (50, 30) (mm).
inline bool TwoLinesAndAnLBoard(DDMContext* ctx) {
  return TwoFigureLinesBoard(ctx) && AddFigureLines({{40, 25, 50, 25}, {50, 25, 50, 30}});
}

// The question after a back right behind an edit.
inline constexpr const char* kTakeBackPrompt = "オペレーションバックしますか？[Y|N]";

// What one step told and repainted: its report runs, then "wholes=N".
using StepTold = std::vector<std::string>;

// The work file is made by Board; the input grid is one millimetre.
template <bool (*Board)(DDMContext*)>
struct DesignRunSteps : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Board));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().SetInputGrid(kMm));
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(counting->Ready());
  }
  // Plays the steps one by one; what each told and repainted, taken when the
  // next step's prompt is up (the last: once the command has ended).
  std::vector<StepTold> Steps(int menu, const std::vector<Step>& steps) {
    std::vector<StepTold> out;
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
  StepTold Take() {
    StepTold t = ReportRuns(TZMC_TestTakeReports());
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

}  // namespace tolva::program
