// Corner delete on signal strings, in two sub-modes chosen on the panel:
// single (a picked corner goes, its two neighbours joined straight) and
// chain (every corner between two picks on one net and level goes, the
// chain becoming one straight segment). Each deletion is previewed, asked
// for, kept pending so that it can be taken back, and committed by the next
// pick, the end of the command or a change of sub-mode.
//
// NOTES ON THE DESIGN
// (1) The sub-mode is word 0 of the pick panel's record (0 single, 1 chain),
//     the word the panel shows when it is made; chain is never run in
//     concurrent design, where its radio stays disabled.
// (2) Requests, single: the pick (step 0, prompt 9), the question (step 1,
//     prompt 8), the undo question (step 2, prompt 24). Chain: the first
//     pick (step 0, prompt 154), the second (step 1, prompt 155), the
//     question (step 2, prompt 8), the undo question (step 3, prompt 24).
// (3) A chain commit whose new string cannot be made (a taper of the chain
//     fails its check) keeps the old chain with its tapers: deleting it then
//     would cut the connection.
// (4) Whatever is held when a question or pick is left another way (back,
//     finish, terminate, a panel change) is given back as by "N".
// (5) What a sub-mode holds is in its run's edit batch (signal kind),
//     quietly (nothing is locked): the single corner from its pick to its
//     commit or give-back; the chain's first pick and the chain until they
//     are let go. A commit ends the batch with what it deleted gone and the
//     whole view repainted. "Y" to the undo question is the batch's take
//     back (the single corner's strings, hidden behind the preview, shown
//     again by the way back it recorded): a pending deletion is not in the
//     design yet.
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/cdel_chain.h"
#include "core/editops/route_hold.h"
#include "core/editops/route_taper_preview.h"
#include "core/editops/sig_corner_delete.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_rollback.h"
#include "core/editops/sig_string_cut.h"
#include "core/nets/connection_via_numbers.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_lengths.h"
#include "core/nets/net_sts_clear.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_net_display.h"
#include "core/nets/sig_sel_strings.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string_join.h"
#include "core/nets/sig_strings.h"
#include "core/select/chain_catch.h"
#include "core/select/corner_catch.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "editor/routing/corner_cmd_common.h"
#include "editor/routing/corner_delete_cmd.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/common/sig_rubbers.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/figure/fig_command.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kPanel = kChainPickPanelNo;
constexpr int kModeSingle = 0, kModeChain = 1;

PanelRecord* ModeRecord() {
  MainWndState* st = MAIN_GetState();
  return st ? PANEL_Record(st, kPanel) : nullptr;
}

int CurrentMode() {
  PanelRecord* r = ModeRecord();
  const int32_t word = r ? SigLoad(r->words[0]) : kModeSingle;
  return word == kModeChain && !ENGENV_ConcurrentMode() ? kModeChain : kModeSingle;
}

// The panel answers 1 for "単体" and 2 for "チェイン".
void ModeFromPanel(int value) {
  if (PanelRecord* r = ModeRecord()) SigStore(r->words[0], value == 2 ? kModeChain : kModeSingle);
}


// ---- single ----

struct SingleState {
  SelCondition* cond = nullptr;
  SelectObj* sel = nullptr;
  SigDispTmp* work = nullptr;     // the strings at the corner, then as they will be
  SigPlaceTmp* tapers = nullptr;  // the taper work lines
  FmtXY a{}, b{};                 // the ends of the joining segment
  bool pending = false;
  int32_t net = 0, baseLen = 0;
  bool rtCheck = false;
  EditBatch batch;  // the corner, from its pick to its commit or give-back
};

// Both segments at the corner (with their tapers) marked in use and
// highlighted.
constexpr SigMarks kCornerPicked{SigMarker::kCornerTapers, 1, 1, 1};

struct Single {
  FigCmd& c;
  SingleState& s = FUNC_RunState<SingleState>(c.row);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  enum { kPick = 0, kConfirm = 1, kUndo = 2 };

