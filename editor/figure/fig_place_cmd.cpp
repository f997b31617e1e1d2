// The figure placement commands (see fig_place_cmd.h).
//
// NOTES ON THE DESIGN
// (1) Nothing reaches the design before the finish: each element goes to the
//     work list, which draws it and can take it back; the finish commits
//     the list. A command ended from outside frees the list uncommitted
//     where its step has nothing finished, as the finish would.
// (2) The continuous line keeps its previous point, the count of points of
//     the chain and whether a via stands at the previous point. Its level
//     changes go straight to the level table's active level, which every
//     element added afterwards takes.
#include "editor/figure/fig_place_cmd.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_active_level.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_shapes.h"
#include "editor/figure/fig_via_pads.h"
#include "editor/figure/fig_via_records.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/level_choice_model.h"
#include "editor/figure/figure_commands.h"
#include "editor/common/route_switches.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/setting_bar.h"


namespace {

RubberList* ChainRubber(DDMContext* ctx, RubberList* previous, int wide, double margin, int32_t steps) {
  RubberListFree(nullptr, previous, "PdlMakeChainRubber");
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(steps), "PdlMakeChainRubber"));
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = steps;
  if (wide) {
    void* lines = ctx ? TLL_Of(ctx) : nullptr;
    const int32_t width = lines ? TLL_Get_ZLinWidth(ctx, lines, TLL_GetActiveLTblNo(lines)) : 0;
    list->halfWidth = width / 2 + dtol(margin * kUnitsPerMm);
  }
  return list;
}

}  // namespace

RubberList* PdlMakeChainRubber(DDMContext* ctx, RubberList* previous, int wide, double margin) {
  return ChainRubber(ctx, previous, wide, margin, 0);
}

RubberList* PdlMakeMakeupEndRubber(DDMContext* ctx, RubberList* previous, int wide, double margin, int32_t endX,
                                   int32_t endY) {
  RubberList* list = ChainRubber(ctx, previous, wide, margin, 2);
  if (!list) return nullptr;
  RubberStep steps[2]{};
  steps[0].kind = RUBBER_REL_LINE;
  steps[1].kind = RUBBER_LINE, steps[1].x = endX, steps[1].y = endY;
  std::memcpy(RubberListSteps(list), steps, sizeof steps);
  return list;
}

