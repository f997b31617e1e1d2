// The ratsnest commands: the whole ratsnest optimised again after a
// question, the rats of chosen nets shown (by a pin or line, a part or a
// net name from the panel), and one end of a rats line moved onto a pin or
// corner of its net, with one step back.
//
// NOTES ON THE DESIGN
// (1) Each command keeps one state block in its run (FUNC_RunState); each
//     call reads one snapshot of the shared routing settings.
// (2) The display marks parts whose rats it shows. A part picked with
//     "ADD選択" on keeps the mark of the one before, so hiding the rats
//     unmarks every marked part, not only the last one picked.
// (3) A picked rats line is held in an edit batch (signal kind) until it is
//     given up: the next pick, the end, or a step back, which releases it
//     with its restored record. It is marked in use only while its end
//     moves. The net's highlight and the rats display are display only.
#include "editor/routing/rats_cmds.h"

#include "core/base/geometry/distance.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/db/store/design_context.h"
#include "core/display/display_context.h"
#include "core/display/sig_display_update.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_sig.h"
#include "core/nets/net_group_query.h"
#include "core/nets/part_rubber_band.h"
#include "core/nets/pin_catch.h"
#include "core/nets/rats_corner_move.h"
#include "core/nets/rats_display.h"
#include "core/nets/rats_remake.h"
#include "core/nets/sel_sym_pin.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_net_display.h"
#include "core/nets/sig_pages.h"
#include "core/select/corner_catch.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "editor/figure/fig_command.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_pick_one.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_del_panels.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kPageCodeStrings = 0xA5030, kPageCodeRatsLines = 0xA5020;

void Status(const char* utf8) { SHELL_Port().SetStatusText(plat::ToSjis(utf8).c_str()); }

SelectObj* Caught(DDMContext* ctx, SelectObj* sel) {
  if (sel && DDM_GetSelectGrpNum(ctx, sel) > 0 && DDM_GetSelectGrpDataNum(ctx, sel, 0) > 0) return sel;
  if (sel) DDM_SelectObjFree(ctx, sel);
  return nullptr;
}

// The view repaints the box (nothing for an empty one).
void Repaint(plat::Hwnd view, const LtrbRect& box, int erase) {
  if (box.left > box.right || box.bottom > box.top) return;
  DisplaySC* sc = view ? DSP_GetDisplaySC(view, nullptr, nullptr) : nullptr;
  if (!sc) return;
  DDM_Sig_DispUpdate(view, sc, DspRect{box.left, box.top, box.right, box.bottom}, erase);
  DSP_ReleaseSC(view, sc);
}

LtrbRect ShownBox(DDMContext* ctx) {
  LtrbRect box{};
  DDM_RatsDispGetMinMax(ctx, &box);
  return box;
}

// ---- generate ---------------------------------------------------------------------

// One question: yes optimises and ends, no ends; the other ways out are
// left to the menu.
StepCommand GenerateCommand() {
  const StepHook pass = [](StepCmd&, const StepAns&) { return StepNext::kPass; };
  StepCommand d;
  d.steps = {{.step = 0,
              .yes =
                  [](StepCmd& c, const StepAns&) {
                    const int cursor = MAIN_SetCursorKind(2);
                    Status("処理中です");
                    DDM_SigRats_ReOpti(c.ctx, c.view);
                    MAIN_SetCursorKind(cursor);
                    return StepNext::kEnd;
                  },
              .no = [](StepCmd&, const StepAns&) { return StepModesWereOn() ? StepNext::kStay : StepNext::kEnd; },
              .finish = pass,
              .back = pass,
              .terminate = pass,
              .closable = 0}};
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 0);
    return StepNext::kStay;
  };
  d.other = [](StepCmd&, const StepAns& a) { return a.kind == DIN_ANS_CHAR ? StepNext::kStay : StepNext::kPass; };
  d.panelChange = pass;
  d.modesFirst = false;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

// ---- display ---------------------------------------------------------------------

// What a run keeps between its steps: its run's (FUNC_RunState).
struct DispState {
  SelCondition* pinCond = nullptr;
  SelCondition* lineCond = nullptr;
  int partMode = 0;
  ElemPickList* part = nullptr;
  ConnectRatsEntry* partRats = nullptr;
  int32_t partRatsCount = 0;
  bool terminated = false;  // the end leaves the net tip
};

