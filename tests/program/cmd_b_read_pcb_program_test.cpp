// Reading a part's shape into the board as figures in the running program,
// one table row each: on the sample board C1's shape taken by picking C1, or
// by typing its shape's name, and placed with a click, the command finished;
// the design holds the shape's four body lines and its two pins as vias more,
// and the view shows the design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "editor/figure/fig_kinds.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;

const sample_board::Part& kC1 = sample_board::kParts[3];

struct Counts {
  int lines = 0, vias = 0;
};

Counts Live() {
  Counts c;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    c.lines += !FigIsDeleted(r);
    return true;
  });
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    c.vias += !FigIsDeleted(r);
    return true;
  });
  return c;
}

struct ReadRow {
  int menu;
  const char* typed;  // the shape's name where the command asks it, or null
  std::vector<Step> steps;
};

void PrintTo(const ReadRow& r, std::ostream* os) { *os << r.menu; }

// A free spot below the board's middle, on the 2.54 mm input grid.
constexpr int32_t kToX = 16 * sample_board::kPitch, kToY = 4 * sample_board::kPitch;

const ReadRow kRows[] = {
    {.menu = 40179,  // 読込ＰＣＢ by picking the part
     .typed = nullptr,
     .steps = {{"部品を指定して下さい", kC1.x, kC1.y},
               {"ｼﾝﾎﾞﾙ名:SHP2の配置位置を指定して下さい", kToX, kToY},
               {"ｼﾝﾎﾞﾙ名:SHP2の配置位置を指定して下さい", kToX, kToY, Press::kFinish},  // to the next part
               {"部品を指定して下さい", kToX, kToY, Press::kFinish}}},
    {.menu = 40391,  // 読込ＰＣＢ by the shape's name; the next name asked is left empty
     .typed = "SHP2",
     .steps = {{"SHP2の配置位置を指定して下さい", kToX, kToY},
               {"SHP2の配置位置を指定して下さい", kToX, kToY, Press::kFinish}}},
};

struct ProgramReadPcb : SampleBoardEditor, ::testing::WithParamInterface<ReadRow> {
  void TearDown() override {
    quillet::ClearScript();
    SampleBoardEditor::TearDown();
  }
};

TEST_P(ProgramReadPcb, TheShapeIsPlacedAsFiguresWhereClicked) {
  const ReadRow& row = GetParam();
  const Counts before = Live();
  if (row.typed) quillet::ScriptAnswer({{row.typed}});
  ASSERT_TRUE(editor->MenuId(row.menu));
  QPoint last;
  ASSERT_TRUE(Play(*editor, row.steps, &last));
  ASSERT_TRUE(editor->WaitIdle());
  const Counts after = Live();
  EXPECT_EQ(after.lines - before.lines, 4);
  EXPECT_EQ(after.vias - before.vias, 2) << "the pins as vias";
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramReadPcb, ::testing::ValuesIn(kRows));

}  // namespace
