// Signal delete: the command and its four sub-modes (chain, BOX, net,
// polygon), switched by the delete panel's radio buttons.
//
// NOTES ON THE DESIGN
// (1) The sub-modes are the step base's modes: a panel change starts the
//     panel's sub-mode at once, on the same call; a finish or back that
//     switched a coordinate mode off goes on as if none had been on; an end
//     clears the command's state and ends it.
// (2) Chain: the pick request (step 0), the second pick (step 1) on top and
//     the question (step 2) on top of both. BOX and net: the pick request
//     (step 0) and the question (step 1). Polygon: one point request whose
//     step tells whether a vertex was given (1 none, 2 some), the question
//     pushed on top of it at step 1.
// (3) BOX and polygon mark what they catch in the records (search mark
//     0x8004, pins 0x20000002); the net sub-mode marks the net in use.
//     Whatever way a question is left, the marks go and every request of
//     the command is closed.
// (4) A deletion cannot be taken back; rats take the place of a deleted
//     chain, net or box content when the panel's rats switch is on.
// (5) The chain and the net are held in an edit batch (signal kind) from
//     the question to its answer: a "no" ends it (unmarked, released), a
//     deletion ends it with what is left of the chain sent to the members
//     and the whole view repainted. The box and polygon marks are search
//     marks, not the batch's: their deletion only repaints through a batch.
#include "editor/routing/sig_delete_cmd.h"

#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/sig_del_box.h"
#include "core/editops/sig_polygon_mark.h"
#include "core/editops/sig_string_cut.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_maintenance.h"
#include "core/nets/netin_rats.h"
#include "core/nets/rats_flash.h"
#include "core/nets/rats_tidy.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_strings.h"
#include "core/select/box_search.h"
#include "core/select/chain_catch.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_net_checks.h"
#include "core/select/select_obj.h"
#include "core/select/sig_sel_inuse.h"
#include "core/tables/aperture_table.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_del_panels.h"
#include "editor/routing/sig_polygon_select.h"
#include "editor/common/sig_rubbers.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kMark = kBoxSearchMark, kPinMark = kBoxSearchPinMark;
constexpr uint32_t kMarked = 0x8000, kPinMarked = 2;

struct DelState {
  SelCondition* cond = nullptr;
  SelectObj* first = nullptr;
  SelectObj* chain = nullptr;
  FmtXY from{}, to{};
  int32_t net = 0;
  int32_t baseLen = 0;
  EditBatch batch;  // the chain or net asked about
};

constexpr SigMarks kChainShown{SigMarker::kSelect, 0, 1, 1};
constexpr SigMarks kChainDeleting{SigMarker::kSelect, 1, 0, 1};
constexpr SigMarks kNetShown{SigMarker::kNet, 0, 1, 1};
constexpr SigMarks kNetDeleting{SigMarker::kNet, 1, 0, 0};
// What a run keeps between its steps: its run's (FUNC_RunState).
DelState& StateOf(const FigCmd& c) { return FUNC_RunState<DelState>(c.row); }

SigRouteSettings* Set() { return SigRoute_Settings(); }

struct SigDelete {
  FigCmd& c;
  DelState& s = StateOf(c);

