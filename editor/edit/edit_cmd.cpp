// The copy, move and delete commands.
//
// NOTES ON THE DESIGN
// (1) One body serves the three operations: they share the selection stage,
//     the finish and back answers and the take-back, and differ where the
//     operation is asked for (base and destination points, or a
//     confirmation) and what it does. Each operation keeps its own state.
// (2) The command counts the requests it pushed (its depth); "down to the
//     first selection request" closes while the depth is above 1.
// (3) The selection marks, moves, copies and deletes by flag over the whole
//     design, and those calls tell the members of each record themselves
//     (edit/sel_mark.cpp, edit/sel_apply.cpp); a step ends as a run over the
//     design through the edit batch (DesignRunKind): the members' redraw
//     request and, where records moved or came back, the whole view drawn
//     again.
// (4) Each copy, move or delete records its way back in the run's edit batch
//     and ends it with a kept commit; "Y" to the take-back question is that
//     batch's take back.
#include "editor/edit/edit_cmd.h"

#include <cstring>
#include <functional>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/design_run_kind.h"
#include "core/tables/level_table.h"
#include "editor/common/cmd_requests.h"
#include "editor/common/step_command.h"
#include "editor/edit/edit_commands.h"
#include "editor/edit/edit_panels.h"
#include "editor/common/edit_strings.h"
#include "editor/edit/sel_apply.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"

namespace {

enum Op { kCopy, kMove, kDelete, kOps };
enum Step { kStepSelect = 0, kStepChain = 1, kStepPolygon = 2, kStepPoints = 3, kStepConfirm = 4, kStepTakeBack = 5 };


// What a run keeps between its steps: its run's (FUNC_RunState).
struct EditState {
  SelKindCounts counts{};
  int promptNo = 0;
  bool done = false;
  bool baseTaken = false;
  FmtXY base{};
  int32_t pickCount = 0;
  PdlChainItem* picks = nullptr;
  // The last copy, move or delete, kept for its take back.
  EditBatch batch;
  EditState() = default;
  EditState(const EditState&) = delete;
  EditState& operator=(const EditState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick list back here.
  ~EditState() { PdlChainFree(picks); }
};

struct Run {
  const FuncTblRec* row;
  Op op;
  EditState& s;
  DDMContext* ctx;
  plat::Hwnd view;
  SelKindFilter rec{};
  int16_t level = 0;

  DinRequest* Top() { return DIN_TopRequest(); }

  CmdRequests Req() { return CmdRequests{row, CmdOpenRequests(row)}; }
  bool Push(int type, int prompt, int step, int angleLock, RubberList* rubber = nullptr, const FmtXY* at = nullptr) {
    return Req().Push(type, prompt, step, angleLock, rubber, at);
  }
  void CloseTop() { Req().CloseTop(); }
  void CloseDownToFirst() { Req().CloseDownToFirst(); }
  // Ends the command after closing its requests.
  int End() {
    PdlChainFree(s.picks);
    s.pickCount = 0;
    Req().End();
    return 0;
  }
  int CloseAndEnd() {
    EditPanelClose(ctx, view, rec);
    return End();
  }

  bool LocksRespected() { return op != kCopy || ENV_GetLockCopyON(ctx) != 0; }

  // A step ends as a run over the design (note 3): the members' redraw
  // request, and with 'repaint' the whole view drawn again.
  void RedrawNotice(bool repaint = false) { StepEnd(true, repaint); }
  // The whole view drawn again, the members not asked to redraw.
  void RepaintView() { StepEnd(false, true); }
  void StepEnd(bool redraw, bool repaint) {
    EditBatch batch(repaint ? view : nullptr);
    batch.Kind<DesignRunKind>().Ran(redraw);
    if (repaint) batch.RepaintWhole();
    batch.Commit(ctx);
  }

  void PushFirst() {
    switch (rec.method) {
      case kSelBox: Push(DIN_REQ_BOX, s.promptNo, kStepSelect, 0); break;
      case kSelChain:
        if (rec.kinds[kSelLine]) Push(DIN_REQ_POINT, s.promptNo, kStepSelect, 0);
        break;
      default: Push(DIN_REQ_POINT, s.promptNo, kStepSelect, op == kMove && rec.method == kSelSingle); break;
    }
  }

