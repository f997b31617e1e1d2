// The free-text commands one text at a time: place (strings typed and put
// down, each into the design at its click), move (a picked text follows
// the cursor, optionally onto the active level, taking the move panel's fixed
// values), delete (with the last deletion taken back) and change (a new
// string for a picked text).
//
// NOTES ON THE DESIGN
// (1) Steps. Place: 0 string, 1 position, 2 undo question. Move: 0 pick,
//     1 destination. Delete: 0 pick, 1 confirmation. Change: 0 pick,
//     1 string. The step-0 request stays for the whole run; later ones are
//     pushed over it and closed when done, which puts its prompt back.
// (2) The picked text is a pointer into its text page. Text pages never move
//     (insertion appends a page, it does not re-size one), so the pointer
//     stays valid while the command runs; a copy inserted on another level is
//     taken from a local record, never from the page, so the picked record
//     keeps its own element number.
// (3) A copy is inserted before the old record is deleted, so a failed
//     insertion leaves the text where it was instead of losing it.
// (4) A placed text goes into the design at its click, as every other
//     placement does, so a crash after it keeps it. Only the text following
//     the cursor is pending; the operation back deletes the text placed
//     last from the design (a deletion reported as the delete command's).
// (5) The place panel's changes go into the design's text class at the
//     string step too (not only while a text follows the cursor), so the
//     next text typed takes the height and angle the panel shows.
#include "editor/nets/text_place_cmd.h"

#include <cstring>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "editor/common/cmd_requests.h"
#include "editor/nets/nets_commands.h"
#include "editor/parts/text_draw.h"
#include "editor/parts/text_edit.h"
#include "editor/parts/text_panels.h"
#include "editor/parts/text_pending.h"
#include "editor/parts/text_pick.h"
#include "editor/parts/text_pick_list.h"
#include "editor/parts/text_settings.h"
#include "editor/parts/top_band.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr int kDataKindText = 4;
constexpr int kStringBytes = 61;          // typed input
constexpr size_t kCodeBytes = 2 * kTextMaxCodes + 1;  // a text's codes as bytes
constexpr int kPromptSure = 8, kPromptPlace = 15, kPromptString = 17, kPromptMoveTo = 18, kPromptBack = 24,
              kPromptMove = 27, kPromptDelete = 28, kPromptChange = 29;
constexpr char kCaption[] = "CMD_Text";

void Beep() { SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION); }

int16_t ActiveLevel(DDMContext* ctx) {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  return t ? TLV_GetActiveLevel(t) : 0;
}
int32_t ActiveTextLine(DDMContext* ctx) {
  void* t = ctx ? DDM_Open_TextLineTable(ctx) : nullptr;
  return t ? TTL_GetActiveLTblNo(t) : 0;
}

ElemPickEntry* First(ElemPickList* list) { return list && list->count > 0 ? &list->entries[0] : nullptr; }
TextRec* RecOf(ElemPickList* list) { return First(list) ? PdtEntryRecord(*First(list)) : nullptr; }
DataPH* PageOf(ElemPickList* list) { return First(list) ? PdtEntryPage(*First(list)) : nullptr; }
int16_t LevelOf(ElemPickList* list) { return First(list) ? PdtEntryLevel(*First(list)) : int16_t{0}; }

void FreeList(ElemPickList*& list) {
  if (list) MemFree(nullptr, list, kCaption);
  list = nullptr;
}

// A string request over the others (the string record is the request's).
bool PushString(CmdRequests& r, const char* initial, int show, int step, RubberList* band, const FmtXY* at) {
  StringIORec* io = StringIO(initial, kStringBytes, 2, show);
  if (!io) {
    RubberListFree(nullptr, band, kCaption);
    return false;
  }
  DinRequest* q = DIN_PushStepRequest(r.row->funcNo, DIN_REQ_STRING, 0, kPromptString, 0, io, step);
  if (!q) {
    RubberListFree(nullptr, band, kCaption);
    return false;
  }
  DIN_LockStack();
  q->rubber = band;
  if (at) q->rubberBaseX = q->rubberCursorX = at->x, q->rubberBaseY = q->rubberCursorY = at->y;
  DIN_UnlockStack();
  ++r.depth;
  return true;
}

