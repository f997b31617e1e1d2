// NOTES ON THE DESIGN
// (1) One body serves both commands: ALL copies every kind and selects by
//     box or polygon; by kind copies the kinds switched on in its panel and
//     adds single picks and chains. Each keeps its own state.
// (2) The panel is read at every call: the user may change it while the
//     command waits.
// (3) The copies keep the new-copy mark until the next answer, so a back
//     right after a copy can still take exactly them back.
// (4) The marks, copies and deletes by flag tell the members of each record
//     themselves (rot_copy_engine.cpp); a step ends as a run over the design
//     through the edit batch (DesignRunKind): the members' redraw request
//     and, where the view must show the design as it is, the whole view
//     drawn again.
// (5) Each copy pass records its way back in the run's edit batch and ends
//     it with a kept commit; "Y" to the take-back question is that batch's
//     take back, as is the removal of a pass that failed half way.
#include "editor/artwork/fan_copy_cmd.h"

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/design_run_kind.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/artwork/copy_cmd_steps.h"
#include "editor/artwork/copy_panel.h"
#include "editor/artwork/rot_copy_engine.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

enum Step { kStepSelect = 0, kStepChain = 1, kStepPolygon = 2, kStepCentre = 3, kStepTakeBack = 4 };

struct FanKind {
  int panel, templateId, panelType;
  bool byKind;
};
constexpr FanKind kAll{45, 249, kCopyPanelFanAll, false};
constexpr FanKind kByKind{46, 248, kCopyPanelKinds, true};

// What a run keeps between its steps (FUNC_RunState).
struct FanState {
  bool copied = false;
  EditBatch batch;  // the last copy pass, kept for its take back
  SelKindCounts counts{};
  int32_t pickCount = 0;
  PdlChainItem* picks = nullptr;
  FanState() = default;
  FanState(const FanState&) = delete;
  FanState& operator=(const FanState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick list back here.
  ~FanState() { PdlChainFree(picks); }
};

struct Fan {
  const FuncTblRec* row;
  const FanKind& kind;
  FanState& s;
  DDMContext* ctx;
  plat::Hwnd view = SHELL_Port().ViewWindow();
  PanelRecord* record = PANEL_Record(MAIN_GetState(), kind.panel);
  plat::Hwnd window = PANEL_Window(MAIN_GetState(), kind.panel);
  CopyPanelValues v = CopyPanelRead(kind.templateId, record);

  CmdRequests Req() { return CmdRequests{row, CmdOpenRequests(row)}; }
  // A step ends (note 4): the members asked to redraw, the whole view drawn
  // again when asked.
  void StepEnd(bool repaint = false) { DesignRun_End(ctx, repaint ? view : nullptr, true); }
  void Panel(int on) { CopyPanelEnable(kind.panelType, window, record, on); }
  bool Locks() { return ENV_GetLockCopyON(ctx) != 0; }
  SelKindFilter Filter() {
    SelKindFilter f{};
    for (int k = 0; k < kSelKinds; ++k) f.kinds[k] = v.kinds[k];
    f.addSelect = v.add;
    f.method = v.mode;
    return f;
  }

  void FreePicks() {
    PdlChainFree(s.picks);
    s.pickCount = 0;
  }
  int End() {
    FreePicks();
    CopyPanelClose(ctx, view, kind.panelType, window, record);
    Req().End();
    StepEnd(true);  // the sources' marks went by painting them alone
    return 0;
  }
  // The copy before is kept: its marks go, the selection starts anew.
  void Forget() {
    CopySelReset(ctx, view, s.counts);
    CopyMarkClearAll(2);
    s.copied = false;
  }

  void PushFirst() {
    if (v.mode == kSelBox)
      Req().Push(DIN_REQ_BOX, PROMPT_FAN_COPY_SOURCE, kStepSelect);
    else if (v.mode != kSelChain || v.kinds[kSelLine])
      Req().Push(DIN_REQ_POINT, PROMPT_FAN_COPY_SOURCE, kStepSelect);
  }
  void PushCentre() { Req().Push(DIN_REQ_POINT, PROMPT_CENTRE, kStepCentre); }

