// NOTES ON THE DESIGN
//
// (1) The new string is stored before anything else changes; when it cannot
//     be made (over the longest string, no memory) the corner, its tapers and
//     its marks stay as they were.
// (2) The corner's own taper page goes with the first cut point only: a
//     taper page has one owning point.
// (3) Re-aimed tapers are reported as updated, so the other members draw
//     them the same way.
// (4) When the call ends, the last string visited is reported once more as
//     updated (for a chamfered corner the replaced, deleted string), as the
//     other members expect it.
#include "core/editops/sig_chamfer.h"

#include <vector>

#include "core/base/geometry/corner.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/editops/corner_edit_common.h"
#include "core/editops/corner_edit_marks.h"
#include "core/editops/corner_edit_replace.h"
#include "core/editops/corner_edit_support.h"
#include "core/nets/net_group.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string_report.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_fill_check.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

// The tapers of the neighbouring pads with their far ends moved to the cut
// points; a copy is empty (found false) when there is no such taper.
struct TaperMove {
  SigTaper* stored = nullptr;
  SigTaper moved{};
};

bool MoveTaper(DDMContext* ctx, const SigPoint* owner, uint32_t side, FmtXY far, TaperMove* out) {
  out->stored = owner ? DDM_SigTaper_GetTaperData(ctx, owner, side) : nullptr;
  if (!out->stored) return true;
  out->moved = *out->stored;
  out->moved.farX = far.x;
  out->moved.farY = far.y;
  return DDM_SigTaper_FillCheck(ctx, &out->moved) != 0;
}

// The points of s with corner e replaced by the cut points p1 and p2.
std::vector<SigPoint> CutPoints(const SigStringData* s, int32_t e, FmtXY p1, FmtXY p2) {
  const int32_t used = StringUsedPoints(s);
  std::vector<SigPoint> pts;
  pts.reserve(size_t(used) + 1);
  for (int32_t i = 0; i < used; ++i) {
    pts.push_back(*SigStringPoint(s, i));
    if (i == e) pts.push_back(*SigStringPoint(s, i));
  }
  CEditParkChamferMarks(pts.data(), int32_t(pts.size()), e);
  SigPoint& first = pts[size_t(e)];
  first.marks |= kCEditChamferSeg;
  first.furtherMarks |= kCEditCancel;
  first.x = p1.x;
  first.y = p1.y;
  SigPoint& second = pts[size_t(e) + 1];
  second.marks &= uint16_t(~kCEditChamferSeg);
  second.furtherMarks &= uint16_t(~kCEditPickMarks);
  second.x = p2.x;
  second.y = p2.y;
  second.taperPage = MakeDAMPageNo(0, 0);
  return pts;
}

// Chamfers the corner of entry i; *visited gets the string visited.
void ChamferOne(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int32_t i, int32_t cut, int* status, int check,
                SigStringData** visited) {
  SelectGrpData& e = sel->grp[0]->data[i];
  CEditTarget t;
  if (!CEditEntryTarget(ctx, e, &t)) return;
  *visited = t.s;
  const int32_t c = e.pointIndex;
  const SigPoint* corner = StringPointAt(t.s, c);
  if (!corner || c < 1 || c + 1 >= StringUsedPoints(t.s)) return;
  const FmtXY p = SIG_GetPrevPoint(ctx, t.s, c), q = SIG_GetNextPoint(ctx, t.s, c);
  FmtXY p1{}, p2{};
  if (!calc_Chamfer(corner->x, corner->y, p.x, p.y, q.x, q.y, cut, &p1, &p2, status)) return;
  TaperMove before, after;
  if (!MoveTaper(ctx, SigStringPoint(t.s, c - 1), kTaperStsAtFirst, p1, &before) ||
      !MoveTaper(ctx, SigStringPoint(t.s, c + 1), kTaperStsAtSecond, p2, &after))
    return;
  const std::vector<SigPoint> pts = CutPoints(t.s, c, p1, p2);
  const int32_t netNo = t.grp->netNo;
  CEditStored stored;
  if (!CEditStoreString(ctx, t.s, t.grp, pts.data(), int32_t(pts.size()), &stored)) return;
  t.grp = SelEntryNet(ctx, &e);  // storing may have moved the net group's page
  for (const TaperMove* m : {&before, &after}) {
    if (!m->stored) continue;
    CEditReplaceTaper(ctx, view, m->stored, m->moved);
    CEditReportTaper(m->stored);
  }
  CEditEraseMarks(t.s, c, true);
  CEditSendFree(ctx, view, kPageCodeSigString, DDM_SigStrToDDML_Taper(ctx, nullptr, t.grp, t.s, 0));
  CEditEraseMarks(t.s, c, false);
  CEditRetireAndReport(t.s, stored, netNo);
  DDMLHead* list = DDM_SigStrToDDML_Taper(ctx, nullptr, t.grp, stored.s, 1);
  if (list) VPT_SendPaint(view, kPageCodeSigString, list);
  if (check) CEditCheckRecords(ctx, view, list, c - 1, c + 1);
  if (list) MemFree(ctx->owner, list, nullptr);
  // Later entries of the replaced string now name its successor.
  const DAMPageNo oldPage = e.pageNo;
  const int32_t oldIndex = e.index;
  for (int32_t k = i + 1; k < sel->grp[0]->count; ++k) {
    SelectGrpData& later = sel->grp[0]->data[k];
    if (later.pageNo != oldPage || later.index != oldIndex) continue;
    later.pageNo = stored.page;
    later.index = stored.index;
    if (later.pointIndex > c) ++later.pointIndex;
  }
}

}  // namespace

int DDM_SigCEditChamfer(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int32_t cut, int* status, int check) {
  if (!ctx || DDM_GetSelectGrpNum(ctx, sel) < 1 || !sel->grp[0]) return 1;
  DDM_SigCEdit_SortSelData(ctx, sel, sel->grp[0]->count);
  SigStringData* visited = nullptr;
  for (int32_t i = 0; i < sel->grp[0]->count; ++i)
    if ((sel->grp[0]->data[i].flags & 0xFFFF) == 0) ChamferOne(ctx, view, sel, i, cut, status, check, &visited);
  if (visited) SigStringReport(kTzmcUpdate, 0, 1, visited->elementNo, visited);
  return 1;
}
