// The chain delete in the running program: a run of three figure lines
// picked from the menu by its first and last line with view clicks,
// confirmed, taken back with the right button, then its first two lines
// deleted for good; the design and the view hold what is left, and the
// other members were told of every deletion and restoration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

TEST(ProgramFigureChainDelete, AChainPickedConfirmedTakenBackAndDeletedAgain) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    if (!redraw_board::PadTables(ctx)) return false;
    const FmtXY run[4] = {{0, 0}, {10 * kMm, 0}, {10 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm}};
    for (int i = 0; i < 3; ++i) {
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, run[i].x, run[i].y, run[i + 1].x, run[i + 1].y);
      DataPH* page = nullptr;
      if (!PDL_InsertNewData(1, &r, &page)) return false;
    }
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{10 * kMm, 5 * kMm});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const std::vector<QNFigRec> start = LiveLines();
  ASSERT_EQ(start.size(), 3u);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();

  // Picks the run from (5 mm, 0) to the line at 'last' and confirms.
  auto deleteRun = [&](FmtXY last) {
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    editor.Click(editor.Pixel(5 * kMm, 0));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    editor.Click(editor.Pixel(last.x, last.y));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
    editor.Click(editor.Pixel(last.x, last.y));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  };

  ASSERT_TRUE(editor.Menu("削除(チェイン)"));
  deleteRun({15 * kMm, 10 * kMm});
  EXPECT_TRUE(LiveLines().empty());
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, false);  // back: the run returns
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(LiveLines().size(), 3u);
  deleteRun({10 * kMm, 5 * kMm});
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());

  const std::vector<QNFigRec> left = LiveLines();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].elementNo, start[2].elementNo);
  EXPECT_EQ(left[0].status & 0x60000000u, 0u) << "no selection or highlight left";

  std::vector<int32_t> deleted, restored;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.dataCode != kPageCodeFigLinePage) continue;
    if (r.operation == kTzmcDelete) deleted.push_back(r.elementNo);
    if (r.operation == kTzmcUpdate) restored.push_back(r.elementNo);
  }
  std::sort(deleted.begin(), deleted.end());
  std::sort(restored.begin(), restored.end());
  const int32_t a = start[0].elementNo, b = start[1].elementNo, c = start[2].elementNo;
  EXPECT_EQ(deleted, (std::vector<int32_t>{a, a, b, b, c}));
  EXPECT_EQ(restored, (std::vector<int32_t>{a, b, c}));

  // The view shows the design: the deleted lines are gone from it (the
  // cross-hair at the last click aside).
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  const QPoint cross = editor.Pixel(30 * kMm, 30 * kMm);
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0);
}

}  // namespace
