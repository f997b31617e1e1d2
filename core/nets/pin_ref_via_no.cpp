/*
 * Carries the via number from a pin figure record over to the matching part pin, going from the
 * record's page to the part that owns it and from there to its part pin pages.
 */
#include "core/nets/pin_ref_via_no.h"

#include "core/nets/pin_lookup.h"
#include "core/nets/sym_walk_internal.h"

namespace {

SymPlace* PartHolding(DDMContext* ctx, DAMPageNo page) {
  for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    for (int32_t k = 0; part && k < part->count && k < SymListRoom(part); ++k)
      if (IsEqualPageNo(SymPageAt(part, k), page)) return part;
  }
  return nullptr;
}

}  // namespace

void DDM_UpdatePin_SetPinRefViaNo(DDMContext* ctx, EditSink& sink, void* pinFigurePage, const QNFigRec* pin) {
  if (!ctx || !pinFigurePage || !pin) return;
  // The record's index is its byte distance from the page start divided by kPinRecBytes, so pin
  // must point into this very page, at a record start.
  const int64_t offset = reinterpret_cast<const char*>(pin) - static_cast<const char*>(pinFigurePage);
  if (offset < 0 || offset % kPinRecBytes != 0) return;
  SymPlace* part = PartHolding(ctx, DAM_GetPageNo(ctx->dam, pinFigurePage));
  if (!part) return;
  bool stopped = false;
  ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* pinPage) {
    // The page walk cannot be ended from here, so the flag turns the remaining calls into no-ops.
    if (stopped) return;
    SymPin* sym = DDM_GetSymPinAdr_QnPin(ctx, pinFigurePage, int32_t(offset / kPinRecBytes), pinPage);
    if (!sym) {
      stopped = true;
      return;
    }
    sym->viaNo = pin->tableNo;
    sink.Changed({kPageCodeSymPin, 0, 0, sym->elementNo, 0, 0, 0, kSymPinBytes, sym});
  });
}
