// Signal copy: a routed pattern (a chain between two picked lines, or what a
// box or a polygon catches) placed again at the offset from a source pin to
// a target pin, once or several times; the copies join the target pins'
// nets, keep the source's net, or are made as figure lines by two free
// points. The last copy can be taken back.
//
// NOTES ON THE DESIGN
// (1) One state block per sub-mode lives for the run; the panel's
//     sub-mode chooses the block (only the chain in concurrent design).
// (2) Requests: the source pick at the bottom (chain and polygon step 1, box
//     step 1). Once the source is caught the pick's own second request
//     (chain step 2, polygon step 2) is closed and the copy step pushed on
//     step 1: the base pin, or the two free points of a figure-line copy.
//     The target pin and the undo question sit on the copy step, so giving
//     the source up is one close back to the source pick.
// (3) The lists of a copy's way back are freed before the next copy is
//     made, when it is taken back and when the source is released: only the
//     last copy can be taken back, and nothing is left behind.
// (4) A figure-line copy is kept (its marks cleared) before the next one is
//     made and whenever the source is given up, so that an undo removes the
//     latest copy only and the end of the command keeps them all.
// (5) The chain's route is held in an edit batch (signal kind) from its pick
//     until the source is given up, and then released with its records. A
//     copy, its take back and the search marks' clearing are made by core
//     calls that report by themselves; each ends through a batch of its own
//     that draws the whole view again.
// (6) Each copy is kept with its way back (the figure copies deleted by
//     their marks, or what the signal copy's lists name taken back) in a
//     batch of its own, a kept commit: "Y" to the undo question takes it
//     back. The lists stay in the run's state until the copy is forgotten.
#include <cstdint>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/rubber/rubber_list.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/sig_copy_catch.h"
#include "core/editops/sig_copy_chain.h"
#include "core/editops/sig_copy_fig_marks.h"
#include "core/editops/sig_copy_figure.h"
#include "core/editops/sig_copy_place.h"
#include "core/editops/sig_copy_polygon.h"
#include "core/editops/sig_copy_route.h"
#include "core/editops/sig_copy_run.h"
#include "core/editops/sig_polygon_mark.h"
#include "core/select/box_search.h"
#include "core/select/select_obj.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_copy_panel.h"
#include "editor/routing/sig_polygon_select.h"
#include "editor/common/sig_rubbers.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/corner_cmd_common.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr int kFigureMode = 2;

struct CopyState {
  SelectObj* first = nullptr;       // chain: the first line
  SelectObj* route = nullptr;       // chain: the route, reported in use
  SigCopyChainObj chain;            // chain: the copy object of the route
  SigCopyChainObj* caught = nullptr;  // box, polygon: the copy object
  SelectObj* lines = nullptr;       // box, polygon: the catch's lists
  SelectObj* vias = nullptr;
  bool held = false;                // the source is picked
  bool marked = false;              // box, polygon in figure mode: the search marks
  int copyMode = 0;
  FmtXY base{};
  SigCopyUndo undo;  // the last copy's lists, for its way back
  bool made = false;
  EditBatch batch;     // chain: the route, held while it is the source
  EditBatch lastCopy;  // the last copy, kept for its take back (note 6)
};
// What a run keeps between its steps, one block per sub-mode: its run's
// (FUNC_RunState).
struct CopyStates {
  CopyState chain, box, polygon;
};

RubberList* TakeRubber(DinRequest* req) {
  DIN_LockStack();
  RubberList* list = req->rubber;
  req->rubber = nullptr;
  DIN_UnlockStack();
  return list;
}
int32_t RubberSteps(DinRequest* req) {
  DIN_LockStack();
  const int32_t n = req->rubber ? req->rubber->stepCount : 0;
  DIN_UnlockStack();
  return n;
}
// The fixed vertices of a polyline rubber band (every step but the cursor's).
std::vector<FmtXY> Vertices(const RubberList* list) {
  std::vector<FmtXY> out;
  const RubberStep* s = list ? RubberListSteps(list) : nullptr;
  for (int32_t i = 0; s && i + 1 < list->stepCount; ++i) out.push_back({s[i].x, s[i].y});
  return out;
}

CopyState& StateOf(const FigCmd& c, int mode) {
  CopyStates& s = FUNC_RunState<CopyStates>(c.row);
  return mode == kSigCopyByBox ? s.box : mode == kSigCopyByPolygon ? s.polygon : s.chain;
}

