// Figure painting under edit (see fig_paint.h).
//
// NOTES ON THE DESIGN
// (1) Single elements are painted on the calling thread through the view
//     port: the display context holds the view's backing image under its
//     surface lock until it is released, so no thread waits for the UI. The
//     contexts and the view's paint-in-progress flag are released by scope,
//     on every path.
// (2) The display painters choose the look by the record's status; the mode
//     only chooses the raster operation. Erasing the work list therefore
//     paints each element as removed (its deleted bit set in a copy).
// (3) The work-data repaint runs on the UI thread and only tries the
//     work-list lock; a busy list is drawn at the view's next repaint.
// (4) The display area of our context already has the larger y first, as the
//     painters' clip box wants it, so no exchange of the y values is needed.
#include "editor/figure/fig_paint.h"

#include <cstring>
#include <mutex>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/display/paint.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_disp_area.h"
#include "editor/figure/fig_paint_scope.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/engine_env.h"

namespace {

constexpr const char* kDspCaption = "DspDatCreate";
constexpr int kViaNameBytes = 14;

int32_t gPinPosition = 0;

using PaintScope = FigPaintScope;

using LinePainter = int (*)(plat::Hwnd, DDMContext*, DisplaySC*, int16_t, const QNFigRec*, int);

// The environment's line-paint switch picks the second painting method.
LinePainter LinePainterOf(DDMContext* ctx) {
  const EnvironTable* env = ctx ? DDM_Open_EnvironTable(ctx) : nullptr;
  return env && env->figFill ? DDM_PaintLine2 : DDM_PaintLine;
}

bool PinPadInArea(DDMContext* ctx, const DspRect& area, const QNFigRec& via) {
  void* vias = DDM_Open_ViaTable(ctx);
  if (!vias) return false;
  const LtrbRect box{area.x1, area.y1, area.x2, area.y2};
  for (int slot = 0; slot < kViaDispSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level > 0 && PdvPadInArea(&box, 0, &via, level, nullptr)) return true;
  }
  return false;
}

// The pin-name item of a pin via: the name's codes (bounded by the name
// field), their size in the pin-name height and their box about the centre.
DspDat* MakePinName(DDMContext* ctx, const QNFigRec& via) {
  auto* item = static_cast<DspDat*>(MemAlloc(nullptr, sizeof(DspDat), kDspCaption));
  if (!item) return nullptr;
  const int len = static_cast<int>(strnlen(via.u.via.name, kViaNameBytes));
  auto* codes = static_cast<uint16_t*>(MemAlloc(nullptr, size_t(len) * 2 + 2, kDspCaption));
  if (!codes) {
    MemFree(nullptr, item, kDspCaption);
    return nullptr;
  }
  const int count = Char2Short(codes, via.u.via.name, len);
  const DataPH* pdvClass = PDV_Get_PdvClass();
  const int32_t height = pdvClass ? PDV_Get_PinHeight(pdvClass) : 0;
  const FmtXY size = FNT_CalcStrWidth(ctx, 0, codes, height, count);
  item->textLineRow = 0;
  item->colour = 2;
  item->x = via.p.pos.x;
  item->y = via.p.pos.y;
  item->strokeWidth = 0;
  item->height = size.y;
  item->direction = 0;
  FNT_CalcArea(0, item->x, item->y, size.x, size.y, &item->corner[0], &item->corner[1], &item->corner[2],
               &item->corner[3]);
  item->count = count;
  item->codes = codes;
  return item;
}

const QNFigRec* PinSearch(DDMContext* ctx, const PdlWorkList& w, const DspRect& area, int restart) {
  if (restart) gPinPosition = 0;
  const int32_t from = restart ? 0 : gPinPosition + 1;
  const QNFigRec* found = nullptr;
  int32_t ordinal = 0;
  PdlWorkForEach(w, [&](int32_t, const QNFigRec& r, const PdlWorkLink&) {
    const int32_t at = ordinal++;
    if (at < from || r.kind != kFigKindVia || !(r.status & kFigPinPad)) return true;
    gPinPosition = at;
    if (!PinPadInArea(ctx, area, r)) return true;
    found = &r;
    return false;
  });
  return found;
}

