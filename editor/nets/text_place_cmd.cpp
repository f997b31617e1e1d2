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
// (6) Place, move, delete and change edit through a batch: a placed text
//     joins one as added; a pick touches the text (its mark, its hold told,
//     its repaint), the step that ends the edit commits it or takes it back,
//     and the members' redraw request closes each. Move and delete tell the
//     members to repaint the text at once (TextTold). What a later back
//     undoes (the last placed, moved or deleted text) is an edit of its own:
//     the text held again, changed, let go.
#include "editor/nets/text_place_cmd.h"

#include <cstring>
#include <utility>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_holds.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "editor/common/step_command.h"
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
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr int kStringBytes = 61;          // typed input
constexpr size_t kCodeBytes = 2 * kTextMaxCodes + 1;  // a text's codes as bytes
constexpr char kCaption[] = "CMD_Text";
// Move and delete ask the members to repaint the text at once; change does not
// but asks for their redraw right after its hold.
constexpr EditBatch::TextTold kToldAtOnce{1, false}, kToldChange{0, true};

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

// The text at the request's first point (the item dropped; *at the point):
// its pick list, or null after a beep when there is none.
ElemPickList* PickText(DinRequest* req, FmtXY* at) {
  DIN_GetItemPoint(req, 1, &at->x, &at->y);
  DIN_DropLastItem(req);
  ElemPickList* list = PdtPick(at->x, at->y);
  if (RecOf(list)) return list;
  FreeList(list);
  Beep();
  return nullptr;
}

// A string request over the others (the string record is the request's).
bool PushString(StepCmd& r, const char* initial, int show, int step, RubberList* band, const FmtXY* at) {
  StringIORec* io = StringIO(initial, kStringBytes, 2, show);
  if (!io) {
    RubberListFree(nullptr, band, kCaption);
    return false;
  }
  DinRequest* q = DIN_PushStepRequest(r.row->funcNo, DIN_REQ_STRING, 0, PROMPT_ENTER_TEXT, 0, io, step);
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
  ElemPickList* pending = nullptr;    // the text following the cursor
  std::vector<EditBatch> placed;  // each text in the design, kept with its way back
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
  PdtSetTextHeight(cls, dtol(s.height.load(std::memory_order_relaxed) * kUnitsPerMm));
  uint32_t word = TextCmd_WithRotation(PdtGetTextAngle(cls), s.angle.load(std::memory_order_relaxed));
  PdtSetTextAngle(cls, TextCmd_WithMirror(word, s.mirror.load(std::memory_order_relaxed)));
}

void ClassToPanel() {
  DataPH* cls = PDT_GetPDTClass();
  const uint32_t word = PdtGetTextAngle(cls);
  TextPlaceSettings& s = TEXT_PlaceSettings();
  s.height.store(PdtGetTextHeight(cls) / kUnitsPerMm, std::memory_order_relaxed);
  s.angle.store((static_cast<int32_t>(word) >> 8) / 1000.0, std::memory_order_relaxed);
  s.mirror.store(int32_t(word & 1u), std::memory_order_relaxed);
}


void PlaceString(StepCmd& r, DDMContext* ctx, DinRequest* req) {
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
  r.Push(DIN_REQ_POINT, PROMPT_PLACE_AT, 1, 0, PztMakeRubber(ctx, ps.pending, at.x, at.y), &at);
}

// A placed text taken back: held and deleted in the design, told as the
// delete command tells it.
void DeletePlaced(DDMContext* ctx, const ElemPickEntry& e) {
  EditBatch back(VPT_DefaultWindow());
  back.Touch(ctx, PdtEntryPage(e), PdtEntryRecord(e), 0, kToldAtOnce);
  back.DeleteText(ctx, 0);
  back.AskRedraw();
  back.Commit(ctx);
}

void PlacePosition(StepCmd& r, DDMContext* ctx, DinRequest* req) {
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
      ps.pending = PdtTempUndoLast(ps.pending);
      EditBatch placed(VPT_DefaultWindow());  // the store told it registered
      placed.Added(ctx, page, slot);
      placed.Commit(ctx);
      ps.placed.push_back(EditInverseKept(ctx, [e](DDMContext* c) { DeletePlaced(c, e); }));
    } else {
      PdtDraw(LastPendingPage(ps), LastPending(ps), 0);  // kept pending, inserted at the finish
    }
  }
  r.CloseTop();
}

