// The corner commands and the make-up of figure lines in the running program,
// on two lines meeting at a corner: a corner added on a line, a corner moved,
// a rounded corner taken back to its corner, a line made up along a new path.
// Each is run from its menu item and answered with clicks at the prompts the
// status bar shows; the design then holds the lines the table gives and the
// view shows the design.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>

#include <algorithm>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

struct Seg {
  int32_t x1, y1, x2, y2;  // mm
  bool operator==(const Seg&) const = default;
};

void PrintTo(const Seg& s, std::ostream* os) { *os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")"; }

// The live straight lines in mm, each from its lower end, sorted; arcs are
// counted apart.
std::vector<Seg> Lines(int* arcs = nullptr) {
  std::vector<Seg> out;
  if (arcs) *arcs = 0;
  for (const QNFigRec& r : LiveLines()) {
    if (r.kind != kFigKindLine) {
      if (arcs) ++*arcs;
      continue;
    }
    Seg s{r.u.ends.x1 / kMm, r.u.ends.y1 / kMm, r.u.ends.x2 / kMm, r.u.ends.y2 / kMm};
    if (std::pair(s.x2, s.y2) < std::pair(s.x1, s.y1)) s = {s.x2, s.y2, s.x1, s.y1};
    out.push_back(s);
  }
  std::sort(out.begin(), out.end(), [](const Seg& a, const Seg& b) {
    return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
  });
  return out;
}

// A line from (0, 0) to (10 mm, 0) and on to (10 mm, 10 mm) on level 1.
bool Corner(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx)) return false;
  PdlSetFilletR(PDL_Get_PdlClass(), 2 * kMm);
  for (Seg s : {Seg{0, 0, 10, 0}, Seg{10, 0, 10, 10}}) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, s.x1 * kMm, s.y1 * kMm, s.x2 * kMm, s.y2 * kMm);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 3 * kMm});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 5.0);
  return true;
}

struct Step {
  const char* prompt;  // awaited before the click
  int32_t x, y;        // mm
  bool finish = false;  // the finish (a shifted right click) rather than a click
};

struct FigRow {
  const char* what;
  int menu;
  std::vector<Step> steps;
  std::vector<Seg> after;
};

void PrintTo(const FigRow& r, std::ostream* os) { *os << r.what; }

constexpr const char* kLine = "ラインを指定して下さい";
constexpr const char* kCorner = "コーナーを指定して下さい";

const FigRow kFigRows[] = {
    {.what = "corner added",
     .menu = 40164,  // コーナー追加
     .steps = {{kLine, 5, 0}, {"追加する点を指定して下さい", 5, -3}, {kLine, 0, 0, true}},
     .after = {{0, 0, 5, -3}, {5, -3, 10, 0}, {10, 0, 10, 10}}},
    {.what = "corner moved",
     .menu = 40163,  // コーナー移動
     .steps = {{kCorner, 10, 0}, {"移動先を指定して下さい", 12, -2}, {kCorner, 0, 0, true}},
     .after = {{0, 0, 12, -2}, {10, 10, 12, -2}}},
};

class ProgramFigCorner : public ::testing::TestWithParam<FigRow> {};

TEST_P(ProgramFigCorner, TheLinesAreAsTheRowGives) {
  const FigRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(Corner));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(row.menu));
  QPoint last(-1, -1);
  for (const Step& s : row.steps) {
    ASSERT_TRUE(editor.WaitPrompt(s.prompt)) << s.prompt << " / " << editor.Prompt();
    last = editor.Pixel(s.x * kMm, s.y * kMm);
    editor.MouseMove(last);
    editor.Click(last, s.finish, s.finish);
  }
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Lines(), row.after);
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramFigCorner, ::testing::ValuesIn(kFigRows));

// A corner rounded from the menu's Ｒ付け, then Ｒ付け解除 on its arc: the
// corner is back.
TEST(ProgramFigFilletRemove, TheArcsCornerComesBack) {
  ASSERT_TRUE(MakeWorkFile(Corner));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40167));  // Ｒ付け
  ASSERT_TRUE(editor.WaitPrompt(kCorner)) << editor.Prompt();
  editor.Click(editor.Pixel(10 * kMm, 0));
  if (editor.WaitPrompt("よろしいですか？[Y|N]", 1000)) editor.Click(editor.Pixel(10 * kMm, 0));
  ASSERT_TRUE(editor.WaitPrompt(kCorner)) << editor.Prompt();
  editor.Click(editor.Pixel(0, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  int arcs = 0;
  Lines(&arcs);
  ASSERT_EQ(arcs, 1) << "rounded";

  ASSERT_TRUE(editor.MenuId(40345));  // Ｒ付け解除
  ASSERT_TRUE(editor.WaitPrompt(kCorner)) << editor.Prompt();
  // On the arc: 2 mm radius about (8 mm, 2 mm).
  const QPoint on = editor.Pixel(8 * kMm + 141421, 2 * kMm - 141421);
  editor.Click(on);
  if (editor.WaitPrompt("よろしいですか？[Y|N]", 1000)) editor.Click(on);
  ASSERT_TRUE(editor.WaitPrompt(kCorner)) << editor.Prompt();
  editor.Click(on, true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Lines(&arcs), (std::vector<Seg>{{0, 0, 10, 0}, {10, 0, 10, 10}}));
  EXPECT_EQ(arcs, 0);
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), on), 0);
}

// The make-up on the level chosen in its panel's level list: the line picked
// near its start, a corner clicked, the finish closes the path on the line's
// far end, which the path replaces; the finish again ends the command.
TEST(ProgramFigMakeup, ALineIsMadeUpAlongANewPath) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    // Level 1 a signal level on copper layer 1, which the level list offers.
    int32_t rows = 0;
    LevelRec* row = TLV_LevelRows(DDM_Open_LevelTable(ctx), &rows);
    if (!row || rows < 2) return false;
    row[1].layer = 1;
    row[1].levelCode = (row[1].levelCode & ~0xFu) | 2;
    return Corner(ctx);
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40059));  // メイクアップ
  ASSERT_TRUE(editor.WaitPrompt(kLine)) << editor.Prompt();
  QListWidget* levels = nullptr;
  for (QListWidget* l : editor.MainWindow()->findChildren<QListWidget*>("1705"))
    if (l->isVisible()) levels = l;
  ASSERT_NE(levels, nullptr);
  ASSERT_GE(levels->count(), 1);
  levels->item(0)->setSelected(true);  // level 1, as a click on it selects it
  const Step steps[] = {{kLine, 1, 0},
                        {"コーナーを追加して下さい", 5, -5},
                        {"コーナーを追加して下さい", 0, 0, true},
                        {kLine, 0, 0, true}};
  QPoint last;
  for (const Step& s : steps) {
    ASSERT_TRUE(editor.WaitPrompt(s.prompt)) << s.prompt << " / " << editor.Prompt();
    last = editor.Pixel(s.x * kMm, s.y * kMm);
    editor.MouseMove(last);
    editor.Click(last, s.finish, s.finish);
  }
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Lines(), (std::vector<Seg>{{0, 0, 5, -5}, {5, -5, 10, 0}, {10, 0, 10, 10}}));
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), last), 0);
}

}  // namespace
