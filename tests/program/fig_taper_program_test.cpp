// The figure taper commands in the running program: a taper made from the
// menu by picking a line and the via it ends on, then deleted from the menu
// by picking it and confirming; the view shows the design each time.
#include <gtest/gtest.h>

#include <QImage>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/pds_taper.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr int kMenuViaTaper = 40381, kMenuTaperDelete = 40380;

// Whether the design's one live line has a taper at its first point.
bool Tapered() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return false;
  bool tapered = false;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) tapered = DDM_FigTaper_GetTaperData(ctx, &r, kFigTaperAtFirst) != nullptr;
    return true;
  });
  DDM_Close(ctx);
  return tapered;
}

TEST(ProgramFigureTapers, ATaperMadeOnAViaThenDeleted) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    WIN_SetViaDispMode(ctx, 3);
    if (!redraw_board::PadTables(ctx)) return false;
    // Line row 1: a round aperture of 0.2 mm, narrower than the vias' 0.8 mm pads.
    TszTblRec* apt = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3);
    if (!apt) return false;
    apt->number = 3, apt->shape = 0, apt->outX = apt->outY = kMm / 5;
    auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 + 72);
    row->aptNo = 3;
    row->width = kMm / 5;
    QNFigRec via{};
    via.kind = kFigKindVia;
    via.tableNo = redraw_board::kViaRow;
    if (!PDV_InsertNewData(&via, nullptr)) return false;
    QNFigRec line{};
    PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, 0, 0, 10 * kMm, 0);
    if (!PDL_InsertNewData(1, &line, nullptr)) return false;
    // Levels 1 and 2 on copper layers 1 and 2, where the vias have their pads.
    DataPH* lt = DDM_Open_LevelTable(ctx);
    int32_t rows = 0;
    LevelRec* level = TLV_LevelRows(lt, &rows);
    if (rows < 2) return false;
    level[1].layer = 1, level[2].layer = 2;
    for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
    TLV_SetActiveLevel(lt, 1);
    // Tapers 3 mm long, so that they show clearly beyond the pad.
    if (!PDS_ModuleInit(ctx)) return false;
    PdsTaperPut(DDM_Open_PDSCommon(ctx), PdsTaper{0, 3 * kMm, 0, 0, 0, 0, 0});
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 0});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  const QImage before = editor.ViewImage();

  ASSERT_TRUE(editor.MenuId(kMenuViaTaper));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(6 * kMm, 0));  // the line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0));  // the via
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(Tapered());
  bool registered = false;
  for (const TzmcReport& r : TZMC_TestTakeReports()) registered |= r.operation == kTzmcRegister;
  EXPECT_TRUE(registered);
  editor.Settle();
  const QImage tapered = editor.ViewImage();
  EXPECT_EQ(DifferentPixelsBesides(tapered, editor.DrawnDesign(), editor.Pixel(0, 0)), 0);
  EXPECT_GT(DifferentPixelsBesides(tapered, before, editor.Pixel(0, 0)), 0) << "the taper is shown";

  ASSERT_TRUE(editor.MenuId(kMenuTaperDelete));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(3 * kMm / 2, 0));  // on the taper, halfway from the via's centre to its tip
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(3 * kMm / 2, 0));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(3 * kMm / 2, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_FALSE(Tapered());
  editor.Settle();
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), editor.Pixel(3 * kMm / 2, 0)), 0);
}

}  // namespace
