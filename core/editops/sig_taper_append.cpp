/*
 * Turns one picked string segment into a stored taper that widens toward a pad.
 * DDM_SigTaperAppendSingle builds a work line from the selection, has the segment written out as a
 * figure line, lets the pad test choose the side and the side checks veto it, and then calls
 * DDM_SigTaper_RegistOne to store and report the record before it is painted. RegistOne compares
 * widths but tests neither side marks nor existing tapers, so its caller has to do that first.
 * Work lines name the string by page and index, so it is looked up again at each use.
 */
#include "core/editops/sig_taper_append.h"

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/editops/sig_segment.h"
#include "core/editops/sig_taper_common_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sel_data_net.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/pad_check.h"
#include "core/tables/line_table.h"

SigStringData* SigTaperWorkString(DDMContext* ctx, const SigTaperWorkLine& w) {
  void* page = IsPagenoEmpty(w.stringPage) ? nullptr : DAM_GetPage(ctx->dam, w.stringPage);
  auto* s = page ? static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, w.stringIndex)) : nullptr;
  return s && s->kind == kSigKindString ? s : nullptr;
}

int DDM_SigTaper1SigLineToQNLine(DDMContext* ctx, const void* string, int32_t stringIndex, int32_t pointIndex,
                                 QNFigRec* out) {
  const SigPoint* p = string && pointIndex >= 0 && pointIndex < StringUsedPoints(string)
                          ? SigStringPoint(string, pointIndex)
                          : nullptr;
  // The result is 1 although out stays untouched, so success alone does not prove that out was
  // filled. SigTaperWorkLineFill tests the point kind beforehand for this reason.
  if (!p || !out) return 1;
  if (p->kind != kSigPointFirst && p->kind != kSigPointLine && p->kind != kSigPointFillet) return 1;
  FmtXY a{}, b{};
  if (!SigSegmentFrom(ctx, string, pointIndex, &a, &b)) return 0;
  const auto* s = static_cast<const SigStringData*>(string);
  *out = QNFigRec{};
  out->status = p->marks;
  out->kind = kFigKindLine;
  out->tableNo = s->lineNo;
  // A segment from (100, 200) to (400, 600) gets length 500 and deltas (300, 400), end minus
  // start.
  out->length = Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y);
  out->p.d = {b.x - a.x, b.y - a.y};
  out->u.ends = {a.x, a.y, b.x, b.y};
  out->phNet = out->lgNet = -1;
  out->pinNo = -1;
  out->work = stringIndex;
  // An element number sits on the point before the segment: segment 3 reads it from point 2.
  out->elementNo = pointIndex == 0 ? s->elementNo : SigStringPoint(string, pointIndex - 1)->elementNo;
  return 1;
}

int DDM_SigTaper_SideMarkCheck(DDMContext*, const void* string, int32_t startIndex, int32_t endIndex, uint32_t side) {
  if (!string) return 0;
  const int32_t used = StringUsedPoints(string);
  // An index outside the used points falls through to 0, which means "not forbidden", so the range
  // has to be checked elsewhere.
  if (side == kTaperStsAtSecond && endIndex >= 0 && endIndex < used)
    return (SigStringPoint(string, endIndex)->furtherMarks & kSigPtTaperOnEndingSeg) ? 1 : 0;
  if (side == kTaperStsAtFirst && startIndex >= 0 && startIndex < used)
    return (SigStringPoint(string, startIndex)->furtherMarks & kSigPtTaperOnStartingSeg) ? 1 : 0;
  return 0;
}

SigTaper* DDM_SigTaper_RegistOne(DDMContext* ctx, plat::Hwnd, int32_t smooth, int32_t taperLength,
                                 const SigTaperWorkLine* work, const QNFigRec* flash, int startSide) {
  if (!ctx || !work || !flash) return nullptr;
  SigStringData* s = SigTaperWorkString(ctx, *work);
  // The taper belongs to the point at the pad: for segment 4 to 5 that is point 4 with startSide,
  // else point 5.
  const int32_t owner = startSide ? work->startIndex : work->endIndex;
  if (!s || owner < 0 || owner >= StringUsedPoints(s)) return nullptr;
  const int32_t lineWidth = ApertureOuterWidthX(ctx, TLL_Get_AptNo(TLL_Of(ctx), work->line.tableNo));
  const int32_t padWidth = ApertureOuterWidthX(ctx, flash->tableNo);
  // Equal widths are refused too, since there would be nothing to widen.
  if (lineWidth >= padWidth) return nullptr;
  const auto& e = work->line.u.ends;
  const FmtXY start{e.x1, e.y1}, end{e.x2, e.y2};
  const FmtXY far = startSide ? end : start, pad = startSide ? start : end;
  const uint32_t mask = startSide ? kTaperStsAtFirst : kTaperStsAtSecond;
  SigTaper rec{};
  DDM_MakeFmtSigTaper(ctx, work->level, work->line.tableNo, smooth, taperLength, 0, far.x, far.y, pad.x, pad.y, 0, 0,
                      0, lineWidth / 2, flash->p.pos.x, flash->p.pos.y, padWidth / 2, mask, &rec);
  // The element number is drawn before registering, as the stored record is what gets reported.
  TZMC_ReqElementNo(TZMC_GetClient(), &rec.elementNo, 1);
  auto* stored = static_cast<SigTaper*>(
      DDM_RegistorSigTaper(ctx, &rec, work->net, &SigStringPoint(s, owner)->taperPage));
  if (!stored) return nullptr;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeSigTaper, 0, work->net, s->elementNo, 0, owner, 0,
                  kSigTaperBytes, stored);
  return stored;
}

int DDM_SigTaperAppendSingle(DDMContext* ctx, plat::Hwnd view, PanelValues pv, const SelectObj* sel,
                             const QNFigRec* flash, int32_t drawNet) {
  if (!ctx || DDM_GetSelectGrpNum(ctx, sel) < 1 || DDM_GetSelectGrpDataNum(ctx, sel, 0) < 1) return 1;
  if (!flash) return 0;
  const SelectGrpData& e = sel->grp[0]->data[0];
  SigTaperWorkLine w{};
  w.stringPage = e.pageNo;
  w.stringIndex = e.index;
  SigStringData* s = SigTaperWorkString(ctx, w);
  if (!s) return 0;
  w.startIndex = e.pointIndex;
  w.endIndex = e.pointIndex + 1;
  w.level = s->level;
  w.net = DDM_Get_SelDataNetNo(ctx, sel, 0, 0);
  if (!SigTaperWorkLineFill(ctx, s, &w)) return 0;
  const int side = SigTaperPadSide(ctx, w, *flash);
  if (side < 0) return 0;
  // The status of the whole string is tested here because SigTaperSideFree looks only at the
  // point's marks and tapers.
  if (s->status & kSigStsNoTaper) return 0;
  if (!SigTaperSideFree(ctx, s, w, side)) return 0;
  SigTaper* t = DDM_SigTaper_RegistOne(ctx, view, pv.smooth, pv.taperLength, &w, flash, side);
  if (!t) return 0;
  // drawNet affects the painting alone; the record was stored under w.net.
  SigTaperPaint(ctx, view, t, drawNet);
  return 1;
}
