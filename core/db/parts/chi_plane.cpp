// Planes of part-library files: orienting the contours of a plane's point
// records and building the shape plane page from them.
//
// NOTES ON THE DESIGN
//
// (1) A point record is one side of a contour. For orienting, a contour ends
//     at a record with bit 9 or 10; for building, at bit 9 or at the last
//     record. The first contour is the outline, every further one a hole.
// (2) The page is sized from the contours the records really hold, not from
//     the head's hole count, so a head that disagrees with its records can
//     neither overrun the hole list nor the page.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/planes/plane_sides.h"

namespace {

bool Reversed(const ChiLinRec& r) { return r.flags & kChiReversed; }
FmtXY StartOf(const ChiLinRec& r) { return Reversed(r) ? FmtXY{r.x2, r.y2} : FmtXY{r.x1, r.y1}; }
FmtXY EndOf(const ChiLinRec& r) { return Reversed(r) ? FmtXY{r.x1, r.y1} : FmtXY{r.x2, r.y2}; }
void SetReversed(ChiLinRec& r, bool on) { r.flags = on ? (r.flags | kChiReversed) : (r.flags & ~kChiReversed); }

void Chain(ChiLinRec* c, int32_t n) {
  ChiLinRec& a = c[0];
  const ChiLinRec& b = c[1];
  if ((a.x1 == b.x1 && a.y1 == b.y1) || (a.x1 == b.x2 && a.y1 == b.y2)) SetReversed(a, true);
  else if ((a.x2 == b.x1 && a.y2 == b.y1) || (a.x2 == b.x2 && a.y2 == b.y2)) SetReversed(a, false);
  FmtXY end = EndOf(a);
  for (int32_t i = 1; i < n; ++i) {
    int64_t dx = int64_t(c[i].x1) - end.x, dy = int64_t(c[i].y1) - end.y;
    SetReversed(c[i], !(std::llabs(dx) < 2 && std::llabs(dy) < 2));
    end = EndOf(c[i]);
  }
}

// Contours as [begin, end) ranges, cut after records carrying 'endBits'.
std::vector<std::pair<int32_t, int32_t>> Contours(const ChiLinRec* p, int32_t count, uint16_t endBits) {
  std::vector<std::pair<int32_t, int32_t>> out;
  int32_t begin = 0;
  for (int32_t i = 0; i < count; ++i)
    if ((p[i].flags & endBits) || i + 1 == count) {
      out.emplace_back(begin, i + 1);
      begin = i + 1;
    }
  return out;
}

bool Skipped(const ChiLinRec& r) { return r.flags & kChiSkipped; }

int32_t ContourSize(const ChiLinRec* p, std::pair<int32_t, int32_t> c) {
  int32_t n = 1;
  for (int32_t i = c.first; i < c.second; ++i)
    if (!Skipped(p[i])) n += (p[i].flags & kChiArc) ? 2 : 1;
  return n;
}

}  // namespace

void ChiPlaneOrient(int32_t count, ChiLinRec* points) {
  if (!points || count < 2) return;
  for (auto [b, e] : Contours(points, count, kChiContourEnd | kChiOrientEnd)) {
    int32_t n = e - b;
    if (n < 2) continue;
    Chain(points + b, n);
    if (PcbSidesAreClockwiseAt(n, points + b, sizeof *points)) PcbSidesReverseAt(n, points + b, sizeof *points);
  }
}

DataPH* ChiPlaneBuild(const ChiPlnHead* head, const ChiLinRec* p, int32_t count, int32_t shapeKey, const char*) {
  if (!head || !p || count < 1) return nullptr;
  auto contours = Contours(p, count, kChiContourEnd);
  std::vector<int32_t> sizes;
  for (const auto& c : contours) sizes.push_back(ContourSize(p, c));
  int32_t holes = int32_t(sizes.size()) - 1;
  DataPH* page = PDP_AllocNewDataArea_ShpPln(head->level, -1, shapeKey, sizes[0], holes, sizes.data() + 1);
  if (!page) return nullptr;
  PzbRec* out = PdpRecords<PzbRec>(page);
  int32_t w = 0;
  MinMaxRect area{150000000, 150000000, -150000000, -150000000};
  auto grow = [&](int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
    AreaMinMaxPointMarge(&area, minx, miny, maxx, maxy);
  };
  auto point = [&](uint16_t kind, FmtXY at, int32_t length) {
    PzbPoint& q = out[w++].pt;
    q = PzbPoint{};
    q.kind = kind;
    q.lineNo = head->planeLineNo;
    q.length = length;
    q.x = at.x;
    q.y = at.y;
    if (PzbIsPoint(kind)) grow(at.x, at.y, at.x, at.y);
  };
  for (size_t k = 0; k < contours.size(); ++k) {
    auto [b, e] = contours[k];
    PzbHead& h = out[w++].head;
    h = PzbHead{};
    h.kind = k == 0 ? kPzbOutlineHead : kPzbIslandHead;
    h.lineNo = head->planeLineNo;
    h.pinNo = head->pinNo;
    h.n = h.n2 = sizes[k];
    h.hatchAngle = head->hatch ? 900 : 0;
    h.phNet = head->net;
    const ChiLinRec* last = nullptr;
    for (int32_t i = b; i < e; ++i)
      if (!Skipped(p[i])) last = &p[i];
    point(kPzbPoint, last ? EndOf(*last) : FmtXY{0, 0}, last ? last->length : 0);
    bool first = true;
    for (int32_t i = b; i < e; ++i) {
      const ChiLinRec& r = p[i];
      if (Skipped(r)) continue;
      point(first ? kPzbStartPoint : kPzbPoint, StartOf(r), r.length);
      first = false;
      if (r.flags & kChiArc) {
        point(Reversed(r) ? kPzbArcCw : kPzbArcCcw, FmtXY{r.a, r.b}, r.length);
        FmtXY mn, mx;
        Arc_MinMaxPointGet(r.x1, r.y1, r.x2, r.y2, r.a, r.b, r.length, &mn, &mx);
        grow(mn.x, mn.y, mx.x, mx.y);
      }
    }
  }
  page->cnt = w;
  if (area.minx > area.maxx) area = MinMaxRect{0, 0, 0, 0};
  page->area[0] = area.minx;
  page->area[1] = area.miny;
  page->area[2] = area.maxx;
  page->area[3] = area.maxy;
  if ((head->flags & 0xF) == 1) page->status |= kShapePlanePad;
  return page;
}
