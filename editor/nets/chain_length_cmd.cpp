// The chain length command.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 the start line is asked (or a chain is shown on the
//     continue question), 1 the end line is asked, 2 the end line is being
//     measured or a single segment is shown.
// (2) The net's segments are converted once per measurement; the walk marks
//     them used in their own flags and looks them up by end point.
// (3) The shown chain is remembered so that its point marks can be cleared
//     again; the start line keeps its in-use mark while the end is asked and
//     while a result is shown, and never outlives the command.
#include "editor/nets/chain_length_cmd.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/base/records/sig_point.h"
#include "core/display/display_context.h"
#include "core/editops/sig_copy_catch.h"
#include "core/nets/chain_level_join.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sig_check_shapes.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_sel_strings.h"
#include "core/nets/sig_string.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/select/sig_sel_inuse.h"
#include "editor/common/step_command.h"
#include "editor/edit/measure_panels.h"
#include "editor/nets/chain_walk.h"
#include "editor/nets/nets_commands.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/status_bar.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_widget.h"

namespace {

constexpr int kChainPanel = 96;
constexpr char kNoName[] = "no name";
constexpr char kCaption[] = "CMD_ChainLengthDisp";

// What a run keeps between its steps (FUNC_RunState); its picked lines are
// freed when it ends.
struct ChainState {
  int step = 0;
  SelCondition* cond[2] = {};
  SelectObj* line[2] = {};
  int32_t net[2] = {};
  bool startMarked = false;
  bool single = false;
  plat::Rect tip{};
  std::vector<ChainSegment> shown;  // the chain highlighted now
};
plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
void Beep() { SHELL_Port().MessageBeep(plat::MB_ICONASTERISK); }

void SetPanel(double length, const char* name) {
  MainWndState* st = MAIN_GetState();
  PanelRecord* rec = st ? PANEL_Record(st, kChainPanel) : nullptr;
  ChainLengthPanelRec r{};
  r.length = length;
  std::snprintf(r.netName, sizeof r.netName, "%s", name);
  MeasureRecordPut(rec, r);
}
void ShowPanel() {
  PANEL_Hide();
  PANEL_Show(kChainPanel);
}

void FreeSel(DDMContext* ctx, SelectObj*& s) {
  if (s) DDM_SelectObjFree(ctx, s);
  s = nullptr;
}
void MakeConditions(ChainState& s, DDMContext* ctx) {
  for (SelCondition*& c : s.cond)
    if (!c && ctx) c = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, "", "", 0);
}
void DeleteConditions(ChainState& s, DDMContext* ctx) {
  for (SelCondition*& c : s.cond) {
    if (c && ctx) DDM_DelSelCondition(ctx, c);
    c = nullptr;
  }
}

void MarkStart(ChainState& s, DDMContext* ctx, int on) {
  if (!ctx || !s.line[0]) return;
  DDM_SigSelDataInuse2_forLinChain(ctx, View(), s.line[0], on, on, 1);
  s.startMarked = on != 0;
}

// A shown chain or single segment taken down: marks cleared, view repainted.
void TakeDown(ChainState& s, DDMContext* ctx) {
  if (!s.shown.empty()) {
    MarkStart(s, ctx, 0);
    for (size_t i = 1; i < s.shown.size(); ++i)
      if (s.shown[i].string) SigStringPoint(const_cast<void*>(s.shown[i].string), s.shown[i].point)->marks &= ~kSigPtMarkInUse;
    s.shown.clear();
    VIEW_Invalidate(nullptr, 1, 1);
  } else if (s.single) {
    MarkStart(s, ctx, 0);
    s.single = false;
  }
}

void EraseTip(ChainState& s) { s.tip = VIEW_DrawTipText(1, "", s.tip, 0); }

FmtXY Tolerance() {
  const plat::Hwnd view = View();
  DisplaySC* sc = view ? DSP_GetDisplaySC(view, nullptr, nullptr) : nullptr;
  if (!sc) return {0, 0};
  const FmtXY t = DSP_DWtoLWz(sc, 3, 3);
  DSP_ReleaseSC(view, sc);
  return t;
}

// The line under item 1's cursor point with the pick's condition (item dropped).
bool PickLine(ChainState& s, DDMContext* ctx, DinRequest* req, int k) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  FreeSel(ctx, s.line[k]);
  if (!ctx || !s.cond[k]) return false;
  const FmtXY tol = Tolerance();
  s.line[k] = DDM_SigLineCopy_CatchLineLineSize(ctx, s.cond[k], x, y, tol.x, tol.y, &s.net[k]);
  return s.line[k] != nullptr;
}

