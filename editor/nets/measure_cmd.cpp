// The distance and angle measurements. Each command repeats until the user
// finishes: the picked points are kept per command, the request is replaced
// at every step (with the rubber band that shows the legs so far) and the
// result goes into the command's panel record, shown by showing the panel
// again. Nothing of the design is touched but the cursor jump at the start.
#include "editor/nets/measure_cmd.h"

#include <cmath>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/common/step_command.h"
#include "editor/edit/measure_panels.h"
#include "editor/figure/fig_rubber.h"
#include "editor/nets/nets_commands.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_snap.h"
#include "editor/shell/view_widget.h"

namespace {

constexpr int kDistancePanel = 23, kAnglePanel = 24;

struct Pt {
  int32_t x = 0, y = 0;
};

// What a run keeps between its steps: its run's (FUNC_RunState).
struct MeasureState {
  int step = 0;
  Pt p[3];  // distance: P1, P2; angle: S, V, E
};

PanelRecord* Record(int panel) {
  MainWndState* st = MAIN_GetState();
  return st ? PANEL_Record(st, panel) : nullptr;
}

void SetValue(int panel, double value) {
  PanelRecord* rec = Record(panel);
  MeasurePanelRec r = MeasureRecordGet<MeasurePanelRec>(rec);
  r.value = value;
  MeasureRecordPut(rec, r);
}

// The point to measure for a cursor point: onto a pin or VIA pad when the
// lead-in switch is on and one is there, else onto an element edge when the
// edge switch is on, else the cursor point.
Pt MeasurePickPoint(DDMContext* ctx, Pt cursor) {
  int32_t p[2] = {cursor.x, cursor.y};
  EnvironTable* env = ENV_Of(ctx);
  if (env && ENV_GetLeadin(env) && LeadInCatch(p)) return {p[0], p[1]};
  if (env && ENV_GetEdge(env)) {
    EdgeCatch(p);
    return {p[0], p[1]};
  }
  return cursor;
}

// The point of item 1 (dropped): the grid point with the panel's grid switch
// on, otherwise the cursor point through the catches.
Pt TakePoint(DDMContext* ctx, DinRequest* req, int panel) {
  Pt p;
  const MeasurePanelRec r = MeasureRecordGet<MeasurePanelRec>(Record(panel));
  if (r.grid == 1) {
    DIN_GetItemSnapPoint(req, 1, &p.x, &p.y);
  } else {
    DIN_GetItemPoint(req, 1, &p.x, &p.y);
    p = MeasurePickPoint(ctx, p);
  }
  DIN_DropLastItem(req);
  return p;
}

RubberList* OneLeg(Pt p) { return PdlMakePlaceRubber(nullptr, p.x, p.y); }

RubberList* Steps(std::initializer_list<RubberStep> steps) {
  RubberList* list = RubberListNew(int32_t(steps.size()), "PdlMakeMakeUpRubber");
  if (!list) return nullptr;
  *list = RubberList{RUBBER_COLOUR_WHITE, 0, 0, 0, int32_t(steps.size())};
  RubberStep* out = RubberListSteps(list);
  for (const RubberStep& s : steps) *out++ = s;
  return list;
}
RubberStep At(uint16_t kind, Pt p = {}) { return RubberStep{kind, 0, 0, p.x, p.y, 0}; }

// A measuring run within one call: its requests and what it keeps.
struct Measure {
  StepCmd& c;
  MeasureState& s;
  int panel;

  void Replace(int prompt, RubberList* rubber = nullptr) {
    c.CloseTop();
    c.Push(DIN_REQ_POINT, prompt, 0, 0, rubber);
  }

  // Back to the first point: the value cleared, the view repainted, the
  // panel shown again.
  void Restart(int prompt) {
    SetValue(panel, 0.0);
    VIEW_PaintNow();
    PANEL_Hide();
    PANEL_Show(panel);
    Replace(prompt);
    s.step = 0;
  }

  Pt Take(DinRequest* req) { return TakePoint(c.ctx, req, panel); }

  void DistanceInput(DinRequest* req) {
    if (s.step == 0) {
      s.p[0] = Take(req);
      s.step = 1;
      Replace(PROMPT_SECOND_POINT, OneLeg(s.p[0]));
      return;
    }
    s.p[1] = Take(req);
    SetValue(panel, Measure_DistanceMm(s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y));
    PANEL_Show(panel);
    Replace(PROMPT_FIRST_POINT, PdlMakeMakeUpRubber(nullptr, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y));
    s.step = 0;
  }

