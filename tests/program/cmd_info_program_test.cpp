// The information and change commands that pick an element and show its
// element dialog, in the running program: each from its menu item on the
// board, the element clicked, its dialog shown with the element's lines and
// closed unchanged, the command left with the back click; the design and
// the view stay as they were.
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "editor/info/elem_frame_dialog.h"
#include "editor/shell/din_request.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_window_watch.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

struct PickRow {
  int menu;
  int32_t x, y;  // the click on the element, in 1/10 mm
};

void PrintTo(const PickRow& r, std::ostream* os) { *os << r.menu; }

const PickRow kPickRows[] = {
    {.menu = 40198, .x = 200, .y = 0},    // 図形線情報表示: the outline's bottom side
    {.menu = 40199, .x = 70, .y = 310},   // 文字情報表示: the text TOLVA
    {.menu = 40200, .x = 400, .y = 50},   // 塗り込み情報表示: the plane's bottom side
    {.menu = 40211, .x = 70, .y = 310},   // 文字変更
};

// Runs the command of the menu id on the element at the design point: its
// dialog shown and closed unchanged, the command left with the back click;
// the design and the view as they were.
void PickAndCloseFromMenu(Editor& editor, int menu, FmtXY p) {
  editor.MouseMove(QPoint(-5, -5));
  const QImage before = editor.DrawnDesign();
  int opened = 0;
  size_t lines = 0;
  ElemDlg_SetScript([&](ElemFrameDialog& d) {
    ++opened;
    lines = d.Lines().lines.size();
    d.CloseWith(2);
  });
  struct Clear {
    ~Clear() { ElemDlg_SetScript({}); }
  } clear;
  // Some element dialogs run modally without the script: the watch closes them.
  WindowWatch watch;
  ASSERT_TRUE(editor.MenuId(menu));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint at = editor.Pixel(p.x, p.y);
  editor.MouseMove(at);
  editor.Click(at);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return opened + watch.Opened().size() > 0; })) << editor.Prompt();
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(opened + watch.Opened().size(), 1u);
  if (opened) {
    EXPECT_GT(lines, 1u);
  }
  editor.MouseMove(QPoint(-5, -5));
  EXPECT_EQ(DifferentPixels(editor.DrawnDesign(), before), 0);
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), before, at), 0);
}

class ProgramElementDialogs : public ::testing::TestWithParam<PickRow> {};

TEST_P(ProgramElementDialogs, ThePickedElementsDialogShowsItAndClosesUnchanged) {
  const PickRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  PickAndCloseFromMenu(editor, row.menu, FmtXY{row.x * kMm / 10, row.y * kMm / 10});
}

// The part and pin dialogs on the sample design, whose parts have shapes: a
// click on R1's first pad picks the part and the pin. The pin's dialogs used
// to leave the pin painted alone over the design after they closed.
struct PartRow {
  int menu;
};

void PrintTo(const PartRow& r, std::ostream* os) { *os << r.menu; }

const PartRow kPartRows[] = {
    {.menu = 40201},  // 部品情報表示
    {.menu = 40202},  // ＰＩＮ情報表示
    {.menu = 40207},  // 部品変更
    {.menu = 40208},  // ＰＩＮ変更
    {.menu = 40329},  // ＰＩＮ変更 of the signal menu
};

class ProgramPartDialogs : public SampleBoardEditor, public ::testing::WithParamInterface<PartRow> {};

TEST_P(ProgramPartDialogs, ThePickedPartsDialogShowsItAndClosesUnchanged) {
  PickAndCloseFromMenu(*editor, GetParam().menu, sample_board::PinPosition(sample_board::kParts[1], 0));
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramPartDialogs, ::testing::ValuesIn(kPartRows));

INSTANTIATE_TEST_SUITE_P(Rows, ProgramElementDialogs, ::testing::ValuesIn(kPickRows));

}  // namespace
