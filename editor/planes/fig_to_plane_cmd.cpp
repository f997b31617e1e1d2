// The figure-to-plane command.
//
// NOTES ON THE DESIGN
// (1) The picked chains' lines are held by the run's edit batch, chain after
//     chain, so that the batch finds them by page and index when the plane
//     is made: figure pages can move between the command's calls. Each
//     chain remembers where its lines start in the batch.
// (2) A chain's lines are held by the marking's one lock each, then the
//     members are asked to redraw. A chain given up at back is split off the
//     batch and taken back (unlocked, the members asked to redraw); a plane
//     refused takes every chain back with it.
// (3) The made plane joins the batch as new: the commit announces it after
//     the lines' deletes and closes with the members' redraw request. A
//     plane the check refuses was never announced: it goes again without a
//     word to the members.
#include "editor/planes/fig_to_plane_cmd.h"

#include <vector>

#include "core/concurrent/member_client.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_plane.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/outline_trace.h"
#include "core/db/planes/plane_class.h"
#include "core/db/planes/plane_from_figures.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/plane_line_table.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_select.h"
#include "editor/planes/plane_chain_search.h"
#include "editor/planes/plane_create_cmd.h"
#include "editor/planes/plane_drc.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_whole_ops.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kHatchPanel = 6;
enum Step { kOutline = 0, kVoids = 1, kConfirm = 2 };

// A picked chain: its lines, in chain order, and where they start in the
// run's batch.
struct Chain {
  std::vector<PdlElement> lines;
  size_t start = 0;
};

// What a run keeps between its steps: its run's (FUNC_RunState).
struct State {
  int16_t level = 0;          // the first chain's, 0 before it
  std::vector<Chain> chains;  // the outline first
  EditBatch held;             // every picked chain's lines (note 1)
};
State& StateOf(const FigCmd& c) { return FUNC_RunState<State>(c.row); }

void Select(DDMContext* ctx, const Chain& chain, int select, int highlight, int paint) {
  PdlListSetSelect(ctx, static_cast<int32_t>(chain.lines.size()), chain.lines.data(), select, highlight, paint);
}

// The last chain given up: its lines unlocked and repainted free.
void DropLastChain(const FigCmd& c) {
  State& s = StateOf(c);
  EditBatch chain = s.held.Split(s.chains.back().start);
  chain.AskRedraw();
  chain.TakeBack(c.ctx);
  s.chains.pop_back();
}

// Every chain given up, the last first.
void DropChains(const FigCmd& c) {
  State& s = StateOf(c);
  if (!s.chains.empty()) s.held.AskRedraw();
  s.held.TakeBack(c.ctx);
  s.held = EditBatch(c.view);
  s.chains.clear();
}

void LineCheckMessage(const FigCmd& c) {
  static const char* const kTexts[] = {"Ｄコードの設定がありません.", "端点形状が○ではありません.",
                                       "ライン幅の設定がありません."};
  const int fault = PzbFigToPlaneLineCheck(c.ctx);
  if (fault == 0) return;
  c.Beep(plat::MB_ICONHAND);
  VIEW_MessageBox(c.view, kTexts[fault - 1], FUNC_GetName(c.row), plat::MB_OK | plat::MB_ICONINFORMATION);
}

