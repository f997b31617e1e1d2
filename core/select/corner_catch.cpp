// Point and box catches of string corners.
//
// NOTES ON THE DESIGN
//
// (1) A chamfer corner is caught on its cut: the pick within the tolerance
//     plus half the line's width of the line between the two cut points; the
//     box catch takes it when both cut points lie in the box.
// (2) The box catches leave the condition's cursor after the last corner
//     they appended, as the point catches do after their hit.
#include "core/select/corner_catch.h"

#include <algorithm>

#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/select/hit_primitives.h"
#include "core/select/net_scan_internal.h"
#include "core/select/scan_collect_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "platform/msgbox.h"

namespace {

// Bounds the distance from the pick to the nearer end when the pick touches only a segment's body;
// the test is strict, so exactly 254000 is already out of reach.
constexpr int32_t kCornerReach = 254000;

int32_t Dist(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }
int32_t Width(DDMContext* ctx, int32_t lineNo) { return TLL_Get_ZLinWidth(TLL_Of(ctx), lineNo); }
FmtXY At(const SigPoint* p) { return FmtXY{p->x, p->y}; }

// The filters every corner catch shares.
class CornerFilter : public NetScanTest {
 public:
  // The condition is held by reference and must outlive the filter. With skipLocked false a locked
  // net still passes AdmitNet, which leaves the answer to the Accept of the derived class.
  CornerFilter(DDMContext* ctx, const SelCondition& cond, bool skipLocked)
      : ctx_(ctx), cond_(cond), skipLocked_(skipLocked), levels_(DDM_Open_LevelTable(ctx)) {}

  // A net or number of zero or less in the condition means no restriction, so an empty condition
  // admits every net that the lock rule lets through.
  bool AdmitNet(const NetGrpData* grp) override {
    if (cond_.net >= 1 && grp->netNo != cond_.net) return false;
    if (cond_.number > 0 && grp->filterNo != cond_.number) return false;
    return !(skipLocked_ && (grp->status & kNetGrpLocked));
  }
  // Admitting string pages alone is what makes the casts of r.record to SigStringData in the Test
  // methods valid.
  bool AdmitPage(uint32_t code) override { return code == kPageCodeSigString; }

 protected:
  // Refuses deleted or marked strings first, then applies the level wanted (zero or less takes any
  // level). Without a level table the hidden-level check is skipped and the string passes.
  bool StringOk(const SigStringData* s) const {
    if (s->status & (kSelDeleted | kSelMarks)) return false;
    if (cond_.level > 0 && s->level != cond_.level) return false;
    return !levels_ || !(TLV_Get_DispSts(levels_, s->level) & kLevDispHidden);
  }
  DDMContext* ctx_;
  const SelCondition& cond_;
  bool skipLocked_;
  DataPH* levels_;
};

// The plain corner of segment m under the pick, or -1.
int32_t SegmentCorner(DDMContext* ctx, const void* s, int32_t m, FmtXY p, int32_t rx, int32_t ry) {
  const SigPoint* a = SigStringPoint(s, m);
  if (!SigPointIsStraight(a->kind)) return -1;
  const FmtXY start = At(a), end = SIG_GetNextPoint(ctx, s, m);
  // Rejects segments away from the box around the pick before any distance is taken. This is the
  // only place ry counts; the tests below measure with rx.
  if (!DDM_CatchBoxOverlapSegment(rx, ry, p, start, end)) return -1;
  const int32_t ds = Dist(p, start), de = Dist(p, end);
  // The start is tested first, so on a segment shorter than the tolerance, with both ends in
  // reach, corner m wins over m + 1.
  if (ds <= rx) return m;
  if (de <= rx) return m + 1;
  // The pick is on the body, away from both ends: the nearer end is taken if close enough. With ds
  // 300000 and de 200000 the answer is m + 1; with both at 300000 it is -1. Equal distances give m
  // + 1.
  if (!DDM_CatchPointOnSegment(&rx, p, start, end) || std::min(ds, de) >= kCornerReach) return -1;
  return ds < de ? m : m + 1;
}

// Catches one plain corner per pick. Locked nets are let through the filter here so that Accept
// can refuse them audibly.
class CornerCatch : public CornerFilter {
 public:
  CornerCatch(DDMContext* ctx, const SelCondition& cond, FmtXY p, int32_t rx, int32_t ry)
      : CornerFilter(ctx, cond, false), p_(p), rx_(rx), ry_(ry) {}

