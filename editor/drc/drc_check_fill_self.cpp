// The same-net self check of one fill piece: narrow necks and crossings
// inside each contour of the fill's outline.
//
// The pair test runs in zero-width mode with the reach given in the working
// record, so two elements whose boxes (an arc's whole circle) lie farther
// apart than the reach give nothing and leave the record as it was but for
// its class, which the next test overwrites. A band index over the
// elements' y extents therefore answers, for each element k, the later
// elements l that can conflict, in ascending order; the pairs are visited in
// the order of the plain walk over (k, l) and the same records result.
// DrcIndex_SetLiteral(1) makes that walk.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/check/drc_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "core/tables/aperture_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/drc/drc_check_fills.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_shapes.h"
#include "editor/planes/plane_drc.h"
#include "editor/planes/plane_drc_pair.h"

namespace {

constexpr int32_t kMaxBands = 1024;

// The outer width of the plane line's aperture; 0 without one.
int32_t PlaneLineWidth(DDMContext* ctx, int32_t lineNo) {
  void* tpl = TPL_Of(ctx);
  DataPH* tsz = TSZ_Of(ctx);
  const TszTblRec* row = tpl && tsz ? TSZ_Get_TszTblRec(tsz, TPL_Get_AptNo(tpl, lineNo)) : nullptr;
  return row ? TSZ_Get_OutWidthXY(row).x : 0;
}

// An element joining two others is short when it is straight or an arc
// shorter than half the plane line: along the arc for the contour's ends,
// between its end points inside the contour.
bool ShortAlong(const DRCLA& p, int32_t f) {
  if (!drcIsArc(p)) return true;
  return 2.0 * GetArcDistance2(p.x1, p.y1, p.x2, p.y2, 0, p.dx, p.dy, p.length) < f;
}
bool ShortChord(const DRCLA& p, int32_t f) {
  if (!drcIsArc(p)) return true;
  return 2.0 * std::hypot(double(p.x2) - p.x1, double(p.y2) - p.y1) < f;
}

// Whether elements k and l are joined along the contour, one way round or
// the other, by elements whose lengths add up to under half the plane line:
// one stretch of the outline bent over a few short edges (a via's
// clearance nicking the plane's edge by a micrometre leaves a joint and an
// arc a few tens of micrometres long), not a neck.
bool JoinedShort(const std::vector<DRCLA>& prims, int32_t first, int32_t last, int32_t k, int32_t l,
                 int32_t f) {
  const auto along = [&](int32_t i) {
    const DRCLA& p = prims[size_t(i)];
    return drcIsArc(p) ? GetArcDistance2(p.x1, p.y1, p.x2, p.y2, 0, p.dx, p.dy, p.length)
                       : std::hypot(double(p.x2) - p.x1, double(p.y2) - p.y1);
  };
  double forward = 0, back = 0;
  for (int32_t i = k + 1; i < l && 2 * forward < f; ++i) forward += along(i);
  for (int32_t i = l + 1; i <= last + (k - first) && 2 * back < f; ++i)
    back += along(i <= last ? i : first + (i - last - 1));
  return 2 * forward < f || 2 * back < f;
}

struct Box {
  int64_t minX, minY, maxX, maxY;
};

Box BoxOf(const DRCLA& p) {
  if (drcIsArc(p))
    return {int64_t{p.dx} - p.length, int64_t{p.dy} - p.length, int64_t{p.dx} + p.length, int64_t{p.dy} + p.length};
  return {std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2), std::max(p.y1, p.y2)};
}

// The later elements of one contour that element k may conflict with.
class ContourBands {
 public:
  ContourBands(const std::vector<DRCLA>& prims, int32_t first, int32_t last, int64_t reach)
      : first_(first), reach_(reach) {
    for (int32_t i = first; i <= last; ++i) boxes_.push_back(BoxOf(prims[size_t(i)]));
    lowY_ = boxes_[0].minY;
    int64_t highY = boxes_[0].maxY;
    for (const Box& b : boxes_) lowY_ = std::min(lowY_, b.minY), highY = std::max(highY, b.maxY);
    const int64_t n = int64_t(boxes_.size());
    bands_ = int32_t(std::clamp<int64_t>(n / 2, 1, kMaxBands));
    height_ = (highY - lowY_) / bands_ + 1;
    members_.resize(size_t(bands_));
    for (int32_t i = 0; i < int32_t(boxes_.size()); ++i)
      for (int32_t b = Band(boxes_[size_t(i)].minY); b <= Band(boxes_[size_t(i)].maxY); ++b)
        members_[size_t(b)].push_back(first + i);
    seen_.assign(boxes_.size(), -1);
  }

