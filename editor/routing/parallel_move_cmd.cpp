// Parallel move: straight segments of signal lines shifted sideways by the
// offset from a base point to a destination, with the segments joined at
// their ends, the rats ends and the vias following. One segment under a
// point (single) or every segment a pick line crosses, one per net
// (multiple); the last move can be taken back once before the next pick.
//
// NOTES ON THE DESIGN
// (1) One state block per half survives between the handler's calls; the
//     panel's mode word chooses the half, a panel change restarts the other.
// (2) Single: the pick (step 1, prompt 33), the destination (step 2, prompt
//     10) on it, the undo question (step 3, prompt 24) on the pick. Multi:
//     the first point of the pick line (step 0), its second point (step 1),
//     the destination (step 2); the undo question (step 3) on step 0.
// (3) The selection condition has one owner: DropCond() deletes it and
//     nulls the pointer, so a back after a move followed by "Y" (both of
//     which give it up) frees it once.
// (4) A move's picked entries carry the moved bit until the next pick, an
//     answer to the undo question or the end; only then can it be undone.
// (5) The picked segments, their vias and their rats are held in edit
//     batches (signal kind) from the pick until they are given up (the next
//     pick, a back from the pick, a panel change or the end), one batch a
//     list, so that each list is released with its records and a redraw
//     request of its own. The segments are marked by the move's own display
//     call; the vias and rats by the kind's marker.
// (6) A move is kept with its way back (the same move by the negated
//     offset) in a batch of its own, a kept commit: "Y" to the undo
//     question takes it back, "N" drops it.
#include "core/base/heap/heap.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/drc_param.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/parallel_move.h"
#include "core/editops/parallel_move_catch.h"
#include "core/editops/parallel_move_check.h"
#include "core/editops/realtime_check.h"
#include "core/editops/sig_route_settings.h"
#include "core/nets/net_lengths.h"
#include "core/select/net_sel_netno.h"
#include "core/select/select_obj.h"
#include "editor/figure/fig_rubber.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/routing/corner_cmd_common.h"
#include "editor/figure/fig_command.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

constexpr uint32_t kPageCodeStrings = 0xA5030;
constexpr char kCaption[] = "平行移動";

struct PmvState {
  SelCondition* cond = nullptr;
  SelectObj* lines = nullptr;
  SelectObj* vias = nullptr;
  SelectObj* rats = nullptr;
  FmtXY tol{}, pick{}, base{}, p1{};
  int32_t dx = 0, dy = 0;
  int32_t n = 0;  // picked segments (single: 1)
  bool rt = false;
  EditBatch held[3];  // lines, vias, rats: held from the pick until given up
  EditBatch moved;    // the last move, kept for its take back (note 6)
};

constexpr SigMarks kHeld{SigMarker::kNet, 1, 1, 0};
// What a run keeps between its steps, one block per half: its run's
// (FUNC_RunState).
struct PmvStates {
  PmvState single, multi;
};
PmvStates& StatesOf(const FigCmd& c) { return FUNC_RunState<PmvStates>(c.row); }

void EnableModes(int on) {
  plat::CallOnUiThread([on] {
    MainWndState* st = MAIN_GetState();
    const plat::Hwnd panel = st ? PANEL_Window(st, kParallelPanelNo) : nullptr;
    if (!panel) return;
    PANEL_EnableControl(panel, kParallelSingle, on);
    PANEL_EnableControl(panel, kParallelMulti, on);
  });
}

int32_t FirstFlags(const SelectObj* s, int32_t c) {
  return s && s->grpNum > 0 && s->grp[0] && c < s->grp[0]->count ? s->grp[0]->data[c].flags : 0;
}
void SetFlags(SelectObj* s, int32_t n, int32_t set, int32_t clear) {
  for (int32_t c = 0; s && s->grpNum > 0 && s->grp[0] && c < n && c < s->grp[0]->count; ++c)
    s->grp[0]->data[c].flags = (s->grp[0]->data[c].flags & ~clear) | set;
}

// In-use display of everything held (on) or cleared with the highlight.
void HeldInUse(const PmvState& s, DDMContext* ctx, plat::Hwnd view, int on) {
  DDM_ParallelMoveLine_Disp(ctx, view, s.n, s.lines, on, on, 0);
  for (SelectObj* p : {s.rats, s.vias})
    if (p) (on ? SigEditKind::Mark : SigEditKind::ClearMarks)(ctx, view, p, kHeld);
}