  bool Test(DDMContext*, const ScanRecord& r, int32_t* unit) override {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if (!StringOk(s)) return false;
    const int32_t half = Width(ctx_, s->lineNo) / 2;
    // The last point starts no segment: 4 used points give segments 0 to 2. The loop also stays
    // within the record's from/to range.
    const int32_t segments = StringUsed(s) - 1;
    for (int32_t m = r.from; m < segments && m < r.to; ++m) {
      // Half the line's width is added to both tolerances, so a pick on the edge of a wide line
      // still counts. The first segment that answers ends the search, even if a later one has a
      // closer corner.
      const int32_t corner = SegmentCorner(ctx_, s, m, p_, rx_ + half, ry_ + half);
      if (corner >= 0) {
        *unit = corner;
        return true;
      }
    }
    return false;
  }
  // A hit on a locked net is refused with a beep, where the other catches pass over locked nets
  // silently.
  bool Accept(const NetGrpData* grp) override {
    if (!(grp->status & kNetGrpLocked)) return true;
    plat::MessageBeep(0);
    return false;
  }

 private:
  FmtXY p_;
  int32_t rx_, ry_;
};

// The arc record of the fillet at point m, or false.
bool FilletArc(DDMContext* ctx, const SigStringData* s, int32_t m, QNFigRec* arc) {
  FilletGeom f;
  // On failure *arc is left untouched, so callers must test the result before reading it.
  if (!StringFillet(ctx, s, m, &f)) return false;
  *arc = QNFigRec{};
  arc->kind = f.side != 0 ? kFigKindArcCw : kFigKindArcCcw;
  arc->tableNo = s->lineNo;
  arc->length = f.radius;
  arc->p.centre = {f.centre.x, f.centre.y};
  // The ends run from the tangent point on the previous segment to the one on the next, and the
  // direction kind above is chosen from the fillet's side to match.
  arc->u.ends = {f.prevTangent.x, f.prevTangent.y, f.nextTangent.x, f.nextTangent.y};
  return true;
}

// The cut of the chamfer at point m, or false.
bool ChamferCut(DDMContext* ctx, const SigStringData* s, int32_t m, FmtXY* c1, FmtXY* c2) {
  const SigPoint* p = SigStringPoint(s, m);
  // The cut is worked out from the corner, its two neighbours and the value stored at the point;
  // c1 and c2 may be used only when the result is true.
  const FmtXY a = SIG_GetPrevPoint(ctx, s, m), b = SIG_GetNextPoint(ctx, s, m);
  return calc_Chamfer(p->x, p->y, a.x, a.y, b.x, b.y, p->value, c1, c2, nullptr) != 0;
}

// Catches a single fillet or chamfer, each kind only when its switch is on. It works on points,
// not segments, so its loop runs to the used count itself.
class FilletCatch : public CornerFilter {
 public:
  FilletCatch(DDMContext* ctx, const SelCondition& cond, FmtXY p, int32_t rx, int32_t ry, bool fillets, bool chamfers)
      : CornerFilter(ctx, cond, true), p_(p), rx_(rx), ry_(ry), fillets_(fillets), chamfers_(chamfers) {}

  bool Test(DDMContext*, const ScanRecord& r, int32_t* unit) override {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if (!StringOk(s)) return false;
    for (int32_t m = r.from; m < StringUsed(s) && m < r.to; ++m) {
      if (Hit(s, m)) {
        *unit = m;
        return true;
      }
    }
    return false;
  }

 private:
  bool Hit(const SigStringData* s, int32_t m) const {
    const uint16_t kind = SigStringPoint(s, m)->kind;
    if (kind == kSigPointFillet && fillets_) {
      QNFigRec arc;
      // The tolerances go in without the line's width; the arc record carries the line number in
      // tableNo.
      return FilletArc(ctx_, s, m, &arc) && pDL_PointOnArc(0, p_, rx_, ry_, &arc) != 0;
    }
    if (kind == kSigPointChamfer && chamfers_) {
      FmtXY c1, c2;
      // With rx 1000 and a width of 300 the cut is caught within 1150; ry has no part in the
      // chamfer test.
      const int32_t t = rx_ + Width(ctx_, s->lineNo) / 2;
      return ChamferCut(ctx_, s, m, &c1, &c2) && DDM_CatchPointOnSegment(&t, p_, c1, c2) != 0;
    }
    return false;
  }
  FmtXY p_;
  int32_t rx_, ry_;
  bool fillets_, chamfers_;
};

// Edges count as inside. The limits are 64-bit so that a box widened by a line width near the end
// of the 32-bit range doesn't wrap.
bool InBox(FmtXY p, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
}

// Appends every corner a rule takes, from the start of the design.
template <typename Take>
class BoxCollect : public CornerFilter {
 public:
  BoxCollect(DDMContext* ctx, SelCondition& cond, SelectObj* list, Take take)
      : CornerFilter(ctx, cond, true), cursor_(cond.cursor), list_(list), take_(take) {}

