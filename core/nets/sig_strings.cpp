// Signal strings point by point. A fillet corner's stored point is not on the
// drawn trace: the neighbour lookups compute the fillet's tangent points on
// every call, so the stored record stays small and never goes stale.
//
// NOTES ON THE DESIGN
// (1) A chamfer corner is drawn as two cut points joined by the chamfer; the
//     neighbour lookups give the cut point on the asking side (the nearer
//     drawn end), and the corner point itself when the chamfer does not fit.
// (2) Nothing here reads a point at or beyond a string's used count, nor
//     beyond its capacity, whatever the record says.
#include "core/nets/sig_strings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/base/geometry/corner.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/intersect.h"
#include "core/base/grid/grid.h"
#include "core/base/records/sig_point.h"
#include "core/nets/sig_data_rect.h"
#include "core/nets/sig_taper_data.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"

namespace {

constexpr FmtXY kNoPoint{0, 0};
constexpr int32_t kLevelTableLast = 1000;

// Clamps the used count to 0..capacity; the point loops and index tests below rely on it. A used
// count of 12 with a capacity of 10 reads 10 points.
int32_t UsedPoints(const void* s) {
  const auto* head = static_cast<const SigStringData*>(s);
  int32_t used = head->used, capacity = head->capacity;  // packed fields: read by value
  if (used > capacity) used = capacity;
  return used < 0 ? 0 : used;
}

FmtXY Pt(const void* s, int32_t i) {
  const SigPoint* p = SigStringPoint(s, i);
  return FmtXY{p->x, p->y};
}

// The drawn end of fillet or chamfer corner j (between points before and
// after) on the side of 'after', or of 'before'.
FmtXY CornerEnd(const void* s, int32_t before, int32_t j, int32_t after, bool towardAfter) {
  const SigPoint* c = SigStringPoint(s, j);
  FmtXY p = Pt(s, before), n = Pt(s, after);
  FmtXY t1{}, t2{};
  if (c->kind == kSigPointFillet) {
    FmtXY centre{};
    int side = 0;
    // Unlike a chamfer, a fillet that cannot be built gives (0, 0): its stored corner is not on
    // the drawn trace and cannot stand in.
    if (!calc_Fillet(c->x, c->y, p.x, p.y, n.x, n.y, c->value, &centre, &t1, &t2, &side, nullptr)) return kNoPoint;
  } else if (!calc_Chamfer(c->x, c->y, p.x, p.y, n.x, n.y, c->value, &t1, &t2, nullptr)) {
    return FmtXY{c->x, c->y};
  }
  // t1 lies on the side of 'before' and t2 on that of 'after', following the argument order of the
  // calls above.
  return towardAfter ? t2 : t1;
}

// At a corner j = i - 1, takeCornerIn false gives the cut nearer i; true gives the one nearer j -
// 1, so that the segment includes the corner.
FmtXY PrevPoint(const void* s, int32_t i, bool takeCornerIn) {
  int32_t used = UsedPoints(s);
  int32_t j = i - 1;
  if (j < 0 || j >= used) return kNoPoint;
  uint16_t kind = SigStringPoint(s, j)->kind;
  if (SigPointIsStraight(kind) || SigPointIsArcCentre(kind)) return Pt(s, j);
  // CornerEnd also reads points j - 1 and i, so both must be in use. The stored-point case above
  // needs only j, which lets i equal the used count.
  if ((kind == kSigPointFillet || kind == kSigPointChamfer) && j >= 1 && i < used)
    return CornerEnd(s, j - 1, j, i, !takeCornerIn);
  return kNoPoint;
}

// Mirror of PrevPoint, always giving the corner end on i's side. A corner at the last used point
// has no point after it and gives (0, 0).
FmtXY NextPoint(const void* s, int32_t i) {
  int32_t used = UsedPoints(s);
  int32_t j = i + 1;
  if (i < 0 || j > used - 1) return kNoPoint;
  uint16_t kind = SigStringPoint(s, j)->kind;
  if (SigPointIsStraight(kind) || SigPointIsArcCentre(kind)) return Pt(s, j);
  if ((kind == kSigPointFillet || kind == kSigPointChamfer) && j + 1 < used) return CornerEnd(s, i, j, j + 1, false);
  return kNoPoint;
}

bool Equal(FmtXY a, int32_t x, int32_t y) { return IsEqualPoint(a.x, a.y, x, y) != 0; }

// Top is the larger y here, so it grows with max and bottom with min.
void Merge(LtrbRect* r, const LtrbRect& e) {
  r->left = std::min(r->left, e.left);
  r->right = std::max(r->right, e.right);
  r->top = std::max(r->top, e.top);
  r->bottom = std::min(r->bottom, e.bottom);
}

}  // namespace