namespace {

constexpr int kCirclePanel = 7, kOvalPanel = 12, kChainPanel = 73;
constexpr int kAutoLockControl = 1727, kMarginControl = 1734, kWideControl = 1735;
enum Step { kFirst = 0, kSecond = 1 };

// What a run keeps between its steps (FUNC_RunState).
struct PlaceState {
  int32_t count = 0;
  FmtXY p1{}, p2{};
  // The continuous line.
  FmtXY previous{};
  bool via = false;
};

enum Cmd { kLine, kCircle, kArc2, kArc3, kChain, kRect, kOval };

PlaceState& Placing(const FigCmd& c) { return FUNC_RunState<PlaceState>(c.row); }

void SetActiveLevel(DDMContext* ctx, int16_t level) {
  if (DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr) TLV_SetActiveLevel(t, level);
}

int32_t WorkCount() {
  std::lock_guard hold(PdlWorkLock());
  return PdlWorkGet().page ? PdlWorkCount(PdlWorkGet()) : 0;
}

FigPanelValues Panel() {
  MainWndState* st = MAIN_GetState();
  PanelRecord* rec = st ? PANEL_Record(st, kFigValuesPanelNo) : nullptr;
  return rec ? FigPanelValuesGet(rec) : FigPanelValues{};
}

// ---- Placements by points ------------------------------------------------------

// The last placement's elements leave the work list: the design has none of
// them before the list is registered.
void DropPlacement(StepCmd& c, int elements) {
  for (int i = 0; i < elements; ++i) PdlWorkRollback(nullptr);
  --Placing(c).count;
}

// Back at the first step: a point already given is dropped (when the
// request takes several), else the last placement (its elements) is taken
// back, else the command ends.
StepHook BackAtFirst(int elements, bool points) {
  return [elements, points](StepCmd& c, const StepAns& a) {
    if (points && DIN_GetItemCount(a.req) > 0)
      DIN_DropLastItem(a.req);
    else if (Placing(c).count == 0)
      return StepNext::kEnd;
    else
      DropPlacement(c, elements);
    return StepNext::kStay;
  };
}

StepNext BeepAtSecond(StepCmd& c, const StepAns&) {
  c.Beep(plat::MB_ICONERROR);
  return StepNext::kStay;
}

// A placement command: its first request (and its option panel, 0 none);
// what was placed is committed at its end (erased from the view after when
// asked) and the list freed.
StepCommand PlaceCommand(int type, PromptNo prompt, int lock, int panel, bool erase) {
  StepCommand d;
  d.start = [type, prompt, lock, panel](StepCmd& c, int) {
    Placing(c).count = 0;
    if (!PdlWorkAlloc(c.view)) {
      FUNC_End(c.row);
      return StepNext::kStay;
    }
    if (panel) FigPanelShow(c.ctx, panel);
    PdlWorkReset();
    c.Push(type, prompt, kFirst, lock);
    return StepNext::kStay;
  };
  d.finish = [erase](StepCmd& c) {
    PlaceState& s = Placing(c);
    if (s.count > 0) {
      FigWorkCommit(c);
      if (erase) FigWorkErase();
    }
    PdlWorkFree(c.view);
    s.count = 0;
  };
  d.panel = panel != 0;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// The second point's request over the first point p1.
void PushSecond(StepCmd& c, int type, int lock) {
  const FmtXY& p1 = Placing(c).p1;
  c.Push(type, PROMPT_SECOND_POINT, kSecond, lock, PdlMakePlaceRubber(nullptr, p1.x, p1.y), &p1);
}

StepNext FirstPoint(StepCmd& c, const StepAns& a, int type, int lock) {
  Placing(c).p1 = FigSnapPoint(a.req);
  DIN_DropLastItem(a.req);
  PushSecond(c, type, lock);
  return StepNext::kStay;
}

// ---- Single line ----------------------------------------------------------------

StepNext LineEnd(StepCmd& c, const StepAns& a) {
  const FmtXY p = FigSnapPoint(a.req);
  DIN_DropLastItem(a.req);
  const FmtXY from{a.req->baseX, a.req->baseY};
  if (PdlWorkAddLine(0, FigActiveLevel(c.ctx), TLL_ActiveLineNoOf(c.ctx), -1, -1, from, p, 0)) {
    ++Placing(c).count;
    c.CloseTop();
  } else {
    c.Beep(plat::MB_ICONERROR);
  }
  return StepNext::kStay;
}

StepCommand LinePlace() {
  StepCommand d = PlaceCommand(DIN_REQ_POINT, PROMPT_FIRST_POINT, 1, 0, true);
  d.steps = {{.step = kFirst,
              .input = [](StepCmd& c, const StepAns& a) { return FirstPoint(c, a, DIN_REQ_POINT_BASE, 1); },
              .back = BackAtFirst(1, false)},
             {.step = kSecond, .input = LineEnd, .finish = BeepAtSecond}};
  return d;
}

// ---- Circle -----------------------------------------------------------------------

int32_t CircleR() { return PdlGetCircleR(PDL_Get_PdlClass()); }

StepNext CircleAt(StepCmd& c, const StepAns& a) {
  FmtXY centre = FigSnapPoint(a.req);
  DIN_DropLastItem(a.req);
  int32_t radius = CircleR();
  if (PdlWorkAddArc(0, kPdlArcFullCircle, FigActiveLevel(c.ctx), TLL_ActiveLineNoOf(c.ctx), -1, -1, centre, centre, centre, &centre,
                    &radius))
    ++Placing(c).count;
  else
    c.Beep(plat::MB_ICONERROR);
  return StepNext::kStay;
}

StepCommand CirclePlace() {
  StepCommand d = PlaceCommand(DIN_REQ_POINT, PROMPT_CENTRE, 0, kCirclePanel, false);
  // The circle's rubber at the pointer from the start.
  d.start = [start = d.start](StepCmd& c, int mode) {
    FmtXY at{};
    if (const DinRequest* waiting = DIN_TopRequest()) at = {waiting->rubberCursorX, waiting->rubberCursorY};
    start(c, mode);
    if (DinRequest* top = c.depth > 0 ? DIN_TopRequest() : nullptr) {
      StepCmd::SetRubber(top, PdlMakeRadiusArcRubber(CircleR()));
      StepCmd::SetRubberPoint(top, at);
    }
    return StepNext::kStay;
  };
  d.steps = {{.step = kFirst,
              .input = CircleAt,
              .back = BackAtFirst(1, false),
              // The radius changed on the panel.
              .panel =
                  [](StepCmd&, const StepAns& a) {
                    if (a.kind != DIN_ANS_PANEL) return StepNext::kStay;
                    StepCmd::SetRubber(a.req, PdlMakeRadiusArcRubber(CircleR()));
                    return StepNext::kStay;
                  }}};
  return d;
}

// ---- Arcs through two points and a radius, and through three points --------------

void PushRadius(StepCmd& c, double minimum, double maximum) {
  c.Push(DIN_REQ_REAL, PROMPT_ENTER_RADIUS, kSecond, 0, nullptr, nullptr, FloatIO(1.0, minimum, maximum, 0));
}

StepNext Arc2Points(StepCmd& c, const StepAns& a) {
  PlaceState& s = Placing(c);
  s.p1 = FigSnapPoint(a.req, 1);
  s.p2 = FigSnapPoint(a.req, 2);
  DIN_DropLastItem(a.req);
  DIN_DropLastItem(a.req);
  EnvironTable* env = ENV_Of(c.ctx);
  const EnvSizeLimit lim = env ? ENV_GetSizeLimit(env, 6) : EnvSizeLimit{};
  PushRadius(c, lim.min / kUnitsPerMm, lim.max / kUnitsPerMm);
  return StepNext::kStay;
}

StepNext Arc2Radius(StepCmd& c, const StepAns& a) {
  PlaceState& s = Placing(c);
  const auto* io = static_cast<const FloatIORec*>(a.req->items);
  int32_t radius = dtol((io ? io->value : 0.0) * kUnitsPerMm);
  c.CloseTop();
  FmtXY centre{};
  if (PdlWorkAddArc(0, kPdlArcTwoPointsLeft, FigActiveLevel(c.ctx), TLL_ActiveLineNoOf(c.ctx), -1, -1, s.p1, s.p2, s.p2, &centre,
                    &radius)) {
    ++s.count;
  } else {
    PushRadius(c, 0.001, 500.0);
    c.Beep(plat::MB_ICONERROR);
  }
  return StepNext::kStay;
}

StepCommand Arc2Point() {
  StepCommand d = PlaceCommand(DIN_REQ_FROM_TO, PROMPT_START_END, 1, 0, false);
  d.steps = {{.step = kFirst, .input = Arc2Points, .back = BackAtFirst(1, true)},
             {.step = kSecond, .input = Arc2Radius, .finishBacks = true}};
  return d;
}

StepNext Arc3Points(StepCmd& c, const StepAns& a) {
  const FmtXY start = FigSnapPoint(a.req, 1), end = FigSnapPoint(a.req, 2), middle = FigSnapPoint(a.req, 3);
  while (DIN_GetItemCount(a.req) > 0) DIN_DropLastItem(a.req);
  FmtXY centre{};
  int32_t radius = 0;
  if (PdlWorkAddArc(0, kPdlArcThreePoints, FigActiveLevel(c.ctx), TLL_ActiveLineNoOf(c.ctx), -1, -1, start, end, middle, &centre,
                    &radius))
    ++Placing(c).count;
  else
    c.Beep(plat::MB_ICONERROR);
  return StepNext::kStay;
}

StepCommand Arc3Point() {
  StepCommand d = PlaceCommand(DIN_REQ_THREE_POINTS, PROMPT_START_END_MIDDLE, 1, 0, false);
  d.steps = {{.step = kFirst, .input = Arc3Points, .back = BackAtFirst(1, true)}};
  return d;
}

// ---- Rectangle and oval --------------------------------------------------------------

StepCommand ShapePlace(Cmd cmd) {
  const bool oval = cmd == kOval;
  StepCommand d = PlaceCommand(DIN_REQ_POINT, PROMPT_FIRST_POINT, oval ? 0 : 1, oval ? kOvalPanel : 0, true);
  d.steps = {{.step = kFirst,
              .input =
                  [oval](StepCmd& c, const StepAns& a) {
                    return FirstPoint(c, a, oval ? DIN_REQ_POINT_BASE : DIN_REQ_POINT, oval ? 0 : 1);
                  },
              .back = BackAtFirst(4, false)},  // a rectangle's four sides
             {.step = kSecond,
              .input =
                  [oval](StepCmd& c, const StepAns& a) {
                    PlaceState& s = Placing(c);
                    const FmtXY p = FigSnapPoint(a.req);
                    DIN_DropLastItem(a.req);
                    // A shape refused stays silent: the user sees nothing was drawn.
                    const bool added = oval ? PdlWorkAddOval(c.ctx, PdlGetOvalWidth(PDL_Get_PdlClass()),
                                                             FmtXY{a.req->baseX, a.req->baseY}, p)
                                            : PdlWorkAddRectangle(c.ctx, s.p1, p);
                    if (added) {
                      ++s.count;
                      c.CloseTop();
                    }
                    return StepNext::kStay;
                  },
              .finish = BeepAtSecond,
              .closable = 1}};
  return d;
}

// ---- Continuous line -------------------------------------------------------------------

struct ChainRun {
  FigCmd& c;
  PlaceState& s;

  static void Lock(int on) { SETBAR_EnableLock(on); }

  void Rubber(DinRequest* req) {
    const FigPanelValues v = Panel();
    FigCmd::SetRubber(req, PdlMakeChainRubber(c.ctx, nullptr, v.clearanceOn, v.clearanceValue));
  }

  // The chain finished at the second step: committed, and a new one may
  // start; with nothing placed the command ends (the list erased).
  StepNext Finish() {
    if (s.count < 2) {
      FigWorkErase();
      return StepNext::kEnd;
    }
    FigWorkCommit(c);
    FigWorkErase();
    PdlWorkReset();
    c.CloseTop();
    s.count = 0;
    return StepNext::kStay;
  }

  // The level after the designated count; false when the user cancelled.
  bool ChangeLevel(FmtXY raw) {
    const int32_t n = Panel().designatedLevelCount;
    if (n > 2) return LevelChoice_Run(c.view, raw.x, raw.y) != 0;  // the chosen level is active
    if (n == 2) SigSetRouteLevel(c.ctx, FigActiveLevel(c.ctx));
    return true;
  }

  // A via at the previous point taking the chain to the next level; false
  // when the step ends here (cancelled, or no pad: the old level back).
  bool PlaceVia(FmtXY raw) {
    const int16_t old = FigActiveLevel(c.ctx);
    if (!ChangeLevel(raw)) return false;
    const int16_t now = FigActiveLevel(c.ctx);
    if (!PdvActiveViaJoins(old, now, s.previous)) {
      c.Beep(plat::MB_ICONERROR);
      VIEW_MessageBox(c.view, "フラッシュの設定がないので接続できません。", "警　告", plat::MB_OK);
      SetActiveLevel(c.ctx, old);
      BTNBAR_FillLevelList();
      return false;
    }
    if (PdlWorkAddActiveVia(0, 0, 0, s.previous)) {
      BTNBAR_FillLevelList();
      s.via = true;
      ++s.count;
    } else {
      c.Beep(plat::MB_ICONERROR);
    }
    return true;
  }

  int Input(DinRequest* req, int step) {
    const FmtXY p = FigSnapPoint(req);
    FmtXY lock{}, raw{};
    DIN_GetItemLockPoint(req, 1, &lock.x, &lock.y);
    DIN_GetItemRawPoint(req, 1, &raw.x, &raw.y);
    DIN_DropLastItem(req);
    if (step == kFirst) {
      s.previous = p;
      s.count = 1;
      s.via = false;
      const FigPanelValues v = Panel();
      c.Push(DIN_REQ_POINT_LOCK, PROMPT_ENTER_CONTINUOUS_LINE, kSecond, 1,
             PdlMakeChainRubber(c.ctx, nullptr, v.clearanceOn, v.clearanceValue), &s.previous);
      return 0;
    }
    if (p.x != s.previous.x || p.y != s.previous.y) {
      const int16_t level = FigActiveLevel(c.ctx);
      const bool bent = Panel().autoLock && (lock.x != p.x || lock.y != p.y);
      const int32_t before = WorkCount();
      const int ok = bent ? PdlWorkAddBentLine(0, level, TLL_ActiveLineNoOf(c.ctx), 0, 0, s.previous, &lock, p)
                          : PdlWorkAddLine(0, level, TLL_ActiveLineNoOf(c.ctx), 0, 0, s.previous, p, 0);
      if (!ok) {
        // A bend whose second line was refused keeps its first: one step
        // is all or nothing, or the chain would go on from a point the
        // user never sees as its end.
        if (WorkCount() > before) PdlWorkRollback(nullptr);
        c.Beep(plat::MB_ICONERROR);
        return 0;
      }
      s.via = false;
      ++s.count;
      s.previous = p;
      FigCmd::SetRubberPoint(req, p);
    } else if (s.count == 1) {
      if (!ChangeLevel(raw)) return 0;
      BTNBAR_FillLevelList();
    } else if (s.via) {
      c.Beep(plat::MB_ICONERROR);
      return 0;
    } else if (!PlaceVia(raw)) {
      return 0;
    }
    Rubber(req);
    return 0;
  }

  void Back(DinRequest* req) {
    if (s.count < 2) {
      c.CloseTop();
      return;
    }
    FmtXY start{};
    PdlWorkRollback(&start);
    // The level of the line now last, whatever was taken back.
    if (const int16_t level = PdlWorkPrevLineLevel()) SetActiveLevel(c.ctx, level);
    s.via = false;
    BTNBAR_FillLevelList();
    s.previous = start;
    FigCmd::SetRubberPoint(req, start);
    Rubber(req);
    --s.count;
  }
};

// The chain's end by finish or terminate: a chain of a line or more at the
// second step committed by terminate, the list erased.
StepNext ChainQuit(StepCmd& c, const StepAns& a) {
  if (a.kind == DIN_ANS_TERMINATE && a.step == kSecond && Placing(c).count >= 2) {
    FigWorkCommit(c);
    FigWorkErase();
  }
  FigWorkErase();
  return StepNext::kEnd;
}

StepNext ChainPanel(StepCmd& c, const StepAns& a) {
  ChainRun r{c, Placing(c)};
  const int control = a.kind == DIN_ANS_PANEL ? a.Value() : 0;
  if (control == kAutoLockControl) ChainRun::Lock(Panel().autoLock);
  const bool band = a.kind == DIN_ANS_LINE || control == kMarginControl || control == kWideControl;
  if (band && a.step == kSecond) r.Rubber(a.req);
  return StepNext::kStay;
}

StepCommand ContinuousLine() {
  StepCommand d;
  const StepHook input = [](StepCmd& c, const StepAns& a) {
    ChainRun{c, Placing(c)}.Input(a.req, a.step);
    return StepNext::kStay;
  };
  d.steps = {{.step = kFirst, .input = input, .finish = ChainQuit, .terminate = ChainQuit, .panel = ChainPanel},
             {.step = kSecond,
              .input = input,
              .finish = [](StepCmd& c, const StepAns&) { return ChainRun{c, Placing(c)}.Finish(); },
              .back =
                  [](StepCmd& c, const StepAns& a) {
                    ChainRun{c, Placing(c)}.Back(a.req);
                    return StepNext::kStay;
                  },
              .terminate = ChainQuit,
              .panel = ChainPanel,
              .closable = 1}};
  d.start = [](StepCmd& c, int) {
    if (!PdlWorkAlloc(c.view)) {
      FUNC_End(c.row);
      return StepNext::kStay;
    }
    PdlWorkReset();
    c.Push(DIN_REQ_POINT, PROMPT_ENTER_CONTINUOUS_LINE, kFirst, 0);
    FigPanelShow(c.ctx, kChainPanel);
    ChainRun::Lock(Panel().autoLock);
    return StepNext::kStay;
  };
  // The list freed, the bar's lock back to its free setting.
  d.finish = [](StepCmd& c) {
    PdlWorkFree(c.view);
    ChainRun::Lock(0);
    Placing(c).count = 0;
  };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int CMD_FigLinePlace(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = LinePlace();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigCirclePlace(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CirclePlace();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigArc2Point(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = Arc2Point();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigArc3Point(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = Arc3Point();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigContinuousLine(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ContinuousLine();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigRectangle(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ShapePlace(kRect);
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigOval(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ShapePlace(kOval);
  return StepCommandCall(row, flag, req, cmd);
}
