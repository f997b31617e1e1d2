// The hatching display command: every Yes computes the hatching of the
// panel's level afresh into a temporary display over the view (the one
// shown before is taken away and its area repainted); No ends the command
// and takes the display away. The design is not changed.
//
// The display is the run's (FUNC_RunState): at most one, taken away at the
// run's end.
#include "editor/planes/hatch_disp_cmd.h"

#include <algorithm>

#include "editor/common/step_command.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "core/editops/sig_route_settings.h"
#include "editor/shell/view_area.h"

namespace {

// What a run keeps between its steps.
struct HatchState {
  HatchiDispRec* shown = nullptr;
};
HatchState& StateOf(const FuncTblRec* row) { return FUNC_RunState<HatchState>(row); }

HatchDispParam Options() {
  HatchDispParam p{};
  if (const PlanePanelRecords* r = PlanePanels_Records()) {
    p.level = SigLoad(r->hatchDisp.level);
    p.outline = SigLoad(r->hatchDisp.outline);
    p.third = SigLoad(r->hatchDisp.hatching);
  }
  return p;
}

// Takes the display away and repaints where its lines were.
void TakeAway(HatchState& s, DDMContext* ctx) {
  if (!s.shown) return;
  const int32_t count = DDM_HatchiDisp_GetHatchiLineCnt(s.shown);
  LtrbRect rect{};
  DDM_HatchiDisp_GetHatchiLineRect(&rect, s.shown);
  DDM_FigPlace_TmpDispEnd(ctx, s.shown);
  s.shown = nullptr;
  PzbHatchRepaint(nullptr, &count, &rect);
}

void Show(HatchState& s, DDMContext* ctx) {
  TakeAway(s, ctx);
  HatchiDispRec* rec = DDM_FigPlane_TmpDispStart(ctx);
  if (!rec) return;
  int32_t warning = 0;
  rec = DDM_QnPlaneHatchingDisp(ctx, nullptr, Options(), rec, &warning);
  if (rec && DDM_HatchiDisp_GetHatchiLineCnt(rec) < 1) {
    DDM_FigPlace_TmpDispEnd(ctx, rec);  // nothing hatched: no display
    rec = nullptr;
  }
  s.shown = rec;
  if (s.shown) PzbHatchRepaint(s.shown, nullptr, nullptr);
  if (warning == -1)
    VIEW_MessageBox(SHELL_Port().ViewWindow(), "塗り込み幅が０のものが存在します。\nその塗り込みは表示されていません。",
                    "ハッチング表示", plat::MB_OK);
}


// The confirmation is the whole command: each left click shows the hatching
// again, a right click ends; finish and back do nothing.
StepCommand HatchCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kPlaneDataKind;
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 0);
    PANEL_Show(kHatchDispPanelNo);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { TakeAway(StateOf(c.row), c.ctx); };
  d.steps = {{.step = 0,
              .yes = [](StepCmd& c, const StepAns&) {
                Show(StateOf(c.row), c.ctx);
                return StepNext::kStay;
              },
              .no = [](StepCmd&, const StepAns&) { return StepModesWereOn() ? StepNext::kStay : StepNext::kEnd; },
              .finish = StepStay,
              .back = StepStay,
              .closable = 1}};
  return d;
}

}  // namespace

void PzbHatchRepaint(const HatchiDispRec* display, const int32_t* count, const LtrbRect* rect) {
  if (!display && (!count || !rect)) return;
  const int32_t n = count ? *count : DDM_HatchiDisp_GetHatchiLineCnt(display);
  if (n < 1) return;
  LtrbRect r{};
  if (rect) r = *rect;
  else DDM_HatchiDisp_GetHatchiLineRect(&r, display);
  // VIEW_Invalidate grows the mapped rectangle by a pixel on every side.
  const int32_t area[4] = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                           std::max(r.top, r.bottom)};
  VIEW_Invalidate(area, 1, 1);
}

const HatchiDispRec* PzbHatchShown() {
  const HatchState* s = FUNC_FindRunState<HatchState>(CMD_HatchingDisplay);
  return s ? s->shown : nullptr;
}

int CMD_HatchingDisplay(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = HatchCommand();
  return StepCommandCall(row, flag, req, cmd);
}
