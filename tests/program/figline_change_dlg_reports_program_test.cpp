// The figure line change command with its dialog in the running program: the
// line picked, the dialog answered by script, the dialog closed; what the
// other members are told of the line (its hold, its change, its let-go; a
// level move's new line and delete), that no line keeps a mark, that nothing
// repaints the whole view and that the view shows the design afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/elem_dlg_steps.h"
#include "tests/program/figure_lines.h"

namespace {

using namespace tolva::program;

constexpr int kLineChangeMenu = 40210, kLineInfoMenu = 40198;  // ライン変更, 図形線情報表示
constexpr int kLevelLine = 3, kEndXLine = 7;
constexpr int16_t kOtherLevel = 2;
constexpr int32_t kY = 20 * kMm, kX1 = 10 * kMm, kX2 = 20 * kMm;
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

using DlgRow = ElemDlgRow;

const DlgRow kRows[] = {
    // Held by the marking's one lock while the dialog is up, the members
    // asked to redraw; let go unchanged, not told updated.
    {"Unchanged", kLineChangeMenu, -1, {"4:E", "3:0/0", "5:E"}},
    // The information dialog holds it the same way and tells no change.
    {"Information", kLineInfoMenu, -1, {"4:E", "3:0/0", "5:E", "3:0/0"}},
    // Changed: told as held before the change and with its record after it,
    // then let go.
    {"EndMoved", kLineChangeMenu, kEndXLine, {"4:E", "3:0/0", "3:E/2", "3:E/0", "5:E"}},
    // Moved to another level: a new line stored there (the store tells it)
    // and the picked one deleted; the new one held in its place until the
    // dialog closes, then let go, and the members asked to redraw. Nothing
    // lets go of or updates the deleted line.
    {"LevelMoved", kLineChangeMenu, kLevelLine, {"4:E", "3:0/0", "1:0", "2:E", "4:N", "5:N", "3:0/0"}},
};

// The board with a line on level 1 from (10, 20) to (20, 20) mm.
bool BoardWithLine(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  const FmtXY ends[1][2] = {{{kX1, kY}, {kX2, kY}}};
  return InsertLines(1, ends);
}

// Every figure line and arc, deleted ones too, with its level (the board has
// lines of its own).
struct Found {
  int16_t level = 0;
  QNFigRec rec{};
};
std::vector<Found> Lines() {
  std::vector<Found> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    out.push_back({level, r});
    return true;
  });
  return out;
}

class ProgramFigLineChangeDlgReports : public ::testing::TestWithParam<DlgRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(BoardWithLine));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->WaitIdle());
    ASSERT_TRUE(editor->SetInputGrid(kMm));
    for (const Found& f : Lines()) {
      before.push_back(f.rec.elementNo);
      if (f.rec.u.ends.x1 == kX1 && f.rec.u.ends.y1 == kY && f.rec.u.ends.x2 == kX2 && f.rec.u.ends.y2 == kY)
        no = f.rec.elementNo;
    }
    ASSERT_NE(no, 0);
    recorder = std::make_unique<TzmcReportRecorder>();
    port = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port->Ready());
  }
  void TearDown() override { quillet::ClearScript(); }

  std::unique_ptr<Editor> editor;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> port;
  int32_t no = 0;                // the picked line
  std::vector<int32_t> before;  // every line's number before the step
};

TEST_P(ProgramFigLineChangeDlgReports, PickDialogAndClose) {
  const DlgRow& row = GetParam();
  const QPoint at = editor->Pixel(14 * kMm, kY);
  const std::vector<std::string> told = Sequence(PickWithDialog(
      *editor, *port, row.menu, at,
      [&](ElemFrameDialog& d) {
        if (row.line == kEndXLine) quillet::ScriptAnswer({{"25"}});
        if (row.line >= 0) d.DoubleClick(row.line);
        d.CloseWith(1);
      },
      kOtherLevel));

  std::string n;
  for (const Found& f : Lines()) {
    EXPECT_EQ(f.rec.status & kMarks, 0u) << f.rec.elementNo << " left marked";
    if (std::find(before.begin(), before.end(), f.rec.elementNo) == before.end()) {
      n = std::to_string(f.rec.elementNo);
      EXPECT_EQ(f.level, kOtherLevel);
    }
  }
  EXPECT_EQ(Named(told, std::to_string(no), n), row.told);
  if (row.line == kEndXLine) {
    for (const Found& f : Lines()) {
      if (f.rec.elementNo == no) {
        EXPECT_EQ(f.rec.u.ends.x2, 25 * kMm);
      }
    }
  }
  EXPECT_EQ(port->wholes.load(), 0) << "the whole view repainted";
  ExpectViewShowsDesign(*editor, at);
  editor->Click(at, true);
  ASSERT_TRUE(editor->WaitIdle());
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramFigLineChangeDlgReports, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<DlgRow>& i) { return std::string(i.param.name); });

}  // namespace