  // The operation's request after a selection: base point or confirmation.
  void PushOperation() {
    if (op == kDelete)
      Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm, 0);
    else
      Push(DIN_REQ_POINT, op == kCopy ? PROMPT_COPY_SOURCE : PROMPT_MOVE_SOURCE, kStepPoints, 1);
  }

  void PushTakeBack() {
    Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepTakeBack, 0);
    s.done = false;
    EditPanelEnable(rec, 0);
  }

  void ShowMessage(int textId, int captionId, plat::Hwnd owner) {
    VIEW_MessageBox(owner, EDIT_LoadString(textId), EDIT_LoadString(captionId), plat::MB_OK);
  }

  // A selection step marked something: show it and go on.
  void Selected() {
    SelMarkSetAll(ctx, view, 2);
    EditPanelEnable(rec, 0);
    if (!rec.addSelect) PushOperation();
    RedrawNotice();
  }

  // Selection input at steps 0-2; true when something was marked.
  bool SelectInput(DinRequest* req, int step) {
    int32_t x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    const bool locks = LocksRespected();
    SelKindCounts call{};
    switch (rec.method) {
      case kSelSingle: {
        DIN_DropLastItem(req);
        const int hit = locks ? SelPointMark(ctx, view, x, y, rec, call, s.counts)
                              : SelPointMarkAll(ctx, view, x, y, rec, call, s.counts);
        RedrawNotice();
        return hit != 0;
      }
      case kSelBox: {
        int32_t x2 = 0, y2 = 0;
        DIN_GetItemPoint(req, 2, &x2, &y2);
        DIN_DropLastItem(req);
        DIN_DropLastItem(req);
        return (locks ? SelBoxMark(ctx, view, x, y, x2, y2, rec, call, s.counts)
                      : SelBoxMarkAll(ctx, view, x, y, x2, y2, rec, call, s.counts)) != 0;
      }
      case kSelChain: {
        DIN_DropLastItem(req);
        if (step == kStepSelect) {
          PdlChainFree(s.picks);
          s.pickCount = 0;
        }
        const int ok = locks ? SelChainMark(ctx, view, x, y, kSelMark, s.pickCount, s.picks, call, s.counts)
                             : SelChainMarkAll(ctx, view, x, y, kSelMark, s.pickCount, s.picks, call, s.counts);
        if (!ok) return false;
        if (step == kStepSelect) {
          const FmtXY at{x, y};
          const QNFigRec* first = s.picks ? PdlFoundRecord(s.picks[0].at) : nullptr;
          Push(DIN_REQ_POINT, s.promptNo, kStepChain, 0, first ? PdlMakeLayerChangeRubber(*first) : nullptr, &at);
          return false;
        }
        CloseDownToFirst();
        return true;
      }
      default: {  // polygon: evaluated at finish
        DIN_DropLastItem(req);
        if (step == kStepSelect) {
          const FmtXY at{x, y};
          if (RubberList* poly = SelPolyPointAdd(nullptr, x, y)) Push(DIN_REQ_POINT, s.promptNo, kStepPolygon, 0, poly, &at);
        } else if (step == kStepPolygon) {
          DIN_LockStack();
          // A list that cannot grow stays the request's, without the point.
          if (RubberList* grown = SelPolyPointAdd(req->rubber, x, y)) req->rubber = grown;
          DIN_UnlockStack();
        }
        return false;
      }
    }
  }

  void ClearDone() {
    s.done = false;
    if (op == kDelete) {
      PdlClearWorkByFlag(kSelMark, 0);
      SelClear(ctx, view, s.counts);
    } else {
      SelMarkBitsClear(ctx, view, 2);
      if (op == kMove) SelClear(ctx, view, s.counts);
    }
  }