  void EndDisplays(bool erase) {
    if (s.work && erase) DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 1);
    if (s.work) DDM_Sig_DispTmpEnd(c.ctx, s.work);
    s.work = nullptr;
    if (s.tapers && erase) DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(s.tapers), 1);
    if (s.tapers) DDM_SigPlace_TmpEnd(c.ctx, s.tapers);
    s.tapers = nullptr;
  }
  void Free() {
    if (s.sel) DDM_SelectObjFree(c.ctx, s.sel);
    s.sel = nullptr;
  }
  // The pending deletion into the design.
  void Commit() {
    if (s.pending && s.sel) {
      DDM_CDel_UpdateData(c.ctx, s.batch, 0, s.sel, s.a, s.b);
      s.batch.Kind<SigEditKind>().UnmarkUnpainted(c.ctx, 0);
      EndDisplays(false);
      RouteNetNotice(s.net, false);
      DDM_SigString_Hidden(c.ctx, c.view, s.sel, 0, 1);
      Free();
      s.batch.RepaintWhole();
      s.batch.Commit(c.ctx);
    }
    s.pending = false;
  }
  // The held corner given back unchanged ("N" to the question).
  void GiveBack() {
    if (!s.sel) return;
    s.batch.Commit(c.ctx);
    DDM_SigString_Hidden(c.ctx, c.view, s.sel, 1, 1);
    DDM_SigString_Hidden(c.ctx, c.view, s.sel, 0, 1);
    EndDisplays(true);
    RouteNetNotice(s.net, false);
    Free();
    s.pending = false;
  }
  void Leave() {
    if (s.pending) Commit();
    else GiveBack();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }

  void Start() {
    SigCornerDeleteEnableModes(1);
    s = SingleState{};
    c.Push(DIN_REQ_POINT, PROMPT_CORNER, kPick, 0);
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, int32_t(kPageCodeSigString), 0, 0, 0, nullptr, nullptr, 0);
    s.rtCheck = set.routeMode >= kSigRouteModeDrc;
  }

  int Pick(DinRequest* req) {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    Commit();
    SHELL_Port().SetCursorKind(2);
    const FmtXY tol = RouteTolerance(c);
    const int32_t point[2] = {at.x, at.y};
    int32_t status = 0;
    s.sel = DDM_SigCDelConrnerCatch(c.ctx, c.view, s.cond, point, tol.x, tol.y, &status);
    SHELL_Port().SetCursorKind(0);
    if (!s.sel || DDM_GetSelectGrpDataNum(c.ctx, s.sel, 0) < 1) {
      Free();
      return 0;
    }
    SigCornerDeleteEnableModes(0);
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().HoldQuiet(c.ctx, c.view, s.sel, kCornerPicked);
    s.work = DDM_Sig_DispTmpStart(c.ctx);
    DDM_SigLine_SelDupStringChk(c.ctx, s.sel);
    DDM_SigString_Hidden(c.ctx, c.view, s.sel, 1, 1);
    // Hidden while the preview stands in for them: a take back shows them.
    s.batch.Kind<EditInverseKind>().Record(
        [&st = s, view = c.view](DDMContext* ctx) { DDM_SigString_Hidden(ctx, view, st.sel, 0, 1); });
    if (s.work) {
      if (SigDispTmp* w = DDM_SigLine_DispTmpChange(c.ctx, s.work, s.sel)) s.work = w;
      DDM_SigLine_WorkCDataSelFlgSet(c.ctx, s.work, s.sel, 1);
      DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 0);
    }
    s.tapers = DDM_SigLine_CDel_TDData2Line(c.ctx, 0, s.sel, 1, s.a, s.b, nullptr);
    if (s.tapers) {
      DDM_SigLineWorkData_SetStatus(c.ctx, 1, 0, s.tapers);
      DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(s.tapers), 0);
    }
    char name[32] = {}, name2[32] = {};
    int32_t phys = 0;
    DDM_NetSelDataNetno(c.ctx, s.sel, 0, 0, &s.net, &phys, name, name2);
    RouteNetNotice(s.net, true);
    SigPanel_SetNetName(kPanel, name);
    s.baseLen = SigReportNetLength(s.net, SigRouteShowNetLength(c.ctx, kPanel, s.net));
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm, 0);
    return 0;
  }

  // "Y": the preview without the corner, pending.
  void Preview() {
    SigEditKind::Mark(c.ctx, c.view, s.sel, kCornerPicked);
    if (s.work) DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 1);
    if (s.rtCheck) SigClearRtDrcError();
    int32_t change = 0;
    SigPlaceTmp* shown = DDM_SigLine_CDelDispDataUpdate(c.ctx, c.view, s.sel, reinterpret_cast<SigPlaceTmp*>(s.work),
                                                        0, &s.a, &s.b, &change, s.rtCheck ? 1 : 0);
    c.CloseTop();
    if (!shown) {
      c.Beep(plat::MB_ICONERROR);
      GiveBack();
      SigCornerDeleteEnableModes(1);
      return;
    }
    s.work = reinterpret_cast<SigDispTmp*>(shown);
    DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 0);
    s.tapers = DDM_SigLine_CDel_TDData2Line(c.ctx, 0, s.sel, 0, s.a, s.b, s.tapers);
    if (s.tapers) DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(s.tapers), 0);
    s.pending = true;
    SigPanel_ShowLength(kPanel, s.baseLen + change);
    SigCornerDeleteEnableModes(1);
    if (s.rtCheck) SigShowRtDrcMessage();
  }

  // "Y" to the undo question: the pending deletion dropped, the corner's
  // batch taken back.
  void TakeBack() {
    EndDisplays(true);
    s.batch.TakeBack(c.ctx);
    RouteNetNotice(s.net, false);
    Free();
    s.pending = false;
    c.CloseTop();
    SigPanel_ShowLength(kPanel, s.baseLen);
    SigCornerDeleteEnableModes(1);
  }

  // The answer to a question step: yes, or no (also back, finish).
  void Answered(int step, bool yes) {
    if (step == kConfirm && yes) return Preview();
    if (step == kUndo && yes) return TakeBack();
    c.CloseTop();
    if (step == kConfirm) GiveBack();
    else Commit();
    SigCornerDeleteEnableModes(1);
  }

  // The end, after what a question held was given back.
  void Finish() {
    Leave();
    SigPanel_ClearNetTip();
    SigCornerDeleteEnableModes(1);
  }

  // Back at the pick asks to take a pending deletion back, else ends.
  StepNext BackAtPick() {
    const StepNext next = RouteAskTakeBack(c, s.pending, kUndo);
    if (next == StepNext::kStay) SigCornerDeleteEnableModes(0);
    return next;
  }

  // A panel change: what is held given back or committed, the panel's
  // sub-mode started.
  StepNext Switch(const StepAns& a) {
    if (a.step != kPick) Answered(a.step, false);
    Leave();
    ModeFromPanel(a.Value());
    c.CloseTop();
    return StepNext::kRestart;
  }
};

