#include "core/editops/edge_catch.h"

#include <cmath>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/store/root_pages.h"
#include "core/display/display_context.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint16_t kLevelHidden = 0x8000;
constexpr uint32_t kSegmentMarked = 0x4;

double Dist(FmtXY a, FmtXY b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// The string page's first string is live and its level shown.
bool PageShown(DDMContext* ctx, void* page) {
  const auto* s = static_cast<const SigStringData*>(DDM_GetSigStringData(ctx, page, 0));
  if (!s || (s->status & kSigStsDeleted)) return false;
  DataPH* levels = TLV_Get_TlvClass();
  return !levels || !(TLV_Get_DispSts(levels, s->level) & kLevelHidden);
}

// The end of a hit element to snap to, or false when it is too far.
bool SnapEnd(const QNFigRec& f, FmtXY p, FmtXY* out) {
  const FmtXY s{f.u.ends.x1, f.u.ends.y1}, e{f.u.ends.x2, f.u.ends.y2};
  const FmtXY end = Dist(p, s) < Dist(p, e) ? s : e;
  if (Dist(p, end) > kEdgeSnapDistance) return false;
  *out = end;
  return true;
}

}  // namespace

int Edge_Catch4Signal(DDMContext* ctx, const DisplaySC* sc, FmtXY* point, int skipMarked) {
  if (!ctx || !sc || !point || !DDM_Open_PCBInfData(ctx) || WIN_GetLineDispMode(ctx) == 0) return 0;
  const FmtXY catchSize = DSP_DWtoLWz(sc, 5, 5);
  DDMLHead* list = nullptr;  // one list for every page
  int found = 0;
  for (int32_t g = 0; g < NetListCount(ctx) && !found; ++g) {
    const NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp) continue;
    for (int32_t i = 0; i < NetGrpListRoom(grp) && !found; ++i) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString);
      if (!page || !PageShown(ctx, page)) continue;
      if (list) list->count = 0;
      list = DDM_SigStrToDDML_Filtered(ctx, 0, list, grp, page);
      for (int32_t k = 0; k < DDM_GetDDMLDataNum(list) && !found; ++k) {
        const QNFigRec& f = DDML_Records(list)[k].fig;
        if (skipMarked && (f.status & kSegmentMarked)) continue;
        int hit = 0;
        if (f.kind == kFigKindLine) hit = pDL_PointOnLine(0, *point, catchSize.x, catchSize.y, &f);
        else if (f.kind == kFigKindArcCw || f.kind == kFigKindArcCcw)
          hit = pDL_PointOnArc(0, *point, catchSize.x, catchSize.y, &f);
        if (hit) found = SnapEnd(f, *point, point) ? 1 : 0;
      }
    }
  }
  MemFree(ctx->owner, list, "Edge_Catch4Signal");
  return found;
}