  // ---- shared pieces ----
  void Info() { c.Beep(plat::MB_ICONINFORMATION); }
  void Status(const char* utf8) { SHELL_Port().SetStatusText(plat::ToSjis(utf8).c_str()); }
  void ClearFields() {
    SigPanel_ClearFields(kSigDelPanelNo);
    SigDelPanel_SetNetText(kSigDelPanelNo, "");
  }
  void Free(SelectObj*& sel) {
    if (sel) DDM_SelectObjFree(c.ctx, sel);
    sel = nullptr;
  }
  SigEditKind& Sig() { return s.batch.Kind<SigEditKind>(); }
  // The members asked to redraw: they show the pick's band.
  void AskRedraw() {
    EditBatch b(c.view);
    b.Kind<SigEditKind>().Carried(true);
    b.Commit(c.ctx);
  }
  // The whole view repainted after a deletion that marked and reported by
  // itself.
  void RepaintAfter() {
    EditBatch b(c.view);
    b.Kind<SigEditKind>().Carried(false);
    b.RepaintWhole();
    b.Commit(c.ctx);
  }
  void Busy() {
    MAIN_SetCursorKind(2);
    SigDelPanel_EnableOptions(kSigDelPanelNo, 0);
    Status("処理中です");
  }
  void Done() {
    SigDelPanel_EnableOptions(kSigDelPanelNo, 1);
    MAIN_SetCursorKind(0);
  }
  static bool ModeValue(int v) { return v == 0 || v == 1 || v == 2 || v == 6; }
  // The rats settings of the net and the first used size row, kept with the
  // panels' record as well.
  struct RatsOf {
    int16_t level;
    int32_t lineNo, sizeRow;
  };
  RatsOf Rats(int32_t net) {
    RatsOf r{SigLin_GetRatsLevelFromNetNo(c.ctx, net), SigLin_GetRatsLineNoFromNetNo(c.ctx, net),
             DDM_Tsz_Use1stIdx2(c.ctx)};
    SigStore(Set()->netRatsLevel, r.level);
    SigStore(Set()->netRatsLineNo, r.lineNo);
    SigStore(Set()->freeTszIndex, r.sizeRow);
    return r;
  }
  // The BOX and polygon marks: the shown bits off and drawn so, then every
  // mark cleared.
  void Unmark() {
    DDM_SigData_BitSet(c.ctx, 0, 1, 1, 4, 0x20000000);
    DDM_NetData_Dsp(c.ctx, c.view, kMarked, kPinMarked);
    DDM_SigData_BitSet(c.ctx, 0, 0, 1, kMark, kPinMark);
  }
  bool AskedAbout(DinRequest* req) { return DIN_GetType(req) == DIN_REQ_CLICK; }

