/*
 * Applies marks, repaints and status clearing to placed-part pins by handing PinKind to the shared
 * by_flag walks, and finds the via or pin under a point.
 */
#include "editor/figure/pin_marked.h"

#include "core/display/paint.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_search.h"

void PdpPinSetEditFlags(uint32_t mask, int select, int highlight) {
  by_flag::SetSelect<PinKind>(mask, select, highlight);
}

int32_t PdpPinPaintMarked(DDMContext* ctx, plat::Hwnd view, uint32_t mask, int mode) {
  int32_t n = 0;
  by_flag::ForEach<PinKind>(mask, by_flag::Match::Any, [&](DataPH* p, int16_t, QNFigRec& r) {
    DDM_PaintFigData(ctx, view, nullptr, p, &r, nullptr, mode);
    ++n;
  });
  return n;
}

void PdpPinClearStatus(uint32_t bits) {
  by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
    r.status &= ~bits;
    return true;
  });
}

// The via search comes first, so a via hides a pin at the same point. It fills a local page, which
// leaves the caller's page unwritten when neither search hits.
QNFigRec* ViaOrPinSearchPoint(DDMContext* ctx, int32_t x, int32_t y, DataPH** page, int* kind) {
  FigAt via{};
  via.rec = PdvSearchAllLevels2(ctx, {x, y}, &via.page);
  if (via.rec) {
    if (page) *page = via.page;
    if (kind) *kind = kFoundVia;
    return via.rec;
  }
  QNFigRec* pin = PdpPinSearchPoint(ctx, x, y, page);
  if (pin && kind) *kind = kFoundPin;
  return pin;
}