  // Something was marked: held and shown, and the centre asked unless the
  // user adds more.
  void Selected() {
    CopyMarkSetAll(ctx, view, 2);
    Panel(0);
    StepEnd();
    if (!v.add && SelCountsSum(s.counts)) PushCentre();
  }

  // Once the run has begun.
  int Start() {
    CopyPanelOpen(kind.panel, kind.panelType, window, record, kind.byKind);
    PushFirst();
    return 0;
  }

  bool Select(DinRequest* req, int step) {
    int x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    const bool locks = Locks();
    const SelKindFilter f = Filter();
    SelKindCounts call{};
    switch (v.mode) {
      case kSelSingle:
        DIN_DropLastItem(req);
        return (locks ? SelPointMark : SelPointMarkAll)(ctx, view, x, y, f, call, s.counts) != 0;
      case kSelBox: {
        int x2 = 0, y2 = 0;
        DIN_GetItemPoint(req, 2, &x2, &y2);
        DIN_DropLastItem(req);
        DIN_DropLastItem(req);
        return (locks ? SelBoxMark : SelBoxMarkAll)(ctx, view, x, y, x2, y2, f, call, s.counts) != 0;
      }
      case kSelChain: {
        DIN_DropLastItem(req);
        if (step == kStepSelect) FreePicks();
        const int ok = (locks ? SelChainMark : SelChainMarkAll)(ctx, view, x, y, kCopySelMark, s.pickCount,
                                                                 s.picks, call, s.counts);
        if (!ok) return false;
        if (step == kStepSelect) {
          const FmtXY at{x, y};
          const QNFigRec* first = s.picks ? PdlFoundRecord(s.picks[0].at) : nullptr;
          Req().Push(DIN_REQ_POINT, PROMPT_FAN_COPY_SOURCE, kStepChain, 0, first ? PdlMakeLayerChangeRubber(*first) : nullptr,
                     &at);
          return false;
        }
        Req().CloseDownToFirst();
        return true;
      }
      default: {
        CmdRequests r = Req();
        if (CopyPolyInput(r, req, step, kStepSelect, kStepPolygon, PROMPT_FAN_COPY_SOURCE)) Panel(0);
        return false;
      }
    }
  }

  void Copy(DinRequest* req) {
    FmtXY c{};
    DIN_GetItemSnapPoint(req, 1, &c.x, &c.y);
    DIN_DropLastItem(req);
    if (v.angle == 0) {
      CopyMessage(view, EDT_LoadString(EDS_COPY_NO_ANGLE));
      return;
    }
    const int32_t* k = v.kinds;
    s.batch = EditBatch();
    CopyRecordTakeBack(s.batch, view);
    if (RotCopyAll(ctx, view, k[kSelVia], k[kSelLine], k[kSelText], k[kSelPlane], k[kSelPart], c.x, c.y, v.angle,
                   v.count) != 0) {
      CopyAreaMessage(view);
      s.batch.TakeBack(ctx);
      CopyMarkClearAll(2);
      CopyMarkSetAll(ctx, view, 2);
      StepEnd();
      return;
    }
    s.batch.CommitKept(ctx);
    s.copied = true;
    Req().CloseDownToFirst();
    Panel(1);
    // The copies and their sources were painted alone, over what the design
    // draws on them: the view is drawn again so it shows the design as it is.
    StepEnd(true);
  }

  int Input(DinRequest* req, int step) {
    if (step == kStepCentre) {
      Copy(req);
      return 0;
    }
    if (step > kStepPolygon) return 0;
    if (s.copied) Forget();
    if (Select(req, step)) Selected();
    return 0;
  }

