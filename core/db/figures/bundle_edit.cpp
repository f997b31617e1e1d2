// The bundle's edits: the move checks, the stretch of the joining lines, the
// corner delete, and their undo.
#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/db/figures/bundle_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/nets/sym_pages.h"
#include "core/select/polygon_via_checks.h"
#include "core/tables/via_table.h"

using namespace bundle;

namespace {

constexpr int32_t kWorkArea = 150000000;
bool InArea(int64_t x, int64_t y) { return x >= -kWorkArea && x <= kWorkArea && y >= -kWorkArea && y <= kWorkArea; }

// The largest via width and height over the via rows in use.
FmtXY LargestVia(DDMContext* ctx) {
  FmtXY out{0, 0};
  void* vias = DDM_Open_ViaTable(ctx);
  const int32_t rows = vias ? TVT_Get_ViaTbl_UseNum(vias) : 0;
  for (int32_t k = 1; k <= rows; ++k) {
    const FmtXY s = PDV_GetViaMaxSize(ctx, k);
    out.x = std::max(out.x, s.x), out.y = std::max(out.y, s.y);
  }
  return out;
}

// A figure via (not deleted, not marked) whose pad would meet the via's.
bool ViaAt(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mark, FmtXY size) {
  bool hit = false;
  ForEach(kKindFigVias, [&](int16_t, QNFigRec& v) {
    if (v.kind == kFigKindVia && !(v.status & (kFigDeleted | mark)))
      hit = DDM_CheckDupliViaPin(ctx, p.x, p.y, viaNo, v.p.pos.x, v.p.pos.y, v.tableNo, size.x, size.y) != 0;
    return !hit;
  });
  return hit;
}

// A pin of a shown part (not deleted, not marked, its box widened by the
// size holding the point) whose pad would meet the via's.
bool PinAt(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mark, FmtXY size) {
  for (DataPH* part = dam_NextPage(nullptr, kKindSymbol, 0, 0); part; part = dam_NextPage(part, kKindSymbol, 0, 0)) {
    if (dam_Get_cnt_of_DataPH(part) < 1) continue;
    const SymbolRec& s = *static_cast<const SymbolRec*>(DAM_GetPageData(part));
    if (s.head & (kPdpDeleted | mark)) continue;
    int32_t lo[2] = {INT32_MAX, INT32_MAX}, hi[2] = {INT32_MIN, INT32_MIN};
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 2; ++c) lo[c] = std::min(lo[c], s.body[2 * k + c]), hi[c] = std::max(hi[c], s.body[2 * k + c]);
    const FmtXY box[4] = {{lo[0] - size.x, lo[1] - size.y}, {hi[0] + size.x, lo[1] - size.y},
                          {hi[0] + size.x, hi[1] + size.y}, {lo[0] - size.x, hi[1] + size.y}};
    DataPH* pins = PDP_GetCripSymUsePinData(part);
    const SymPartRef ref{nullptr, part, pins};
    if (!DDM_CheckPointInTakaku(p.x, p.y, 4, box) || !pins || !Symbol_DispLevel_Check(&ref)) continue;
    const auto* pin = static_cast<const QNFigRec*>(DAM_GetPageData(pins));
    for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(pins); ++i)
      if (!(pin[i].status & kPdpDeleted) &&
          DDM_CheckDupliViaPin(ctx, p.x, p.y, viaNo, pin[i].p.pos.x, pin[i].p.pos.y, pin[i].tableNo, size.x, size.y))
        return true;
  }
  return false;
}

// The point touches an end of the object on a level of the table.
bool TouchesEnd(DDMContext* ctx, const BundleTanObj* ends, FmtXY p, const LevelTable& t) {
  for (int32_t i = 0; i < ends->count; ++i) {
    const BundleTanRec& e = ends->rec[i];
    if (e.x != p.x || e.y != p.y) continue;
    if (e.viaNo ? Share(OfVia(ctx, e.viaNo), t) : Takes(t, e.level)) return true;
  }
  return false;
}

// A line's ends rewritten (its length with them).
void SetEnds(QNFigRec& r, FmtXY a, FmtXY b) {
  if (r.kind == kFigKindLine) {
    PDL_UpdateQNLine(&r, r.tableNo, r.phNet, r.lgNet, r.pinNo, a.x, a.y, b.x, b.y);
  } else {
    r.u.ends = {a.x, a.y, b.x, b.y};
  }
}

}  // namespace

