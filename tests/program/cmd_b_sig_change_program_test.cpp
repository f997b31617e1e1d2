// The signal via and signal line change commands in the running program,
// from each side menu that carries them: on the sample board (its strings
// given their physical nets) a signal via or
// a trace picked opens its element dialog once, which is left with OK and no
// change; the command waits for the next pick, the finish ends it, the design
// keeps its nets and the view shows the design.
#include <gtest/gtest.h>

#include "core/db/store/design_context.h"
#include "core/nets/string_record_walk_internal.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/figline_dialog.h"
#include "editor/shell/engine_env.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"
#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;

const sample_board::Via& kVia = sample_board::kVias[1];

struct ChangeRow {
  int menu;
  const char* prompt;
  int32_t x, y;  // the pick
};

void PrintTo(const ChangeRow& r, std::ostream* os) { *os << r.menu; }

constexpr const char* kPickVia = "信号ＶＩＡを指定して下さい";
constexpr const char* kPickLine = "信号線を指定して下さい";

// SIG1's top run along y = 36 mm.
constexpr int32_t kRiseX = 20 * sample_board::kUnitsPerMm, kRiseY = 36 * sample_board::kUnitsPerMm;
const ChangeRow kRows[] = {
    {.menu = 40312, .prompt = kPickVia, .x = kVia.x, .y = kVia.y},  // 信号VIA変更
    {.menu = 40394, .prompt = kPickVia, .x = kVia.x, .y = kVia.y},  // 信号VIA変更, the other side menu
    {.menu = 40313, .prompt = kPickLine, .x = kRiseX, .y = kRiseY},  // 信号線変更
    {.menu = 40395, .prompt = kPickLine, .x = kRiseX, .y = kRiseY},  // 信号線変更, the other side menu
};

struct ProgramSigChange : SampleBoardEditor, ::testing::WithParamInterface<ChangeRow> {
  void SetUp() override {
    SampleBoardEditor::SetUp();
    if (HasFatalFailure()) return;
    // A string without its physical net is refused with a beep.
    ASSERT_TRUE(StringsCarryTheirNets());
  }
  void TearDown() override {
    ElemDlg_SetScript({});
    ElemInfoDlg_SetScript({});
    SampleBoardEditor::TearDown();
  }
};

TEST_P(ProgramSigChange, ThePickOpensTheElementDialogOnce) {
  const ChangeRow& row = GetParam();
  int opened = 0;
  // The via's dialog and the line's run under their own scripts.
  const auto leave = [&](ElemFrameDialog& d) {
    ++opened;
    d.CloseWith(1);
  };
  ElemDlg_SetScript(leave);
  ElemInfoDlg_SetScript(leave);
  ASSERT_TRUE(editor->SetInputGrid(sample_board::kUnitsPerMm / 100));
  const QImage before = editor->DrawnDesign();
  ASSERT_TRUE(editor->MenuId(row.menu));
  QPoint last;
  ASSERT_TRUE(Play(*editor, {{row.prompt, row.x, row.y}}, &last));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return opened == 1; }));
  ASSERT_TRUE(Play(*editor, {{row.prompt, row.x, row.y, Press::kFinish}}, &last));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(DifferentPixels(editor->DrawnDesign(), before), 0) << "nothing changed";
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramSigChange, ::testing::ValuesIn(kRows));

}  // namespace
