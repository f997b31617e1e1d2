// Copper fills of the routing-tool export.
//
// NOTES ON THE DESIGN
// (1) The fills a pass has taken are a set of page numbers of this module,
//     cleared before and after each pass; fill pages are never written.
// (2) Each fill is converted with a buffer sized from its own records (an
//     arc takes its centre's record besides its ends), so a fill of any size
//     and shape is written whole. A fill that still cannot be converted (a
//     damaged page) is named in the run's error list: the router must never
//     route through copper it was not told of.
// (3) Converted arcs run counterclockwise from their first point to their
//     second; an element flagged reversed is run from its second point. An
//     arc is cut into chords clockwise from its second point, and the chords
//     are taken in the contour's direction, so the far end is the next
//     element's start.
#include "editor/exchange/dsn_planes.h"

#include <algorithm>
#include <unordered_set>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/outline_trace.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/sig_lin_nets.h"

namespace {

std::unordered_set<DAMPageNo>& Taken() {
  static std::unordered_set<DAMPageNo> taken;
  return taken;
}

bool Live(const DataPH* p) { return (dam_Get_status_of_DataPH(p) & kPlanePageDeleted) == 0; }

// Calls fn(page) for every live fill of the level not yet taken, taking it.
template <typename Fn>
void TakeFills(int16_t level, Fn fn) {
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 1, level); p; p = dam_NextPage(p, kKindPlanes, 1, level)) {
    if (!Live(p) || !Taken().insert(p->pageNo).second) continue;
    if (!fn(p)) return;
  }
}

constexpr int32_t kEdgeReversed = 0x1000;

void AddArcChords(const DrcPolyEdge& e, std::vector<DsnContourElem>& out) {
  const bool full = e.x1 == e.x2 && e.y1 == e.y2;
  int32_t n = 0;
  OutlinePoint* d = full ? CircleDivide(kFigKindArcCw, e.dx, e.dy, e.x2, e.y2, e.x1, e.y1, e.length, &n)
                         : ArcDivide(kFigKindArcCw, e.dx, e.dy, e.x2, e.y2, e.x1, e.y1, e.length, &n);
  if (!d) return;
  const int32_t keep = e.flags & kDsnElemWindow;
  const size_t from = out.size();
  if (e.flags & kEdgeReversed) {
    for (int32_t i = 0; i < n; ++i) out.push_back({keep, d[i].x, d[i].y});
  } else {
    out.push_back({keep, e.x1, e.y1});
    for (int32_t i = n - 1; i >= 1; --i) out.push_back({keep, d[i].x, d[i].y});
  }
  if (out.size() > from && (e.flags & kDsnElemContourEnd)) out.back().flags |= kDsnElemContourEnd;
  MemFree(nullptr, d, "DsnPlaneContours");
}

}  // namespace

int32_t DsnPlaneMarksClear() {
  Taken().clear();
  int32_t live = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (Live(p)) ++live;
  return live;
}

int DsnPlaneNetNext(int16_t level, int32_t* net) {
  int found = 0;
  TakeFills(level, [&](DataPH* p) {
    if (PZB_GetPntSuu(p) <= 0) return true;  // an empty fill: passed over
    *net = dam_Get_key_of_DataPH(p, 3);
    found = 1;
    return false;
  });
  return found;
}

namespace {

// The error line of a fill that could not be written: its level, net and
// first point, so the user finds it.
void ReportUnwritten(DDMContext* ctx, const DataPH* p, int16_t level) {
  const int32_t net = dam_Get_key_of_DataPH(p, 3);
  char name[256] = {};
  const std::string netText =
      net > 0 && ctx ? std::string(SigLin_GetNetNo2NetName(ctx, net, name)) : DsnFmt("%d", int(net));
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(p)));
  const bool point = FigPageRecordCount(p, sizeof(PzbRec)) > 1;
  const double x = point ? (r[1].pt.x + r[0].head.ox) / kUnitsPerMm : 0;
  const double y = point ? (r[1].pt.y + r[0].head.oy) / kUnitsPerMm : 0;
  DsnErrorLine(DsnFmt(DsnSjis("塗り込み未出力: レベル %d ネット %s (%.3lf, %.3lf) の形状を変換できません\r\n").c_str(),
                      int(level), netText.c_str(), x, y));
}

}  // namespace

