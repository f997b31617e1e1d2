// The net check: everything physically connected to one picked element
// (signal line, signal VIA, figure line or arc, part pin or figure VIA) is
// gathered, highlighted and zoomed to, and its total line length shown in
// the net-check panel, whose list button lists the part pins reached.
//
// NOTES ON THE DESIGN
// (1) The gathering runs on a snapshot of the design taken after the
//     confirming click (editor/nets/net_check_world.*), of the area around
//     the start that the gathering's searches reach; the result names
//     records of the snapshot's signal lists, so the snapshot lives until the
//     result is taken down (next pick, end of the command).
// (2) The highlight is this member's display state: figure records get the
//     local highlight bit, signal records bit 0x4; nothing is reported to
//     the other members.
// (3) The start's in-use mark of a figure element or pin is a local mark
//     too: it only keeps this member's own edits off the start.
#include <cstdio>
#include <cstring>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/page_lists.h"
#include "core/db/parts/part_lookup.h"
#include "core/db/parts/part_records.h"
#include "core/editops/assign_support.h"
#include "core/nets/sig_line_edit.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/net_line_catch.h"
#include "core/select/select_obj.h"
#include "core/select/sel_getters.h"
#include "core/select/sig_sel_inuse.h"
#include "core/select/taper_inuse_check.h"
#include "core/select/via_catch.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_net_records.h"
#include "editor/nets/net_check_cmd.h"
#include "editor/nets/net_check_world.h"
#include "editor/nets/nets_commands.h"
#include "editor/figure/pin_search.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_zoom_area.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

// Runs the check as a command of two steps over one State. Pick takes down the last result,
// catches a start under the cursor or from the part and pin chosen in the panel, marks it in use
// and pushes the confirm request on top of the pick request. Confirmed gathers from that start
// into a snapshot, then highlights, zooms and writes the total, leaving the pick request on top
// for the next round. The result points into the snapshot, so the highlight has to be cleared
// before the snapshot is freed, which TakeDown does in that order.
constexpr int kStepPick = 0, kStepConfirm = 2;
constexpr uint32_t kPageCodeStrings = 0xA5030;
// A caught figure record carrying this status bit is refused as a start.
constexpr uint32_t kLocked = 0x100000;
constexpr uint32_t kSigHighlight = 0x4;
constexpr double kZoomMargin = 1.5;

// The kind tells which State fields hold the start: the two signal kinds use sel and work, the
// line, pin and VIA figure kinds use figure and figurePage.
enum class StartKind { kNone, kSigLine, kSigVia, kFigLine, kPin, kFigVia };

// What a run keeps between its steps: its run's (FUNC_RunState).
struct State {
  // Created by Start and deleted by Finish; every signal catch of the run uses it.
  SelCondition* cond = nullptr;
  StartKind kind = StartKind::kNone;
  SelectObj* sel = nullptr;          // a caught signal line or VIA
  EdtChnWorkRec work{};              // its copy
  QNFigRec* figure = nullptr;        // a caught figure line, VIA or pin
  DataPH* figurePage = nullptr;
  int16_t level = 0;
  // Owns the records that result points to, so it may be freed only once the highlight is off and
  // the result is emptied.
  NetCheckDesign design;
  NetCheckResult result;
};

// Never returns null, so callers can read and write panel values without a check. The spare record
// is static and therefore shared by all runs that have no panel.
PanelRecord* Panel() {
  static PanelRecord spare;  // a run without a main window keeps its values here
  MainWndState* st = MAIN_GetState();
  PanelRecord* r = st ? PANEL_Record(st, kNetCheckPanelNo) : nullptr;
  return r ? r : &spare;
}

void SetTotal(int32_t v) { pin_net::Set(Panel(), &NetCheckPanelRec::totalLength, v); }

// Sets or clears the bit in the list record and, if there is one, in the signal string or VIA it
// came from; the other status bits stay as they are. The line flag must match the real type of
// source, because the cast is unchecked.
void MarkSig(QNFigRec& fig, const void* source, bool line, bool on) {
  fig.status = on ? fig.status | kSigHighlight : fig.status & ~kSigHighlight;
  if (!source) return;
  if (line) {
    auto* s = const_cast<SigStringData*>(static_cast<const SigStringData*>(source));
    s->status = on ? s->status | kSigHighlight : s->status & ~kSigHighlight;
  } else {
    auto* v = const_cast<SigVia*>(static_cast<const SigVia*>(source));
    v->status = on ? v->status | kSigHighlight : v->status & ~kSigHighlight;
  }
}

