// The extent of the data collected for a part registration.
#include <climits>

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/text_record.h"
#include "core/db/figures/via_kind.h"
#include "core/editops/part_regist_data.h"
#include "core/tables/via_table.h"

namespace {

// Halves are cut to whole units, so a size of 5 about centre 10 spans 8 to 12.
void Widen(MinMaxRect* r, FmtXY centre, int32_t sx, int32_t sy) {
  AreaMinMaxPointMarge(r, centre.x - sx / 2, centre.y - sy / 2, centre.x + sx / 2, centre.y + sy / 2);
}

// Mode 2 keeps only the low 16 bits of the table number, so 0x00030005 is looked up as 5; other
// modes use it whole.
int32_t ViaNumberByMode(const QNFigRec& via, int32_t mode) {
  return mode == 2 ? int32_t(uint32_t(via.tableNo) & 0xFFFF) : via.tableNo;
}

// A null list or null items counts as empty, so the caller passes its optional lists unguarded.
template <typename F>
void ForEach(const PartRegistList* list, F f) {
  if (!list || !list->items) return;
  for (int32_t i = 0; i < list->count; ++i) f(list->items[i]);
}

}  // namespace

// The origin is subtracted once, at the end; until then the rectangle stays in the records' own
// coordinates. A minx of 100 with ox 30 comes out as 70.
MinMaxRect* PartRegist_CalcArea(DDMContext* ctx, MinMaxRect* out, int32_t ox, int32_t oy,
                                const PartRegistData* data) {
  // The bounds start inverted so that the first widening replaces them all.
  MinMaxRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  if (data) {
    ForEach(data->vias, [&](const PartRegistRef& e) {
      const auto* via = static_cast<const QNFigRec*>(e.record);
      const FmtXY size = PDV_GetViaMaxSize(ctx, ViaNumberByMode(*via, data->viaMode));
      Widen(&r, {via->p.pos.x, via->p.pos.y}, size.x, size.y);
    });
    ForEach(data->vias, [&](const PartRegistRef& e) {
      const auto* via = static_cast<const QNFigRec*>(e.record);
      const ViaSize hole = TVT_GetHoleSize(ctx, ViaNumberByMode(*via, data->viaMode), 0);
      // One positive dimension is enough for the hole to count.
      if (hole.x > 0 || hole.y > 0) Widen(&r, {via->p.pos.x, via->p.pos.y}, hole.x, hole.y);
    });
    ForEach(data->lines, [&](const PartRegistRef& e) {
      const auto* line = static_cast<const QNFigRec*>(e.record);
      FmtXY lo{}, hi{};
      // Other kinds leave the lambda before the widening; otherwise the zeroed lo and hi would
      // pull the point 0,0 into the rectangle.
      if (line->kind == kFigKindLine) PDL_Lin_MinMaxPointGet(line, &lo, &hi);
      else if (line->kind == kFigKindArcCw || line->kind == kFigKindArcCcw) PDL_Arc_MinMaxPointGet(line, &lo, &hi);
      else return;
      AreaMinMaxPointMarge(&r, lo.x, lo.y, hi.x, hi.y);
    });
    ForEach(data->texts, [&](const PartRegistRef& e) {
      const auto* text = static_cast<const TextRec*>(e.record);
      FmtXY corners[4];
      for (int k = 0; k < 4; ++k) corners[k] = {text->corner[k].x, text->corner[k].y};
      LtrbRect box{};
      PDT_GetRect(&box, corners);
      // Bottom goes in as the lower y and top as the upper one.
      AreaMinMaxPointMarge(&r, box.left, box.bottom, box.right, box.top);
    });
    ForEach(data->planes, [&](const PartRegistRef& e) {
      // The extent comes from the page itself, so a plane entry's record is never read here.
      AreaMinMaxPointMarge(&r, e.page->area[0], e.page->area[1], e.page->area[2], e.page->area[3]);
    });
  }
  // Nothing collected keeps the start values, which must not overflow.
  auto less = [](int32_t v, int32_t o) { return int32_t(int64_t(v) - o); };
  *out = MinMaxRect{less(r.minx, ox), less(r.miny, oy), less(r.maxx, ox), less(r.maxy, oy)};
  return out;
}
