/*
 * Decides whether a point or a box touches a pin's pad. Each test first settles the level,
 * exchanging it for its swap level when the pin is on the swapped side, and then looks at the pad
 * there. PinPadHit leaves the shape to the pad check, while the pDP tests take the aperture's
 * outer widths from the via, level and aperture tables and do the geometry themselves.
 */
#include "core/nets/pin_hit.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_session.h"
#include "core/nets/sym_place.h"
#include "core/select/pad_check.h"
#include "core/tables/aperture_table.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kThroughVias = 1024;

// Only via numbers below 1024 change level with the side: 1023 is swapped, 1024 keeps its level.
// Without a level table the level stays as given.
int16_t SideLevel(DataPH* levels, int16_t level, bool swapped, int32_t viaNo) {
  return swapped && viaNo < kThroughVias && levels ? TLV_GetSwapLevel(levels, level) : level;
}

// Tries the level, or every via display level for 0, until test answers.
template <typename Test>
int OnLevels(void* vias, DataPH* levels, int16_t level, bool swapped, int32_t viaNo, Test test) {
  if (level != 0) return test(SideLevel(levels, level, swapped, viaNo)) ? 1 : 0;
  if (!vias) return 0;
  for (int slot = 0; slot < kViaDispSlots; ++slot) {
    // The slot's own level must be above 0; the swap comes after that check. The first level that
    // answers ends the search.
    const int16_t l = TVT_Get_QNVia_DspLevel(vias, slot);
    if (l > 0 && test(SideLevel(levels, l, swapped, viaNo))) return 1;
  }
  return 0;
}

// The aperture of the via row on the level from the tables of ctx's design,
// when its number is above 0 and its outer width in x above 0.
const TszTblRec* CurrentAperture(DDMContext* ctx, int16_t level, int32_t viaNo) {
  void* vias = TVT_Of(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  // Each lookup depends on the one before, and a missing row, number or aperture ends in null,
  // which callers treat as no pad on this level.
  const int32_t apt = row ? TVT_Get_AptNo_OnLevels(TLV_Of(ctx), row, level) : 0;
  DataPH* apertures = apt > 0 ? TSZ_Of(ctx) : nullptr;
  const TszTblRec* ap = apertures ? TSZ_FindTszTblRec(apertures, apt) : nullptr;
  return ap && TSZ_Get_OutWidthXY(ap).x > 0 ? ap : nullptr;
}

const QNFigRec& Rec(const void* p) { return *static_cast<const QNFigRec*>(p); }
bool RecSwapped(const QNFigRec& r) { return (r.status & kPinRecSwapped) != 0; }

}  // namespace

int PinPadHit(DDMContext* ctx, int16_t level, int side, int32_t viaNo, int32_t padX, int32_t padY, int32_t x,
              int32_t y) {
  if (!ctx) return 0;
  return OnLevels(DDM_Open_ViaTable(ctx), DDM_Open_LevelTable(ctx), level, side != 0, viaNo, [&](int16_t l) {
    return DDM_PointInPadCheck(ctx, x, y, l, padX, padY, viaNo, 0) != 0;
  });
}

int DDM_DefPinHitLevel(DDMContext* ctx, const SymPin* pin, int16_t level, int32_t x, int32_t y, int side) {
  return pin ? PinPadHit(ctx, level, side, pin->viaNo, pin->x, pin->y, x, y) : 0;
}

int pDP_PointOnPin(DDMContext* ctx, int16_t level, FmtXY point, const void* pinRecord) {
  // Level 0 is refused here, whereas the box test takes it as every via display level.
  if (level == 0 || !pinRecord) return 0;
  const QNFigRec& r = Rec(pinRecord);
  const TszTblRec* ap = CurrentAperture(ctx, SideLevel(TLV_Of(ctx), level, RecSwapped(r), r.tableNo), r.tableNo);
  if (!ap) return 0;
  const uint16_t shape = TSZ_Get_ShpCode(ap);
  if (shape > 7) return 1;
  const FmtXY size = TSZ_Get_OutWidthXY(ap);
  const int64_t w = size.x / 2;
  const int64_t dx = std::llabs(int64_t{point.x} - r.p.pos.x), dy = std::llabs(int64_t{point.y} - r.p.pos.y);
  // Even shape codes are tested as a circle of half the x width. With a width of 100, an offset of
  // (30, 40) gives 2500 against 2500 and hits; (31, 40) gives 2561 and misses. Comparing dx and dy
  // with w first also keeps the squares within 64 bits.
  if (shape % 2 == 0) return dx <= w && dy <= w && dx * dx + dy * dy <= w * w ? 1 : 0;
  // Odd shape codes are tested as a rectangle; a y width of 0 means it is as high as it is wide.
  const int64_t h = (size.y != 0 ? size.y : size.x) / 2;
  return dx <= w && dy <= h ? 1 : 0;
}

int pDP_PinInBox(DDMContext* ctx, int16_t level, int32_t n, const FmtXY* points, const void* pinRecord) {
  if (n < 1 || !points || !pinRecord) return 0;
  // The points are reduced to their bounding box, so their order doesn't matter and a single point
  // gives a box of no size.
  LtrbRect box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int32_t i = 1; i < n; ++i) {
    box.left = std::min(box.left, points[i].x);
    box.right = std::max(box.right, points[i].x);
    box.bottom = std::min(box.bottom, points[i].y);
    box.top = std::max(box.top, points[i].y);
  }
  const QNFigRec& r = Rec(pinRecord);
  return OnLevels(TVT_Of(ctx), TLV_Of(ctx), level, RecSwapped(r), r.tableNo, [&](int16_t l) {
    const TszTblRec* ap = CurrentAperture(ctx, l, r.tableNo);
    if (!ap) return false;
    const FmtXY size = TSZ_Get_OutWidthXY(ap);
    const int32_t hx = size.x / 2, hy = (size.y < 1 ? size.x : size.y) / 2;
    const LtrbRect pad{r.p.pos.x - hx, r.p.pos.y + hy, r.p.pos.x + hx, r.p.pos.y - hy};
    // The pad counts when its rectangle isn't separate from the box; it needn't lie wholly inside.
    // The shape code plays no part.
    return IsSeparateRect(pad, box) == 0;
  });
}

int pDP_PointOnPin(int16_t level, FmtXY point, const void* pinRecord) {
  return pDP_PointOnPin(DDM_SessionContext(), level, point, pinRecord);
}

int pDP_PinInBox(int16_t level, int32_t n, const FmtXY* points, const void* pinRecord) {
  return pDP_PinInBox(DDM_SessionContext(), level, n, points, pinRecord);
}
