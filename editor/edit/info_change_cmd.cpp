// The change and information commands: one point picks one element, which is
// held in use while its dialog is open, then released; the change commands
// report the element to the other members afterwards. One command serves any
// number of elements until it is finished.
//
// NOTES ON THE DESIGN
// (1) The dialogs run on the UI thread through the blocking call; the
//     command's request stays busy meanwhile, so no answer reaches it.
// (2) Signal elements are caught through the selection condition the command
//     keeps from its start to its end.
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/store/design_context.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/edit_batch_holds.h"
#include "core/editops/edit_batch_part.h"
#include "core/editops/edit_batch_pin.h"
#include "core/editops/edit_batch_plane.h"
#include "core/nets/pin_catch.h"
#include "core/nets/pin_entry_via.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "core/tables/work_list.h"
#include "editor/common/step_command.h"
#include "editor/edit/edit_commands.h"
#include "editor/edit/info_change_sig.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_search.h"
#include "editor/common/element_dialogs.h"
#include "editor/common/via_detail_rec.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_pick_one.h"
#include "editor/figure/pin_marked.h"
#include "editor/parts/text_edit_flags.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_marked.h"
#include "editor/parts/text_search.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_catch.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_messages.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/status_bar.h"
#include "core/base/view/view_port.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

enum Pick { kFigVia, kFigLine, kText, kPlane, kPart, kPin, kPinInfo, kSigVia, kSigLine, kViaDetail };

struct InfoDef {
  Pick pick;
  bool change;    // agrees to close requests, jumps the cursor, reports
  int barKind;
  int prompt;
  int statusText;  // written after the prompt, 0 none
  bool condition;  // keeps a selection condition
};

enum Cmd {
  kViaChange, kLineChange, kTextChange, kPlaneChange, kPartChange, kPinChange, kSigViaChange, kSigLineChange,
  kViaInfo, kLineInfo, kTextInfo, kPlaneInfo, kPartInfo, kPinInfoCmd, kViaDetailCmd, kCmdCount
};


constexpr InfoDef kDefs[kCmdCount] = {
    {kFigVia, true, BAR_DATA_LINES, PROMPT_VIA, 0, false},
    {kFigLine, true, BAR_DATA_LINES, PROMPT_LINE, 0, false},
    {kText, true, BAR_DATA_TEXTS, PROMPT_TEXT, 0, false},
    {kPlane, true, BAR_DATA_PLANES, PROMPT_PLANE, 0, false},
    {kPart, true, BAR_DATA_PARTS, PROMPT_PART, 0, false},
    {kPin, true, BAR_DATA_LINES, PROMPT_PIN, 0, true},
    {kSigVia, true, BAR_DATA_LINES, PROMPT_VIA, EDS_SIG_VIA_PROMPT, true},
    {kSigLine, true, BAR_DATA_LINES, PROMPT_LINE, EDS_SIG_LINE_PROMPT, true},
    {kFigVia, false, BAR_DATA_LINES, PROMPT_VIA, 0, false},
    {kFigLine, false, BAR_DATA_LINES, PROMPT_LINE, 0, false},
    {kText, false, BAR_DATA_TEXTS, PROMPT_TEXT, 0, false},
    {kPlane, false, BAR_DATA_PLANES, PROMPT_PLANE, 0, false},
    {kPart, false, BAR_DATA_PARTS, PROMPT_PART, 0, false},
    {kPinInfo, false, BAR_DATA_LINES, PROMPT_PIN, 0, false},
    {kViaDetail, true, BAR_DATA_LINES, PROMPT_VIA, EDS_VIA_DETAIL_PROMPT, true},
};

// What a run keeps between its steps: its run's (FUNC_RunState).
struct InfoState {
  SelCondition* cond = nullptr;
};

// Runs a launcher on the UI thread and waits for it.
template <typename Fn>
void OnUi(Fn fn) {
  plat::CallOnUiThread([&] { fn(); });
}

struct InfoRun {
  const FuncTblRec* row;
  const InfoDef& d;
  InfoState& s;
  DDMContext* ctx;
  plat::Hwnd view;