void* DDM_GetSigStringData(DDMContext* ctx, void* page, int32_t n) {
  if (!ctx || !page || n < 0 || n >= SigPageCount(ctx, page)) return nullptr;
  return SigVarRecord(page, n);
}

FmtXY SIG_GetPrevPoint(DDMContext*, const void* string, int32_t i) {
  return string ? PrevPoint(string, i, false) : kNoPoint;
}

FmtXY SIG_GetPrevPoint_forLinChain(DDMContext*, const void* string, int32_t i) {
  return string ? PrevPoint(string, i, true) : kNoPoint;
}

FmtXY SIG_GetNextPoint(DDMContext*, const void* string, int32_t i) {
  return string ? NextPoint(string, i) : kNoPoint;
}

// Needs no rule of its own: the segment already ends before the next corner, while the
// previous-point variant takes a corner in, so a corner belongs to the segment after it.
FmtXY SIG_GetNextPoint_forLinChain(DDMContext* ctx, const void* string, int32_t i) {
  return SIG_GetNextPoint(ctx, string, i);
}

int SIG_IsSelPointLast(DDMContext* ctx, SelectObj* sel, int32_t g, int32_t c) {
  if (!ctx || !sel || g < 0 || g >= sel->grpNum || !sel->grp[g] || c < 0 || c >= sel->grp[g]->count) return 0;
  const SelectGrpData& e = sel->grp[g]->data[c];
  void* page = DAM_GetPage(ctx->dam, e.pageNo);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigString) return 0;
  void* s = DDM_GetSigStringData(ctx, page, e.index);
  if (!s) return 0;
  return e.pointIndex == 0 || e.pointIndex == UsedPoints(s) - 1;
}

int SIG_SetPointCount(DDMContext*, void* string, int32_t n) {
  if (!string || n < 0 || n > UsedPoints(string)) return 0;
  auto* head = static_cast<SigStringData*>(string);
  // The loop bound reads the used count through UsedPoints, so the new count is stored only after
  // the clearing; stored earlier, it would end the loop at once.
  for (int32_t i = n; i < UsedPoints(string); ++i) {
    SigPoint* p = SigStringPoint(string, i);
    p->kind = 0;
    p->marks = 0;
    p->value = 0;
    p->x = 0;
    p->y = 0;
  }
  head->used = n;
  return 1;
}