  // Elements l >= from that can conflict with k, ascending.
  void Near(int32_t k, int32_t from, std::vector<int32_t>* out) {
    out->clear();
    const Box& a = boxes_[size_t(k - first_)];
    for (int32_t b = Band(a.minY - reach_); b <= Band(a.maxY + reach_); ++b) {
      for (int32_t l : members_[size_t(b)]) {
        if (l < from || seen_[size_t(l - first_)] == k) continue;
        seen_[size_t(l - first_)] = k;
        const Box& o = boxes_[size_t(l - first_)];
        if (o.minX > a.maxX + reach_ || a.minX > o.maxX + reach_ || o.minY > a.maxY + reach_ || a.minY > o.maxY + reach_)
          continue;
        out->push_back(l);
      }
    }
    std::sort(out->begin(), out->end());
  }

 private:
  int32_t Band(int64_t y) const { return int32_t(std::clamp<int64_t>((y - lowY_) / height_, 0, bands_ - 1)); }

  int32_t first_;
  int64_t reach_;
  std::vector<Box> boxes_;
  int64_t lowY_ = 0, height_ = 1;
  int32_t bands_ = 1;
  std::vector<std::vector<int32_t>> members_;
  std::vector<int32_t> seen_;
};

// The pairs of one contour, first .. last.
void CheckContour(const std::vector<DRCLA>& prims, int32_t first, int32_t last, int32_t f, DrcPairRec* work) {
  if (last - first + 1 <= 2) return;
  auto pair = [&](int32_t k, int32_t l) {
    if (k == first && l == last - 1 && ShortAlong(prims[size_t(last)], f)) return;
    if (k == first + 1 && l == last && ShortAlong(prims[size_t(first)], f)) return;
    if (l == k + 2 && ShortChord(prims[size_t(k + 1)], f)) return;
    if (l > k + 2 && JoinedShort(prims, first, last, k, l, f)) return;
    const int r = PlaneDrc_CheckPair(&prims[size_t(k)], &prims[size_t(l)], 0, 0, work, 1);
    if (r != 0 && !(k == first && l == last)) DrcErr_AddPrimPair(&prims[size_t(k)], &prims[size_t(l)], work);
  };
  if (DrcIndex_Literal()) {
    for (int32_t k = first; k <= last - 2; ++k)
      for (int32_t l = k + 2; l <= last; ++l) pair(k, l);
    return;
  }
  // Slack of 2 over the reach covers the rounding of the pair test's points.
  ContourBands bands(prims, first, last, std::max<int64_t>(work->clearance, 0) + 2);
  std::vector<int32_t> near;
  for (int32_t k = first; k <= last - 2; ++k) {
    bands.Near(k, k + 2, &near);
    for (int32_t l : near) pair(k, l);
  }
}

DrcMarkShape Marker(const DRCLA& p) { return {p.flags, p.x1, p.y1, p.x2, p.y2, p.dx, p.dy, p.length}; }

}  // namespace

int DrcChk_PlaneOutline(DDMContext* ctx, const void* plane, int16_t level, int32_t planeLine, DrcFillPiece* out) {
  const auto* page = static_cast<const DataPH*>(plane);
  if (!page) return 0;
  PlaneDrcWork work;
  if (PlaneDrc_Convert(ctx, page, level, planeLine, 0, &work, nullptr) != 0) return 0;
  work.prims.resize(size_t(work.last) + 1);
  out->source = plane;
  out->secondCount = work.outlineLast;
  out->prims = std::move(work.prims);
  out->level = level;
  return 1;
}

void DrcChk_FillSelf(DDMContext* ctx, DrcPairRec* image, DrcFillPiece* piece) {
  const auto* page = static_cast<const DataPH*>(piece->source);
  const auto* recs = page && page->cnt > 0 ? static_cast<const PzbRec*>(DAM_GetPageData(page)) : nullptr;
  if (!recs) return;
  const int32_t lineNo = recs[0].head.lineNo;
  DrcFillPiece outline;
  if (!DrcChk_PlaneOutline(ctx, page, piece->level, lineNo, &outline)) return;
  DrcPairRec work = *image;
  const int32_t f = PlaneLineWidth(ctx, lineNo);
  int32_t first = 0;
  for (int32_t i = 0; i <= outline.Last(); ++i) {
    const uint32_t flags = outline.prims[size_t(i)].flags;
    if ((flags & (kDrclaFlagLastEdge | kDrclaFlagLastContour)) == 0 && i != outline.Last()) continue;
    CheckContour(outline.prims, first, i, f, &work);
    if (flags & kDrclaFlagLastContour) break;
    first = i + 1;
  }
}

int32_t DrcErr_AddPrimPair(const DRCLA* a, const DRCLA* b, const DrcPairRec* image) {
  std::vector<DrcErrRec>& recs = DrcErr_LevelList().recs;
  recs.push_back(DrcErrRec{*image, Marker(*a), Marker(*b)});
  return int32_t(recs.size());
}
