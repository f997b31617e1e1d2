#include "editor/artwork/leader_picks.h"

#include "core/display/display_context.h"
#include "core/db/store/page_lists.h"
#include "core/select/corner_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/select/sig_sel_inuse.h"
#include "core/select/sig_via_edit_catch.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_search.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_edit_display.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_select_one.h"

namespace {

constexpr int kCatchPixels = 3;
// Plane catches: outline and voids, arc sides only.
constexpr int kAllFigures = 0, kArcSides = 2;

// A selection with at least one entry, else null (what was given freed).
SelectObj* NonEmpty(DDMContext* ctx, SelectObj* sel) {
  if (sel && DDM_GetSelectGrpNum(ctx, sel) > 0 && DDM_GetSelectGrpDataNum(ctx, sel, 0) > 0) return sel;
  if (sel) DDM_SelectObjFree(ctx, sel);
  return nullptr;
}

void HoldFigure(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* rec, LeaderPick* pick) {
  PdlUpdateNotify(ctx, view, page, rec, 1, 0);
  *pick = {LeaderPick::kFigure, page, rec, nullptr, 0};
}

void HoldSignal(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, LeaderPick* pick) {
  DDM_SigSelDataInuse(ctx, view, sel, 1, 0);
  *pick = {LeaderPick::kSignal, nullptr, nullptr, sel, 0};
}

SelectObj* CatchFillet(DDMContext* ctx, plat::Hwnd view, FmtXY at) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return nullptr;
  const PdlViewMapping mapping;
  const FmtXY reach = mapping.get() ? DSP_DWtoLWz(mapping.get(), kCatchPixels, kCatchPixels) : FmtXY{1, 1};
  SelectObj* sel = NonEmpty(ctx, DDM_SigFilletChamferCatch(ctx, view, cond, at.x, at.y, reach.x, reach.y, 1, 1));
  DDM_DelSelCondition(ctx, cond);
  return sel;
}

void LetPlaneGo(int32_t page) {
  PzbEditRedrawMarked();
  PzbEditRelease(page, 1);
  // The catch locked the plane for this designer; the others hear it free.
  if (DataPH* p = dam_GetDataInPage(kKindPlanes, static_cast<int16_t>(page))) PzbSetSelect(p, 0, 0, 0);
}

bool CatchPlaneArc(DDMContext* ctx, FmtXY at, LeaderPick* pick, int32_t* radius) {
  const int32_t page = PzbEditCatch(ctx, at.x, at.y);
  if (page < 1) return false;
  int32_t figure = 0, vertex = 0;
  if (PzbEditCatchVertex(kAllFigures, kArcSides, at, &figure, &vertex) != 1) {
    LetPlaneGo(page);
    return false;
  }
  PzbEditMarkVertex();
  *radius = PzbEditGetVertex(vertex);
  *pick = {LeaderPick::kPlane, nullptr, nullptr, nullptr, page};
  return true;
}

}  // namespace

bool LeaderPickVia(DDMContext* ctx, plat::Hwnd view, FmtXY at, LeaderPick* pick, int32_t* viaNo) {
  DataPH* page = nullptr;
  QNFigRec* rec = PdpPinSearchPoint(ctx, at.x, at.y, &page);
  if (!rec) rec = PdvSearchAllLevels(ctx, at, &page);
  if (rec) {
    HoldFigure(ctx, view, page, rec, pick);
    *viaNo = rec->tableNo;
    return true;
  }
  SelectObj* sel = NonEmpty(ctx, DDM_EdtChnSigVia_Catch(ctx, at.x, at.y));
  if (!sel) return false;
  HoldSignal(ctx, view, sel, pick);
  *viaNo = DDM_GetSelViaViano(ctx, sel, 0, 0);
  return true;
}

bool LeaderPickArc(DDMContext* ctx, plat::Hwnd view, FmtXY at, LeaderPick* pick, int32_t* radius) {
  DataPH* page = nullptr;
  if (QNFigRec* arc = PdlCatchLine(ctx, 0, kPdlKindArcs, at, 0, &page)) {
    HoldFigure(ctx, view, page, arc, pick);
    *radius = arc->length;
    return true;
  }
  if (SelectObj* sel = CatchFillet(ctx, view, at)) {
    HoldSignal(ctx, view, sel, pick);
    *radius = DDM_GetSelFilletR(ctx, sel, 0, 0);
    return true;
  }
  return CatchPlaneArc(ctx, at, pick, radius);
}

void LeaderRelease(DDMContext* ctx, plat::Hwnd view, LeaderPick* pick) {
  switch (pick->kind) {
    case LeaderPick::kFigure:
      PdlUpdateNotify(ctx, view, pick->page, pick->rec, 0, 0);
      break;
    case LeaderPick::kSignal:
      DDM_SigSelDataInuse(ctx, view, pick->sel, 0, 0);
      DDM_SelectObjFree(ctx, pick->sel);
      break;
    case LeaderPick::kPlane:
      LetPlaneGo(pick->plane);
      break;
    case LeaderPick::kNone:
      break;
  }
  *pick = {};
}
