/*
 * Draws two small overlays straight onto a display context: a marker of fixed pixel size at a
 * design point, and the assign name of a part. Mode 0 erases in both, switching the raster
 * operation to copy for the call and putting the old one back last. The marker makes and deletes
 * its own pen, while the name goes through the shared paint tools and closes with a selection
 * under data code 0.
 */
#include "core/display/paint_marks.h"

#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/display/draw_tools.h"
#include "core/display/part_draw.h"
#include "core/nets/sym_place.h"

namespace {

// A circle of radius r about (x, y), begun at its rightmost point so that no
// line leads in from the current position.
void Circle(plat::Dc* dc, int x, int y, int r) {
  dc->MoveTo(x + r, y);
  dc->AngleArc(x, y, static_cast<uint32_t>(r < 0 ? 0 : r), 0.0f, 360.0f);
}

}  // namespace

int DDM_PaintMarker(DisplaySC* sc, int mode, const PaintMarker* m) {
  if (!m || !sc || !sc->dc) return 0;
  plat::Dc* dc = sc->dc;
  // -1 means the raster operation was not changed, so nothing is put back at the end.
  const int savedRop = mode == 0 ? dc->SetROP2(plat::R2_COPYPEN) : -1;
  const plat::GdiObject pen = DSP_CreatePen(sc, plat::PS_SOLID, 0, mode == 0 ? kToolErase : m->colour);
  const plat::GdiObject old = dc->SelectObject(pen);
  const FmtXY p = DSP_LPtoDPz(sc, m->x, m->y);
  const int x = p.x, y = p.y, s = m->size;
  switch (m->shape) {
    case 0:
      dc->MoveTo(x + s, y + s);
      // LineTo leaves out its end pixel, so each stroke aims one further: with x 100 and s 5 it
      // runs from 105 towards 94 and last sets 95.
      dc->LineTo(x - s - 1, y - s - 1);
      dc->MoveTo(x - s, y + s);
      dc->LineTo(x + s + 1, y - s - 1);
      break;
    case 1:
      dc->MoveTo(x + s, y);
      dc->LineTo(x - s - 1, y);
      dc->MoveTo(x, y + s);
      dc->LineTo(x, y - s - 1);
      break;
    case 2: Circle(dc, x, y, s); break;
    case 3:
      Circle(dc, x, y, s / 2);
      Circle(dc, x, y, s);
      break;
    default: break;
  }
  // The pen must be out of the context before it is deleted.
  dc->SelectObject(old);
  plat::DeleteObject(pen);
  if (savedRop >= 0) dc->SetROP2(savedRop);
  return 1;
}

int DDM_PaintAssignName(DDMContext* ctx, DisplaySC* sc, int mode, const void* partPage) {
  if (!ctx || !sc || !partPage) return 0;
  const auto* place = static_cast<const SymPlace*>(partPage);
  const DataPH* symPage = place->partRecordPage ? dAM_GetPage(ctx->dam, place->partRecordPage) : nullptr;
  if (!symPage || symPage->dataCode != kPageCodeSymbol || symPage->pageSize < kDataPHBytes + sizeof(SymbolRec))
    return 0;
  DrawState ds = NewDrawState();
  ds.secondXor = mode == 0;
  const int savedRop = mode == 0 ? sc->dc->SetROP2(plat::R2_COPYPEN) : -1;
  DDM_DrawAssignName(ctx, ctx, sc, &ds, static_cast<const SymbolRec*>(DAM_GetPageData(symPage)), true);
  ds.dataCode = 0;
  const int r = DDM_SelectPaintTool(ctx, ctx, sc, &ds, nullptr);
  if (savedRop >= 0) sc->dc->SetROP2(savedRop);
  return r;
}
