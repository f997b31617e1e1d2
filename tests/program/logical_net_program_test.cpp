// The logical net display in the running program, from either side menu
// that carries it: the net chosen in the real net-name dialog, a pick in the
// view, the finish; the view then shows the design without the highlight.
#include <gtest/gtest.h>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/logical_net_display.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/common/net_disp_panel.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/net_name_choice.h"
#include "tests/program/nets_program_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

using route_program::kMm;
using route_program::kNetNo;
using route_program::Pin;

bool AddRats(DDMContext* ctx, FmtXY a, FmtXY z) {
  Rats r{};
  DDM_MakeFmtRats(ctx, 3, 1, a.x, a.y, z.x, z.y, 0, 0, &r);
  return DDM_RegistorRats(ctx, &r, kNetNo, "N", "") > 0;
}

// Three pins in a row (the middle one at 12 mm, joined to nothing), a via
// at 30 mm with a rats line to the pin at 20 mm.
bool Board(DDMContext* ctx) {
  if (!nets_program::SignalLevelsAndNet(ctx, false)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  if (rows < 4) return false;
  row[3].levelCode = (row[3].levelCode & ~0xFu) | 14;  // the rats level
  TLV_SetLevStatus(lt, 1, kLevStatusListed | 1);
  TLV_SetLevStatus(lt, 2, kLevStatusListed | 2);
  NetGrpData* g = NetGrpFind(ctx, kNetNo);
  if (!g) return false;
  g->ratsLevel = 3;
  g->ratsLineNo = 1;
  for (int32_t x : {10, 12, 20})
    if (!Pin(ctx, {x * kMm, 10 * kMm})) return false;
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, redraw_board::kViaRow, -1, 0, 30 * kMm, 10 * kMm, &v);
  v.elementNo = 900;
  if (!DDM_RegistorSigVia(ctx, &v, kNetNo, "N", "", nullptr)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 10 * kMm});
  return AddRats(ctx, {10 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm}) &&
         AddRats(ctx, {20 * kMm, 10 * kMm}, {30 * kMm, 10 * kMm});
}

// Whether the rats of the net carry the display's highlight.
bool RatsHighlighted() {
  bool any = false;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return false;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    ForEachLiveRats(ctx, grp, [&](const Rats& r) { any = any || (r.status & kLgDispSigBit); });
  DDM_Close(ctx);
  return any;
}

// The command stands in two side menus.
struct Row {
  int menu;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.menu; }

const Row kRows[] = {{.menu = 40387}, {.menu = 40373}};

class ProgramLogicalNet : public ::testing::TestWithParam<Row> {};

TEST_P(ProgramLogicalNet, TheNetChosenAtTheStartIsHighlightedUntilTheFinish) {
  const Row& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(nets_program::Ready(editor));
  NetDispPanel_SetContinue(0);
  EXPECT_FALSE(RatsHighlighted());

  int rows = 0;
  ChooseNetWhenAsked(&rows);
  ASSERT_TRUE(editor.MenuId(row.menu));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(RatsHighlighted());
  EXPECT_EQ(NetDispPanel_NetName(), "N");

  editor.Click(editor.Pixel(40 * kMm, 40 * kMm));  // nothing there: no change
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(RatsHighlighted());

  editor.Click(editor.Pixel(40 * kMm, 40 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_FALSE(RatsHighlighted());
  EXPECT_EQ(NetDispPanel_NetName(), "");
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), editor.Pixel(40 * kMm, 40 * kMm)), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramLogicalNet, ::testing::ValuesIn(kRows));

}  // namespace
