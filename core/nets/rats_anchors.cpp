// The anchoring of rats ends (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The records are those the literal tests reach, in the same pages of
//     the net's first group, each page up to its first record of another
//     kind, with the pin each pin reference names (a live one naming none
//     ends the pin test). Whether one of them is live, where it is
//     and which via row it takes are read at each answer, through pointers
//     held while the page store's move epoch stands still.
// (2) A tidy adds no pin, via or string to the net (it stores rats and sets
//     flashes), so the kept set stays the set the tests would walk.
// (3) Nor does it move a string point. The near test of a string of straight
//     points only tries points of the string (each segment's start and the
//     next point), which are held (the used count within the capacity and
//     the record): a point a hundred units or more outside the box about
//     them in x or y is near none of them, the rounded distance being at
//     least that offset.
#include "core/nets/rats_anchors.h"

#include <algorithm>
#include <climits>

#include "core/db/store/page_store_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sig_line_near.h"
#include "core/nets/sig_status.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/nets/sym_place.h"

namespace {

bool Near(int32_t ax, int32_t ay, int32_t x, int32_t y) { return SigPointsNear(ax, ay, x, y); }

// fn(record) for the records of the kind on the page, up to its first
// record of another kind.
template <typename Rec, typename Fn>
void EachPageRecord(DDMContext* ctx, void* page, uint16_t kind, int32_t bytes, Fn fn) {
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    auto* rec = static_cast<const Rec*>(SigFixedSlot(page, bytes, r));
    if (!rec || rec->kind != kind) break;
    fn(rec);
  }
}

}  // namespace

void RatsAnchors::Gather() {
  gathered_ = true;
  epoch_ = DAM_MoveEpoch();
  pins_.clear();
  vias_.clear();
  strings_.clear();
  const NetGrpData* grp = ctx_ ? NetGrpFind(ctx_, net_) : nullptr;
  if (!grp) return;
  // One walk of the group's pages; each kind's records in page order.
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    const DAMPageNo no = NetGrpPageAt(grp, i);
    void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx_->dam, no);
    switch (page ? DAM_GetPageCode(page) : 0) {
      case kPageCodePinRef:
        EachPageRecord<PinRef>(ctx_, page, kSigKindPinRef, kPinRefBytes,
                               [&](const PinRef* ref) { pins_.push_back({ref, DDM_GetSymPinRec(ctx_, *ref)}); });
        break;
      case kPageCodeSigVia:
        EachPageRecord<SigVia>(ctx_, page, kSigKindVia, kSigViaBytes, [&](const SigVia* v) { vias_.push_back(v); });
        break;
      case kPageCodeSigString:
        ForEachStringRecordUntil(ctx_, page, [&](SigStringData* s) {
          String e{s, true, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
          for (int32_t k = 0, n = StringUsedPoints(s); k < n; ++k) {
            const SigPoint* p = SigStringPoint(s, k);
            e.straight = e.straight && (p->kind == kSigPointFirst || p->kind == kSigPointLine);
            e.left = std::min(e.left, p->x), e.right = std::max(e.right, p->x);
            e.bottom = std::min(e.bottom, p->y), e.top = std::max(e.top, p->y);
          }
          strings_.push_back(e);
          return false;
        });
        break;
      default:
        break;
    }
  }
}

bool RatsAnchors::At(int32_t x, int32_t y, int16_t level) {
  if (!gathered_ || epoch_ != DAM_MoveEpoch()) Gather();
  for (const Pin& p : pins_) {
    if (p.ref->status & kSigStsDeleted) continue;
    if (!p.pin) break;  // a live reference naming no pin ends the pin test
    if (Near(p.pin->x, p.pin->y, x, y) && DDM_ViaRowPadOnLevel(ctx_, p.pin->viaNo, level)) return true;
  }
  for (const SigVia* v : vias_)
    if (!(v->status & kSigStsDeleted) && Near(v->x, v->y, x, y) && DDM_ViaRowPadOnLevel(ctx_, v->viaNo, level))
      return true;
  for (const String& e : strings_) {
    if (e.record->status & kSigStsDeleted) continue;
    if (e.straight && (int64_t{x} <= int64_t{e.left} - kSigNearDistance || int64_t{x} >= int64_t{e.right} + kSigNearDistance ||
                       int64_t{y} <= int64_t{e.bottom} - kSigNearDistance || int64_t{y} >= int64_t{e.top} + kSigNearDistance))
      continue;  // note 3
    if (DDM_SigStringPntNearCheck(ctx_, e.record, x, y, 1)) return true;
  }
  return false;
}