  // Once the run has begun.
  void Start(StepCmd& c) {
    c.Push(DIN_REQ_POINT, d.prompt, 0);
    if (d.statusText) SBAR_Printf("%s", plat::ToSjis(EDT_LoadString(d.statusText)).c_str());
    if (d.condition) s.cond = DDM_CleateSelCondition(ctx, nullptr, d.pick == kSigLine ? kPageCodeSigString : 0, 0,
                                                     0, 0, nullptr, nullptr, 0);
  }

  // Before the command ends.
  void End() {
    if (s.cond) DDM_DelSelCondition(ctx, s.cond);
    s.cond = nullptr;
    if (d.pick == kViaDetail) plat::CallOnUiThread([] { ATRBAR_SetCheck(ATRBAR_VIA, false); });
  }

  void Beep() { SHELL_Port().MessageBeep(plat::MB_ICONASTERISK); }

  // The figure via (or the information command's line) held by the edit
  // while its dialog is up: a via by its one lock, a line by the marking's;
  // the commit tells it changed when the dialog changed it (the VIA dialog
  // changes it from either command), lets it go and asks the members to
  // redraw.
  void Figure(FigAt at, int (*open)(plat::Hwnd, ElemPair*)) {
    EditBatch batch(view);
    if (at.rec->kind == kFigKindVia) {
      batch.Touch(ctx, at.page, at.rec, 0);
    } else {
      batch.Touch(ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked);
      EditBatch_RedrawRequest();
    }
    ElemPair pair{at.page, at.rec};
    OnUi([&] { open(view, &pair); });
    batch.AskRedraw();
    batch.Commit(ctx);
  }

  bool FigVia(int32_t x, int32_t y) {
    FigAt at{};
    at.rec = d.change ? PdvSearchAllLevels3(ctx, {x, y}, &at.page) : PdvSearchAllLevels(ctx, {x, y}, &at.page);
    if (!at.rec) return false;
    Figure(at, ViaDlg_Open);
    return true;
  }

  // The change dialog's line is held by the edit while the dialog is up, by
  // the marking's one lock: the commit tells it changed when the dialog
  // changed it and lets it go; a level move in the dialog hands the batch the
  // deleted line and the new one.
  bool FigLine(int32_t x, int32_t y) {
    FigAt at{};
    at.rec = d.change ? PdlCatchLineOne(ctx, 0, kPdlKindBoth, {x, y}, 0, &at.page)
                      : PdlCatchLine(ctx, 0, kPdlKindBoth, {x, y}, 0, &at.page);
    if (!at.rec) return false;
    if (!d.change) {
      Figure(at, FigLineInfoDlg_Open);
      return true;
    }
    EditBatch batch(view);
    batch.Touch(ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked);
    EditBatch_RedrawRequest();
    ElemPair pair{at.page, at.rec};
    OnUi([&] { FigLineChangeDlg_Open(view, &pair, &batch); });
    batch.Commit(ctx);
    return true;
  }

  // The text held by the edit while its dialog is up: the commit tells it
  // changed (with its record) when the dialog changed it, and lets it go; a
  // level move in the dialog hands the batch the deleted text and the new one.
  bool Text(int32_t x, int32_t y) {
    by_flag::Found entry = d.change ? PdtPickAnyMark(ctx, x, y, 0) : PdtPickMark(ctx, x, y, 0, 1);
    TextRec* t = PdtFoundRecord(entry);
    if (!t) return false;
    EditBatch batch(view);
    batch.Touch(ctx, dam_GetDataInPage(TextMarkKind::kKind, entry.serial), t, 0);
    OnUi([&] { d.change ? TextChangeDlg_Open(view, &entry, &batch) : TextInfoDlg_Open(view, &entry); });
    batch.Commit(ctx);
    return true;
  }

  // The plane held by the edit while its dialog is up: the commit tells it
  // changed (with its page) when the dialog changed it, and lets it go; a
  // level move in the dialog hands the batch the new plane.
  bool Plane(int32_t x, int32_t y) {
    DataPH* plane = d.change ? PzbCatch(ctx, x, y) : PzbCatchEditable(ctx, x, y);
    if (!plane) return false;
    EditBatch batch(view);
    batch.Kind<PlaneEditKind>().Touch(ctx, view, dam_GetPageNo(plane), PlaneEditKind::Hold::kPickedInView);
    OnUi([&] { d.change ? PlaneChangeDlg_Open(view, &plane, &batch) : PlaneInfoDlg_Open(view, plane); });
    batch.Commit(ctx);
    return true;
  }