bool PlaceHasLast(const PlaceState& ps) { return !ps.placed.empty() || (ps.pending && ps.pending->count > 0); }

// Takes the text placed last back: one still pending leaves no trace, one in
// the design is taken back by its kept batch.
void PlaceTakeBackLast(PlaceState& ps, DDMContext* ctx) {
  if (ps.pending && ps.pending->count > 0) {
    ps.pending = PdtTempUndoLast(ps.pending);
    EditBatch_RedrawRequest();
  } else if (!ps.placed.empty()) {
    ps.placed.back().TakeBack(ctx);
    ps.placed.pop_back();
  } else {
    EditBatch_RedrawRequest();
  }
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

PlaceState& PlaceOf(const StepCmd& c) { return FUNC_RunState<PlaceState>(c.row); }

// The string just entered leaves no trace.
StepNext PlaceDropString(StepCmd& c, const StepAns&) {
  PlaceState& ps = PlaceOf(c);
  ps.pending = PdtTempUndoLast(ps.pending);
  c.CloseTop();
  return StepNext::kStay;
}

StepHook PlacePanelAt(int step) {
  return [step](StepCmd& c, const StepAns& a) {
    if (a.kind == DIN_ANS_PANEL) PlacePanel(PlaceOf(c), c.ctx, step);
    return StepNext::kStay;
  };
}

StepCommand PlaceCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_TEXTS;
  d.start = [](StepCmd& c, int) {
    FmtXY at{};
    if (DinRequest* top = DIN_TopRequest()) at = {top->rubberCursorX, top->rubberCursorY};
    PushString(c, "", 0, 0, nullptr, &at);
    ClassToPanel();
    PANEL_Show(kTextPlacePanelNo);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    PlaceState& ps = PlaceOf(c);
    ps.pending = PdtTempCommit(ps.pending);  // a text that could not go in at its click
    ps.placed.clear();
  };
  d.steps = {
      // Back asks to take the last text back while there is one.
      {.step = 0,
       .input = [](StepCmd& c, const StepAns& a) {
         PlaceString(c, c.ctx, a.req);
         return StepNext::kStay;
       },
       .back = [](StepCmd& c, const StepAns&) {
         if (!PlaceHasLast(PlaceOf(c))) return StepNext::kEnd;
         c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, 2);
         return StepNext::kStay;
       },
       .panel = PlacePanelAt(0),
       .closable = 1},
      {.step = 1,
       .input = [](StepCmd& c, const StepAns& a) {
         PlacePosition(c, c.ctx, a.req);
         return StepNext::kStay;
       },
       .finish = PlaceDropString,
       .back = PlaceDropString,
       .terminate = [](StepCmd& c, const StepAns& a) {
         PlaceDropString(c, a);
         return StepNext::kEnd;
       },
       .panel = PlacePanelAt(1),
       .closable = 1},
      StepQuestion(2, [](StepCmd& c, const StepAns&) {
        PlaceTakeBackLast(PlaceOf(c), c.ctx);
        c.CloseTop();
        return StepNext::kStay;
      }),
  };
  d.steps.back().terminate = StepStay;
  return d;
}

// ---- Move -------------------------------------------------------------------------

