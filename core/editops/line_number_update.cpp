/*
 * Gives marked sections of signal strings a new line number by replacing each such string with
 * shorter ones, and lists a net's segments as a selection. The update walks net groups, their
 * string pages and the strings by index, and copies a string's head and points before any piece is
 * stored, since the record must be looked up again after registrations. The old string is deleted
 * and reported once its last piece is stored. The listing walk changes no string.
 */
#include "core/editops/line_number_update.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/editops/sig_line_regist_points.h"
#include "core/nets/net_page_walk_internal.h"

namespace {

constexpr uint32_t kSkipStatus = kSigStsDeleted | kSigStsHidden;

bool Selected(const SigPoint& p) { return (p.marks & kSigPtMarkInUse) != 0; }

// The string at (page, index), found again after registrations.
SigStringData* StringAt(DDMContext* ctx, DAMPageNo pageNo, int32_t index) {
  void* page = DAM_GetPage(ctx->dam, pageNo);
  auto* s = page ? static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, index)) : nullptr;
  return s && s->kind == kSigKindString ? s : nullptr;
}

// Cuts one string (a copy of it in 'orig'); false when a piece could not be
// stored.
bool CutString(DDMContext* ctx, plat::Hwnd view, int32_t newLineNo, int32_t netNo, const SigStringData& head,
               const std::vector<SigPoint>& pts) {
  const int32_t n = int32_t(pts.size());
  // Allocated for every point before the first piece is stored.
  std::vector<SigPoint> run;
  run.reserve(pts.size());
  auto add = [&](SigPoint p) {
    p.marks &= uint16_t(~kSigPtMarkInUse);  // a piece must not be cut again by this walk
    run.push_back(p);
  };
  for (int32_t d = 0; d < n; ++d) {
    const bool last = d == n - 1;
    // A run ends at the last point or where the mark changes. With four points and a mark on point
    // 1 alone, the pieces are 0-1 with the old number, 1-2 with the new one and 2-3 with the old
    // one.
    if (d > 0 && (last || Selected(pts[size_t(d - 1)]) != Selected(pts[size_t(d)]))) {
      add(pts[size_t(d)]);
      const int32_t lineNo = Selected(pts[size_t(d - 1)]) ? newLineNo : head.lineNo;
      if (!DDM_SigLineRegistFromPoints(ctx, view, lineNo, head.level, head.physNet, head.lgpin, int32_t(run.size()),
                                       int32_t(run.size()), run.data(), netNo))
        return false;
      run.clear();
      if (last) break;
      // The boundary point also opens the next run, so neighbouring pieces stay joined; there it
      // must be of the first-point kind, whatever it was inside the old string.
      SigPoint first = pts[size_t(d)];
      first.kind = kSigPointFirst;
      add(first);
    } else {
      add(pts[size_t(d)]);
    }
  }
  return true;
}

}  // namespace

int DDM_SigDataUpdateLineNo_Line(DDMContext* ctx, plat::Hwnd view, int32_t newLineNo) {
  if (!ctx) return 1;
  for (int32_t g = 0; g < NetListCount(ctx); ++g) {
    for (int32_t i = 0;; ++i) {
      NetGrpData* grp = NetListGroup(ctx, g);
      if (!grp || i >= NetGrpListRoom(grp)) break;
      const int32_t netNo = grp->netNo;
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString);
      if (!page) continue;
      // The page number stays usable where the pointer may not, so StringAt can fetch the string
      // again after each cut.
      const DAMPageNo pageNo = DAM_GetPageNo(ctx->dam, page);
      for (int32_t k = 0;; ++k) {
        SigStringData* s = StringAt(ctx, pageNo, k);
        if (!s) break;
        if (s->status & kSkipStatus) continue;
        const int32_t n = StringUsedPoints(s);
        std::vector<SigPoint> pts;
        pts.reserve(size_t(n));
        for (int32_t d = 0; d < n; ++d) pts.push_back(*SigStringPoint(s, d));
        if (n < 2 || std::none_of(pts.begin(), pts.end(), Selected)) continue;
        const SigStringData head = *s;
        if (!CutString(ctx, view, newLineNo, netNo, head, pts)) return 0;
        s = StringAt(ctx, pageNo, k);
        if (!s) continue;
        s->status |= kSigStsDeleted;
        TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeSigString, 0, 0, s->elementNo, 0, 0, 0,
                        SigStringBytes(n), s);
      }
    }
  }
  return 1;
}

SelectObj* DDM_SigDataUpdateNetLineCatch(DDMContext* ctx, int32_t netNo, int32_t lineNo) {
  if (!ctx) return nullptr;
  SelectObj* sel = DDM_SelectObjCreate(ctx);
  if (!sel) return nullptr;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    if (grp->netNo != netNo) return false;
    const DAMPageNo pageNo = DAM_GetPageNo(ctx->dam, page), grpNo = DAM_GetPageNo(ctx->dam, grp);
    int32_t index = -1;
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      // Counted before any test, so that passed-over strings still take up an index and an entry
      // names the right string.
      ++index;
      if (s->status & (kSigStsDeleted | kSigStsHidden | kSigStsInUse)) return false;
      if (lineNo > 0 && s->lineNo != lineNo) return false;
      // A string of n points gives n - 1 entries; when an append answers null, the list built so
      // far is kept.
      for (int32_t m = 0, n = StringUsedPoints(s); m + 1 < n; ++m)
        if (SelectObj* grown = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(pageNo), index, m, 0, 0, int32_t(grpNo), 0,
                                                     0, 0, 0))
          sel = grown;
      return false;
    });
    return false;
  });
  return sel;
}
