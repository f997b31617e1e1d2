// The chamfer removal in the running program, step by step: what it reports
// to the other members, how it marks the lines, what it repaints, and that
// the view shows the design after each step. The command does not run in
// concurrent design, so the reports are read as the design would send them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_pick_list.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr uint32_t kMarks = kFigInUse | kFigHeld;
// The second chamfer's lines run parallel: it cannot be removed.
constexpr int32_t kParallelY = 3 * kMm;

// A corner at (10, 0) mm cut by a chamfer from (9, 0) to (10, 1), and a
// chamfer from (9, 3) to (10, 4) between two parallel lines, on the thinnest
// line row; the view on both.
bool Chamfers(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx)) return false;
  void* rows = DDM_Open_LineLineTable(ctx);
  int32_t thin = 1;
  for (int32_t k = 1; rows && k <= TLL_Get_ZLinTbl_UseNum(rows); ++k)
    if (TLL_Get_ZLinWidth(rows, k) > 0 && TLL_Get_ZLinWidth(rows, k) < TLL_Get_ZLinWidth(rows, thin)) thin = k;
  struct Seg {
    FmtXY a, b;
    bool cut;
  };
  const int32_t p = kParallelY;
  const Seg segs[] = {{{0, 0}, {9 * kMm, 0}, false},
                      {{9 * kMm, 0}, {10 * kMm, kMm}, true},
                      {{10 * kMm, kMm}, {10 * kMm, 10 * kMm}, false},
                      {{0, p}, {9 * kMm, p}, false},
                      {{9 * kMm, p}, {10 * kMm, p + kMm}, true},
                      {{10 * kMm, p + kMm}, {20 * kMm, p + kMm}, false}};
  for (const Seg& s : segs) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, thin, -1, -1, -1, s.a.x, s.a.y, s.b.x, s.b.y);
    if (s.cut) r.status |= kFigCornerCut;
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{9 * kMm, 2 * kMm});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 10.0);
  return true;
}

// The line that starts at 'a', deleted or not (the first one stored).
QNFigRec LineFrom(FmtXY a) {
  QNFigRec found{};
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (r.kind == kFigKindLine && r.u.ends.x1 == a.x && r.u.ends.y1 == a.y && !found.elementNo) found = r;
    return true;
  });
  return found;
}

std::string No(FmtXY a) { return std::to_string(LineFrom(a).elementNo); }

TEST(ProgramFigCutRemoveReports, PickConfirmLetGoAndKeepReportMarkAndRepaint) {
  ASSERT_TRUE(MakeWorkFile(Chamfers));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  const std::string a = No({0, 0}), cut = No({9 * kMm, 0}), b = No({10 * kMm, kMm});
  const std::string kept = No({9 * kMm, kParallelY});
  for (const std::string& n : {a, cut, b, kept}) ASSERT_NE(n, "0");
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  ASSERT_TRUE(editor.MenuId(40347));  // 面取り解除
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // The pick: highlighted, drawn so, locked once.
  QPoint at = editor.Pixel(9 * kMm + 50000, 50000);
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + cut}));
  EXPECT_EQ(LineFrom({9 * kMm, 0}).status & kMarks, kFigHeld);
  EXPECT_EQ(port.wholes.load(), 0);

  // Let go with a right click: unlocked once, unmarked, kept.
  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:" + cut}));
  EXPECT_FALSE(FigIsDeleted(LineFrom({9 * kMm, 0})));
  EXPECT_EQ(LineFrom({9 * kMm, 0}).status & kMarks, 0u);
  ExpectViewShowsDesign(editor, at);

  // Picked again and confirmed: the chamfer reported deleted, both lines
  // extended to the corner reported updated with their records, then the
  // members asked to redraw. Nothing keeps a mark; one repaint.
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + cut}));
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{"2:" + cut, "3:" + a + "/0", "3:" + b + "/0", "3:0/0"}));
  EXPECT_TRUE(FigIsDeleted(LineFrom({9 * kMm, 0})));
  EXPECT_EQ(LineFrom({0, 0}).u.ends.x2, 10 * kMm);
  EXPECT_EQ(LineFrom({10 * kMm, 0}).u.ends.y2, 10 * kMm);
  for (const QNFigRec& r : LiveLines()) EXPECT_EQ(r.status & kMarks, 0u);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  // The chamfer between parallel lines: it stays, an ordinary line, reported
  // changed (before and after) while still held, then let go; then the
  // members asked to redraw. One repaint of where it lies.
  at = editor.Pixel(9 * kMm + 50000, kParallelY + 50000);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + kept}));
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{"3:" + kept + "/2", "3:" + kept + "/0", "5:" + kept, "3:0/0"}));
  const QNFigRec stays = LineFrom({9 * kMm, kParallelY});
  EXPECT_FALSE(FigIsDeleted(stays));
  EXPECT_EQ(stays.status & (kMarks | kFigCornerCut), 0u);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