struct SigCopy {
  FigCmd& c;
  int subMode;
  CopyState& s = StateOf(c, subMode);

  bool Figure() const { return s.copyMode == kFigureMode; }
  // Steps of the sub-mode: the copy step (base pin or two points) and the
  // target pin.
  int CopyStep() const { return subMode == kSigCopyByBox ? 2 : 3; }
  int TargetStep() const { return CopyStep() + 1; }
  int UndoStep() const { return Figure() ? CopyStep() + 1 : 5; }
  SigCopyChainObj* Obj() { return subMode == kSigCopyByChain ? &s.chain : s.caught; }

  void Beep() { c.Beep(plat::MB_ICONINFORMATION); }
  void Box(const char* utf8) { SHELL_Port().ViewMessageBox(c.view, utf8, "", plat::MB_OK); }
  void MarkSource(int on) {
    if (SigCopyChainObj* o = Obj(); o && o->count > 0) DDM_SigLineCopy_SelectObjSetBit(c.view, c.ctx, o, on, on);
  }
  // The last copy can no more be taken back: its batch dropped, its lists
  // freed.
  void ForgetLastCopy() {
    s.lastCopy = EditBatch();
    DDM_SigLineCopy_FreeUndo(c.ctx, &s.undo);
    s.undo = SigCopyUndo{};
  }
  // The copy just made kept with its way back (note 6).
  void KeepCopy() {
    s.lastCopy = EditBatch();
    EditInverseKind& back = s.lastCopy.Kind<EditInverseKind>();
    if (Figure())
      back.Record([](DDMContext* ctx) { SigCopyFigUndo(EditSink_Members(), ctx); });
    else
      back.Record([&st = s, view = c.view](DDMContext* ctx) { DDM_SigLineCopy_Oback(view, ctx, &st.undo); });
    s.lastCopy.CommitKept(c.ctx);
  }
  void RepaintWhole() { RouteRepaintWhole(c); }
  void FreeSource() {
    if (s.first) DDM_SelectObjFree(c.ctx, s.first);
    if (s.route) DDM_SelectObjFree(c.ctx, s.route);
    s.first = s.route = nullptr;
    DDM_SigLineCopy_FreeChainLists(c.ctx, &s.chain);
    s.chain = SigCopyChainObj{};
    if (s.caught) DDM_SigLineCopy_FreeChainObj(c.ctx, s.caught);
    s.caught = nullptr;
    for (SelectObj** p : {&s.lines, &s.vias}) {
      if (*p) DDM_SelectObjFree(c.ctx, *p);
      *p = nullptr;
    }
  }
  void ClearSearchMarks() {
    DDM_SigData_BitSet(c.ctx, 0, 0, 1, kBoxSearchMark, kBoxSearchPinMark);
    s.marked = false;
  }
  // The source given up: a figure-line copy kept, marks off, the route
  // released, the panel enabled again.
  void Release() {
    if (s.made && Figure()) SigCopyFigKeep(EditSink_Members(), c.ctx);
    s.made = false;
    ForgetLastCopy();
    if (s.marked) {
      ClearSearchMarks();
      RepaintWhole();
    }
    MarkSource(0);
    if (s.route) s.batch.Commit(c.ctx);
    FreeSource();
    s.held = false;
    SigCopyPanel_Enable(1);
  }
  StepNext End() {
    Release();
    return StepNext::kEnd;
  }

