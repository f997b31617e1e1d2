// The net check in the running program: started from the menu, a click on a
// routed line and the confirming click highlight the line and the pins it
// reaches (read back from the design), and the panel shows the length.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sig_strings.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/pin_net_records.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/view_area.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/nets_program_board.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

// Pins at 10, 20 and 40 mm on a row; a line on level 1 joins the first two.
bool Board(DDMContext* ctx) {
  if (!nets_program::SignalLevelsAndNet(ctx)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  tolva::test::SetLineAperture(ctx, 1, 2);
  tLL_SetActiveLTblNo(DDM_Open_LineLineTable(ctx), 1);
  TLV_SetActiveLevel(lt, 1);
  for (int32_t x : {10, 20, 40})
    if (!route_program::Pin(ctx, {x * kMm, 10 * kMm})) return false;
  if (!nets_program::AddString(ctx, {{10, 10}, {20, 10}})) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 10 * kMm});
  return true;
}

struct Lit {
  std::set<int32_t> pins;  // x in mm of the highlighted pins
  int strings = 0;
};
Lit LitNow() {
  Lit out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  for (DataPH* p = dam_NextPage(nullptr, kKindPartPins, 0, 0); p; p = dam_NextPage(p, kKindPartPins, 0, 0)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i)
      if (recs[i].status & kFigHeld) out.pins.insert(recs[i].p.pos.x / kMm);
  }
  DDM_Close(ctx);
  nets_program::ForEachNetString([&](SigStringData* s) { out.strings += (s->status & 0x4) != 0; });
  return out;
}

int32_t PanelTotal() {
  return pin_net::Get(PANEL_Record(MAIN_GetState(), kNetCheckPanelNo), &NetCheckPanelRec::totalLength);
}

// The editor on the board, the net check started from the menu.
struct ProgramNetCheck : testing::Test {
  std::unique_ptr<Editor> editor;
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Board));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(nets_program::StartFromMenu(*editor, 40343));
  }
  // The line at 15 mm picked and the check confirmed.
  void CheckTheLine() {
    editor->Click(editor->Pixel(15 * kMm, 10 * kMm));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
    editor->Click(editor->Pixel(15 * kMm, 10 * kMm));  // yes
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  }
  void Finish() {
    editor->Click(editor->Pixel(15 * kMm, 10 * kMm), true, true);
    ASSERT_TRUE(editor->WaitIdle());
  }
};

TEST_F(ProgramNetCheck, ALineAndThePinsItReachesAreHighlightedFromTheMenu) {
  CheckTheLine();
  Lit lit = LitNow();
  EXPECT_EQ(lit.strings, 1);
  EXPECT_EQ(lit.pins, (std::set<int32_t>{10, 20}));
  EXPECT_EQ(PanelTotal(), 10 * kMm);

  // The view was zoomed onto the result: 10 mm of line and the margin.
  const ViewWndState* view = VIEW_GetState();
  ASSERT_NE(view, nullptr);
  EXPECT_LE(view->x2 - view->x1, 20 * kMm);

  Finish();
  lit = LitNow();
  EXPECT_EQ(lit.strings, 0);
  EXPECT_TRUE(lit.pins.empty());
}

TEST_F(ProgramNetCheck, WithoutAutoScaleTheViewStays) {
  pin_net::Set(PANEL_Record(MAIN_GetState(), kNetCheckPanelNo), &NetCheckPanelRec::autoScaleOff, 1);
  const ViewWndState before = *VIEW_GetState();
  CheckTheLine();
  EXPECT_EQ(LitNow().pins, (std::set<int32_t>{10, 20}));
  const ViewWndState* after = VIEW_GetState();
  EXPECT_EQ(after->x1, before.x1);
  EXPECT_EQ(after->x2, before.x2);
  EXPECT_EQ(after->y1, before.y1);
  Finish();
}

}  // namespace
