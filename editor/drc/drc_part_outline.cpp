// The outline of a placed part as one closed fill piece, for the height-limit
// check: the part shape's lines on its outline level chained end to end.
//
// The chain starts at the first live record of a page and runs from its first
// end back round to its second: every record met adds its points from the end
// where the chain met it up to (not including) its far end, arcs as their
// division points, so the j points close as j primitives without a repeat.
// The used marks set here are those of the page's records, and each page
// clears its own when it is done: clearing every figure page's marks per part
// (FigLineUsedClear) would walk the whole design once for every part.
#include <algorithm>
#include <vector>

#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/outline_trace.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "editor/common/offset_points.h"
#include "editor/drc/drc_area.h"
#include "editor/drc/drc_shapes.h"

namespace {

constexpr uint32_t kDataTypePartOutline = 10;
constexpr uint32_t kPlaceMirror = 0x1;

struct Placement {
  uint32_t mirror;
  int32_t rotation;
  int32_t x, y;
  void Place(int32_t* px, int32_t* py) const { sym_mir_rot(mirror, rotation, x, y, px, py); }
};

// The arc's points from the end the chain met (its second end when
// 'fromSecond') toward the other, without the far end.
std::vector<OutlinePoint> ArcRun(const QNFigRec& r, bool fromSecond) {
  std::vector<OutlinePoint> run;
  int32_t n = 0;  // a fresh list runs from the arc's second end toward its first
  OutlinePointList* list = OutlinePointsAppend(&r, nullptr, &n);
  if (list == nullptr) return run;
  run.assign(OutlinePoints(list), OutlinePoints(list) + n);
  MemFree(nullptr, list, nullptr);
  if (!fromSecond && !run.empty()) {
    std::reverse(run.begin() + 1, run.end());
    run[0] = OutlinePoint{r.u.ends.x1, r.u.ends.y1};
  }
  return run;
}

// The closed point list of the chain that starts at 'first', or empty when the
// chain does not close.
std::vector<OutlinePoint> Chain(QNFigRec* recs, int32_t n, QNFigRec* first) {
  std::vector<OutlinePoint> pts;
  auto add = [&](const QNFigRec& r, bool fromSecond, OutlinePoint at) {
    if (!FigIsArc(r)) {
      pts.push_back(at);
      return;
    }
    const std::vector<OutlinePoint> run = ArcRun(r, fromSecond);
    pts.insert(pts.end(), run.begin(), run.end());
  };
  OutlineArrayMarkUsed(first, 1);
  const OutlinePoint goal{first->u.ends.x2, first->u.ends.y2};
  add(*first, true, goal);
  OutlinePoint cur{first->u.ends.x1, first->u.ends.y1};
  while (!PntEqual(cur.x, cur.y, goal.x, goal.y)) {
    int end = 0;
    QNFigRec* next = OutlineSegFindNext(cur.x, cur.y, &end, recs, n);
    if (next == nullptr) return {};
    OutlineArrayMarkUsed(next, 1);
    add(*next, end == 1, cur);
    cur = end == 0 ? OutlinePoint{next->u.ends.x2, next->u.ends.y2} : OutlinePoint{next->u.ends.x1, next->u.ends.y1};
  }
  return pts;
}

DRCLA OutlinePrim(int16_t level, int32_t lineTable) {
  DRCLA d{};
  d.level = level;
  d.lineTable = lineTable;
  d.net = d.logicalNet = -1;
  d.pin = -1;
  d.width = 1;
  return d;
}

}  // namespace

int DrcPart_OutlineShape(DDMContext* ctx, int16_t layer, int32_t shapeNo, int32_t originX, int32_t originY,
                         uint32_t placement, std::vector<DrcFillPiece>* shapes, const void* partPage,
                         int32_t part) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const Placement place{placement & kPlaceMirror, static_cast<int32_t>(placement >> 8), originX, originY};
  int result = 0;
  for (DataPH* p = dam_PrevPage(nullptr, kKindShapeLine, 4, shapeNo); p != nullptr;
       p = dam_PrevPage(p, kKindShapeLine, 4, shapeNo)) {
    const int32_t n = FigPageRecordCount(p, sizeof(QNFigRec));
    if (n <= 0) continue;
    int16_t level = static_cast<int16_t>(p->key[0].value);
    if ((placement & kPlaceMirror) != 0) level = TLV_GetSwapLevel(levels, level);
    if (TLV_Get_DrcMode(levels, level) != 0 || TLV_GetLevCode_DatType(levels, level) != kDataTypePartOutline ||
        (layer != 0 && TLV_Get_Layer(levels, level) != layer))
      continue;
    result = 2;
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    OutlineArrayMarksClear(recs, n);
    QNFigRec* first = std::find_if(recs, recs + n, [](const QNFigRec& r) { return !FigIsDeleted(r); });
    if (first == recs + n) continue;

    DrcFillPiece piece;
    piece.source = partPage;
    piece.part = part;
    piece.level = level;
    if (FigIsArc(*first) && PntEqual(first->u.ends.x1, first->u.ends.y1, first->u.ends.x2, first->u.ends.y2)) {
      // A full circle from its rightmost point.
      DRCLA d = OutlinePrim(level, first->tableNo);
      d.kind = kDrclaArc;  // the kernel's arc kind: a figure kind would read as a line
      d.flags |= kDrclaFlagArc;
      d.x1 = d.x2 = first->u.ends.x2;
      d.y1 = d.y2 = first->u.ends.y2;
      d.dx = d.x2 - first->length;
      d.dy = d.y2;
      d.length = first->length;
      place.Place(&d.x1, &d.y1);
      place.Place(&d.x2, &d.y2);
      place.Place(&d.dx, &d.dy);
      piece.prims.push_back(d);
    } else {
      const std::vector<OutlinePoint> pts = Chain(recs, n, first);
      if (pts.empty()) {
        OutlineArrayMarksClear(recs, n);
        continue;
      }
      const size_t j = pts.size();
      for (size_t k = 0; k < j; ++k) {
        DRCLA d = OutlinePrim(level, first->tableNo);
        d.kind = kFigKindLine;
        d.x1 = pts[k].x, d.y1 = pts[k].y;
        d.x2 = pts[(k + 1) % j].x, d.y2 = pts[(k + 1) % j].y;
        place.Place(&d.x1, &d.y1);
        place.Place(&d.x2, &d.y2);
        d.dx = d.x2 - d.x1;
        d.dy = d.y2 - d.y1;
        piece.prims.push_back(d);
      }
    }
    piece.secondCount = piece.Last();
    shapes->push_back(std::move(piece));
    OutlineArrayMarksClear(recs, n);
    return 1;
  }
  return result;
}
