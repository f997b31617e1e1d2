/*
 * Answers what must be known before a taper is made, namely aperture width, the segment's ends,
 * the end that lies in the pad and whether that side is free, and paints the result.
 * SigTaperWorkLineFill has to run before SigTaperPadSide, which reads the ends it writes. The side
 * found there selects the point SigTaperSideFree examines, the same one DDM_SigTaper_RegistOne
 * stores the taper on.
 */
#include "core/editops/sig_taper_common_internal.h"

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/pad_check.h"
#include "core/tables/aperture_table.h"

int32_t ApertureOuterWidthX(DDMContext* ctx, int32_t aperture) {
  const TszTblRec* r = aperture > 0 ? TSZ_Get_TszTblRec(TSZ_Of(ctx), aperture) : nullptr;
  return r ? TSZ_Get_OutWidthXY(r).x : 0;
}

bool SigTaperWorkLineFill(DDMContext* ctx, const SigStringData* s, SigTaperWorkLine* w) {
  // The last point starts no segment: with 5 used points, 3 is the highest valid start.
  const SigPoint* p = w->startIndex >= 0 && w->startIndex + 1 < StringUsedPoints(s) ? SigStringPoint(s, w->startIndex)
                                                                                   : nullptr;
  if (!p || (p->kind != kSigPointFirst && p->kind != kSigPointLine && p->kind != kSigPointFillet)) return false;
  return DDM_SigTaper1SigLineToQNLine(ctx, s, w->stringIndex, w->startIndex, &w->line) != 0;
}

int SigTaperPadSide(DDMContext* ctx, const SigTaperWorkLine& w, const QNFigRec& flash) {
  const auto& e = w.line.u.ends;
  const bool startIn = DDM_PointInPadCheck(ctx, e.x1, e.y1, w.level, flash.p.pos.x, flash.p.pos.y, 0, flash.tableNo);
  const bool endIn = DDM_PointInPadCheck(ctx, e.x2, e.y2, w.level, flash.p.pos.x, flash.p.pos.y, 0, flash.tableNo);
  // Both ends inside, or neither, gives no direction in which to widen.
  if (startIn == endIn) return -1;
  return startIn ? 1 : 0;
}

bool SigTaperSideFree(DDMContext* ctx, const SigStringData* s, const SigTaperWorkLine& w, int startSide) {
  const uint32_t mask = startSide ? kTaperStsAtFirst : kTaperStsAtSecond;
  if (DDM_SigTaper_SideMarkCheck(ctx, s, w.startIndex, w.endIndex, mask)) return false;
  // Any nonzero side selects the start, so a caller has to rule out -1 first.
  const SigPoint* owner = SigStringPoint(s, startSide ? w.startIndex : w.endIndex);
  return (DDM_SigTaper_CheckStatus(ctx, owner, mask) & mask) == 0;
}

void SigTaperPaint(DDMContext* ctx, plat::Hwnd view, const SigTaper* t, int32_t netNo) {
  DDMLHead* list = DDM_SigTaper2ddml_withLgnet(ctx, t, nullptr, netNo);
  if (!list) return;
  VPT_SendPaint(view, kPageCodeSigTaper, list);
  MemFree(view, list, "SigTaperPaint");
}
