// Direct netlist edits on the board, pin by pin: a pin changes to the net of
// another pin, a pin (or every pin of a part) leaves its net, two pins swap
// their nets. A net left with no partner is removed. Each edit is written to
// the ".NEL" log beside the design file.
//
// NOTES ON THE DESIGN
// (1) Change and swap: the first pin (step 0) and the second pin (step 1) on
//     top. Delete, pin sub-mode: the pin (step 0) and its confirmation
//     (step 1, a click) on top; part sub-mode: one request (step 0).
// (2) The log is opened before an edit changes anything: a declined or
//     failed log abandons the edit, the picks released as after a "No".
//     One run writes the header once and, without "ログ追加", empties the
//     file once (NelRun).
// (3) Every pick is released (highlight off, list freed) on every way out;
//     the highlight goes before a net removal, which deletes the page the
//     pick's pin reference names.
// (4) The panel's two pick radios only switch the delete command; change
//     and swap keep them disabled.
// (5) The net edits' core calls report each pin, string and rats they
//     change as they change it; an edit ends as a whole-design run of the
//     edit batch (DesignRun_End): the whole view drawn again once.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/display/display_context.h"
#include "core/display/pin_select_display.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_part.h"
#include "core/nets/direct_edit_net.h"
#include "core/nets/pin_catch.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_names.h"
#include "core/nets/pin_net_edit.h"
#include "core/nets/sel_sym_pin.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_sel_strings.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_place.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/figure/fig_command.h"
#include "editor/parts/part_pick.h"
#include "editor/routing/nel_log.h"
#include "editor/routing/net_edit_panel.h"
#include "editor/routing/routing_commands.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

constexpr char kWarn[] = "警　告";
constexpr char kConfirm[] = "確　認";
constexpr char kSameNet[] = "一つ目のピンと同じネット番号です。";
constexpr char kNoNet[] = "ネット番号がついていません。";
constexpr char kPartCaption[] = "ダイレクト編集・削除・部品";
constexpr char kProgressTitle[] = "ダイレクト編集　削除";

enum Kind { kChange, kSwap, kDelete };

// What a run keeps between its steps: its run's (FUNC_RunState).
struct DirectState {
  SelCondition* cond = nullptr;
  SelectObj* first = nullptr;
  std::string name1;  // CP932
  int32_t net1 = 0;
  NelRun run;
};

