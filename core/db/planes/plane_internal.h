// Record access shared by the plane module's files.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"

namespace planes {

// Records in the page, bounded by the page's own size.
inline int32_t RecordCount(const DataPH* h) { return FigPageRecordCount(h, sizeof(PzbRec)); }
inline PzbRec* Records(const DataPH* h) { return static_cast<PzbRec*>(DAM_GetPageData(h)); }

// Record k's successor in a contour of N records: record N is followed by
// record 1, the closing record.
inline int32_t Successor(int32_t k, int32_t n) { return k == n ? 1 : k + 1; }

inline FmtXY Rel(const PzbRec& r) { return FmtXY{r.pt.x, r.pt.y}; }

// A point or centre record on the plane-line, its reserved bytes zero.
inline PzbPoint MakePoint(uint16_t kind, int32_t lineNo, FmtXY at, int32_t length) {
  PzbPoint p{};
  p.kind = kind;
  p.lineNo = lineNo;
  p.length = length;
  p.x = at.x;
  p.y = at.y;
  return p;
}

// Calls fn(head, index) for every contour whose records lie inside the page
// (cnt records from r). False when a contour's N runs past the count: the
// walk ends there, since a page from a file is not to be trusted.
template <typename Fn>
bool EachContour(PzbRec* r, int32_t cnt, Fn fn) {
  for (int32_t i = 0; i < cnt;) {
    if (!PzbIsHead(r[i].head.kind)) {
      ++i;
      continue;
    }
    int32_t n = r[i].head.n;
    if (n < 0 || n > cnt - i - 1) return false;
    fn(&r[i], i);
    i += n + 1;
  }
  return true;
}

}  // namespace planes