const SelectGrpData* First(const SelectObj* s) {
  return s && s->grpNum > 0 && s->grp[0] && s->grp[0]->count > 0 ? &s->grp[0]->data[0] : nullptr;
}

// Whatever way the command ends, nothing it marked stays marked.
void Finish(ChainState& s, DDMContext* ctx) {
  TakeDown(s, ctx);
  if (s.startMarked) MarkStart(s, ctx, 0);
  EraseTip(s);
  for (SelectObj*& line : s.line) FreeSel(ctx, line);
  DeleteConditions(s, ctx);
}

// The result shown: panel, tip and the continue question.
void ShowResult(ChainState& s, StepCmd& r, DDMContext* ctx, double mm, int32_t net) {
  char name[64] = {};
  if (!SigLin_GetNameFromNetNo(ctx, net, name)) std::snprintf(name, sizeof name, "%s", kNoName);
  SetPanel(mm, name);
  ShowPanel();
  char text[32];
  std::snprintf(text, sizeof text, "%.4lf", mm);
  s.tip = VIEW_DrawTipText(0, text, s.tip, 0);
  r.CloseTop();
  r.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_CONTINUE, 0);
}

// Both lines caught: the same segment, or a chain between them.
void Measure(ChainState& s, StepCmd& r, DDMContext* ctx) {
  FmtXY s1{}, s2{}, e1{}, e2{};
  int32_t length = 0;
  DDM_GetSelSigLinPoint4(ctx, s.line[0], 0, 0, &s1, &s2, &length);
  const int16_t level = DDM_GetSelLineLevel(ctx, s.line[0], 0, 0);
  const SelectGrpData *a = First(s.line[0]), *b = First(s.line[1]);
  if (a && b && DDM_SelectObj_SameCheck(a, b)) {
    s.single = true;
    ShowResult(s, r, ctx, length / kUnitsPerMm, s.net[0]);
    return;
  }
  s.step = 1;
  if (s.net[0] != s.net[1]) {
    Beep();
    return;
  }
  int32_t endLength = 0;
  DDM_GetSelSigLinPoint4(ctx, s.line[1], 0, 0, &e1, &e2, &endLength);
  std::vector<ChainSegment> chain;
  int64_t total = 0;
  switch (ChainLength_Find(ctx, s.net[0], {s1, s2, level, length}, {e1, e2}, &chain, &total)) {
    case ChainFound::kNoStart: Beep(); return;
    case ChainFound::kBroken:
      SHELL_Port().ViewMessageBox(View(), EDT_LoadString(EDS_CHAIN_BROKEN), EDT_LoadString(EDS_CHAIN_BROKEN_CAPTION),
                                  plat::MB_OK);
      Beep();
      return;
    case ChainFound::kChain: break;
  }
  s.step = 0;
  s.shown = std::move(chain);
  for (size_t i = 1; i < s.shown.size(); ++i) {
    const ChainSegment& c = s.shown[i];
    if (!c.string) continue;
    SigStringPoint(const_cast<void*>(c.string), c.point)->marks |= kSigPtMarkInUse;
    DDM_DspNetGrpData_forLinChain(ctx, View(), c.string, c.point, 0, s.net[0]);
  }
  ShowResult(s, r, ctx, double(total) / kUnitsPerMm, s.net[0]);
}

void AskStartAgain(StepCmd& r) {
  r.CloseTop();
  r.Push(DIN_REQ_POINT, PROMPT_CHAIN_LENGTH_START, 0);
}

void PickStart(ChainState& s, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  TakeDown(s, ctx);
  s.step = 1;
  if (!PickLine(s, ctx, req, 0)) {
    s.step = 0;
    Beep();
    return;
  }
  MarkStart(s, ctx, 1);
  char name[64] = {};
  if (!SigLin_GetNameFromNetNo(ctx, s.net[0], name)) std::snprintf(name, sizeof name, "%s", kNoName);
  SetPanel(0.0, name);
  ShowPanel();
  r.CloseTop();
  r.Push(DIN_REQ_POINT, PROMPT_CHAIN_LENGTH_END, 0);
}

void PickEnd(ChainState& s, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  s.step = 2;
  // The catch passes over segments in use: the start line's mark is lifted
  // for the pick (not redrawn) so that the end may be the start segment.
  if (s.startMarked && s.line[0]) DDM_SigSelDataInuse2_forLinChain(ctx, View(), s.line[0], 0, 0, 0);
  const bool caught = PickLine(s, ctx, req, 1);
  if (s.startMarked && s.line[0]) DDM_SigSelDataInuse2_forLinChain(ctx, View(), s.line[0], 1, 1, 0);
  if (!caught) {
    s.step = 1;
    Beep();
    return;
  }
  Measure(s, r, ctx);
}