int DDM_Bundle_CheckMoveVia(DDMContext* ctx, const BundleTanObj* ends, uint32_t mark, int32_t dx, int32_t dy,
                            int* error) {
  if (error) *error = 0;
  if (!ends) return 0;
  const FmtXY size = LargestVia(ctx);
  auto fail = [&](int code) {
    if (error) *error = code;
    return 0;
  };
  for (int32_t i = 0; i < ends->count; ++i) {
    const BundleTanRec& e = ends->rec[i];
    const int64_t x = int64_t{e.x} + dx, y = int64_t{e.y} + dy;
    if (!e.viaNo) {
      if (!InArea(x, y)) return fail(-6);
      continue;
    }
    const FmtXY v = PDV_GetViaMaxSize(ctx, e.viaNo);
    if (!InArea(x - v.x, y - v.y) || !InArea(x + v.x, y + v.y)) return fail(-6);
    const FmtXY to{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    if (PinAt(ctx, to, e.viaNo, mark, size) || ViaAt(ctx, to, e.viaNo, mark, size)) return fail(-5);
  }
  return 1;
}

int DDM_Bundle_CheckRubberLine(DDMContext* ctx, const BundleTanObj* ends, uint32_t mark, int32_t dx, int32_t dy) {
  if (!ends) return 0;
  const int32_t minLength = ENV_GetENVClass() ? ENV_GetLineLenMin(ENV_GetENVClass()) : 0;
  int ok = 1;
  ForEach(kKindFigLines, [&](int16_t level, QNFigRec& r) {
    if (!IsLine(r.kind) || (r.status & (kFigDeleted | mark)) || Locked(ctx, level)) return true;
    const LevelTable t = Only(level);
    const bool a = TouchesEnd(ctx, ends, Start(r), t), b = TouchesEnd(ctx, ends, End(r), t);
    if (!a && !b) return true;
    const int64_t ax = int64_t{r.u.ends.x1} + (a ? dx : 0), ay = int64_t{r.u.ends.y1} + (a ? dy : 0);
    const int64_t bx = int64_t{r.u.ends.x2} + (b ? dx : 0), by = int64_t{r.u.ends.y2} + (b ? dy : 0);
    if (!InArea(ax, ay) || !InArea(bx, by) ||
        Distance_Pnt_to_Pnt(int32_t(ax), int32_t(ay), int32_t(bx), int32_t(by)) < minLength) {
      ok = 0;
      return false;
    }
    r.status |= (a ? kBundleStretchA : 0) | (b ? kBundleStretchB : 0);
    return true;
  });
  return ok;
}

int DDM_Bundle_LineTaperCheck(DDMContext*, uint32_t mark, int stretch) {
  const uint32_t bits = mark | (stretch ? kBundleStretchA | kBundleStretchB : 0);
  int ok = 1;
  ForEach(kKindFigLines, [&](int16_t, QNFigRec& r) {
    if (IsLine(r.kind) && !(r.status & kFigDeleted) && (r.status & bits) && r.taperPage != 0) ok = 0;
    return ok != 0;
  });
  return ok;
}

int DDM_Bundle_MoveRubberLine(DDMContext*, uint32_t mark, int32_t dx, int32_t dy) {
  int ok = 1;
  ForEach(kKindFigLines, [&](int16_t level, QNFigRec& r) {
    if (!IsLine(r.kind) || (r.status & (kFigDeleted | mark)) || !(r.status & (kBundleStretchA | kBundleStretchB)))
      return true;
    FmtXY a = Start(r), b = End(r);
    if (r.status & kBundleStretchA) a.x += dx, a.y += dy;
    if (r.status & kBundleStretchB) b.x += dx, b.y += dy;
    if (r.kind == kFigKindLine) {
      SetEnds(r, a, b);
      return true;
    }
    const int32_t lineNo = r.tableNo;
    r.status |= kFigDeleted;  // the slot stays: storing appends
    if (!StoreLine(level, lineNo, a, b, kBundleMade)) ok = 0;
    return ok != 0;
  });
  return ok;
}

void DDM_Bundle_ObackRubberLine(DDMContext*, int32_t dx, int32_t dy) {
  ForEach(kKindFigLines, [&](int16_t, QNFigRec& r) {
    if (!IsLine(r.kind)) return true;
    const uint32_t stretched = r.status & (kBundleStretchA | kBundleStretchB);
    if (r.status & kFigDeleted) {
      if (stretched) r.status &= ~kFigDeleted;  // a replaced arc comes back
      return true;
    }
    if (stretched && r.kind == kFigKindLine) {
      FmtXY a = Start(r), b = End(r);
      if (r.status & kBundleStretchA) a.x -= dx, a.y -= dy;
      if (r.status & kBundleStretchB) b.x -= dx, b.y -= dy;
      SetEnds(r, a, b);
    }
    if (r.status & kBundleMade) r.status |= kFigDeleted;
    return true;
  });
}

int DDM_Bundle_CDelete(DDMContext*, const BundleRouteObj* route, uint32_t mark) {
  if (!route) return 0;
  for (int32_t i = 0; i < route->count; ++i) {
    const BundleRouteRec& e = route->rec[i];
    if (!StoreLine(e.level, e.lineNo, {e.sx, e.sy}, {e.ex, e.ey}, kBundleMade)) return 0;
  }
  ForEach(kKindFigLines, [&](int16_t, QNFigRec& r) {
    if (IsLine(r.kind) && !(r.status & kFigDeleted) && (r.status & mark)) r.status |= kFigDeleted;
    return true;
  });
  return 1;
}

void DDM_Bundle_CDeleteOback(DDMContext*, uint32_t mark) {
  ForEach(kKindFigLines, [&](int16_t, QNFigRec& r) {
    if (!IsLine(r.kind)) return true;
    if ((r.status & kFigDeleted) && (r.status & mark))
      r.status &= ~kFigDeleted;
    else if (!(r.status & kFigDeleted) && (r.status & kBundleMade))
      r.status |= kFigDeleted;
    return true;
  });
}
