// The figure via commands in the running program, one table row each: the
// command from its menu item on the board (its via at (50, 10) mm), every
// prompt answered with a click on a 1 mm grid (a right click where the user
// steps back, a typed count where the command asks one); the design then
// holds the vias where the clicks put them, and the view shows the design.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <utility>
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
  bool back = false;   // a right click
  bool finish = false;  // a right click with shift
};

using Mm = std::pair<int32_t, int32_t>;

struct ViaRow {
  int menu;
  std::vector<Step> steps;
  const char* typed;     // the value typed where the command asks one, or null
  std::vector<Mm> vias;  // where the vias stand afterwards, sorted
};

void PrintTo(const ViaRow& r, std::ostream* os) { *os << r.menu; }

constexpr const char* kCentre = "中心を指定して下さい";
constexpr const char* kPickVia = "ＶＩＡを指定してください";

const ViaRow kViaRows[] = {
    {.menu = 40065,  // ＶＩＡ配置: two vias, the finish registers them
     .steps = {{kCentre, 20, 20}, {kCentre, 10, 30}, {kCentre, 10, 30, false, true}},
     .typed = nullptr,
     .vias = {{10, 30}, {20, 20}, {50, 10}}},
    {.menu = 40173,  // ＶＩＡ移動
     .steps = {{kPickVia, 50, 10}, {"移動先を指定して下さい", 40, 20}, {kPickVia, 40, 20, true}},
     .typed = nullptr,
     .vias = {{40, 20}}},
    {.menu = 40174,  // ＶＩＡ削除: the left click answers yes
     .steps = {{kPickVia, 50, 10}, {"よろしいですか？[Y|N]", 50, 10}, {kPickVia, 50, 10, true}},
     .typed = nullptr,
     .vias = {}},
    {.menu = 40175,  // ＶＩＡ複写: two copies 5 mm apart upwards
     .steps = {{kPickVia, 50, 10},
               {"複写元と複写先を指定して下さい", 50, 10},
               {"複写元と複写先を指定して下さい", 50, 15},
               {kPickVia, 50, 10, true}},
     .typed = "2",
     .vias = {{50, 10}, {50, 15}, {50, 20}}},
};

std::vector<Mm> LiveVias() {
  std::vector<Mm> out;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) out.push_back({r.p.pos.x / kMm, r.p.pos.y / kMm});
    return true;
  });
  std::sort(out.begin(), out.end());
  return out;
}

class ProgramFigureVia : public ::testing::TestWithParam<ViaRow> {};

TEST_P(ProgramFigureVia, TheClicksLeaveTheViasWhereTheyPutThem) {
  const ViaRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_EQ(LiveVias(), (std::vector<Mm>{{kViaX / kMm, kViaY / kMm}}));
  if (row.typed) quillet::ScriptAnswer({{row.typed}});
  ASSERT_TRUE(editor.MenuId(row.menu));
  QPoint last;
  for (const Step& s : row.steps) {
    ASSERT_TRUE(editor.WaitPrompt(s.prompt)) << s.prompt << " / " << editor.Prompt();
    last = editor.Pixel(s.x * kMm, s.y * kMm);
    editor.MouseMove(last);
    editor.Click(last, s.back || s.finish, s.finish);
  }
  ASSERT_TRUE(editor.WaitIdle());
  quillet::ClearScript();
  EXPECT_EQ(LiveVias(), row.vias);
  editor.MouseMove(QPoint(-5, -5));
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramFigureVia, ::testing::ValuesIn(kViaRows));

}  // namespace