struct MoveState {
  ElemPickList* pick = nullptr;  // the text being moved, then the last one moved
  int16_t level = 0;             // its level when picked
  TextRec saved{};               // the record as it was when picked
  FmtXY origin{};
  FmtXY delta{};
  EditBatch batch;               // the edit while the text is picked
  MoveState() = default;
  MoveState(const MoveState&) = delete;
  MoveState& operator=(const MoveState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~MoveState() { FreeList(pick); }
};

// The picked values shown in the panel where their switch is free.
void ShowOwnValues(const TextRec& t) {
  TextMoveSettings& s = TEXT_MoveSettings();
  if (!s.heightFixed.load(std::memory_order_relaxed)) s.height.store(t.height / kUnitsPerMm, std::memory_order_relaxed);
  if (!s.angleFixed.load(std::memory_order_relaxed))
    s.angle.store((static_cast<int32_t>(t.flags) >> 8) / 1000.0, std::memory_order_relaxed);
  if (!s.mirrorFixed.load(std::memory_order_relaxed)) s.mirror.store(int32_t(t.flags & 1u), std::memory_order_relaxed);
  PANEL_Refresh(kTextMovePanelNo);
}

void MovePick(StepCmd& r, DDMContext* ctx, DinRequest* req) {
  MoveState& ms = FUNC_RunState<MoveState>(r.row);
  FmtXY at{};
  ElemPickList* list = PickText(req, &at);
  if (!list) return;
  FreeList(ms.pick);  // only the last move can be taken back
  TextRec& t = *RecOf(list);
  ms.saved = t;
  ms.level = LevelOf(list);
  ms.origin = {t.x, t.y};
  ms.delta = {};
  ShowOwnValues(t);
  ms.pick = list;
  ms.batch = EditBatch(VPT_DefaultWindow());
  ms.batch.Touch(ctx, PageOf(list), &t, 1, kToldAtOnce);  // in use: it follows the cursor
  TextCmd_TakeMovePanel(t, false);
  r.Push(DIN_REQ_POINT, PROMPT_MOVE_POSITION, 1, 0, PztMakeRubber(ctx, list, ms.origin.x, ms.origin.y), &at);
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

void MovePlace(StepCmd& r, DDMContext* ctx, DinRequest* req) {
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
  TextRec* copy = toActive ? InsertCopy(*t, ActiveLevel(ctx), e) : nullptr;
  if (copy) {  // the copy stands for it on the active level
    copy->status &= ~(kTextInUse | kTextHeld);
    ms.batch.Added(ctx, PdtEntryPage(e), copy);
    ms.batch.DeleteText(ctx, 0);
  }
  ms.batch.AskRedraw();
  ms.batch.Commit(ctx);
}

// The last moved text put back as it was when picked: held again, a copy
// of it as picked stored on its old level, the moved record deleted.
void MoveRestore(MoveState& ms, DDMContext* ctx) {
  ElemPickEntry* e = First(ms.pick);
  if (!e || !PdtEntryRecord(*e)) return;
  EditBatch back(VPT_DefaultWindow());
  back.Touch(ctx, PdtEntryPage(*e), PdtEntryRecord(*e), 1, kToldAtOnce);
  if (TextRec* restored = InsertCopy(ms.saved, ms.level, *e)) {
    back.Added(ctx, PdtEntryPage(*e), restored);
    back.DeleteText(ctx, 0);
  }
  back.AskRedraw();
  back.Commit(ctx);
}

// Back from the destination (or the run ended there): the picked text given
// back as it was, where it was.
void MoveCancel(StepCmd& r, DDMContext* ctx) {
  MoveState& ms = FUNC_RunState<MoveState>(r.row);
  r.CloseTop();
  ms.batch.AskRedraw();
  ms.batch.TakeBack(ctx);
  FreeList(ms.pick);
}


MoveState& MoveOf(const StepCmd& c) { return FUNC_RunState<MoveState>(c.row); }

StepCommand MoveCommand() {
  StepCommand d = TextCmd_Command(DIN_REQ_POINT, PROMPT_TEXT_MOVE, kTextMovePanelNo);
  d.finish = [](StepCmd& c) { FreeList(MoveOf(c).pick); };
  d.steps = {
      // Back puts the text moved last back as it was, then ends.
      {.step = 0,
       .input = [](StepCmd& c, const StepAns& a) {
         MovePick(c, c.ctx, a.req);
         return StepNext::kStay;
       },
       .back = [](StepCmd& c, const StepAns&) {
         MoveState& ms = MoveOf(c);
         if (!ms.pick) return StepNext::kEnd;
         MoveRestore(ms, c.ctx);
         FreeList(ms.pick);
         return StepNext::kStay;
       },
       .closable = 1},
      // Finish leaves the text where it stands (with any panel values it
      // took) and ends; back and terminate give it back as it was.
      {.step = 1,
       .input = [](StepCmd& c, const StepAns& a) {
         if (RecOf(MoveOf(c).pick)) MovePlace(c, c.ctx, a.req);
         return StepNext::kStay;
       },
       .finish = [](StepCmd& c, const StepAns&) {
         MoveState& ms = MoveOf(c);
         if (RecOf(ms.pick)) {
           c.CloseTop();
           TextCmd_Remeasure(c.ctx, *RecOf(ms.pick));
           ms.batch.AskRedraw();
           ms.batch.Commit(c.ctx);
         }
         return StepNext::kEnd;
       },
       .back = [](StepCmd& c, const StepAns&) {
         MoveCancel(c, c.ctx);
         return StepNext::kStay;
       },
       .terminate = [](StepCmd& c, const StepAns&) {
         MoveCancel(c, c.ctx);
         return StepNext::kEnd;
       },
       .panel = [](StepCmd& c, const StepAns& a) {
         MoveState& ms = MoveOf(c);
         if (a.kind != DIN_ANS_PANEL || !RecOf(ms.pick)) return StepNext::kStay;
         TextRec& t = *RecOf(ms.pick);
         TextCmd_TakeMovePanel(t, true);
         TextCmd_Remeasure(c.ctx, t);
         SwapTopBand(PztMakeRubber(c.ctx, ms.pick, t.x, t.y));
         return StepNext::kStay;
       },
       .closable = 1},
  };
  return d;
}

// ---- Delete -----------------------------------------------------------------------

struct DeleteState {
  ElemPickList* last = nullptr;  // the text picked, then the one deleted last
  EditBatch batch;               // the edit while the text is picked
  DeleteState() = default;
  DeleteState(const DeleteState&) = delete;
  DeleteState& operator=(const DeleteState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~DeleteState() { FreeList(last); }
};

void DeleteDecline(StepCmd& r, DDMContext* ctx) {
  DeleteState& ds = FUNC_RunState<DeleteState>(r.row);
  r.CloseTop();
  ds.batch.AskRedraw();
  ds.batch.TakeBack(ctx);
}


DeleteState& DeleteOf(const StepCmd& c) { return FUNC_RunState<DeleteState>(c.row); }

void DeletePick(StepCmd& c, DinRequest* req) {
  DeleteState& ds = DeleteOf(c);
  FmtXY at{};
  ElemPickList* list = PickText(req, &at);
  if (!list) return;
  FreeList(ds.last);
  ds.last = list;
  ds.batch = EditBatch(VPT_DefaultWindow());
  ds.batch.Touch(c.ctx, PageOf(list), RecOf(list), 0, kToldAtOnce);
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 1);
}

// Back at the pick: only the text deleted last comes back; else the end.
StepNext DeleteBack(StepCmd& c, const StepAns&) {
  DeleteState& ds = DeleteOf(c);
  TextRec* t = RecOf(ds.last);
  if (!t) return StepNext::kEnd;
  EditBatch back(VPT_DefaultWindow());
  back.Touch(c.ctx, PageOf(ds.last), t, 0, kToldAtOnce);
  t->status &= ~kTextDeleted;
  back.AskRedraw();
  back.Commit(c.ctx);
  FreeList(ds.last);
  return StepNext::kStay;
}

StepCommand DeleteCommand() {
  StepCommand d = TextCmd_Command(DIN_REQ_POINT, PROMPT_TEXT_DELETE, 0);
  d.finish = [](StepCmd& c) { FreeList(DeleteOf(c).last); };
  d.steps = {
      {.step = 0,
       .input = [](StepCmd& c, const StepAns& a) {
         DeletePick(c, a.req);
         return StepNext::kStay;
       },
       .back = DeleteBack,
       .closable = 1},
      TextCmd_DeleteQuestion(1,
                             [](StepCmd& c, const StepAns&) {
                               DeleteState& ds = DeleteOf(c);
                               c.CloseTop();
                               ds.batch.DeleteText(c.ctx, 0);
                               ds.batch.Commit(c.ctx);
                               return StepNext::kStay;
                             },
                             DeleteDecline),
  };
  return d;
}

// ---- Change -----------------------------------------------------------------------

struct ChangeState {
  ElemPickList* pick = nullptr;
  EditBatch batch;  // the edit while the text is picked
  ChangeState() = default;
  ChangeState(const ChangeState&) = delete;
  ChangeState& operator=(const ChangeState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~ChangeState() { FreeList(pick); }
};

void ChangeRelease(StepCmd& r, DDMContext* ctx) {
  ChangeState& cs = FUNC_RunState<ChangeState>(r.row);
  cs.batch.AskRedraw();
  cs.batch.TakeBack(ctx);
  r.CloseTop();
  FreeList(cs.pick);
}

ChangeState& ChangeOf(const StepCmd& c) { return FUNC_RunState<ChangeState>(c.row); }

void ChangePick(StepCmd& c, DinRequest* req) {
  ChangeState& cs = ChangeOf(c);
  FmtXY at{};
  ElemPickList* list = PickText(req, &at);
  if (!list) return;
  TextRec& t = *RecOf(list);
  cs.batch = EditBatch(VPT_DefaultWindow());
  cs.batch.Touch(c.ctx, PageOf(list), &t, 0, kToldChange);
  char text[kCodeBytes];
  TextString(t, text);
  cs.pick = list;
  PushString(c, text, 1, 1, PztMakeChangeRubber(c.ctx, list), nullptr);
}

StepNext ChangeString(StepCmd& c, const StepAns& a) {
  ChangeState& cs = ChangeOf(c);
  if (!RecOf(cs.pick)) return StepNext::kStay;
  PdtListChangeString(c.ctx, cs.pick, DIN_GetStringAnswer(a.req));
  cs.batch.AskRedraw();
  cs.batch.Commit(c.ctx);
  c.CloseTop();
  FreeList(cs.pick);
  return StepNext::kStay;
}

StepCommand ChangeCommand() {
  StepCommand d = TextCmd_Command(DIN_REQ_POINT, PROMPT_TEXT_CHANGE, 0);
  const auto release = [](StepCmd& c, const StepAns&) {
    ChangeRelease(c, c.ctx);
    return StepNext::kStay;
  };
  d.steps = {
      {.step = 0,
       .input = [](StepCmd& c, const StepAns& a) {
         ChangePick(c, a.req);
         return StepNext::kStay;
       },
       .closable = 1},
      // Finish and back let the text go and ask for a pick again.
      {.step = 1,
       .input = ChangeString,
       .finish = release,
       .back = release,
       .terminate = [](StepCmd& c, const StepAns&) {
         ChangeRelease(c, c.ctx);  // never left held
         return StepNext::kEnd;
       },
       .closable = 0},
  };
  return d;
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
    t.height = dtol(s.height.load(std::memory_order_relaxed) * kUnitsPerMm);
  if (all || s.angleFixed.load(std::memory_order_relaxed))
    t.flags = TextCmd_WithRotation(t.flags, s.angle.load(std::memory_order_relaxed));
  if (all || s.mirrorFixed.load(std::memory_order_relaxed))
    t.flags = TextCmd_WithMirror(t.flags, s.mirror.load(std::memory_order_relaxed));
}

int CMD_TextPlace(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = PlaceCommand();
  return StepCommandCall(row, flag, req, cmd);
}

StepCommand TextCmd_Command(int requestType, int prompt, int panel) {
  StepCommand d;
  d.panel = panel != 0;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_TEXTS;
  d.start = [=](StepCmd& c, int) {
    if (panel) PANEL_Show(panel);
    c.Push(requestType, prompt, 0);
    return StepNext::kStay;
  };
  return d;
}

StepDecl TextCmd_DeleteQuestion(int step, StepHook yes, void (*decline)(StepCmd&, DDMContext*)) {
  StepDecl q = StepQuestion(step, std::move(yes), [decline](StepCmd& c, const StepAns&) {
    decline(c, c.ctx);
    return StepNext::kStay;
  });
  q.finish = [decline](StepCmd& c, const StepAns&) {
    decline(c, c.ctx);
    return StepNext::kEnd;
  };
  q.terminate = StepStay;
  return q;
}

int CMD_TextMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = MoveCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_TextDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = DeleteCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_TextChange(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ChangeCommand();
  return StepCommandCall(row, flag, req, cmd);
}
