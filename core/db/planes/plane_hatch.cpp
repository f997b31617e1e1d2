// Plane hatching (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Every entry of the plane's edge list makes two edge records: the entry
//     itself and the junction from its end to the start of the next entry of
//     its contour (of no length in an exact contour). A scan line never lies
//     on a record's lowest or highest scan coordinate: such a line, or one
//     with an odd number of crossings, is moved on by 100 units (at most 1000
//     times) and every later line keeps the shift.
// (2) Arc crossings are worked in millimetres with the hatching's own pi, as
//     the strokes of stored plots were made.
// (3) The working state lives in the call, so hatchings may run at the same
//     time.
#include "core/db/planes/plane_hatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/planes/plane_ent.h"
#include "core/db/planes/plane_internal.h"
#include "core/db/store/design_session.h"
#include "core/tables/aperture_table.h"
#include "core/tables/plane_line_table.h"

namespace {

constexpr double kPi = kHatchPi;
constexpr double kTwoPi = 6.283185307;
constexpr double kHalfPi = 1.57079632675;
constexpr double kThreeHalfPi = 4.71238898025;
constexpr uint32_t kLeftOut = 0x0040;  // takes no part in the crossing count
constexpr int32_t kShift = 100;
constexpr int kMaxAttempts = 1000;
constexpr const char* kEdgeCaption = "HatchingTemp eHAT";
constexpr const char* kCrossCaption = "HatchingTemp lCRS";
constexpr const char* kListCaption = "PZB_Hatching";

double Mm(double units) { return units / kUnitsPerMm; }
int32_t Units(double mm) { return int32_t((mm >= 0 ? mm + 0.0000001 : mm - 0.0000001) * kUnitsPerMm); }

struct EHat {
  uint32_t flags;
  int32_t x1, y1, x2, y2;  // arc: centre x, centre y, radius, 0
  uint32_t reserved;
  double start, end;  // arcs: radians, end above start
  int32_t lo, hi;     // extent along the scan coordinate
};

bool InArc(const EHat& e, double t) {
  return (e.start <= t && t <= e.end) || (e.start <= t + kTwoPi && t + kTwoPi <= e.end);
}

struct Hatcher {
  bool vertical;  // strokes along y; the scan coordinate is x
  int32_t ov, step;
  EHat* edges;
  int32_t edgeCount;
  int32_t* cross;
  HatchLineList* list = nullptr;
  int32_t capacity = 0;
  bool full = false;

  int32_t Scan(int32_t x, int32_t y) const { return vertical ? x : y; }

  // An arc's point at angle t, in units.
  FmtXY ArcPoint(const EHat& e, double t) const {
    return FmtXY{Units(Mm(e.x1) + Mm(e.x2) * std::cos(t)), Units(Mm(e.y1) + Mm(e.x2) * std::sin(t))};
  }
  FmtXY First(const EHat& e) const {
    if (!(e.flags & kPEntArc)) return FmtXY{e.x1, e.y1};
    return ArcPoint(e, e.flags & kPEntReversed ? e.end : e.start);
  }
  FmtXY Last(const EHat& e) const {
    if (!(e.flags & kPEntArc)) return FmtXY{e.x2, e.y2};
    return ArcPoint(e, e.flags & kPEntReversed ? e.start : e.end);
  }

  void SetSideExtent(EHat* e) const {
    e->lo = std::min(Scan(e->x1, e->y1), Scan(e->x2, e->y2));
    e->hi = std::max(Scan(e->x1, e->y1), Scan(e->x2, e->y2));
  }

  void SetArcExtent(EHat* e) const {
    int32_t c = Scan(e->x1, e->y1), r = e->x2;
    FmtXY a = ArcPoint(*e, e->start), b = ArcPoint(*e, e->end);
    int32_t ends[2] = {Scan(a.x, a.y), Scan(b.x, b.y)};
    e->lo = InArc(*e, vertical ? kPi : kThreeHalfPi) ? c - r : std::min(ends[0], ends[1]);
    e->hi = InArc(*e, vertical ? 0 : kHalfPi) ? c + r : std::max(ends[0], ends[1]);
  }

  void Entry(const PEnt& p, EHat* e) const {
    e->flags = p.flags;
    if (p.flags & kPEntArc) {
      e->x1 = int32_t(p.first);
      e->y1 = int32_t(p.second);
      e->x2 = int32_t(p.third);
      e->start = p.fourth;
      e->end = p.fifth;
      if (std::fabs(e->end - e->start) < 0.00001) {
        e->start = 0;
        e->end = kTwoPi;
      } else if (e->end <= e->start) {
        e->end += kTwoPi;
      }
      SetArcExtent(e);
      return;
    }
    bool back = p.flags & kPEntReversed;
    e->x1 = int32_t(back ? p.third : p.first);
    e->y1 = int32_t(back ? p.fourth : p.second);
    e->x2 = int32_t(back ? p.first : p.third);
    e->y2 = int32_t(back ? p.second : p.fourth);
    SetSideExtent(e);
  }