struct Display {
  FigCmd& c;
  DispState& s = FUNC_RunState<DispState>(c.row);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  void SetName(const char* sjis) { SigPanel_SetNetName(kRatsDispPanelNo, sjis); }
  void Zoom(const LtrbRect& box) {
    if (set.autoScale && box.left <= box.right && box.bottom <= box.top)
      RouteZoom(c, {box.left, box.bottom}, {box.right, box.top});
  }
  void HideAll() {
    const LtrbRect box = ShownBox(c.ctx);
    DDM_RatsDispFlagChange(c.ctx, -1, 0);
    Repaint(c.view, box, 1);
  }
  void UnmarkParts() {
    MinMaxRect r{};
    PdpSymMarkedRect(c.view, kPartRatsShown, 1, 1, r);
    PdpSymClearFlagsAll(kPartRatsShown);
  }
  void FreePartRats() {
    if (s.partRats) MemFree(nullptr, s.partRats, "RatsDisplay");
    s.partRats = nullptr;
    s.partRatsCount = 0;
  }
  void FreePart() {
    if (s.part) MemFree(nullptr, s.part, "RatsDisplay");
    s.part = nullptr;
  }
  void PushPick(bool parts) {
    if (parts) Status("部品を指定してください");
    c.Push(DIN_REQ_POINT, parts ? PROMPT_PART : PROMPT_PIN_OR_ROUTE, 0);
  }
  void Repush(bool parts) {
    c.CloseTop();
    PushPick(parts);
  }

  // Hides what is shown (unless "ADD選択"), then shows the net's rats.
  void ShowNet(int32_t net) {
    if (!set.ratsAdd) HideAll();
    if (net == -1) return;
    DDM_RatsDispFlagChange(c.ctx, net, 1);
    const LtrbRect box = ShownBox(c.ctx);
    Repaint(c.view, box, 0);
    int32_t lineNo = 0;
    const char* name = DDM_GetNetName_lgnet(c.ctx, net, &lineNo);
    SetName(name ? name : "");
    Zoom(box);
  }

  StepNext Start() {
    s.partMode = set.ratsPickMode != 0 ? 1 : 0;
    s.terminated = false;
    PushPick(s.partMode != 0);
    FigPanelShow(c.ctx, kRatsDispPanelNo);
    SetName("");
    s.pinCond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    s.lineCond = DDM_CleateSelCondition(c.ctx, nullptr, kPageCodeStrings, 0, 0, 0, nullptr, nullptr, 0);
    return StepNext::kStay;
  }

  void PickNet(FmtXY at) {
    int32_t net = 0;
    if (SelectObj* pin = Caught(c.ctx, DDM_DefPinDataCatch(c.ctx, s.pinCond, at.x, at.y))) {
      net = DDM_Get_SelSymPinNetNo(c.ctx, pin, 0, 0);
      DDM_SelectObjFree(c.ctx, pin);
      if (net < 1) {
        c.Beep(plat::MB_ICONINFORMATION);
        SetName("");
        return;
      }
    } else {
      const FmtXY tol = RouteTolerance(c);
      SelectObj* line = Caught(c.ctx, DDM_NetLineOrRatsCatch(c.ctx, s.lineCond, at.x, at.y, tol.x, tol.y));
      if (!line) {
        c.Beep(plat::MB_ICONINFORMATION);
        SetName("");
        return;
      }
      int32_t word = 0;
      DDM_NetSelDataNetno(c.ctx, line, 0, 0, &net, &word, nullptr, nullptr);
      DDM_SelectObjFree(c.ctx, line);
      if (net < 1) return;
    }
    ShowNet(net);
  }

