// The board of the figure taper program tests: a line running onto a via,
// the taper settings, and the taper command driven over them.
#pragma once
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

namespace tolva::program::fig_taper_board {

constexpr int32_t kMm = 100000;
constexpr int kMenuViaTaper = 40381;

// The half line width of the taper at the first point of the design's one
// live line; -1 without one.
inline int32_t TaperHalfWidth() {
  DDMContext *ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return -1;
  int32_t half = -1;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH *, int16_t, QNFigRec &r) {
    if (FigIsDeleted(r)) return true;
    if (const FigTaperRec *t = DDM_FigTaper_GetTaperData(ctx, &r, kFigTaperAtFirst)) half = t->halfLineWidth;
    return true;
  });
  DDM_Close(ctx);
  return half;
}
inline bool Tapered() { return TaperHalfWidth() >= 0; }

// A via at the origin and a 10 mm line from it on line row 1, 0.2 mm wide
// (narrower than the vias' 0.8 mm pads): through a round aperture, or by the
// row's own width when withAperture is false; without the via when withVia
// is false.
inline bool LineOnAVia(DDMContext *ctx, bool withAperture, bool withVia = true) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx)) return false;
  TszTblRec *apt = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3);
  if (!apt) return false;
  apt->number = 3, apt->shape = 0, apt->outX = apt->outY = kMm / 5;
  auto *row = reinterpret_cast<ZLinTbl *>(static_cast<char *>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 + 72);
  row->aptNo = withAperture ? 3 : 0;
  row->width = kMm / 5;
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  if (withVia && !PDV_InsertNewData(&via, nullptr)) return false;
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, 0, 0, 10 * kMm, 0);
  if (!PDL_InsertNewData(1, &line, nullptr)) return false;
  // Levels 1 and 2 on copper layers 1 and 2, where the vias have their pads.
  DataPH *lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec *level = TLV_LevelRows(lt, &rows);
  if (rows < 2) return false;
  level[1].layer = 1, level[2].layer = 2;
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
  TLV_SetActiveLevel(lt, 1);
  // Tapers 3 mm long, so that they show clearly beyond the pad.
  if (!PDS_ModuleInit(ctx)) return false;
  PdsTaperPut(DDM_Open_PDSCommon(ctx), PdsTaper{0, 3 * kMm, 0, 0, 0, 0, 0});
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 0});
  return true;
}

// The taper command: the line, the via, then the finishing click.
inline void TaperLineOnVia(Editor &editor) {
  ASSERT_TRUE(editor.MenuId(kMenuViaTaper));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(6 * kMm, 0));  // the line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0));  // the via
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace tolva::program::fig_taper_board
