/*
 * Snaps a point to signal geometry under the cursor: to the nearer end of a line or arc, or to the
 * centre of a via. Both catches turn five display pixels into a catch size in design units, walk
 * the nets' pages and stop at the first element that qualifies, which need not be the closest one.
 * The line catch narrows the pages by the pick index and by a rough box test before it converts
 * strings into line and arc records. The point is written only on success, so every test sees the
 * caller's original position.
 */
#include "core/editops/edge_catch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/store/root_pages.h"
#include "core/display/display_context.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_walk.h"
#include "core/nets/sig_strings.h"
#include "core/tables/line_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "core/nets/sig_via.h"
#include "core/select/net_pick_index.h"

namespace {

constexpr uint16_t kLevelHidden = 0x8000;
constexpr uint32_t kSegmentMarked = 0x4;

// The coordinates become doubles before the subtraction, so points far apart cannot overflow 32
// bits.
double Dist(FmtXY a, FmtXY b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// The string page's first string is live and its level shown.
bool PageShown(DDMContext* ctx, void* page) {
  // The first string decides for the whole page: when it is missing or deleted, the page is
  // skipped. Without a level table the page counts as shown.
  const auto* s = static_cast<const SigStringData*>(DDM_GetSigStringData(ctx, page, 0));
  if (!s || (s->status & kSigStsDeleted)) return false;
  DataPH* levels = TLV_Of(ctx);
  return !levels || !(TLV_Get_DispSts(levels, s->level) & kLevelHidden);
}

// The end of a hit element to snap to, or false when it is too far.
bool SnapEnd(const QNFigRec& f, FmtXY p, FmtXY* out) {
  // For a line from (0, 0) to (1000000, 0), a point at (150000, 0) snaps to the start, 150000
  // away. A point at (500000, 0) is 500000 from either end and is refused, although it lies on the
  // line. A distance of exactly the limit is still taken.
  const FmtXY s{f.u.ends.x1, f.u.ends.y1}, e{f.u.ends.x2, f.u.ends.y2};
  const FmtXY end = Dist(p, s) < Dist(p, e) ? s : e;
  if (Dist(p, end) > kEdgeSnapDistance) return false;
  *out = end;
  return true;
}

// 1 when the point lies on the via's pad of the aperture grown by the catch size.
bool OnPad(const SigVia& v, const TszTblRec* ap, FmtXY p, FmtXY catchSize) {
  // The catch size is added to the full width before halving. With width 600, height 0 and a catch
  // size of 100, the reach is 350 each way: an offset of (300, 300) lies on a square pad, but is
  // about 424 from the centre and so misses a round one.
  const FmtXY out = TSZ_Get_OutWidthXY(ap);
  const uint16_t shape = TSZ_Get_ShpCode(ap);
  if (out.x <= 0 || shape > 7) return false;
  const int64_t dx = std::llabs(int64_t(p.x) - v.x), dy = std::llabs(int64_t(p.y) - v.y);
  const int64_t rx = (int64_t(out.x) + catchSize.x) / 2;
  if (shape % 2 == 0) return dx <= rx && dy <= rx && std::hypot(double(dx), double(dy)) <= double(rx);
  const int64_t h = out.y > 0 ? out.y : out.x;
  return dx <= rx && dy <= (h + catchSize.y) / 2;
}

// Whether a string of the page may lie within 'reach' (plus its line width)
// of p: a page whose strings all bound themselves by their points and lie
// farther away need not be converted to be searched.
struct Reach {
  int64_t reach;
  void* table;    // the design's line table
  void* current;  // the line table in use
};
// This test may let a page through needlessly but must not drop one that could be hit. So a string
// without a plain box counts as near, and the wider of the two tables' line widths is used.
bool PageMayReach(DDMContext* ctx, void* page, FmtXY p, const Reach& r) {
  struct Ask {
    FmtXY p;
    const Reach& r;
    bool near = false;
  } ask{p, r};
  SIG_ForEachStringRecord(
      ctx, page,
      [](void* string, void* user) {
        auto& a = *static_cast<Ask*>(user);
        // The callback has no way to stop the walk, so once one string is near the rest are passed
        // over cheaply.
        if (a.near) return;
        const int32_t row = static_cast<const SigStringData*>(string)->lineNo;
        const int64_t width = std::max(a.r.table ? TLL_Get_ZLinWidth(a.r.table, row) : 0,
                                       a.r.current ? TLL_Get_ZLinWidth(a.r.current, row) : 0);
        int64_t b[4];
        a.near = !SIG_PlainStringBox(string, a.r.reach + width + 1, b) ||
                 (a.p.x >= b[0] && a.p.x <= b[2] && a.p.y >= b[1] && a.p.y <= b[3]);
      },
      &ask);
  return ask.near;
}

}  // namespace

int Edge_Catch4Signal(DDMContext* ctx, const DisplaySC* sc, FmtXY* point, int skipMarked) {
  if (!ctx || !sc || !point || !DDM_Open_PCBInfData(ctx) || WIN_GetLineDispMode(ctx) == 0) return 0;
  const FmtXY catchSize = DSP_DWtoLWz(sc, 5, 5);
  const Reach reach{std::max(std::abs(catchSize.x), std::abs(catchSize.y)), DDM_Open_LineLineTable(ctx),
                    TLL_Of(ctx)};
  DDMLHead* list = nullptr;  // one list for every page
  int found = 0;
  const auto visit = [&](const NetGrpData* grp, int32_t i) {
    void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString);
    if (!page || !PageShown(ctx, page)) return;
    if (!PageMayReach(ctx, page, *point, reach)) return;
    // The list is emptied but kept for reuse; otherwise the loop below, which starts at 0, would
    // meet the previous page's records again.
    if (list) list->count = 0;
    list = DDM_SigStrToDDML_Filtered(ctx, 0, list, grp, page);
    for (int32_t k = 0; k < DDM_GetDDMLDataNum(list) && !found; ++k) {
      const QNFigRec& f = DDML_Records(list)[k].fig;
      if (skipMarked && (f.status & kSegmentMarked)) continue;
      int hit = 0;
      if (f.kind == kFigKindLine) hit = pDL_PointOnLine(0, *point, catchSize.x, catchSize.y, &f);
      else if (f.kind == kFigKindArcCw || f.kind == kFigKindArcCcw)
        hit = pDL_PointOnArc(0, *point, catchSize.x, catchSize.y, &f);
      // A hit whose nearer end is too far away leaves found at 0, and the search goes on with the
      // next element.
      if (hit) found = SnapEnd(f, *point, point) ? 1 : 0;
    }
  };
  // Only the pages the picks' index says may reach the point, when it can.
  std::vector<NetPickRecord> near;
  // When the index cannot answer, every net group is walked instead. Both ways go through the same
  // visit, so the page and mark checks are the same.
  if (NetPickRecords(ctx, *point, reach.reach, &near)) {
    for (const NetPickRecord& at : NetPickPages(near, kPageCodeSigString)) {
      const NetGrpData* grp = NetListGroup(ctx, at.net);
      // The slot comes from the index, so it is checked against the group's present room before
      // use.
      if (grp && at.page < NetGrpListRoom(grp)) visit(grp, at.page);
      if (found) break;
    }
  } else {
    for (int32_t g = 0; g < NetListCount(ctx) && !found; ++g) {
      const NetGrpData* grp = NetListGroup(ctx, g);
      for (int32_t i = 0; grp && i < NetGrpListRoom(grp) && !found; ++i) visit(grp, i);
    }
  }
  // The one list is freed here for both outcomes, so a return added between its first use and this
  // line would leak it.
  MemFree(ctx->owner, list, "Edge_Catch4Signal");
  return found;
}