void MarkHeld(QNFigRec& r, bool on) { r.status = on ? r.status | kFigHeld : r.status & ~kFigHeld; }

// Steps back from the address of a fig member to the DDMLRec around it. The argument must be the
// fig inside such a list entry; for a free-standing figure record the computed address would be
// meaningless, so it is called for signal entries only.
DDMLRec& ListEntry(const void* fig) {
  return *reinterpret_cast<DDMLRec*>(const_cast<char*>(static_cast<const char*>(fig)) - offsetof(DDMLRec, fig));
}

}  // namespace

// Clearing walks the same entries as setting, so it needs the very result that was highlighted,
// with its snapshot still alive.
void NetCheck_Highlight(DDMContext* ctx, bool on, const NetCheckResult& r) {
  if (r.pads.empty() && r.lines.empty()) return;
  for (const NetCheckPadEntry& p : r.pads) {
    auto* rec = const_cast<QNFigRec*>(p.record);
    if (p.signal) MarkSig(*rec, ListEntry(rec).source, false, on);
    else MarkHeld(*rec, on);
  }
  for (const NetCheckLineEntry& l : r.lines) {
    if (!l.record) continue;
    if (l.signal) {
      // A signal line entry names the DDMLRec itself, while a signal pad entry names the fig
      // inside one; hence the member address is taken here before stepping back.
      DDMLRec& e = ListEntry(&static_cast<const DDMLRec*>(l.record)->fig);
      MarkSig(e.fig, e.source, true, on);
      // Built after MarkSig, so the copied status already has the new highlight state.
      const DrcSigLineRec line{e.fig.status, e.fig.kind,
                               const_cast<SigStringData*>(static_cast<const SigStringData*>(e.source))};
      DDM_DrcNetCheck_SigTaperInuse(ctx, &line, on ? 1 : 0);
    } else if (l.kind == kFigKindLine || l.kind == kFigKindArcCw || l.kind == kFigKindArcCcw) {
      auto* rec = static_cast<QNFigRec*>(const_cast<void*>(l.record));
      if (rec->kind != l.kind) continue;  // an edge of a fill: its record is the fill's page
      MarkHeld(*rec, on);
      DDM_DrcNetCheck_FigTaperInuse(ctx, rec, on ? 1 : 0);
    }
  }
}

// The returned pointer is the result's own array, not a copy; it goes stale at the next pick or
// when the command finishes. Without a running check the list is empty.
NetCheckPadList NetCheckConnList() {
  const State* s = FUNC_FindRunState<State>(CMD_NetCheck);
  if (!s) return {0, nullptr};
  return {static_cast<int32_t>(s->result.pads.size()), s->result.pads.data()};
}

namespace {

// A short-lived pair of references made anew for each handler call; whatever must outlast a call
// belongs in State.
struct NetCheck {
  FigCmd& c;
  State& s;

  void Status(const char* utf8) { SHELL_Port().SetStatusText(plat::ToSjis(utf8).c_str()); }

  // The shown result taken down and the lists freed.
  void TakeDown(bool repaint) {
    // Read before the result is emptied, so that the view is repainted only if something was
    // highlighted.
    const bool shown = !s.result.pads.empty() || !s.result.lines.empty();
    NetCheck_Highlight(c.ctx, false, s.result);
    s.result = NetCheckResult{};
    s.design.Free();
    if (shown && repaint) FigRepaintView();
  }

  // Lets go of whatever start is held and does nothing harmful when none is. The in-use mark of a
  // signal selection is removed first, since that call still needs the selection object.
  void ReleaseStart() {
    if (s.sel) {
      DDM_SigSelDataInuse2(c.ctx, c.view, s.sel, 0, 0, 0);
      DDM_SelectObjFree(c.ctx, s.sel);
      s.sel = nullptr;
    }
    if (s.figure) s.figure->status &= ~kFigInUse;
    s.figure = nullptr, s.figurePage = nullptr;
    s.kind = StartKind::kNone;
  }

