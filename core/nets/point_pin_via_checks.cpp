// Near-point tests of pins, vias and rats ends (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The pad tests read the first net group of the number only: the net's
//     pins and vias of a split net live in that group while its further
//     groups carry strings. The rats tests differ on purpose: the plain one
//     stops at the first group too, the routing-point one reads them all.
// (2) Pages come from design files: records are read within the page's own
//     bytes and a record of another kind ends its page.
#include "core/nets/point_pin_via_checks.h"

#include "core/base/geometry/distance.h"
#include "core/nets/near_pin_via.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kNear = 100;

bool Near(int32_t ax, int32_t ay, int32_t x, int32_t y) { return Distance_Pnt_to_Pnt(ax, ay, x, y) < kNear; }

// Calls fn(record) for every record of the kind on the group's pages of the
// code, in list and page order, until fn returns true; true then.
template <typename Rec, typename Fn>
bool ForEachGroupRecord(DDMContext* ctx, const NetGrpData* grp, uint32_t pageCode, uint16_t kind, int32_t bytes,
                        Fn fn) {
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, pageCode);
    for (int32_t r = 0, n = page ? SigPageCount(ctx, page) : 0; r < n; ++r) {
      auto* rec = static_cast<Rec*>(SigFixedSlot(page, bytes, r));
      if (!rec || rec->kind != kind) break;
      if (fn(*rec)) return true;
    }
  }
  return false;
}

bool RatsEndNear(DDMContext* ctx, const NetGrpData* grp, int32_t x, int32_t y, int includeMarked) {
  return ForEachGroupRecord<Rats>(ctx, grp, kPageCodeRats, kSigKindRats, kRatsBytes, [&](const Rats& r) {
    if (r.status & kSigStsDeleted) return false;
    if ((r.status & kSigStsInUse) && !includeMarked) return false;
    return Near(r.x1, r.y1, x, y) || Near(r.x2, r.y2, x, y);
  });
}

}  // namespace

int DDM_ViaRowPadOnLevel(DDMContext* ctx, int32_t viaNo, int16_t level) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  void* vias = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  if (!levels || !vias) return 0;
  const int32_t layer = TLV_GetViaLayerIdx(levels, level);
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, viaNo);
  return layer > 0 && row && TVT_Get_AptNo(row, layer) > 0 ? 1 : 0;
}

int DDM_PointPinPadCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level) {
  const NetGrpData* grp = ctx ? NetGrpFind(ctx, net) : nullptr;
  if (!grp) return 0;
  int found = 0;
  ForEachGroupRecord<PinRef>(ctx, grp, kPageCodePinRef, kSigKindPinRef, kPinRefBytes, [&](const PinRef& ref) {
    if (ref.status & kSigStsDeleted) return false;
    const SymPin* pin = DDM_GetSymPinRec(ctx, ref);
    if (!pin) return true;  // an unresolved reference ends the test
    found = Near(pin->x, pin->y, x, y) && DDM_ViaRowPadOnLevel(ctx, pin->viaNo, level);
    return found != 0;
  });
  return found;
}

int DDM_PointViaPadCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level) {
  const NetGrpData* grp = ctx ? NetGrpFind(ctx, net) : nullptr;
  if (!grp) return 0;
  return ForEachGroupRecord<SigVia>(ctx, grp, kPageCodeSigVia, kSigKindVia, kSigViaBytes,
                                    [&](const SigVia& v) {
                                      return !(v.status & kSigStsDeleted) && Near(v.x, v.y, x, y) &&
                                             DDM_ViaRowPadOnLevel(ctx, v.viaNo, level);
                                    })
             ? 1
             : 0;
}

int DDM_PointPinViaCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level) {
  if (DDM_PointPinPadCheck(ctx, net, x, y, level)) return kPointPinHit;
  if (DDM_PointViaPadCheck(ctx, net, x, y, level)) return kPointViaHit;
  return 0;
}

int DDM_RatsPointExistCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t, int includeMarked) {
  const NetGrpData* grp = ctx ? NetGrpFind(ctx, net) : nullptr;
  return grp && RatsEndNear(ctx, grp, x, y, includeMarked) ? 1 : 0;
}

int DDM_SigPlace_RatsPointCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t, int includeMarked) {
  if (!ctx) return 0;
  return ForEachGroupOfNet(ctx, net, [&](NetGrpData* grp) { return RatsEndNear(ctx, grp, x, y, includeMarked); }) ? 1
                                                                                                                 : 0;
}

int DDM_ViaPinExistCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y) {
  if (DDM_SigTmpLine_GetSamePntPin(ctx, net, x, y, nullptr, nullptr)) return 1;
  return DDM_SigTmpLine_GetSamePntVia(ctx, net, x, y) ? 1 : 0;
}
