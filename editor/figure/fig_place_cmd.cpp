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
    const int32_t width = lines ? TLL_Get_ZLinWidth(lines, TLL_GetActiveLTblNo(lines)) : 0;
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

int16_t ActiveLevel(DDMContext* ctx) {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  return t ? TLV_GetActiveLevel(t) : 0;
}

void SetActiveLevel(DDMContext* ctx, int16_t level) {
  if (DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr) TLV_SetActiveLevel(t, level);
}

int32_t ActiveLineNo() {
  void* t = TLL_Get_TllClass();
  return t ? TLL_GetActiveLTblNo(t) : 0;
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

// The steps every placement command shares.
struct PlaceRun {
  FigCmd& c;
  PlaceState& s;
  int panel = 0;  // the option panel the command shows, 0 none

  int Start(int type, int prompt, int lock) {
    if (!PdlWorkAlloc(c.view)) {
      FUNC_End(c.row);
      return 0;
    }
    if (panel) FigPanelShow(c.ctx, panel);
    PdlWorkReset();
    c.Push(type, prompt, kFirst, lock);
    return 0;
  }

  // Commits what was placed (erased from the view after when asked), frees
  // the list and ends.
  int Finish(bool erase) {
    if (s.count > 0) {
      FigWorkCommit(c);
      if (erase) FigWorkErase();
    }
    PdlWorkFree(c.view);
    s.count = 0;
    return c.End(panel != 0);
  }

  // Back with nothing left to take back: the empty list committed, freed,
  // the command ended.
  int BackOut(bool commitEmpty) {
    if (commitEmpty) FigWorkCommit(c);
    PdlWorkFree(c.view);
    s.count = 0;
    return c.End(panel != 0);
  }

  void TakeBack(int elements) {
    for (int i = 0; i < elements; ++i) PdlWorkRollback(nullptr);
    --s.count;
  }

  // Finish and back of a placement by two points: finish commits at the
  // first point (beeps at the second); back leaves the second point, else
  // takes the last placement (its elements) back, else ends.
  int FinishOrBack(int kind, int step, int elements) {
    if (FigModesWereOn()) return 0;
    if (kind == DIN_ANS_FINISH) {
      if (step == kFirst) return Finish(true);
      c.Beep(plat::MB_ICONERROR);
      return 0;
    }
    if (step != kFirst) {
      c.CloseTop();
      return 0;
    }
    if (s.count == 0) return BackOut(true);
    TakeBack(elements);
    return 0;
  }

  // The second point's request over the first point p1.
  void PushSecond(int type, int lock) {
    c.Push(type, PROMPT_SECOND_POINT, kSecond, lock, PdlMakePlaceRubber(nullptr, s.p1.x, s.p1.y), &s.p1);
  }
};

// ---- Single line ----------------------------------------------------------------

int LineAnswer(FigCmd& c, DinRequest* req) {
  PlaceRun r{c, Placing(c)};
  PlaceState& s = r.s;
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      const FmtXY p = FigSnapPoint(req);
      DIN_DropLastItem(req);
      if (step == kFirst) {
        s.p1 = p;
        r.PushSecond(DIN_REQ_POINT_BASE, 1);
        return 0;
      }
      const FmtXY from{req->baseX, req->baseY};
      if (PdlWorkAddLine(0, ActiveLevel(c.ctx), ActiveLineNo(), -1, -1, from, p, 0)) {
        ++s.count;
        c.CloseTop();
      } else {
        c.Beep(plat::MB_ICONERROR);
      }
      return 0;
    }
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK: return r.FinishOrBack(DIN_GetAnswerKind(req), step, 1);
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, step == kFirst ? 1 : 0); return 0;
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      return r.Finish(true);
    case DIN_ANS_PANEL: return 0;
    default: return 2;
  }
}

// ---- Circle -----------------------------------------------------------------------

int32_t CircleR() { return PdlGetCircleR(PDL_Get_PdlClass()); }

int CircleStart(FigCmd& c) {
  FmtXY at{};
  if (const DinRequest* waiting = DIN_TopRequest()) at = {waiting->rubberCursorX, waiting->rubberCursorY};
  PlaceRun r{c, Placing(c), kCirclePanel};
  r.Start(DIN_REQ_POINT, PROMPT_CENTRE, 0);
  if (DinRequest* top = c.depth > 0 ? DIN_TopRequest() : nullptr) {
    FigCmd::SetRubber(top, PdlMakeRadiusArcRubber(CircleR()));
    FigCmd::SetRubberPoint(top, at);
  }
  return 0;
}

int CircleAnswer(FigCmd& c, DinRequest* req) {
  PlaceRun r{c, Placing(c), kCirclePanel};
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      FmtXY centre = FigSnapPoint(req);
      DIN_DropLastItem(req);
      int32_t radius = CircleR();
      if (PdlWorkAddArc(0, kPdlArcFullCircle, ActiveLevel(c.ctx), ActiveLineNo(), -1, -1, centre, centre, centre,
                        &centre, &radius))
        ++r.s.count;
      else
        c.Beep(plat::MB_ICONERROR);
      return 0;
    }
    case DIN_ANS_PANEL: FigCmd::SetRubber(req, PdlMakeRadiusArcRubber(CircleR())); return 0;
    case DIN_ANS_FINISH:
      if (FigModesWereOn()) return 0;
      return r.Finish(false);
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      if (r.s.count == 0) return r.BackOut(false);
      r.TakeBack(1);
      return 0;
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, 1); return 0;
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      return r.Finish(false);
    default: return 2;
  }
}