  // ---- chain ----
  void ChainStart() {
    c.Push(DIN_REQ_POINT, PROMPT_LINE, 0);
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    ClearFields();
  }
  int32_t NetOf(const SelectObj* sel) { return RouteSelNet(c, sel); }
  void ChainFirst(DinRequest* req) {
    FmtXY at{};
    SelectObj* sel = RoutePickLineOrRats(c, s.cond, req, &at);
    if (!sel) return;
    s.first = sel;
    SigDelPanel_EnableModes(kSigDelPanelNo, 0);
    s.net = NetOf(sel);
    const char* name = DDM_GetNetName_lgnet(c.ctx, s.net, nullptr);
    SigPanel_SetNetName(kSigDelPanelNo, name ? name : "");
    s.baseLen = SigRouteShowNetLength(c.ctx, kSigDelPanelNo, s.net);
    c.Push(DIN_REQ_POINT, PROMPT_LINE, 1, 0, SigDeleteRubber(c.ctx, sel), &at);
    AskRedraw();
  }
  void ChainSecond(DinRequest* req) {
    FmtXY at{};
    SelectObj* sel = RoutePickLineOrRats(c, s.cond, req, &at);
    if (!sel) return;
    if (NetOf(sel) != s.net) {
      Info();
      Free(sel);
      return;
    }
    int32_t status = 0;
    s.chain = DDM_SigChaineDataCatch(c.ctx, s.first, sel, 1, 1, &s.from, &s.to, &status);
    Free(sel);
    if (!s.chain || DDM_GetSelectGrpDataNum(c.ctx, s.chain, 0) < 1) {
      Info();
      Free(s.chain);
      return;
    }
    s.batch = EditBatch(c.view);
    Sig().Hold(c.ctx, c.view, s.chain, kChainShown);
    if (SigLoad(Set()->autoScale)) {
      LtrbRect box{};
      if (DDM_Sig_GetChaineMinMax(c.ctx, s.chain, 1, &box)) RouteZoom(c, {box.left, box.top}, {box.right, box.bottom});
    }
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 2);
  }
  void ChainDelete() {
    Busy();
    SigEditKind::Mark(c.ctx, c.view, s.chain, kChainDeleting);
    SigRouteShowSelNetLength(c.ctx, kSigDelPanelNo, s.baseLen, s.chain, 0, 0, 1);
    DDM_SigDataDelete(c.ctx, s.batch, s.chain);
    const int32_t net = NetOf(s.first);
    const RatsOf r = Rats(net);
    if (SigLoad(Set()->ratsGenerate) && r.lineNo > 0) {
      DDM_SigDelete_RatsAppend(c.ctx, s.batch, c.view, s.chain, s.from.x, s.from.y, s.to.x, s.to.y, r.level, r.lineNo,
                               r.sizeRow);
      DDM_SigRats_RatsUnit(c.ctx, c.view, net, r.level, r.lineNo, 0);
    } else {
      DDM_SetRatsLevelFlash(c.ctx, net, s.from.x, s.from.y, r.level, r.sizeRow);
      DDM_SetRatsLevelFlash(c.ctx, net, s.to.x, s.to.y, r.level, r.sizeRow);
    }
    Sig().Gone(0);
    s.batch.RepaintWhole();
    s.batch.Commit(c.ctx);
  }
  // The chain and the first pick given back (the question's answer or an
  // end): the requests above the pick request closed.
  void ChainRelease(bool deleted) {
    if (s.chain && !deleted) s.batch.Commit(c.ctx);
    Free(s.chain);
    Free(s.first);
    SigDelPanel_EnableModes(kSigDelPanelNo, 1);
    while (c.depth > 1) c.CloseTop();
  }

  // ---- BOX ----
  void BoxStart() {
    c.Push(DIN_REQ_BOX, PROMPT_FIGURE_DELETE, 0);
    ClearFields();
  }
  void BoxPick(DinRequest* req) {
    const FmtXY a = FigCursorPoint(req, 1), b = FigCursorPoint(req, 2);
    DIN_DropLastItem(req);
    DIN_DropLastItem(req);
    // The marks of earlier searches cleared everywhere, then the box searched.
    const FmtXY tol = RouteTolerance(c);
    if (SigDataBoxSearchAfresh(c.ctx, a.x, a.y, b.x, b.y, tol.x, tol.y, 1, 1) > 0)
      Marked();
    else
      Info();
  }
  // Something is marked: shown, zoomed onto, asked about.
  void Marked() {
    DDM_NetData_Dsp(c.ctx, c.view, kMarked, kPinMarked);
    if (SigLoad(Set()->autoScale)) {
      FmtXY lo{}, hi{};
      DDM_GetMinMax_SearchSigData(c.ctx, kMarked, kPinMarked, &lo, &hi);
      RouteZoom(c, lo, hi);
    }
    SigDelPanel_EnableModes(kSigDelPanelNo, 0);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 1);
  }
  // "Y" on marked data: the marks turned into the deletion's own, the marked
  // data deleted, rats made again where asked.
  // The first marked pass finds the groups that hold marked records; the
  // later marked passes and the delete read those groups only (no mark is
  // set meanwhile), with the results of passes over the whole design. The
  // delete's own mark is cleared from every rats in that first walk: the
  // passes between never touch it.
  void MarkedDelete() {
    Busy();
    std::vector<int32_t> marked;
    SigDataBitSetMarkedClearingRats(c.ctx, 1, 4, 0x20000000, kRatsByDelete, &marked);
    DDM_NetData_Dsp(c.ctx, c.view, kMarked, kPinMarked);
    SigDataBitSetMarkedAt(c.ctx, marked, kPageCodePinRef, 1, kMarked, kPinMarked);
    SigDataBitSetMarkedAt(c.ctx, marked, 0, 0, 2, 0x40000000);
    DDM_NetData_Dsp(c.ctx, c.view, kMarked, kPinMarked);
    SigDataBitSetMarkedAt(c.ctx, marked, 0, 1, 2, 0x40000000);
    const int32_t sizeRow = DDM_Tsz_Use1stIdx2(c.ctx);
    SigStore(Set()->freeTszIndex, sizeRow);
    const int32_t rats = SigLoad(Set()->ratsGenerate);
    SigDataDeleteBoxAt(c.ctx, EditSink_Members(), c.view, rats, sizeRow, marked);
    if (rats) DDM_SigRats_RatsUnitAll(c.ctx, c.view, sizeRow);
    RepaintAfter();
    SigDelPanel_EnableModes(kSigDelPanelNo, 1);
    c.CloseTop();
    Done();
  }
  void MarkedKeep() {
    DDM_SigData_BitSet(c.ctx, 0, 1, 1, 4, 0x20000000);
    DDM_NetData_Dsp(c.ctx, c.view, kMarked, kPinMarked);
    SigDelPanel_EnableModes(kSigDelPanelNo, 1);
    c.CloseTop();
  }
  // Finish, back and terminate of BOX and polygon: with a question open the
  // marks go too.
  StepNext MarkedEnd(DinRequest* req) {
    if (AskedAbout(req)) Unmark();
    return StepNext::kEnd;
  }
  // ---- net ----
  void NetStart() {
    c.Push(DIN_REQ_POINT, PROMPT_FIGURE_DELETE, 0);
    ClearFields();
  }
  void NetPick(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    const FmtXY tol = RouteTolerance(c);
    const int32_t net = DDM_GetLgnet_SearchData(c.ctx, at.x, at.y, tol.x, tol.y);
    if (net <= 0) {
      Info();
      return;
    }
    if (DDM_GetNetLock_lgnet(c.ctx, net)) {
      c.Beep(plat::MB_OK);
      return;
    }
    s.net = net;
    FmtXY lo{}, hi{};
    s.batch = EditBatch(c.view);
    Sig().HoldNet(c.ctx, c.view, net, kNetShown, &lo, &hi);
    if (SigLoad(Set()->autoScale)) RouteZoom(c, lo, hi);
    SigDelPanel_EnableModes(kSigDelPanelNo, 0);
    const char* name = DDM_GetNetName_lgnet(c.ctx, net, nullptr);
    SigPanel_SetNetName(kSigDelPanelNo, name ? name : "");
    SigRouteShowNetLength(c.ctx, kSigDelPanelNo, net);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 1);
  }
  void NetUnmark() { s.batch.Commit(c.ctx); }
  void NetKeep() {
    NetUnmark();
    SigDelPanel_EnableModes(kSigDelPanelNo, 1);
    c.CloseTop();
  }
  void NetDelete() {
    Busy();
    SigEditKind::MarkNet(c.ctx, c.view, s.net, kNetDeleting);
    DDM_SigDataDelete_Lgnet(c.ctx, s.net);
    if (SigLoad(Set()->ratsGenerate)) {
      const RatsOf r = Rats(s.net);
      if (r.level > 0 && r.lineNo > 0) DDM_SigDelete_RatsAppend_Lgnet(c.ctx, c.view, s.net, r.level, r.lineNo, r.sizeRow);
    }
    DDM_ViaNoUpdate_Lgnet(c.ctx, s.net, 1, 0);
    Sig().Gone(0);
    s.batch.RepaintWhole();
    s.batch.Commit(c.ctx);
    SigDelPanel_EnableModes(kSigDelPanelNo, 1);
    c.CloseTop();
    SigDelPanel_ShowLength(kSigDelPanelNo, 0);
    Done();
  }
  // ---- polygon ----
  void PolygonStart() {
    c.Push(DIN_REQ_POINT, PROMPT_SIG_DELETE_POLYGON, 1);
    ClearFields();
  }
  static void SetStep(DinRequest* req, int step) {
    DIN_LockStack();
    req->step = step;
    DIN_UnlockStack();
  }
  static RubberList* TakeRubber(DinRequest* req) {
    DIN_LockStack();
    RubberList* list = req->rubber;
    req->rubber = nullptr;
    DIN_UnlockStack();
    return list;
  }
  static int32_t Steps(DinRequest* req) {
    DIN_LockStack();
    const int32_t n = req->rubber ? req->rubber->stepCount : 0;
    DIN_UnlockStack();
    return n;
  }
  void Vertex(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    if (req->step == 1) {
      SetStep(req, 2);
      FigCmd::SetRubberPoint(req, at);
      FigCmd::SetRubber(req, SigPolylineRubberAdd(c.view, nullptr, at.x, at.y));
      return;
    }
    RubberList* list = TakeRubber(req);
    RubberList* grown = SigPolylineRubberAdd(c.view, list, at.x, at.y);
    FigCmd::SetRubber(req, grown ? grown : list);
  }
  // The polygon given up: back to its first vertex.
  void PolygonRestart(DinRequest* req) {
    FigCmd::SetRubber(req, nullptr);
    SetStep(req, 1);
  }
  StepNext PolygonFinish(DinRequest* req) {
    if (AskedAbout(req)) return MarkedEnd(req);
    if (req->step == 1) return StepNext::kEnd;
    // The cursor step is no vertex.
    if (Steps(req) - 1 < kSigDelPolygonMinVertices) {
      PolygonRestart(req);
      return StepNext::kStay;
    }
    DDM_SigData_BitSet(c.ctx, 0, 0, 1, kMark, kPinMark);
    RubberList* list = TakeRubber(req);
    SigPolygonSelect(c.ctx, list, 0);
    RubberListFree(nullptr, list, "SigDelete");
    // The box delete cuts the segments that carry the search mark; locked
    // nets are not deleted.
    const int32_t n = SigPolygonMark_ToSearchMark(c.ctx);
    SetStep(req, 1);
    if (n > 0)
      Marked();
    else
      Info();
    return StepNext::kStay;
  }
  StepNext PolygonBack(DinRequest* req) {
    if (AskedAbout(req)) return MarkedEnd(req);
    if (req->step == 1) {
      if (DIN_GetItemCount(req) == 0) return StepNext::kEnd;
      DIN_DropLastItem(req);
      return StepNext::kStay;
    }
    if (Steps(req) > 2) {
      RubberList* list = TakeRubber(req);
      RubberList* shrunk = SigPolylineRubberBack(list);
      FigCmd::SetRubber(req, shrunk ? shrunk : list);
    } else {
      PolygonRestart(req);
    }
    return StepNext::kStay;
  }
  void PolygonAnswered(bool yes) {
    if (yes)
      MarkedDelete();
    else
      MarkedKeep();
    if (DinRequest* top = DIN_TopRequest()) SetStep(top, 1);
  }
  void ClearForEnd() {
    SigDelPanel_EnableModes(kSigDelPanelNo, 1);
    SigStore(Set()->delMode, kSigDelModeChain);
    if (ENV_GetNetNameGamenDisp(c.ctx)) SigPanel_ClearNetTip();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }
  void Begin() {
    s = DelState{};
    SigStore(Set()->delMode, kSigDelModeChain);
    FigPanelShow(c.ctx, kSigDelPanelNo);
  }
  // A panel change to another sub-mode where the sub-mode may be left: the
  // chain's condition goes, the panel's sub-mode starts.
  StepNext Switch(int value, bool may) {
    if (!may || !ModeValue(value)) return StepNext::kStay;
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    return StepNext::kRestart;
  }
};

