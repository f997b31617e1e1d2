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

struct PlaceState {
  int depth = 0;
  ElemPickList* pending = nullptr;    // the text following the cursor
  std::vector<ElemPickEntry> placed;  // in the design, for the operation back
  char entered[kStringBytes + 1] = {};
};
PlaceState g_place;

TextRec* LastPending() {
  ElemPickList* l = g_place.pending;
  return l && l->count > 0 ? PdtEntryRecord(l->entries[l->count - 1]) : nullptr;
}
DataPH* LastPendingPage() {
  ElemPickList* l = g_place.pending;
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
  g_place.pending = PdtTempCommit(g_place.pending);  // a text that could not go in at its click
  g_place.placed.clear();
  r.End();
  PANEL_Hide();
}

void PlaceString(CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  const char* s = DIN_GetStringAnswer(req);
  if (!s || !*s) return;  // no characters: nothing to place, the string is asked again
  std::memset(g_place.entered, 0, sizeof g_place.entered);
  std::strncpy(g_place.entered, s, kStringBytes);  // the request already cut it on a character boundary
  const FmtXY at{req->rubberCursorX, req->rubberCursorY};
  DataPH* cls = PDT_GetPDTClass();
  const int32_t before = g_place.pending ? g_place.pending->count : 0;
  g_place.pending = PdtTempAppend(ctx, g_place.pending, kTextDeleted, ActiveLevel(ctx), ActiveTextLine(ctx),
                                  g_place.entered, at.x, at.y, PdtGetTextAngle(cls), PdtGetTextHeight(cls));
  if (!g_place.pending || g_place.pending->count == before) return;
  r.Push(DIN_REQ_POINT, kPromptPlace, 1, 0, PztMakeRubber(ctx, g_place.pending, at.x, at.y), &at);
}

void PlacePosition(CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  DataPH* cls = PDT_GetPDTClass();
  const int16_t level = ActiveLevel(ctx);
  {
    auto hold = PdtTempLock();  // the view's repaint reads the pending texts
    if (TextRec* t = LastPending()) {
      PDT_SetNewHead(LastPendingPage(), level);
      PDT_SetNewData(ctx, t, g_place.entered, x, y, ActiveTextLine(ctx), PdtGetTextAngle(cls),
                     PdtGetTextHeight(cls));
    }
  }
  if (TextRec* t = LastPending()) {
    TextRec copy = *t;
    DataPH* page = nullptr;
    if (TextRec* slot = PDT_InsertNewData(level, &copy, &page)) {
      ElemPickEntry e{};
      e.part = page;
      e.pins = reinterpret_cast<DataPH*>(slot);
      g_place.placed.push_back(e);
      g_place.pending = PdtTempUndoLast(g_place.pending);
      TextCmd_Flush();
      PdtDraw(page, slot, 1);
    } else {
      PdtDraw(LastPendingPage(), LastPending(), 0);  // kept pending, inserted at the finish
    }
  }
  r.CloseTop();
}

bool PlaceHasLast() { return !g_place.placed.empty() || (g_place.pending && g_place.pending->count > 0); }

// Takes the text placed last back: one still pending leaves no trace, one in
// the design is deleted there.
void PlaceUndoLast() {
  if (g_place.pending && g_place.pending->count > 0) {
    g_place.pending = PdtTempUndoLast(g_place.pending);
  } else if (!g_place.placed.empty()) {
    const ElemPickEntry e = g_place.placed.back();
    g_place.placed.pop_back();
    TextRec* t = PdtEntryRecord(e);
    t->status |= kTextDeleted;
    TextCmd_Report(kTzmcDelete, PdtEntryLevel(e), *t, 1, false);
    PdtDraw(PdtEntryPage(e), t, 0);
  }
  TextCmd_Flush();
}

// The text following the cursor filled again with the class's new values.
void PlacePanel(DDMContext* ctx, int step) {
  PanelToClass();
  if (step != 1 || !LastPending()) return;
  DataPH* cls = PDT_GetPDTClass();
  TextRec* t = LastPending();
  {
    auto hold = PdtTempLock();
    char s[kCodeBytes];
    TextString(*t, s);
    PDT_SetNewData(ctx, t, s, t->x, t->y, t->textLineNo, PdtGetTextAngle(cls), PdtGetTextHeight(cls));
    t->status |= kTextDeleted;
  }
  SwapTopBand(PztMakeRubber(ctx, g_place.pending, t->x, t->y));
}

