// The plane creation commands.
//
// NOTES ON THE DESIGN
// (1) The drawn plane lives in the plane edit work until the finish at the
//     void prompt registers it; its requests stand on each other (first
//     outline vertex, outline, first void vertex, void), so back and finish
//     close exactly the step they leave.
// (2) The plane-line questions come when the command starts, before any
//     click (a No there ends it, nothing drawn), and again only when another
//     plane line was made active since: then before the next first outline
//     vertex or circle, where No drops the point and the next click asks
//     again.
// (3) The true circle's plane is made from a figure circle inserted for the
//     chain and deleted at once; the plane takes an element number like
//     every new plane.
// (4) A stored plane is announced, marked and repainted by an edit batch:
//     the plane kind's New reports it registered and asks the members to
//     redraw; a circle taken back is reported deleted through a batch that
//     follows it.
#include "editor/planes/plane_create_cmd.h"

#include <cmath>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/member_client.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_plane.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_class.h"
#include "core/db/planes/plane_from_figures.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/table_fields.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_select.h"
#include "editor/figure/fig_work_list.h"
#include "editor/planes/plane_chain_search.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/plane_register.h"
#include "editor/planes/plane_rubber.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/view_area.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kHatchPanel = 6, kCirclePanel = 98;
enum Step { kFirstOutline = 0, kOutline = 1, kFirstVoid = 2, kVoid = 3 };

void ShowPanel(int n) {
  plat::CallOnUiThread([n] { PANEL_Show(n); });
}

// The three plane-line questions; false when one was answered No.
bool LineQuestions(const FigCmd& c) {
  static const char* const kTexts[] = {"Ｄコードの設定がありません。処理を続けますか？",
                                       "端点形状が○ではありません。処理を続けますか？",
                                       "ライン幅の設定がありません。処理を続けますか？"};
  for (int kind = kPzbLineCheckDcode; kind <= kPzbLineCheckWidth; ++kind) {
    if (!PzbPlaneLineCheck(c.ctx, kind)) continue;
    c.Beep(plat::MB_ICONHAND);
    if (VIEW_MessageBox(c.view, kTexts[kind - 1], FUNC_GetName(c.row), plat::MB_YESNO | plat::MB_ICONQUESTION) !=
        plat::IDYES)
      return false;
  }
  return true;
}

int32_t ActivePlaneLine(DDMContext* ctx) {
  void* tpl = TPL_Of(ctx);
  return tpl ? TPL_GetActiveLTblNo(tpl) : 0;
}

// The questions unless the active plane line is the one answered last
// (*answered; -1 none yet); false on a No.
bool LineQuestionsFor(const FigCmd& c, int32_t* answered) {
  const int32_t line = ActivePlaneLine(c.ctx);
  if (line == *answered) return true;
  if (!LineQuestions(c)) return false;
  *answered = line;
  return true;
}

// ---- plane drawn vertex by vertex ----

// What a run keeps between its steps: its run's (FUNC_RunState).
struct DrawState {
  int32_t vertices = 0;
  FmtXY first{}, last{}, answered{};
  int32_t lineAnswered = -1;  // the plane line the questions were answered for
};


RubberList* BandAt(FmtXY p) { return PzbMakeRubber(0, p.x, p.y); }

bool LongEnough(FmtXY a, FmtXY b) { return PzbEditSideLongEnough(a.x, a.y, b.x, b.y) != 0; }

StepNext DrawPoint(StepCmd& c, const StepAns& a) {
  DrawState& s = FUNC_RunState<DrawState>(c.row);
  DinRequest* req = a.req;
  const int step = a.step;
  if (step == kFirstOutline && !LineQuestionsFor(c, &s.lineAnswered)) {
    DIN_DropLastItem(req);
    return StepNext::kStay;
  }
  const FmtXY p = FigSnapPoint(req);
  s.answered = p;
  DIN_DropLastItem(req);
  if (step == kFirstOutline || step == kFirstVoid) {
    if (!PzbEditAddPoint(p)) return StepNext::kStay;
    s.first = s.last = p;
    const bool outline = step == kFirstOutline;
    c.Push(DIN_REQ_POINT_BASE, outline ? PROMPT_ENTER_OUTLINE : PROMPT_ENTER_VOID, outline ? kOutline : kVoid, 0, BandAt(p), &p);
    ++s.vertices;
    return StepNext::kStay;
  }
  if (!LongEnough(s.last, p) || !PzbEditAddPoint(p)) return StepNext::kStay;
  s.last = p;
  FigCmd::SetRubberPoint(req, p);
  FigCmd::SetRubber(req, BandAt(p));
  ++s.vertices;
  return StepNext::kStay;
}

