// NOTES ON THE DESIGN
//
// (1) The strings to cancel are listed first, by page number and index, and
//     replaced afterwards: storing a new string may add a page to the net and
//     move the net group's page, which a walk in progress would still hold.
// (2) As for the chamfer, the new string is stored before the old one is
//     deleted, so a string that cannot be made leaves the old one whole.
#include "core/editops/chamfer_cancel.h"

#include <vector>

#include "core/base/geometry/intersect.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/editops/corner_edit_marks.h"
#include "core/editops/corner_edit_replace.h"
#include "core/editops/corner_edit_support.h"
#include "core/nets/net_group.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"

namespace {

constexpr uint32_t kRepaintHidden = kPageCodeSigString + 1;

struct MarkedString {
  DAMPageNo grp, page;
  int32_t index;
};

bool HasCancelMark(const SigStringData* s) {
  for (int32_t k = 0, used = StringUsedPoints(s); k < used; ++k)
    if (SigStringPoint(s, k)->furtherMarks & kCEditCancel) return true;
  return false;
}

std::vector<MarkedString> MarkedStrings(DDMContext* ctx) {
  std::vector<MarkedString> out;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    int32_t index = 0;
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (!(s->status & kSigStsDeleted) && HasCancelMark(s))
        out.push_back({DAM_GetPageNo(ctx->dam, grp), DAM_GetPageNo(ctx->dam, page), index});
      ++index;
      return false;
    });
    return false;
  });
  return out;
}

// The points of s with every marked cut turned back into its corner where
// the neighbouring lines cross; *count the points written, *corners the new
// indices of the marked points.
void CornerPoints(const SigStringData* s, SigPoint* out, int32_t* count, std::vector<int32_t>* corners) {
  const int32_t used = StringUsedPoints(s);
  int32_t n = 0;
  for (int32_t j = 0; j < used; ++j) {
    SigPoint p = *SigStringPoint(s, j);
    if ((p.furtherMarks & kCEditCancel) && j >= 1 && j + 2 < used) {
      const SigPoint* a = SigStringPoint(s, j - 1);
      const SigPoint* b = SigStringPoint(s, j + 1);
      const SigPoint* c = SigStringPoint(s, j + 2);
      FmtXY x{};
      if (LineLineCrossPointCalc(a->x, a->y, p.x, p.y, b->x, b->y, c->x, c->y, &x)) {
        p.x = x.x;
        p.y = x.y;
        if (p.taperPage == MakeDAMPageNo(0, 0)) p.taperPage = b->taperPage;
        ++j;  // the second cut point is left out
      }
    }
    if (p.furtherMarks & kCEditCancel) corners->push_back(n);
    out[n++] = p;
  }
  *count = n;
}

void ClearCancelMarks(SigPoint* pts, int32_t n, const std::vector<int32_t>& corners, int restore) {
  for (int32_t k : corners) {
    pts[k].furtherMarks &= uint16_t(~kCEditCancel);
    pts[k].marks &= uint16_t(~kCEditChamferSeg);
    if (restore) CEditRestoreParkedMarks(pts, n, k);
  }
}

void ReaimAt(DDMContext* ctx, plat::Hwnd view, const SigStringData* s, int32_t k) {
  const SigPoint* corner = SigStringPoint(s, k);
  const FmtXY at{corner->x, corner->y};
  const SigPoint* prev = k > 0 ? SigStringPoint(s, k - 1) : nullptr;
  const SigPoint* next = k + 1 < StringUsedPoints(s) ? SigStringPoint(s, k + 1) : nullptr;
  SigTaper* before = prev ? DDM_SigTaper_GetTaperData(ctx, prev, kTaperStsAtFirst) : nullptr;
  SigTaper* after = next ? DDM_SigTaper_GetTaperData(ctx, next, kTaperStsAtSecond) : nullptr;
  for (SigTaper* t : {before, after}) {
    if (!t) continue;
    CEditReaimTaper(ctx, view, t, at);
    CEditReportTaper(t);
  }
}

void Repaint(DDMContext* ctx, plat::Hwnd view, NetGrpData* grp, SigStringData* s, uint32_t wParam, int skip) {
  CEditSendFree(ctx, view, wParam, DDM_SigStrToDDML_Taper(ctx, nullptr, grp, s, skip));
}

// Cancels the marked chamfers of one string; false when memory ran out.
bool CancelString(DDMContext* ctx, plat::Hwnd view, const MarkedString& m, int restore, int check) {
  auto* grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, m.grp));
  void* page = DAM_GetPage(ctx->dam, m.page);
  auto* s = page ? static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, m.index)) : nullptr;
  if (!grp || !s) return true;
  const int32_t used = StringUsedPoints(s);
  s->status |= kSigStsHidden;
  Repaint(ctx, view, grp, s, kRepaintHidden, 0);
  s->status &= ~kSigStsHidden;
  auto* pts = static_cast<SigPoint*>(MemAlloc(ctx->owner, size_t(used) * sizeof(SigPoint), "ChamferCancel"));
  CEditStored stored;
  std::vector<int32_t> corners;
  int32_t n = 0;
  if (pts) {
    CornerPoints(s, pts, &n, &corners);
    ClearCancelMarks(pts, n, corners, restore);
  }
  const bool made = pts && CEditStoreString(ctx, s, grp, pts, n, &stored);
  if (pts) MemFree(ctx->owner, pts, "ChamferCancel");
  if (!made) {
    Repaint(ctx, view, grp, s, kPageCodeSigString, 0);
    return false;
  }
  grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, m.grp));  // storing may have moved it
  CEditRetireAndReport(s, stored, grp->netNo);
  for (int32_t k : corners) ReaimAt(ctx, view, stored.s, k);
  DDMLHead* list = DDM_SigStrToDDML_Taper(ctx, nullptr, grp, stored.s, 1);
  if (list) VPT_SendPaint(view, kPageCodeSigString, list);
  if (check && !corners.empty()) CEditCheckRecords(ctx, view, list, corners[0] - 1, corners[0] + 1);
  if (list) MemFree(ctx->owner, list, nullptr);
  return true;
}

}  // namespace

int DDM_SigCEditChamferCancel(DDMContext* ctx, plat::Hwnd view, void*, int restore, int check) {
  if (!ctx) return 1;
  for (const MarkedString& m : MarkedStrings(ctx))
    if (!CancelString(ctx, view, m, restore, check)) return 0;
  return 1;
}
