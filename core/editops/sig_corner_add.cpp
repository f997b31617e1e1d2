// The corner add (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The new point is the end of the routing buffer's first line: the end
//     check of that line may have snapped it onto an object, and the update
//     takes the point the designer saw.
// (2) The update makes the new record first; a string that cannot be made
//     (more points than a string holds, no memory) changes nothing. Only
//     once it is stored do the old string's points give up their taper pages
//     to their copies, so the tapers have exactly one live owner.
// (3) The old string stays hidden after the proposal is shown; the command
//     shows it again when it ends.
#include "core/editops/sig_corner_add.h"

#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/editops/corner_edit_common.h"
#include "core/editops/sig_corner_store.h"
#include "core/editops/sig_disp_append.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_rollback.h"
#include "core/nets/point_via_numbers.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/sel_getters.h"
#include "core/select/sel_records_internal.h"
#include "core/editops/sig_sel_entry_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"

namespace {

// The string's points with p inserted after point s (plain, no taper).
std::vector<SigPoint> WithCorner(const SigStringData* str, int32_t s, FmtXY p) {
  const int32_t used = StringUsed(str);
  std::vector<SigPoint> out;
  out.reserve(size_t(used) + 1);
  for (int32_t i = 0; i < used; ++i) {
    out.push_back(*SigStringPoint(str, i));
    if (i != s) continue;
    SigPoint n{};
    n.kind = kSigPointLine;
    n.x = p.x, n.y = p.y;
    const SigPoint* next = SigStringPoint(str, s + 1 < used ? s + 1 : s);
    n.value = Distance_Pnt_to_Pnt(p.x, p.y, next->x, next->y);
    n.taperPage = MakeDAMPageNo(0, 0);
    out.push_back(n);
  }
  return out;
}

bool FirstLineEnd(const SigPlaceTmp* buffer, FmtXY* p) {
  if (!buffer || buffer->count < 1) return false;
  const SigPlaceTmpItem& it = SigPlaceTmpItems(buffer)[0];
  *p = {it.u.line.x2, it.u.line.y2};
  return true;
}

// Shows the string as it would become in the display buffer; false when the
// buffer cannot grow (or the proposal cannot be had).
bool ShowProposal(DDMContext* ctx, plat::Hwnd view, const CEditTarget& t, int32_t s, FmtXY p,
                  SigPlaceTmp** display) {
  const std::vector<SigPoint> pts = WithCorner(t.s, s, p);
  if (int32_t(pts.size()) > kSigStringMaxPoints || !display || !*display) return true;
  SigStringData* rec = SigCornerProposal(ctx, t.s, pts);
  if (!rec) return false;
  DDMLHead* list = DDM_SigStrToDDML_Taper2(ctx, nullptr, t.grp, rec, 0);
  bool ok = true;
  if (list) {
    SigPlaceTmp* grown = SigDispAppendList(ctx, *display, list, true);
    MemFree(ctx->owner, list, nullptr);
    if (grown) {
      *display = grown;
      DDM_SigLine_DispTmp(ctx, view, reinterpret_cast<const SigDispTmp*>(grown), 0);
    }
    ok = grown != nullptr;
  }
  SigCornerFreeProposal(ctx, rec);
  return ok;
}

}  // namespace

