// The text change command with its dialog in the running program: the text
// picked, the dialog answered by script, the dialog closed; what the other
// members are told of the text (its hold, its change with its record and
// level, its let-go; a level move's delete and new text), that no text keeps
// a mark, that nothing repaints the whole view and that the view shows the
// design afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/elem_dlg_steps.h"
#include "tests/program/text_report_steps.h"

namespace {

using namespace tolva::program;

constexpr int kTextChangeMenu = 40211, kTextInfoMenu = 40199;  // 文字変更, 文字情報表示
constexpr int kMirrorLine = 5, kLevelLine = 7;
constexpr int16_t kOtherLevel = 2;

using DlgRow = ElemDlgRow;

const DlgRow kRows[] = {
    // Held while the dialog is up, let go; unchanged, not told updated.
    {"Unchanged", kTextChangeMenu, -1, {"4:E", "5:E"}},
    // The information dialog holds it the same way.
    {"Information", kTextInfoMenu, -1, {"4:E", "5:E"}},
    // Changed: told updated with its record and its level, then let go; the
    // view shows it where it now stands.
    {"Mirrored", kTextChangeMenu, kMirrorLine, {"4:E", "3:E/1", "5:E"}},
    // Moved to another level: a new text stored there (the store tells it)
    // and the picked one deleted; the new one held in its place until the
    // dialog closes, then let go, and the members asked to redraw. Nothing
    // lets go of a text it never held.
    {"LevelMoved", kTextChangeMenu, kLevelLine, {"4:E", "1:0", "2:E", "4:N", "5:N", "3:0/0"}},
};

class ProgramTextChangeDlgReports : public TextSteps, public ::testing::WithParamInterface<DlgRow> {};

TEST_P(ProgramTextChangeDlgReports, PickDialogAndClose) {
  const DlgRow& row = GetParam();
  const std::vector<std::string> told = Told(PickWithDialog(
      ed(), port(), row.menu, at,
      [&](ElemFrameDialog& d) {
        if (row.line >= 0) d.DoubleClick(row.line);
        d.CloseWith(1);
      },
      kOtherLevel));

  std::string n;
  for (const Found& f : Texts()) {
    EXPECT_EQ(f.rec.status & kMarks, 0u) << f.rec.elementNo << " left marked";
    if (f.rec.elementNo != no && !(f.rec.status & kTextDeleted)) {
      n = std::to_string(f.rec.elementNo);
      EXPECT_EQ(f.level, kOtherLevel);
    }
  }
  EXPECT_EQ(Named(told, e, n), row.told);
  if (row.line == kMirrorLine) {
    EXPECT_NE((Text(no).flags ^ first.flags) & 1u, 0u);
  }
  ShowsDesign(at, __LINE__);
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitIdle());
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramTextChangeDlgReports, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<DlgRow>& i) { return std::string(i.param.name); });

}  // namespace
