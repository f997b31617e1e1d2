// The line, via and text updates in the running program on the small board: what the pick, the yes and the step back tell the other members,
// that no line or via keeps a mark after the yes or the step back, and what
// the view repaints at each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/edit/edit_panels.h"
#include "editor/edit/update_panels.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/board_fixture.h"
#include "tests/program/click_step_reports.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/live_design.h"

namespace {

using namespace tolva::program;

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// Figure lines, vias and texts carrying an in-use or held mark.
int Marked() {
  int n = 0;
  const auto count = [&](DataPH*, int16_t, auto& r) { return n += (r.status & kMarks) != 0, true; };
  by_flag::ForEachRecord<FigLineKind>(count);
  by_flag::ForEachRecord<FigViaKind>(count);
  by_flag::ForEachRecord<TextMarkKind>(count);
  return n;
}

struct UpdateCase {
  const char* name;
  int menu;
  int panel;
  std::vector<int32_t> words;  // the panel as the user leaves it
  std::vector<FmtXY> picks;  // one point, or a box's two corners
  Told pick, yes, back;
};

constexpr int32_t M = kMm;
const std::string kLine = "3:24010+", kVia = "3:14000+", kText = "3:34020+";

struct ProgramUpdateReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(BuildBoard));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->SetInputGrid(kMm / 2));
  }
  std::unique_ptr<Editor> editor;
};

TEST_F(ProgramUpdateReports, PickYesAndStepBack) {
  // A picked line, via or text is held (locked once; a via asks the members
  // to redraw). The yes tells the change (the held image, then the new
  // record), lets it go with one unlock and asks the members to redraw; the
  // step back tells the record given back, with nothing left to unlock.
  // Each repaints the records' rectangles.
  const std::vector<std::string> yesLine = {kLine, kLine, "5:24010", "redraw"},
                                 yesVia = {kVia, kVia, "5:14000", "redraw"};
  const UpdateCase cases[] = {
      {"line", 40299, kLineNoPanelNo, {0, 1, 2}, {{20 * M, 0}},
       {{"4:24010"}, 0, 0},
       {yesLine, 0, 1},
       {{kLine, "redraw"}, 0, 1}},
      {"line box", 40296, kLineNoPanelNo, {0, 1, 2}, {{4 * M, 4 * M}, {26 * M, 16 * M}},
       {{"4:24010"}, 0, 0},
       {yesLine, 0, 1},
       {{kLine, "redraw"}, 0, 1}},
      {"via", 40286, kViaNoPanelNo, {0, 1, redraw_board::kPinRow}, {{kViaX, kViaY}},
       {{"4:14000", "redraw"}, 0, 0},
       {yesVia, 0, 1},
       {{kVia, "redraw"}, 0, 1}},
      {"via box", 40287, kViaNoPanelNo, {0, 1, redraw_board::kPinRow}, {{48 * M, 8 * M}, {52 * M, 12 * M}},
       {{"4:14000", "redraw"}, 0, 0},
       {yesVia, 0, 1},
       {{kVia, "redraw"}, 0, 1}},
      {"text", 40297, kTextLinePanelNo, {0, 1, 0, 1, 1, 4 * kMm}, {{7 * M, 31 * M}},
       {{"4:34020"}, 0, 1},
       {{kText, "5:34020", "redraw"}, 0, 1},
       {{kText, "redraw"}, 0, 1}},
      {"text box", 40298, kTextLinePanelNo, {0, 1, 0, 1, 1, 4 * kMm}, {{4 * M, 29 * M}, {16 * M, 34 * M}},
       {{"4:34020"}, 0, 1},
       {{kText, "5:34020", "redraw"}, 0, 1},
       {{kText, "redraw"}, 0, 1}},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.name);
    TzmcReportRecorder recorder;
    CountingPort port(VPT_DefaultWindow());
    ASSERT_TRUE(port.Ready());
    ASSERT_TRUE(editor->MenuId(c.menu));
    const int pickRequest = c.picks.size() > 1 ? DIN_REQ_BOX : DIN_REQ_POINT;
    ASSERT_TRUE(editor->WaitRequest(pickRequest));
    for (size_t w = 0; w < c.words.size(); ++w)
      edit_panel::Set(PANEL_Record(MAIN_GetState(), c.panel), static_cast<int>(w), c.words[w]);
    TZMC_TestTakeReports();
    const auto step = [&](QPoint at, bool right, int request) {
      port.Reset();
      editor->MouseMove(at);
      editor->Click(at, right);
      ASSERT_TRUE(editor->WaitRequest(request));
      editor->Settle();
    };
    const auto told = [&] { return Told{ToldByKind(TZMC_TestTakeReports()), port.wholes.load(), port.parts.load()}; };
    const auto expect = [&](const Told& got, const Told& want, const char* what) {
      EXPECT_EQ(got.reports, want.reports) << what;
      EXPECT_EQ(got.wholes, want.wholes) << what << ": the whole view repainted";
      EXPECT_EQ(got.parts, want.parts) << what << ": rectangles repainted";
    };
    // The pick: a box takes two clicks, the second answers it.
    QPoint at;
    for (size_t i = 0; i < c.picks.size(); ++i) {
      at = editor->Pixel(c.picks[i].x, c.picks[i].y);
      editor->MouseMove(at);
      editor->Click(at);
    }
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
    editor->Settle();
    expect(told(), c.pick, "pick");
    EXPECT_GT(Marked(), 0) << "the pick is shown";

    step(at, false, pickRequest);
    expect(told(), c.yes, "yes");
    EXPECT_EQ(Marked(), 0);
    ExpectViewShowsDesign(*editor, at);

    // A step back at the pick asks, and a yes gives the old number back.
    step(at, true, DIN_REQ_CLICK);
    TZMC_TestTakeReports();
    step(at, false, pickRequest);
    expect(told(), c.back, "back");
    EXPECT_EQ(Marked(), 0);
    ExpectViewShowsDesign(*editor, at);

    editor->Click(at, true, true);
    ASSERT_TRUE(editor->WaitIdle());
  }
}

}  // namespace