// A closed chain through the line under the cursor added; false when none.
bool AddChain(FigCmd& c, DinRequest* req) {
  State& s = StateOf(c);
  FmtXY at{};
  DataPH* page = nullptr;
  QNFigRec* rec = FigCatchAtCursor(c, req, &at, &page);
  if (!rec) return false;
  if (s.chains.empty()) LineCheckMessage(c);
  int16_t level = s.level;
  const std::vector<by_flag::Found> found = PzbFigChainCollect(c.ctx, page, rec, &level);
  if (found.empty()) {
    c.Beep(plat::MB_ICONASTERISK);
    VIEW_MessageBox(c.view, "選択したラインは閉図形ではありません。\nライン端点の接続を確認して下さい", "塗り込み化",
                    plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  Chain chain{{}, s.held.Count()};
  for (by_flag::Found f : found) {
    const FigAt line = PdlFoundAt(f);
    // The batch holds a line once: a chain through a line held already is
    // none of its own (the chain search passes held lines over anyway).
    if (line.rec->status & kFigHeld) {
      c.Beep(plat::MB_ICONASTERISK);
      return false;
    }
    chain.lines.push_back({line.page->pageNo, f.index});
  }
  s.held.TouchList(c.ctx, chain.lines, 0, EditBatch::Hold::kMarked);
  s.level = level;
  s.chains.push_back(std::move(chain));
  return true;
}

// The new plane from the chains: null when a record has gone or no page
// could be had.
DataPH* MakePlane(const State& s, DDMContext* ctx, int32_t elementNo, MinMaxRect* area) {
  std::vector<std::vector<QNFigRec*>> figures;
  for (const Chain& chain : s.chains) {
    figures.emplace_back();
    for (size_t i = 0; i < chain.lines.size(); ++i) {
      QNFigRec* r = s.held.Record(ctx, chain.start + i);
      if (!r) return nullptr;
      figures.back().push_back(r);
    }
  }
  std::vector<PdlChain> chains;
  for (const auto& f : figures) chains.push_back({static_cast<int32_t>(f.size()), f.data()});
  std::vector<const PdlChain*> list;
  for (const PdlChain& ch : chains) list.push_back(&ch);
  const PdlPolygonSet set{s.level, static_cast<int32_t>(list.size()), elementNo, list.data()};
  return APL_PZB_PDLtoPZB(&set, PzbGetHatchAngle(PZB_Get_PzbClass()), area);
}

void Convert(FigCmd& c) {
  State& s = StateOf(c);
  MinMaxRect area{150000000, 150000000, -150000000, -150000000};
  if (c.ctx) DDM_Open_PlaneLineTable(c.ctx);
  int32_t elementNo = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &elementNo, 1);
  DataPH* plane = MakePlane(s, c.ctx, elementNo, &area);
  // Shown selected while the plane check runs; nothing is told.
  for (auto it = s.chains.rbegin(); it != s.chains.rend(); ++it) Select(c.ctx, *it, 1, 0, 1);
  const int16_t planePage = plane ? dam_GetPageNo(plane) : 0;
  if (plane) s.held.Kind<PlaneEditKind>().New(c.ctx, planePage);
  const bool made = plane && PlaneDrc(plane, 1, static_cast<const PzbRec*>(DAM_GetPageData(plane))[0].head.lineNo,
                                      kPlaneDrcFromFigures) == 0;
  if (!made) {
    // Note (3): the refused plane goes with the lines' holds.
    if (!plane) c.Beep(plat::MB_ICONHAND);
    DropChains(c);
  } else {
    // The voids' lines go first, each chain in its order.
    for (auto it = s.chains.rbegin(); it != s.chains.rend(); ++it)
      for (size_t i = 0; i < it->lines.size(); ++i) s.held.Delete(c.ctx, it->start + i);
    s.held.Commit(c.ctx);
    s.held = EditBatch(c.view);
    s.chains.clear();
  }
  s.level = 0;
  c.CloseTop();
  c.CloseTop();
}

StepNext OnInput(StepCmd& c, const StepAns& a) {
  State& s = StateOf(c);
  if (a.step == kOutline) {
    s.level = 0;
    if (AddChain(c, a.req)) c.Push(DIN_REQ_POINT, PROMPT_VOID, kVoids);
  } else if (a.step == kVoids) {
    AddChain(c, a.req);
  }
  return StepNext::kStay;
}

// Back at the voids drops the last chain, and with it gone the outline too.
StepNext VoidsBack(StepCmd& c, const StepAns&) {
  State& s = StateOf(c);
  DropLastChain(c);
  if (s.chains.empty()) {
    s.level = 0;
    c.CloseTop();
  }
  return StepNext::kStay;
}



StepCommand FigToPlaneCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kPlaneDataKind;
  d.start = [](StepCmd& c, int) {
    State& s = StateOf(c);
    s = State{};
    s.held = EditBatch(c.view);
    FigLineUsedClear();
    c.Push(DIN_REQ_POINT, PROMPT_OUTLINE, kOutline);
    plat::CallOnUiThread([] { PANEL_Show(kHatchPanel); });
    return StepNext::kStay;
  };
  d.steps = {
      {.step = kOutline, .input = OnInput, .closable = 1},
      // Finish at the voids asks to make the plane; a terminate waits on.
      {.step = kVoids,
       .input = OnInput,
       .finish = [](StepCmd& c, const StepAns&) {
         c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
         return StepNext::kStay;
       },
       .back = VoidsBack,
       .terminate = StepStay,
       .closable = 0},
      {.step = kConfirm,
       .yes = [](StepCmd& c, const StepAns&) {
         Convert(c);
         return StepNext::kStay;
       },
       .no = StepCloseTop,
       .finish = StepCloseTop,
       .back = StepCloseTop,
       .terminate = StepStay,
       .closable = 0},
  };
  return d;
}

}  // namespace

int PzbFigToPlaneLineCheck(DDMContext* ctx) {
  for (int kind : {kPzbLineCheckWidth, kPzbLineCheckShape, kPzbLineCheckDcode})
    if (PzbPlaneLineCheck(ctx, kind)) return kind;
  return 0;
}

int CMD_FigureToPlane(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = FigToPlaneCommand();
  return StepCommandCall(row, flag, req, cmd);
}