// The codes of a text as a Shift-JIS string.
void TextString(const TextRec& t, char (&out)[kCodeBytes]) {
  const int n = t.count < 0 ? 0 : t.count > kTextMaxCodes ? kTextMaxCodes : t.count;
  Short2Char(out, t.codes, n);
}

// ---- Place ------------------------------------------------------------------------

// What each command's run keeps between its steps: its run's (FUNC_RunState).
struct PlaceState {
  int depth = 0;
  ElemPickList* pending = nullptr;    // the text following the cursor
  std::vector<ElemPickEntry> placed;  // in the design, for the operation back
  char entered[kStringBytes + 1] = {};
};

TextRec* LastPending(PlaceState& ps) {
  ElemPickList* l = ps.pending;
  return l && l->count > 0 ? PdtEntryRecord(l->entries[l->count - 1]) : nullptr;
}
DataPH* LastPendingPage(PlaceState& ps) {
  ElemPickList* l = ps.pending;
  return l && l->count > 0 ? PdtEntryPage(l->entries[l->count - 1]) : nullptr;
}

// The place panel's values into the text class.
void PanelToClass() {
  DataPH* cls = PDT_GetPDTClass();
  const TextPlaceSettings& s = TEXT_PlaceSettings();
  PdtSetTextHeight(cls, dtol(s.height.load(std::memory_order_relaxed) * 100000.0));
  uint32_t word = TextCmd_WithRotation(PdtGetTextAngle(cls), s.angle.load(std::memory_order_relaxed));
  PdtSetTextAngle(cls, TextCmd_WithMirror(word, s.mirror.load(std::memory_order_relaxed)));
}

void ClassToPanel() {
  DataPH* cls = PDT_GetPDTClass();
  const uint32_t word = PdtGetTextAngle(cls);
  TextPlaceSettings& s = TEXT_PlaceSettings();
  s.height.store(PdtGetTextHeight(cls) / 100000.0, std::memory_order_relaxed);
  s.angle.store((static_cast<int32_t>(word) >> 8) / 1000.0, std::memory_order_relaxed);
  s.mirror.store(int32_t(word & 1u), std::memory_order_relaxed);
}

void PlaceEnd(CmdRequests& r) {
  PlaceState& ps = FUNC_RunState<PlaceState>(r.row);
  ps.pending = PdtTempCommit(ps.pending);  // a text that could not go in at its click
  ps.placed.clear();
  r.End();
  PANEL_Hide();
}

void PlaceString(CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  PlaceState& ps = FUNC_RunState<PlaceState>(r.row);
  const char* s = DIN_GetStringAnswer(req);
  if (!s || !*s) return;  // no characters: nothing to place, the string is asked again
  std::memset(ps.entered, 0, sizeof ps.entered);
  std::strncpy(ps.entered, s, kStringBytes);  // the request already cut it on a character boundary
  const FmtXY at{req->rubberCursorX, req->rubberCursorY};
  DataPH* cls = PDT_GetPDTClass();
  const int32_t before = ps.pending ? ps.pending->count : 0;
  ps.pending = PdtTempAppend(ctx, ps.pending, kTextDeleted, ActiveLevel(ctx), ActiveTextLine(ctx),
                                  ps.entered, at.x, at.y, PdtGetTextAngle(cls), PdtGetTextHeight(cls));
  if (!ps.pending || ps.pending->count == before) return;
  r.Push(DIN_REQ_POINT, kPromptPlace, 1, 0, PztMakeRubber(ctx, ps.pending, at.x, at.y), &at);
}

void PlacePosition(CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  PlaceState& ps = FUNC_RunState<PlaceState>(r.row);
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  DataPH* cls = PDT_GetPDTClass();
  const int16_t level = ActiveLevel(ctx);
  {
    auto hold = PdtTempLock();  // the view's repaint reads the pending texts
    if (TextRec* t = LastPending(ps)) {
      PDT_SetNewHead(LastPendingPage(ps), level);
      PDT_SetNewData(ctx, t, ps.entered, x, y, ActiveTextLine(ctx), PdtGetTextAngle(cls),
                     PdtGetTextHeight(cls));
    }
  }
  if (TextRec* t = LastPending(ps)) {
    TextRec copy = *t;
    DataPH* page = nullptr;
    if (TextRec* slot = PDT_InsertNewData(level, &copy, &page)) {
      ElemPickEntry e{};
      e.part = page;
      e.pins = reinterpret_cast<DataPH*>(slot);
      ps.placed.push_back(e);
      ps.pending = PdtTempUndoLast(ps.pending);
      TextCmd_Flush();
      PdtDraw(page, slot, 1);
    } else {
      PdtDraw(LastPendingPage(ps), LastPending(ps), 0);  // kept pending, inserted at the finish
    }
  }
  r.CloseTop();
}