SigPlaceTmp* DDM_SigCAddAppendCorner(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, SigPlaceTmp* buffer,
                                     int32_t x, int32_t y, int endCheck, int* result, int32_t* length,
                                     SigPlaceTmp** display, int rtCheck, int32_t* pinElement, int32_t* viaElement) {
  int ignoredResult = 0;
  int32_t ignoredLength = 0;
  if (!result) result = &ignoredResult;
  if (!length) length = &ignoredLength;
  *length = 0;
  if (SelGroup0Count(ctx, sel) < 1) return nullptr;
  DDM_SetOwnerWnd(ctx, view);
  CEditTarget t;
  int32_t s = 0;
  if (!SigCornerEntry(ctx, sel, 0, &t, &s)) return nullptr;
  const int32_t net = t.grp->netNo, physNet = t.s->physNet, lineNo = t.s->lineNo;
  const int16_t level = t.s->level;
  FmtXY a{}, b{}, p{x, y};
  DDM_GetSelSigLinPoint(ctx, sel, 0, 0, &a, &b);
  if (DDM_GetDefViaUse(ctx)) {
    *result = DDM_SigPlace_PntViaNoUpdate(ctx, net, x, y, level, pinElement, viaElement, 0);
    if (*result != 0) return buffer;
  }
  int32_t first = 0;
  buffer = DDM_SigPlace_TmpAddLine(ctx, view, buffer, &b, &a, nullptr, &p, net, physNet, level, lineNo, endCheck, 0,
                                   0, result, &first, 1, rtCheck);
  if (!buffer) return nullptr;
  *length += first;
  if (*result < 0) return buffer;
  int32_t second = 0;
  SigPlaceTmp* two = DDM_SigPlace_TmpAddLine(ctx, view, buffer, &a, &b, nullptr, &p, net, physNet, level, lineNo, 0,
                                             0, 0, result, &second, 1, rtCheck);
  if (!two || *result < 0) {
    // A refused or failed second line takes the first back with it.
    SigPlaceTmp* whole = two ? two : buffer;
    int32_t rolled = 0;
    SigPlaceTmp* back = DDM_SigPlace_TmpRollback(ctx, view, whole, &rolled);
    *length -= rolled;
    return back ? back : whole;
  }
  buffer = two;
  *length += second;
  for (int32_t i = 0; i < buffer->count; ++i) SigPlaceTmpItems(buffer)[i].flags |= kPlaceItemHidden;
  DDM_SigLine_DispTmp(ctx, view, reinterpret_cast<const SigDispTmp*>(buffer), 0);
  DDM_SigLineFilletRepair(ctx, view, sel, 1);
  if (!SigCornerEntry(ctx, sel, 0, &t, &s)) return buffer;
  t.s->status |= kSigStsHidden;  // note 3
  CEditSendFree(ctx, view, kPageCodeSigString, DDM_SigStrToDDML_Taper(ctx, nullptr, t.grp, t.s, 0));
  FirstLineEnd(buffer, &p);
  return ShowProposal(ctx, view, t, s, p, display) ? buffer : nullptr;
}

int DDM_CAdd_UpdateData(DDMContext* ctx, int32_t, const SelectObj* sel, const SigPlaceTmp* buffer) {
  CEditTarget t;
  int32_t s = 0;
  FmtXY p{};
  if (SelGroup0Count(ctx, sel) < 1 || !SigCornerEntry(ctx, sel, 0, &t, &s) || !FirstLineEnd(buffer, &p)) return 0;
  if (s < 0 || s + 1 >= StringUsed(t.s)) return 0;
  std::vector<SigPoint> pts = WithCorner(t.s, s, p);
  for (const int32_t i : {s - 1, s, s + 2})
    if (i >= 0) pts[size_t(i)].marks = uint16_t(pts[size_t(i)].marks & ~kSigPtMarkJoin);
  const int32_t net = t.grp->netNo;
  CEditStored stored;
  if (!SigCornerStore(ctx, t.s, t.grp, pts, &stored)) return 0;  // note 2
  SigCornerReportStored(EditSink_Members(), stored, net);
  const int32_t k = s + 1;
  SigTaper* tapers[2] = {DDM_SigTaper_GetTaperData(ctx, SigStringPoint(stored.s, k - 1), kTaperStsAtFirst),
                         DDM_SigTaper_GetTaperData(ctx, SigStringPoint(stored.s, k + 1), kTaperStsAtSecond)};
  for (SigTaper* taper : tapers) {
    if (!taper) continue;
    taper->status &= ~(kSigStsHidden | kSigStsInUse);
    taper->farX = p.x, taper->farY = p.y;
    CEditReportTaper(taper);
  }
  // Storing may have re-sized the old string's page: find it again.
  if (!SigCornerEntry(ctx, sel, 0, &t, &s)) return 0;
  for (int32_t i = 0; i < StringUsed(t.s); ++i) SigStringPoint(t.s, i)->taperPage = MakeDAMPageNo(0, 0);
  SigCornerDelete(EditSink_Members(), t.s);
  return 0;
}