  void PickPart(FmtXY at) {
    if (!set.ratsAdd) {
      HideAll();
      UnmarkParts();
    }
    SetName("");
    ElemPickList* list = RatsPartPick(c.view, at);
    if (!list) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    FreePart();
    FreePartRats();
    s.part = list;
    const ElemPickEntry& e = list->entries[0];
    const SymPartRef ref{nullptr, e.part, e.pins};
    int locked = 0;
    s.partRats = DDM_GetSymPinConnectSigRats(c.ctx, &locked, &ref, &s.partRatsCount);
    if (locked) {
      c.Beep(plat::MB_ICONINFORMATION);
      RatsPartMark(c.ctx, c.view, e, 0);
      FreePart();
      FreePartRats();
      return;
    }
    RatsPartMark(c.ctx, c.view, e, 1);
    DDM_RatsDispFlagChangeSigRatsDataInuse(c.ctx, c.view, s.partRatsCount, s.partRats, 0, 0, 1);
    Zoom(ShownBox(c.ctx));
  }

  // The chosen net's name comes as the answer's data (else the panel's copy
  // in the settings); an empty one is the cancelled choice.
  void Panel(int value, const void* data) {
    if (value == kRatsDispNetName) {
      const char* name = data ? static_cast<const char*>(data) : set.ratsNetName;
      const int32_t net = SigLin_GetNetnoFromName(c.ctx, name);
      s.partMode = 0;
      Repush(false);
      ShowNet(net < 1 ? -1 : net);
    } else if (value == kRatsDispPart) {
      s.partMode = 1;
      Repush(true);
    } else if (value == kRatsDispPoint) {
      s.partMode = 0;
      Repush(false);
    }
  }

  void Leave() {
    if (!set.ratsKeep) {
      HideAll();
      UnmarkParts();
    }
    FreePartRats();
    FreePart();
    if (!s.terminated) SigPanel_ClearNetTip();
    DDM_DelSelCondition(c.ctx, s.pinCond);
    DDM_DelSelCondition(c.ctx, s.lineCond);
    s.pinCond = s.lineCond = nullptr;
  }

  void Input(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    if (s.partMode == 0) PickNet(at);
    else PickPart(at);
  }
};

