// The chain delete of figure lines and the pick of the check's error marks.
//
// The chain delete takes a run of connected lines of one level by its first
// and last member, asks, deletes it with its tapers and can take the last
// deletion back until the next chain is picked or the command ends. The
// error pick shows, for each error mark picked, its text from the check's
// report, which it holds open from its start to its end.
//
// NOTES ON THE DESIGN
// (1) The chain is kept as {page serial, index} items (fig_chain.h) while it
//     is walked; once picked, its lines are held by the run's edit batch,
//     which keeps their images: the take back after the delete is the
//     batch's, and a new pick or the end of the command drops it.
// (2) A confirmed chain is let go (shown in use) before it is deleted, so
//     the other members hear each line's unlock, then its delete.
// (3) The report file is closed on every way out of the error pick: finish,
//     back and the end from outside all reach Quit.
#include <string>

#include "core/db/figures/figure_line.h"
#include "core/db/pages/file_exist.h"
#include "core/editops/edit_batch.h"
#include "editor/figure/drc_err_file.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_layer_change.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/figure_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "platform/sjis.h"

namespace {

enum Step { kFrom = 0, kTo = 1, kConfirm = 2 };

// What a run keeps between its steps (FUNC_RunState).
struct ChainState {
  PdlChainItem* list = nullptr;
  int32_t count = 0;
  // The picked chain while it waits for the answer, then its delete kept
  // for a take back (note (1)).
  EditBatch batch;
  ChainState() = default;
  ChainState(const ChainState&) = delete;
  ChainState& operator=(const ChainState&) = delete;
  // A run ended by the engine rather than by its own end gives its chain back here.
  ~ChainState() { PdlChainFree(list); }
};

struct ChainRun {
  FigCmd& c;
  ChainState& s = FUNC_RunState<ChainState>(c.row);

  // A chain still held is let go; a kept delete can no longer be taken back.
  void Drop() {
    if (!s.batch.Kept()) s.batch.Commit(c.ctx);
    s.batch = EditBatch(c.view);
    s.count = 0;
  }

  void Quit() {
    Drop();
    PdlChainFree(s.list);
    s.list = nullptr;
    FigEdgeLeadin(c.ctx, 0);
  }

  void PickFrom(DinRequest* req) {
    Drop();
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(c.ctx, 0, 0, at, 0, &page);
    PdlChainItem* grown = rec ? PdlChainPut(s.list, 0, FigFound(page, rec)) : nullptr;
    if (!grown) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    s.list = grown;
    c.Push(DIN_REQ_POINT, PROMPT_LINE_DELETE_TO, kTo, 0, PdlMakeLayerChangeRubber(*rec), &at);
  }

  void PickTo(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    const FigAt first = PdlFoundAt(s.list[0].at);
    if (!first.rec) return;
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(c.ctx, FigLineKind::Level(first.page), 0, at, 0, &page);
    if (!rec) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    int32_t n = 1;  // the same line twice: a chain of that one line
    if (rec != first.rec) {
      PdlChainItem* grown = PdlChainPut(s.list, 1, FigFound(page, rec));
      if (grown) s.list = grown;
      n = grown ? PdlPairSameLevel2(c.ctx, 2, s.list) : 0;
    }
    if (n < 1) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    s.count = n;
    for (int32_t i = 0; i < s.count; ++i)
      if (const FigAt line = PdlFoundAt(s.list[i].at); line.rec)
        s.batch.Touch(c.ctx, line.page, line.rec, 0, EditBatch::Hold::kMarked);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
    FigEdgeLeadin(c.ctx, 0);
  }

  void Confirm(bool yes) {
    if (yes) {
      // Note (2).
      for (size_t i = 0; i < s.batch.Count(); ++i) s.batch.LetGo(c.ctx, i, 1);
      for (size_t i = 0; i < s.batch.Count(); ++i) s.batch.Delete(c.ctx, i);
      s.batch.CommitKept(c.ctx);
    } else {
      s.batch.Commit(c.ctx);
    }
    s.count = 0;
    FigEdgeLeadin(c.ctx, 3);
    c.CloseTop();
    c.CloseTop();
  }