// The base's modes are the panel's sub-modes counted from 1.
int ModeOf(int32_t sub) { return sub + 1; }

template <typename Body>
StepHook Del(Body body) {
  return StepAs<SigDelete>(body);
}
template <typename Body>
StepHook DelStay(Body body) {
  return StepWith<SigDelete>(body);
}

std::vector<StepDecl> ChainSteps() {
  const int m = ModeOf(kSigDelModeChain);
  const auto release = [](StepCmd& c, const StepAns&) { SigDelete{c}.ChainRelease(false); };
  return {
      {.step = 0, .mode = m, .input = StepOn(&SigDelete::ChainFirst), .closable = 1},
      {.step = 1,
       .mode = m,
       .input = StepOn(&SigDelete::ChainSecond),
       .back = DelStay([](SigDelete& r, const StepAns&) { r.ChainRelease(false); }),
       .leave = release,
       .closable = 1},
      // The question must be answered.
      {.step = 2,
       .mode = m,
       .yes = DelStay([](SigDelete& r, const StepAns&) {
         r.ChainDelete();
         r.ChainRelease(true);
         r.Done();
       }),
       .no = DelStay([](SigDelete& r, const StepAns&) { r.ChainRelease(false); }),
       .finish = StepStay,
       .back = StepStay,
       .leave = release,
       .closable = 0},
  };
}