StepCommand DisplayCommand() {
  StepCommand d;
  d.steps = {{.step = 0,
              .input = StepOn(&Display::Input),
              .terminate =
                  [](StepCmd& c, const StepAns&) {
                    Display{c}.s.terminated = true;
                    return StepNext::kEnd;
                  }}};
  d.start = [](StepCmd& c, int) { return Display{c}.Start(); };
  d.finish = [](StepCmd& c) { Display{c}.Leave(); };
  d.panelChange = StepWith<Display>([](Display& r, const StepAns& a) { r.Panel(a.Value(), DIN_GetAnswerData(a.req)); });
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

// ---- move ------------------------------------------------------------------------

constexpr int kPick = 0, kTarget = 1, kBackQuestion = 2;

// What a run keeps between its steps: its run's (FUNC_RunState).
struct MoveState {
  SelectObj* picked = nullptr;
  FmtXY oldEnd{};
  int secondEnd = 0;
  int moved = 0;
  SelCondition* ratsCond = nullptr;
  SelCondition* pinCond = nullptr;
  SelCondition* lineCond = nullptr;
  int32_t highlighted = 0;
  EditBatch batch;  // the picked line, held until it is given up
  EditBatch lastMove;  // its end's last move, kept for its take back
  bool tip = false;  // the end clears the net tip (finish or back at the pick)
};

constexpr SigMarks kMoving{SigMarker::kNet, 1, 1, 1};

// The picked rats line's end (the second when asked) moved to 'to', marked
// in use while it moves; true when it moved.
bool MoveRatsEnd(DDMContext* ctx, plat::Hwnd view, SelectObj* picked, FmtXY to, int secondEnd) {
  SigEditKind::Mark(ctx, view, picked, kMoving);
  const int ok = DDM_SigRatsCornerMove(ctx, picked, 0, 0, to.x, to.y, secondEnd);
  SigEditKind::ClearMarks(ctx, view, picked, kMoving);
  return ok != 0;
}

struct Move {
  FigCmd& c;
  MoveState& s = FUNC_RunState<MoveState>(c.row);

  int32_t NetOf(const SelectObj* sel, char* name) {
    int32_t net = 0, word = 0;
    char name2[80] = {};
    DDM_NetSelDataNetno(c.ctx, sel, 0, 0, &net, &word, name, name2);
    return net;
  }
  void Highlight(int32_t net, int on) {
    if (net > 0) DDM_SigNetDataDisp_Net(c.ctx, c.view, net, on, 1, 1, 1);
    // Painting the net plain again leaves its pins in the highlight colour:
    // the view is drawn again whole.
    if (net > 0 && !on) RouteRedrawForHighlight();
    s.highlighted = on ? net : 0;
  }
  // The picked connection given back to the other members with its record.
  void Release() {
    s.lastMove = EditBatch();
    if (s.picked) {
      s.batch.Commit(c.ctx);
      DDM_SelectObjFree(c.ctx, s.picked);
    }
    s.picked = nullptr;
    s.moved = 0;
  }
  void PanelControls(int on) {
    MainWndState* st = MAIN_GetState();
    const plat::Hwnd panel = st ? PANEL_Window(st, kChainPickPanelNo) : nullptr;
    if (!panel) return;
    for (int id : {int(kRouteLength), int(kChainPickSingle), int(kChainPickChain)}) PANEL_EnableControl(panel, id, on);
  }
  // The end moved; kept with its way back (the end moved back where it was).
  bool MoveEnd(FmtXY to) {
    if (!MoveRatsEnd(c.ctx, c.view, s.picked, to, s.secondEnd)) return false;
    s.lastMove = EditBatch();
    s.lastMove.Kind<EditInverseKind>().Record(
        [&st = s, view = c.view, back = s.oldEnd, second = s.secondEnd](DDMContext* ctx) {
          MoveRatsEnd(ctx, view, st.picked, back, second);
        });
    s.lastMove.CommitKept(c.ctx);
    return true;
  }

  StepNext Start() {
    s.picked = nullptr;
    s.moved = 0;
    s.tip = false;
    s.highlighted = 0;
    s.ratsCond = DDM_CleateSelCondition(c.ctx, nullptr, kPageCodeRatsLines, 0, 0, 0, nullptr, nullptr, 0);
    s.pinCond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    s.lineCond = DDM_CleateSelCondition(c.ctx, nullptr, kPageCodeStrings, 0, 0, 0, nullptr, nullptr, 0);
    c.Push(DIN_REQ_POINT, PROMPT_RATS, kPick);
    FigPanelShow(c.ctx, kChainPickPanelNo);
    PanelControls(0);
    SigPanel_SetNetName(kChainPickPanelNo, "");
    return StepNext::kStay;
  }

  void Pick(FmtXY at) {
    Release();
    const FmtXY tol = RouteTolerance(c);
    SelectObj* sel = Caught(c.ctx, DDM_NetLineOrRatsCatch(c.ctx, s.ratsCond, at.x, at.y, tol.x, tol.y));
    if (!sel) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    s.picked = sel;
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().Hold(c.ctx, c.view, sel, SigMarks{}, SigSend::kRecords);
    FmtXY a{}, b{};
    DDM_GetSelSigLinPoint(c.ctx, sel, 0, 0, &a, &b);
    s.secondEnd = Distance_Pnt_to_Pnt(at.x, at.y, b.x, b.y) < Distance_Pnt_to_Pnt(at.x, at.y, a.x, a.y) ? 1 : 0;
    s.oldEnd = s.secondEnd ? b : a;
    c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, kTarget, 0, RatsMoveRubber(a, b, s.secondEnd), &s.oldEnd);
    char name[80] = {};
    Highlight(NetOf(sel, name), 1);
    SigPanel_SetNetName(kChainPickPanelNo, name);
  }

  void Target(FmtXY at) {
    char name[80] = {};
    const int32_t net = NetOf(s.picked, name);
    DDM_SetSelCondition(c.ctx, s.pinCond, nullptr, 0, 0, 0, net, nullptr, nullptr, 0);
    DDM_SetSelCondition(c.ctx, s.lineCond, nullptr, kPageCodeStrings, 0, 0, net, nullptr, nullptr, 0);
    FmtXY to{};
    if (SelectObj* pin = Caught(c.ctx, DDM_DefPinDataCatch(c.ctx, s.pinCond, at.x, at.y))) {
      DDM_Get_SelSymPinPos(c.ctx, pin, 0, 0, &to);
      DDM_SelectObjFree(c.ctx, pin);
    } else {
      const FmtXY tol = RouteTolerance(c);
      SelectObj* corner = Caught(c.ctx, DDM_SigCornerCatch(c.ctx, c.view, s.lineCond, at.x, at.y, tol.x, tol.y));
      if (!corner) {
        c.Beep(plat::MB_ICONINFORMATION);
        return;
      }
      to = DDM_GetSelStringPoint(c.ctx, corner, 0, 0);
      DDM_SelectObjFree(c.ctx, corner);
    }
    if (MoveEnd(to)) s.moved = 1;
    Highlight(s.highlighted, 0);
    c.CloseTop();
  }

  // "Y" to the back question: the last move's batch taken back, the line
  // given up.
  void TakeBack() {
    if (s.picked) {
      s.lastMove.TakeBack(c.ctx);
      Release();
    }
    s.moved = 0;
  }

  // Gives up the connection being moved (at the destination prompt).
  void DropTarget() {
    Release();
    Highlight(s.highlighted, 0);
    c.CloseTop();
  }

  void Leave() {
    Release();
    Highlight(s.highlighted, 0);
    for (SelCondition* cond : {s.ratsCond, s.pinCond, s.lineCond}) DDM_DelSelCondition(c.ctx, cond);
    s.ratsCond = s.pinCond = s.lineCond = nullptr;
    PanelControls(1);
    if (s.tip) SigPanel_ClearNetTip();
  }

  // The point of the request, its item taken off.
  static FmtXY At(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    return at;
  }
  // Back at the pick asks to take the last move back, else ends.
  StepNext BackAtPick() { return s.moved ? RouteAskTakeBack(c, true, kBackQuestion) : Ended(); }
  // Finish or back at the pick: the end clears the net tip too.
  StepNext Ended() {
    s.tip = true;
    return StepNext::kEnd;
  }
};