  // ---- the copy ----
  void Copy(FmtXY offset) {
    const int32_t count = SigCopyPanel_GetCount();
    ForgetLastCopy();
    const uint32_t flags = DDM_SigLineCopy_Copy(c.view, c.ctx, Obj(), offset.x, offset.y, count, &s.undo, s.copyMode);
    KeepCopy();
    RepaintWhole();
    struct Row {
      uint32_t bit;
      const char* text;
    };
    static const Row rows[] = {
        {kSigCopyEndNoPin, "複写先のラインがピンに接続されていません。"},
        {kSigCopyPinNetsDiffer, "接続されたピンの論理ネット番号が異なります。"},
        {kSigCopyOverlap, "複写先の信号パターンと重複します。"},
        {kSigCopyCrossing, "複写先の信号パターンとクロスします。"},
        {kSigCopyOutside, "作業エリアを超えました。"},
        {kSigCopyPinWithoutNet, "ネットをもたないピンに接続できません。"},
    };
    for (const Row& r : rows)
      if (flags & r.bit) Box(r.text);
    s.made = true;
    MarkSource(1);
  }
  // The figure-line copy of the marked data (box, polygon).
  void CopyMarked(FmtXY offset) {
    DDM_SigLineCopy_CopyZukei(c.view, c.ctx, offset.x, offset.y, SigCopyPanel_GetCount());
    KeepCopy();
    s.made = true;
    RepaintWhole();
  }
  // Two free points of a figure-line copy: the previous copy kept first.
  void TwoPoints(DinRequest* req) {
    const FmtXY from = FigSnapPoint(req, 1), to = FigSnapPoint(req, 2);
    DIN_DropLastItem(req);
    DIN_DropLastItem(req);
    if (s.made) SigCopyFigKeep(EditSink_Members(), c.ctx);
    s.made = false;
    const FmtXY offset{to.x - from.x, to.y - from.y};
    if (subMode == kSigCopyByChain) {
      Copy(offset);
    } else {
      CopyMarked(offset);
      if (subMode == kSigCopyByPolygon) MarkSource(1);
    }
  }
  // The base pin: the target pin's request pushed.
  void BasePin(DinRequest* req) {
    FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    SelectObj* pin = DDM_SigLineCopy_CatchPin(c.ctx, 0, &at);
    if (!pin) return Beep();
    DDM_SelectObjFree(c.ctx, pin);
    s.base = at;
    c.Push(DIN_REQ_POINT, PROMPT_COPY_TO_PIN, TargetStep(), 0, SigPolylineRubberAdd(c.view, nullptr, at.x, at.y), &at);
  }
  void TargetPin(DinRequest* req) {
    FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    SelectObj* pin = DDM_SigLineCopy_CatchPin(c.ctx, 0, &at);
    if (!pin) return Beep();
    DDM_SelectObjFree(c.ctx, pin);
    FmtXY offset{at.x - s.base.x, at.y - s.base.y};
    // Pins almost in line with the box's source copy straight.
    if (subMode == kSigCopyByBox) {
      if (offset.x >= -2 && offset.x <= 2) offset.x = 0;
      if (offset.y >= -2 && offset.y <= 2) offset.y = 0;
    }
    Copy(offset);
    c.CloseTop();
  }
  // The source caught: the panel off, the copy step pushed.
  void Caught() {
    s.held = true;
    SigCopyPanel_Enable(0);
    if (Figure())
      c.Push(DIN_REQ_FROM_TO, PROMPT_COPY_FROM_TO, CopyStep());
    else
      c.Push(DIN_REQ_POINT, PROMPT_COPY_FROM_PIN, CopyStep());
  }
  // The box's or polygon's source through the chain building; false when
  // refused (the messages shown) or nothing was caught.
  bool CatchByPolygon(const std::vector<FmtXY>& polygon) {
    uint32_t refusal = 0;
    DDM_SigLineCopy_TakakuCatch(c.view, c.ctx, int32_t(polygon.size()), polygon.data(), &s.lines, &s.vias, &s.caught,
                                &refusal, s.copyMode);
    if (refusal & (kSigCopyNoPin | kSigCopyBranched)) {
      Box(refusal & kSigCopyNoPin ? "複写元のラインがピンに接続されていません。" : "複写元のチェインが多分岐しています。");
      Box("複写処理は行われません");
      MarkSource(0);
      FreeSource();
      return false;
    }
    if (!s.caught || s.caught->count < 1) {
      FreeSource();
      return false;
    }
    MarkSource(1);
    return true;
  }
  // Figure mode: the signal data the box or polygon marks.
  bool Marked(int32_t count) {
    if (count <= 0) {
      ClearSearchMarks();
      Beep();
      return false;
    }
    s.marked = true;
    DDM_NetData_Dsp(c.ctx, c.view, 0x8000, 2);
    return true;
  }