bool PlaceHasLast(const PlaceState& ps) { return !ps.placed.empty() || (ps.pending && ps.pending->count > 0); }

// Takes the text placed last back: one still pending leaves no trace, one in
// the design is deleted there.
void PlaceUndoLast(PlaceState& ps) {
  if (ps.pending && ps.pending->count > 0) {
    ps.pending = PdtTempUndoLast(ps.pending);
  } else if (!ps.placed.empty()) {
    const ElemPickEntry e = ps.placed.back();
    ps.placed.pop_back();
    TextRec* t = PdtEntryRecord(e);
    t->status |= kTextDeleted;
    TextCmd_Report(kTzmcDelete, PdtEntryLevel(e), *t, 1, false);
    PdtDraw(PdtEntryPage(e), t, 0);
  }
  TextCmd_Flush();
}

// The text following the cursor filled again with the class's new values.
void PlacePanel(PlaceState& ps, DDMContext* ctx, int step) {
  PanelToClass();
  if (step != 1 || !LastPending(ps)) return;
  DataPH* cls = PDT_GetPDTClass();
  TextRec* t = LastPending(ps);
  {
    auto hold = PdtTempLock();
    char s[kCodeBytes];
    TextString(*t, s);
    PDT_SetNewData(ctx, t, s, t->x, t->y, t->textLineNo, PdtGetTextAngle(cls), PdtGetTextHeight(cls));
    t->status |= kTextDeleted;
  }
  SwapTopBand(PztMakeRubber(ctx, ps.pending, t->x, t->y));
}

int PlaceAnswer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  PlaceState& ps = FUNC_RunState<PlaceState>(row);
  CmdRequests r{row, ps.depth};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == 0) PlaceString(r, ctx, req);
      else if (step == 1) PlacePosition(r, ctx, req);
      return 0;
    case DIN_ANS_PANEL:
      if (step == 0 || step == 1) PlacePanel(ps, ctx, step);
      return 0;
    case DIN_ANS_BACK:
    case DIN_ANS_FINISH: {
      if (step == 2) return 0;
      if (FUNC_ResetZahyouModes() != 0) return 0;
      const bool back = DIN_GetAnswerKind(req) == DIN_ANS_BACK;
      if (step == 1) {  // the string just entered leaves no trace
        ps.pending = PdtTempUndoLast(ps.pending);
        r.CloseTop();
      } else if (!back) {
        PlaceEnd(r);
      } else if (PlaceHasLast(ps)) {
        r.Push(DIN_REQ_CLICK, kPromptBack, 2);
      } else {
        r.End();
        PANEL_Hide();
      }
      return 0;
    }
    case DIN_ANS_CLICK:
      if (step != 2) return 0;
      PlaceUndoLast(ps);
      r.CloseTop();
      return 0;
    case DIN_ANS_RCLICK:
      if (step == 2) r.CloseTop();
      return 0;
    case DIN_ANS_CLOSE:
      if (step == 0 || step == 1) DIN_SetCloseReply(req, 1);
      return 0;
    case DIN_ANS_TERMINATE:
      if (step == 2) return 0;
      FUNC_ResetZahyouModes();
      if (step == 1) {
        ps.pending = PdtTempUndoLast(ps.pending);
        r.CloseTop();
      }
      PlaceEnd(r);
      return 0;
    default:
      return 2;
  }
}

// ---- Move -------------------------------------------------------------------------