// ---- chain ----

struct ChainState {
  SelCondition* cond = nullptr;
  SelectObj* first = nullptr;
  SelectObj* second = nullptr;
  SelectObj* chain = nullptr;
  int32_t net = 0, phys = 0, lineNo = 0;
  int16_t level = 0;
  FmtXY start{}, end{}, at{};
  SigPlaceTmp* buf = nullptr;     // the joining segment
  SigPlaceTmp* tapers = nullptr;  // the end tapers on it
  int taperBits = 0;
  bool pending = false;
  int32_t baseLen = 0;
  EditBatch batch;  // the first pick (hold 0) and the chain (hold 1)
};

// The first pick and the chain highlighted; the chain in use while it is
// deleted.
constexpr SigMarks kChainShown{SigMarker::kSelect, 0, 1, 1};
constexpr SigMarks kChainDeleting{SigMarker::kSelect, 1, 0, 1};

struct Chain {
  FigCmd& c;
  ChainState& s = FUNC_RunState<ChainState>(c.row);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  enum { kFrom = 0, kTo = 1, kConfirm = 2, kUndo = 3 };

  void NewCond(int16_t level, int32_t net) {
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, level, 0, net, nullptr, nullptr, 0);
  }
  void FreeList(SelectObj*& l) {
    if (l) DDM_SelectObjFree(c.ctx, l);
    l = nullptr;
  }
  SigEditKind& Sig() { return s.batch.Kind<SigEditKind>(); }
  // Marks off (the batch ended) and every list freed.
  void FreeAll() {
    s.batch.Commit(c.ctx);
    FreeList(s.chain);
    FreeList(s.second);
    FreeList(s.first);
  }
  // The preview's tapers and segment taken out.
  void DropPreview() {
    if (s.taperBits & kCDelTaperEnd) s.tapers = DDM_SigLineWorkData_LastTaperDelete(c.ctx, c.view, s.tapers, 1);
    if (s.tapers && (s.taperBits & kCDelTaperStart))
      s.tapers = DDM_SigLineWorkData_LastTaperDelete(c.ctx, c.view, s.tapers, 1);
    s.taperBits = 0;
    if (s.tapers) DDM_SigPlace_TmpEnd(c.ctx, s.tapers);
    s.tapers = nullptr;
    if (s.buf) {
      int32_t len = 0;
      if (SigPlaceTmp* b = DDM_SigPlace_TmpRollback(c.ctx, c.view, s.buf, &len)) s.buf = b;
      DDM_SigPlace_TmpEnd(c.ctx, s.buf);
    }
    s.buf = nullptr;
  }
  void ShowLength() { s.baseLen = SigReportNetLength(s.net, SigRouteShowNetLength(c.ctx, kPanel, s.net)); }

  // The pending chain into the design (note 3).
  void Commit() {
    if (!s.pending) return;
    s.pending = false;
    DropPreview();
    const int made = DDM_CDelChain_GetSpntEpntMakeString(c.ctx, s.batch, s.chain);
    if (made < 0) {
      s.batch.RepaintWhole();
      FreeAll();
      c.Beep(plat::MB_ICONERROR);
      SigShowMessageStrip(0, RouteText("テーパーデータが更新できません。").c_str());
      return;
    }
    // The first pick unmarked before the chain it lies on is deleted with
    // its marks.
    Sig().Unmark(c.ctx, 0);
    Sig().Gone(1);
    DDM_SigDataDelete(c.ctx, s.batch, s.chain);
    ShowLength();
    DDM_ViaPinExistReMakeDefVia(c.ctx, c.view, s.net, s.start.x, s.start.y);
    DDM_ViaPinExistReMakeDefVia(c.ctx, c.view, s.net, s.end.x, s.end.y);
    s.batch.RepaintWhole();
    FreeAll();
  }
  void Blank() {
    SigPanel_SetNetName(kPanel, "");
    SigPanel_BlankLength(kPanel);
  }
  void Leave() {
    if (s.pending) Commit();
    FreeAll();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }

  void Start() {
    c.Push(DIN_REQ_POINT, PROMPT_CORNER_DELETE_CHAIN_FROM, kFrom, 0);
    SigCornerDeleteEnableModes(1);
    s = ChainState{};
    NewCond(0, 0);
  }

  // A catch at the point with the condition: the list when it gives the
  // net and level asked for (0: any).
  SelectObj* Catch(FmtXY at, int32_t wantNet, int16_t wantLevel, int32_t* net, int16_t* level) {
    const FmtXY tol = RouteTolerance(c);
    *net = 0;
    *level = 0;
    SelectObj* l = DDM_NetLineOrRatsCatch_forCDelChain(c.ctx, s.cond, at.x, at.y, tol.x, tol.y, net, level);
    const bool fits = l && DDM_GetSelectGrpDataNum(c.ctx, l, 0) > 0 && (!wantNet || *net == wantNet) &&
                      (!wantLevel || *level == wantLevel);
    if (!fits) {
      FreeList(l);
      c.Beep(plat::MB_ICONINFORMATION);
    }
    return l;
  }

  int First(DinRequest* req) {
    s.at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    Commit();
    NewCond(0, 0);
    int32_t net = 0;
    int16_t level = 0;
    SelectObj* l = Catch(s.at, 0, 0, &net, &level);
    if (!l) return 0;
    char name[32] = {}, name2[32] = {};
    DDM_NetSelDataNetno(c.ctx, l, 0, 0, &s.net, &s.phys, name, name2);
    FreeList(l);
    // The net's strings joined where they meet, then caught again.
    DDM_NetStsClear(c.ctx, 0x80000000u);
    DDM_MargeOneSigString(c.ctx, s.net);
    NewCond(0, 0);
    int32_t net2 = 0;
    int16_t level2 = 0;
    s.first = Catch(s.at, net, level, &net2, &level2);
    if (!s.first) return 0;
    SigCornerDeleteEnableModes(0);
    s.batch = EditBatch(c.view);
    Sig().HoldQuiet(c.ctx, c.view, s.first, kChainShown);
    int32_t routeLine = 0;
    const char* netName = DDM_GetNetName_lgnet(c.ctx, s.net, &routeLine);
    SigPanel_SetNetName(kPanel, netName ? netName : "");
    ShowLength();
    s.lineNo = DDM_GetSelLineLineNo(c.ctx, s.first, 0, 0);
    s.level = level;
    if (c.Push(DIN_REQ_POINT, PROMPT_CORNER_DELETE_CHAIN_TO, kTo, 0, SigDeleteRubber(c.ctx, s.first))) {
      if (DinRequest* top = DIN_TopRequest()) {
        DIN_LockStack();
        top->rubberCursorX = s.at.x;
        top->rubberCursorY = s.at.y;
        DIN_UnlockStack();
      }
    }
    return 0;
  }

  int Second(DinRequest* req) {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    NewCond(s.level, s.net);
    int32_t net = 0;
    int16_t level = 0;
    FreeList(s.second);
    s.second = Catch(at, s.net, s.level, &net, &level);
    if (!s.second) return 0;
    int32_t status = 0;
    s.chain = DDM_SigChaineDataCatch_Level(c.ctx, s.first, s.second, 1, 1, 1, &s.start, &s.end, &status);
    if (!s.chain || DDM_GetSelectGrpDataNum(c.ctx, s.chain, 0) <= 1) {
      FreeList(s.chain);
      FreeList(s.second);
      c.Beep(plat::MB_ICONINFORMATION);
      return 0;
    }
    Sig().HoldQuiet(c.ctx, c.view, s.chain, kChainShown);
    if (set.autoScale) {
      LtrbRect box{};
      if (DDM_Sig_GetChaineMinMax(c.ctx, s.chain, 1, &box))
        RouteZoom(c, {box.left, box.bottom}, {box.right, box.top});
    }
    c.CloseTop();
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm, 0);
    s.pending = false;
    return 0;
  }

  // "Y": the joining segment and its tapers previewed, pending.
  void Delete() {
    c.CloseTop();
    FmtXY a{}, b{};
    s.buf = DDM_Makeup_GetSpntEpnt(c.ctx, s.chain, s.start.x, s.start.y, &a, &b) ? DDM_SigPlace_TmpStart(c.ctx)
                                                                                : nullptr;
    if (!s.buf) {
      c.Beep(plat::MB_ICONERROR);
      FreeAll();
      SigCornerDeleteEnableModes(1);
      return;
    }
    SigCornerDeleteEnableModes(0);
    SHELL_Port().SetStatusText(RouteText("C削除処理中です").c_str());
    SigEditKind::Mark(c.ctx, c.view, s.chain, kChainDeleting);
    FmtXY prev = s.start, from = s.start, to = s.end;
    int err = 0;
    int32_t len = 0;
    SigPlaceTmp* grown = DDM_SigPlace_TmpAddLine(c.ctx, c.view, s.buf, &prev, &from, nullptr, &to, s.net, s.phys,
                                                 s.level, s.lineNo, 0, 0, 0, &err, &len, 0,
                                                 set.routeMode >= kSigRouteModeDrc ? 1 : 0);
    if (grown) s.buf = grown;
    FmtXY l0{}, l1{}, e0{}, e1{};
    if (!grown || err < 0 || !DDM_SigPlace_TmpGetLastLinePoint(c.ctx, s.buf, &l0, &l1, &e0, &e1)) {
      // A segment the routing rules refuse is not offered.
      c.Beep(plat::MB_ICONERROR);
      if (err < 0) RouteErrorStrip(c, err);
      DDM_SigPlace_TmpEnd(c.ctx, s.buf);
      s.buf = nullptr;
      FreeAll();
      SigCornerDeleteEnableModes(1);
      return;
    }
    s.taperBits = 0;
    int result = 0;
    s.tapers = DDM_CDel_SigtmpTDUpdate(c.ctx, s.chain, s.level, s.lineNo, e0.x, e0.y, e1.x, e1.y, nullptr, &result,
                                       &s.taperBits);
    if (s.tapers && result >= 0)
      DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(s.tapers), 0);
    const int32_t chainLen = DDM_GetSelObjNetLength2_CDel(c.ctx, s.chain);
    SigPanel_ShowLength(kPanel, s.baseLen - chainLen + len);
    SigCornerDeleteEnableModes(1);
    s.pending = true;
  }

  // "Y" to the undo question: the preview goes, the chain's batch is taken
  // back (the chain stays).
  void TakeBack() {
    DropPreview();
    ShowLength();
    s.batch.TakeBack(c.ctx);
    FreeAll();
    SigCornerDeleteEnableModes(1);
    s.pending = false;
    c.CloseTop();
  }

  void Answered(int step, bool yes) {
    if (step == kConfirm && yes) return Delete();
    if (step == kUndo && yes) return TakeBack();
    c.CloseTop();
    if (step == kConfirm) {
      Blank();
      FreeAll();
    } else {
      Commit();
    }
    SigCornerDeleteEnableModes(1);
  }
  // The first pick given up (step 1).
  void DropFirst() {
    FreeAll();
    c.CloseTop();
    SigCornerDeleteEnableModes(1);
  }

  void Finish() {
    Leave();
    SigCornerDeleteEnableModes(1);
  }

  StepNext BackAtFrom() {
    const StepNext next = RouteAskTakeBack(c, s.pending, kUndo);
    if (next == StepNext::kStay) SigCornerDeleteEnableModes(0);
    return next;
  }

  StepNext Switch(const StepAns& a) {
    if (a.step == kConfirm || a.step == kUndo) Answered(a.step, false);
    if (a.step == kTo) DropFirst();
    Leave();
    ModeFromPanel(a.Value());
    c.CloseTop();
    return StepNext::kRestart;
  }
};