  // ---- the take back of the last copy ----
  void Ask() { c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, UndoStep()); }
  void Answered(bool yes) {
    if (yes) {
      s.lastCopy.TakeBack(c.ctx);
      RepaintWhole();
    } else if (Figure()) {
      SigCopyFigKeep(EditSink_Members(), c.ctx);
    }
    ForgetLastCopy();
    c.CloseTop();
    s.made = false;
  }
  // Back on the copy step: the undo question after a copy, else the source
  // given up (back to the source pick).
  void BackOnCopyStep() {
    if (s.made) return Ask();
    Release();
    c.CloseTop();
  }

  // ---- chain ----
  void ChainFirst(DinRequest* req) {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    const FmtXY tol = RouteTolerance(c);
    FreeSource();
    s.first = DDM_SigLineCopy_CatchLine(c.ctx, at.x, at.y, tol.x, tol.y);
    if (!s.first) return Beep();
    s.copyMode = SigCopyPanel_Settings().copyMode;
    c.Push(DIN_REQ_POINT, PROMPT_LINE, 2, 0, SigDeleteRubber(c.ctx, s.first), &at);
  }
  void ChainSecond(DinRequest* req) {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    const FmtXY tol = RouteTolerance(c);
    SelectObj* second = DDM_SigLineCopy_CatchLine(c.ctx, at.x, at.y, tol.x, tol.y);
    if (!second) return Beep();
    FmtXY start{}, end{};
    int32_t status = 0;
    s.route = DDM_SigLineCopy_RouteCatch(c.ctx, s.first, second, 0, 0, &start, &end, &status);
    DDM_SelectObjFree(c.ctx, second);
    if (!s.route || !DDM_SigLineCopy_MakeChainObjFromSelObj(c.view, c.ctx, s.route, &s.chain, start.x, start.y,
                                                            end.x, end.y)) {
      Beep();
      FreeSource();
      c.CloseTop();
      return;
    }
    c.CloseTop();  // note 2
    MarkSource(1);
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().Hold(c.ctx, c.view, s.route, SigMarks{}, SigSend::kRecords);
    Caught();
  }

  // ---- box ----
  void BoxSource(DinRequest* req) {
    const FmtXY a = FigSnapPoint(req, 1), b = FigSnapPoint(req, 2);
    DIN_DropLastItem(req);
    DIN_DropLastItem(req);
    FmtXY lo{}, hi{};
    Lin_MinMaxPointGet(a.x, a.y, b.x, b.y, &lo, &hi);
    s.copyMode = SigCopyPanel_Settings().copyMode;
    FreeSource();
    if (Figure()) {
      ClearSearchMarks();
      if (Marked(DDM_SearchSigData_Box(c.ctx, lo.x, lo.y, hi.x, hi.y, 0, 0, 1, 0))) Caught();
      return;
    }
    if (CatchByPolygon({{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}})) Caught();
  }

  // ---- polygon ----
  void Vertex(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    RubberList* list = TakeRubber(req);
    RubberList* grown = SigPolylineRubberAdd(c.view, list, at.x, at.y);
    FigCmd::SetRubber(req, grown ? grown : list);
  }
  void PolygonClose(DinRequest* req) {
    if (RubberSteps(req) < 3) {
      c.CloseTop();
      return;
    }
    RubberList* list = TakeRubber(req);
    const std::vector<FmtXY> polygon = Vertices(list);
    FreeSource();
    if (Figure()) {
      ClearSearchMarks();
      SigPolygonSelect(c.ctx, list, 0);
      RubberListFree(nullptr, list, "");
      if (!Marked(SigPolygonMark_ToSearchMark(c.ctx))) {
        c.CloseTop();
        return;
      }
      c.CloseTop();
      Caught();
      return;
    }
    if (!CatchByPolygon(polygon)) {
      RubberList* back = SigPolylineRubberBack(list);
      FigCmd::SetRubber(req, back ? back : list);
      return;
    }
    RubberListFree(nullptr, list, "");
    c.CloseTop();
    Caught();
  }

  // ---- the calls ----
  StepNext Start() {
    s.made = false;
    SigCopyPanel_Enable(1);
    c.Push(subMode == kSigCopyByBox ? DIN_REQ_BOX : DIN_REQ_POINT, PROMPT_SIG_COPY_SOURCE, 1);
    return StepNext::kStay;
  }
  void Input(DinRequest* req, int step) {
    if (step == CopyStep() && s.held) return Figure() ? TwoPoints(req) : BasePin(req);
    if (step == TargetStep() && s.held && !Figure()) return TargetPin(req);
    if (subMode == kSigCopyByChain) {
      if (step == 1) ChainFirst(req);
      else if (step == 2) ChainSecond(req);
    } else if (subMode == kSigCopyByBox) {
      if (step == 1) BoxSource(req);
    } else if (step == 1) {
      const FmtXY at = FigCursorPoint(req);
      DIN_DropLastItem(req);
      s.copyMode = SigCopyPanel_Settings().copyMode;
      c.Push(DIN_REQ_POINT, PROMPT_SIG_COPY_SOURCE, 2, 0, SigPolylineRubberAdd(c.view, nullptr, at.x, at.y), &at);
    } else if (step == 2) {
      Vertex(req);
    }
  }
  StepNext Back(DinRequest* req, int step) {
    if (step == CopyStep() && s.held) {
      BackOnCopyStep();
      return StepNext::kStay;
    }
    if (step == TargetStep() && s.held) {
      c.CloseTop();
      return StepNext::kStay;
    }
    if (step == 1) {
      if (subMode == kSigCopyByBox && DIN_GetItemCount(req) > 0) {
        DIN_DropLastItem(req);
        return StepNext::kStay;
      }
      return End();
    }
    if (subMode == kSigCopyByPolygon && RubberSteps(req) > 2) {
      RubberList* list = TakeRubber(req);
      RubberList* shrunk = SigPolylineRubberBack(list);
      FigCmd::SetRubber(req, shrunk ? shrunk : list);
      return StepNext::kStay;
    }
    FreeSource();
    c.CloseTop();  // chain's second line, polygon's last vertex
    return StepNext::kStay;
  }
  StepNext Finish(DinRequest* req, int step) {
    if (step == 1) return End();
    if (s.held) {
      if (step == TargetStep() && !Figure()) c.CloseTop();
      Release();
      c.CloseTop();
      return StepNext::kStay;
    }
    if (subMode == kSigCopyByPolygon) {
      PolygonClose(req);
      return StepNext::kStay;
    }
    FreeSource();
    c.CloseTop();
    return StepNext::kStay;
  }
  static bool Asking(const DinRequest* req) { return DIN_GetType(req) == DIN_REQ_CLICK; }
};

