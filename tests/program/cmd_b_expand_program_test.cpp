// Silk and part expansion in the running program, one table row each: on the
// sample board (four parts, each with a body box of four lines in its shape)
// the command from its menu with the silk level active, its start question
// answered OK, every part or the part boxed or picked confirmed; the active
// level then holds the expanded lines and the view shows the design.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t M = sample_board::kUnitsPerMm;
const sample_board::Part& kC1 = sample_board::kParts[3];

int SilkLines() {
  int n = 0;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    n += level == sample_board::kSilkLevel && !FigIsDeleted(r);
    return true;
  });
  return n;
}

constexpr const char* kSure = "よろしいですか？[Y|N]";
constexpr const char* kBox = "展開する図形をＢＯＸで指定して下さい";
constexpr const char* kPick = "展開する部品をマウスで指定してください";

// C1 boxed (clear of the other parts), confirmed, then the finish.
const std::vector<Step> kBoxC1 = {{kBox, kC1.x - 2 * M, kC1.y - 2 * M},
                                  {kBox, kC1.x + sample_board::kPitch + 2 * M, kC1.y + 2 * M},
                                  {kSure, kC1.x, kC1.y},
                                  {kBox, kC1.x, kC1.y, Press::kFinish}};
// C1 picked on its first pad, confirmed, then the finish.
const std::vector<Step> kPickC1 = {{kPick, kC1.x, kC1.y}, {kSure, kC1.x, kC1.y}, {kPick, kC1.x, kC1.y, Press::kFinish}};

struct ExpandRow {
  int menu;
  const char* caption;  // of the start question
  std::vector<Step> steps;
  int lines;  // added to the active level
};

void PrintTo(const ExpandRow& r, std::ostream* os) { *os << r.menu; }

const ExpandRow kRows[] = {
    {.menu = 40212, .caption = "シルク展開", .steps = {{kSure, 0, 0}}, .lines = 16},  // SILK展開(全体)
    {.menu = 40213, .caption = "シルク展開", .steps = kBoxC1, .lines = 4},            // SILK展開（BOX）
    {.menu = 40435, .caption = "シルク展開", .steps = kPickC1, .lines = 4},           // SILK展開（SINGLE）
    {.menu = 40463, .caption = "部品展開", .steps = {{kSure, 0, 0}}, .lines = 16},    // 部品展開(全体)
    // The box and single part expansions ask under the silk caption.
    {.menu = 40464, .caption = "シルク展開", .steps = kBoxC1, .lines = 4},            // 部品展開（BOX）
    {.menu = 40465, .caption = "シルク展開", .steps = kPickC1, .lines = 4},           // 部品展開（SINGLE）
};

struct ProgramExpand : SampleBoardEditor, ::testing::WithParamInterface<ExpandRow> {};

TEST_P(ProgramExpand, ThePartsBodyLinesAreCopiedToTheActiveLevel) {
  const ExpandRow& row = GetParam();
  ASSERT_TRUE(TLV_SetActiveLevel(TLV_Get_TlvClass(), sample_board::kSilkLevel));
  const int before = SilkLines();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("へ展開します", plat::IDOK);
  ASSERT_TRUE(editor->MenuId(row.menu));
  QPoint last;
  ASSERT_TRUE(Play(*editor, row.steps, &last));
  ASSERT_TRUE(editor->WaitIdle());
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, row.caption);
  EXPECT_EQ(SilkLines() - before, row.lines);
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramExpand, ::testing::ValuesIn(kRows));

}  // namespace
