#include "editor/artwork/leader_picks.h"

#include "core/display/display_context.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_plane.h"
#include "core/editops/edit_batch_sig.h"
#include "core/select/corner_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/select/sig_via_edit_catch.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_search.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_edit_display.h"
#include "editor/planes/plane_edit_work.h"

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

// A pin is shown selected only: it is held with its part by the commands
// that edit parts.
void HoldPin(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* rec, LeaderPick* pick) {
  PdlUpdateNotify(ctx, view, page, rec, 1, 0);
  *pick = {};
  pick->kind = LeaderPick::kPin, pick->page = page, pick->rec = rec;
}

// A figure VIA or arc held by the pick's batch: marked selected, locked.
void HoldFigure(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* rec, LeaderPick* pick) {
  *pick = {};
  pick->kind = LeaderPick::kHeld;
  pick->held = EditBatch(view);
  pick->held.Touch(ctx, page, rec, 1, EditBatch::Hold::kMarked);
}

// The signal elements the list names held by the pick's batch (the list
// is freed: the batch keeps the entries).
void HoldSignal(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, LeaderPick* pick) {
  *pick = {};
  pick->kind = LeaderPick::kHeld;
  pick->held = EditBatch(view);
  pick->held.Kind<SigEditKind>().Hold(ctx, view, sel, SigMarks{SigMarker::kSelect, 1, 0, 1});
  DDM_SelectObjFree(ctx, sel);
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

// The caught plane let go: its marked arc taken off the view, released from
// the work, and its hold ended by the pick's batch (unlocked, the members
// asked to redraw, repainted).
void LetPlaneGo(DDMContext* ctx, int32_t page, EditBatch& held) {
  PzbEditRedrawMarked(ctx, PzbEditGet());
  PzbEditRelease(page, 0);
  held.Commit(ctx);
}

bool CatchPlaneArc(DDMContext* ctx, plat::Hwnd view, FmtXY at, LeaderPick* pick, int32_t* radius) {
  EditBatch held(view);
  const int32_t page = PzbEditCatch(ctx, view, at.x, at.y, held.Kind<PlaneEditKind>());
  if (page < 1) return false;
  int32_t figure = 0, vertex = 0;
  if (PzbEditCatchVertex(kAllFigures, kArcSides, at, &figure, &vertex) != 1) {
    LetPlaneGo(ctx, page, held);
    return false;
  }
  PzbEditMarkVertex(PzbEditGet());
  *radius = PzbEditGetVertex(vertex);
  *pick = {};
  pick->kind = LeaderPick::kPlane, pick->plane = page;
  pick->held = std::move(held);
  return true;
}

}  // namespace

bool LeaderPickVia(DDMContext* ctx, plat::Hwnd view, FmtXY at, LeaderPick* pick, int32_t* viaNo) {
  DataPH* page = nullptr;
  if (QNFigRec* pin = PdpPinSearchPoint(ctx, at.x, at.y, &page)) {
    HoldPin(ctx, view, page, pin, pick);
    *viaNo = pin->tableNo;
    return true;
  }
  if (QNFigRec* via = PdvSearchAllLevels(ctx, at, &page)) {
    *viaNo = via->tableNo;
    HoldFigure(ctx, view, page, via, pick);
    return true;
  }
  SelectObj* sel = NonEmpty(ctx, DDM_EdtChnSigVia_Catch(ctx, at.x, at.y));
  if (!sel) return false;
  *viaNo = DDM_GetSelViaViano(ctx, sel, 0, 0);
  HoldSignal(ctx, view, sel, pick);
  return true;
}

bool LeaderPickArc(DDMContext* ctx, plat::Hwnd view, FmtXY at, LeaderPick* pick, int32_t* radius) {
  DataPH* page = nullptr;
  if (QNFigRec* arc = PdlCatchLine(ctx, 0, kPdlKindArcs, at, 0, &page)) {
    *radius = arc->length;
    HoldFigure(ctx, view, page, arc, pick);
    return true;
  }
  if (SelectObj* sel = CatchFillet(ctx, view, at)) {
    *radius = DDM_GetSelFilletR(ctx, sel, 0, 0);
    HoldSignal(ctx, view, sel, pick);
    return true;
  }
  return CatchPlaneArc(ctx, view, at, pick, radius);
}

void LeaderRelease(DDMContext* ctx, plat::Hwnd view, LeaderPick* pick) {
  switch (pick->kind) {
    case LeaderPick::kPin:
      PdlUpdateNotify(ctx, view, pick->page, pick->rec, 0, 0);
      break;
    case LeaderPick::kHeld:
      pick->held.Commit(ctx);
      break;
    case LeaderPick::kPlane:
      LetPlaneGo(ctx, pick->plane, pick->held);
      break;
    case LeaderPick::kNone:
      break;
  }
  *pick = {};
}