// BOX and net: the catch (step 0) and the question on it (step 1), which
// finish and back leave with what it marked and terminate does not end.
std::vector<StepDecl> MarkSteps(int32_t sub, void (SigDelete::*pick)(DinRequest*), StepHook yes, StepHook no,
                                StepHook unmark) {
  const int m = ModeOf(sub);
  return {
      {.step = 0, .mode = m, .input = StepOn(pick), .closable = 1},
      {.step = 1,
       .mode = m,
       .yes = yes,
       .no = no,
       .finish = unmark,
       .back = unmark,
       .terminate = StepStay,
       .closable = 0},
  };
}

// The polygon's point request and its question share step 1: one
// declaration tells them apart by the request.
StepDecl PolygonStep() {
  const auto answered = [](bool yes) {
    return DelStay([yes](SigDelete& r, const StepAns& a) {
      if (r.AskedAbout(a.req)) r.PolygonAnswered(yes);
    });
  };
  return {.step = kStepAny,
          .mode = ModeOf(kSigDelModePolygon),
          .input = DelStay([](SigDelete& r, const StepAns& a) {
            if (!r.AskedAbout(a.req)) r.Vertex(a.req);
          }),
          .yes = answered(true),
          .no = answered(false),
          .finish = Del([](SigDelete& r, const StepAns& a) { return r.PolygonFinish(a.req); }),
          .back = Del([](SigDelete& r, const StepAns& a) { return r.PolygonBack(a.req); }),
          .terminate = StepStay,
          .closable = 0};
}