  int Finish(int step) {
    if (FUNC_ResetZahyouModes()) return 0;
    if (s.copied) Forget();
    if (step == kStepCentre) {
      CopySelReset(ctx, view, s.counts);
      Req().CloseDownToFirst();
      return End();
    }
    if (step == kStepPolygon && DIN_TopRequest()->rubber && DIN_TopRequest()->rubber->stepCount >= 3) {
      const int32_t* k = v.kinds;
      const int hit = CopyPolyFinish([&](RubberList** list) {
        return (Locks() ? CopyPolySelect : CopyPolySelectAny)(ctx, list, 0, k[kSelVia], k[kSelLine], k[kSelText],
                                                              k[kSelPlane], k[kSelPart], s.counts);
      });
      Req().CloseDownToFirst();
      if (hit) Selected();
      return 0;
    }
    Req().CloseDownToFirst();
    if (v.add && SelCountsSum(s.counts)) {
      PushCentre();
      return 0;
    }
    return End();
  }

  int Back(DinRequest* req, int step) {
    if (FUNC_ResetZahyouModes()) return 0;
    switch (step) {
      case kStepSelect: {
        CmdRequests r = Req();
        if (CopyBackAtSelect(r, req, v.mode == kSelBox, s.copied, kStepTakeBack)) {
          if (DIN_TopRequest()->step == kStepTakeBack) Panel(0);
        } else {
          Req().CloseDownToFirst();
          if (!SelCountsSum(s.counts)) return End();
          CopySelReset(ctx, view, s.counts);
          Panel(1);
        }
        break;
      }
      case kStepChain:
        FreePicks();
        Req().CloseDownToFirst();
        break;
      case kStepPolygon: {
        CmdRequests r = Req();
        if (CopyPolyBack(r, req) && !SelCountsSum(s.counts)) Panel(1);
        break;
      }
      case kStepCentre:
        Req().CloseDownToFirst();
        CopySelReset(ctx, view, s.counts);
        Panel(1);
        break;
      default: break;
    }
    StepEnd();
    return 0;
  }

  int TakeBack(bool yes) {
    if (!yes) {
      CopyMarkClearAll(2);
      return End();
    }
    s.batch.TakeBack(ctx);
    CopyMarkClearAll(2);
    Req().CloseDownToFirst();
    CopyMarkSetAll(ctx, view, 2);
    PushCentre();
    StepEnd();
    return 0;
  }

  int Terminate() {
    FUNC_ResetZahyouModes();
    if (s.copied) Forget();
    CopySelReset(ctx, view, s.counts);
    return End();
  }

  StepRunAnswers Answers() {
    StepRunAnswers a = CopyRunAnswers(*this);
    a.click = [this](int step, bool yes) {
      if (step == kStepTakeBack) TakeBack(yes);
    };
    a.panel = [this](int) {
      FreePicks();
      Req().CloseDownToFirst();
      Req().CloseTop();
      PushFirst();
    };
    return a;
  }
};

StepCommand FanCopy(const FanKind& kind) {
  return StepRunCommand(
      {kStepSelect, kStepChain, kStepPolygon, kStepCentre, kStepTakeBack},
      [](StepCmd&, int step) { return step == kStepSelect || step == kStepCentre; },
      [&kind](StepCmd& c) { Fan{c.row, kind, FUNC_RunState<FanState>(c.row), c.ctx}.Start(); },
      [&kind](StepCmd& c, DinRequest*, const std::function<void(const StepRunAnswers&)>& use) {
        Fan f{c.row, kind, FUNC_RunState<FanState>(c.row), c.ctx};
        use(f.Answers());
      });
}

template <const FanKind& kind>
int RunFan(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = FanCopy(kind);
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

int CMD_FanCopyAll(const FuncTblRec* row, int flag, DinRequest* req) { return RunFan<kAll>(row, flag, req); }
int CMD_FanCopyByKind(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunFan<kByKind>(row, flag, req);
}
