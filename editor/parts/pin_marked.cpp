/*
 * Applies flag changes and repaints to placed pins through the by_flag walks with PinKind, and
 * finds a via or pin at a point.
 */
#include "editor/parts/pin_marked.h"

#include "core/display/paint.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_search_unlocked.h"

void PdpPinSetEditFlags(uint32_t mask, int select, int highlight) {
  by_flag::SetSelect<PinKind>(mask, select, highlight);
}

void PdpPinPaintMarked(DDMContext* ctx, plat::Hwnd view, uint32_t mask) {
  by_flag::ForEach<PinKind>(mask, by_flag::Match::Any,
                            [&](DataPH* p, int16_t, QNFigRec& r) { DDM_PaintFigData(ctx, view, nullptr, p, &r, nullptr, 1); });
}

void PdpPinClearStatus(uint32_t bits) {
  // The bits go off directly in the records and nothing is repainted here, so the caller sees to
  // the display.
  by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
    r.status &= ~bits;
    return true;
  });
}

QNFigRec* ViaOrPinSearchPoint(DDMContext* ctx, int32_t x, int32_t y, DataPH** page, int* kind) {
  // Vias are tried first, so a via wins over a pin at the same point.
  const FigAt via = PdvFoundAt(PdvSearchAllLevels(ctx, x, y, 0, 0));
  if (via.rec) {
    if (page) *page = via.page;
    if (kind) *kind = kFoundVia;
    return via.rec;
  }
  QNFigRec* pin = PdpPinSearchPoint(ctx, x, y, page);
  if (pin && kind) *kind = kFoundPin;
  return pin;
}