StepCommand DeleteCommand() {
  StepCommand d;
  d.steps = ChainSteps();
  const auto unmark = [](void (SigDelete::*how)()) {
    return Del([how](SigDelete& r, const StepAns&) {
      (r.*how)();
      return StepNext::kEnd;
    });
  };
  for (StepDecl& s : MarkSteps(kSigDelModeBox, &SigDelete::BoxPick, StepOn(&SigDelete::MarkedDelete),
                               StepOn(&SigDelete::MarkedKeep), unmark(&SigDelete::Unmark)))
    d.steps.push_back(std::move(s));
  for (StepDecl& s : MarkSteps(kSigDelModeNet, &SigDelete::NetPick, StepOn(&SigDelete::NetDelete),
                               StepOn(&SigDelete::NetKeep), unmark(&SigDelete::NetUnmark)))
    d.steps.push_back(std::move(s));
  d.steps.push_back(PolygonStep());
  d.mode = [] { return ModeOf(SigLoad(Set()->delMode)); };
  d.begin = [](StepCmd& c) { SigDelete{c}.Begin(); };
  d.start = [](StepCmd& c, int mode) {
    SigDelete r{c};
    if (mode == ModeOf(kSigDelModeChain)) r.ChainStart();
    else if (mode == ModeOf(kSigDelModeBox)) r.BoxStart();
    else if (mode == ModeOf(kSigDelModeNet)) r.NetStart();
    else if (mode == ModeOf(kSigDelModePolygon)) r.PolygonStart();
    else return StepNext::kEnd;
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { SigDelete{c}.ClearForEnd(); };
  d.panelChange = Del([](SigDelete& r, const StepAns& a) {
    const bool polygon = a.mode == ModeOf(kSigDelModePolygon);
    return r.Switch(a.Value(), polygon ? !r.AskedAbout(a.req) && a.step == 1 : a.step == 0);
  });
  d.panel = true;
  d.modesOffGoesOn = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

}  // namespace

int CMD_SigDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = DeleteCommand();
  return StepCommandCall(row, flag, req, cmd);
}