struct MoveState {
  int depth = 0;
  ElemPickList* pick = nullptr;  // the text being moved, then the last one moved
  int16_t level = 0;             // its level when picked
  TextRec saved{};               // the record as it was when picked
  FmtXY origin{};
  FmtXY delta{};
  MoveState() = default;
  MoveState(const MoveState&) = delete;
  MoveState& operator=(const MoveState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~MoveState() { FreeList(pick); }
};

// The picked values shown in the panel where their switch is free.
void ShowOwnValues(const TextRec& t) {
  TextMoveSettings& s = TEXT_MoveSettings();
  if (!s.heightFixed.load(std::memory_order_relaxed)) s.height.store(t.height / 100000.0, std::memory_order_relaxed);
  if (!s.angleFixed.load(std::memory_order_relaxed))
    s.angle.store((static_cast<int32_t>(t.flags) >> 8) / 1000.0, std::memory_order_relaxed);
  if (!s.mirrorFixed.load(std::memory_order_relaxed)) s.mirror.store(int32_t(t.flags & 1u), std::memory_order_relaxed);
  PANEL_Refresh(kTextMovePanelNo);
}

void MovePick(CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  MoveState& ms = FUNC_RunState<MoveState>(r.row);
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  ElemPickList* list = PdtPick(x, y);
  if (!RecOf(list)) {
    FreeList(list);
    return Beep();
  }
  FreeList(ms.pick);  // only the last move can be taken back
  TextRec& t = *RecOf(list);
  ms.saved = t;
  ms.level = LevelOf(list);
  ms.origin = {t.x, t.y};
  ms.delta = {};
  ShowOwnValues(t);
  ms.pick = list;
  t.status |= kTextInUse;
  PdtDraw(PageOf(list), &t, 0);
  TextCmd_Report(kTzmcLock, ms.level, t, 1, false);
  TextCmd_TakeMovePanel(t, false);
  const FmtXY at{x, y};
  r.Push(DIN_REQ_POINT, kPromptMoveTo, 1, 0, PztMakeRubber(ctx, list, ms.origin.x, ms.origin.y), &at);
}

// A copy of rec inserted on the level; the entry takes it. The copy, or null
// (nothing inserted).
TextRec* InsertCopy(const TextRec& rec, int16_t level, ElemPickEntry& e) {
  TextRec copy = rec;
  DataPH* page = nullptr;
  TextRec* slot = PDT_InsertNewData(level, &copy, &page);
  if (!slot) return nullptr;
  e.part = page;
  e.pins = reinterpret_cast<DataPH*>(slot);
  return slot;
}

void MovePlace(CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  MoveState& ms = FUNC_RunState<MoveState>(r.row);
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  r.CloseTop();
  ElemPickEntry& e = *First(ms.pick);
  TextRec* t = PdtEntryRecord(e);
  TextCmd_Remeasure(ctx, *t);
  PdtListOffset(ms.pick, ms.origin.x, ms.origin.y, x, y);
  ms.delta = {x - ms.origin.x, y - ms.origin.y};
  const bool toActive = TEXT_MoveSettings().toActive.load(std::memory_order_relaxed) != 0;
  const int16_t active = ActiveLevel(ctx);
  TextRec* old = t;
  t->status &= ~kTextInUse;
  TextRec* copy = toActive ? InsertCopy(*t, active, e) : nullptr;
  if (copy) {
    TextCmd_Report(kTzmcDelete, ms.level, *old, 1, false);
    old->status = (old->status & ~kTextHeld) | kTextDeleted;
    copy->status &= ~kTextHeld;
    t = copy;
  } else {
    TextCmd_Report(kTzmcUpdate, ms.level, *t, 0, true);
  }
  PdtDraw(PdtEntryPage(e), t, 1);
  TextCmd_Flush();
}

// The last moved (or the picked) text put back as it was when picked: a copy
// of it on its old level, the moved record deleted.
void MoveRestore(MoveState& ms) {
  ElemPickEntry* e = First(ms.pick);
  if (!e) return;
  TextRec* moved = PdtEntryRecord(*e);
  const int16_t movedLevel = PdtEntryLevel(*e);
  DataPH* movedPage = PdtEntryPage(*e);
  moved->status |= kTextInUse;
  PdtDraw(movedPage, moved, 0);
  moved->status &= ~kTextInUse;
  TextRec* back = InsertCopy(ms.saved, ms.level, *e);
  if (back) {
    moved->status = (moved->status & ~kTextHeld) | kTextDeleted;
    TextCmd_Report(kTzmcDelete, movedLevel, *moved, 1, false);
    PdtDraw(PdtEntryPage(*e), back, 1);
  } else {
    PdtDraw(movedPage, moved, 1);
  }
  TextCmd_Flush();
}

// Back from the destination: the picked text as it was, where it was.
void MoveCancel(CmdRequests& r) {
  MoveState& ms = FUNC_RunState<MoveState>(r.row);
  r.CloseTop();
  if (TextRec* t = RecOf(ms.pick)) {
    t->status &= ~kTextInUse;
    t->flags = ms.saved.flags;
    t->width = ms.saved.width;
    t->height = ms.saved.height;
    std::memcpy(t->corner, ms.saved.corner, sizeof t->corner);
    t->elementNo = ms.saved.elementNo;
    PdtDraw(PageOf(ms.pick), t, 0);
    TextCmd_Report(kTzmcUpdate, ms.level, *t, 0, true);
    TextCmd_Flush();
  }
  FreeList(ms.pick);
}

void MoveEnd(CmdRequests& r) {
  MoveState& ms = FUNC_RunState<MoveState>(r.row);
  FreeList(ms.pick);
  r.End();
  PANEL_Hide();
}

int MoveAnswer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  MoveState& ms = FUNC_RunState<MoveState>(row);
  CmdRequests r{row, ms.depth};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == 0) MovePick(r, ctx, req);
      else if (step == 1 && RecOf(ms.pick)) MovePlace(r, ctx, req);
      return 0;
    case DIN_ANS_PANEL:
      if (step == 1 && RecOf(ms.pick)) {
        TextRec& t = *RecOf(ms.pick);
        TextCmd_TakeMovePanel(t, true);
        TextCmd_Remeasure(ctx, t);
        SwapTopBand(PztMakeRubber(ctx, ms.pick, t.x, t.y));
      }
      return 0;
    case DIN_ANS_BACK:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == 1) {
        MoveCancel(r);
      } else if (ms.pick) {
        MoveRestore(ms);
        FreeList(ms.pick);
      } else {
        MoveEnd(r);
      }
      return 0;
    case DIN_ANS_FINISH:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == 1 && RecOf(ms.pick)) {  // stays where it is, with any panel values it took
        r.CloseTop();
        TextRec& t = *RecOf(ms.pick);
        t.status &= ~kTextInUse;
        TextCmd_Remeasure(ctx, t);
        PdtDraw(PageOf(ms.pick), &t, 0);
        TextCmd_Report(kTzmcUpdate, ms.level, t, 0, true);
        TextCmd_Flush();
      }
      MoveEnd(r);
      return 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      return 0;
    case DIN_ANS_TERMINATE:
      FUNC_ResetZahyouModes();
      if (step == 1) {
        r.CloseTop();
        if (TextRec* t = RecOf(ms.pick)) t->status &= ~kTextInUse;
        MoveRestore(ms);
      }
      MoveEnd(r);
      return 0;
    default:
      return 2;
  }
}

