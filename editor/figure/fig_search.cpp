#include "editor/figure/fig_search.h"

#include "core/db/figures/figure_hit.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/via_kind.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_kinds.h"

namespace {

bool Inside(const MinMaxRect& box, const MinMaxRect& r) {
  return box.minx <= r.minx && r.maxx <= box.maxx && box.miny <= r.miny && r.maxy <= box.maxy;
}

bool Contains(const MinMaxRect& r, int32_t x, int32_t y) {
  return r.minx <= x && x <= r.maxx && r.miny <= y && y <= r.maxy;
}

bool ViaAdmitted(DDMContext* ctx, const QNFigRec& v, int locks) {
  return FigRecordFree(v.status) && !(locks && (v.status & kViaLocked)) && PdvShown(ctx, v);
}

bool LineAdmitted(DDMContext* ctx, int16_t level, const QNFigRec& r, int locks) {
  return level >= 1 && FigRecordFree(r.status) && PdlLevelOpen(ctx, level, locks);
}

}  // namespace

bool PdlLevelOpen(DDMContext* ctx, int16_t level, int locks) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  if (!t) return false;
  if (TLV_Get_DispSts(t, level) & 0x8000) return false;
  return !(locks && TLV_CheckLevelLock(t, level));
}

bool FigRecordFree(uint32_t status) { return !(status & (kFigDeleted | kMarkSelected | kMarkHighlighted)); }

bool PdvShown(DDMContext* ctx, const QNFigRec& via) {
  void* vt = DDM_Open_ViaTable(ctx);
  DataPH* at = DDM_Open_APSizeTable(ctx);
  const QNViaTblRec* row = vt ? TVT_Get_QNViaTblRec(vt, via.tableNo) : nullptr;
  const ViaLayerRec* layers = vt ? TVT_Get_TvtViaLayerTbl(vt) : nullptr;
  if (!row || !layers || !at) return false;
  for (int32_t slot = 0; slot < kViaDispSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vt, slot);
    if (level <= 0) continue;
    const int32_t apt = TVT_Get_AptNo_Level(layers, row, level);
    const TszTblRec* a = apt > 0 ? TSZ_Get_TszTblRec(at, apt) : nullptr;
    if (a && TSZ_Get_OutWidthXY(a).x > 0) return true;
  }
  return false;
}

MinMaxRect PdvPadBox(DDMContext* ctx, const QNFigRec& via) {
  const FmtXY size = PDV_GetViaMaxSize(ctx, via.tableNo);
  const int32_t hx = size.x / 2, hy = size.y / 2;
  return {via.p.pos.x - hx, via.p.pos.y - hy, via.p.pos.x + hx, via.p.pos.y + hy};
}

by_flag::Found PdvSearchAllLevels(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark, int locks) {
  const by_flag::Found f = by_flag::FindFirst<FigViaKind>([&](int16_t, const QNFigRec& v) {
    return ViaAdmitted(ctx, v, locks) && Contains(PdvPadBox(ctx, v), x, y);
  });
  if (QNFigRec* v = by_flag::RecordAt<FigViaKind>(f)) v->status |= mark;
  return f;
}

int32_t PdvSelectBox(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, int locks) {
  return by_flag::MarkWhere<FigViaKind>(mark, [&](int16_t, const QNFigRec& v) {
    return ViaAdmitted(ctx, v, locks) && Inside(box, PdvPadBox(ctx, v));
  });
}

by_flag::Found PdlCatchLine(DDMContext* ctx, int32_t x, int32_t y, int locks) {
  return by_flag::FindFirst<FigLineKind>([&](int16_t level, const QNFigRec& r) {
    if (!LineAdmitted(ctx, level, r, locks)) return false;
    // One unit of reach: the record test takes a zero-area overlap for apart,
    // so a zero-width line would never be caught at no reach at all.
    const int hit = r.kind == kFigKindLine ? pDL_PointOnLine(0, FmtXY{x, y}, 1, 1, &r)
                                           : pDL_PointOnArc(0, FmtXY{x, y}, 1, 1, &r);
    return hit != kHitNone;
  });
}

int32_t PdlSelectBox(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, int locks) {
  return by_flag::MarkWhere<FigLineKind>(mark, [&](int16_t level, const QNFigRec& r) {
    MinMaxRect bounds;
    return LineAdmitted(ctx, level, r, locks) && Inside(box, *PDL_GetMinMaxPoint(&bounds, &r));
  });
}

QNFigRec* PdlFoundRecord(by_flag::Found f) { return by_flag::RecordAt<FigLineKind>(f); }