  void ShowPanel() { FigPanelShow(c.ctx, kNetCheckPanelNo); }

  void Start() {
    c.Push(DIN_REQ_POINT, PROMPT_FIGURE_CHECK, kStepPick);
    Status("チェックする図形を指定してください");
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, kPageCodeStrings, 0, 0, 0, nullptr, nullptr, 0);
    s.result = NetCheckResult{};
    SetTotal(0);
    ShowPanel();
    // Drops a part and pin left over from before this run, so that the first pick goes by the
    // cursor unless a pin is chosen anew.
    DDM_PanAssSetQnSymAdr(nullptr);
    DDM_PanAssSetQnPinName(nullptr);
    // Holds for the whole run; Finish sets it back to 0.
    ENV_SetDispLevelIgnoreMode(c.ctx, 2);
  }

  // No confirm request is pushed, so the pick request stays on top and the user can simply pick
  // again.
  void Refuse() {
    c.Beep(plat::MB_ICONASTERISK);
    ReleaseStart();
    FUNC_ResetZahyouModes();
  }

  // A catch may return an object without any data. Such an object is freed here and null returned,
  // so a non-null answer holds at least one element and belongs to the caller.
  SelectObj* Caught(SelectObj* sel) {
    if (sel && DDM_GetSelectGrpNum(c.ctx, sel) > 0 && DDM_GetSelectGrpDataNum(c.ctx, sel, 0) > 0) return sel;
    if (sel) DDM_SelectObjFree(c.ctx, sel);
    return nullptr;
  }

  // The first hit wins in the order line or arc, pin, VIA: where a figure line runs over a pin,
  // the line becomes the start.
  bool CatchFigure(FmtXY at) {
    DataPH* page = nullptr;
    if (QNFigRec* r = PdlCatchLine(c.ctx, 0, kPdlKindBoth, at, 0, &page)) {
      s.kind = StartKind::kFigLine, s.figure = r, s.figurePage = page;
    } else if (QNFigRec* pin = PdpPinSearchPoint(c.ctx, at.x, at.y, &page)) {
      s.kind = StartKind::kPin, s.figure = pin, s.figurePage = page;
    } else if (QNFigRec* via = PdvSearchAllLevels(c.ctx, at, &page)) {
      s.kind = StartKind::kFigVia, s.figure = via, s.figurePage = page;
    } else {
      return false;
    }
    return true;
  }

  // Turns the part and pin chosen in the panel into a start by looking up the pin's position and
  // then searching the pin record there. On false, the caller falls back to the cursor position.
  bool CatchAssignPin() {
    const char* pin = DDM_PanAssGetQnPinName();
    SymbolRec* part = DDM_PanAssGetQnSymAdr();
    if (!pin || !*pin || !part) return false;
    // One byte longer than the field and zero-filled, so the copy is terminated even if the name
    // fills the field completely.
    char assign[sizeof part->assignName + 1] = {};
    std::memcpy(assign, part->assignName, sizeof part->assignName);
    FmtXY point{};
    DataPH* partPage = nullptr;
    SymPinRec* rec = nullptr;
    // The choice serves one pick only. It is cleared before the lookup, so a failed lookup does
    // not repeat at the next pick.
    DDM_PanAssSetQnPinName(nullptr);
    if (!DDM_GetData_AssignPin(c.ctx, assign, pin, &point, &partPage, &rec)) return false;
    DataPH* page = nullptr;
    QNFigRec* found = PdpPinSearchPoint(c.ctx, point.x, point.y, &page);
    if (!found) return false;
    s.kind = StartKind::kPin, s.figure = found, s.figurePage = page;
    return true;
  }