  void Build(const PEntList* list) {
    int32_t n = list->count, contourStart = 0;
    for (int32_t i = 0; i < n; ++i) Entry(list->ent[i], &edges[2 * i]);
    for (int32_t i = 0; i < n; ++i) {
      const EHat& e = edges[2 * i];
      EHat& j = edges[2 * i + 1];
      j.flags = e.flags & kPEntIsland;
      int32_t next = (e.flags & kPEntContourEnd) ? contourStart : i + 1;
      if (e.flags & kPEntContourEnd) contourStart = i + 1;
      if (next == i) {
        j.flags |= kLeftOut;
        if (e.flags & kPEntArc) {
          double c = Scan(e.x1, e.y1);
          j.lo = int32_t(c - e.x2);
          j.hi = int32_t(c + e.x2);
        } else {
          j.lo = e.lo;
          j.hi = e.hi;
        }
        continue;
      }
      FmtXY a = Last(e), b = First(edges[2 * next]);
      j.x1 = a.x;
      j.y1 = a.y;
      j.x2 = b.x;
      j.y2 = b.y;
      SetSideExtent(&j);
    }
  }

  // Scan lines only move forward, so each record joins the records the line
  // reaches once and leaves them once: a walk over every record per line
  // made a plane with many voids take lines times records.
  std::vector<int32_t> byLo{};  // the counted records, by the low end of their extent
  size_t nextIn = 0;            // the first of byLo the line has not reached
  std::vector<int32_t> active{};  // records whose extent the line has reached
  std::vector<int32_t> ends{};  // every record's lowest and highest scan coordinate, sorted

  void Index() {
    for (int32_t i = 0; i < edgeCount; ++i) {
      ends.push_back(edges[i].lo);
      ends.push_back(edges[i].hi);
      if (!(edges[i].flags & kLeftOut)) byLo.push_back(i);
    }
    std::sort(ends.begin(), ends.end());
    std::stable_sort(byLo.begin(), byLo.end(), [this](int32_t a, int32_t b) { return edges[a].lo < edges[b].lo; });
  }

  // Crossings of the scan line at pos with every record that reaches it, in
  // no particular order (Emit sorts them). pos never decreases from call to
  // call.
  int32_t Crossings(int32_t pos) {
    while (nextIn < byLo.size() && edges[byLo[nextIn]].lo <= pos) active.push_back(byLo[nextIn++]);
    int32_t k = 0;
    size_t kept = 0;
    for (int32_t i : active) {
      const EHat& e = edges[i];
      if (e.hi < pos) continue;  // behind the line for good
      active[kept++] = i;
      if (e.flags & kPEntArc)
        k = ArcCrossings(e, pos, k);
      else
        k = SideCrossing(e, pos, k);
    }
    active.resize(kept);
    return k;
  }

  int32_t SideCrossing(const EHat& e, int32_t pos, int32_t k) const {
    // (u, v): scan-perpendicular and scan coordinates of the two points.
    double u1 = vertical ? e.y1 : e.x1, v1 = vertical ? e.x1 : e.y1;
    double u2 = vertical ? e.y2 : e.x2, v2 = vertical ? e.x2 : e.y2;
    if (std::fabs(v1 - v2) < 2) return k;  // parallel to the scan line
    if (std::fabs(u1 - u2) < 2) {
      cross[k++] = int32_t(u1);
      return k;
    }
    double u = vertical ? u1 + (u2 - u1) / (v2 - v1) * (pos - v1) : u1 + (pos - v1) * (u2 - u1) / (v2 - v1);
    cross[k++] = int32_t(std::clamp(u, -2147483647.0, 2147483647.0));
    return k;
  }

  int32_t ArcCrossings(const EHat& e, int32_t pos, int32_t k) const {
    double cx = Mm(e.x1), cy = Mm(e.y1), r = Mm(e.x2), p = Mm(pos);
    double d = p - (vertical ? cx : cy);
    double o2 = r * r - d * d;
    if (o2 < 0) return k;
    double o = std::sqrt(o2);
    for (double sign : {1.0, -1.0}) {
      double px = vertical ? p : cx + sign * o, py = vertical ? cy + sign * o : p;
      double t;
      if (std::fabs(px - cx) < 0.0001)
        t = py > cy ? kHalfPi : kThreeHalfPi;
      else
        t = std::atan((py - cy) / (px - cx)) + (px < cx ? kPi : (py < cy ? kTwoPi : 0));
      double s = e.start - 0.000001;
      if (t < s) t += kTwoPi;
      if (s <= t && t <= e.end + 0.000001) cross[k++] = Units(vertical ? py : px);
    }
    return k;
  }