StepCommand MoveCommand() {
  const StepHook closeTop = [](StepCmd& c, const StepAns&) {
    c.CloseTop();
    return StepNext::kStay;
  };
  StepCommand d;
  d.steps = {
      {.step = kPick,
       .input = StepWith<Move>([](Move& r, const StepAns& a) { r.Pick(Move::At(a.req)); }),
       .finish = StepAs<Move>([](Move& r, const StepAns&) { return r.Ended(); }),
       .back = StepAs<Move>([](Move& r, const StepAns&) { return r.BackAtPick(); }),
       .closable = 1},
      {.step = kTarget,
       .input = StepWith<Move>([](Move& r, const StepAns& a) { r.Target(Move::At(a.req)); }),
       .back = StepOn(&Move::DropTarget),
       .closable = 1},
      {.step = kBackQuestion,
       .yes = StepWith<Move>([](Move& r, const StepAns&) {
         r.TakeBack();
         r.c.CloseTop();
       }),
       .no = closeTop,
       .finish = closeTop,
       .back = closeTop,
       .closable = 0},
  };
  d.start = [](StepCmd& c, int) { return Move{c}.Start(); };
  d.finish = [](StepCmd& c) { Move{c}.Leave(); };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

RubberList* RatsMoveRubber(FmtXY first, FmtXY second, int secondMoves) {
  RubberList* list = RubberListNew(2, "PdlMakeMakeUpRubber");
  if (!list) return nullptr;
  const FmtXY stays = secondMoves ? first : second;
  RubberStepWriter w{list};
  w.Put(RUBBER_MOVE, 0, stays.x, stays.y);
  w.Put(RUBBER_REL_LINE, 0, 0, 0);
  return list;
}

ElemPickList* RatsPartPick(plat::Hwnd view, FmtXY at) { return PdpSymPickUnlocked(view, at.x, at.y); }

void RatsPartMark(DDMContext* ctx, plat::Hwnd view, const ElemPickEntry& entry, int on) {
  SymbolRec* rec = entry.part ? PdpSymRecord(entry.part) : nullptr;
  if (!rec) return;
  rec->head = on ? rec->head | kPartRatsShown : rec->head & ~kPartRatsShown;
  PdpSymInvalidate(ctx, view, entry.part);
}

int CMD_RatsGenerate(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = GenerateCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_RatsDisplay(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = DisplayCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_RatsMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = MoveCommand();
  return StepCommandCall(row, flag, req, cmd);
}