  void Destination(DinRequest* req) {
    int32_t x = 0, y = 0;
    DIN_GetItemSnapPoint(req, 1, &x, &y);
    DIN_DropLastItem(req);
    const int32_t dx = x - s.base.x, dy = y - s.base.y;
    s.baseTaken = false;
    const int32_t count = EditRepeatCount(rec);
    if (!SelAreaCheck(ctx, dx, dy, rec, count)) {
      const char *text, *caption;
      EditAreaMessage(rec.editType, &text, &caption);
      VIEW_MessageBox(rec.panelWindow, text, caption, plat::MB_OK);
      s.baseTaken = true;  // the destination request stays
      return;
    }
    if (op == kCopy) {
      s.batch = EditBatch();
      const int32_t lines = SelCopyMarked(ctx, view, dx, dy, count, rec, level, s.batch);
      s.batch.CommitKept(ctx);
      if (lines != s.counts.count[kSelLine]) ShowMessage(EDS_EDIT_COPY_COUNT_ERROR, EDS_EDIT_CAPTION_LINE_COPY, view);
      CloseTop();
      DIN_LockStack();
      RubberListFree(nullptr, Top()->rubber, "EditCommand");
      Top()->rubber = nullptr;
      DIN_UnlockStack();
      s.done = true;
      return;
    }
    if (PdpSymMarkedHasNet(ctx, kSelMark)) {
      ShowMessage(EDS_EDIT_MOVE_PART_NET, EDS_EDIT_CAPTION_EDIT_MOVE, view);
      CloseDownToFirst();
      EditPanelEnable(rec, 1);
      SelClear(ctx, view, s.counts);
      return;
    }
    s.batch = EditBatch();
    SelMoveMarked(ctx, view, dx, dy, rec, level, s.batch);
    s.batch.CommitKept(ctx);
    RedrawNotice(true);
    s.done = true;
    CloseTop();
  }

  int Input(DinRequest* req, int step) {
    if (step == kStepPoints) {
      if (op == kCopy && s.done) ClearDone();
      if (!s.baseTaken) {
        DIN_GetItemSnapPoint(req, 1, &s.base.x, &s.base.y);
        DIN_DropLastItem(req);
        Push(DIN_REQ_POINT, op == kCopy ? PROMPT_COPY_TARGET : PROMPT_MOVE_TO, kStepPoints, 1,
             EditMoveRubberMake(s.base, {}, 1));
        s.baseTaken = true;
      } else {
        Destination(req);
      }
      return 0;
    }
    if (step > kStepPolygon) return 0;
    if (s.done) ClearDone();
    if (SelectInput(req, step)) Selected();
    return 0;
  }

  int Finish(int step) {
    if (FUNC_ResetZahyouModes()) return 0;
    if (s.done) {
      s.done = false;
      SelClear(ctx, view, s.counts);
      RedrawNotice();
      SelMarkBitsClear(ctx, view, 2);
      CloseDownToFirst();
      EditPanelEnable(rec, 1);
      return 0;
    }
    if (step == kStepPoints) {
      if (s.baseTaken) {
        CloseTop();
        s.baseTaken = false;
        if (op == kMove) return 0;
      }
      SelClear(ctx, view, s.counts);
      CloseDownToFirst();
      if (op == kMove) {
        EditPanelEnable(rec, 1);
        RepaintView();
        return 0;
      }
      EditPanelClose(ctx, view, rec);
      End();
      // The copies and the let-go sources were painted alone: the view is
      // drawn again so it shows the design without the selection's marks.
      RedrawNotice(true);
      return 0;
    }
    if (step == kStepPolygon && Top()->rubber && Top()->rubber->stepCount >= 3) {
      RubberList* poly = Top()->rubber;
      const int hit = LocksRespected() ? SelPolygonMark(ctx, view, &poly, 0, rec, s.counts)
                                       : SelPolygonMarkAll(ctx, view, &poly, 0, rec, s.counts);
      DIN_LockStack();
      Top()->rubber = poly;
      DIN_UnlockStack();
      if (hit) {
        SelMarkSetAll(ctx, view, 2);
        EditPanelEnable(rec, 0);
        RedrawNotice();
        if (!rec.addSelect) {
          CloseDownToFirst();
          PushOperation();
          return 0;
        }
      }
      CloseDownToFirst();
      return 0;
    }
    CloseDownToFirst();
    if (rec.addSelect && SelCountsSum(s.counts)) {
      PushOperation();
      return 0;
    }
    return CloseAndEnd();
  }