  void Pick(DinRequest* req) {
    TakeDown(true);
    SetTotal(0);
    ShowPanel();
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    if (!CatchAssignPin()) {
      if (SelectObj* line = Caught(DDM_NetLineOrRatsCatch(c.ctx, s.cond, at.x, at.y, 0, 0))) {
        s.kind = StartKind::kSigLine, s.sel = line;
        DDM_SigSelDataInuse2(c.ctx, c.view, line, 1, 0, 0);
        // The copy outlives the selection: Confirmed frees sel before gathering, and StartOf and
        // StartBox then read the geometry from work.
        DDM_EdtChnSigLin(c.ctx, line, &s.work);
      } else if (SelectObj* via = Caught(DDM_SigDispViaCatch(c.ctx, s.cond, at.x, at.y))) {
        s.kind = StartKind::kSigVia, s.sel = via;
        DDM_SigSelDataInuse2(c.ctx, c.view, via, 1, 0, 0);
        DDM_EdtChnSigVia(c.ctx, via, &s.work);
      } else if (!CatchFigure(at)) {
        return Refuse();
      }
    }
    if (s.figure) {
      if (s.figure->status & kLocked) return Refuse();
      s.figure->status |= kFigInUse;
    }
    // A signal line gives its own level, a figure element the level in its page's key, and a
    // signal VIA 0.
    s.level = s.kind == StartKind::kSigLine ? DDM_GetSelLineLevel(c.ctx, s.sel, 0, 0)
              : s.figurePage                ? static_cast<int16_t>(dam_Get_key_of_DataPH(s.figurePage, 1))
                                            : 0;
    // Pads skip the level test; only a line or arc is refused when its level is not checked.
    const bool pad = s.kind == StartKind::kSigVia || s.kind == StartKind::kPin || s.kind == StartKind::kFigVia;
    if (!pad && !NetCheck_LevelChecked(c.ctx, s.level)) return Refuse();
    FUNC_ResetZahyouModes();
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm);
  }

  // Finds the start's index in the snapshot, which exists only once the gathering has filled it;
  // this is why it is passed as a callback instead of being computed beforehand.
  NetCheckStart StartOf() {
    NetCheckStart st;
    switch (s.kind) {
      case StartKind::kSigLine: {
        const QNFigRec& f = s.work.fig;
        st.index = NetCheck_FindLine(s.design, nullptr, s.level, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2);
        st.kind = NetCheckStart::kLine;
        break;
      }
      case StartKind::kSigVia: {
        for (size_t i = 0; i < s.design.world.pads.size(); ++i) {
          const NetCheckPad& p = s.design.world.pads[i];
          // Position alone could match another VIA at the same point, so the table number must
          // agree too; the first match in list order is taken.
          if (p.source == NetCheckPadSource::kSigVia && p.x == s.work.fig.p.pos.x && p.y == s.work.fig.p.pos.y &&
              p.record->tableNo == s.work.fig.tableNo) {
            st.index = static_cast<int32_t>(i);
            break;
          }
        }
        st.kind = NetCheckStart::kPad;
        break;
      }
      case StartKind::kFigLine:
        st.index = NetCheck_FindLine(s.design, s.figure, 0, 0, 0, 0, 0);
        st.kind = NetCheckStart::kLine;
        break;
      case StartKind::kPin:
      case StartKind::kFigVia:
        st.index = NetCheck_FindPad(s.design, s.figure);
        st.kind = NetCheckStart::kPad;
        break;
      case StartKind::kNone: break;
    }
    // A start not found in the snapshot becomes kNone, for which the trace returns an empty
    // result; Confirmed then shows nothing and the total stays 0.
    if (st.index < 0) st.kind = NetCheckStart::kNone;
    return st;
  }

  // The box the start lies in: a segment's ends or a pad's centre.
  NetCheckBox StartBox() const {
    const QNFigRec* f = s.kind == StartKind::kSigLine || s.kind == StartKind::kSigVia ? &s.work.fig : s.figure;
    if (!f) return NetCheck_PointReach(0, 0, 0, 0);
    if (s.kind == StartKind::kSigLine || s.kind == StartKind::kFigLine)
      return NetCheck_PointReach(f->u.ends.x1, f->u.ends.y1, f->u.ends.x2, f->u.ends.y2);
    // A pad passes its centre as both corners, and the reach adds 100000 on each side: a centre at
    // (5000, 2000) gives x from -95000 to 105000 and y from -98000 to 102000.
    return NetCheck_PointReach(f->p.pos.x, f->p.pos.y, f->p.pos.x, f->p.pos.y);
  }

  // Replaces the confirm request by a working one during the release of the selection, then closes
  // that as well, so the pick request is on top again when the gathering starts.
  StepNext Confirmed() {
    c.CloseTop();
    c.Push(DIN_REQ_NONE, PROMPT_WORKING, 0);
    const int cursor = MAIN_SetCursorKind(2);
    if (s.sel) {
      DDM_SigSelDataInuse2(c.ctx, c.view, s.sel, 0, 0, 0);
      DDM_SelectObjFree(c.ctx, s.sel);
      s.sel = nullptr;
    }
    c.CloseTop();
    s.result = NetCheck_Gather(c.ctx, &s.design, StartBox(), [this](const NetCheckDesign&) { return StartOf(); });
    MAIN_SetCursorKind(cursor);
    // The figure pointer has to last until here, because StartBox and StartOf read it during the
    // gathering.
    if (s.figure) s.figure->status &= ~kFigInUse;
    s.figure = nullptr;
    // Set when the pads or the lines reach their limit. The partial result is dropped before any
    // highlight is set, so there is nothing to take down, and the command ends.
    if (s.result.overflow) {
      plat::MessageBox(c.view, "ChainOverFlow", plat::ToSjis("ネットチェック"), plat::MB_OK);
      s.result = NetCheckResult{};
      s.design.Free();
      return StepNext::kEnd;
    }
    if (!s.result.pads.empty() || !s.result.lines.empty()) {
      const NetCheckSpan span = NetCheck_LengthAndBox(s.design.world, s.result);
      NetCheck_Highlight(c.ctx, true, s.result);
      // The area spans pad centres and segment end points; a result of one lone pad gives an area
      // of zero size.
      if (pin_net::Get(Panel(), &NetCheckPanelRec::autoScaleOff) == 0)
        ViewZoomToArea(span.minX, span.minY, span.maxX, span.maxY, kZoomMargin);
      FigRepaintView();
      // Each line is cut to whole units before it is added: one from (0, 0) to (3000, 4000) adds
      // 5000. Pads and fill outlines add nothing.
      SetTotal(span.length);
      ShowPanel();
    }
    Status("チェックする図形を指定してください");
    return StepNext::kStay;
  }

  // Closes both the confirm and the pick request and pushes a fresh pick request, whereas
  // Unconfirmed closes only the confirm request and returns to the old one.
  StepNext Declined() {
    c.CloseTop();
    c.CloseTop();
    c.Push(DIN_REQ_POINT, PROMPT_FIGURE_CHECK, kStepPick);
    ReleaseStart();
    return StepNext::kStay;
  }

  // A finish at the confirmation lets the start go and asks for a pick again.
  StepNext Unconfirmed() {
    c.CloseTop();
    ReleaseStart();
    Status("チェックする図形を指定してください");
    return StepNext::kStay;
  }

  // Works from either step: with no result shown or no start held, the matching part does nothing.
  // Clearing cond keeps a second call from deleting it twice.
  void Finish() {
    TakeDown(true);
    ReleaseStart();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    ENV_SetDispLevelIgnoreMode(c.ctx, 0);
  }
};

NetCheck Of(StepCmd& c) { return NetCheck{c, FUNC_RunState<State>(c.row)}; }

StepCommand NetCheckCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    Of(c).Start();
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { Of(c).Finish(); };
  d.steps = {
      {.step = kStepPick,
       .input = [](StepCmd& c, const StepAns& a) {
         Of(c).Pick(a.req);
         return StepNext::kStay;
       }},
      // The check runs on the left click; a terminate here does not end the command.
      {.step = kStepConfirm,
       .yes = [](StepCmd& c, const StepAns&) { return Of(c).Confirmed(); },
       .no = [](StepCmd& c, const StepAns&) { return Of(c).Declined(); },
       .finish = [](StepCmd& c, const StepAns&) { return Of(c).Unconfirmed(); },
       .back = StepEnd,
       .terminate = StepStay},
  };
  return d;
}

}  // namespace

int CMD_NetCheck(const FuncTblRec* row, int flag, DinRequest* req) {
  // Built at the first call and shared by all later ones. This works because the handlers capture
  // nothing and fetch their State through the command row each time.
  static const StepCommand cmd = NetCheckCommand();
  return StepCommandCall(row, flag, req, cmd);
}
