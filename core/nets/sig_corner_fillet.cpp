/*
 * Rounds picked corners of signal strings in place and repaints what changed. The exported entry
 * passes the selected entries of the first group one by one to a worker, which calculates the
 * tangent points, adjusts the neighbouring tapers and only then changes the corner. All tests that
 * can reject a corner come before the first write or paint, so a rejected corner leaves no
 * half-made edit. Each repaint is a pair: the old shape sent with its hidden bits set, then the
 * new shape with them cleared.
 */
#include "core/nets/sig_corner_fillet.h"

#include "core/base/geometry/corner.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/base/check/realtime_port.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/drc_param.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_report.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_fill_check.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

// Takes over the list: it is freed here after painting, so a caller must not use it again.
void SendList(plat::Hwnd view, uint32_t code, DDMLHead* list, DDMContext* ctx) {
  if (list) VPT_SendPaint(view, code, list);
  MemFree(ctx->owner, list, nullptr);
}

// Rewrites a stored taper with the adjusted copy, erasing and redrawing it.
void ReplaceTaper(DDMContext* ctx, plat::Hwnd view, SigTaper* stored, const SigTaper& adjusted) {
  // The hidden bit is set only while the erase list is built from the old geometry. The adjusted
  // copy was taken before this, so storing it does not bring the bit along.
  stored->status |= kSigStsHidden;
  SendList(view, kPageCodeSigTaper, DDM_SigTaper2ddml(ctx, stored, nullptr), ctx);
  stored->status &= ~kSigStsHidden;
  *stored = adjusted;
  SendList(view, kPageCodeSigTaper, DDM_SigTaper2ddml(ctx, stored, nullptr), ctx);
}

void SetPointMark(SigStringData* s, int32_t i, int32_t used, bool on) {
  if (i < 0 || i >= used) return;
  SigPoint* p = SigStringPoint(s, i);
  p->marks = on ? uint16_t(p->marks | kSigPtMarkHidden) : uint16_t(p->marks & ~kSigPtMarkHidden);
}

// Moves the join mark from marks to furtherMarks, so the point still records that it had one.
void ParkChamferMark(SigPoint* p) {
  if (!(p->marks & kSigPtMarkJoin)) return;
  p->marks = uint16_t(p->marks & ~kSigPtMarkJoin);
  p->furtherMarks = uint16_t(p->furtherMarks | kSigPtJoinMark);
}

void CheckAround(DDMContext* ctx, plat::Hwnd view, const DDMLHead* list, int32_t d) {
  const int32_t n = DDM_GetDDMLDataNum(list);
  if (d < 0 || d >= n) return;
  const DDMLRec& at = DDML_Records(list)[d];
  for (int32_t k = d - 1; k <= d + 1; ++k) {
    if (k < 0 || k >= n) continue;
    DDMLBlock<1> one;
    // Each record is checked alone, but with the level and net of record d; for d = 3, records 2,
    // 3 and 4 can each beep.
    one.recs[0] = DDML_Records(list)[k];
    one.head.count = 1;
    if (drcRealTimeCheck(view, DDM_Open_DRCParam(ctx), &one.head, at.level, at.fig.lgNet, ctx) == 1)
      plat::MessageBeep(plat::MB_ICONEXCLAMATION);
  }
}

void FilletOne(DDMContext* ctx, plat::Hwnd view, const SelectGrpData& e, int32_t radius, int* error, int check) {
  void* page = SelEntryPage(ctx, &e);
  auto* s = static_cast<SigStringData*>(SelEntryRecord(ctx, &e, nullptr));
  const NetGrpData* grp = SelEntryNet(ctx, &e);
  if (!page || !s || DAM_GetPageCode(page) != kPageCodeSigString) return;
  const int32_t used = StringUsedPoints(s), d = e.pointIndex;
  // A fillet needs a neighbour on both sides: with 5 used points, only points 1 to 3 pass.
  if (d <= 0 || d + 1 >= used) return;
  SigPoint* corner = SigStringPoint(s, d);
  const FmtXY prev = SIG_GetPrevPoint(ctx, s, d), next = SIG_GetNextPoint(ctx, s, d);
  FmtXY centre{}, t1{}, t2{};
  int side = 0, status = 0;
  const int ok = calc_Fillet(corner->x, corner->y, prev.x, prev.y, next.x, next.y, radius, &centre, &t1, &t2, &side,
                             &status);
  // Written on success too, so after several entries it holds the status of the last corner
  // calculated.
  if (error) *error = status;
  if (!ok) return;
  SigTaper* in = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, d - 1), kTaperStsAtFirst);
  SigTaper* out = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, d + 1), kTaperStsAtSecond);
  // Both tapers are tried as copies, so a failure of the second leaves the first untouched.
  SigTaper inCopy{}, outCopy{};
  if (in) {
    inCopy = *in;
    inCopy.farX = t1.x, inCopy.farY = t1.y;
    if (!DDM_SigTaper_FillCheck(ctx, &inCopy)) return;
  }
  if (out) {
    outCopy = *out;
    outCopy.farX = t2.x, outCopy.farY = t2.y;
    if (!DDM_SigTaper_FillCheck(ctx, &outCopy)) return;
  }
  if (in) ReplaceTaper(ctx, view, in, inCopy);
  if (out) ReplaceTaper(ctx, view, out, outCopy);
  for (int32_t k = d - 1; k <= d + 1; ++k) SetPointMark(s, k, used, true);
  // The erase list must be built before kind and value change, while the string still converts to
  // its old shape.
  SendList(view, kPageCodeSigString, DDM_SigPageToDDML(ctx, 0, nullptr, grp, page, 0), ctx);
  for (int32_t k = d - 1; k <= d + 1; ++k) SetPointMark(s, k, used, false);
  corner->kind = kSigPointFillet;
  corner->value = radius;
  ParkChamferMark(corner);
  ParkChamferMark(SigStringPoint(s, d - 1));
  // Not sent through SendList, because the check still reads this list after the paint.
  DDMLHead* list = DDM_SigPageToDDML(ctx, 0, nullptr, grp, page, 0);
  if (list) VPT_SendPaint(view, kPageCodeSigString, list);
  if (check) CheckAround(ctx, view, list, d);
  MemFree(ctx->owner, list, nullptr);
  SigStringReport(kTzmcUpdate, 0, 1, s->elementNo, s);
}

}  // namespace

int DDM_SigCEditFillet(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int32_t radius, int* error, int check) {
  if (!ctx || !sel || sel->grpNum < 1 || !sel->grp[0]) return 1;
  for (int32_t i = 0; i < sel->grp[0]->count; ++i) {
    const SelectGrpData& e = sel->grp[0]->data[i];
    if ((e.flags & 0xFFFF) == 0) FilletOne(ctx, view, e, radius, error, check);
  }
  return 1;
}
