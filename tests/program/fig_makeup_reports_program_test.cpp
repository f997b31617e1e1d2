// The make-up of a figure line in the running program, step by step: what
// the pick, the let-go and the replacement tell the other members, how they
// mark the line, what they repaint, and that the view shows the design after
// each step. The commands do not run in concurrent design, so the reports are
// read as the design would send them.
#include <gtest/gtest.h>

#include <QListWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr uint32_t kMarks = kFigInUse | kFigHeld;
constexpr const char* kLinePrompt = "ラインを指定して下さい";
constexpr const char* kCornerPrompt = "コーナーを追加して下さい";

// One line from (0, 0) to (10 mm, 0) on level 1, a signal level of copper
// layer 1 so that the make-up's level list offers it; a second one from
// (0, 5 mm) to (10 mm, 5 mm) that no step touches.
bool TwoLines(DDMContext* ctx) {
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(DDM_Open_LevelTable(ctx), &rows);
  if (!row || rows < 2) return false;
  row[1].layer = 1;
  row[1].levelCode = (row[1].levelCode & ~0xFu) | 2;
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx)) return false;
  for (const int32_t y : {0, 5}) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, y * kMm, 10 * kMm, y * kMm);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 0});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 4.0);
  return true;
}

// The element number of the live line running from (0, y mm), or "0".
std::string LineAt(int32_t y) {
  for (const QNFigRec& r : LiveLines())
    if (r.u.ends.x1 == 0 && r.u.ends.y1 == y * kMm && r.u.ends.y2 == y * kMm) return std::to_string(r.elementNo);
  return "0";
}

// Every record of the figure pages without a mark, the deleted ones too:
// nothing the make-up held stays marked in the design.
void ExpectNoMarks() {
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    EXPECT_EQ(r.status & kMarks, 0u) << r.elementNo << (FigIsDeleted(r) ? " (deleted)" : "");
    return true;
  });
}

// The editor started on the lines with the make-up running on level 1, the
// reports recorded, the view's repaints counted.
struct ProgramFigMakeupReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(TwoLines));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(started->Started());
    ASSERT_TRUE(started->SetInputGrid(kMm));
    ASSERT_TRUE(started->MenuId(40059));  // メイクアップ
    ASSERT_TRUE(started->WaitPrompt(kLinePrompt)) << started->Prompt();
    QListWidget* levels = nullptr;
    for (QListWidget* l : started->MainWindow()->findChildren<QListWidget*>("1705"))
      if (l->isVisible()) levels = l;
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->count(), 1);
    levels->item(0)->setSelected(true);  // level 1, as a click on it selects it
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(counting->Ready());
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    counting.reset();
    started.reset();
  }
  // A click at (x, y) mm (a finish: a shifted right click), then the prompt.
  void ClickThen(int32_t x, int32_t y, bool finish, const char* prompt) {
    last = started->Pixel(x * kMm, y * kMm);
    started->MouseMove(last);
    started->Click(last, finish, finish);
    ASSERT_TRUE(started->WaitPrompt(prompt)) << prompt << " / " << started->Prompt();
  }
  std::unique_ptr<Editor> started;
  std::unique_ptr<CountingPort> counting;
  TzmcReportRecorder recorder;
  QPoint last;
};

TEST_F(ProgramFigMakeupReports, APickHoldsTheLineAndBackLetsItGo) {
  const std::string a = LineAt(0);
  ASSERT_NE(a, "0");

  // Picked near its start: locked twice (the hold and the mark), marked.
  ClickThen(1, 0, false, kCornerPrompt);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + a, "4:" + a}));
  for (const QNFigRec& r : LiveLines())
    EXPECT_EQ((r.status & kMarks) != 0, std::to_string(r.elementNo) == a) << r.elementNo;

  // Back with no path: unlocked twice, unmarked, drawn plain again.
  counting->Reset();
  last = started->Pixel(1 * kMm, 0);
  started->Click(last, true);
  ASSERT_TRUE(started->WaitPrompt(kLinePrompt)) << started->Prompt();
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:" + a, "5:" + a}));
  ExpectNoMarks();
  EXPECT_EQ(LiveLines().size(), 2u);
  ExpectViewShowsDesign(*started, last);
}

TEST_F(ProgramFigMakeupReports, TheMadePathIsRegisteredAndThenTheLineDeleted) {
  const std::string a = LineAt(0), other = LineAt(5);
  ASSERT_NE(a, "0");
  ClickThen(1, 0, false, kCornerPrompt);
  ClickThen(5, -4, false, kCornerPrompt);
  ClickThen(0, 0, true, kLinePrompt);  // closed on the far end: pending
  std::vector<std::string> told = Sequence(TZMC_TestTakeReports());
  EXPECT_EQ(told, (std::vector<std::string>{"4:" + a, "4:" + a}));

  // The finish at the line prompt decides: the two new lines registered and
  // the members asked to redraw, then the picked line reported deleted and
  // the members asked again.
  counting->Reset();
  started->Click(last, true, true);
  ASSERT_TRUE(started->WaitIdle());
  told = Sequence(TZMC_TestTakeReports());
  EXPECT_EQ(told, (std::vector<std::string>{"1:0", "1:0", "3:0/0", "2:" + a, "3:0/0"}));
  EXPECT_EQ(LineAt(0), "0");
  EXPECT_NE(LineAt(5), "0");
  EXPECT_EQ(LineAt(5), other);
  EXPECT_EQ(LiveLines().size(), 3u);
  ExpectNoMarks();
  ExpectViewShowsDesign(*started, last);
}

}  // namespace
