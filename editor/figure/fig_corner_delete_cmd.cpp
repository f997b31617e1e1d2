// The corner delete of figure lines (see fig_corner_delete_cmd.h) and its
// command: the pick-mode panel chooses the single, chain or box mode; each
// mode runs its own steps, and a change on the panel starts the new mode.
//
// NOTES ON THE DESIGN
// (1) Lines are named by {page serial, index} while the command waits: the
//     replacements it inserts may re-size the pages the picks live in.
// (2) The lines the command picks are held by its edit batch, which tells
//     the other members of each hold, let-go and deletion (every line the
//     command inserts is registered by the store); a confirmed chain or box
//     run is kept in the batch, which gives it back for the back key.
// (3) A box run keeps its picked list and its result list while the back key
//     may still take it back (the box request's step 3); the lines it made
//     carry status bit 1 until the run is taken back or given up.
// (4) A box corner is joined only where its two far ends differ: a closed
//     outline folded down to two lines would otherwise end in a line of no
//     length.
// (5) The confirmations are click requests: only a click answers them, so
//     finish and back there are passed over.
#include "editor/figure/fig_corner_delete_cmd.h"

#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/editops/edit_batch.h"
#include "editor/common/sel_kinds.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_corner_edit.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_pick_list.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/fig_work_blocks.h"
#include "editor/figure/figure_commands.h"
#include "editor/figure/pick_mode_panel.h"
#include "editor/figure/pin_search.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "platform/ui_thread.h"

namespace {

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
bool Equal(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }
bool Same(by_flag::Found a, by_flag::Found b) { return a.serial == b.serial && a.index == b.index; }

// A new line from a to b with the line number on the level, registered,
// drawn and added to the batch; not found when it could not be stored.
by_flag::Found Insert(DDMContext* ctx, EditBatch& batch, int16_t level, int32_t lineNo, FmtXY a, FmtXY b,
                      uint32_t status) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, -1, -1, -1, a.x, a.y, b.x, b.y);
  r.status |= status;
  DataPH* page = nullptr;
  QNFigRec* stored = PDL_InsertNewData(level, &r, &page);
  if (!stored || !page || !batch.Added(ctx, page, stored)) return {};
  PdlPaintLine(page, stored, 0, 1);
  return FigFound(page, stored);
}

}  // namespace

int PdlChainCornerDelete(DDMContext* ctx, EditBatch& batch, const PdlChainItem* chain, int32_t count, int16_t level) {
  if (!chain || count < 2 || size_t(count) > batch.Count()) return 1;
  const QNFigRec* first = PdlFoundRecord(chain[0].at);
  const QNFigRec* second = PdlFoundRecord(chain[1].at);
  const QNFigRec* last = PdlFoundRecord(chain[count - 1].at);
  if (!first || !second || !last) return 1;
  // The point where the last line of the walk meets the first picked line.
  const FmtXY joint = chain[count - 1].forward ? End(*last) : Start(*last);
  const FmtXY from = Equal(End(*first), joint) ? Start(*first) : End(*first);
  const FmtXY to = chain[1].forward ? Start(*second) : End(*second);
  const int32_t lineNo = first->tableNo;
  // The chain is let go before it goes, as the members expect.
  for (int32_t i = 0; i < count; ++i) batch.LetGo(ctx, size_t(i), 0);
  // The replacement first: a chain whose line cannot be stored stays.
  if (Insert(ctx, batch, level, lineNo, from, to, 0).serial < 0) return 0;
  for (int32_t i = 0; i < count; ++i) batch.Delete(ctx, size_t(i));
  return 1;
}