// A move by (dx, dy) taken back: the picked segments, with their rats and
// vias, moved by the negated offset, the moved bit cleared; the held lines'
// batch hears what the move back changed, as it heard the move.
void MoveBack(PmvState& s, DDMContext* ctx, plat::Hwnd view, bool multi, int32_t dx, int32_t dy) {
  HeldInUse(s, ctx, view, 1);
  if (multi) {
    DDM_ParallelMoveLine_Move(ctx, s.held[0], view, s.n, s.lines, s.rats, s.vias, -dx, -dy, 0, 1);
  } else {
    FmtXY a{}, b{};
    DDM_ParallelMoveLine_CheckOrMove(ctx, s.held[0], view, 1, 1, s.lines, s.vias, -dx, -dy, &a, &b, s.rt ? 1 : 0, 1);
    DDM_ParallelMoveLine_ConnectRatsMove(ctx, s.rats, a.x, a.y, b.x, b.y);
    DDM_ParallelMoveLine_ConnectViaMove(view, ctx, s.vias, a.x, a.y, b.x, b.y, s.rt ? 1 : 0);
  }
  HeldInUse(s, ctx, view, 0);
  SetFlags(s.lines, s.n, 0, kPmvMoved);
}

struct ParallelMove {
  FigCmd& c;
  bool multi;
  PmvState& s = multi ? StatesOf(c).multi : StatesOf(c).single;