// ---- Delete -----------------------------------------------------------------------

struct DeleteState {
  int depth = 0;
  ElemPickList* last = nullptr;  // the text picked, then the one deleted last
  DeleteState() = default;
  DeleteState(const DeleteState&) = delete;
  DeleteState& operator=(const DeleteState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~DeleteState() { FreeList(last); }
};

void DeleteDecline(CmdRequests& r) {
  DeleteState& ds = FUNC_RunState<DeleteState>(r.row);
  r.CloseTop();
  if (TextRec* t = RecOf(ds.last)) {
    t->status &= ~kTextHeld;
    PdtDraw(PageOf(ds.last), t, 1);
    TextCmd_Report(kTzmcUnlock, LevelOf(ds.last), *t, 1, false);
    TextCmd_Flush();
  }
}

void DeleteEnd(CmdRequests& r) {
  DeleteState& ds = FUNC_RunState<DeleteState>(r.row);
  FreeList(ds.last);
  r.End();
}

int DeleteAnswer(const FuncTblRec* row, DinRequest* req) {
  DeleteState& ds = FUNC_RunState<DeleteState>(row);
  CmdRequests r{row, ds.depth};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      if (step != 0) return 0;
      int x = 0, y = 0;
      DIN_GetItemPoint(req, 1, &x, &y);
      DIN_DropLastItem(req);
      ElemPickList* list = PdtPick(x, y);
      if (!RecOf(list)) {
        FreeList(list);
        Beep();
        return 0;
      }
      FreeList(ds.last);
      ds.last = list;
      TextRec& t = *RecOf(list);
      t.status |= kTextHeld;
      PdtDraw(PageOf(list), &t, 1);
      TextCmd_Report(kTzmcLock, LevelOf(list), t, 1, false);
      r.Push(DIN_REQ_CLICK, kPromptSure, 1);
      return 0;
    }
    case DIN_ANS_CLICK:
      if (step != 1) return 0;
      r.CloseTop();
      if (TextRec* t = RecOf(ds.last)) {
        t->status = (t->status & ~kTextHeld) | kTextDeleted;
        TextCmd_Report(kTzmcDelete, LevelOf(ds.last), *t, 1, false);
        TextCmd_Flush();
        PdtDraw(PageOf(ds.last), t, 0);
      }
      return 0;
    case DIN_ANS_RCLICK:
      if (step == 1) DeleteDecline(r);
      return 0;
    case DIN_ANS_BACK:
      if (step != 0 || FUNC_ResetZahyouModes() != 0) return 0;
      if (TextRec* t = RecOf(ds.last)) {  // only the text deleted last comes back
        t->status &= ~(kTextDeleted | kTextHeld);
        TextCmd_Report(kTzmcUpdate, LevelOf(ds.last), *t, 0, true);
        TextCmd_Flush();
        PdtDraw(PageOf(ds.last), t, 1);
        FreeList(ds.last);
      } else {
        DeleteEnd(r);
      }
      return 0;
    case DIN_ANS_FINISH:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == 1) DeleteDecline(r);  // never left held
      DeleteEnd(r);
      return 0;
    case DIN_ANS_CLOSE:
      if (step == 0) DIN_SetCloseReply(req, 1);
      return 0;
    case DIN_ANS_TERMINATE:
      if (step != 0) return 0;
      FUNC_ResetZahyouModes();
      DeleteEnd(r);
      return 0;
    default:
      return 2;
  }
}

