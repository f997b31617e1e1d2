/*
 * Changes the via-table number of placed vias and pins, but only where no connected line would
 * lose its pad. Both group changes work in two passes: the first checks every member without
 * touching anything, and the second writes only if none was refused. A single pin is checked,
 * written, reported and copied to its part pin in one call, which the pin box reuses.
 */
#include "core/editops/via_number_update.h"

#include <vector>

#include "core/concurrent/member_client.h"
#include "core/editops/pin_figure_walk_internal.h"
#include "core/editops/sig_sel_entry_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref_via_no.h"
#include "core/nets/sig_line_near.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

constexpr uint32_t kPinViaUpdated = 0x2000000;

}  // namespace

int DDM_ViaNoChangeCheck(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, int32_t oldViaNo, int32_t newViaNo) {
  if (!ctx) return 1;
  std::vector<int32_t> before(kAptNoTblEntries), after(kAptNoTblEntries);
  DDM_Get_AptNoTbl(ctx, 0, oldViaNo, before.data());
  DDM_Get_AptNoTbl(ctx, 0, newViaNo, after.data());
  const int32_t levels = TLV_Get_Level_UseNum(TLV_Of(ctx));
  // A pad going from aperture 5 to 0 on level 2 refuses the change only if a line of the net ends
  // there; a lost pad without a line is allowed.
  for (int32_t k = 1; k <= levels && k < kAptNoTblEntries; ++k)
    if (before[size_t(k)] > 0 && after[size_t(k)] < 1 && DDM_SigLineExistCheck(ctx, netNo, x, y, int16_t(k), 1))
      return 0;
  return 1;
}

int32_t DDM_SigDataUpdateViaNo_Via(DDMContext* ctx, const SelectObj* sel, int32_t newViaNo) {
  const int32_t n = SelGroup0Count(ctx, sel);
  int32_t allowed = 0;
  for (int32_t c = 0; c < n; ++c) {
    const SelVia v = SelEntryVia(ctx, sel, c);
    // A missing via is never counted as allowed, so the write loop below runs only when every
    // entry has one and needs no null test.
    if (v.via && DDM_ViaNoChangeCheck(ctx, v.netNo, v.via->x, v.via->y, v.via->viaNo, newViaNo)) ++allowed;
  }
  if (allowed != n) return allowed;
  for (int32_t c = 0; c < n; ++c) SelEntryVia(ctx, sel, c).via->viaNo = newViaNo;
  return allowed;
}

int DDM_SigDataUpdateViaNo_PinSingle(DDMContext* ctx, int32_t newViaNo, void* pinFigurePage, QNFigRec* pin) {
  if (!ctx || !pin || !DDM_GetSymPinPage_QnPinPage(ctx, pinFigurePage)) return -2;
  if (!DDM_ViaNoChangeCheck(ctx, pin->lgNet, pin->p.pos.x, pin->p.pos.y, pin->tableNo, newViaNo)) return -1;
  pin->tableNo = newViaNo;
  // Reported before the updated mark is set, so the record handed over does not carry that mark
  // yet.
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodePinFigure, 0, 0, pin->elementNo, 0, 0, 0, sizeof *pin, pin);
  pin->status |= kPinViaUpdated;
  DDM_UpdatePin_SetPinRefViaNo(ctx, EditSink_Members(), pinFigurePage, pin);
  return 1;
}

int32_t DDM_SigDataUpdateViaNo_PinBox(DDMContext* ctx, uint32_t mask, int32_t newViaNo, int32_t* refused,
                                      int32_t* failed) {
  if (!ctx) return 0;
  struct Marked {
    void* page;
    QNFigRec* pin;
  };
  std::vector<Marked> marked;
  int32_t refusedHere = 0;
  ForEachPinFigure(ctx, [&](void* page, QNFigRec* pin) {
    if (!(pin->status & mask)) return;
    marked.push_back({page, pin});
    if (!DDM_ViaNoChangeCheck(ctx, pin->lgNet, pin->p.pos.x, pin->p.pos.y, pin->tableNo, newViaNo)) ++refusedHere;
  });
  if (refused) *refused = refusedHere;
  // The result is the number of pins matching the mask, even when nothing was changed; *refused
  // tells the two cases apart.
  if (refusedHere > 0) return int32_t(marked.size());
  // *failed is only added to, so the caller sets it to 0 first.
  for (const Marked& m : marked)
    if (DDM_SigDataUpdateViaNo_PinSingle(ctx, newViaNo, m.page, m.pin) != 1 && failed) ++*failed;
  return int32_t(marked.size());
}
