// What the VIA leader's pick holds in the running program: the via picked
// and let go when its start-point request closes, with what that tells
// the other members and repaints, and the view showing the design after.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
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

bool ViaBoard(DDMContext* ctx) {
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx) || !PDV_ModuleInit(ctx)) return false;
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  DataPH* page = nullptr;
  if (!PDV_InsertNewData(&via, &page)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
  TLV_SetActiveLevel(lt, 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{0, 0});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 10.0);
  return true;
}

TEST(ProgramArtLeaderPickReports, TheViaIsHeldFromItsPickUntilTheStartRequestCloses) {
  ASSERT_TRUE(MakeWorkFile(ViaBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  const std::string via = std::to_string(FirstVia().elementNo);
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  ASSERT_TRUE(editor.MenuId(40203));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint at = editor.Pixel(0, 0);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  editor.Settle();
  // Held: locked, the members asked to redraw, marked and drawn so.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "4:" + via + " 3:0/0");
  EXPECT_EQ(port.wholes.load() + port.parts.load(), 0);
  EXPECT_NE(FirstVia().status & kMarks, 0u);

  port.Reset();
  editor.Click(at, true);  // back: the start request closes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // Let go: unlocked, its marks cleared, repainted where it lies.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "5:" + via);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  EXPECT_EQ(FirstVia().status & kMarks, 0u);
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
