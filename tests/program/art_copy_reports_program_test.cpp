// The fan and mirror copies in the running program, step by step on two
// figure lines boxed on the program tests' board: what each step tells the
// other members (runs of operation and page code), how often it draws the
// whole view again, and that the view shows the design after it; each copy
// is taken back (the design then as it was) or kept, and the command left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/program/design_run_step_fixture.h"
#include "tests/program/live_design.h"

namespace {

using namespace tolva::program;

constexpr int32_t M = kMm;

constexpr const char* kCentre = "中心を指定して下さい";
constexpr const char* kTakeBack = kTakeBackPrompt;

// The copy panel of 'panel' (its template 'layout') set to figure lines
// only, selected by box, with the turn and count given.
void LinesByBox(int panel, int layout, int32_t angle = 0, int32_t count = 0) {
  PanelRecord* p = PANEL_Record(MAIN_GetState(), panel);
  ASSERT_NE(p, nullptr);
  const SelPanelLayout& l = *SelPanelLayoutOf(layout);
  for (int k = 0; k < kSelKinds; ++k) edit_panel::Set(p, l.kinds + k, k == kSelLine);
  edit_panel::Set(p, l.mode, kSelBox);
  edit_panel::Set(p, l.add, 0);
  if (angle) edit_panel::Set(p, l.angle, angle);
  if (count) edit_panel::Set(p, l.count, count);
}

using ProgramArtCopyReports = DesignRunSteps<TwoFigureLinesBoard>;

// The fan copy by kind, the two lines boxed and turned a quarter about
// (10, 20) mm, then a back: its take back answered yes (the copies deleted,
// the centre asked again, then the command left) or no (the copies kept, the
// command left).
struct FanAnswer {
  const char* name;
  std::vector<Step> last;      // the answer and what follows it
  std::vector<StepTold> told;  // what they told
  bool takenBack;              // the design is then as it was
};

struct ProgramArtFanCopyReports : DesignRunSteps<TwoFigureLinesBoard>, ::testing::WithParamInterface<FanAnswer> {};

const FanAnswer kFanAnswers[] = {
    {.name = "Yes",
     .last = {{kTakeBack, 2 * M, 2 * M}, {kCentre, 2 * M, 2 * M, Press::kFinish}},
     // Taken back: the copies shown and deleted, the sources held again;
     // left: the sources let go, the view drawn again whole.
     .told = {{"3@0", "3@147472*2", "3@0", "2@147472*2", "3@0", "4@147472*2", "3@0*2", "wholes=0"},
              {"3@0", "5@147472*2", "3@0*4", "wholes=1"}},
     .takenBack = true},
    {.name = "No",
     .last = {{kTakeBack, 2 * M, 2 * M, Press::kRight}},
     // The copies stay, the command ends with the view drawn again.
     .told = {{"3@0", "5@147472*2", "3@0*2", "wholes=1"}},
     .takenBack = false},
};

TEST_P(ProgramArtFanCopyReports, TheCopyAndTheAnswerToItsTakeBack) {
  LinesByBox(46, 248, 90000, 1);
  const std::vector<std::string> design = LiveDesign();
  constexpr const char* kBox = "扇複写の元になる図形を選択して下さい";
  std::vector<Step> steps = {
      {kBox, 4 * M, 24 * M}, {kBox, 16 * M, 27 * M}, {kCentre, 10 * M, 20 * M}, {kBox, 2 * M, 2 * M, Press::kRight}};
  steps.insert(steps.end(), GetParam().last.begin(), GetParam().last.end());
  std::vector<StepTold> expected = {
      {"wholes=0"},
      // Boxed: the lines marked and locked, the
      // members asked to redraw.
      {"3@0", "4@147472*2", "3@0*2", "wholes=0"},
      // Copied: the sources let go, the copies
      // registered and let go, the view drawn
      // again whole.
      {"3@0", "5@147472*2", "3@0", "1@147472*2", "3@0", "5@147472*2", "3@0*2", "wholes=1"},
      {"3@0", "wholes=0"}};
  expected.insert(expected.end(), GetParam().told.begin(), GetParam().told.end());
  EXPECT_EQ(Steps(40333, steps), expected);
  if (GetParam().takenBack) {
    EXPECT_EQ(LiveDesign(), design);
  } else {
    EXPECT_EQ(LiveDesign().size(), design.size() + 2) << "the two copies kept";
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ProgramArtFanCopyReports, ::testing::ValuesIn(kFanAnswers),
                         [](const ::testing::TestParamInfo<FanAnswer>& i) { return std::string(i.param.name); });

TEST_F(ProgramArtCopyReports, MirrorCopyTakenBack) {
  LinesByBox(90, 390);
  const std::vector<std::string> design = LiveDesign();
  constexpr const char* kBox = "線対称の元になる図形を選択してください";
  const std::vector<StepTold> told = Steps(40439, {{kBox, 4 * M, 24 * M},
                                                   {kBox, 16 * M, 27 * M},
                                                   {kCentre, 20 * M, 20 * M},
                                                   {"２点目を指定して下さい", 20 * M, 30 * M},
                                                   {"よろしいですか？[Y|N]", 2 * M, 2 * M},
                                                   {kBox, 2 * M, 2 * M, Press::kRight},
                                                   {kTakeBack, 2 * M, 2 * M},
                                                   {kBox, 2 * M, 2 * M, Press::kFinish}});
  EXPECT_EQ(told,
            (std::vector<StepTold>{{"wholes=0"},
                                   // Boxed: a group marked and locked.
                                   {"3@0", "4@147472*2", "3@0*2", "wholes=0"},
                                   {"wholes=0"},
                                   {"wholes=0"},
                                   // Mirrored: the copies registered and
                                   // let go, then the sources.
                                   {"1@147472*2", "3@0", "5@147472*2", "3@0*2", "5@147472*2", "3@0*2", "wholes=0"},
                                   {"wholes=0"},
                                   // Taken back: the copies shown and
                                   // deleted.
                                   {"3@0", "3@147472*2", "3@0", "2@147472*2", "3@0", "wholes=0"},
                                   {"3@0*3", "wholes=0"}}));
  EXPECT_EQ(LiveDesign(), design) << "taken back, the design is as it was";
}

// A group marked and taken back by the back before the axis: its lines let
// go; the command then ends on a second back.
TEST_F(ProgramArtCopyReports, MirrorGroupTakenBackBeforeTheAxis) {
  LinesByBox(90, 390);
  constexpr const char* kBox = "線対称の元になる図形を選択してください";
  const std::vector<StepTold> told = Steps(40439, {{kBox, 4 * M, 24 * M},
                                                   {kBox, 16 * M, 27 * M},
                                                   {kCentre, 2 * M, 2 * M, Press::kRight},
                                                   {kBox, 2 * M, 2 * M, Press::kRight}});
  EXPECT_EQ(told, (std::vector<StepTold>{{"wholes=0"},
                                         {"3@0", "4@147472*2", "3@0*2", "wholes=0"},
                                         // The group let go, the view drawn
                                         // again whole.
                                         {"5@147472*2", "3@0", "wholes=1"},
                                         {"3@0*3", "wholes=0"}}));
}

}  // namespace
