/*
 * Reads single values out of what a selection entry points at. The element getters resolve the
 * entry to a record and its page code, and the code decides which struct the record is cast to.
 * The net getters take the page itself as a net group. A step that fails ends in the getter's own
 * failure value, and the names are returned as pointers, not as copies.
 */
#include "core/nets/sel_data_fields.h"

#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

// Looks at entry 0 of group 0 alone; further entries of the selection have no effect.
const NetGrpData* ListedNet(DDMContext* ctx, const SelectObj* sel) {
  const SelectGrpData* e = ctx ? SelEntry(sel, 0, 0) : nullptr;
  return e ? NetGroupOfPage(ctx, e->pageNo) : nullptr;
}

}  // namespace

int32_t DDM_Get_SelDataLgpin(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SelectGrpData* e = ctx ? SelEntry(sel, g, c) : nullptr;
  uint32_t code = 0;
  const void* rec = e ? SelEntryRecord(ctx, e, &code) : nullptr;
  if (!rec) return -1;
  switch (code) {
    case kPageCodeRats:
      return static_cast<const Rats*>(rec)->lgpin;
    case kPageCodeSigString:
      return static_cast<const SigStringData*>(rec)->lgpin;
    case kPageCodeSigVia:
      return static_cast<const SigVia*>(rec)->lgpin;
    default:
      return -1;
  }
}

int DDM_GetSelDataPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1, FmtXY* p2) {
  const SelectGrpData* e = ctx ? SelEntry(sel, g, c) : nullptr;
  uint32_t code = 0;
  const void* rec = e ? SelEntryRecord(ctx, e, &code) : nullptr;
  if (!rec || !p1 || !p2) return 0;
  if (code == kPageCodeRats) {
    const auto* r = static_cast<const Rats*>(rec);
    *p1 = FmtXY{r->x1, r->y1};
    *p2 = FmtXY{r->x2, r->y2};
    return 1;
  }
  if (code != kPageCodeSigString) return 0;
  // An entry at point 3 gives points 3 and 4. An entry at the last point in use has no follower,
  // so the call returns 0 and leaves both outputs unwritten.
  const SigPoint* a = StringPointAt(rec, e->pointIndex);
  const SigPoint* b = StringPointAt(rec, e->pointIndex + 1);
  if (!a || !b) return 0;
  *p1 = FmtXY{a->x, a->y};
  *p2 = FmtXY{b->x, b->y};
  return 1;
}

int32_t DDM_GetSelectObjLGNetno(DDMContext* ctx, const SelectObj* sel) {
  const NetGrpData* grp = ListedNet(ctx, sel);
  return grp ? grp->netNo : -1;
}

const char* DDM_GetSelectObjNetName(DDMContext* ctx, const SelectObj* sel) {
  const NetGrpData* grp = ListedNet(ctx, sel);
  return grp ? grp->netName : nullptr;
}

const char* DDM_GetSelectObjSigName(DDMContext* ctx, const SelectObj* sel) {
  const NetGrpData* grp = ListedNet(ctx, sel);
  return grp ? grp->secondName : nullptr;
}
