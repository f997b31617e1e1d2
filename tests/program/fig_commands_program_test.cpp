// The figure commands in the running program: a continuous line with a via
// between two designated levels drawn through the menu and the mouse, then
// its second line moved with the single line move; the design holds what a
// user drew, each element registered and the move reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cstring>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

struct Element {
  int16_t level;
  QNFigRec rec;
};

template <typename K>
std::vector<Element> Live() {
  std::vector<Element> out;
  by_flag::ForEachRecord<K>([&](DataPH*, int16_t level, QNFigRec& r) {
    if (!FigIsDeleted(r)) out.push_back({level, r});
    return true;
  });
  return out;
}

TEST(ProgramFigureCommands, AContinuousLineWithAViaThenASingleLineMove) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    WIN_SetViaDispMode(ctx, 3);
    if (!redraw_board::PadTables(ctx)) return false;
    void* vt = DDM_Open_ViaTable(ctx);
    TVT_Get_QNViaTblRec(vt, redraw_board::kViaRow)->setMode = kViaSetUser;
    TVT_Set_ActiveQNViaNo(vt, redraw_board::kViaRow);
    DataPH* lt = DDM_Open_LevelTable(ctx);
    // Levels 1 and 2, on copper layers 1 and 2, designated for routing.
    int32_t rows = 0;
    LevelRec* row = TLV_LevelRows(lt, &rows);
    if (rows < 2) return false;
    row[1].layer = 1, row[2].layer = 2;
    TLV_SetLevStatus(lt, 1, kLevStatusListed | 1);
    TLV_SetLevStatus(lt, 2, kLevStatusListed | 2);
    for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
    TLV_SetActiveLevel(lt, 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{10 * kMm, 5 * kMm});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  // An input grid of 1 mm, so that the clicks land on the points of the drawing.
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();

  ASSERT_TRUE(editor.Menu("連続線配置"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  for (FmtXY p : {FmtXY{10 * kMm, 0}, FmtXY{10 * kMm, 0}, FmtXY{10 * kMm, 10 * kMm}}) {
    editor.Click(editor.Pixel(p.x, p.y));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  }
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);  // the chain is registered
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());

  ASSERT_TRUE(editor.Menu("単線移動"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 9 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm), true, false);  // back ends the move
  ASSERT_TRUE(editor.WaitIdle());

  // The view shows the design alone: what the commands drew while they ran
  // is gone and what they registered is there (the cross-hair at the last
  // click aside).
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  const QPoint cross = editor.Pixel(20 * kMm, 10 * kMm);
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0);
  const auto lines = Live<FigLineKind>();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, 1);
  EXPECT_EQ(lines[0].rec.u.ends.x1, 0);
  EXPECT_EQ(lines[0].rec.u.ends.x2, 10 * kMm);
  EXPECT_EQ(lines[0].rec.u.ends.y2, 0);
  EXPECT_EQ(lines[1].level, 2);
  EXPECT_EQ(lines[1].rec.u.ends.x1, 20 * kMm);
  EXPECT_EQ(lines[1].rec.u.ends.y1, 0);
  EXPECT_EQ(lines[1].rec.u.ends.x2, 20 * kMm);
  EXPECT_EQ(lines[1].rec.u.ends.y2, 10 * kMm);
  const auto vias = Live<FigViaKind>();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].rec.p.pos.x, 10 * kMm);
  EXPECT_EQ(vias[0].rec.p.pos.y, 0);
  EXPECT_EQ(vias[0].rec.tableNo, redraw_board::kViaRow);

  std::vector<int32_t> registered;
  int moves = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.operation == kTzmcRegister && r.payload.size() == sizeof(QNFigRec)) {
      QNFigRec rec{};
      std::memcpy(&rec, r.payload.data(), sizeof rec);
      registered.push_back(rec.elementNo);
    }
    moves += r.operation == kTzmcUpdate && r.dataCode == kPageCodeFigLinePage && r.elementNo == lines[1].rec.elementNo;
  }
  EXPECT_EQ(registered, (std::vector<int32_t>{lines[0].rec.elementNo, vias[0].rec.elementNo, lines[1].rec.elementNo}));
  for (int32_t no : registered) EXPECT_GT(no, 0);
  EXPECT_EQ(moves, 2) << "before and after";
}

}  // namespace