  // ---- what both halves share ----
  void DropCond() {
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }
  void NewCond() {
    DropCond();
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, int32_t(kPageCodeStrings), 0, 0, 0, nullptr, nullptr, 0);
  }
  void FreeSels() {
    for (SelectObj** p : {&s.lines, &s.vias, &s.rats}) {
      if (*p) DDM_SelectObjFree(c.ctx, *p);
      *p = nullptr;
    }
    s.n = 0;
  }
  // The picked lists held (reported locked), and given up with their
  // records.
  void Hold() {
    const SelectObj* lists[] = {s.lines, s.vias, s.rats};
    for (size_t i = 0; i < 3; ++i) {
      s.held[i] = EditBatch(c.view);
      if (lists[i]) s.held[i].Kind<SigEditKind>().Hold(c.ctx, c.view, lists[i], SigMarks{}, SigSend::kRecords);
    }
  }
  void GiveUp() {
    for (EditBatch& b : s.held) b.Commit(c.ctx);
  }
  void RepaintWhole() { RouteRepaintWhole(c); }
  bool Moved() const { return (FirstFlags(s.lines, 0) & kPmvMoved) != 0; }
  void Highlight(int on) { DDM_ParallelMoveLine_Disp(c.ctx, c.view, s.n, s.lines, 0, on, 0); }
  void InUse(int on) { HeldInUse(s, c.ctx, c.view, on); }
  // The move just made kept with its way back.
  void KeepMove() {
    s.moved = EditBatch();
    s.moved.Kind<EditInverseKind>().Record([&st = s, view = c.view, multi = multi, dx = s.dx, dy = s.dy](
                                               DDMContext* ctx) { MoveBack(st, ctx, view, multi, dx, dy); });
    s.moved.CommitKept(c.ctx);
  }
  void ClearConnected() {
    for (SelectObj* p : {s.rats, s.vias})
      if (p) SigEditKind::ClearMarks(c.ctx, c.view, p, kHeld);
  }
  void RtClear() {
    if (s.rt) SigClearRtDrcError();
  }
  void RtShow() {
    if (s.rt) SigShowRtDrcMessage();
  }
  void Message(const char* utf8) { SHELL_Port().ViewMessageBox(c.view, utf8, kCaption, plat::MB_OK); }
  void CheckMessage(int code) {
    switch (code) {
      case kPmvOutsideWorkArea: Message("作業エリアを超えます。"); break;
      case kPmvOtherNet: Message("ラインが別ネットに接続してしまいます。"); break;
      case kPmvViaOverlap: Message("ＶＩＡが重複します。"); break;
      case kPmvTooShort: Message("ライン長が指定値未満になるものがあります。"); break;
      default: break;
    }
  }
  // The held data given back: the tapers of replaced strings released, the
  // view drawn whole, the members told, the selections freed.
  void Release() {
    if (s.lines) {
      DDM_ParallelMoveLine_DeleteStringTapaer(c.ctx, s.held[0], s.lines);
      RepaintWhole();
    }
    GiveUp();
    FreeSels();
  }
  // The equal-length list told the net of the first caught line and its length.
  void ReportFirstNetLength() {
    int32_t net = 0, phys = 0;
    DDM_NetSelDataNetno(c.ctx, s.lines, 0, 0, &net, &phys, nullptr, nullptr);
    SigReportNetLength(net, DDM_GetNetLength(c.ctx, net));
  }
  void End() {
    Release();
    DropCond();
    EnableModes(1);
  }
  StepNext PanelChange(int v) {
    if (v < 0 || v > 1) return StepNext::kStay;
    GiveUp();
    FreeSels();
    DropCond();
    c.CloseTop();
    return StepNext::kRestart;
  }
  static RubberList* Rubber(FmtXY from) {
    RubberList* list = RubberListNew(2, "PdlMakeMakeUpRubber");
    if (!list) return nullptr;
    list->colour = RUBBER_COLOUR_WHITE;
    list->stepCount = 2;
    RubberStep* st = RubberListSteps(list);
    st[0] = RubberStep{};
    st[0].kind = RUBBER_MOVE;
    st[0].x = from.x;
    st[0].y = from.y;
    st[1] = RubberStep{};
    st[1].kind = RUBBER_REL_LINE;
    return list;
  }
  // "Y" to the undo question: the last move's batch taken back.
  void TakeBack(bool multi) {
    RtClear();
    s.moved.TakeBack(c.ctx);
    c.CloseTop();
    SigReportNetLength(0, 0);
    if (!multi) DropCond();
    RtShow();
    EnableModes(1);
  }
  // "N" to the undo question: the move stays.
  void KeepLast() {
    s.moved = EditBatch();
    SetFlags(s.lines, s.n, 0, kPmvMoved);
    c.CloseTop();
    SigReportNetLength(0, 0);
    EnableModes(1);
  }
  // The checked destination: a code below 1 shows its message.
  bool Checked(int32_t n) {
    InUse(1);
    const int code = DDM_ParallelMoveLine_Check(c.ctx, c.view, n, s.lines, s.vias, s.dx, s.dy);
    if (code >= 1) return true;
    CheckMessage(code);
    InUse(0);
    return false;
  }

  // ---- single ----
  void SingleStart() {
    s.rt = SigLoad(SigRoute_Settings()->routeMode) >= kSigRouteModeDrc;
    RtClear();
    s.tol = RouteTolerance(c);
    c.Push(DIN_REQ_POINT, PROMPT_LINE_MOVE, 1);
  }
  void SinglePick(DinRequest* req) {
    GiveUp();
    s.pick = FigCursorPoint(req);
    s.base = FigSnapPoint(req);
    DIN_DropLastItem(req);
    FreeSels();
    NewCond();
    s.lines = DDM_ParallelMoveLine_LineCatchFromPoint(c.ctx, s.cond, s.pick.x, s.pick.y, s.tol.x, s.tol.y);
    if (!s.lines) return;
    s.n = 1;
    SetFlags(s.lines, 1, kPmvFirstOfString, kPmvMoved);
    Highlight(1);
    ConnectLevelTable t1{}, t2{};
    int32_t v1 = 0, v2 = 0, r1 = 0, r2 = 0, l1 = 0, l2 = 0, hidden = 0;
    int16_t level = 0;
    DDM_ParallelMoveLine_ConnectLineGetObjInf(c.ctx, s.lines, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              &level, nullptr, nullptr, nullptr);
    s.vias = DDM_ParallelMoveLine_ConnectViaCatch(c.ctx, s.lines, 0, level, s.vias, &v1, &v2, t1, t2);
    if (level >= 0 && level < kConnectLevelEntries) {
      if (v1 == 0) t1[level] = -1;
      if (v2 == 0) t2[level] = -1;
    }
    s.rats = DDM_ParallelMoveLine_ConnectRatsCatch(c.ctx, s.lines, 0, s.rats, &r1, &r2);
    if (!DDM_ParallelMoveLine_ConnectLineCatch(c.ctx, s.lines, 0, &l1, &l2, t1, t2, &hidden)) {
      if (hidden) Message("非表示レベルにラインが存在します。");
      Highlight(0);
      FreeSels();
      return;
    }
    if ((l1 == 0 && r1 == 0) || (l2 == 0 && r2 == 0) || !DDM_ParallelMoveLine_SelectDataCheck(c.ctx, s.lines, 1)) {
      Highlight(0);
      ClearConnected();
      FreeSels();
      return;
    }
    EnableModes(0);
    ReportFirstNetLength();
    Hold();
    c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, 2, 0, Rubber(s.base), &s.base);
  }
  void SingleDest(DinRequest* req) {
    const FmtXY to = FigSnapPoint(req);
    DIN_DropLastItem(req);
    s.dx = to.x - s.base.x, s.dy = to.y - s.base.y;
    if (Checked(1)) {
      RtClear();
      FmtXY a{}, b{};
      DDM_ParallelMoveLine_CheckOrMove(c.ctx, s.held[0], c.view, 1, 1, s.lines, s.vias, s.dx, s.dy, &a, &b, s.rt ? 1 : 0, 0);
      DDM_ParallelMoveLine_ConnectRatsMove(c.ctx, s.rats, a.x, a.y, b.x, b.y);
      DDM_ParallelMoveLine_ConnectViaMove(c.view, c.ctx, s.vias, a.x, a.y, b.x, b.y, s.rt ? 1 : 0);
      InUse(0);
      SetFlags(s.lines, 1, kPmvMoved, 0);
      KeepMove();
      SigReportNetLength(0, 0);
      RtShow();
    }
    c.CloseTop();
    EnableModes(1);
  }
  // Back at the second step of the single mode: a destination point given
  // back, else the pick.
  void SingleBack(DinRequest* req) {
    if (DIN_GetItemCount(req) > 0) {
      DIN_DropLastItem(req);
      return;
    }
    Highlight(0);
    c.CloseTop();
  }

  // ---- multiple ----
  void MultiStart() {
    s.rt = SigLoad(SigRoute_Settings()->routeMode) >= kSigRouteModeDrc;
    RtClear();
    NewCond();
    FreeSels();
    s.tol = RouteTolerance(c);
    c.Push(DIN_REQ_POINT, PROMPT_LINE_MOVE, 0);
  }
  void MultiFirst(DinRequest* req) {
    GiveUp();
    s.p1 = FigCursorPoint(req);
    DIN_DropLastItem(req);
    FreeSels();
    c.Push(DIN_REQ_POINT, PROMPT_LINE_MOVE, 1, 0, PdlMakePlaceRubber(nullptr, s.p1.x, s.p1.y), &s.p1);
    EnableModes(0);
  }
  void MultiSecond(DinRequest* req) {
    const FmtXY p2 = FigCursorPoint(req);
    s.base = FigSnapPoint(req);
    DIN_DropLastItem(req);
    FreeSels();
    s.lines = DDM_ParallelMoveLine_LineCatchFromLine(c.ctx, s.cond, s.p1.x, s.p1.y, p2.x, p2.y);
    if (!s.lines) return;
    const int32_t n = DDM_GetSelectGrpDataNum(c.ctx, s.lines, 0);
    if (!DDM_ParallelMoveLine_CatchLineCheck(c.ctx, s.lines)) {
      s.n = n;
      Highlight(0);
      FreeSels();
      return;
    }
    s.n = n;
    SetFlags(s.lines, n, kPmvFirstOfString, kPmvMoved);
    Highlight(1);
    if (!DDM_ParallelMoveLine_ConnectCatch(c.ctx, s.lines, 0, &s.rats, &s.vias) ||
        !DDM_ParallelMoveLine_SelectDataCheck(c.ctx, s.lines, n)) {
      Highlight(0);
      ClearConnected();
      FreeSels();
      return;
    }
    Hold();
    ReportFirstNetLength();
    c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, 2, 0, PdlMakePlaceRubber(nullptr, s.base.x, s.base.y), &s.p1);
  }
  // The collected segments checked one by one: the first finding beeps.
  void CheckCollected() {
    int32_t count = 0;
    DDMLHead* list = DDM_ParallelMoveLineDrcDataGet(&count);
    const DRCParam* param = DDM_Open_DRCParam(c.ctx);
    const auto* recs = list ? reinterpret_cast<const DDMLRec*>(list + 1) : nullptr;
    for (int32_t i = 0; recs && param && i < count; ++i) {
      DDMLBlock<1> one;
      one.recs[0] = recs[i];
      one.head.count = 1;
      if (RealTimeDRC(c.view, param, &one.head, recs[i].level, recs[i].fig.lgNet, c.ctx) == 1) {
        c.Beep(plat::MB_ICONWARNING);
        break;
      }
    }
    SigShowRtDrcMessage();
    if (list) MemFree(c.view, list, "DDM_ParallelMoveLineDrcDataGet");
    DDM_ParallelMoveLineDrcDataClear();
  }
  void MultiDest(DinRequest* req) {
    const FmtXY to = FigSnapPoint(req);
    DIN_DropLastItem(req);
    s.dx = to.x - s.base.x, s.dy = to.y - s.base.y;
    if (Checked(s.n)) {
      RtClear();
      DDM_ParallelMoveLine_Move(c.ctx, s.held[0], c.view, s.n, s.lines, s.rats, s.vias, s.dx, s.dy, s.rt ? 1 : 0, 0);
      InUse(0);
      if (s.rt) CheckCollected();
      SetFlags(s.lines, s.n, kPmvMoved, 0);
      KeepMove();
      DDM_ParallelMoveLine_DrcWorkClear(c.ctx, c.view, s.n, s.lines);
      SigReportNetLength(0, 0);
    }
    c.CloseTop();
    c.CloseTop();
    EnableModes(1);
  }
  // Back in the multiple mode: from the second point the first given back;
  // from the destination a point given back, else the whole pick.
  void MultiBack(DinRequest* req, int step) {
    if (step == 1) {
      GiveUp();
      c.CloseTop();
      FreeSels();
    } else if (DIN_GetItemCount(req) > 0) {
      DIN_DropLastItem(req);
    } else {
      Highlight(0);
      ClearConnected();
      GiveUp();
      FreeSels();
      c.CloseTop();
    }
  }

  // Back at the first pick step asks to take the last move back, else
  // ends.
  StepNext BackAtPick() {
    const StepNext next = RouteAskTakeBack(c, Moved(), kAskStep);
    if (next == StepNext::kEnd) return next;
    if (!multi) DropCond();
    EnableModes(0);
    return next;
  }
  static constexpr int kAskStep = 3;
};