PdlCatchList* PdlBoxCornerDelete(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, const PdlCatchList* picks) {
  if (!picks) return nullptr;
  struct Corner {
    int16_t level;
    FmtXY at;
  };
  std::vector<Corner> corners;
  bool branching = false;
  const auto index = PdlListIndexEnds(picks);
  for (int32_t j = 0; j < picks->count; ++j)
    for (int end = 0; end < 2; ++end) {
      const FigAt at = PdlListAt(picks, j);
      const int32_t used = end ? kPdlEndUsed : kPdlStartUsed;
      if (!at.rec || (at.rec->work & used)) continue;
      int32_t partner = 0;
      int partnerEnd = 0;
      int16_t level = 0;
      const int32_t n = PdlListPartnerAt(ctx, picks, j, end, &partner, &partnerEnd, &level, index.get());
      if (n == 1) corners.push_back({level, end ? End(*at.rec) : Start(*at.rec)});
      branching |= n > 1;
      at.rec->work |= used;
    }
  for (int32_t j = 0; j < picks->count; ++j)
    if (const FigAt at = PdlListAt(picks, j); at.rec) at.rec->work &= ~(kPdlStartUsed | kPdlEndUsed);
  if (branching) {
    VIEW_MessageBox(view, "多分岐がありました。再度指定してください", "図形線Ｃ削除", plat::MB_OK);
    return nullptr;
  }

  // The picks are let go before the run deletes any; each line left is
  // named with its entry in the batch.
  std::vector<by_flag::Found> result(picks->entries, picks->entries + picks->count);
  std::vector<size_t> entry(result.size());
  for (size_t j = 0; j < entry.size(); ++j) {
    entry[j] = j;
    batch.LetGo(ctx, j, 0);
  }
  for (const Corner& c : corners) {
    int32_t found[2] = {-1, -1};
    FmtXY far[2]{};
    for (int32_t i = 0; i < int32_t(result.size()) && found[1] < 0; ++i) {
      const FigAt at = PdlFoundAt(result[i]);
      if (!at.rec || (at.rec->status & kFigDeleted) || FigLineKind::Level(at.page) != c.level) continue;
      FmtXY away{};
      if (Equal(Start(*at.rec), c.at))
        away = End(*at.rec);
      else if (Equal(End(*at.rec), c.at))
        away = Start(*at.rec);
      else
        continue;
      const int k = found[0] < 0 ? 0 : 1;
      found[k] = i;
      far[k] = away;
    }
    if (found[1] < 0 || Equal(far[0], far[1])) continue;
    // The new line first: a corner whose line cannot be stored stays as it is.
    const by_flag::Found made =
        Insert(ctx, batch, c.level, PdlFoundAt(result[found[1]]).rec->tableNo, far[0], far[1], kSelNewMark);
    if (made.serial < 0) continue;
    batch.Delete(ctx, entry[found[0]]);
    batch.Delete(ctx, entry[found[1]]);
    result[found[0]] = made;
    entry[found[0]] = batch.Count() - 1;
    result.erase(result.begin() + found[1]);
    entry.erase(entry.begin() + found[1]);
  }
  size_t next = 0;
  return PdlCatchCollect("PdlBoxCornerDelete", [&](by_flag::Found* f) {
    if (next >= result.size()) return false;
    *f = result[next++];
    return true;
  });
}

void PdlBoxCornerDeleteSettle(const PdlCatchList* result) {
  for (int32_t i = 0; result && i < result->count; ++i)
    if (const FigAt at = PdlListAt(result, i); at.rec) at.rec->status &= ~kSelNewMark;
}

namespace {


// What the command keeps between its steps: its run's (FUNC_RunState).
struct CornerState {
  int mode = 1;  // the mode running (Mode below)
  // The lines held while a confirmation is asked (the single pair, the
  // chain, the box's picks), then a chain or box run kept for the back key.
  EditBatch batch;
  // Single.
  FmtXY corner{};
  // Chain.
  PdlChainItem* chain = nullptr;
  int32_t count = 0;
  int16_t level = 0;
  // Box.
  PdlCatchList* picks = nullptr;
  PdlCatchList* result = nullptr;

  CornerState() = default;
  CornerState(const CornerState&) = delete;
  CornerState& operator=(const CornerState&) = delete;
  // The chain's buffer outlives a change of mode; what the run still holds
  // when it ends goes with it.
  ~CornerState() {
    PdlChainFree(chain);
    PdlListFree(picks);
    PdlListFree(result);
  }
};

CornerState& StateOf(const FigCmd& c) { return FUNC_RunState<CornerState>(c.row); }

void SetStep(DinRequest* req, int step) {
  if (!req) return;
  DIN_LockStack();
  req->step = step;
  DIN_UnlockStack();
}

// ---- Single -------------------------------------------------------------------------

enum SingleStep { kSinglePick = 0, kSingleConfirm = 1 };

void SingleStart(FigCmd& c) { c.Push(DIN_REQ_POINT, PROMPT_CORNER, kSinglePick); }

struct SingleRun {
  FigCmd& c;
  CornerState& s = StateOf(c);

