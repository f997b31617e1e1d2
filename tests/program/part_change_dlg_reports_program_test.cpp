// The part change and information commands with their dialog in the running
// program on the sample board: C1 (on no net) picked, the dialog answered by script, the
// dialog closed; what the other members are told of the part (its hold once,
// each change made with its page head and record, its let-go once), that the
// part keeps no mark, that it is repainted once at the end and that the view
// shows the design afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/elem_dlg_steps.h"
#include "tests/program/part_report_steps.h"

namespace {

using namespace tolva::program;

constexpr int kPartChangeMenu = 40207, kPartInfoMenu = 40201;  // 部品変更, 部品情報表示
constexpr int kShapeNameLine = 1, kMirrorLine = 6, kLockLine = 7, kSideLine = 8;

struct DlgRow {
  const char* name;
  int menu;
  std::vector<int> lines;  // the lines double-clicked, in order
  bool changes;            // the part changed by them
  std::vector<std::string> told;
  int partRepaints;  // of the view round the part
};

void PrintTo(const DlgRow& r, std::ostream* os) { *os << r.name; }

const DlgRow kRows[] = {
    // Held while the dialog is up, let go once; shown held, then repainted
    // once at the end.
    {"Unchanged", kPartChangeMenu, {}, false, {"4:64090:0/0:P", "5:64090:0/0:P"}, 2},
    {"Information", kPartInfoMenu, {}, false, {"4:64090:0/0:P", "5:64090:0/0:P"}, 2},
    // Each change told with the part's page head and record.
    {"Locked", kPartChangeMenu, {kLockLine}, true, {"4:64090:0/0:P", "3:64090:0/0:P", "5:64090:0/0:P"}, 2},
    {"SideTwice",
     kPartChangeMenu,
     {kSideLine, kSideLine},
     true,
     {"4:64090:0/0:P", "3:64090:0/0:P*2", "5:64090:0/0:P"},
     2},
    // The shape name line has no editor: it changes nothing, and nothing is
    // told of it.
    {"ShapeName", kPartChangeMenu, {kShapeNameLine}, false, {"4:64090:0/0:P", "5:64090:0/0:P"}, 2},
    // Placed anew: the part, its pins and their figures told by the move,
    // then the part with its page head and record; the repaint at the end
    // takes in where it stood and stands.
    {"Mirrored",
     kPartChangeMenu,
     {kMirrorLine},
     true,
     {"4:64090:0/0:P", "3:64090:0/0:P", "3:64090:1/0:P", "3:a5000:0/0:e*2", "3:740a0:0/0:e*2", "3:64090:0/0:P",
      "5:64090:0/0:P"},
     2},
};

class ProgramPartChangeDlgReports : public SamplePartSteps, public ::testing::WithParamInterface<DlgRow> {};

TEST_P(ProgramPartChangeDlgReports, PickDialogAndClose) {
  const DlgRow& row = GetParam();
  Open(sample_board::kParts[3].name, OtherElements::kCounted);
  const SymbolRec before = *PartNamed(name);
  at = ed().Pixel(sample_board::PinPosition(sample_board::kParts[3], 0).x,
                  sample_board::PinPosition(sample_board::kParts[3], 0).y);
  const std::vector<std::string> told = PartTold(PickWithDialog(ed(), port(), row.menu, at,
                                                                [&](ElemFrameDialog& d) {
                                                                  for (int line : row.lines) d.DoubleClick(line);
                                                                  d.CloseWith(1);
                                                                }),
                                                 part, others);
  EXPECT_EQ(told, row.told);
  EXPECT_EQ(Marks(), 0u) << "the part left marked";
  const SymbolRec& now = *PartNamed(name);
  if (row.changes) {
    EXPECT_NE((now.head ^ before.head) | (now.side ^ before.side) | (now.placement ^ before.placement), 0u);
  }
  EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port().parts.load(), row.partRepaints);
  ExpectViewShowsDesign(ed(), at);
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitIdle());
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramPartChangeDlgReports, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<DlgRow>& i) { return std::string(i.param.name); });

}  // namespace