// ---- Change -----------------------------------------------------------------------

struct ChangeState {
  int depth = 0;
  ElemPickList* pick = nullptr;
  ChangeState() = default;
  ChangeState(const ChangeState&) = delete;
  ChangeState& operator=(const ChangeState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~ChangeState() { FreeList(pick); }
};

void ChangeRelease(CmdRequests& r) {
  ChangeState& cs = FUNC_RunState<ChangeState>(r.row);
  if (TextRec* t = RecOf(cs.pick)) {
    t->status &= ~(kTextHeld | kTextInUse);
    PdtDraw(PageOf(cs.pick), t, 1);
    TextCmd_Report(kTzmcUnlock, LevelOf(cs.pick), *t, 0, false);
    TextCmd_Flush();
  }
  r.CloseTop();
  FreeList(cs.pick);
}

int ChangeAnswer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  ChangeState& cs = FUNC_RunState<ChangeState>(row);
  CmdRequests r{row, cs.depth};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == 0) {
        int x = 0, y = 0;
        DIN_GetItemPoint(req, 1, &x, &y);
        DIN_DropLastItem(req);
        ElemPickList* list = PdtPick(x, y);
        if (!RecOf(list)) {
          FreeList(list);
          Beep();
          return 0;
        }
        TextRec& t = *RecOf(list);
        t.status |= kTextHeld;
        PdtDraw(PageOf(list), &t, 1);
        TextCmd_Report(kTzmcLock, LevelOf(list), t, 0, false);
        TextCmd_Flush();
        char s[kCodeBytes];
        TextString(t, s);
        cs.pick = list;
        PushString(r, s, 1, 1, PztMakeChangeRubber(ctx, list), nullptr);
      } else if (step == 1 && RecOf(cs.pick)) {
        TextRec& t = *RecOf(cs.pick);
        DataPH* page = PageOf(cs.pick);
        t.status = (t.status & ~kTextHeld) | kTextInUse;
        PdtDraw(page, &t, 0);
        PdtListChangeString(ctx, cs.pick, DIN_GetStringAnswer(req));
        t.status &= ~kTextInUse;
        PdtDraw(page, &t, 0);
        TextCmd_Report(kTzmcUnlock, LevelOf(cs.pick), t, 0, false);
        TextCmd_Flush();
        r.CloseTop();
        FreeList(cs.pick);
      }
      return 0;
    case DIN_ANS_BACK:
    case DIN_ANS_FINISH:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == 1) ChangeRelease(r);
      else r.End();
      return 0;
    case DIN_ANS_CLOSE:
      if (step == 0) DIN_SetCloseReply(req, 1);
      return 0;
    case DIN_ANS_TERMINATE:
      FUNC_ResetZahyouModes();
      if (step == 1) ChangeRelease(r);  // never left held
      r.End();
      return 0;
    default:
      return 2;
  }
}

}  // namespace