int CurrentMode() { return SigLoad(SigRoute_Settings()->parallelMulti); }

// The base's modes: the panel's mode word counted from 1.
constexpr int kSingle = 1, kMulti = 2;

// The steps of one mode: its pick steps (single 1, 2; multiple 0, 1, 2),
// each with its input and back, and the undo question on the first. Finish
// and terminate end; at the destination they first take the highlight off.
std::vector<StepDecl> ModeSteps(bool multi) {
  using P = ParallelMove;
  const int mode = multi ? kMulti : kSingle;
  const auto on = [multi](auto body) { return StepWith<P>(body, multi); };
  const auto back = [multi](auto body) {
    return StepWith<P>(
        [body](P& r, const StepAns& a) {
          body(r, a);
          EnableModes(1);
        },
        multi);
  };
  std::vector<StepDecl> steps;
  const int first = multi ? 0 : 1;
  steps.push_back({.step = first,
                   .mode = mode,
                   .input = StepOn(multi ? &P::MultiFirst : &P::SinglePick, multi),
                   .back = StepAs<P>([](P& r, const StepAns&) { return r.BackAtPick(); }, multi),
                   .closable = 1});
  if (multi)
    steps.push_back({.step = 1,
                     .mode = mode,
                     .input = StepOn(&P::MultiSecond, multi),
                     .back = back([](P& r, const StepAns& a) { r.MultiBack(a.req, 1); }),
                     .closable = 1});
  steps.push_back({.step = 2,
                   .mode = mode,
                   .input = StepOn(multi ? &P::MultiDest : &P::SingleDest, multi),
                   .back = multi ? back([](P& r, const StepAns& a) { r.MultiBack(a.req, 2); })
                                 : back([](P& r, const StepAns& a) { r.SingleBack(a.req); }),
                   .leave = [multi](StepCmd& c, const StepAns&) { P{c, multi}.Highlight(0); },
                   .closable = 1});
  steps.push_back({.step = P::kAskStep,
                   .mode = mode,
                   .yes = on([multi](P& r, const StepAns&) { r.TakeBack(multi); }),
                   .no = StepOn(&P::KeepLast, multi),
                   .back = back([](P&, const StepAns&) {}),
                   .closable = 0});
  return steps;
}

StepCommand ParallelMoveCommand() {
  StepCommand d;
  d.steps = ModeSteps(false);
  for (StepDecl& m : ModeSteps(true)) d.steps.push_back(std::move(m));
  d.mode = [] { return CurrentMode() + 1; };
  d.begin = [](StepCmd&) { CornerPanelShow(kParallelPanelNo); };
  d.start = [](StepCmd& c, int mode) {
    if (mode == kSingle) ParallelMove{c, false}.SingleStart();
    else if (mode == kMulti) ParallelMove{c, true}.MultiStart();
    else return StepNext::kEnd;
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { ParallelMove{c, StepMode(c) == kMulti}.End(); };
  d.panelChange = [](StepCmd& c, const StepAns& a) { return ParallelMove{c, a.mode == kMulti}.PanelChange(a.Value()); };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  return d;
}

}  // namespace

int CMD_SigParallelMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ParallelMoveCommand();
  return StepCommandCall(row, flag, req, cmd);
}
