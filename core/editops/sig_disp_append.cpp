/*
 * Gathers the drawn lines and arcs of a string or taper into one growing item buffer. Both public
 * entries first turn their input into a line list and hand it to AppendAndFree, which owns that
 * list from then on and frees it on each path. SigDispAppendList does the growing and the
 * conversion and leaves the list to its caller.
 */
#include "core/editops/sig_disp_append.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/db_lock.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_lines.h"
#include "core/tables/work_list.h"

SigPlaceTmp* SigDispAppendList(DDMContext* ctx, SigPlaceTmp* buffer, const DDMLHead* list, bool reset) {
  if (!ctx || !buffer) return nullptr;
  // With 5 items held and 3 in the list there is room for 8; with reset it is 3.
  const int32_t kept = reset ? 0 : buffer->count;
  SigPlaceTmp* grown = nullptr;
  {
    DDM_LockGuard lock;
    grown = static_cast<SigPlaceTmp*>(
        MemReAlloc(ctx->owner, buffer, SigDispTmpBytes(kept + DDM_GetDDMLDataNum(list)), "SigDispAppendList"));
    if (!grown) return nullptr;
    WRK_SetData(ctx, grown->workSlot, grown);
    grown->count = kept;
  }
  // Both buffer kinds are a count, a work slot and the same 68-byte items.
  DDM_TmpLineToDDML(ctx, list, reinterpret_cast<SigDispTmp*>(grown));
  return grown;
}

namespace {

SigPlaceTmp* AppendAndFree(DDMContext* ctx, SigPlaceTmp* buffer, DDMLHead* list) {
  if (!list || DDM_GetDDMLDataNum(list) < 1) {
    MemFree(ctx->owner, list, nullptr);
    return buffer;
  }
  SigPlaceTmp* fresh = buffer ? nullptr : DDM_SigPlace_TmpStart(ctx);
  SigPlaceTmp* out = buffer ? buffer : fresh;
  if (out) out = SigDispAppendList(ctx, out, list, false);
  // Only a buffer started here is ended on failure; a given one stays with the caller.
  if (!out && fresh) DDM_SigPlace_TmpEnd(ctx, fresh);
  MemFree(ctx->owner, list, nullptr);
  return out;
}

}  // namespace

SigPlaceTmp* DDM_SigLine_DispAppendString(DDMContext* ctx, SigPlaceTmp* buffer, const NetGrpData* grp,
                                          SigStringData* string) {
  if (!ctx || !buffer || !string) return buffer;
  return AppendAndFree(ctx, buffer, DDM_SigStrToDDML_Taper2(ctx, nullptr, grp, string, 0));
}

SigPlaceTmp* DDM_SigLine_TDData2Line(DDMContext* ctx, const SigTaper* taper, SigPlaceTmp* buffer) {
  if (!ctx || !taper) return buffer;
  return AppendAndFree(ctx, buffer, DDM_SigTaper2ddml(ctx, taper, nullptr));
}
