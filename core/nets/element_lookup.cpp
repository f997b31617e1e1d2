// Pins and signal vias by element number (see the header).
#include "core/nets/element_lookup.h"

#include "core/nets/pin_via_walk_internal.h"

// The callback's return value ends the walk at the first match, so later records cannot replace
// it. Zero is refused up front, so a record numbered 0 is not returned for it.
QNFigRec* QNPINSearch_tdm(DDMContext* ctx, int32_t elementNo) {
  QNFigRec* found = nullptr;
  if (!ctx || elementNo == 0) return nullptr;
  ForEachPresentPin(ctx, [&](QNFigRec& pin, void*, int32_t) {
    if (pin.elementNo == elementNo) found = &pin;
    return found != nullptr;
  });
  return found;
}

SigVia* DDM_SigViaCatch_tdm(DDMContext* ctx, int32_t elementNo) {
  SigVia* found = nullptr;
  if (!ctx || elementNo == 0) return nullptr;
  ForEachLiveVia(ctx, [&](SigVia& via, NetGrpData&) {
    if (via.elementNo == elementNo) found = &via;
    return found != nullptr;
  });
  return found;
}