  void Pick(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    DataPH* pages[3] = {};
    QNFigRec* recs[3] = {};
    FmtXY corner{};
    if (PdlCollectAtEnd(c.ctx, at, 0, 3, pages, recs, &corner) != 2) {
      c.Beep(plat::MB_ICONERROR);
      return;
    }
    const int16_t level = FigLineKind::Level(pages[0]);
    DataPH* page = nullptr;
    if (PdpPinSearch(c.ctx, 1, level, 0, 1, &corner, &page) ||
        PdvSearchLevelUnlocked(c.ctx, 1, level, 0, kPdlTestPoint, &corner, &page))
      return;
    s.corner = corner;
    // The pair shown selected under its preview, each held by one lock.
    s.batch = EditBatch(c.view);
    for (int i = 0; i < 2; ++i) s.batch.Touch(c.ctx, pages[i], recs[i], 1, EditBatch::Hold::kMarked);
    CornerDeletePanel_EnableModes(0);
    RubberList* rubber = PztMakeCAddRubber(corner.x, corner.y, recs, nullptr);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kSingleConfirm, 0, rubber, &at);
  }

  // Yes joins the pair (a refused join lets it go, as no does); either
  // way the members are asked to redraw.
  void Answer(bool yes) {
    if (yes) PdlCornerDropCommit(c.ctx, s.batch, 0, s.corner);
    LetGo();
    c.CloseTop();
    CornerDeletePanel_EnableModes(1);
  }
  void LetGo() {
    s.batch.AskRedraw();
    s.batch.Commit(c.ctx);
  }
};

// ---- Chain --------------------------------------------------------------------------

enum ChainStep { kChainFirst = 0, kChainSecond = 1, kChainConfirm = 2 };

void ChainStart(FigCmd& c) {
  CornerState& s = StateOf(c);
  c.Push(DIN_REQ_POINT, PROMPT_CORNER_DELETE_CHAIN_FROM, kChainFirst);
  FigEdgeLeadin(c.ctx, 3);
  s.count = 0;
}

struct ChainRun {
  FigCmd& c;
  CornerState& s = StateOf(c);

  bool Pending() const { return s.batch.Kept(); }

  // A pending replacement stays: the batch no longer keeps it, and what the
  // take-back needed goes.
  void GiveUp() {
    if (Pending()) PdlWorkWordFree(s.chain, s.count);
    s.batch = EditBatch(c.view);
    s.count = 0;
  }

  void PickFirst(DinRequest* req) {
    GiveUp();
    FmtXY at{};
    DataPH* page = nullptr;
    QNFigRec* rec = FigCatchAtCursor(c, req, &at, &page);
    if (!rec) return;
    PdlChainItem* grown = PdlChainPut(s.chain, 0, FigFound(page, rec));
    if (!grown) return;
    s.chain = grown;
    s.level = FigLineKind::Level(page);
    CornerDeletePanel_EnableModes(0);
    c.Push(DIN_REQ_POINT, PROMPT_CORNER_DELETE_CHAIN_TO, kChainSecond, 0, PdlMakeLayerChangeRubber(*rec), &at);
  }

  void PickSecond(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(c.ctx, s.level, kPdlKindBoth, at, 0, &page);
    const by_flag::Found f = FigFound(page, rec);
    if (!rec || Same(f, s.chain[0].at)) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    PdlChainItem* grown = PdlChainPut(s.chain, 1, f);
    if (!grown) return;
    s.chain = grown;
    const int32_t n = PdlPairSameLevel2(c.ctx, 2, s.chain);
    if (n < 1) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    s.count = n;
    // The chain highlighted, each line held by one lock, in the chain's order.
    s.batch = EditBatch(c.view);
    for (int32_t i = 0; i < n; ++i) {
      const FigAt held = PdlFoundAt(s.chain[i].at);
      s.batch.Touch(c.ctx, held.page, held.rec, 0, EditBatch::Hold::kMarked);
    }
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kChainConfirm);
    FigEdgeLeadin(c.ctx, 0);
  }

  // Yes deletes the chain and keeps the edit for the back key; no, or a
  // replacement that cannot be stored, lets the chain go.
  void Answer(bool yes) {
    if (yes && PdlChainCornerDelete(c.ctx, s.batch, s.chain, s.count, s.level)) {
      s.batch.CommitKept(c.ctx);
    } else {
      s.batch.Commit(c.ctx);
      s.count = 0;
    }
    FigEdgeLeadin(c.ctx, 3);
    c.CloseTop();
    c.CloseTop();
    CornerDeletePanel_EnableModes(1);
  }

  void CornersBack() {
    s.batch.TakeBack(c.ctx);
    PdlWorkWordFree(s.chain, s.count);
    s.batch = EditBatch(c.view);
    s.count = 0;
    CornerDeletePanel_EnableModes(1);
  }

  void Quit() {
    if (!Pending()) s.batch.Commit(c.ctx);  // a chain still held is let go
    GiveUp();
    PdlChainFree(s.chain);
    FigEdgeLeadin(c.ctx, 0);
  }
};