namespace {

// The pin name update on the small board: the box over its via (and the
// plane it lies in) holds the via and the plane (locked; the members asked to
// redraw after the vias), the yes lets them go and asks the members to
// redraw, then tells each with its new name, the step back tells them with
// the old name given back, and a no lets them go; each leaves no mark,
// repaints only the records' rectangles and leaves the view showing the
// design.
TEST_F(ProgramUpdateReports, PinNameBoxYesStepBackAndNo) {
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  ASSERT_TRUE(editor->MenuId(40300));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  PanelRecord* panel = PANEL_Record(MAIN_GetState(), kPinNamePanelNo);
  std::memset(panel->words, 0, 64);
  std::memcpy(panel->words, "P*", 2);
  edit_panel::Set(panel, 16, 1);
  edit_panel::Set(panel, 17, 2);
  TZMC_TestTakeReports();
  const std::vector<std::string> design = LiveDesign();
  const QPoint a = editor->Pixel(48 * M, 8 * M), b = editor->Pixel(52 * M, 12 * M);
  const auto click = [&](QPoint at, bool right, int request) {
    port.Reset();
    editor->MouseMove(at);
    editor->Click(at, right);
    EXPECT_TRUE(editor->WaitRequest(request));
    editor->Settle();
    return Told{ToldByKind(TZMC_TestTakeReports()), port.wholes.load(), port.parts.load()};
  };
  const auto expect = [&](const Told& got, const Told& want, const char* what) {
    EXPECT_EQ(got.reports, want.reports) << what;
    EXPECT_EQ(got.wholes, want.wholes) << what << ": the whole view repainted";
    EXPECT_EQ(got.parts, want.parts) << what << ": rectangles repainted";
  };
  const auto pick = [&] {
    click(a, false, DIN_REQ_BOX);
    return click(b, false, DIN_REQ_CLICK);
  };
  const Told picked{{"4:14000", "redraw", "4:44030"}, 0, 2};
  expect(pick(), picked, "pick");
  EXPECT_GT(Marked(), 0) << "the pick is shown";
  expect(click(b, false, DIN_REQ_BOX), Told{{"5:14000", "5:44030", "redraw", "3:14000+", "3:44030+", "redraw"}, 0, 2},
         "yes");
  EXPECT_EQ(Marked(), 0);
  ExpectViewShowsDesign(*editor, b);

  click(b, true, DIN_REQ_CLICK);  // back: the take-back question
  expect(click(b, false, DIN_REQ_BOX), Told{{"3:14000+", "3:44030+", "redraw"}, 0, 1}, "back");
  EXPECT_EQ(LiveDesign(), design) << "the vias' names and pin numbers given back";
  EXPECT_EQ(Marked(), 0);
  ExpectViewShowsDesign(*editor, b);

  expect(pick(), picked, "pick again");
  expect(click(b, true, DIN_REQ_BOX), Told{{"5:14000", "5:44030", "redraw"}, 0, 1}, "no");
  EXPECT_EQ(Marked(), 0);
  ExpectViewShowsDesign(*editor, b);
  editor->Click(b, true, true);
  ASSERT_TRUE(editor->WaitIdle());
}

}  // namespace