  int Back(DinRequest* req, int step) {
    if (FUNC_ResetZahyouModes()) return 0;
    switch (step) {
      case kStepSelect:
        if (rec.method == kSelBox && DIN_GetItemCount(req) > 0) {
          DIN_DropLastItem(req);
        } else if (s.done) {
          PushTakeBack();
        } else {
          CloseDownToFirst();
          if (SelCountsSum(s.counts)) {
            EditPanelEnable(rec, 1);
            SelClear(ctx, view, s.counts);
          } else {
            return CloseAndEnd();
          }
        }
        break;
      case kStepChain: CloseDownToFirst(); break;
      case kStepPolygon:
        if (req->rubber && req->rubber->stepCount >= 3) {
          DIN_LockStack();
          if (RubberList* shrunk = SelPolyClose(req->rubber)) req->rubber = shrunk;
          DIN_UnlockStack();
        } else {
          CloseDownToFirst();
        }
        break;
      case kStepPoints:
        if (s.baseTaken) {
          CloseTop();
          s.baseTaken = false;
        } else if (s.done) {
          PushTakeBack();
        } else {
          CloseDownToFirst();
          SelClear(ctx, view, s.counts);
          EditPanelEnable(rec, 1);
          if (op == kMove) RepaintView();
        }
        break;
      default: break;
    }
    RedrawNotice();
    return 0;
  }

  int TakeBack(bool yes) {
    const int basePrompt = op == kCopy ? PROMPT_COPY_SOURCE : PROMPT_MOVE_SOURCE;
    if (op == kDelete) {
      if (yes) {
        s.batch.TakeBack(ctx);
        SelClear(ctx, view, s.counts);
        EditPanelEnable(rec, 1);
        CloseDownToFirst();
        // Records stored again: the members redraw on the closing update.
        RedrawNotice();
        return 0;
      }
      CloseDownToFirst();
      EditPanelClose(ctx, view, rec);
      End();
      RedrawNotice();
      return 0;
    }
    if (yes) {
      s.batch.TakeBack(ctx);
      SelMarkBitsClear(ctx, view, 2);
      CloseDownToFirst();
      SelMarkSetAll(ctx, view, 2);
      Push(DIN_REQ_POINT, basePrompt, kStepPoints, 1);
      RedrawNotice(op == kMove);
      return 0;
    }
    if (op == kCopy) {
      SelMarkBitsClear(ctx, view, 2);
      EditPanelClose(ctx, view, rec);
      return End();
    }
    CloseDownToFirst();
    if (!SelCountsSum(s.counts)) return CloseAndEnd();
    EditPanelEnable(rec, 1);
    s.done = false;
    SelMarkBitsClear(ctx, view, 2);
    SelClear(ctx, view, s.counts);
    RedrawNotice(true);
    return 0;
  }

  int Confirm(bool yes) {
    if (yes) {
      if (PdpSymMarkedHasNet(ctx, kSelMark)) {
        ShowMessage(EDS_EDIT_DELETE_PART_NET, EDS_EDIT_CAPTION_EDIT_DELETE, view);
        CloseDownToFirst();
        EditPanelEnable(rec, 1);
        SelClear(ctx, view, s.counts);
      } else {
        SelMarkSetAll(ctx, view, 3);
        s.batch = EditBatch();
        SelDeleteMarked(ctx, view, s.batch);
        s.batch.CommitKept(ctx);
        s.done = true;
        EditPanelEnable(rec, 1);
        CloseDownToFirst();
      }
      RedrawNotice();
      return 0;
    }
    CloseDownToFirst();
    if (!SelCountsSum(s.counts)) return CloseAndEnd();
    EditPanelEnable(rec, 1);
    SelClear(ctx, view, s.counts);
    RedrawNotice();
    return 0;
  }

  int Terminate(int step) {
    FUNC_ResetZahyouModes();
    if (s.done) {
      s.done = false;
      SelClear(ctx, view, s.counts);
      SelMarkBitsClear(ctx, view, 2);
    }
    if (step == kStepPoints) SelClear(ctx, view, s.counts);
    CloseDownToFirst();
    return CloseAndEnd();
  }