DrawState& DrawOf(const StepCmd& c) { return FUNC_RunState<DrawState>(c.row); }

// Finish closes the outline and asks for the voids.
StepNext OutlineClosed(StepCmd& c, const StepAns&) {
  DrawState& s = DrawOf(c);
  if (LongEnough(s.first, s.answered) && PzbEditCloseFigure()) {
    PzbEditNewVoid();
    s.vertices = 0;
    c.Push(DIN_REQ_POINT, PROMPT_ENTER_VOID, kFirstVoid);
  }
  return StepNext::kStay;
}

// Finish at the first point of a void stores the plane and asks for the next.
StepNext PlaneStored(StepCmd& c, const StepAns&) {
  DrawState& s = DrawOf(c);
  int16_t page = 0;
  EditBatch stored(c.view);
  if (PzbEditRegister(0, &page, kPzbRegisterNew) && page > 0) stored.Kind<PlaneEditKind>().New(c.ctx, page);
  c.CloseTop();
  c.CloseTop();
  PzbEditNew();
  s.vertices = 0;
  stored.Commit(c.ctx);
  return StepNext::kStay;
}

StepNext VoidClosed(StepCmd& c, const StepAns&) {
  DrawState& s = DrawOf(c);
  if (LongEnough(s.first, s.answered) && PzbEditCloseFigure()) {
    c.CloseTop();
    PzbEditNewVoid();
    s.vertices = 0;
  }
  return StepNext::kStay;
}

// Back takes the last vertex off first; true when it did.
bool VertexBack(StepCmd& c, DinRequest* req) {
  DrawState& s = DrawOf(c);
  if (s.vertices > 0) {
    PzbEditRemoveLastPoint(&s.answered);
    --s.vertices;
  }
  if (s.vertices == 0) return false;
  FigCmd::SetRubberPoint(req, s.answered);
  FigCmd::SetRubber(req, BandAt(s.answered));
  s.last = s.answered;
  return true;
}

// A back with no vertex to take: at the outline the plane starts again, at
// a void the void (which closes its request when it had one).
template <bool kOutlineToo, bool kClose>
StepNext FigureBack(StepCmd& c, const StepAns& a) {
  if (VertexBack(c, a.req)) return StepNext::kStay;
  if (kOutlineToo) PzbEditNew();
  else PzbEditNewVoid();
  if (kClose) c.CloseTop();
  return StepNext::kStay;
}


// Only the outline's first point may be closed or terminated.
StepCommand DrawCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kPlaneDataKind;
  d.start = [](StepCmd& c, int) {
    DrawState& s = DrawOf(c);
    s = DrawState{};
    if (!LineQuestionsFor(c, &s.lineAnswered) || !PzbEditWorkAlloc(c.view)) return StepNext::kEnd;
    PzbEditNew();
    c.Push(DIN_REQ_POINT, PROMPT_ENTER_OUTLINE, kFirstOutline);
    ShowPanel(kHatchPanel);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    PzbEditWorkFree(c.view, FUNC_GetName(c.row));
    DrawOf(c).vertices = 0;
  };
  d.steps = {
      {.step = kFirstOutline,
       .input = DrawPoint,
       .back = [](StepCmd& c, const StepAns& a) { return VertexBack(c, a.req) ? StepNext::kStay : StepNext::kEnd; },
       .closable = 1},
      {.step = kOutline,
       .input = DrawPoint,
       .finish = OutlineClosed,
       .back = FigureBack<true, true>,
       .terminate = StepStay,
       .closable = 0},
      {.step = kFirstVoid,
       .input = DrawPoint,
       .finish = PlaneStored,
       .back = FigureBack<false, false>,
       .terminate = StepStay,
       .closable = 0},
      {.step = kVoid,
       .input = DrawPoint,
       .finish = VoidClosed,
       .back = FigureBack<false, true>,
       .terminate = StepStay,
       .closable = 0},
  };
  return d;
}

