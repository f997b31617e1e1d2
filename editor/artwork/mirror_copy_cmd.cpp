// NOTES ON THE DESIGN
// (1) Every pick, box or polygon that marks anything is one group, its
//     number in the work words of what it marked; back takes the last group
//     back. The group number starts at 1 at every start of the command and
//     again after every copy: 1 means nothing is selected.
// (2) A "no" to the take-back keeps the copies for good: their new-copy
//     marks go at once, so that a later take-back deletes only its own copy.
// (3) The marks, copies and deletes by flag tell the members of each record
//     themselves (mirror_copy.cpp, rot_copy_engine.cpp); a step ends as a run
//     over the design through the edit batch (DesignRunKind): the members'
//     redraw request and, after a group is taken back, the whole view drawn
//     again.
// (4) Each copy records its way back in the run's edit batch and ends it
//     with a kept commit; "Y" to the take-back question is that batch's take
//     back, as is the removal of a copy that failed half way.
#include "editor/artwork/mirror_copy_cmd.h"

#include "core/editops/design_run_kind.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/artwork/copy_cmd_steps.h"
#include "editor/artwork/copy_panel.h"
#include "editor/artwork/mirror_copy.h"
#include "editor/artwork/rot_copy_engine.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_command.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

enum Step { kStepSelect = 0, kStepPolygon = 2, kStepAxis1 = 3, kStepTakeBack = 4, kStepAxis2 = 5, kStepConfirm = 6 };
constexpr int kPanel = 90, kTemplate = 390;

// What a run keeps between its steps (FUNC_RunState).
struct MirState {
  int32_t group = 1;
  bool copied = false;
  EditBatch batch;  // the last copy, kept for its take back
  FmtXY first{};
  MirAxis axis{};
};

struct Mirror {
  const FuncTblRec* row;
  MirState& s;
  DDMContext* ctx;
  plat::Hwnd view = SHELL_Port().ViewWindow();
  PanelRecord* record = PANEL_Record(MAIN_GetState(), kPanel);
  plat::Hwnd window = PANEL_Window(MAIN_GetState(), kPanel);
  CopyPanelValues v = CopyPanelRead(kTemplate, record);

  CmdRequests Req() { return CmdRequests{row, CmdOpenRequests(row)}; }
  // A step ends (note 3): the members asked to redraw, the whole view drawn
  // again when asked.
  void StepEnd(bool repaint = false) { DesignRun_End(ctx, repaint ? view : nullptr, true); }
  void Panel(int on) { CopyPanelEnable(kCopyPanelKinds, window, record, on); }
  int On(int kind) const { return v.kinds[kind]; }

  int End() {
    CopyPanelClose(ctx, view, kCopyPanelKinds, window, record);
    Req().End();
    StepEnd();
    return 0;
  }
  // Releases and clears the selection and both marks.
  void ClearAll() {
    CopyMarkSetAll(ctx, view, 1);
    CopyMarkClearAll(1);
    CopyMarkClearAll(2);
  }
  void PushSelect() {
    Req().Push(v.mode == kSelBox ? DIN_REQ_BOX : DIN_REQ_POINT, PROMPT_MIRROR_SOURCE, kStepSelect);
  }
  void PushAxis1() { Req().Push(DIN_REQ_POINT, PROMPT_CENTRE, kStepAxis1); }

  // A group was marked: numbered, held and shown.
  void Grouped() {
    ++s.group;
    CopyMarkSetAll(ctx, view, 2);
    StepEnd();
  }
  void TakeGroupBack() {
    if (s.group <= 1) return;
    const int32_t g = s.group - 1;
    MirUnselectGroupText(g);
    MirUnselectGroupLine(ctx, g);
    MirUnselectGroupPlane(g);
    MirUnselectGroupVia(g);
    s.group = g;
    StepEnd(true);
  }

  // Once the run has begun.
  int Start() {
    CopyPanelOpen(kPanel, kCopyPanelKinds, window, record, true);
    PushSelect();
    return 0;
  }

  // Selection input; true when a group was marked.
  bool Select(DinRequest* req, int step) {
    int x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    if (v.mode == kSelPolygon) {
      CmdRequests r = Req();
      if (CopyPolyInput(r, req, step, kStepSelect, kStepPolygon, PROMPT_MIRROR_SOURCE)) Panel(0);
      return false;
    }
    if (v.mode != kSelBox) {
      DIN_DropLastItem(req);
      return MirSelPoint(ctx, x, y, On(kSelVia), On(kSelLine), On(kSelText), On(kSelPlane), s.group) != 0;
    }
    int x2 = 0, y2 = 0;
    DIN_GetItemPoint(req, 2, &x2, &y2);
    DIN_DropLastItem(req);
    DIN_DropLastItem(req);
    int32_t n = 0;
    if (On(kSelVia)) n += MirSelBoxVia(ctx, x, y, x2, y2, kCopySelMark, s.group);
    if (On(kSelLine)) n += MirSelBoxLine(ctx, x, y, x2, y2, kCopySelMark, s.group);
    if (On(kSelText)) n += MirSelBoxText(x, y, x2, y2, kCopySelMark, s.group);
    if (On(kSelPlane)) n += MirSelBoxPlane(x, y, x2, y2, kCopySelMark, s.group);
    return n > 0;
  }

