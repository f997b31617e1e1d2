/*
 * Compares the pads of a pin's current and new via level by level; a level that would lose its pad
 * makes the check fail if a signal line ends there, and gets the old aperture if rats do. The
 * change does not run the check itself, so a caller that wants the refusal must ask first. The pin
 * figure record is written before the part pin, which copies its via number from it.
 */
#include "core/nets/pin_update.h"

#include "core/concurrent/member_client.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/rats_flash_internal.h"
#include "core/nets/sig_line_near.h"
#include "core/nets/sym_place.h"
#include "core/select/same_point_catch.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

struct PadTables {
  int32_t current[kAptNoTblEntries]{};
  int32_t next[kAptNoTblEntries]{};
  int32_t levels = 0;
  // Levels where the current via has a pad and the new one none.
  bool Lost(int16_t level) const { return current[level] > 0 && next[level] < 1; }
};

PadTables Tables(DDMContext* ctx, const QNFigRec& pin, int32_t newViaNo, bool swap) {
  PadTables t;
  const int mirrored = swap && (pin.status & kFigMirrored) ? 1 : 0;
  DDM_Get_AptNoTbl(ctx, mirrored, pin.tableNo, t.current);
  DDM_Get_AptNoTbl(ctx, mirrored, newViaNo, t.next);
  const DataPH* levels = TLV_Of(ctx);
  t.levels = levels ? TLV_Get_Level_UseNum(levels) : 0;
  // Both arrays are indexed by level number starting at 1, so the last usable level is
  // kAptNoTblEntries - 1; without the cap the level loops would read past them.
  if (t.levels > kAptNoTblEntries - 1) t.levels = kAptNoTblEntries - 1;
  return t;
}

}  // namespace

int DDM_UpdatePin_Check(DDMContext* ctx, const QNFigRec* pin, int32_t newViaNo) {
  if (!ctx || !pin) return 1;
  const PadTables t = Tables(ctx, *pin, newViaNo, true);
  for (int16_t level = 1; level <= t.levels; ++level)
    if (t.Lost(level) && DDM_SigLineExistCheck(ctx, pin->lgNet, pin->p.pos.x, pin->p.pos.y, level, 0)) return 0;
  return 1;
}

void DDM_UpdatePin_ChgFls(DDMContext* ctx, const QNFigRec* pin, int32_t newViaNo) {
  if (!ctx || !pin) return;
  const PadTables t = Tables(ctx, *pin, newViaNo, false);
  for (int16_t level = 1; level <= t.levels; ++level) {
    if (!t.Lost(level)) continue;
    SelectObj* rats = DDM_SamePointRatsCatch(ctx, pin->p.pos.x, pin->p.pos.y, pin->lgNet, level);
    // The catch only answers whether rats are there, so the selection is freed at once.
    if (!rats) continue;
    DDM_SelectObjFree(ctx, rats);
    // The same row write as the rats-level flash, reported the same way.
    SetRowAperture(ctx, newViaNo, level, t.current[level]);
  }
}

int DDM_UpdatePin_ViaNo(DDMContext* ctx, int change, int32_t newViaNo, DataPH* pinPage, QNFigRec* pin) {
  if (!ctx || !pinPage || !pin) return 0;
  void* figures = DAM_GetPageData(pinPage);
  if (change) {
    // Must come before tableNo is overwritten, because it reads the current pads through it.
    DDM_UpdatePin_ChgFls(ctx, pin, newViaNo);
    SetPinOldViaNo(*pin, pin->tableNo);
    pin->tableNo = newViaNo;
    // Changing via 5 to 7 and then to 9 keeps 7 and sets both bits, so an undo returns to 7 and
    // the pin still counts as updated. After 5 to 7 alone, the undo restores 5 and clears
    // kPinViaUpdated.
    if (pin->status & kPinViaUpdated) {
      pin->status |= kPinViaUpdatedBefore;
    } else {
      pin->status = (pin->status & ~kPinViaUpdatedBefore) | kPinViaUpdated;
    }
  } else {
    pin->tableNo = PinOldViaNo(*pin);
    if (!(pin->status & kPinViaUpdatedBefore)) pin->status &= ~kPinViaUpdated;
  }
  // Pointer difference in whole records, so pin must lie in the data of pinPage.
  const auto index = static_cast<int32_t>(pin - static_cast<QNFigRec*>(figures));
  void* pins = DDM_GetSymPinPage_QnPinPage(ctx, figures);
  SymPin* partPin = pins ? DDM_GetSymPinAdr_QnPin(ctx, figures, index, pins) : nullptr;
  if (!partPin) return 0;
  partPin->viaNo = pin->tableNo;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeSymPin, 0, 0, partPin->elementNo, 0, 0, 0, kSymPinBytes,
                  partPin);
  return 1;
}
