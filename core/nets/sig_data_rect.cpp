// The rectangle of one signal record, as the chain extents and the repaint of
// edits use it: line widths and pad sizes are included, so the rectangle
// covers everything the record draws.
#include "core/nets/sig_data_rect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/base/heap/heap.h"

#include "core/db/figures/via_kind.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/rats.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/tables/line_table.h"

namespace {

LtrbRect BoxOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t grow) {
  int64_t l = x1 < x2 ? x1 : x2, r = x1 < x2 ? x2 : x1;
  int64_t b = y1 < y2 ? y1 : y2, t = y1 < y2 ? y2 : y1;
  auto clamp = [](int64_t v) { return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
  return LtrbRect{clamp(l - grow), clamp(t + grow), clamp(r + grow), clamp(b - grow)};
}

// The drawing width of a line-table row of the design.
int32_t LineWidth(DDMContext* ctx, int32_t lineNo) {
  void* table = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  return table ? TLL_Get_ZLinWidth(ctx, table, lineNo) : 0;
}

// The extent of the start and end points of the taper's outline lines;
// false when it gives none.
bool TaperOutlineBox(DDMContext* ctx, const void* taper, MinMaxRect* box) {
  DDMLHead* list = DDM_SigTaper2ddml(ctx, static_cast<const SigTaper*>(taper), nullptr);
  const int32_t n = DDM_GetDDMLDataNum(list);
  for (int32_t i = 0; i < n; ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    const int32_t x1 = f.u.ends.x1, y1 = f.u.ends.y1, x2 = f.u.ends.x2, y2 = f.u.ends.y2;
    const MinMaxRect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    *box = i == 0 ? r
                  : MinMaxRect{std::min(box->minx, r.minx), std::min(box->miny, r.miny), std::max(box->maxx, r.maxx),
                               std::max(box->maxy, r.maxy)};
  }
  MemFree(ctx ? ctx->owner : nullptr, list, nullptr);
  return n > 0;
}

}  // namespace

LtrbRect* DDM_SigDataRect(LtrbRect* out, DDMContext* ctx, const void* rec, int32_t pointIndex) {
  *out = LtrbRect{0, 0, 0, 0};
  if (!rec) return out;
  switch (RecGet<uint16_t>(rec, 2)) {
    case kSigKindRats: {
      Rats r;
      std::memcpy(&r, rec, sizeof r);
      *out = BoxOf(r.x1, r.y1, r.x2, r.y2, LineWidth(ctx, r.lineNo) / 2);
      break;
    }
    case kSigKindString: {
      SigStringData s;
      std::memcpy(&s, rec, sizeof s);
      if (pointIndex < 0 || pointIndex >= s.used || pointIndex >= s.capacity) break;
      const SigPoint* a = SigStringPoint(rec, pointIndex);
      // The last point has no following segment: its rectangle is the point's.
      const SigPoint* b = pointIndex + 1 < s.used ? SigStringPoint(rec, pointIndex + 1) : a;
      *out = BoxOf(a->x, a->y, b->x, b->y, LineWidth(ctx, s.lineNo) / 2);
      break;
    }
    case kSigKindVia: {
      SigVia v;
      std::memcpy(&v, rec, sizeof v);
      FmtXY size = ctx ? PDV_GetViaMaxSize(ctx, v.viaNo) : FmtXY{0, 0};
      *out = LtrbRect{v.x - size.x, v.y + size.y, v.x + size.x, v.y - size.y};
      break;
    }
    case kSigKindTaper: {
      MinMaxRect box;
      if (!TaperOutlineBox(ctx, rec, &box)) break;
      *out = BoxOf(box.minx, box.miny, box.maxx, box.maxy, LineWidth(ctx, RecGet<int32_t>(rec, 10)) / 2);
      break;
    }
    default:
      break;
  }
  return out;
}
