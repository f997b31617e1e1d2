/*
 * Walks the pin-reference pages of one selected net group, counts the records that carry the
 * net-input mark, and hands back or resets the file index stored on them.
 */
#include "core/nets/netin_file_idx.h"

#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/select/select_obj.h"

int32_t DDM_Netin_GetFileIdx(DDMContext* ctx, const SelectObj* sel, int clear, int32_t* fileIdx) {
  if (fileIdx) *fileIdx = 0;
  if (!ctx || DDM_GetSelectGrpNum(ctx, sel) < 1 || DDM_GetSelectGrpDataNum(ctx, sel, 0) < 1) return 0;
  void* page = DAM_GetPage(ctx->dam, sel->grp[0]->data[0].pageNo);
  if (!page || DAM_GetPageCode(page) != kPageCodeNetGroup) return 0;
  const auto* grp = static_cast<const NetGrpData*>(page);
  int32_t count = 0;
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* refs = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
    for (int32_t r = 0, n = refs ? SigPageCount(ctx, refs) : 0; r < n; ++r) {
      auto* ref = static_cast<PinRef*>(SigFixedSlot(refs, kPinRefBytes, r));
      if (!ref) break;
      if (!(ref->status & kPinRefNetinRead) || (ref->status & 0x80000000u)) continue;
      ++count;
      // Read before the reset below, so a clearing call still reports the index: marked records
      // with indices 1, 0 and 2 give a count of 3 and *fileIdx 2.
      if (fileIdx) *fileIdx = ref->netinFileIdx;
      if (clear) ref->netinFileIdx = 0;
    }
  }
  return count;
}
