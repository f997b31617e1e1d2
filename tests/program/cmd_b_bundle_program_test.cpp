// The bundle commands in the running program, on the board with two more
// figure lines side by side from (5, 25) and (5, 26) mm and an L of two lines
// cornering at (50, 25) mm: the bundle caught by a box over its left ends and
// moved 3 mm down, and the L boxed and, confirmed, straightened into one
// line. The design then holds the moved and the straightened lines, the
// other members are told each line the run moved, stretched, stored or
// deleted, and the view shows the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "editor/figure/fig_kinds.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/edit_report_steps.h"

namespace {

using namespace tolva::program;

constexpr int32_t M = kMm;

bool Board(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  for (const auto& [x1, y1, x2, y2] : {std::array<int32_t, 4>{5, 25, 15, 25}, {5, 26, 15, 26}, {40, 25, 50, 25},
                                       {50, 25, 50, 30}}) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1 * M, y1 * M, x2 * M, y2 * M);
    if (!PDL_InsertNewData(1, &r, nullptr)) return false;
  }
  return true;
}

using Ends = std::array<int32_t, 4>;  // in mm

// The live lines' ends off the outline, sorted.
std::vector<Ends> Inner() {
  std::vector<Ends> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    const Ends e{r.u.ends.x1 / M, r.u.ends.y1 / M, r.u.ends.x2 / M, r.u.ends.y2 / M};
    if (level == 1 && !FigIsDeleted(r) && e[1] > 20 && e[1] < 40) out.push_back(e);
    return true;
  });
  std::sort(out.begin(), out.end());
  return out;
}

struct BundleRow {
  int menu;
  std::vector<Step> steps;
  std::vector<Ends> after;
  std::vector<std::string> told;  // the reports of the whole run (ToldByKind)
};

void PrintTo(const BundleRow& r, std::ostream* os) { *os << r.menu; }

constexpr const char* kMoveBox = "移動するラインを指定して下さい";
constexpr const char* kFromTo = "移動元と移動先を指定して下さい";
constexpr const char* kCornerBox = "コーナー削除するラインを指定して下さい";

const BundleRow kRows[] = {
    {.menu = 40369,  // 束線移動
     .steps = {{kMoveBox, 4 * M, 24 * M}, {kMoveBox, 8 * M, 27 * M}, {kFromTo, 5 * M, 25 * M},
               {kFromTo, 5 * M, 22 * M}, {kMoveBox, 5 * M, 22 * M, Press::kFinish}},
     .after = {{5, 22, 15, 22}, {5, 23, 15, 23}, {40, 25, 50, 25}, {50, 25, 50, 30}},
     .told = {"4:24010", "4:24010", "redraw", "3:24010+", "3:24010+", "redraw", "3:24010+", "3:24010+", "redraw",
               "5:24010", "5:24010"}},
    {.menu = 40370,  // 束線Ｃ削除
     .steps = {{kCornerBox, 39 * M, 24 * M}, {kCornerBox, 51 * M, 31 * M}, {"よろしいですか？[Y|N]", 45 * M, 25 * M},
               {kCornerBox, 45 * M, 25 * M, Press::kFinish}},
     .after = {{5, 25, 15, 25}, {5, 26, 15, 26}, {40, 25, 50, 30}},
     .told = {"4:24010", "4:24010", "3:24010+", "3:24010+", "2:24010", "2:24010", "1:24010+", "5:24010"}},
};

class ProgramBundle : public ::testing::TestWithParam<BundleRow> {};

TEST_P(ProgramBundle, TheBoxedLinesMoveOrLoseTheirCorner) {
  const BundleRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(M));
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  ASSERT_TRUE(editor.MenuId(row.menu));
  QPoint last;
  ASSERT_TRUE(Play(editor, row.steps, &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Inner(), row.after);
  EXPECT_EQ(ToldByKind(TZMC_TestTakeReports()), row.told);
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramBundle, ::testing::ValuesIn(kRows));

}  // namespace