  // Once the run has begun.
  int Start() {
    EditPanelShow(rec);
    SelMarkBitsClear(ctx, view, 1);
    SelMarkBitsClear(ctx, view, 2);
    s.promptNo = EditPromptNo(rec.editType);
    if (op != kMove) PdlClearWorkByFlag(0, 1);
    PushFirst();
    return 0;
  }

  StepRunAnswers Answers() {
    StepRunAnswers a;
    a.input = [this](int step, DinRequest* req) { Input(req, step); };
    a.finish = [this](int step, DinRequest*) { Finish(step); };
    a.back = [this](int step, DinRequest* req) { Back(req, step); };
    a.click = [this](int step, bool yes) {
      if (step == kStepTakeBack) TakeBack(yes);
      if (step == kStepConfirm) Confirm(yes);
    };
    a.panel = [this](int) {
      CloseDownToFirst();
      CloseTop();
      s.promptNo = EditPromptNo(rec.editType);
      PushFirst();
    };
    a.terminate = [this](int step, DinRequest*) { Terminate(step); };
    return a;
  }
};

// The run of a call: the panel's parameters of the edit type and the active
// level.
template <Op op, int32_t type>
Run RunOf(StepCmd& c) {
  Run run{c.row, op, FUNC_RunState<EditState>(c.row), c.ctx, c.view};
  EditParamLoad(MAIN_GetState(), type, run.rec);
  if (DataPH* levels = c.ctx ? DDM_Open_LevelTable(c.ctx) : nullptr) run.level = TLV_GetActiveLevel(levels);
  return run;
}

// The engine may close the command at the selection, and at the points of a
// copy or move.
template <Op op, int32_t type>
int RunEdit(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = StepRunCommand(
      {kStepSelect, kStepChain, kStepPolygon, kStepPoints, kStepConfirm, kStepTakeBack},
      [](StepCmd&, int step) { return step == kStepSelect || (op != kDelete && step == kStepPoints); },
      [](StepCmd& c) { RunOf<op, type>(c).Start(); },
      [](StepCmd& c, DinRequest*, const std::function<void(const StepRunAnswers&)>& use) {
        Run run = RunOf<op, type>(c);
        use(run.Answers());
      });
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

RubberList* EditMoveRubberMake(FmtXY base, FmtXY second, int steps) {
  const int32_t n = (steps >= 2 ? 2 : steps >= 1 ? 1 : 0) + 1;
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(n), "EditMoveRubberMake"));
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = n;
  const RubberStep s[3] = {{RUBBER_MOVE, 0, 0, base.x, base.y, 0},
                           {RUBBER_REL_LINE, 0, 0, 0, 0, 0},
                           {RUBBER_LINE, 0, 0, second.x, second.y, 0}};
  std::memcpy(RubberListSteps(list), s, static_cast<size_t>(n) * sizeof(RubberStep));
  return list;
}

void EditAreaMessage(int32_t type, const char** text, const char** caption) {
  *text = EDIT_LoadString(EDS_EDIT_AREA_OVER);
  const bool copy = type == kEditCopyAll || type == kEditCopyKind;
  *caption = EDIT_LoadString(copy ? EDS_EDIT_CAPTION_COPY : EDS_EDIT_CAPTION_MOVE);
}

int CMD_CopyAll(const FuncTblRec* row, int flag, DinRequest* req) { return RunEdit<kCopy, kEditCopyAll>(row, flag, req); }
int CMD_CopyByKind(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunEdit<kCopy, kEditCopyKind>(row, flag, req);
}
int CMD_MoveAll(const FuncTblRec* row, int flag, DinRequest* req) { return RunEdit<kMove, kEditMoveAll>(row, flag, req); }
int CMD_MoveByKind(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunEdit<kMove, kEditMoveKind>(row, flag, req);
}
int CMD_DeleteAll(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunEdit<kDelete, kEditDeleteAll>(row, flag, req);
}
int CMD_DeleteByKind(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunEdit<kDelete, kEditDeleteKind>(row, flag, req);
}