std::string Unconnected() { return plat::ToSjis("未結線"); }
std::string Trimmed(const char* s, size_t n) {
  std::string t(s, strnlen(s, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

struct DirectEdit {
  FigCmd& c;
  Kind kind;
  DirectState& s = FUNC_RunState<DirectState>(c.row);
  NetEditPanelRec set = NetEditPanel_Snapshot();

  // ---- shared helpers ----
  void Info() { c.Beep(plat::MB_ICONINFORMATION); }
  int Box(const char* utf8, const char* caption, unsigned style = plat::MB_OK) {
    return SHELL_Port().ViewMessageBox(c.view, utf8, caption, style);
  }
  int ViewBox(const std::string& utf8, const char* caption, unsigned style) {
    return SHELL_Port().MessageBox(c.view, utf8, caption, style);
  }
  void Free(SelectObj*& sel) {
    if (sel) DDM_SelectObjFree(c.ctx, sel);
    sel = nullptr;
  }
  void Highlight(const SelectObj* sel, int on) {
    if (!sel) return;
    DisplaySC* sc = DSP_GetDisplaySC(c.view, nullptr, nullptr);
    DDM_SelectPin_Disp(c.ctx, c.view, sc, sel, 0, on, 0);
    if (sc) DSP_ReleaseSC(c.view, sc);
  }
  void Release(SelectObj*& sel) {
    Highlight(sel, 0);
    Free(sel);
  }
  void Repaint() { DesignRun_End(c.ctx, c.view, false); }
  void ShowName(const std::string& sjis) { NetEditPanel_SetNetName(0, sjis.c_str()); }
  void EnableRadios(int on) {
    if (plat::Hwnd w = PANEL_Window(MAIN_GetState(), kNetEditPanelNo)) {
      PANEL_EnableControl(w, kNetEditPickPins, on);
      PANEL_EnableControl(w, kNetEditPickParts, on);
    }
  }

  // The size index refreshed; false (after the message) while the rats
  // settings are incomplete.
  bool ParamsComplete() {
    const int32_t tsz = DDM_Tsz_Use1stIdx2(c.ctx);
    SigStore(NetEditPanel_Rec()->tszIndex, tsz);
    set.tszIndex = tsz;
    if (set.ratsLevel > 0 && set.ratsLineNo > 0 && set.tszIndex > 0) return true;
    c.Beep(plat::MB_ICONERROR);
    Box("パラメータの設定が足りません。", kWarn);
    return false;
  }
  int32_t NetOf(const SelectObj* pin) { return DDM_Get_SelSymPinNetNo(c.ctx, pin, 0, 0); }
  std::string NetName(const SelectObj* pin) {
    const char* name = NetOf(pin) > 0 ? DDM_Get_SelSymPinNetName(c.ctx, pin, 0, 0) : nullptr;
    return name ? std::string(name, strnlen(name, 32)) : Unconnected();
  }
  // Assign name and pin name joined as the netlist log writes them.
  std::string AssPin(const SelectObj* pin) {
    char assign[64] = {}, name[64] = {};
    if (!DDM_DirectEditGetAssPinName2(c.ctx, pin, assign, name)) return "";
    return Trimmed(assign, 32) + "-" + Trimmed(name, 32);
  }
  // True when another pin of the part bears the pin's assigned name (after
  // the message).
  bool SharedName(const SelectObj* pin) {
    char assign[64] = {}, name[64] = {};
    DDM_DirectEditGetAssPinName2(c.ctx, pin, assign, name);
    SelectObj* same = DDM_GetPinQnDataFromPinName(c.ctx, const_cast<SelectObj*>(pin), name, 0);
    const bool shared = same && DDM_GetSelectGrpDataNum(c.ctx, same, 0) >= 2;
    Free(same);
    return shared;
  }
  void SharedNameMessage() {
    Box("指定されたピンは、同名のアサイン-ピンが他にも存在するため対応できません。\nネットリスト編集で処理してください",
        "処理中断");
  }
  SelectObj* Catch(FmtXY at) {
    SelectObj* pin = DDM_DefPinDataCatch(c.ctx, s.cond, at.x, at.y);
    if (pin && DDM_GetSelectGrpDataNum(c.ctx, pin, 0) >= 2) return pin;
    Free(pin);
    Info();
    return nullptr;
  }
  // The first pin of an edit with the common checks; highlighted, its net
  // shown. Null when refused.
  SelectObj* FirstPin(DinRequest* req) {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    if (!ParamsComplete()) return nullptr;
    SelectObj* pin = Catch(at);
    if (!pin) return nullptr;
    if (SharedName(pin)) {
      SharedNameMessage();
      Free(pin);
      return nullptr;
    }
    Highlight(pin, 1);
    ShowName(NetName(pin));
    return pin;
  }

  // ---- the log ----
  // Opens the log for one edit; false when the edit is to be abandoned.
  bool OpenLog(NelFile* f) {
    return NelOpenLog(c.view, NelLogPath(), SigLoad(NetEditPanel_Rec()->log) != 0, &s.run, f) == NelOpen::Opened;
  }
  void Header(NelFile* f) {
    if (!s.run.headerDue) return;
    NelWriteHeader(f, NelDesignName());
    s.run.headerDue = false;
  }
  void CloseLog(NelFile* f) {
    if (!NelCloseLog(f)) Box("ログファイルに書き込めませんでした。", kWarn, plat::MB_OK | plat::MB_ICONERROR);
  }

  // ---- change ----
  void ChangeSecond(DinRequest* req) {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    SelectObj* pin = Catch(at);
    if (!pin) return;
    const char* refusal = nullptr;
    if (DDM_SelectObj_SameCheck(&s.first->grp[0]->data[0], &pin->grp[0]->data[0]))
      refusal = kSameNet;
    else if (NetOf(pin) <= 0)
      refusal = kNoNet;
    else if (NetName(pin) == s.name1)
      refusal = kSameNet;
    if (refusal) {
      Free(pin);
      Box(refusal, kWarn);
      return;
    }
    Highlight(pin, 1);
    const std::string name2 = NetName(pin);
    const std::string q = " " + plat::FromSjis(s.name1) + " を " + plat::FromSjis(name2) + " に変更してよろしいですか？";
    const bool yes = Box(q.c_str(), kConfirm, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
    Highlight(pin, 0);
    Highlight(s.first, 0);
    if (yes) Change(pin, name2);
    Free(pin);
    Free(s.first);
    c.CloseTop();
  }
  void Change(SelectObj* second, const std::string& name2) {
    if (s.net1 > 0 && DDM_Get_SameNetNo_SymPin(c.ctx, s.first, 0, 2) <= 2) {
      c.Beep(plat::MB_ICONERROR);
      Box("行き先が無くなります。", kWarn);
      return;
    }
    NelFile f;
    if (!OpenLog(&f)) return;
    const std::string pin = AssPin(s.first);
    DDM_NetModify(c.ctx, c.view, s.first, second, set.ratsLevel, set.ratsLineNo, set.tszIndex);
    Header(&f);
    if (s.name1 != Unconnected()) NelWriteTerm(&f, 2, s.name1, pin);
    NelWriteTerm(&f, 1, name2, pin);
    CloseLog(&f);
    Repaint();
  }

  // ---- swap ----
  void SwapSecond(DinRequest* req) {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    SelectObj* pin = Catch(at);
    if (!pin) return;
    const char* refusal = nullptr;
    if (s.net1 <= 0 && NetOf(pin) <= 0)
      refusal = "交換するピンにネット番号がついていません。";
    else if (DDM_SelectObj_SameCheck(&s.first->grp[0]->data[0], &pin->grp[0]->data[0]) || NetName(pin) == s.name1)
      refusal = kSameNet;
    if (refusal) {
      Free(pin);
      Box(refusal, kWarn);
      return;
    }
    if (SharedName(pin)) {
      SharedNameMessage();
      Free(pin);
      return;
    }
    Highlight(pin, 1);
    const std::string name2 = NetName(pin);
    const std::string q = " " + plat::FromSjis(s.name1) + " と " + plat::FromSjis(name2) + " を交換してよろしいですか？";
    const bool yes = Box(q.c_str(), kConfirm, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
    Highlight(pin, 0);
    Highlight(s.first, 0);
    NelFile f;
    if (yes && OpenLog(&f)) {
      const std::string p1 = AssPin(s.first), p2 = AssPin(pin);
      DDM_NetChange(c.ctx, c.view, s.first, pin, set.ratsLevel, set.ratsLineNo, set.tszIndex);
      Repaint();
      Header(&f);
      NelWriteTerm(&f, 2, s.name1, p1);
      NelWriteTerm(&f, 1, name2, p1);
      NelWriteTerm(&f, 2, name2, p2);
      NelWriteTerm(&f, 1, s.name1, p2);
      CloseLog(&f);
    }
    Free(pin);
    Free(s.first);
    c.CloseTop();
  }

  // ---- change and swap: the command ----
  void PickFirst(DinRequest* req) {
    if (SelectObj* pin = FirstPin(req)) {
      s.first = pin;
      s.net1 = NetOf(pin);
      s.name1 = NetName(pin);
      c.Push(DIN_REQ_POINT, kind == kChange ? PROMPT_PIN_TO_CONNECT : PROMPT_SECOND_PIN, 1);
    }
  }
  void PickSecond(DinRequest* req) {
    if (kind == kChange) ChangeSecond(req);
    else SwapSecond(req);
  }

  // ---- delete, pin sub-mode ----
  void DeletePin(DinRequest* req) {
    SelectObj* pin = FirstPin(req);
    if (!pin) return;
    if (NetOf(pin) <= 0) {
      Release(pin);
      Box(kNoNet, kWarn);
      return;
    }
    s.first = pin;
    if (DDM_Get_SameNetNo_SymPin(c.ctx, pin, 0, 2) > 2) {
      c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 1);
      return;
    }
    char name[64] = {};
    SigLin_GetNameFromNetNo(c.ctx, NetOf(pin), name);
    const std::string q = "行き先が無くなるので、ネット[" + plat::FromSjis(name) + "]を削除します。";
    if (ViewBox(q, kWarn, plat::MB_OKCANCEL | plat::MB_ICONWARNING) == plat::IDOK) {
      NelFile f;
      if (OpenLog(&f)) {
        ProgressPort* box = DOING_Start(c.view, kProgressTitle, 0);
        if (box) box->Text("論理ネット情報削除中");
        RemoveNet(&f, pin);
        DOING_End();
        CloseLog(&f);
      }
    }
    Repaint();
    Release(s.first);
  }
  // The pin's net removed (a net of at most two pins) and logged. The pick
  // is unhighlighted first.
  void RemoveNet(NelFile* f, SelectObj* pin) {
    const std::string net = NetName(pin), me = AssPin(pin);
    Highlight(pin, 0);
    char partner[kAssPinNameBytes] = {};
    if (!DDM_DirectEditNetRemove(c.ctx, pin, partner)) return;
    Header(f);
    NelWriteNetDelete(f, net, me, std::string(partner, strnlen(partner, sizeof partner)));
  }
  // Takes the pin out of a net that keeps at least two pins, logged.
  void LeaveNet(NelFile* f, SelectObj* pin) {
    const std::string net = NetName(pin), me = AssPin(pin);
    DDM_NetDelete(c.ctx, c.view, pin, set.ratsLevel, set.ratsLineNo, set.tszIndex);
    Header(f);
    NelWriteTerm(f, 2, net, me);
  }
  void DeleteConfirmed(bool yes) {
    NelFile f;
    if (yes && OpenLog(&f)) {
      ProgressPort* box = DOING_Start(c.view, kProgressTitle, 0);
      if (box) box->Text("論理ネット情報削除中");
      LeaveNet(&f, s.first);
      DOING_End();
      CloseLog(&f);
      Release(s.first);
      c.CloseTop();
      Repaint();
      return;
    }
    Release(s.first);
    c.CloseTop();
  }

  // ---- delete, part sub-mode ----
  void DeletePart(DinRequest* req) {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    if (!ParamsComplete()) return;
    // The pick holds the part (told once, shown held) until the batch lets
    // it go, on every way out.
    EditBatch batch(c.view);
    ElemPickList* pick = PdpSymPick(c.ctx, batch.Kind<PartEditKind>(), c.view, at.x, at.y);
    if (!pick || pick->count < 1) {
      if (pick) MemFree(nullptr, pick, "PdpSymPick");
      Info();
      return;
    }
    const ElemPickEntry entry = pick->entries[0];
    MemFree(nullptr, pick, "PdpSymPick");
    const DAMPageNo pinPage = entry.pins ? entry.pins->pageNo : 0;
    const int32_t count = PinCount(pinPage);
    if (count < 1) {
      ViewBox("指定部品全ピンに論理ネットがありません", kPartCaption, plat::MB_OK);
      batch.Commit(c.ctx);
      return;
    }
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    WalkPins(pinPage, count);
    Repaint();
    batch.Commit(c.ctx);
  }
  // The part's pin records (its pin figure page), found again by page number
  // at every use: an edit may move pages.
  const QNFigRec* PinsOf(DAMPageNo page) {
    void* data = page ? DAM_GetPage(c.ctx->dam, page) : nullptr;
    return static_cast<const QNFigRec*>(data);
  }
  int32_t PinCount(DAMPageNo page) {
    const QNFigRec* pins = PinsOf(page);
    return pins ? dam_Get_cnt_of_DataPH(DAM_GetPageHeader(pins)) : 0;
  }
  void WalkPins(DAMPageNo pinPage, int32_t count) {
    ProgressPort* box = nullptr;
    bool asked = false;
    for (int32_t k = 0; k < count; ++k) {
      const QNFigRec* pins = PinsOf(pinPage);
      if (!pins) break;
      SelectObj* pin = DDM_DefPinDataCatch(c.ctx, s.cond, pins[k].p.pos.x, pins[k].p.pos.y);
      if (!pin || DDM_GetSelectGrpDataNum(c.ctx, pin, 0) < 2 || NetOf(pin) <= 0) {
        Free(pin);
        continue;
      }
      if (!asked) {
        asked = true;
        char assign[64] = {}, name[64] = {};
        DDM_DirectEditGetAssPinName2(c.ctx, pin, assign, name);
        const std::string q = "アサイン " + plat::FromSjis(Trimmed(assign, 32)) +
                              " の全ピンから論理ネット情報を削除します。\nよろしいですか？　";
        if (ViewBox(q, kPartCaption, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION) != plat::IDOK ||
            ViewBox("実行すると元に戻すことができませんが、よろしいですか？", kWarn,
                    plat::MB_OKCANCEL | plat::MB_ICONWARNING) != plat::IDOK) {
          Free(pin);
          return;
        }
        box = DOING_Start(c.view, kProgressTitle, 0);
        if (box) box->Text("論理ネット情報削除中");
      }
      if (box) box->Pos(k, count);
      ShowName(NetName(pin));
      if (SharedName(pin)) {
        Free(pin);
        continue;
      }
      NelFile f;
      if (!OpenLog(&f)) {
        Free(pin);
        break;
      }
      if (DDM_Get_SameNetNo_SymPin(c.ctx, pin, 0, 2) > 2)
        LeaveNet(&f, pin);
      else
        RemoveNet(&f, pin);
      CloseLog(&f);
      Free(pin);
    }
    if (box) DOING_End();
  }

  // ---- delete: the command ----
  void DeletePick(DinRequest* req) {
    if (set.pickMode == 1) DeletePart(req);
    else DeletePin(req);
  }
  // The panel's pick mode (0 pins, 1 parts) at the pick.
  void PickMode(int v) {
    if (v != 0 && v != 1) return;
    c.CloseTop();
    if (v == 0) {
      if (!s.cond) s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
      c.Push(DIN_REQ_POINT, PROMPT_PIN, 0);
    } else {
      if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
      s.cond = nullptr;
      c.Push(DIN_REQ_POINT, PROMPT_PART, 0);
      ShowName("");
    }
  }

  // ---- start and end ----
  StepNext Start() {
    s = DirectState{};
    DDM_UpdateAllSymPinPnt_QnPin(c.ctx);
    FigPanelShow(c.ctx, kNetEditPanelNo);
    const bool part = kind == kDelete && set.pickMode == 1;
    const int prompt = kind == kSwap ? PROMPT_FIRST_PIN : part ? PROMPT_PART : PROMPT_PIN;
    c.Push(DIN_REQ_POINT, prompt, 0);
    if (!part) s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    EnableRadios(kind == kDelete ? 1 : 0);
    ShowName("");
    return StepNext::kStay;
  }
  void Leave() {
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    EnableRadios(1);
  }
};

// The first pick given back, then the end.
StepNext ReleaseAndEnd(DirectEdit& r, const StepAns&) {
  r.Release(r.s.first);
  return StepNext::kEnd;
}

// Change and swap: the first pin, then the second; what the first holds is
// given back on every way out of the second.
std::vector<StepDecl> PairSteps(Kind kind) {
  return {{.step = 0,
           .input = StepOn(&DirectEdit::PickFirst, kind),
           .terminate = StepAs<DirectEdit>(ReleaseAndEnd, kind),
           .closable = 1},
          {.step = 1,
           .input = StepOn(&DirectEdit::PickSecond, kind),
           .leave = [kind](StepCmd& c, const StepAns&) { DirectEdit r{c, kind}; r.Release(r.s.first); },
           .closable = 1}};
}

// Delete: the pin or part, then the question on a net it shares; the radios
// of the pick mode are off while the question waits.
std::vector<StepDecl> DeleteSteps() {
  const StepHook releaseAndEnd = StepAs<DirectEdit>(ReleaseAndEnd, kDelete);
  const auto confirmed = [](bool yes) {
    return StepWith<DirectEdit>([yes](DirectEdit& r, const StepAns&) { r.DeleteConfirmed(yes); }, kDelete);
  };
  return {{.step = 0,
           .input = StepOn(&DirectEdit::DeletePick, kDelete),
           .finish = releaseAndEnd,
           .back = releaseAndEnd,
           .panel = StepAs<DirectEdit>(
               [](DirectEdit& r, const StepAns& a) {
                 if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
                 r.PickMode(a.Value());
                 return StepNext::kStay;
               },
               kDelete),
           .closable = 1},
          {.step = 1,
           .input =
               [](StepCmd&, const StepAns& a) {
                 DIN_DropLastItem(a.req);
                 return StepNext::kStay;
               },
           .yes = confirmed(true),
           .no = confirmed(false),
           .finish = releaseAndEnd,
           .back = releaseAndEnd,
           .terminate = StepStay,
           .closable = 0}};
}

StepCommand DirectEditCommand(Kind kind) {
  StepCommand d;
  d.steps = kind == kDelete ? DeleteSteps() : PairSteps(kind);
  d.start = [kind](StepCmd& c, int) { return DirectEdit{c, kind}.Start(); };
  d.finish = [kind](StepCmd& c) { DirectEdit{c, kind}.Leave(); };
  if (kind == kDelete)
    d.after = [](StepCmd& c, int result) {
      if (FUNC_GetCurrent() == c.row) {
        const DinRequest* top = DIN_TopRequest();
        DirectEdit{c, kDelete}.EnableRadios(!(top && top->step == 1));
      }
      return result;
    };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

int Call(const FuncTblRec* row, int flag, DinRequest* req, Kind kind) {
  static const StepCommand cmds[] = {DirectEditCommand(kChange), DirectEditCommand(kSwap),
                                     DirectEditCommand(kDelete)};
  return StepCommandCall(row, flag, req, cmds[kind]);
}

}  // namespace

int CMD_DirectEditChange(const FuncTblRec* row, int flag, DinRequest* req) {
  return Call(row, flag, req, kChange);
}
int CMD_DirectEditSwap(const FuncTblRec* row, int flag, DinRequest* req) { return Call(row, flag, req, kSwap); }
int CMD_DirectEditDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  const int32_t mode = SigLoad(NetEditPanel_Rec()->pickMode);
  if (flag != 0 && mode != 0 && mode != 1) return 0;
  return Call(row, flag, req, kDelete);
}