void TextCmd_Remeasure(DDMContext* ctx, TextRec& t) {
  const int n = t.count < 0 ? 0 : t.count > kTextMaxCodes ? kTextMaxCodes : t.count;
  const FmtXY size = FNT_CalcStrWidth(ctx, t.textLineNo, t.codes, t.height, n);
  t.width = size.x;
  t.height = size.y;
  FmtXY c[4];
  FNT_CalcArea(t.flags, t.x, t.y, t.width, t.height, &c[0], &c[1], &c[2], &c[3]);
  for (int k = 0; k < 4; ++k) t.corner[k] = {c[k].x, c[k].y};
}

uint32_t TextCmd_WithRotation(uint32_t word, double degrees) {
  return (static_cast<uint32_t>(dtol(degrees * 1000.0)) << 8) | (word & 0xFFu);
}

uint32_t TextCmd_WithMirror(uint32_t word, int32_t mirror) { return (word & ~1u) | (mirror ? 1u : 0u); }

void TextCmd_TakeMovePanel(TextRec& t, bool all) {
  const TextMoveSettings& s = TEXT_MoveSettings();
  if (all || s.heightFixed.load(std::memory_order_relaxed))
    t.height = dtol(s.height.load(std::memory_order_relaxed) * 100000.0);
  if (all || s.angleFixed.load(std::memory_order_relaxed))
    t.flags = TextCmd_WithRotation(t.flags, s.angle.load(std::memory_order_relaxed));
  if (all || s.mirrorFixed.load(std::memory_order_relaxed))
    t.flags = TextCmd_WithMirror(t.flags, s.mirror.load(std::memory_order_relaxed));
}

void TextCmd_Report(int operation, int16_t level, const TextRec& t, int32_t extra, bool record) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeTextPage, 0, level, t.elementNo, extra, 0, 0,
                  record ? static_cast<int32_t>(sizeof t) : 0, record ? &t : nullptr);
}

void TextCmd_Flush() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

int CMD_TextPlace(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext*) {
    if (!FUNC_Begin(row)) return 0;
    SHELL_Port().SetButtonBarDataKind(kDataKindText);
    FmtXY at{};
    if (DinRequest* top = DIN_TopRequest()) at = {top->rubberCursorX, top->rubberCursorY};
    CmdRequests r{row, FUNC_RunState<PlaceState>(row).depth};
    PushString(r, "", 0, 0, nullptr, &at);
    ClassToPanel();
    PANEL_Show(kTextPlacePanelNo);
    return 0;
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return PlaceAnswer(row, ctx, req); });
}

int TextCmd_Start(const FuncTblRec* row, DDMContext* ctx, const std::function<int*()>& reset, int requestType,
                  int prompt, int panel) {
  if (!FUNC_Begin(row)) return 0;
  SHELL_Port().SetButtonBarDataKind(kDataKindText);
  int* depth = reset();
  if (panel) PANEL_Show(panel);
  CmdRequests r{row, *depth};
  r.Push(requestType, prompt, 0);
  FUNC_CursorJump(ctx);
  return 0;
}

namespace {

// The depth of a command's fresh state.
template <typename State>
std::function<int*()> Fresh(const FuncTblRec* row) {
  return [row] { return &FUNC_RunState<State>(row).depth; };
}

}  // namespace

int CMD_TextMove(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext* ctx) {
    return TextCmd_Start(row, ctx, Fresh<MoveState>(row), DIN_REQ_POINT, kPromptMove, kTextMovePanelNo);
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return MoveAnswer(row, ctx, req); });
}

int CMD_TextDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext* ctx) {
    return TextCmd_Start(row, ctx, Fresh<DeleteState>(row), DIN_REQ_POINT, kPromptDelete, 0);
  };
  return CmdCall(flag, req, start, [&](DDMContext*) { return DeleteAnswer(row, req); });
}

int CMD_TextChange(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext* ctx) {
    return TextCmd_Start(row, ctx, Fresh<ChangeState>(row), DIN_REQ_POINT, kPromptChange, 0);
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return ChangeAnswer(row, ctx, req); });
}
