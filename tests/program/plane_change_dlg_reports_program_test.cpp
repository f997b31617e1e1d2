// The plane change and information commands with their dialog in the running
// program: the board's plane picked, the dialog answered by script, the
// dialog closed; what the other members are told of the plane (its hold, its
// change with its page, its let-go; a level move's delete and new plane),
// that no plane keeps a mark and that the view shows the design afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/elem_dlg_steps.h"
#include "tests/program/plane_steps.h"

namespace {

using namespace tolva::program;
using namespace tolva::program::plane_steps;

constexpr int kPlaneChangeMenu = 40217, kPlaneInfoMenu = 40200;  // 塗り込み変更, 塗り込み情報表示
constexpr int kLevelLine = 0, kHatchLine = 4;
constexpr int16_t kOtherLevel = 2;

using DlgRow = ElemDlgRow;

const DlgRow kRows[] = {
    // Held while the dialog is up, let go; unchanged, not told updated.
    {"Unchanged", kPlaneChangeMenu, -1, {"4:E", "3:0/0", "5:E", "3:0/0"}},
    {"Information", kPlaneInfoMenu, -1, {"4:E", "3:0/0", "5:E", "3:0/0"}},
    // Changed: told updated with its page before it is let go.
    {"HatchTurned", kPlaneChangeMenu, kHatchLine, {"4:E", "3:0/0", "3:E/0", "5:E", "3:0/0"}},
    // Moved to another level: the plane deleted and the new one told
    // registered with its page (which carries its number); nothing lets go of
    // a plane it never held.
    {"LevelMoved", kPlaneChangeMenu, kLevelLine, {"4:E", "3:0/0", "2:E", "1:0", "3:0/0"}},
};

class ProgramPlaneChangeDlgReports : public PlaneSteps, public ::testing::WithParamInterface<DlgRow> {};

TEST_P(ProgramPlaneChangeDlgReports, PickDialogAndClose) {
  const DlgRow& row = GetParam();
  const int32_t hatch = Records(Plane())[0].head.hatchAngle;
  at = ed().Pixel(40 * kMm, 5 * kMm);
  const std::vector<std::string> told = Sequence(PickWithDialog(
      ed(), port(), row.menu, at,
      [&](ElemFrameDialog& d) {
        if (row.line >= 0) d.DoubleClick(row.line);
        d.CloseWith(1);
      },
      kOtherLevel));

  std::string n;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    EXPECT_EQ(p->status & kMarks, 0u) << "a plane left marked";
    const int32_t no = p->cnt > 0 ? Records(p)[0].head.elementNo : 0;
    if (no != kNo && !(p->status & kPlanePageDeleted)) {
      n = std::to_string(no);
      EXPECT_EQ(dam_Get_key_of_DataPH(p, 1), kOtherLevel);
    }
  }
  EXPECT_EQ(Named(told, e, n), row.told);
  if (row.line == kHatchLine) {
    EXPECT_NE(Records(Plane())[0].head.hatchAngle, hatch);
  }
  if (row.line == kLevelLine) {
    EXPECT_FALSE(n.empty()) << "no plane on the new level";
  }
  EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
  ExpectViewShowsDesign(ed(), at);
  Finish();
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramPlaneChangeDlgReports, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<DlgRow>& i) { return std::string(i.param.name); });

}  // namespace