// ---- true circle ----

// What a run keeps between its steps: its run's (FUNC_RunState).
struct CircleState {
  FmtXY startCursor{};
  int16_t lastPlane = 0;  // page of the last circle plane, 0 none
  int32_t lineAnswered = -1;
};


// The circle's plane from a figure circle on the active level: 1 made, 0
// refused by the work list (beep), -1 the chain did not close.
int MakeCircle(FigCmd& c, FmtXY centre) {
  CircleState& s = FUNC_RunState<CircleState>(c.row);
  void* tpl = TPL_Of(c.ctx);
  const int32_t lineNo = tpl ? TPL_GetActiveLTblNo(tpl) : 0;
  DataPH* levels = c.ctx ? DDM_Open_LevelTable(c.ctx) : nullptr;
  const int16_t level = levels ? TLV_GetActiveLevel(levels) : 1;
  int32_t radius = PzbCircleRadius();
  FmtXY at = centre;
  if (!PdlWorkAddArc(0, kPdlArcFullCircle, level, lineNo, -1, -1, centre, centre, centre, &at, &radius)) {
    c.Beep(plat::MB_ICONHAND);
    return 0;
  }
  QNFigRec circle{};
  {
    std::lock_guard hold(PdlWorkLock());
    const PdlWorkList& w = PdlWorkGet();
    circle = PdlWorkRecords(w)[PdlWorkCount(w) - 1];
  }
  DataPH* page = nullptr;
  QNFigRec* inserted = PDL_InsertNewData(level, &circle, &page);
  if (!inserted) {
    PdlWorkRollback(nullptr);
    c.Beep(plat::MB_ICONHAND);
    return 0;
  }
  inserted->status |= kFigDeleted;
  int16_t chainLevel = 0;
  const std::vector<by_flag::Found> chain = PzbFigChainCollect(c.ctx, page, inserted, &chainLevel);
  if (chain.empty()) {
    PdlWorkRollback(nullptr);
    c.Beep(plat::MB_ICONASTERISK);
    VIEW_MessageBox(c.view, "選択したラインは閉図形ではありません。\nライン端点の接続を確認して下さい", "塗り込み化",
                    plat::MB_OK | plat::MB_ICONWARNING);
    return -1;
  }
  std::vector<QNFigRec*> figures;
  std::vector<PdlElement> elements;
  for (by_flag::Found f : chain) {
    const FigAt a = PdlFoundAt(f);
    figures.push_back(a.rec);
    elements.push_back({a.page->pageNo, f.index});
  }
  const PdlChain one{int32_t(figures.size()), figures.data()};
  const PdlChain* chains[] = {&one};
  PdlPolygonSet set{chainLevel, 1, 0, chains};
  TZMC_ReqElementNo(TZMC_GetClient(), &set.elementNo, 1);
  MinMaxRect area{150000000, 150000000, -150000000, -150000000};
  DataPH* plane = APL_PZB_PDLtoPZB(&set, PzbGetHatchAngle(PZB_Get_PzbClass()), &area);
  PdlWorkRollback(nullptr);
  PdlListSetSelect(c.ctx, int32_t(elements.size()), elements.data(), 0, 0, 0);
  // The outline's lines go and the plane is stored in one edit.
  EditBatch stored(c.view);
  PdlDeleteList(c.ctx, stored, int32_t(elements.size()), elements.data());
  if (plane) {
    s.lastPlane = dam_GetPageNo(plane);
    stored.Kind<PlaneEditKind>().New(c.ctx, s.lastPlane);
  }
  stored.Commit(c.ctx);
  return plane ? 1 : -1;
}

