// The figure placement commands in the running program, one table row each:
// the command from its menu item on the board, its prompts answered with
// clicks on a 1 mm input grid (and a typed value where it asks one), the
// finish click; the design then holds the new figure lines and arcs of the
// active level where the clicks put them, and the view shows the design.
#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "editor/figure/fig_kinds.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

struct Step {
  const char* prompt;  // what the status bar asks
  int32_t x, y;        // the click, in mm
};

struct PlaceRow {
  const char* menu;
  std::vector<Step> steps;
  const char* typed;  // the value typed where the command asks one, or null
  int lines, arcs;    // the records it adds
};

void PrintTo(const PlaceRow& r, std::ostream* os) { *os << r.menu; }

constexpr const char* kFirst = "１点目を指定して下さい";
constexpr const char* kSecond = "２点目を指定して下さい";

const PlaceRow kPlaceRows[] = {
    {.menu = "単線配置", .steps = {{kFirst, 10, 10}, {kSecond, 20, 10}}, .typed = nullptr, .lines = 1, .arcs = 0},
    {.menu = "長方形", .steps = {{kFirst, 10, 10}, {kSecond, 20, 16}}, .typed = nullptr, .lines = 4, .arcs = 0},
    {.menu = "長丸", .steps = {{kFirst, 10, 10}, {kSecond, 20, 10}}, .typed = nullptr, .lines = 2, .arcs = 2},
    {.menu = "真円配置", .steps = {{"中心を指定して下さい", 15, 15}}, .typed = nullptr, .lines = 0, .arcs = 1},
    {.menu = "２点円弧配置",
     .steps = {{"始点と終点を指定して下さい", 10, 10}, {"始点と終点を指定して下さい", 20, 10}},
     .typed = "10",
     .lines = 0,
     .arcs = 1},
    {.menu = "３点円弧配置",
     .steps = {{"始点、終点と中間点を指定して下さい", 10, 10},
               {"始点、終点と中間点を指定して下さい", 20, 10},
               {"始点、終点と中間点を指定して下さい", 15, 15}},
     .typed = nullptr,
     .lines = 0,
     .arcs = 1},
};

struct Fig {
  int16_t level;
  QNFigRec rec;
};

std::map<int32_t, Fig> LiveFigures() {
  std::map<int32_t, Fig> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    if (!FigIsDeleted(r)) out[r.elementNo] = {level, r};
    return true;
  });
  return out;
}

class ProgramFigurePlace : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(ProgramFigurePlace, TheClicksPutTheFigureOnTheActiveLevel) {
  const PlaceRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const std::map<int32_t, Fig> before = LiveFigures();
  if (row.typed) quillet::ScriptAnswer({{row.typed}});
  ASSERT_TRUE(editor.Menu(row.menu));
  QPoint last;
  for (const Step& s : row.steps) {
    ASSERT_TRUE(editor.WaitPrompt(s.prompt)) << s.prompt << " / " << editor.Prompt();
    last = editor.Pixel(s.x * kMm, s.y * kMm);
    editor.MouseMove(last);
    editor.Click(last);
  }
  // Back at the first prompt once the figure is in the work list: the finish
  // click registers it and ends the command.
  ASSERT_TRUE(editor.WaitPrompt(row.steps.front().prompt)) << editor.Prompt();
  editor.Click(last, true, true);
  ASSERT_TRUE(editor.WaitIdle());
  quillet::ClearScript();

  int lines = 0, arcs = 0;
  std::vector<QNFigRec> added;
  for (const auto& [no, f] : LiveFigures()) {
    if (before.count(no)) continue;
    EXPECT_EQ(f.level, 1);
    EXPECT_GT(no, 0);
    lines += f.rec.kind == kFigKindLine;
    arcs += f.rec.kind == kFigKindArcCw || f.rec.kind == kFigKindArcCcw;
    added.push_back(f.rec);
  }
  EXPECT_EQ(lines, row.lines);
  EXPECT_EQ(arcs, row.arcs);
  EXPECT_EQ(LiveFigures().size() - before.size(), added.size());
  editor.MouseMove(QPoint(-5, -5));
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramFigurePlace, ::testing::ValuesIn(kPlaceRows));

}  // namespace
