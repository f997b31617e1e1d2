// The chain delete on a closed outline in the running program: two
// neighbouring sides picked give the run between them the short way round.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/figures/figure_line.h"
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

TEST(ProgramFigureChainDelete, NeighbouringSidesOfAClosedOutlineAreTheRunBetweenThem) {
  // A square drawn counter-clockwise from the origin: walking on from the
  // right side's far end goes all the way round to the bottom side.
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    if (!redraw_board::PadTables(ctx)) return false;
    const FmtXY ring[5] = {{0, 0}, {10 * kMm, 0}, {10 * kMm, 10 * kMm}, {0, 10 * kMm}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, ring[i].x, ring[i].y, ring[i + 1].x, ring[i + 1].y);
      DataPH* page = nullptr;
      if (!PDL_InsertNewData(1, &r, &page)) return false;
    }
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 5 * kMm});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_EQ(LiveLines().size(), 4u);

  ASSERT_TRUE(editor.Menu("削除(チェイン)"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(5 * kMm, 0));  // bottom side
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 5 * kMm));  // right side
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(10 * kMm, 5 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());

  const std::vector<QNFigRec> left = LiveLines();
  ASSERT_EQ(left.size(), 2u) << "the top and left sides stay";
  for (const QNFigRec& r : left) {
    const auto& e = r.u.ends;
    EXPECT_FALSE(e.y1 == 0 && e.y2 == 0) << "the bottom side was picked";
    EXPECT_FALSE(e.x1 == 10 * kMm && e.x2 == 10 * kMm) << "the right side was picked";
  }
}

}  // namespace