int PlaceAnswer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  CmdRequests r{row, g_place.depth};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == 0) PlaceString(r, ctx, req);
      else if (step == 1) PlacePosition(r, ctx, req);
      return 0;
    case DIN_ANS_PANEL:
      if (step == 0 || step == 1) PlacePanel(ctx, step);
      return 0;
    case DIN_ANS_BACK:
    case DIN_ANS_FINISH: {
      if (step == 2) return 0;
      if (FUNC_ResetZahyouModes() != 0) return 0;
      const bool back = DIN_GetAnswerKind(req) == DIN_ANS_BACK;
      if (step == 1) {  // the string just entered leaves no trace
        g_place.pending = PdtTempUndoLast(g_place.pending);
        r.CloseTop();
      } else if (!back) {
        PlaceEnd(r);
      } else if (PlaceHasLast()) {
        r.Push(DIN_REQ_CLICK, kPromptBack, 2);
      } else {
        r.End();
        PANEL_Hide();
      }
      return 0;
    }
    case DIN_ANS_CLICK:
      if (step != 2) return 0;
      PlaceUndoLast();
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
        g_place.pending = PdtTempUndoLast(g_place.pending);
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
};
MoveState g_move;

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
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  ElemPickList* list = PdtPick(x, y);
  if (!RecOf(list)) {
    FreeList(list);
    return Beep();
  }
  FreeList(g_move.pick);  // only the last move can be taken back
  TextRec& t = *RecOf(list);
  g_move.saved = t;
  g_move.level = LevelOf(list);
  g_move.origin = {t.x, t.y};
  g_move.delta = {};
  ShowOwnValues(t);
  g_move.pick = list;
  t.status |= kTextInUse;
  PdtDraw(PageOf(list), &t, 0);
  TextCmd_Report(kTzmcLock, g_move.level, t, 1, false);
  TextCmd_TakeMovePanel(t, false);
  const FmtXY at{x, y};
  r.Push(DIN_REQ_POINT, kPromptMoveTo, 1, 0, PztMakeRubber(ctx, list, g_move.origin.x, g_move.origin.y), &at);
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
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  r.CloseTop();
  ElemPickEntry& e = *First(g_move.pick);
  TextRec* t = PdtEntryRecord(e);
  TextCmd_Remeasure(ctx, *t);
  PdtListOffset(g_move.pick, g_move.origin.x, g_move.origin.y, x, y);
  g_move.delta = {x - g_move.origin.x, y - g_move.origin.y};
  const bool toActive = TEXT_MoveSettings().toActive.load(std::memory_order_relaxed) != 0;
  const int16_t active = ActiveLevel(ctx);
  TextRec* old = t;
  t->status &= ~kTextInUse;
  TextRec* copy = toActive ? InsertCopy(*t, active, e) : nullptr;
  if (copy) {
    TextCmd_Report(kTzmcDelete, g_move.level, *old, 1, false);
    old->status = (old->status & ~kTextHeld) | kTextDeleted;
    copy->status &= ~kTextHeld;
    t = copy;
  } else {
    TextCmd_Report(kTzmcUpdate, g_move.level, *t, 0, true);
  }
  PdtDraw(PdtEntryPage(e), t, 1);
  TextCmd_Flush();
}

// The last moved (or the picked) text put back as it was when picked: a copy
// of it on its old level, the moved record deleted.
void MoveRestore() {
  ElemPickEntry* e = First(g_move.pick);
  if (!e) return;
  TextRec* moved = PdtEntryRecord(*e);
  const int16_t movedLevel = PdtEntryLevel(*e);
  DataPH* movedPage = PdtEntryPage(*e);
  moved->status |= kTextInUse;
  PdtDraw(movedPage, moved, 0);
  moved->status &= ~kTextInUse;
  TextRec* back = InsertCopy(g_move.saved, g_move.level, *e);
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
  r.CloseTop();
  if (TextRec* t = RecOf(g_move.pick)) {
    t->status &= ~kTextInUse;
    t->flags = g_move.saved.flags;
    t->width = g_move.saved.width;
    t->height = g_move.saved.height;
    std::memcpy(t->corner, g_move.saved.corner, sizeof t->corner);
    t->elementNo = g_move.saved.elementNo;
    PdtDraw(PageOf(g_move.pick), t, 0);
    TextCmd_Report(kTzmcUpdate, g_move.level, *t, 0, true);
    TextCmd_Flush();
  }
  FreeList(g_move.pick);
}

void MoveEnd(CmdRequests& r) {
  FreeList(g_move.pick);
  r.End();
  PANEL_Hide();
}

int MoveAnswer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  CmdRequests r{row, g_move.depth};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == 0) MovePick(r, ctx, req);
      else if (step == 1 && RecOf(g_move.pick)) MovePlace(r, ctx, req);
      return 0;
    case DIN_ANS_PANEL:
      if (step == 1 && RecOf(g_move.pick)) {
        TextRec& t = *RecOf(g_move.pick);
        TextCmd_TakeMovePanel(t, true);
        TextCmd_Remeasure(ctx, t);
        SwapTopBand(PztMakeRubber(ctx, g_move.pick, t.x, t.y));
      }
      return 0;
    case DIN_ANS_BACK:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == 1) {
        MoveCancel(r);
      } else if (g_move.pick) {
        MoveRestore();
        FreeList(g_move.pick);
      } else {
        MoveEnd(r);
      }
      return 0;
    case DIN_ANS_FINISH:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == 1 && RecOf(g_move.pick)) {  // stays where it is, with any panel values it took
        r.CloseTop();
        TextRec& t = *RecOf(g_move.pick);
        t.status &= ~kTextInUse;
        TextCmd_Remeasure(ctx, t);
        PdtDraw(PageOf(g_move.pick), &t, 0);
        TextCmd_Report(kTzmcUpdate, g_move.level, t, 0, true);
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
        if (TextRec* t = RecOf(g_move.pick)) t->status &= ~kTextInUse;
        MoveRestore();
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
};
DeleteState g_delete;