// ---- Box ----------------------------------------------------------------------------

// The box request's step becomes kBoxDone once a run is kept for the back
// key, whose question is kBoxUndo.
enum BoxStep { kBoxPick = 1, kBoxConfirm = 2, kBoxDone = 3, kBoxUndo = 4 };

void BoxStart(FigCmd& c) { c.Push(DIN_REQ_BOX, PROMPT_CORNER_BOX, kBoxPick); }

struct BoxRun {
  FigCmd& c;
  CornerState& s = StateOf(c);

  void FreeLists() {
    PdlListFree(s.picks);
    PdlListFree(s.result);
    s.picks = s.result = nullptr;
  }
  // The pending run stays as it is; picks still held are let go.
  void GiveUp(DinRequest* box) {
    if (!s.batch.Kept()) s.batch.Commit(c.ctx);
    PdlBoxCornerDeleteSettle(s.result);
    FreeLists();
    s.batch = EditBatch(c.view);
    SetStep(box, kBoxPick);
  }

  void Pick(DinRequest* req) {
    if (req->step == kBoxDone) GiveUp(req);
    const FmtXY a = FigCursorPoint(req, 1), b = FigCursorPoint(req, 2);
    while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
    s.picks = PdlCatchToList(c.ctx, a.x, a.y, b.x, b.y, kPdlKindBoth, 0, 0, 0);
    if (!s.picks) return;
    // Each pick highlighted, held by one lock; its end marks cleared for the run.
    s.batch = EditBatch(c.view);
    for (int32_t j = 0; j < s.picks->count; ++j) {
      const FigAt at = PdlListAt(s.picks, j);
      if (!at.rec) continue;
      at.rec->work = 0;
      s.batch.Touch(c.ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked);
    }
    CornerDeletePanel_EnableModes(0);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kBoxConfirm);
  }

  void Confirm(bool yes) {
    CornerDeletePanel_EnableModes(1);
    if (yes) {
      s.result = PdlBoxCornerDelete(c.ctx, c.view, s.batch, s.picks);
      s.batch.AskRedraw();
      c.CloseTop();
      if (s.result) {
        s.batch.CommitKept(c.ctx);
        SetStep(DIN_TopRequest(), kBoxDone);
        return;
      }
    } else {
      c.CloseTop();
    }
    s.batch.Commit(c.ctx);  // the picks let go
    FreeLists();
    SetStep(DIN_TopRequest(), kBoxPick);
  }

  // Yes: the run taken back by its batch; no: the run settled.
  void TakeBackAnswered(bool yes) {
    if (yes) {
      s.batch.TakeBack(c.ctx);
    } else {
      PdlBoxCornerDeleteSettle(s.result);
    }
    s.batch = EditBatch(c.view);
    FreeLists();
    c.CloseTop();
    SetStep(DIN_TopRequest(), kBoxPick);
    CornerDeletePanel_EnableModes(1);
  }

};

// ---- The command --------------------------------------------------------------------

enum Mode { kSingle = 1, kChain = 2, kBox = 3 };

// Back on the box: after a run its take back is asked; else a corner caught
// is dropped, and with none the command ends.
StepNext BoxBack(StepCmd& c, const StepAns& a) {
  if (a.step == kBoxDone) {
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kBoxUndo);
    return StepNext::kStay;
  }
  CornerDeletePanel_EnableModes(1);
  if (DIN_GetItemCount(a.req) == 0) return StepNext::kEnd;
  DIN_DropLastItem(a.req);
  return StepNext::kStay;
}

