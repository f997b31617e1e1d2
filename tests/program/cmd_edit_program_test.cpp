// Deleting and copying texts, planes and figure lines in the running
// program, one table row each: the command from its menu item on the board,
// every prompt answered with a click on a 1 mm grid (a right click where the
// user steps back, a shift right click where the user finishes, a typed count where the command asks one); the design
// then holds that many more or fewer of the elements, and the view shows the
// design.
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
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

struct Counts {
  int lines = 0, texts = 0, planes = 0;
  bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* os) {
  *os << c.lines << " lines, " << c.texts << " texts, " << c.planes << " planes";
}

struct EditRow {
  int menu;
  std::vector<Step> steps;
  const char* typed;  // the value typed where the command asks one, or null
  Counts change;      // afterwards less before
};

void PrintTo(const EditRow& r, std::ostream* os) { *os << r.menu; }

constexpr const char* kSure = "よろしいですか？[Y|N]";
constexpr const char* kFromTo = "複写元と複写先を指定して下さい";
constexpr const char* kPickText = "削除する文字を指定して下さい";
constexpr const char* kPickPlane = "塗り込みを指定して下さい";
constexpr const char* kPickLine = "複写するラインを指定して下さい";

const EditRow kEditRows[] = {
    {.menu = 40092,  // 文字削除: the left click answers yes
     .steps = {{kPickText, 7, 31}, {kSure, 7, 31}, {kPickText, 7, 31, false, true}},
     .typed = nullptr,
     .change = {.texts = -1}},
    {.menu = 40141,  // 塗り込み削除
     .steps = {{kPickPlane, 40, 5}, {kSure, 40, 5}, {kPickPlane, 40, 5, false, true}},
     .typed = nullptr,
     .change = {.planes = -1}},
    {.menu = 40142,  // 塗り込み複写: one copy 20 mm up
     .steps = {{kPickPlane, 40, 5}, {kFromTo, 40, 5}, {kFromTo, 40, 25}, {kPickPlane, 40, 25, false, true}},
     .typed = "1",
     .change = {.planes = 1}},
    {.menu = 40162,  // 単線複写: the outline's bottom side once, 5 mm up
     .steps = {{kPickLine, 20, 0}, {kFromTo, 20, 0}, {kFromTo, 20, 5}, {kPickLine, 20, 5, true}},
     .typed = "1",
     .change = {.lines = 1}},
};

Counts Live() {
  Counts c;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    c.lines += !FigIsDeleted(r);
    return true;
  });
  for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0)) {
    const auto* t = reinterpret_cast<const TextRec*>(reinterpret_cast<const char*>(p) + kDataPHBytes);
    for (int32_t i = 0; i < p->cnt; ++i) c.texts += !(t[i].status & kTextDeleted);
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    c.planes += p->dataCode == kPageCodePlanePage && !(p->status & kPlanePageDeleted);
  return c;
}

class ProgramEditCommands : public ::testing::TestWithParam<EditRow> {};

TEST_P(ProgramEditCommands, TheClicksDeleteOrCopyThePickedElement) {
  const EditRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const Counts before = Live();
  ASSERT_EQ(before.texts, 1);
  ASSERT_EQ(before.planes, 1);
  if (row.typed) quillet::ScriptAnswer({{row.typed}});
  ASSERT_TRUE(editor.MenuId(row.menu));
  QPoint last;
  for (const Step& s : row.steps) {
    ASSERT_TRUE(editor.WaitPrompt(s.prompt)) << s.prompt << " / " << editor.Prompt();
    last = editor.Pixel(s.x * kMm, s.y * kMm);
    editor.MouseMove(last);
    editor.Click(last, s.back || s.finish, s.finish);
  }
  ASSERT_TRUE(editor.WaitIdle()) << editor.Prompt();
  quillet::ClearScript();
  const Counts after = Live();
  EXPECT_EQ((Counts{after.lines - before.lines, after.texts - before.texts, after.planes - before.planes}), row.change);
  editor.MouseMove(QPoint(-5, -5));
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramEditCommands, ::testing::ValuesIn(kEditRows));

}  // namespace
