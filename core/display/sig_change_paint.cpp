/*
 * Picks pen and brush for a single edited line, strokes it and puts the tools back. The paint
 * builds its own DrawState from the work record and the line table, then calls the pen routine
 * twice: with a figure page code to select, and with code 0 to release. The first call clears
 * ds->changed, so the release test has to stand before the test of that flag. The line is stroked
 * only when the first call reports a pen.
 */
#include "core/display/sig_change_paint.h"

#include "core/display/draw_tools_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"

namespace {

constexpr uint16_t kLevelDashed = 0x4000;
constexpr uint32_t kPaletteIndex = 0x1000000;
constexpr uint32_t kDeletedOrSelected = kFigDeleted | kFigInUse;

uint16_t LevelStatus(DDMContext* ctx, int16_t level) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  return levels ? TLV_Get_DispSts(levels, level) : 0;
}

}  // namespace

int DDM_EdtChnSigPenSet(DDMContext* ctx, DisplaySC* sc, DrawState* ds, const QNFigRec* record) {
  if (!sc || !ds) return 0;
  if (ds->dataCode == 0) {
    dsp_tools::ReleaseAll(sc, ds);
    return 1;
  }
  if (!ds->changed) return 1;
  ds->changed = 0;
  void* lines = DDM_Open_LineLineTable(ctx);
  const int32_t width = ds->halfWidth;
  const bool plain = record && (record->status & kDeletedOrSelected);
  // The set high byte makes GDI take the low word as an index into the logical palette: row colour
  // 5 becomes 0x1000005. Without a line table the index is 0.
  const uint32_t colour =
      plain ? kPaletteIndex
            : kPaletteIndex | uint32_t(lines ? TLL_Get_ZLinTbl_color(ctx, lines, ds->tableRow, ds->level) : 0);
  unsigned style = plat::PS_SOLID;
  if (sc->colourFlag && (LevelStatus(ctx, ds->level) & kLevelDashed)) style = plat::PS_DASH;
  int32_t penWidth = width;
  dsp_tools::ReleaseAll(sc, ds);
  if (DSP_LWtoDWz(sc, width, width).x > 2) {
    const int mode = TLL_GetDispMode(ctx, ds->tableRow);
    if (mode == 2) {
      dsp_tools::UseBrush(sc, ds, plat::GetStockObject(plat::NULL_BRUSH), false);
      penWidth = 0;
    } else if (mode == 3) {
      dsp_tools::UseBrush(sc, ds, plat::CreateSolidBrush(colour), true);
      if (record && record->kind == kFigKindLine) penWidth = 0;
    } else {
      return 0;
    }
  }
  dsp_tools::UsePen(sc, ds, DSP_CreatePen(sc, style, penWidth, colour));
  // R2_MERGEPEN ORs the pen with the surface, so bits already there survive; R2_COPYPEN replaces
  // them, which lets index 0 show over other figures.
  sc->dc->SetROP2(plain ? plat::R2_COPYPEN : plat::R2_MERGEPEN);
  ds->colour = colour;
  return 1;
}

int DDM_EdtChnSigPaintLine(DDMContext*, DDMContext* ctx, DisplaySC* sc, int16_t level, EdtChnWorkRec* work, int) {
  if (!ctx || !sc || !work) return 0;
  if (const uint16_t shown = LevelStatus(ctx, level) & kLevDispHidden) return shown;
  void* lines = DDM_Open_LineLineTable(ctx);
  DrawState ds = NewDrawState();
  ds.dataCode = kPageCodeFigLinePage;
  ds.level = level;
  ds.tableRow = work->fig.tableNo;
  ds.halfWidth = lines ? TLL_Get_ZLinWidth(ctx, lines, work->fig.tableNo) : 0;
  ds.highlight = (work->fig.status & kFigHeld) ? 1 : 0;
  ds.inUse = (work->fig.status & kDeletedOrSelected) ? 1 : 0;
  work->fig.kind = kFigKindLine;
  int drawn = DDM_EdtChnSigPenSet(ctx, sc, &ds, &work->fig);
  if (drawn) {
    DSP_MoveToEx(sc, work->fig.u.ends.x1, work->fig.u.ends.y1, nullptr);
    DSP_LineTo(sc, work->fig.u.ends.x2, work->fig.u.ends.y2);
  }
  ds.dataCode = 0;
  DDM_EdtChnSigPenSet(ctx, sc, &ds, nullptr);
  work->fig.kind = 0;
  return drawn;
}