// ---- Arcs through two points and a radius, and through three points --------------

void PushRadius(FigCmd& c, double minimum, double maximum) {
  c.Push(DIN_REQ_REAL, PROMPT_ENTER_RADIUS, kSecond, 0, nullptr, nullptr, FloatIO(1.0, minimum, maximum, 0));
}

int Arc2Answer(FigCmd& c, DinRequest* req) {
  PlaceRun r{c, Placing(c)};
  PlaceState& s = r.s;
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      if (step == kFirst) {
        s.p1 = FigSnapPoint(req, 1);
        s.p2 = FigSnapPoint(req, 2);
        DIN_DropLastItem(req);
        DIN_DropLastItem(req);
        EnvironTable* env = ENV_Of(c.ctx);
        const EnvSizeLimit lim = env ? ENV_GetSizeLimit(env, 6) : EnvSizeLimit{};
        PushRadius(c, lim.min / kUnitsPerMm, lim.max / kUnitsPerMm);
        return 0;
      }
      const auto* io = static_cast<const FloatIORec*>(req->items);
      int32_t radius = dtol((io ? io->value : 0.0) * kUnitsPerMm);
      c.CloseTop();
      FmtXY centre{};
      if (PdlWorkAddArc(0, kPdlArcTwoPointsLeft, ActiveLevel(c.ctx), ActiveLineNo(), -1, -1, s.p1, s.p2, s.p2, &centre,
                        &radius)) {
        ++s.count;
      } else {
        PushRadius(c, 0.001, 500.0);
        c.Beep(plat::MB_ICONERROR);
      }
      return 0;
    }
    case DIN_ANS_FINISH:
      if (FigModesWereOn()) return 0;
      if (step == kFirst) return r.Finish(false);
      c.CloseTop();
      return 0;
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      if (step != kFirst) {
        c.CloseTop();
      } else if (DIN_GetItemCount(req) >= 1) {
        DIN_DropLastItem(req);
      } else if (s.count == 0) {
        return r.BackOut(false);
      } else {
        r.TakeBack(1);
      }
      return 0;
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, step == kFirst ? 1 : 0); return 0;
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      return r.Finish(false);
    case DIN_ANS_PANEL: return 0;
    default: return 2;
  }
}

int Arc3Answer(FigCmd& c, DinRequest* req) {
  PlaceRun r{c, Placing(c)};
  PlaceState& s = r.s;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      const FmtXY start = FigSnapPoint(req, 1), end = FigSnapPoint(req, 2), middle = FigSnapPoint(req, 3);
      while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
      FmtXY centre{};
      int32_t radius = 0;
      if (PdlWorkAddArc(0, kPdlArcThreePoints, ActiveLevel(c.ctx), ActiveLineNo(), -1, -1, start, end, middle, &centre,
                        &radius))
        ++s.count;
      else
        c.Beep(plat::MB_ICONERROR);
      return 0;
    }
    case DIN_ANS_FINISH:
      if (FigModesWereOn()) return 0;
      return r.Finish(false);
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      if (DIN_GetItemCount(req) > 0)
        DIN_DropLastItem(req);
      else if (s.count > 0)
        r.TakeBack(1);
      else
        return r.BackOut(false);
      return 0;
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, 1); return 0;
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      return r.Finish(false);
    case DIN_ANS_PANEL: return 0;
    default: return 2;
  }
}

// ---- Rectangle and oval --------------------------------------------------------------

