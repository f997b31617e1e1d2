// The corner cuts in the running program: a corner of two figure lines
// chamfered from the menu with view clicks, then the chamfer removed again;
// the design holds the corner as it was, and the other members were told of
// every registration, deletion and update of both steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_pick_list.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

bool Ends(const QNFigRec &r, FmtXY a, FmtXY b) {
  return r.u.ends.x1 == a.x && r.u.ends.y1 == a.y && r.u.ends.x2 == b.x && r.u.ends.y2 == b.y;
}

int Count(const std::vector<TzmcReport> &reports, int op) {
  int n = 0;
  for (const TzmcReport &r : reports) n += r.operation == op && r.dataCode == kPageCodeFigLinePage;
  return n;
}

// Two figure lines from the origin to 10 mm and on to the far end, on the
// thinnest line row, with a 1 mm chamfer length; the view on the corner.
bool TwoLines(DDMContext *ctx, FmtXY far) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx)) return false;
  PdlSetChamferLen(PDL_Get_PdlClass(), 1 * kMm);
  // The thinnest line row, so that a click on the short cut is on it alone.
  void *rows = DDM_Open_LineLineTable(ctx);
  int32_t thin = 1;
  for (int32_t k = 1; rows && k <= TLL_Get_ZLinTbl_UseNum(rows); ++k)
    if (TLL_Get_ZLinWidth(rows, k) > 0 && TLL_Get_ZLinWidth(rows, k) < TLL_Get_ZLinWidth(rows, thin)) thin = k;
  for (auto [a, b] : {std::pair{FmtXY{0, 0}, FmtXY{10 * kMm, 0}}, std::pair{FmtXY{10 * kMm, 0}, far}}) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, thin, -1, -1, -1, a.x, a.y, b.x, b.y);
    DataPH *page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{9 * kMm, 1 * kMm});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 10.0);
  return true;
}

// Lines that run on straight through the corner but for a few units have no
// corner to cut: the pick is not offered for confirmation, and the lines stay.
TEST(ProgramFigureCorners, AStraightOnCornerIsNotChamfered) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext *ctx) { return TwoLines(ctx, {20 * kMm, 5}); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(40166));  // 面取り
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(9 * kMm + 90000, 0));
  if (editor.WaitRequest(DIN_REQ_CLICK, 1000)) editor.Click(editor.Pixel(9 * kMm + 90000, 0));  // yes, if asked
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(9 * kMm, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  const std::vector<QNFigRec> lines = LiveLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(Ends(lines[0], {0, 0}, {10 * kMm, 0}) || Ends(lines[1], {0, 0}, {10 * kMm, 0}));
  EXPECT_TRUE(Ends(lines[0], {10 * kMm, 0}, {20 * kMm, 5}) || Ends(lines[1], {10 * kMm, 0}, {20 * kMm, 5}));
}

TEST(ProgramFigureCorners, AChamferFromTheMenuAndItsRemovalGiveTheCornerBack) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext *ctx) { return TwoLines(ctx, {10 * kMm, 10 * kMm}); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();

  ASSERT_TRUE(editor.MenuId(40166));  // 面取り
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(9 * kMm + 90000, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(9 * kMm + 90000, 0));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(9 * kMm, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  const std::vector<TzmcReport> cut = TZMC_TestTakeReports();
  std::vector<QNFigRec> lines = LiveLines();
  ASSERT_EQ(lines.size(), 3u);
  int cuts = 0;
  for (const QNFigRec &r : lines) cuts += (r.status & kFigCornerCut) != 0;
  EXPECT_EQ(cuts, 1);
  EXPECT_EQ(Count(cut, kTzmcRegister), 3) << "two shortened lines and the cut";
  EXPECT_EQ(Count(cut, kTzmcDelete), 2) << "the old lines";

  ASSERT_TRUE(editor.MenuId(40347));  // 面取り解除
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(9 * kMm + 50000, 50000));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(9 * kMm + 50000, 50000));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(9 * kMm, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  const std::vector<TzmcReport> removed = TZMC_TestTakeReports();
  lines = LiveLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(Ends(lines[0], {0, 0}, {10 * kMm, 0}) || Ends(lines[1], {0, 0}, {10 * kMm, 0}));
  EXPECT_TRUE(Ends(lines[0], {10 * kMm, 0}, {10 * kMm, 10 * kMm}) ||
              Ends(lines[1], {10 * kMm, 0}, {10 * kMm, 10 * kMm}));
  for (const QNFigRec &r : lines) EXPECT_EQ(r.status & (kFigCornerCut | kFigInUse | kFigHeld), 0u);
  EXPECT_EQ(Count(removed, kTzmcDelete), 1) << "the cut";
  EXPECT_EQ(Count(removed, kTzmcUpdate), 2) << "both lines extended";
}

}  // namespace