  // Returns false even after a hit: matches are appended on the spot, and reporting one would
  // present it as the single catch. Every point is visited from 0, without regard to r.from and
  // r.to. A failed append leaves the rest of this string.
  bool Test(DDMContext*, const ScanRecord& r, int32_t*) override {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if (!StringOk(s)) return false;
    for (int32_t m = 0; m < StringUsed(s); ++m) {
      if (take_(s, m) && !ScanAppendUnit(ctx_, r, m, &list_, cursor_)) return false;
    }
    return false;
  }
  // The append receives the list's address and may change it, so the caller must go on with this
  // result and not with the pointer it passed in.
  SelectObj* Result() { return SelKeepIfFilled(ctx_, list_); }

 private:
  int32_t* cursor_;
  SelectObj* list_;
  Take take_;
};

// The rule is called only during the scan, so the callers' lambdas can safely capture their locals
// by reference.
template <typename Take>
SelectObj* Collect(DDMContext* ctx, SelCondition& cond, SelectObj* list, Take take) {
  BoxCollect<Take> c(ctx, cond, list, take);
  NetScanAll(ctx, c);
  return c.Result();
}

}  // namespace

SelectObj* DDM_SigCornerCatch(DDMContext* ctx, plat::Hwnd, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                              int32_t ry) {
  if (!ctx || !cond) return nullptr;
  CornerCatch c(ctx, *cond, FmtXY{x, y}, rx, ry);
  return NetScanCatch(ctx, cond, c);
}

SelectObj* DDM_SigCornerBoxCatch(DDMContext* ctx, plat::Hwnd, SelCondition* cond, SelectObj* list, int32_t x1,
                                 int32_t y1, int32_t x2, int32_t y2, int32_t) {
  // With nothing to search, the list passed in goes back unchanged, so its earlier entries are
  // kept; the point catches return null here.
  if (!ctx || !cond) return list;
  return Collect(ctx, *cond, list, [&](const SigStringData* s, int32_t m) {
    const SigPoint* p = SigStringPoint(s, m);
    // The box grows by the full line width on each side, and by at least 1 for a line without
    // width: a box from 100 to 200 with width 10 takes corners from 90 to 210.
    const int64_t w = std::max(Width(ctx, s->lineNo), 1);
    return SigPointIsStraight(p->kind) && InBox(At(p), int64_t(std::min(x1, x2)) - w, int64_t(std::min(y1, y2)) - w,
                                            int64_t(std::max(x1, x2)) + w, int64_t(std::max(y1, y2)) + w);
  });
}

SelectObj* DDM_SigFilletChamferCatch(DDMContext* ctx, plat::Hwnd, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                     int32_t ry, int fillets, int chamfers) {
  if (!ctx || !cond) return nullptr;
  FilletCatch c(ctx, *cond, FmtXY{x, y}, rx, ry, fillets != 0, chamfers != 0);
  return NetScanCatch(ctx, cond, c);
}

SelectObj* DDM_SigFilletChamferBoxCatch(DDMContext* ctx, plat::Hwnd, SelCondition* cond, SelectObj* list, int32_t x1,
                                        int32_t y1, int32_t x2, int32_t y2, int32_t, int fillets, int chamfers) {
  if (!ctx || !cond) return list;
  // The corners may come in any order. Unlike the plain corner box, this one isn't widened by the
  // line's width.
  const int64_t lx = std::min(x1, x2), ly = std::min(y1, y2), hx = std::max(x1, x2), hy = std::max(y1, y2);
  return Collect(ctx, *cond, list, [&](const SigStringData* s, int32_t m) {
    const uint16_t kind = SigStringPoint(s, m)->kind;
    if (kind == kSigPointFillet && fillets) {
      QNFigRec arc;
      FmtXY lo, hi;
      if (!FilletArc(ctx, s, m, &arc)) return false;
      PDL_Arc_MinMaxPointGet(&arc, &lo, &hi);
      // Both extremes of the arc must be inside, so a fillet that only crosses the box is not
      // taken.
      return InBox(lo, lx, ly, hx, hy) && InBox(hi, lx, ly, hx, hy);
    }
    if (kind == kSigPointChamfer && chamfers) {
      FmtXY c1, c2;
      return ChamferCut(ctx, s, m, &c1, &c2) && InBox(c1, lx, ly, hx, hy) && InBox(c2, lx, ly, hx, hy);
    }
    return false;
  });
}