  // The part held by the edit while its dialog is up: the dialog tells each
  // change it makes through the batch, and the commit lets the part go and
  // repaints where it stood.
  bool Part(int32_t x, int32_t y) {
    EditBatch batch(view);
    PartEditKind& parts = batch.Kind<PartEditKind>();
    ElemPickList* list = d.change ? PdpSymPick(ctx, parts, view, x, y) : PdpSymPickOne(view, x, y);
    if (!list) return false;
    ElemPickEntry entry = list->entries[0];
    MemFree(nullptr, list, "PdpSymPick");
    if (!d.change) parts.Touch(ctx, view, entry.part, 0);
    OnUi([&] { d.change ? PartChangeDlg_Open(view, &entry, &batch) : PartInfoDlg_Open(view, &entry); });
    batch.Commit(ctx);
    return true;
  }

  // The pin is held by the edit while its dialog is up: the dialog may
  // change it (its via number, its name) in the information form too. The
  // commit tells it changed when the dialog changed it, and lets it go. The
  // dialog shows its change through the batch and may change what is drawn
  // round the pin (its names, a defined via's lands): the whole view is
  // drawn again at the end.
  template <typename Fn>
  void HeldForDialog(DataPH* page, QNFigRec* pin, Fn open) {
    EditBatch batch(view);
    batch.Kind<PinEditKind>().Touch(ctx, view, page, pin);
    OnUi([&] { open(&batch); });
    batch.RepaintWhole();
    batch.Commit(ctx);
  }

  bool Pin(int32_t x, int32_t y) {
    SelectObj* sel = s.cond ? DDM_QnPinDataCatch2(ctx, s.cond, x, y) : nullptr;
    if (!sel) return false;
    SelectGrp* g = sel->grp[0];
    if (g->count >= 2) std::swap(g->data[0], g->data[1]);
    DataPH* page = nullptr;
    if (auto* pin = reinterpret_cast<QNFigRec*>(DDM_GetPinAdr(ctx, g, 1, &page)))
      HeldForDialog(page, pin,
                    [&](EditBatch* b) {
                      DDM_GetDefViaUse(ctx) ? PinDefViaChangeDlg_Open(view, sel, b) : PinDlg_Open(view, sel, b);
                    });
    DDM_SelectObjFree(ctx, sel);
    return true;
  }

