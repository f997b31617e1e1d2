/*
 * Turns fillet and chamfer corners of signal strings back into plain points. Each entry of the
 * selection's first group is resolved to its string and corner, the area around it is erased, the
 * point is rewritten and the page redrawn. Strings touched on the way are collected in a
 * CEditChangedStrings, which reports once after the last entry. The two fillet cancels share
 * CancelEntries and differ only in which entries they accept; the combined cancel has its own
 * loop.
 */
#include "core/editops/fillet_cancel.h"

#include "core/base/geometry/distance.h"
#include "core/editops/corner_edit_marks.h"
#include "core/editops/corner_edit_support.h"
#include "core/nets/net_group.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

// Point c becomes a plain point whose length field measures its segment.
void MakeSharp(void* s, int32_t c) {
  SigPoint* p = SigStringPoint(s, c);
  // The last point of a string has no next one and gets length 0.
  const SigPoint* next = StringPointAt(s, c + 1);
  p->kind = kSigPointLine;
  p->value = next ? Distance_Pnt_to_Pnt(p->x, p->y, next->x, next->y) : 0;
}

// The tapers that end at the tangent points of fillet corner c are aimed at
// the corner again.
void ReaimTapersAt(DDMContext* ctx, plat::Hwnd view, void* s, int32_t c) {
  const SigPoint* corner = SigStringPoint(s, c);
  const FmtXY at{corner->x, corner->y};
  // The taper on the segment before is looked up from point c - 1 by its first-end flag, the one
  // on the segment after from point c + 1 by its second-end flag. Either may be null, at a string
  // end or where there is no taper.
  SigTaper* before = c > 0 ? DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, c - 1), kTaperStsAtFirst) : nullptr;
  const SigPoint* nextPoint = StringPointAt(s, c + 1);
  SigTaper* after = nextPoint ? DDM_SigTaper_GetTaperData(ctx, nextPoint, kTaperStsAtSecond) : nullptr;
  for (SigTaper* t : {before, after}) {
    if (!t) continue;
    CEditReaimTaper(ctx, view, t, at);
    CEditReportTaper(t);
  }
}

void CancelFillet(DDMContext* ctx, plat::Hwnd view, const SelectGrpData& e, int restore,
                  CEditChangedStrings& changed) {
  CEditTarget t;
  if (!CEditEntryTarget(ctx, e, &t)) return;
  const int32_t c = e.pointIndex;
  const SigPoint* p = StringPointAt(t.s, c);
  // A corner listed twice is handled once: after the first pass its kind is a plain line point.
  // Touch comes after this test, so strings without a cancelled fillet are not reported.
  if (!p || p->kind != kSigPointFillet) return;
  changed.Touch(t.s);
  ReaimTapersAt(ctx, view, t.s, c);
  // The erase comes before MakeSharp, while the point still describes the fillet; the redraw
  // follows once the new shape is stored.
  CEditEraseAround(ctx, view, t, c);
  MakeSharp(t.s, c);
  if (restore) CEditRestoreParkedMarks(t.s, c);
  CEditRedrawPage(ctx, view, t);
}

template <typename Take>
int CancelEntries(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int restore, Take take) {
  // The group count is tested before sel->grp is read.
  if (!ctx || DDM_GetSelectGrpNum(ctx, sel) < 1 || !sel->grp[0]) return 1;
  CEditChangedStrings changed;
  for (int32_t i = 0; i < sel->grp[0]->count; ++i)
    if (take(sel->grp[0]->data[i])) CancelFillet(ctx, view, sel->grp[0]->data[i], restore, changed);
  changed.Report();
  return 1;
}

// Only the low 16 flag bits count: flags 0x10000 pass, 0x10001 do not.
bool PlainEntry(const SelectGrpData& e) { return (e.flags & 0xFFFF) == 0; }

}  // namespace

int DDM_SigCEditFilletCancel(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int restore) {
  return CancelEntries(ctx, view, sel, restore, PlainEntry);
}

int DDM_SigCEditFilletPairCancel(DDMContext* ctx, plat::Hwnd view, const SelectObj* chain, int restore) {
  return CancelEntries(ctx, view, chain, restore, [](const SelectGrpData&) { return true; });
}

// Unlike CancelFillet, this loop neither re-aims tapers nor restores parked marks.
int DDM_SigCEditFCCancel(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int fillets, int chamfers,
                         int check) {
  if (!ctx || DDM_GetSelectGrpNum(ctx, sel) < 1 || !sel->grp[0]) return 1;
  CEditChangedStrings changed;
  for (int32_t i = 0; i < sel->grp[0]->count; ++i) {
    const SelectGrpData& e = sel->grp[0]->data[i];
    CEditTarget t;
    if (!PlainEntry(e) || !CEditEntryTarget(ctx, e, &t)) continue;
    const int32_t c = e.pointIndex;
    const SigPoint* p = StringPointAt(t.s, c);
    if (!p || !((p->kind == kSigPointFillet && fillets) || (p->kind == kSigPointChamfer && chamfers))) continue;
    changed.Touch(t.s);
    CEditEraseAround(ctx, view, t, c);
    MakeSharp(t.s, c);
    CEditRedrawPage(ctx, view, t);
    // Points c - 1 to c + 1 span both segments that meet at the corner, checked in their new
    // shape.
    if (check) CEditCheckSegments(ctx, view, t.s, c - 1, c + 1, t.s->level, t.grp->netNo);
  }
  changed.Report();
  return 1;
}