DspDat* PinNameText(DDMContext* ctx, const DspRect& area, int restart) {
  std::unique_lock hold(PdlWorkLock(), std::try_to_lock);
  if (!hold.owns_lock()) {
    VPT_Invalidate(VPT_DefaultWindow(), nullptr, false);
    return nullptr;
  }
  const PdlWorkList& w = PdlWorkGet();
  if (w.activeMode == -1 || !ctx) return nullptr;
  const QNFigRec* via = PinSearch(ctx, w, area, restart);
  return via ? MakePinName(ctx, *via) : nullptr;
}

}  // namespace

void PdlPaintLine(const DataPH* page, const QNFigRec* rec, int16_t level, int mode) {
  PaintScope scope;
  if (!rec || !scope.Ready()) return;
  if (!page && PdlWorkGet().activeMode == -1) return;
  const auto at = page ? static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)) : level;
  LinePainterOf(scope.Ctx())(scope.Window(), scope.Ctx(), scope.Sc(), at, rec, mode);
}

void PdvPaintVia(const DataPH* page, const QNFigRec* rec, int mode) {
  PaintScope scope;
  if (rec && scope.Ready()) DDM_PaintVia(scope.Window(), scope.Ctx(), scope.Sc(), page, rec, mode);
}

void PdvPaintViaMore(const QNFigRec* rec, int mode) {
  PaintScope scope;
  if (rec && scope.Ready()) DDM_PaintViaMore(scope.Window(), scope.Ctx(), scope.Sc(), rec, mode);
}

int PdlWorkPaintAll(plat::Hwnd view, DDMContext* ctx, DisplaySC* sc, const PdlWorkLink* links, const DataPH* page) {
  const PdlWorkList& w = PdlWorkGet();
  if (w.nextIndex < 0 || w.activeMode < 0 || !links || !page || !ctx || !sc) return 1;
  const PdlWorkList given{const_cast<DataPH*>(page), const_cast<PdlWorkLink*>(links), w.nextIndex,
                          w.lastPosition, w.activeMode};
  const LinePainter paint = LinePainterOf(ctx);
  PdlWorkForEach(given, [&](int32_t, const QNFigRec& r, const PdlWorkLink& link) {
    paint(view, ctx, sc, link.level, &r, 0);
    return true;
  });
  return 1;
}

int PdlWorkPaintView(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc) {
  std::unique_lock hold(PdlWorkLock(), std::try_to_lock);
  if (!hold.owns_lock()) {
    VPT_Invalidate(view, nullptr, false);
    return 1;
  }
  const PdlWorkList& w = PdlWorkGet();
  return PdlWorkPaintAll(view, ctx, sc, w.links, w.page);
}

int PdlWorkErase() {
  std::lock_guard hold(PdlWorkLock());
  PdlWorkList& w = PdlWorkGet();
  if (w.activeMode < 0) return 1;
  PdlWorkForEach(w, [&](int32_t, const QNFigRec& r, const PdlWorkLink& link) {
    QNFigRec gone = r;
    gone.status |= kFigDeleted;
    if (r.kind == kFigKindVia)
      PdvPaintVia(nullptr, &gone, 0);
    else
      PdlPaintLine(nullptr, &gone, link.level, 0);
    return true;
  });
  w.activeMode = -1;
  return 1;
}

const QNFigRec* PdlWorkPinSearch(const DspRect& area, int restart) {
  std::lock_guard hold(PdlWorkLock());
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  const QNFigRec* found = ctx ? PinSearch(ctx, PdlWorkGet(), area, restart) : nullptr;
  if (ctx) DDM_Close(ctx);
  return found;
}

DspDat* DspDatCreate2(DDMContext* ctx, const DspRect& area) { return PinNameText(ctx, area, 1); }
DspDat* DspDatCreate(DDMContext* ctx, const DspRect& area) { return PinNameText(ctx, area, 0); }

void PdlPaintResetMarks() { gPinPosition = 0; }