// The steps are the run's (the request is replaced with the same step word):
// 0 the start pick, 1 the end pick, 2 a segment measured alone, which only a
// click or a right click leaves.
ChainState& StateOf(const StepCmd& c) { return FUNC_RunState<ChainState>(c.row); }

StepNext Input(StepCmd& c, const StepAns& a) {
  ChainState& s = StateOf(c);
  if (s.step == 0) PickStart(s, c, c.ctx, a.req);
  else if (s.step == 1) PickEnd(s, c, c.ctx, a.req);
  return StepNext::kStay;
}

StepNext Again(StepCmd& c, const StepAns&) {
  ChainState& s = StateOf(c);
  SetPanel(0.0, kNoName);
  VIEW_PaintNow();
  ShowPanel();
  if (s.step == 1) MarkStart(s, c.ctx, 0);
  AskStartAgain(c);
  s.step = 0;
  TakeDown(s, c.ctx);
  EraseTip(s);
  VIEW_Invalidate(nullptr, 1, 1);
  DeleteConditions(s, c.ctx);
  MakeConditions(s, c.ctx);
  return StepNext::kStay;
}

StepNext Back(StepCmd& c, const StepAns&) {
  ChainState& s = StateOf(c);
  if (s.step == 0) return StepNext::kEnd;
  if (s.step == 1) {
    s.step = 0;
    MarkStart(s, c.ctx, 0);
    AskStartAgain(c);
  }
  return StepNext::kStay;
}

StepCommand ChainCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_CHAIN_LENGTH_START, 0);
    SetPanel(0.0, kNoName);
    PANEL_Show(kChainPanel);
    MakeConditions(StateOf(c), c.ctx);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { Finish(StateOf(c), c.ctx); };
  d.steps = {{.step = 0,
              .input = Input,
              .yes = Again,
              .no = [](StepCmd&, const StepAns&) { return StepModesWereOn() ? StepNext::kStay : StepNext::kEnd; },
              .finish = [](StepCmd& c, const StepAns&) { return StateOf(c).step == 2 ? StepNext::kStay : StepNext::kEnd; },
              .back = Back,
              .terminate = [](StepCmd& c, const StepAns&) { return StateOf(c).step == 0 ? StepNext::kEnd : StepNext::kStay; },
              .mayClose = [](StepCmd& c) { return StateOf(c).step == 0; }}};
  return d;
}

}  // namespace

bool ChainViaJoins(DDMContext* ctx, const DDMLHead* vias, int32_t x, int32_t y, int16_t a, int16_t b) {
  const DDMLRec* v = vias ? DDML_Records(vias) : nullptr;
  for (int32_t i = 0, n = vias ? vias->count : 0; i < n; ++i)
    if (v[i].fig.p.pos.x == x && v[i].fig.p.pos.y == y && DDM_ViaRowPadOnLevel(ctx, v[i].fig.tableNo, a) &&
        DDM_ViaRowPadOnLevel(ctx, v[i].fig.tableNo, b))
      return true;
  return DDM_ChainPinJoinsLevels(ctx, x, y, a, b) != 0;
}

ChainFound ChainLength_Find(DDMContext* ctx, int32_t net, const ChainStart& start, const ChainEnd& end,
                            std::vector<ChainSegment>* chain, int64_t* length) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, net, net, "", "", 0);
  if (!cond) return ChainFound::kNoStart;
  DDMLHead* vias = nullptr;
  DRCLA* segs = nullptr;
  int32_t count = 0;
  if (SelectObj* groups = DDM_GetNetGroups(ctx, cond)) {
    vias = DDM_SigToDDMV(ctx, groups);
    segs = DDM_SigToDRCLA_NET(ctx, 0, net, nullptr, &count);
    DDM_SelectObjFree(ctx, groups);
  }
  DDM_DelSelCondition(ctx, cond);
  ChainWalk walk(segs, count, [&](FmtXY at, int16_t la, int16_t lb) {
    return ChainViaJoins(ctx, vias, at.x, at.y, la, lb);
  });
  ChainSegment first{};
  ChainFound found = ChainFound::kNoStart;
  if (walk.FindFirst(start.a, start.b, start.level, &first)) {
    found = walk.BothWays(start.a, start.b, start.level, start.length, end.a, end.b) ? ChainFound::kChain
                                                                                       : ChainFound::kBroken;
    if (found == ChainFound::kChain) *chain = walk.Chain(), *length = walk.Length();
  }
  if (segs) MemFree(ctx->owner, segs, kCaption);
  if (vias) MemFree(ctx->owner, vias, kCaption);
  return found;
}

int CMD_ChainLengthDisp(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ChainCommand();
  return StepCommandCall(row, flag, req, cmd);
}
