// The figure via change and information commands with their dialog in the
// running program: the via picked, the dialog answered by script and closed;
// what the other members are told of the via (its hold, its change, its
// let-go), that it keeps no mark, what the dialog changed, that nothing
// repaints the whole view and that the view shows the design afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/figure/fig_kinds.h"
#include "editor/info/via_dlg_model.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/elem_dlg_steps.h"
#include "tests/program/figure_lines.h"

namespace {

using namespace tolva::program;

constexpr int kViaChangeMenu = 40209, kViaInfoMenu = 40196;  // ＶＩＡ変更, ＶＩＡ情報表示
constexpr int kCentreXLine = 2, kLockLine = 8;
constexpr uint32_t kMarks = kMarkSelected | kMarkHighlighted;

using DlgRow = ElemDlgRow;

const DlgRow kRows[] = {
    // Held by one lock while the dialog is up, the members asked to redraw;
    // let go unchanged and asked to redraw again. Not told updated: nothing
    // changed.
    {"Unchanged", kViaChangeMenu, -1, {"4:E", "3:0/0", "5:E", "3:0/0"}},
    {"Information", kViaInfoMenu, -1, {"4:E", "3:0/0", "5:E", "3:0/0"}},
    // Changed: told as held before the change and with its record after it,
    // then let go, as a changed line is.
    {"Locked", kViaChangeMenu, kLockLine, {"4:E", "3:0/0", "3:E/2", "3:E/0", "5:E", "3:0/0"}},
    {"CentreMoved", kViaChangeMenu, kCentreXLine, {"4:E", "3:0/0", "3:E/2", "3:E/0", "5:E", "3:0/0"}},
    {"CentreMovedByInformation", kViaInfoMenu, kCentreXLine, {"4:E", "3:0/0", "3:E/2", "3:E/0", "5:E", "3:0/0"}},
};

class ProgramViaChangeDlgReports : public ::testing::TestWithParam<DlgRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(BuildBoard));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->WaitIdle());
    ASSERT_TRUE(editor->SetInputGrid(kMm));
    before = FirstVia();
    ASSERT_EQ(before.kind, kFigKindVia);
    recorder = std::make_unique<TzmcReportRecorder>();
    port = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port->Ready());
  }
  void TearDown() override { quillet::ClearScript(); }

  std::unique_ptr<Editor> editor;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> port;
  QNFigRec before{};
};

TEST_P(ProgramViaChangeDlgReports, PickDialogAndClose) {
  const DlgRow& row = GetParam();
  const QPoint at = editor->Pixel(kViaX, kViaY);
  const std::vector<std::string> told = Sequence(PickWithDialog(*editor, *port, row.menu, at, [&](ElemFrameDialog& d) {
    if (row.line == kCentreXLine) quillet::ScriptAnswer({{"45"}});
    if (row.line >= 0) d.DoubleClick(row.line);
    d.CloseWith(1);
  }));

  const QNFigRec now = FirstVia();
  EXPECT_EQ(now.status & kMarks, 0u) << "the via left marked";
  EXPECT_EQ(Named(told, std::to_string(before.elementNo), ""), row.told);
  EXPECT_EQ(now.status & kViaLockBit, row.line == kLockLine ? kViaLockBit : 0u);
  EXPECT_EQ(now.p.pos.x, row.line == kCentreXLine ? 45 * kMm : kViaX);
  EXPECT_EQ(port->wholes.load(), 0) << "the whole view repainted";
  ExpectViewShowsDesign(*editor, at);
  editor->Click(at, true);
  ASSERT_TRUE(editor->WaitIdle());
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramViaChangeDlgReports, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<DlgRow>& i) { return std::string(i.param.name); });

}  // namespace