  StepNext DistanceBack() {
    if (s.step == 0) return StepNext::kEnd;
    s.step = 0;
    Replace(PROMPT_FIRST_POINT);
    return StepNext::kStay;
  }

  void AngleInput(DinRequest* req) {
    const Pt p = Take(req);
    if (s.step == 0) {
      s.p[0] = p;
      Replace(PROMPT_MIDDLE, OneLeg(p));
      s.step = 1;
    } else if (s.step == 1) {
      s.p[1] = p;
      Replace(PROMPT_END, Steps({At(RUBBER_MOVE, s.p[0]), At(RUBBER_LINE, s.p[1]), At(RUBBER_REL_LINE)}));
      s.step = 2;
    } else {
      s.p[2] = p;
      const int32_t a[2] = {s.p[0].x, s.p[0].y}, v[2] = {s.p[1].x, s.p[1].y}, e[2] = {s.p[2].x, s.p[2].y};
      SetValue(panel, Measure_AngleDeg(a, v, e));
      PANEL_Show(panel);
      Replace(PROMPT_START, Steps({At(RUBBER_REL_MOVE), At(RUBBER_LINE, s.p[2]), At(RUBBER_LINE, s.p[1]),
                                   At(RUBBER_LINE, s.p[0]), At(RUBBER_REL_MOVE)}));
      s.step = 0;
    }
  }

  StepNext AngleBack() {
    if (s.step == 0) return StepNext::kEnd;
    if (s.step == 1) {
      s.step = 0;
      Replace(PROMPT_START);
    } else {
      s.step = 1;
      Replace(PROMPT_MIDDLE, OneLeg(s.p[0]));
    }
    return StepNext::kStay;
  }
};

// Both measurements on one request, replaced at every point: a click starts
// over, a right click finishes, the engine may close them at any point.
template <int kPanel, int kFirstPrompt>
StepCommand MeasureCommand(void (Measure::*input)(DinRequest*), StepNext (Measure::*back)()) {
  static constexpr auto of = [](StepCmd& c) { return Measure{c, FUNC_RunState<MeasureState>(c.row), kPanel}; };
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, kFirstPrompt, 0);
    SetValue(kPanel, 0.0);
    PANEL_Show(kPanel);
    return StepNext::kStay;
  };
  d.steps = {{.step = 0,
              .input = [input](StepCmd& c, const StepAns& a) {
                auto m = of(c);
                (m.*input)(a.req);
                return StepNext::kStay;
              },
              .yes = [](StepCmd& c, const StepAns&) {
                of(c).Restart(kFirstPrompt);
                return StepNext::kStay;
              },
              .no = [](StepCmd&, const StepAns&) { return StepModesWereOn() ? StepNext::kStay : StepNext::kEnd; },
              .back = [back](StepCmd& c, const StepAns&) {
                auto m = of(c);
                return (m.*back)();
              },
              .closable = 1}};
  return d;
}

}  // namespace

double Measure_DistanceMm(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return Distance_Pnt_to_Pnt(x1, y1, x2, y2) / kUnitsPerMm;
}

double MeasureDirAngle(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  // These two constants as they are (not the library's pi): the degrees
  // shown must not move in the last digit between versions.
  double t = std::atan2((by - double(ay)) / kUnitsPerMm, (bx - double(ax)) / kUnitsPerMm);
  if (t < 0) t += 6.283185307179588;
  return t * 180.0 / 3.141592653589794;
}

double Measure_AngleDeg(const int32_t s[2], const int32_t v[2], const int32_t e[2]) {
  const double a1 = MeasureDirAngle(v[0], v[1], s[0], s[1]);
  double a2 = MeasureDirAngle(v[0], v[1], e[0], e[1]);
  if (a1 > a2) a2 += 360.0;
  return a2 - a1;
}

int CMD_MeasureDistance(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd =
      MeasureCommand<kDistancePanel, PROMPT_FIRST_POINT>(&Measure::DistanceInput, &Measure::DistanceBack);
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_MeasureAngle(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = MeasureCommand<kAnglePanel, PROMPT_START>(&Measure::AngleInput, &Measure::AngleBack);
  return StepCommandCall(row, flag, req, cmd);
}