  int Input(DinRequest* req, int step) {
    FmtXY p{};
    switch (step) {
      case kStepSelect:
      case kStepPolygon:
        if (s.copied && step == kStepSelect) {
          ClearAll();
          s.copied = false;
        }
        if (!Select(req, step)) return 0;
        Grouped();
        if (!v.add) {
          PushAxis1();
          Panel(0);
        }
        return 0;
      case kStepAxis1:
        DIN_GetItemSnapPoint(req, 1, &p.x, &p.y);
        DIN_DropLastItem(req);
        s.first = p;
        Req().Push(DIN_REQ_POINT, PROMPT_SECOND_POINT, kStepAxis2, 0, SelPolyPointAdd(nullptr, p.x, p.y), &p);
        return 0;
      case kStepAxis2: {
        DIN_GetItemSnapPoint(req, 1, &p.x, &p.y);
        DIN_DropLastItem(req);
        s.axis = MirAxisFromLine(s.first.x, s.first.y, p.x, p.y);
        const FmtXY end = s.axis.vertical ? FmtXY{s.first.x, p.y} : FmtXY{p.x, s.first.y};
        RubberList* line = SelPolyPointAdd(nullptr, s.first.x, s.first.y);
        if (RubberList* fixed = line ? CopyPolyPointAppend(line, end.x, end.y) : nullptr) line = fixed;
        Req().Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm, 0, line, &s.first);
        return 0;
      }
      default: return 0;
    }
  }

  int Confirm(bool yes) {
    if (!yes) {
      Req().CloseTop();
      Req().CloseTop();
      return 0;
    }
    s.batch = EditBatch();
    CopyRecordTakeBack(s.batch, view);
    const bool ok =
        MirCopyAll(ctx, view, On(kSelVia), On(kSelLine), On(kSelText), On(kSelPlane), s.axis) == 0;
    if (!ok) {
      CopyAreaMessage(view);
      Req().CloseDownToFirst();
      s.batch.TakeBack(ctx);
      ClearAll();
      return End();
    }
    s.batch.CommitKept(ctx);
    s.copied = true;
    Req().CloseDownToFirst();
    Req().CloseTop();
    CopyMarkSetAll(ctx, view, 1);
    CopyMarkClearAll(1);
    s.group = 1;
    Panel(1);
    PushSelect();
    StepEnd();
    return 0;
  }

  int TakeBack(bool yes) {
    if (yes) s.batch.TakeBack(ctx);
    CopyMarkClearAll(2);
    Panel(1);
    Req().CloseDownToFirst();
    StepEnd();
    return 0;
  }

  int Back(DinRequest* req, int step) {
    if (FUNC_ResetZahyouModes()) return 0;
    switch (step) {
      case kStepSelect: {
        CmdRequests r = Req();
        if (CopyBackAtSelect(r, req, v.mode == kSelBox, s.copied, kStepTakeBack)) {
          if (DIN_TopRequest()->step == kStepTakeBack) Panel(0);
        } else if (s.group <= 1) {
          return End();
        } else {
          TakeGroupBack();
          Panel(1);
        }
        return 0;
      }
      case kStepPolygon: {
        CmdRequests r = Req();
        if (CopyPolyBack(r, req)) Panel(1);
        return 0;
      }
      case kStepAxis1:
        TakeGroupBack();
        Req().CloseTop();
        Panel(1);
        return 0;
      case kStepAxis2: Req().CloseTop(); return 0;
      default: return 0;
    }
  }

  int Finish(int step) {
    if (FUNC_ResetZahyouModes()) return 0;
    if (s.copied) {
      ClearAll();
      s.copied = false;
    }
    if (step == kStepPolygon && DIN_TopRequest()->rubber && DIN_TopRequest()->rubber->stepCount >= 3) {
      const int hit = CopyPolyFinish([&](RubberList** list) {
        return MirPolySelect(ctx, list, On(kSelVia), On(kSelLine), On(kSelText), On(kSelPlane), s.group);
      });
      Req().CloseDownToFirst();
      Panel(1);
      if (hit) {
        Grouped();
        if (!v.add) {
          PushAxis1();
          Panel(0);
        }
      }
      return 0;
    }
    if (step == kStepAxis1) {
      CopyMarkSetAll(ctx, view, 1);
      CopyMarkClearAll(1);
      return End();
    }
    Req().CloseDownToFirst();
    if (s.group > 1 && v.add) {
      PushAxis1();
      Panel(0);
      return 0;
    }
    return End();
  }

  int Terminate() {
    FUNC_ResetZahyouModes();
    ClearAll();
    s.copied = false;
    return End();
  }

  StepRunAnswers Answers() {
    StepRunAnswers a = CopyRunAnswers(*this);
    a.click = [this](int step, bool yes) {
      if (step == kStepConfirm) Confirm(yes);
      if (step == kStepTakeBack) TakeBack(yes);
    };
    a.panel = [this](int) {
      Req().CloseDownToFirst();
      Req().CloseTop();
      PushSelect();
    };
    return a;
  }
};

}  // namespace

int CMD_MirrorCopy(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = StepRunCommand(
      {kStepSelect, kStepPolygon, kStepAxis1, kStepTakeBack, kStepAxis2, kStepConfirm},
      [](StepCmd&, int step) { return step == kStepSelect || step == kStepAxis1; },
      [](StepCmd& c) { Mirror{c.row, FUNC_RunState<MirState>(c.row), c.ctx}.Start(); },
      [](StepCmd& c, DinRequest*, const std::function<void(const StepRunAnswers&)>& use) {
        Mirror m{c.row, FUNC_RunState<MirState>(c.row), c.ctx};
        use(m.Answers());
      });
  return StepCommandCall(row, flag, req, d);
}