StepNext BoxPanel(StepCmd& c, const StepAns& a) {
  while (DIN_GetItemCount(a.req) > 0) DIN_DropLastItem(a.req);
  BoxRun{c}.GiveUp(a.req);
  return StepNext::kRestart;
}

StepCommand CornerDelete() {
  StepCommand d;
  const StepHook boxPick = StepWith<BoxRun>([](BoxRun& r, const StepAns& a) { r.Pick(a.req); });
  const StepHook confirm = StepWith<BoxRun>([](BoxRun& r, const StepAns& a) { r.Confirm(a.kind == DIN_ANS_CLICK); });
  const StepHook answered =
      StepWith<BoxRun>([](BoxRun& r, const StepAns& a) { r.TakeBackAnswered(a.kind == DIN_ANS_CLICK); });
  const auto modesOn = [](StepCmd&, const StepAns&) { CornerDeletePanel_EnableModes(1); };
  d.steps = {
      {.step = kSinglePick,
       .mode = kSingle,
       .input = StepWith<SingleRun>([](SingleRun& r, const StepAns& a) { r.Pick(a.req); }),
       .leave = modesOn},
      {.step = kSingleConfirm,
       .mode = kSingle,
       .yes = StepWith<SingleRun>([](SingleRun& r, const StepAns&) { r.Answer(true); }),
       .no = StepWith<SingleRun>([](SingleRun& r, const StepAns&) { r.Answer(false); }),
       .finish = StepStay,
       .back = StepStay,
       .panel = StepStay,
       .leave = [](StepCmd& c, const StepAns&) { SingleRun{c}.LetGo(); }},
      {.step = kChainFirst,
       .mode = kChain,
       .input = StepWith<ChainRun>([](ChainRun& r, const StepAns& a) { r.PickFirst(a.req); }),
       // Back takes a kept chain back first.
       .back =
           [](StepCmd& c, const StepAns&) {
             ChainRun r{c};
             if (!r.Pending()) return StepNext::kEnd;
             r.CornersBack();
             return StepNext::kStay;
           },
       .panel =
           [](StepCmd& c, const StepAns&) {
             ChainRun{c}.GiveUp();
             FigEdgeLeadin(c.ctx, 0);
             return StepNext::kRestart;
           }},
      {.step = kChainSecond,
       .mode = kChain,
       .input = StepWith<ChainRun>([](ChainRun& r, const StepAns& a) { r.PickSecond(a.req); }),
       .panel = StepStay,
       .leave = modesOn,
       .closable = 1},
      {.step = kChainConfirm,
       .mode = kChain,
       .yes = StepWith<ChainRun>([](ChainRun& r, const StepAns&) { r.Answer(true); }),
       .no = StepWith<ChainRun>([](ChainRun& r, const StepAns&) { r.Answer(false); }),
       .finish = StepStay,
       .back = StepStay,
       .panel = StepStay},
      {.step = kBoxPick, .mode = kBox, .input = boxPick, .back = BoxBack, .panel = BoxPanel},
      {.step = kBoxDone, .mode = kBox, .input = boxPick, .back = BoxBack, .panel = BoxPanel, .closable = 0},
      {.step = kBoxConfirm, .mode = kBox, .yes = confirm, .no = confirm, .finish = StepStay, .back = StepStay, .panel = StepStay},
      {.step = kBoxUndo, .mode = kBox, .yes = answered, .no = answered, .finish = StepStay, .back = StepStay, .panel = StepStay},
  };
  d.mode = [] {
    const int32_t m = PickModeOf(MAIN_GetState());
    return m == kPickModeChain ? kChain : m == kPickModeBox ? kBox : kSingle;
  };
  d.begin = [](StepCmd& c) { FigPanelShow(c.ctx, kPickModePanelNo); };
  d.start = [](StepCmd& c, int mode) {
    StateOf(c).mode = mode;
    if (mode == kChain)
      ChainStart(c);
    else if (mode == kBox)
      BoxStart(c);
    else
      SingleStart(c);
    return StepNext::kStay;
  };
  // What the mode still holds let go, its take back given up.
  d.finish = [](StepCmd& c) {
    const int mode = StateOf(c).mode;
    if (mode == kChain) ChainRun{c}.Quit();
    if (mode == kBox) BoxRun{c}.GiveUp(nullptr);
    CornerDeletePanel_EnableModes(1);
  };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int CMD_FigCornerDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CornerDelete();
  return StepCommandCall(row, flag, req, cmd);
}