namespace {

// Counts the group's live records with a point at (x, y) on the levels;
// true once there are more than two (a branch).
bool GroupBranchesAt(DDMContext* ctx, NetGrpData* grp, int32_t x, int32_t y, const int32_t* levelTable, int& count) {
  // The count belongs to the caller and carries over from group to group, so ends in different
  // groups of the net add up.
  for (int32_t pi = 0; pi < grp->count; ++pi) {
    if (void* page = NetGrpDataPage(ctx, grp, pi, kPageCodeRats)) {
      for (int32_t r = 0; r < SigPageCount(ctx, page); ++r) {
        auto* rats = static_cast<const Rats*>(SigFixedSlot(page, kRatsBytes, r));
        if (!rats) break;
        if (rats->status & kSigStsDeleted) continue;
        if (IsEqualPoint(x, y, rats->x1, rats->y1) || IsEqualPoint(x, y, rats->x2, rats->y2)) ++count;
        if (count > 2) return true;
      }
    } else if (void* page = NetGrpDataPage(ctx, grp, pi, kPageCodeSigString)) {
      for (int32_t r = 0; r < SigPageCount(ctx, page); ++r) {
        void* s = SigVarRecord(page, r);
        if (!s) break;
        const auto* head = static_cast<const SigStringData*>(s);
        if (head->status & kSigStsDeleted) continue;
        // Levels 0 to 1000 index the table, so it needs 1001 entries. A level outside that range
        // or an entry of 0 or less skips the string.
        if (levelTable && (head->level < 0 || head->level > kLevelTableLast || levelTable[head->level] <= 0))
          continue;
        int32_t used = UsedPoints(s);
        // Each k stands for the segment from k to k + 1. In a straight string A-B-C, B counts
        // twice, as an end and as a start, which is no branch; a rat ending there makes three.
        for (int32_t k = 0; k + 1 < used; ++k) {
          const SigPoint* p = SigStringPoint(s, k);
          if (SigPointIsStraight(p->kind)) {
            if (IsEqualPoint(x, y, p->x, p->y) || Equal(NextPoint(s, k), x, y)) ++count;
            if (count > 2) return true;
          } else if (p->kind == kSigPointFillet && k >= 1) {
            FmtXY a = Pt(s, k - 1), b = Pt(s, k + 1), centre{}, t1{}, t2{};
            int side = 0;
            if (!calc_Fillet(p->x, p->y, a.x, a.y, b.x, b.y, p->value, &centre, &t1, &t2, &side, nullptr)) continue;
            // The arc t1-t2 counts once here and the straight piece from t2 onward once below, so
            // t2 scores two like any other joint.
            if (Equal(t1, x, y) || Equal(t2, x, y)) ++count;
            if (count > 2) return true;
            if (Equal(t2, x, y) || Equal(b, x, y)) ++count;
            if (count > 2) return true;
          }
        }
      }
    }
  }
  return false;
}

}  // namespace

int DDM_SigTabunkiPointCheck(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, const int32_t* levelTable) {
  if (!ctx) return 0;
  int count = 0;
  // The net's groups from the net-number index, not a walk of every net.
  return ForEachGroupOfNet(ctx, netNo, [&](NetGrpData* grp) { return GroupBranchesAt(ctx, grp, x, y, levelTable, count); })
             ? 1
             : 0;
}