// The base's modes: the panel's sub-modes counted from 1.
constexpr int kSingle = kModeSingle + 1, kChained = kModeChain + 1;

// A question's answer (yes or no) of the sub-mode Run; back and every way
// out answer no.
template <typename Run>
std::vector<StepDecl> QuestionSteps(int mode, std::initializer_list<int> steps) {
  const auto answer = [](bool yes) {
    return StepWith<Run>([yes](Run& r, const StepAns& a) { r.Answered(a.step, yes); });
  };
  std::vector<StepDecl> out;
  for (int step : steps)
    out.push_back({.step = step,
                   .mode = mode,
                   .yes = answer(true),
                   .no = answer(false),
                   .back = answer(false),
                   .leave = [](StepCmd& c, const StepAns& a) { Run{c}.Answered(a.step, false); },
                   .closable = 0});
  return out;
}

StepCommand CornerDeleteCommand() {
  StepCommand d;
  d.steps = QuestionSteps<Single>(kSingle, {Single::kConfirm, Single::kUndo});
  for (StepDecl& q : QuestionSteps<Chain>(kChained, {Chain::kConfirm, Chain::kUndo})) d.steps.push_back(std::move(q));
  const auto mayClose = [](StepCmd& c) { return !Chain{c}.s.pending; };
  const StepHook dropFirst = StepWith<Chain>([](Chain& r, const StepAns&) { r.DropFirst(); });
  d.steps.insert(
      d.steps.end(),
      {{.step = Single::kPick,
        .mode = kSingle,
        .input = StepOn(&Single::Pick),
        .back = StepAs<Single>([](Single& r, const StepAns&) { return r.BackAtPick(); }),
        .closable = 1},
       {.step = Chain::kFrom,
        .mode = kChained,
        .input = StepOn(&Chain::First),
        .back = StepAs<Chain>([](Chain& r, const StepAns&) { return r.BackAtFrom(); }),
        .mayClose = mayClose},
       {.step = Chain::kTo,
        .mode = kChained,
        .input = StepOn(&Chain::Second),
        .back = StepWith<Chain>([](Chain& r, const StepAns&) {
          r.Blank();
          r.DropFirst();
        }),
        // The members redraw what the first pick showed (it was never
        // locked: no release).
        .terminate = StepAs<Chain>([](Chain& r, const StepAns&) {
          SigEditKind::EndCarried(r.c.ctx, r.c.view, true, false);
          r.DropFirst();
          return StepNext::kEnd;
        }),
        .leave = [](StepCmd& c, const StepAns&) { Chain{c}.DropFirst(); },
        .mayClose = mayClose}});
  d.mode = [] { return CurrentMode() + 1; };
  d.begin = [](StepCmd&) { CornerPanelShow(kPanel); };
  d.start = [](StepCmd& c, int mode) {
    if (mode == kChained) Chain{c}.Start();
    else Single{c}.Start();
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    if (StepMode(c) == kChained) Chain{c}.Finish();
    else Single{c}.Finish();
  };
  d.panelChange = [](StepCmd& c, const StepAns& a) {
    return a.mode == kChained ? Chain{c}.Switch(a) : Single{c}.Switch(a);
  };
  d.before = RouteClearStrip;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

}  // namespace

void SigCornerDeleteEnableModes(int on) {
  const bool concurrent = ENGENV_ConcurrentMode() != 0;
  plat::CallOnUiThread([on, concurrent] {
    MainWndState* st = MAIN_GetState();
    plat::Hwnd panel = st ? PANEL_Window(st, kPanel) : nullptr;
    if (!panel) return;
    PANEL_EnableControl(panel, kChainPickSingle, on);
    PANEL_EnableControl(panel, kChainPickChain, on && !concurrent);
  });
}

int CMD_SigCornerDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CornerDeleteCommand();
  return StepCommandCall(row, flag, req, cmd);
}