void DeleteDecline(CmdRequests& r) {
  r.CloseTop();
  if (TextRec* t = RecOf(g_delete.last)) {
    t->status &= ~kTextHeld;
    PdtDraw(PageOf(g_delete.last), t, 1);
    TextCmd_Report(kTzmcUnlock, LevelOf(g_delete.last), *t, 1, false);
    TextCmd_Flush();
  }
}

void DeleteEnd(CmdRequests& r) {
  FreeList(g_delete.last);
  r.End();
}

int DeleteAnswer(const FuncTblRec* row, DinRequest* req) {
  CmdRequests r{row, g_delete.depth};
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
      FreeList(g_delete.last);
      g_delete.last = list;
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
      if (TextRec* t = RecOf(g_delete.last)) {
        t->status = (t->status & ~kTextHeld) | kTextDeleted;
        TextCmd_Report(kTzmcDelete, LevelOf(g_delete.last), *t, 1, false);
        TextCmd_Flush();
        PdtDraw(PageOf(g_delete.last), t, 0);
      }
      return 0;
    case DIN_ANS_RCLICK:
      if (step == 1) DeleteDecline(r);
      return 0;
    case DIN_ANS_BACK:
      if (step != 0 || FUNC_ResetZahyouModes() != 0) return 0;
      if (TextRec* t = RecOf(g_delete.last)) {  // only the text deleted last comes back
        t->status &= ~(kTextDeleted | kTextHeld);
        TextCmd_Report(kTzmcUpdate, LevelOf(g_delete.last), *t, 0, true);
        TextCmd_Flush();
        PdtDraw(PageOf(g_delete.last), t, 1);
        FreeList(g_delete.last);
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
};
ChangeState g_change;

void ChangeRelease(CmdRequests& r) {
  if (TextRec* t = RecOf(g_change.pick)) {
    t->status &= ~(kTextHeld | kTextInUse);
    PdtDraw(PageOf(g_change.pick), t, 1);
    TextCmd_Report(kTzmcUnlock, LevelOf(g_change.pick), *t, 0, false);
    TextCmd_Flush();
  }
  r.CloseTop();
  FreeList(g_change.pick);
}

int ChangeAnswer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  CmdRequests r{row, g_change.depth};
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
        g_change.pick = list;
        PushString(r, s, 1, 1, PztMakeChangeRubber(ctx, list), nullptr);
      } else if (step == 1 && RecOf(g_change.pick)) {
        TextRec& t = *RecOf(g_change.pick);
        DataPH* page = PageOf(g_change.pick);
        t.status = (t.status & ~kTextHeld) | kTextInUse;
        PdtDraw(page, &t, 0);
        PdtListChangeString(ctx, g_change.pick, DIN_GetStringAnswer(req));
        t.status &= ~kTextInUse;
        PdtDraw(page, &t, 0);
        TextCmd_Report(kTzmcUnlock, LevelOf(g_change.pick), t, 0, false);
        TextCmd_Flush();
        r.CloseTop();
        FreeList(g_change.pick);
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
    while (g_place.pending) g_place.pending = PdtTempUndoLast(g_place.pending);  // never an earlier run's
    g_place = PlaceState{};
    FmtXY at{};
    if (DinRequest* top = DIN_TopRequest()) at = {top->rubberCursorX, top->rubberCursorY};
    CmdRequests r{row, g_place.depth};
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

// A fresh state of a command that picks one text, its last pick freed; its depth.
template <typename State>
std::function<int*()> Fresh(State& state, ElemPickList* State::*pick) {
  return [&state, pick] {
    FreeList(state.*pick);
    state = State{};
    return &state.depth;
  };
}

}  // namespace

int CMD_TextMove(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext* ctx) {
    return TextCmd_Start(row, ctx, Fresh(g_move, &MoveState::pick), DIN_REQ_POINT, kPromptMove, kTextMovePanelNo);
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return MoveAnswer(row, ctx, req); });
}

int CMD_TextDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext* ctx) {
    return TextCmd_Start(row, ctx, Fresh(g_delete, &DeleteState::last), DIN_REQ_POINT, kPromptDelete, 0);
  };
  return CmdCall(flag, req, start, [&](DDMContext*) { return DeleteAnswer(row, req); });
}

int CMD_TextChange(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext* ctx) {
    return TextCmd_Start(row, ctx, Fresh(g_change, &ChangeState::pick), DIN_REQ_POINT, kPromptChange, 0);
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return ChangeAnswer(row, ctx, req); });
}
