// The view's kept drawing.
//
// NOTES ON THE DESIGN
// (1) One raster of the visible window at its scale, not tiles or levels:
//     the levels are drawn with raster operations that read what lies
//     below (merge, copy for the check's marks), so layers could not be
//     composed pixel-equal, and the view only ever shows one window.
// (2) A pan draws the whole window again rather than shifting the kept
//     pixels: design points map to pixels rounding halves away from the
//     centre, so the drawing of a moved window is not the old one shifted.
// (3) The journal cannot say which records a written range holds without
//     the redraw index's own bookkeeping, so any change of the store's
//     bytes marks every kept pixel stale; a paint then draws only the area
//     it was asked for, and the rest is drawn when it is next asked for.
//     Writes of the same bytes are no change (draw_journal.h): the drawing
//     itself checks a table in place.
#include "editor/shell/kept_view.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/display/draw_journal.h"
#include "core/display/redraw.h"
#include "platform/dc_painter.h"

namespace {

// Past this many rectangles the stale part is drawn as its bounding box.
constexpr int kMostRects = 8;

}  // namespace

void KeptDrawing::Put(DDMContext* ctx, const DisplaySC& mapping, QImage* target, const QRect& area) {
  const QRect whole = target->rect();
  const QRect put = area & whole;
  if (put.isEmpty()) return;
  const bool unchanged = DDM_DrawJournalUnchanged(ctx, &seen_);  // before anything is drawn
  const Key key{ctx && ctx->dam ? static_cast<const void*>(ctx->dam->store) : nullptr,
                whole.width(),
                whole.height(),
                mapping.centreX,
                mapping.centreY,
                mapping.unitsX,
                mapping.unitsY,
                mapping.zoom,
                mapping.viewMode,
                mapping.colourFlag,
                mapping.paletteFlag};
  if (!(key == key_) || !unchanged) {
    if (kept_.size() != whole.size()) kept_ = QImage(whole.size(), QImage::Format_RGB32);
    key_ = key;
    stale_ = QRegion(whole);
  }
  const QRegion need = stale_ & put;
  if (!need.isEmpty()) {
    if (need.rectCount() > kMostRects) {
      Draw(ctx, mapping, need.boundingRect());
    } else {
      for (const QRect& r : need) Draw(ctx, mapping, r);
    }
    stale_ -= need;
  }
  const size_t bytes = size_t(put.width()) * sizeof(QRgb);
  for (int y = put.top(); y <= put.bottom(); ++y)
    std::memcpy(reinterpret_cast<QRgb*>(target->scanLine(y)) + put.left(),
                reinterpret_cast<const QRgb*>(std::as_const(kept_).scanLine(y)) + put.left(), bytes);
}

void KeptDrawing::Forget() {
  stale_ = QRegion(kept_.rect());
  key_ = Key{};
}

void KeptDrawing::Draw(DDMContext* ctx, const DisplaySC& mapping, const QRect& r) {
  KEEP_FillBlack(&kept_, r);
  drawn_ += int64_t(r.width()) * r.height();
  if (!ctx) return;
  QPainter painter(&kept_);
  plat::PainterDc dc(&painter);
  // Nothing outside r is touched: the context knows its clip, so that what
  // it writes into the image directly keeps to it too.
  const plat::GdiObject clip = plat::CreateRectRgn(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  dc.SelectClipRgn(clip);
  plat::DeleteObject(clip);
  const int w = kept_.width(), h = kept_.height();
  DSP_PrepareDc(&dc, w, h);
  DisplaySC sc{};
  sc.dc = &dc;
  sc.callerOwned = 1;
  sc.colourFlag = mapping.colourFlag;
  sc.paletteFlag = mapping.paletteFlag;
  sc.viewMode = mapping.viewMode;
  sc.centreX = mapping.centreX, sc.centreY = mapping.centreY;
  sc.unitsX = mapping.unitsX, sc.unitsY = mapping.unitsY;
  sc.zoom = mapping.zoom;
  KEEP_SetDrawArea(&sc, r, w, h);
  DDM_Draw(ctx, ctx, &sc);
}

void KEEP_FillBlack(QImage* image, const QRect& area) {
  const QRect r = area & image->rect();
  if (r.isEmpty()) return;
  // One row by hand, the others copied from it: the copy is vectorised.
  auto* first = reinterpret_cast<QRgb*>(image->scanLine(r.top())) + r.left();
  std::fill(first, first + r.width(), qRgb(0, 0, 0));
  const size_t bytes = size_t(r.width()) * sizeof(QRgb);
  for (int y = r.top() + 1; y <= r.bottom(); ++y)
    std::memcpy(reinterpret_cast<QRgb*>(image->scanLine(y)) + r.left(), first, bytes);
}

void KEEP_SetDrawArea(DisplaySC* sc, const QRect& area, int w, int h) {
  const QRect grown = area.adjusted(-1, -1, 1, 1);
  // Device pixels to the context's logical ones: the middle is (0, 0), y up.
  const DspRect d = DSP_DRtoLRz(sc, DspRect{grown.left() - w / 2, h / 2 - grown.top(), grown.right() + 1 - w / 2,
                                            h / 2 - (grown.bottom() + 1)});
  sc->x1 = std::min(d.x1, d.x2), sc->x2 = std::max(d.x1, d.x2);
  sc->y1 = std::max(d.y1, d.y2), sc->y2 = std::min(d.y1, d.y2);
}