// Display slots form the outer loop, so a via hit on an earlier slot's level wins over one on a
// later slot, whatever their nets.
int Edge_Catch4SigVia(DDMContext* ctx, const DisplaySC* sc, FmtXY* point, int skipMarked) {
  if (!ctx || !sc || !point || !DDM_Open_PCBInfData(ctx) || WIN_GetViaDispMode(ctx) == 0) return 0;
  void* vias = DDM_Open_ViaTable(ctx);
  DataPH* apertures = TSZ_Of(ctx);
  if (!vias || !apertures) return 0;
  const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
  const FmtXY catchSize = DSP_DWtoLWz(sc, 5, 5);
  for (int slot = 0; slot < kViaDispSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level <= 0) continue;
    for (int32_t g = 0; g < NetListCount(ctx); ++g) {
      const NetGrpData* grp = NetListGroup(ctx, g);
      if (!grp) continue;
      for (int32_t i = 0; i < NetGrpListRoom(grp); ++i) {
        void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia);
        if (!page) continue;
        for (int32_t k = 0; k < SigPageCount(ctx, page); ++k) {
          const auto* v = static_cast<const SigVia*>(SigFixedSlot(page, kSigViaBytes, k));
          // The first empty slot or record of another kind ends the page, whereas a deleted or
          // marked via is merely stepped over.
          if (!v || v->kind != kSigKindVia) break;
          if ((v->status & kSigStsDeleted) || (skipMarked && (v->status & kSegmentMarked))) continue;
          const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, v->viaNo);
          // The pad depends on the level: the via's row gives an aperture number for it, and 0 or
          // less means there is no pad to hit there.
          const int32_t apt = row ? TVT_Get_AptNo_Level(layers, row, level) : 0;
          if (apt <= 0) continue;
          const TszTblRec* ap = TSZ_Get_TszTblRec(apertures, apt);
          if (!ap || !OnPad(*v, ap, *point, catchSize)) continue;
          *point = FmtXY{v->x, v->y};
          return 1;
        }
      }
    }
  }
  return 0;
}