int DDM_Sig_GetChaineMinMax(DDMContext* ctx, SelectObj* sel, int withTapers, LtrbRect* out) {
  if (!ctx || !sel || !out || sel->grpNum < 1 || !sel->grp[0] || sel->grp[0]->count < 1) return 0;
  *out = LtrbRect{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
  // The rectangle now starts inverted, left at INT32_MAX and right at INT32_MIN, so the first
  // merge sets all four sides.
  const SelectGrp* g = sel->grp[0];
  for (int32_t c = 0; c < g->count; ++c) {
    const SelectGrpData& e = g->data[c];
    void* page = DAM_GetPage(ctx->dam, e.pageNo);
    if (!page) return 0;
    LtrbRect r{};
    switch (DAM_GetPageCode(page)) {
      case kPageCodeRats:
      case kPageCodeSigVia: {
        int32_t bytes = DAM_GetPageCode(page) == kPageCodeRats ? kRatsBytes : kSigViaBytes;
        if (e.index >= SigPageCount(ctx, page)) break;
        if (const void* rec = SigFixedSlot(page, bytes, e.index)) Merge(out, *DDM_SigDataRect(&r, ctx, rec, 0));
        break;
      }
      case kPageCodeSigString: {
        void* s = DDM_GetSigStringData(ctx, page, e.index);
        if (!s) break;
        Merge(out, *DDM_SigDataRect(&r, ctx, s, e.pointIndex));
        // SigStringPoint is called directly here, so the index is tested first. The buffer below
        // has room for the two records a taper page can give.
        if (!withTapers || e.pointIndex < 0 || e.pointIndex >= UsedPoints(s)) break;
        char tapers[2 * kSigTaperBytes];
        int32_t n = DDM_SigTaper_GetTaperData2(ctx, SigStringPoint(s, e.pointIndex), tapers);
        for (int32_t t = 0; t < n; ++t) Merge(out, *DDM_SigDataRect(&r, ctx, tapers + kSigTaperBytes * t, 0));
        break;
      }
      default:
        break;
    }
  }
  return 1;
}

int16_t SIG_GetRoundLock(const GrdObject* grid, FmtXY p, FmtXY* q) {
  FmtXY g = GRD_RoundInGrid(grid, q->x, q->y);
  double s;
  // Avoids dividing by zero; 3 and -3 lie past the 2.5 bounds and select the vertical codes. Q
  // equal to P takes -3 and gives code 6.
  if (q->x == p.x)
    s = q->y > p.y ? 3.0 : -3.0;
  else
    s = (double(q->y) - p.y) / (double(q->x) - p.x);
  auto at = [](int64_t x, int64_t y) { return FmtXY{static_cast<int32_t>(x), static_cast<int32_t>(y)}; };
  const int64_t px = p.x, py = p.y, gx = g.x, gy = g.y;
  int16_t code;
  if (q->x >= p.x) {
    // On a diagonal the larger offset keeps its snapped coordinate and the other follows, possibly
    // off the grid. With a grid of 50 from the origin, P (10, 0) and Q (90, 120) have slope 1.5,
    // so Q becomes (110, 100) with code 1.
    if (s > 2.5) { code = 2; *q = at(px, gy); }
    else if (s >= 1.0) { code = 1; *q = at(px + (gy - py), gy); }
    else if (s >= 0.4) { code = 1; *q = at(gx, py + (gx - px)); }
    else if (s >= -0.4) { code = 0; *q = at(gx, py); }
    else if (s >= -1.0) { code = 7; *q = at(gx, py - (gx - px)); }
    else if (s >= -2.5) { code = 7; *q = at(px - (gy - py), gy); }
    else { code = 6; *q = at(px, gy); }
  } else {
    // Left of P a positive slope points down, so the same bounds give the opposite codes.
    if (s > 2.5) { code = 6; *q = at(px, gy); }
    else if (s >= 1.0) { code = 5; *q = at(px - (py - gy), gy); }
    else if (s >= 0.4) { code = 5; *q = at(gx, py - (px - gx)); }
    else if (s >= -0.4) { code = 4; *q = at(gx, py); }
    else if (s >= -1.0) { code = 3; *q = at(gx, py + (px - gx)); }
    else if (s >= -2.5) { code = 3; *q = at(px + (py - gy), gy); }
    else { code = 2; *q = at(px, gy); }
  }
  return code;
}

int SIG_GetRoundLock_3p(const GrdObject* grid, FmtXY* a, FmtXY* c, FmtXY* b) {
  FmtXY g = GRD_RoundInGrid(grid, c->x, c->y);
  FmtXY s = *c, r = *c;
  int d1 = SIG_GetRoundLock(grid, *a, &s);
  int d2 = SIG_GetRoundLock(grid, *b, &r);
  // Ordering the codes halves the switch below. The locked points and the ends must be exchanged
  // with them, or each direction would belong to the wrong end.
  if (d1 > d2) {
    std::swap(d1, d2);
    std::swap(s, r);
    std::swap(*a, *b);
  }
  const int64_t ax = a->x, ay = a->y, bx = b->x, by = b->y, gx = g.x, gy = g.y;
  // True when A and B lie on a common 45-degree line, but also when they coincide, hence the
  // separate test for distinct points.
  const bool equalDist = std::llabs(ax - bx) == std::llabs(ay - by);
  const bool distinct = ax != bx || ay != by;
  auto put = [c](int64_t x, int64_t y) {
    *c = FmtXY{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return 1;
  };
  auto meet = [&] {
    // C is overwritten with the intersection even when no crossing is reported and the result is
    // 0.
    int16_t crossing = 0;
    *c = Kouten_LineLineforCmove(a->x, a->y, s.x, s.y, b->x, b->y, r.x, r.y, &crossing);
    return crossing ? 1 : 0;
  };
  // d1 is the direction from A to C and d2 from B to C, with d1 <= d2. For A (0, 0), B (30, -20)
  // and codes 1 and 2, the key is 10 and C becomes (30, 30): diagonal from A, straight up from B.
  switch (d1 * 8 + d2) {
    // Two level lines meet only at equal height; x is then free and takes the snapped value. Two
    // vertical lines below work likewise with y.
    case 0 * 8 + 0: case 0 * 8 + 4: return ay == by ? put(gx, ay) : 0;
    case 0 * 8 + 1: return put(bx + std::llabs(ay - by), ay);
    case 0 * 8 + 2: case 0 * 8 + 6: return put(bx, ay);
    case 0 * 8 + 3: case 0 * 8 + 5: return put(bx - std::llabs(by - ay), ay);
    case 0 * 8 + 7: return put(bx + std::llabs(by - ay), ay);
    case 1 * 8 + 1: return distinct && equalDist ? put(std::max(ax, bx), std::max(ay, by)) : 0;
    case 1 * 8 + 2: case 1 * 8 + 6: return put(bx, ay + std::llabs(bx - ax));
    case 1 * 8 + 3: case 1 * 8 + 7: return meet();
    case 1 * 8 + 4: return put(ax + std::llabs(by - ay), by);
    // A and B face each other along a diagonal, so C slides on it to the snapped x: (0, 0) and
    // (100, 100) with x 50 give (50, 50).
    case 1 * 8 + 5: return equalDist ? put(gx, ay + (gx - ax)) : 0;
    case 2 * 8 + 2: case 2 * 8 + 6: return ax == bx ? put(ax, gy) : 0;
    case 2 * 8 + 3: return put(ax, by + std::llabs(bx - ax));
    case 2 * 8 + 4: return put(ax, by);
    case 2 * 8 + 5: case 2 * 8 + 7: return put(ax, by - std::llabs(bx - ax));
    case 3 * 8 + 3: return distinct && equalDist ? put(std::min(ax, bx), std::max(ay, by)) : 0;
    case 3 * 8 + 4: return put(ax - (by - ay), by);
    case 3 * 8 + 5: return meet();
    case 3 * 8 + 6: return put(bx, ay + (ax - bx));
    case 3 * 8 + 7: return equalDist ? put(gx, ay + (ax - gx)) : 0;
    case 4 * 8 + 4: return ay == by ? put(gx, ay) : 0;
    case 4 * 8 + 5: return put(bx - (by - ay), ay);
    case 4 * 8 + 6: return put(bx, ay);
    case 4 * 8 + 7: return put(bx + std::llabs(ay - by), ay);
    case 5 * 8 + 5: return distinct && equalDist ? put(std::min(ax, bx), std::min(ay, by)) : 0;
    case 5 * 8 + 6: return put(bx, ay - (ax - bx));
    case 5 * 8 + 7: return meet();
    case 6 * 8 + 6: return ax == bx ? put(ax, gy) : 0;
    case 6 * 8 + 7: return put(ax, by - (ax - bx));
    case 7 * 8 + 7: return distinct && equalDist ? put(std::max(ax, bx), std::min(ay, by)) : 0;
    default: return 0;
  }
}