StepNext CirclePoint(StepCmd& c, const StepAns& a) {
  CircleState& s = FUNC_RunState<CircleState>(c.row);
  DinRequest* req = a.req;
  if (a.step == 0 && !LineQuestionsFor(c, &s.lineAnswered)) {
    DIN_DropLastItem(req);
    return StepNext::kStay;
  }
  const FmtXY centre = FigSnapPoint(req);
  DIN_DropLastItem(req);
  if (MakeCircle(c, centre) == 1) req->step = 1;
  return StepNext::kStay;
}


// The centre request is step 0, or 1 once a circle was made (back then
// deletes it); a close first switches a coordinate-input mode off and is
// refused when it did.
StepCommand CircleCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kPlaneDataKind;
  d.start = [](StepCmd& c, int) {
    CircleState& s = FUNC_RunState<CircleState>(c.row);
    s = CircleState{};
    if (const DinRequest* top = DIN_TopRequest()) s.startCursor = {top->rubberCursorX, top->rubberCursorY};
    if (!LineQuestionsFor(c, &s.lineAnswered)) return StepNext::kEnd;
    if (!PzbEditWorkAlloc(c.view) || !PdlWorkAlloc(c.view)) return StepNext::kEnd;
    PdlWorkReset();
    ShowPanel(kCirclePanel);
    c.Push(DIN_REQ_POINT, PROMPT_CENTRE, 0, 0, PdlMakeRadiusArcRubber(PzbCircleRadius()), &s.startCursor);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    PzbEditWorkFree(c.view, FUNC_GetName(c.row));
    PdlWorkFree(c.view);
  };
  const StepHook radius = [](StepCmd&, const StepAns& a) {
    if (a.kind == DIN_ANS_PANEL && a.Value() == 0) FigCmd::SetRubber(a.req, PdlMakeRadiusArcRubber(PzbCircleRadius()));
    return StepNext::kStay;
  };
  d.steps = {
      {.step = 0, .input = CirclePoint, .panel = radius, .mayClose = [](StepCmd&) { return !StepModesWereOn(); }},
      {.step = 1,
       .input = CirclePoint,
       .back = [](StepCmd& c, const StepAns& a) {
         const int16_t last = FUNC_RunState<CircleState>(c.row).lastPlane;
         if (DataPH* p = dam_GetDataInPage(kKindPlanes, last)) {
           EditBatch back(c.view);
           back.Kind<PlaneEditKind>().Follow(c.ctx, last);
           p->status |= kPlanePageDeleted;
           back.Commit(c.ctx);
         }
         a.req->step = 0;
         return StepNext::kStay;
       },
       .terminate = StepStay,
       .panel = radius,
       .mayClose = [](StepCmd&) {
         StepModesWereOn();
         return false;
       }},
  };
  return d;
}

}  // namespace

int PzbPlaneLineCheck(DDMContext* ctx, int kind) {
  void* tpl = TPL_Of(ctx);
  if (!tpl) return 0;
  const int32_t row = TPL_GetActiveLTblNo(tpl);
  const int32_t apt = TPL_Get_AptNo(tpl, row);
  const TszTblRec* ap = apt > 0 ? TSZ_Get_TszTblRec(TSZ_Of(ctx), apt) : nullptr;
  switch (kind) {
    case kPzbLineCheckDcode:
      return ap && TszRec_GetDcode(ap) == 0 ? kind : 0;
    case kPzbLineCheckShape:
      return ap && TSZ_Get_ShpCode(ap) != 0 ? kind : 0;
    case kPzbLineCheckWidth:
      return TPL_GetLineWidth(ctx, tpl, row) == 0 ? kind : 0;
    default:
      return 0;
  }
}

int32_t PzbCircleRadius() { return static_cast<int32_t>(PlanePanels_CircleRadiusMm() * kUnitsPerMm); }

int CMD_PlaneCreate(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = DrawCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_PlaneCircleCreate(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CircleCommand();
  return StepCommandCall(row, flag, req, cmd);
}