std::vector<DsnPlaneContour> DsnPlaneContours(plat::Hwnd owner, int16_t level, DDMContext* ctx) {
  std::vector<DsnPlaneContour> planes;
  TakeFills(level, [&](DataPH* p) {
    const int32_t capacity = std::max(FigPageRecordCount(p, sizeof(PzbRec)), 0) + 1;
    std::vector<DrcPolyEdge> edges(static_cast<size_t>(capacity));
    DrcPolyHead head{};
    int32_t outerLast = 0;
    if (!drcPlnConvertPZBtoQN(owner, p, kPolyKindFill, level, &head, edges.data(), capacity, &outerLast, 1, 0)) {
      ReportUnwritten(ctx, p, level);
      return true;
    }
    DsnPlaneContour plane{dam_Get_key_of_DataPH(p, 3), {}};
    for (int32_t i = 0; i <= head.last && i < capacity; ++i) {
      const DrcPolyEdge& e = edges[size_t(i)];
      if (e.flags & kPolyEdgeArcBit) {
        AddArcChords(e, plane.elems);
        continue;
      }
      const bool rev = (e.flags & kEdgeReversed) != 0;
      plane.elems.push_back({e.flags & (kDsnElemWindow | kDsnElemContourEnd), rev ? e.x2 : e.x1, rev ? e.y2 : e.y1});
    }
    if (!plane.elems.empty()) planes.push_back(std::move(plane));
    return true;
  });
  return planes;
}

namespace {

std::string Mm(int32_t v) { return DsnFmt("%.3lf", v / kUnitsPerMm); }

// The elements of one fill: contours closed by their first point, windows
// opened with 'windowOpen' and closed by a further parenthesis.
int WriteElems(DsnFile* dsn, const DsnPlaneContour& plane, const std::string& windowOpen) {
  bool atStart = true;
  DsnContourElem first{};
  for (const DsnContourElem& e : plane.elems) {
    if (atStart) {
      first = e;
      if ((e.flags & kDsnElemWindow) && !DsnPut(dsn, windowOpen)) return kDsnWriteFailed;
      atStart = false;
    }
    if (!DsnPut(dsn, "  " + Mm(e.x) + "  " + Mm(e.y) + " ")) return kDsnWriteFailed;
    if (!(e.flags & kDsnElemContourEnd)) {
      if (!DsnPut(dsn, "\r\n")) return kDsnWriteFailed;
      continue;
    }
    if (!DsnPut(dsn, "\r\n  " + Mm(first.x) + "  " + Mm(first.y) + " )\r\n")) return kDsnWriteFailed;
    if ((first.flags & kDsnElemWindow) && !DsnPut(dsn, ")\r\n")) return kDsnWriteFailed;
    atStart = true;
  }
  return 0;
}

}  // namespace

int DsnKeepoutsWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile*, const DsnLevelList& list, int allSignal, int kind) {
  for (const DsnLevelEntry& entry : list.entries) {
    if (entry.kind != kind || !entry.chosen()) continue;
    const int16_t layer = DsnLayerNo(entry.level, list);
    if (kind == kDsnSignal && layer == 0) continue;
    std::string open;
    if (kind == kDsnSignal)
      open = DsnFmt("  (Keepout (polygon L%d  0 \r\n", layer);
    else if (kind == kDsnWiringKeepout)
      open = "  (Keepout (polygon SIGNAL  0 \r\n";
    else
      open = "  (via_keepout (polygon SIGNAL 0 \r\n";
    const std::string window =
        allSignal ? std::string("  (window (polygon SIGNAL 0 \r\n") : DsnFmt("  (window (polygon  L%d 0 \r\n", layer);
    for (const DsnPlaneContour& plane : DsnPlaneContours(owner, entry.level, nullptr)) {
      if (plane.net != -1 && plane.net != 0) continue;
      if (!DsnPut(dsn, open)) return kDsnWriteFailed;
      if (WriteElems(dsn, plane, window)) return kDsnWriteFailed;
      if (!DsnPut(dsn, ")\r\n")) return kDsnWriteFailed;
    }
  }
  return 0;
}

int DsnPlanesWrite(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, DsnFile*, const DsnLevelList& list, int kind) {
  for (const DsnLevelEntry& entry : list.entries) {
    if (entry.kind != kind || !entry.chosen()) continue;
    const int16_t layer = DsnLayerNo(entry.level, list);
    if (layer == 0) continue;
    for (const DsnPlaneContour& plane : DsnPlaneContours(owner, entry.level, ctx)) {
      if (plane.net == -1) continue;
      std::string open;
      if (plane.net == 0) {
        open = DsnFmt(" (plane %d\r\n", 0);
      } else {
        char name[256] = {};
        open = DsnFmt(" (plane %5s \r\n", SigLin_GetNetNo2NetName(ctx, plane.net, name));
      }
      if (!DsnPut(dsn, open) || !DsnPut(dsn, DsnFmt("  (polygon L%d 0 \r\n", layer))) return kDsnWriteFailed;
      if (WriteElems(dsn, plane, DsnFmt("  (window (polygon  L%d 0 \r\n", layer))) return kDsnWriteFailed;
      if (!DsnPut(dsn, ")\r\n")) return kDsnWriteFailed;
    }
  }
  return 0;
}
