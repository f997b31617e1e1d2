/*
 * Marks pin figure records and rats with a status bit and measures the extent of what carries it.
 * Pins are found by walking the placed parts and comparing each record's net number, while rats
 * are reached through their net group. The mark lives in the records themselves, so the extent
 * depends on what earlier calls have set or cleared.
 */
#include "core/nets/rats_display.h"

#include <algorithm>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/via_kind.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/line_table.h"

namespace {

// Every live pin figure record of every placed part.
template <typename Fn>
void ForEachLivePinFigure(DDMContext* ctx, Fn fn) {
  for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t r = 0; r < PinRecCount(ctx, page); ++r) {
        auto* rec = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, r));
        if (rec && !(rec->status & kPinRecDeleted)) fn(*rec);
      }
    });
  }
}

template <typename Fn>
void ForEachNetGroup(DDMContext* ctx, Fn fn) {
  for (int32_t g = 0, n = NetListCount(ctx); g < n; ++g)
    if (NetGrpData* grp = NetListGroup(ctx, g)) fn(grp);
}

// Taking the minimum and maximum makes the first figure replace the start values INT32_MAX and
// INT32_MIN.
void Extend(LtrbRect* r, int32_t left, int32_t bottom, int32_t right, int32_t top) {
  r->left = std::min(r->left, left);
  r->bottom = std::min(r->bottom, bottom);
  r->right = std::max(r->right, right);
  r->top = std::max(r->top, top);
}

}  // namespace

int DDM_RatsDispFlagChange(DDMContext* ctx, int32_t netNo, int set) {
  if (!ctx) return 1;
  ForEachLivePinFigure(ctx, [&](QNFigRec& rec) {
    if (netNo < 1 || rec.lgNet == netNo)
      rec.status = set ? rec.status | kPinRecRatsShown : rec.status & ~kPinRecRatsShown;
  });
  auto mark = [&](Rats& r) { r.status = set ? r.status | kRatsShown : r.status & ~kRatsShown; };
  // Number 0 falls between the two tests: every live pin record is changed above, but for rats it
  // is looked up as one net group.
  if (netNo < 0) {
    ForEachNetGroup(ctx, [&](NetGrpData* grp) { ForEachLiveRats(ctx, grp, mark); });
  } else if (const NetGrpData* grp = NetGrpFind(ctx, netNo)) {
    ForEachLiveRats(ctx, grp, mark);
  }
  return 1;
}

int DDM_RatsDispGetMinMax(DDMContext* ctx, LtrbRect* out) {
  if (!out) return 1;
  *out = LtrbRect{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
  if (!ctx) return 1;
  ForEachLivePinFigure(ctx, [&](const QNFigRec& rec) {
    if (!(rec.status & kPinRecRatsShown)) return;
    const FmtXY size = PDV_GetViaMaxSize(ctx, rec.tableNo);
    const int32_t x = rec.p.pos.x, y = rec.p.pos.y;
    Extend(out, x - size.x, y - size.y, x + size.x, y + size.y);
  });
  void* lines = DDM_Open_LineLineTable(ctx);
  ForEachNetGroup(ctx, [&](NetGrpData* grp) {
    ForEachLiveRats(ctx, grp, [&](const Rats& rats) {
      if (!(rats.status & kRatsShown)) return;
      // A line width of 11 gives 5 by integer division, so a rats from (0, 0) to (100, 50) extends
      // the box to -5, -5, 105, 55; without a line table the bare rectangle counts.
      const int32_t half = lines ? TLL_Get_ZLinWidth(ctx, lines, rats.lineNo) / 2 : 0;
      LtrbRect r{};
      DDM_GetRatsRect(&r, ctx, &rats);
      Extend(out, r.left - half, r.bottom - half, r.right + half, r.top + half);
    });
  });
  return 1;
}

// Ends (10, 40) and (30, 5) give {10, 40, 30, 5}, whichever end comes first.
LtrbRect* DDM_GetRatsRect(LtrbRect* out, DDMContext*, const Rats* rats) {
  if (!out || !rats) return out;
  *out = LtrbRect{std::min(rats->x1, rats->x2), std::max(rats->y1, rats->y2), std::max(rats->x1, rats->x2),
                  std::min(rats->y1, rats->y2)};
  return out;
}