  void GiveChainBack() {
    s.batch.TakeBack(c.ctx);
    s.batch = EditBatch(c.view);
  }
};

StepCommand ChainDelete() {
  StepCommand d;
  const StepHook confirm =
      StepWith<ChainRun>([](ChainRun& r, const StepAns& a) { r.Confirm(a.kind == DIN_ANS_CLICK); });
  d.steps = {
      {.step = kFrom,
       .input = StepWith<ChainRun>([](ChainRun& r, const StepAns& a) { r.PickFrom(a.req); }),
       // Back takes a kept delete back first.
       .back =
           [](StepCmd& c, const StepAns&) {
             ChainRun r{c};
             if (!r.s.batch.Kept()) return StepNext::kEnd;
             r.GiveChainBack();
             return StepNext::kStay;
           }},
      {.step = kTo, .input = StepWith<ChainRun>([](ChainRun& r, const StepAns& a) { r.PickTo(a.req); }), .closable = 1},
      // Answered neither way, the chain stays, let go at the end.
      {.step = kConfirm, .yes = confirm, .no = confirm, .back = StepStay},
  };
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_LINE_DELETE_FROM, kFrom);
    FigEdgeLeadin(c.ctx, 3);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { ChainRun{c}.Quit(); };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// ---- Error marks --------------------------------------------------------------

// What a run keeps between its steps (FUNC_RunState).
struct DrcState {
  DrcErrFile* file = nullptr;
};
DrcState& Drc(const FigCmd& c) { return FUNC_RunState<DrcState>(c.row); }

StepNext DrcStart(StepCmd& c, int) {
  DrcErrFileDef def{};
  DrcErrFile_Name(&def);
  if (!FIL_IsFileExist(def.folder, def.name, nullptr)) {
    c.Beep(plat::MB_ICONERROR);
    VIEW_MessageBox(c.view, "ファイルが見つかりません", "警　告", plat::MB_OK);
    return StepNext::kEnd;
  }
  Drc(c).file = DrcErrFile_Open(c.view, def);
  if (!Drc(c).file) return StepNext::kEnd;
  c.Push(DIN_REQ_POINT, PROMPT_LINE, 0);
  return StepNext::kStay;
}

void DrcPick(FigCmd& c, DinRequest* req) {
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  DataPH* page = nullptr;
  QNFigRec* rec = PdlCatchDrcMark(c.ctx, 0, 0, at, &page);
  if (!rec) {
    c.Beep(plat::MB_ICONINFORMATION);
    return;
  }
  const by_flag::Found mark = FigFound(page, rec);
  PdlUpdateNotify(c.ctx, c.view, page, rec, 0, 1);
  char text[kDrcErrEntryChars + 1];
  if (DrcErrMarkText(c.view, Drc(c).file, *rec, text) > 0)
    VIEW_MessageBox(c.view, plat::FromSjis(text), "ＤＲＣエラー", plat::MB_OK);
  const FigAt again = PdlFoundAt(mark);
  if (again.rec) PdlUpdateNotify(c.ctx, c.view, again.page, again.rec, 0, 0);
}

StepCommand DrcErrorCheck() {
  StepCommand d;
  d.steps = {{.step = 0,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    DrcPick(c, a.req);
                    return StepNext::kStay;
                  },
              .closable = 1}};
  d.start = DrcStart;
  d.finish = [](StepCmd& c) {
    DrcErrFile_Close(c.view, Drc(c).file);
    Drc(c).file = nullptr;
  };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int CMD_FigChainDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ChainDelete();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_DrcErrorCheck(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = DrcErrorCheck();
  return StepCommandCall(row, flag, req, cmd);
}
