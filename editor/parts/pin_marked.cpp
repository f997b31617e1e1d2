#include "editor/parts/pin_marked.h"

#include "core/display/paint.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_search.h"

namespace {

bool Contains(const MinMaxRect& r, int32_t x, int32_t y) {
  return r.minx <= x && x <= r.maxx && r.miny <= y && y <= r.maxy;
}

bool PinFree(DDMContext* ctx, const QNFigRec& pin) { return FigRecordFree(pin.status) && PdvShown(ctx, pin); }

}  // namespace

QNFigRec* PdpPinSearchPoint(DDMContext* ctx, int32_t x, int32_t y, DataPH** page) {
  const by_flag::Found f = by_flag::FindFirst<PinKind>(
      [&](int16_t, const QNFigRec& p) { return PinFree(ctx, p) && Contains(PdvPadBox(ctx, p), x, y); });
  QNFigRec* pin = by_flag::RecordAt<PinKind>(f);
  if (pin && page) *page = dam_GetDataInPage(PinKind::kKind, f.serial);
  return pin;
}

int32_t PdpPinBoxMark(DDMContext* ctx, int clear, const MinMaxRect& box, uint32_t mark) {
  if (clear) PdpPinClearStatus(mark);
  return by_flag::MarkWhere<PinKind>(mark, [&](int16_t, const QNFigRec& p) {
    const MinMaxRect r = PdvPadBox(ctx, p);
    return PinFree(ctx, p) && box.minx <= r.minx && r.maxx <= box.maxx && box.miny <= r.miny && r.maxy <= box.maxy;
  });
}

void PdpPinSetEditFlags(uint32_t mask, int select, int highlight) {
  by_flag::SetSelect<PinKind>(mask, select, highlight);
}

void PdpPinPaintMarked(DDMContext* ctx, plat::Hwnd view, uint32_t mask) {
  by_flag::ForEach<PinKind>(mask, by_flag::Match::Any,
                            [&](DataPH* p, int16_t, QNFigRec& r) { DDM_PaintFigData(ctx, view, nullptr, p, &r, nullptr, 1); });
}

void PdpPinClearStatus(uint32_t bits) {
  by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
    r.status &= ~bits;
    return true;
  });
}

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