int ShapeAnswer(FigCmd& c, DinRequest* req, Cmd cmd) {
  const bool oval = cmd == kOval;
  PlaceRun r{c, Placing(c), oval ? kOvalPanel : 0};
  PlaceState& s = r.s;
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      const FmtXY p = FigSnapPoint(req);
      DIN_DropLastItem(req);
      if (step == kFirst) {
        s.p1 = p;
        r.PushSecond(oval ? DIN_REQ_POINT_BASE : DIN_REQ_POINT, oval ? 0 : 1);
        return 0;
      }
      // A shape refused stays silent: the user sees nothing was drawn.
      const bool added = oval ? PdlWorkAddOval(PdlGetOvalWidth(PDL_Get_PdlClass()), FmtXY{req->baseX, req->baseY}, p)
                              : PdlWorkAddRectangle(s.p1, p);
      if (added) {
        ++s.count;
        c.CloseTop();
      }
      return 0;
    }
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK: return r.FinishOrBack(DIN_GetAnswerKind(req), step, 4);  // a rectangle's four sides
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, 1); return 0;
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      if (step != kFirst) c.CloseTop();
      return r.Finish(true);
    case DIN_ANS_PANEL: return 0;
    default: return 2;
  }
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

  // Ends from either step: the list erased and freed, the panel hidden, the
  // bar's lock back to its free setting.
  int Quit() {
    FigWorkErase();
    PdlWorkFree(c.view);
    Lock(0);
    s.count = 0;
    return c.End(true);
  }

  // The chain finished at the second step: committed, and a new one may
  // start; with nothing placed the command ends.
  int Finish() {
    if (s.count < 2) return Quit();
    FigWorkCommit(c);
    FigWorkErase();
    PdlWorkReset();
    c.CloseTop();
    s.count = 0;
    return 0;
  }

  // The level after the designated count; false when the user cancelled.
  bool ChangeLevel(FmtXY raw) {
    const int32_t n = Panel().designatedLevelCount;
    if (n > 2) return LevelChoice_Run(c.view, raw.x, raw.y) != 0;  // the chosen level is active
    if (n == 2) SigSetRouteLevel(c.ctx, ActiveLevel(c.ctx));
    return true;
  }

  // A via at the previous point taking the chain to the next level; false
  // when the step ends here (cancelled, or no pad: the old level back).
  bool PlaceVia(FmtXY raw) {
    const int16_t old = ActiveLevel(c.ctx);
    if (!ChangeLevel(raw)) return false;
    const int16_t now = ActiveLevel(c.ctx);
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
      const int16_t level = ActiveLevel(c.ctx);
      const bool bent = Panel().autoLock && (lock.x != p.x || lock.y != p.y);
      const int32_t before = WorkCount();
      const int ok = bent ? PdlWorkAddBentLine(0, level, ActiveLineNo(), 0, 0, s.previous, &lock, p)
                          : PdlWorkAddLine(0, level, ActiveLineNo(), 0, 0, s.previous, p, 0);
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

  int Answer(DinRequest* req) {
    const int step = req->step;
    switch (DIN_GetAnswerKind(req)) {
      case DIN_ANS_INPUT: return Input(req, step);
      case DIN_ANS_FINISH:
        if (FigModesWereOn()) return 0;
        if (step == kFirst) return Quit();
        return Finish();
      case DIN_ANS_BACK:
        if (FigModesWereOn()) return 0;
        if (step == kFirst) {
          PdlWorkFree(c.view);
          Lock(0);
          s.count = 0;
          return c.End(true);
        }
        Back(req);
        return 0;
      case DIN_ANS_PANEL: {
        const int control = DIN_GetAnswerValue(req);
        if (control == kAutoLockControl) Lock(Panel().autoLock);
        if ((control == kMarginControl || control == kWideControl) && step == kSecond) Rubber(req);
        return 0;
      }
      case DIN_ANS_LINE:
        if (step == kSecond) Rubber(req);
        return 0;
      case DIN_ANS_CLOSE: DIN_SetCloseReply(req, 1); return 0;
      case DIN_ANS_TERMINATE:
        FigModesWereOn();
        if (step == kSecond && s.count >= 2) {
          FigWorkCommit(c);
          FigWorkErase();
        }
        return Quit();
      default: return 2;
    }
  }
};

int ChainStart(FigCmd& c) {
  if (!PdlWorkAlloc(c.view)) {
    FUNC_End(c.row);
    return 0;
  }
  PdlWorkReset();
  c.Push(DIN_REQ_POINT, PROMPT_ENTER_CONTINUOUS_LINE, kFirst, 0);
  FigPanelShow(c.ctx, kChainPanel);
  ChainRun::Lock(Panel().autoLock);
  return 0;
}

}  // namespace

int CMD_FigLinePlace(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req,
      [](FigCmd& c) { return PlaceRun{c, Placing(c)}.Start(DIN_REQ_POINT, PROMPT_FIRST_POINT, 1); }, LineAnswer);
}

int CMD_FigCirclePlace(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(row, flag, req, CircleStart, CircleAnswer);
}

int CMD_FigArc2Point(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req,
      [](FigCmd& c) { return PlaceRun{c, Placing(c)}.Start(DIN_REQ_FROM_TO, PROMPT_START_END, 1); }, Arc2Answer);
}

int CMD_FigArc3Point(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req,
      [](FigCmd& c) { return PlaceRun{c, Placing(c)}.Start(DIN_REQ_THREE_POINTS, PROMPT_START_END_MIDDLE, 1); },
      Arc3Answer);
}

int CMD_FigContinuousLine(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(row, flag, req, ChainStart,
                        [](FigCmd& c, DinRequest* r) { return ChainRun{c, Placing(c)}.Answer(r); });
}

int CMD_FigRectangle(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req,
      [](FigCmd& c) { return PlaceRun{c, Placing(c)}.Start(DIN_REQ_POINT, PROMPT_FIRST_POINT, 1); },
      [](FigCmd& c, DinRequest* r) { return ShapeAnswer(c, r, kRect); });
}

int CMD_FigOval(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req,
      [](FigCmd& c) { return PlaceRun{c, Placing(c), kOvalPanel}.Start(DIN_REQ_POINT, PROMPT_FIRST_POINT, 0); },
      [](FigCmd& c, DinRequest* r) { return ShapeAnswer(c, r, kOval); });
}