int CurrentMode() { return ENGENV_ConcurrentMode() ? kSigCopyByChain : SigCopyPanel_GetSubMode(); }


// Each sub-mode tells its steps apart itself (its copy and target steps
// move with the mode): one declaration answers them all; a question waits
// for its click.
StepCommand CopyCommand() {
  const auto unlessAsking = [](auto body) {
    return [body](StepCmd& c, const StepAns& a) {
      if (SigCopy::Asking(a.req)) return StepNext::kStay;
      SigCopy r{c, a.mode};
      return body(r, a);
    };
  };
  const auto answered = [](bool yes) {
    return [yes](StepCmd& c, const StepAns& a) {
      if (SigCopy::Asking(a.req)) SigCopy{c, a.mode}.Answered(yes);
      return StepNext::kStay;
    };
  };
  StepCommand d;
  d.steps = {{.step = kStepAny,
              .input = unlessAsking([](SigCopy& r, const StepAns& a) {
                r.Input(a.req, a.step);
                return StepNext::kStay;
              }),
              .yes = answered(true),
              .no = answered(false),
              .finish = unlessAsking([](SigCopy& r, const StepAns& a) { return r.Finish(a.req, a.step); }),
              .back = unlessAsking([](SigCopy& r, const StepAns& a) { return r.Back(a.req, a.step); }),
              .terminate = [](StepCmd& c, const StepAns& a) { return SigCopy{c, a.mode}.End(); },
              .mayClose = [](StepCmd&) { return !SigCopy::Asking(DIN_TopRequest()); }}};
  d.mode = CurrentMode;
  d.begin = [](StepCmd&) { CornerPanelShow(kSigCopyPanelNo); };
  d.start = [](StepCmd& c, int mode) { return SigCopy{c, mode}.Start(); };
  // A panel change gives the source up and starts the sub-mode the panel
  // shows.
  d.panelChange = [](StepCmd& c, const StepAns& a) {
    SigCopy{c, a.mode}.Release();
    return StepNext::kRestart;
  };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int CMD_SigCopy(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CopyCommand();
  return StepCommandCall(row, flag, req, cmd);
}