  bool OnAnEnd(int32_t pos) const { return std::binary_search(ends.begin(), ends.end(), pos); }

  void Add(HatchLine line) {
    int32_t count = list ? list->last + 1 : 0;
    if (count == capacity) {
      int32_t grown = std::max(capacity * 2, 16);
      void* block = MemReAlloc(nullptr, list, sizeof(int32_t) + size_t(grown) * sizeof(HatchLine), kListCaption);
      if (!block) {
        full = true;
        return;
      }
      list = static_cast<HatchLineList*>(block);
      capacity = grown;
    }
    list->line[count] = line;
    list->last = count;
  }

  void Emit(int32_t pos, int32_t count, bool descending) {
    // The crossings along the line (they come in record order or not);
    // equal numbers cannot be told apart, so a plain sort is a stable one.
    if (descending)
      std::sort(cross, cross + count, [](int32_t a, int32_t b) { return a > b; });
    else
      std::sort(cross, cross + count);
    for (int32_t i = 0; i + 1 < count && !full; i += 2) {
      int64_t a = cross[i], b = cross[i + 1];
      if (std::llabs(a - b) <= 2 * int64_t{ov}) continue;
      int32_t f = int32_t(descending ? a - ov : a + ov), s = int32_t(descending ? b + ov : b - ov);
      Add(vertical ? HatchLine{pos, f, pos, s} : HatchLine{f, pos, s, pos});
    }
  }

  // One scan line; returns the position it was made at.
  int32_t Line(int32_t pos, bool descending) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt, pos += kShift) {
      if (OnAnEnd(pos)) continue;
      int32_t count = Crossings(pos);
      if (count == 0 || count % 2) continue;
      Emit(pos, count, descending);
      return pos;
    }
    return pos;
  }

  void Scan() {
    int64_t lo = 0x7fffffff, hi = static_cast<int32_t>(0x80000001);
    for (int32_t i = 0; i < edgeCount; ++i) {
      if (!(edges[i].flags & kLeftOut)) {
        lo = std::min<int64_t>(lo, edges[i].lo);
        hi = std::max<int64_t>(hi, edges[i].hi);
      }
      if (i % 2 == 1 && (edges[i - 1].flags & kPEntContourEnd)) break;
    }
    bool descending = true;
    for (int64_t pos = lo + step; pos < hi && !full; pos += step) {
      pos = Line(int32_t(pos), descending);
      descending = !descending;
    }
  }
};

// The plane-line's aperture widths in ctx's design.
FmtXY ApertureWidths(DDMContext* ctx, const DataPH* page) {
  int32_t lineNo = planes::Records(page)[0].head.lineNo;
  int32_t apt = TPL_Get_AptNo(TPL_Of(ctx), lineNo);
  const TszTblRec* rec = TSZ_Get_TszTblRec(TSZ_Of(ctx), apt);
  return rec ? TSZ_Get_OutWidthXY(rec) : FmtXY{0, 0};
}

}  // namespace

HatchLineList* PZB_Hatching(DDMContext* ctx, const DataPH* page) {
  if (planes::RecordCount(page) < 1) return nullptr;
  FmtXY widths = ApertureWidths(ctx, page);
  if (widths.x == 0 && widths.y == 0) return nullptr;
  double a = Mm(widths.x);
  int32_t ov = Units(a <= 0.7 ? a / 4 : 0.175);
  int32_t step = widths.x - ov;
  if (step <= 0) return nullptr;  // the scan would never advance
  PEntList* ent = PZB_ConvertPZBtoP_ENT(page);
  if (!ent) return nullptr;
  int32_t n = ent->count;
  auto* edges = static_cast<EHat*>(MemAlloc(nullptr, (2 * size_t(n) + 2) * sizeof(EHat), kEdgeCaption));
  auto* cross = edges ? static_cast<int32_t*>(MemAlloc(nullptr, (4 * size_t(n) + 4) * sizeof(int32_t), kCrossCaption))
                      : nullptr;
  HatchLineList* out = nullptr;
  if (cross) {
    Hatcher h{planes::Records(page)[0].head.hatchAngle != 0, ov, step, edges, 2 * n, cross};
    h.Build(ent);
    h.Index();
    h.Scan();
    out = h.list;
  }
  MemFree(nullptr, ent, kListCaption);
  MemFree(nullptr, edges, kEdgeCaption);
  MemFree(nullptr, cross, kCrossCaption);
  return out;
}

HatchLineList* PZB_Hatching(const DataPH* page) { return PZB_Hatching(DDM_SessionContext(), page); }