  bool PinInfo(int32_t x, int32_t y) {
    DataPH* page = nullptr;
    QNFigRec* pin = PdpPinSearchPoint(ctx, x, y, &page);
    if (!pin) return false;
    const int32_t index = static_cast<int32_t>(pin - static_cast<QNFigRec*>(DAM_GetPageData(page)));
    SelectObj* sel = DDM_SelectObj_AddData(ctx, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Words 1-3 of an entry: flags, page number, record index.
    SelectObj* two = sel ? DDM_SelectObj_AddData(ctx, sel, 0, static_cast<int32_t>(page->pageNo), index, 0, 0, 0,
                                                 0, 0, 0, 0, 0)
                         : nullptr;
    if (two) HeldForDialog(page, pin, [&](EditBatch* b) { PinDlg_Open(view, two, b); });
    DDM_SelectObjFree(ctx, two ? two : sel);
    return true;
  }

  // A via or pin for the layer structure dialog: a shown signal via, a
  // figure via or pin, or a via of the data under edit.
  void ViaDetail(int32_t x, int32_t y) {
    // The released via or pin is painted alone, over what the design draws
    // on it and not in its own colours: the view is drawn again.
    if (SigViaDetail(ctx, view, s.cond, x, y)) {
      DesignRun_End(ctx, view, false);
      return;
    }
    DataPH* page = nullptr;
    int kind = 0;
    if (QNFigRec* r = ViaOrPinSearchPoint(ctx, x, y, &page, &kind)) {
      // Held while the dialog shows it (a figure via locked and the redraw
      // request, a pin as the pin dialogs hold it), given back unchanged.
      ViaCompositionRec rec{r->tableNo, kind == kFoundPin ? 1 : 0, r->phNet};
      EditBatch batch(view);
      if (kind == kFoundPin)
        batch.Kind<PinEditKind>().Touch(ctx, view, page, r);
      else
        batch.Touch(ctx, page, r, 0);
      OnUi([&] { ViaCompositionDlg_Open(view, &rec); });
      batch.RepaintWhole();
      batch.TakeBack(ctx);
      return;
    }
    FmtXY at{x, y};
    WorkItem* item = WRK_Via_Catch(ctx, &at);
    if (!item) return;
    QNFigRec shown{};
    item->flags |= kWorkItemPicked;
    ViaDetail_MakeViaRec(ctx, item, &shown);
    VPT_SendPaint(view, kPaintViaPicked, &shown);
    ViaCompositionRec rec{item->number, 0, item->net};
    OnUi([&] { ViaCompositionDlg_Open(view, &rec); });
    item->flags &= ~kWorkItemPicked;
    ViaDetail_MakeViaRec(ctx, item, &shown);
    VPT_SendPaint(view, kPaintViaPicked | 1, &shown);
  }

  int Point(DinRequest* req) {
    int32_t x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    DIN_DropLastItem(req);
    bool found = true;
    switch (d.pick) {
      case kFigVia: found = FigVia(x, y); break;
      case kFigLine: found = FigLine(x, y); break;
      case kText: found = Text(x, y); break;
      case kPlane: found = Plane(x, y); break;
      case kPart: found = Part(x, y); break;
      case kPin: found = Pin(x, y); break;
      case kPinInfo: found = PinInfo(x, y); break;
      case kSigVia: found = SigViaChange(ctx, view, s.cond, x, y); break;
      case kSigLine: found = SigLineChange(ctx, view, s.cond, x, y); break;
      case kViaDetail: ViaDetail(x, y); break;
    }
    if (!found) Beep();
    return 0;
  }

};

InfoRun RunOf(Cmd which, StepCmd& c) {
  return InfoRun{c.row, kDefs[which], FUNC_RunState<InfoState>(c.row), c.ctx, c.view};
}

// Each point shows the element under it. A change command may be closed by
// the engine, which ends it; an information command lets both pass.
StepCommand Info(Cmd which) {
  const InfoDef& def = kDefs[which];
  StepCommand d;
  d.steps = {{.step = 0,
              .input =
                  [which](StepCmd& c, const StepAns& a) {
                    RunOf(which, c).Point(a.req);
                    return StepNext::kStay;
                  },
              .closable = def.change ? 1 : 0}};
  if (!def.change) d.steps[0].terminate = [](StepCmd&, const StepAns&) { return StepNext::kPass; };
  d.start = [which](StepCmd& c, int) {
    RunOf(which, c).Start(c);
    return StepNext::kStay;
  };
  d.finish = [which](StepCmd& c) { RunOf(which, c).End(); };
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = def.barKind;
  d.cursorJump = def.change;
  return d;
}

template <Cmd which>
int RunInfo(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = Info(which);
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

int CMD_ViaChangeDlg(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kViaChange>(row, flag, req); }
int CMD_LineChangeDlg(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kLineChange>(row, flag, req); }
int CMD_TextChangeDlg(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kTextChange>(row, flag, req); }
int CMD_PlaneChangeDlg(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunInfo<kPlaneChange>(row, flag, req);
}
int CMD_PartChangeDlg(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kPartChange>(row, flag, req); }
int CMD_PinChangeDlg(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kPinChange>(row, flag, req); }
int CMD_SigViaChangeDlg(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunInfo<kSigViaChange>(row, flag, req);
}
int CMD_SigLineChangeDlg(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunInfo<kSigLineChange>(row, flag, req);
}
int CMD_ViaInfoDisp(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kViaInfo>(row, flag, req); }
int CMD_FigLineInfoDisp(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kLineInfo>(row, flag, req); }
int CMD_TextInfoDisp(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kTextInfo>(row, flag, req); }
int CMD_PlaneInfoDisp(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kPlaneInfo>(row, flag, req); }
int CMD_PartInfoDisp(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kPartInfo>(row, flag, req); }
int CMD_PinInfoDisp(const FuncTblRec* row, int flag, DinRequest* req) { return RunInfo<kPinInfoCmd>(row, flag, req); }
int CMD_ViaDetailDisp(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunInfo<kViaDetailCmd>(row, flag, req);
}
