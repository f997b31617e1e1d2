// The part-derived text commands: box assign and part texts, and the single
// assign, part and pin-name texts that hang on the cursor until placed.
//
// NOTES ON THE DESIGN
// (1) Single commands: the pick request carries step 0 (nothing pending) or
//     2 (the text placed last still pending, so back can take it up again);
//     the position request on top of it is step 1. The pending text is a
//     deleted private copy until placed and enters the design only at the
//     next pick, a finish or a terminate from step 2.
// (2) The placement angle is recomputed from the part's own angle word at
//     every placement and panel change, so a panel change while the text
//     hangs on the cursor turns it as the placement will.
// (3) A pin-name text's leader always starts at the pin, also after a back
//     has taken up a text that was placed elsewhere.
// (4) Box commands hold the parts in the box with mark bit 2 while they ask;
//     every way out of that question releases them and clears the mark.
// (5) A picked part is held in an edit batch of its own (the pick told the
//     hold) until its text is placed or the pick is dropped, and let go
//     once; a pin's part is let go at once, the pin's name taken. The box's
//     parts are held in one batch, their locks closed by one redraw request,
//     and let go by its commit.
#include "editor/nets/part_text_cmd.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_holds.h"
#include "core/editops/edit_batch_part.h"
#include "core/db/pages/text_checks.h"
#include "core/db/parts/part_records.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "editor/common/step_command.h"
#include "editor/nets/nets_commands.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick.h"
#include "editor/figure/pin_search.h"
#include "editor/parts/text_draw.h"
#include "editor/parts/text_panels.h"
#include "editor/parts/text_part_texts.h"
#include "editor/parts/text_pending.h"
#include "editor/parts/text_pick_list.h"
#include "editor/parts/text_settings.h"
#include "editor/parts/top_band.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr int kStepPick = 0, kStepPlace = 1, kStepPlaced = 2;
constexpr int kStepBox = 0, kStepAsk = 1;
constexpr uint32_t kBoxMark = 2;
constexpr size_t kTextBytes = 61;
constexpr char kCaption[] = "CMD_PartText";

enum class Single { kAssign, kPart, kPin };

// What a run keeps between its steps: its run's (FUNC_RunState).
struct SingleState {
  ElemPickList* pick = nullptr;  // the part picked last
  EditBatch part;                // its hold (note 5)
  uint32_t partAngle = 0;        // its angle word at the pick
  char text[2 * 62 + 1] = {};
  ElemPickList* pending = nullptr;
  FmtXY pin{};  // the leader's start (pin command)

  SingleState() = default;
  SingleState(const SingleState&) = delete;
  SingleState& operator=(const SingleState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~SingleState() {
    if (pick) MemFree(nullptr, pick, kCaption);
  }
};

struct BoxState {
  EditBatch held;  // the parts marked and held while the question waits
};

SingleState& StateOf(const FuncTblRec* row) { return FUNC_RunState<SingleState>(row); }
PdtTxKind SettingsOf(Single k) { return k == Single::kPart ? kPdtTxPart : kPdtTxAssign; }
int PanelOf(PdtTxKind k) { return k == kPdtTxPart ? kPartTxPanelNo : kAsnTxPanelNo; }
plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
void Beep() { SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION); }

int16_t ActiveLevel(DDMContext* ctx) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  return levels ? TLV_GetActiveLevel(levels) : int16_t{0};
}
int32_t ActiveTextLine(DDMContext* ctx) {
  void* tt = ctx ? DDM_Open_TextLineTable(ctx) : nullptr;
  return tt ? TTL_GetActiveLTblNo(tt) : 0;
}

// A name field as a text: at most 61 bytes (never half a character), the
// trailing blanks cut.
void NameText(const char* field, size_t bytes, char* out) {
  const size_t len = strnlen(field, bytes);
  size_t cut = 0;
  while (cut < len) {
    const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(field[cut])) && cut + 1 < len ? 2 : 1;
    if (cut + step > kTextBytes) break;
    cut += step;
  }
  std::memcpy(out, field, cut);
  out[cut] = 0;
  Moji_spacecut(out);
}

ElemPickEntry* PickedPart(SingleState& s) { return s.pick && s.pick->count > 0 ? &s.pick->entries[0] : nullptr; }
TextRec* PendingText(SingleState& s) {
  return s.pending && s.pending->count > 0 ? PdtEntryRecord(s.pending->entries[s.pending->count - 1]) : nullptr;
}
DataPH* PendingPage(SingleState& s) {
  return s.pending && s.pending->count > 0 ? PdtEntryPage(s.pending->entries[s.pending->count - 1]) : nullptr;
}

void FreePick(SingleState& s) {
  if (s.pick) MemFree(nullptr, s.pick, kCaption);
  s.pick = nullptr;
}
// The picked part let go, unless it was let go already: its marks off,
// told released once.
void ReleasePart(SingleState& s, DDMContext* ctx) { s.part.Commit(ctx); }
// The part picked before let go, then the members asked to redraw when
// asked; its list freed.
void DropPick(SingleState& s, DDMContext* ctx, bool redraw) {
  if (redraw && !s.part.Empty()) s.part.AskRedraw();
  if (!s.part.Commit(ctx) && redraw) EditBatch_RedrawRequest();
  FreePick(s);
}

uint32_t PlaceAngle(const SingleState& s, const PdtTxSettings& t) {
  return PdtPartTextAngle(s.partAngle, t.mode, t.angle, t.angleFixed, t.mirrorFixed);
}

// The rubber band of the pending text with its origin at the cursor.
RubberList* Rubber(Single k, DDMContext* ctx, SingleState& s, FmtXY base) {
  if (k == Single::kPin) return PztMakePinNoRubber(ctx, s.pending, base.x, base.y, s.pin.x, s.pin.y);
  return PztMakeRubber(ctx, s.pending, base.x, base.y);
}
void PushPlace(Single k, StepCmd& r, DDMContext* ctx, SingleState& s, FmtXY at) {
  r.Push(DIN_REQ_POINT, PROMPT_PLACE_AT, kStepPlace, 0, Rubber(k, ctx, s, at), &at);
}
void SetPickStep(int step) {
  if (DinRequest* top = DIN_TopRequest()) top->step = step;
}

// The pick at step 0 or 2 (the pending text already committed).
void Pick(Single k, StepCmd& r, DDMContext* ctx, DinRequest* req, int step) {
  SingleState& s = StateOf(r.row);
  int px = 0, py = 0;
  DIN_GetItemPoint(req, 1, &px, &py);
  DIN_DropLastItem(req);
  FmtXY at{px, py};
  const QNFigRec* pin = nullptr;
  if (k == Single::kPin) {
    DataPH* pinPage = nullptr;
    pin = PdpPinSearchPoint(ctx, px, py, &pinPage);
    if (!pin) {
      Beep();
      if (step == kStepPlaced) SetPickStep(kStepPick);
      return;
    }
  }
  DropPick(s, ctx, false);
  s.part = EditBatch(View());
  PartEditKind& held = s.part.Kind<PartEditKind>();
  s.pick = PdpSymPick(ctx, held, View(), px, py);  // told held once; the batch lets it go
  ElemPickEntry* e = PickedPart(s);
  if (!e) {
    if (step == kStepPlaced) SetPickStep(kStepPick);
    return;
  }
  const SymbolRec& part = *PdpSymRecord(e->part);
  if (k == Single::kAssign) NameText(part.assignName, sizeof part.assignName, s.text);
  else if (k == Single::kPart) NameText(part.partName, sizeof part.partName, s.text);
  else NameText(pin->u.via.name, sizeof pin->u.via.name, s.text);
  if (k != Single::kPart && !s.text[0]) {  // no name, no text: the pick stays until the next
    Beep();
    if (step == kStepPlaced) SetPickStep(kStepPick);
    return;
  }
  if (k == Single::kPin) {
    at = {pin->p.pos.x, pin->p.pos.y};
    s.pin = at;
    held.LetGo(ctx, View(), 0);
  }
  EditBatch_RedrawRequest();
  const PdtTxSettings t = PdtGetTxSettings(PDT_GetPDTClass(), SettingsOf(k));
  s.partAngle = part.placement;
  s.pending = PdtTempAppend(ctx, s.pending, kTextDeleted, ActiveLevel(ctx), ActiveTextLine(ctx), s.text, at.x, at.y,
                            PlaceAngle(s, t), t.height);
  if (!PendingText(s)) return;
  PushPlace(k, r, ctx, s, at);
}

// The pending text placed at the snapped point.
void Place(Single k, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  SingleState& s = StateOf(r.row);
  ReleasePart(s, ctx);
  int qx = 0, qy = 0;
  DIN_GetItemSnapPoint(req, 1, &qx, &qy);
  DIN_DropLastItem(req);
  const PdtTxSettings t = PdtGetTxSettings(PDT_GetPDTClass(), SettingsOf(k));
  if (TextRec* rec = PendingText(s)) {
    {
      auto hold = PdtTempLock();
      PDT_SetNewHead(PendingPage(s), ActiveLevel(ctx));
      PDT_SetNewData(ctx, rec, s.text, qx, qy, ActiveTextLine(ctx), PlaceAngle(s, t), t.height);
    }
    PdtDraw(PendingPage(s), rec, 0);
  }
  r.CloseTop();
  SetPickStep(kStepPlaced);
}

// A panel change while the text hangs on the cursor: its height and angle
// as the placement will give them, the band made again.
void PanelChanged(Single k, SingleState& s, DDMContext* ctx) {
  TextRec* rec = PendingText(s);
  if (!rec) return;
  const PdtTxSettings t = PdtGetTxSettings(PDT_GetPDTClass(), SettingsOf(k));
  const uint32_t angle = PlaceAngle(s, t);
  {
    auto hold = PdtTempLock();
    const uint32_t status = rec->status;
    const uint32_t flags = (angle & ~2u) | (rec->flags & 2u);
    PDT_SetNewData(ctx, rec, s.text, rec->x, rec->y, rec->textLineNo, flags, t.height);
    rec->status = status;
  }
  const FmtXY at{rec->x, rec->y};
  SwapTopBand(Rubber(k, ctx, s, at));
}

// Back at step 2: the text placed last hangs on the cursor again.
void TakeUpAgain(Single k, StepCmd& r, DDMContext* ctx) {
  SingleState& s = StateOf(r.row);
  TextRec* rec = PendingText(s);
  if (!rec) return;
  {
    auto hold = PdtTempLock();
    rec->status |= kTextInUse;
  }
  PdtDraw(PendingPage(s), rec, 0);
  PushPlace(k, r, ctx, s, {rec->x, rec->y});
}

// Finish or back at step 1: the pending text taken away, the part asked
// again.
void DropPending(Single k, StepCmd& r, DDMContext* ctx, bool back) {
  SingleState& s = StateOf(r.row);
  ReleasePart(s, ctx);
  if (k == Single::kPin && back) EditBatch_RedrawRequest();
  s.pending = PdtTempUndoLast(s.pending);
  r.CloseTop();
  SetPickStep(kStepPick);
}


// The pending text into the design, the part let go, at a finish or a
// terminate from step 2.
void CommitAndRelease(SingleState& s, DDMContext* ctx) {
  ReleasePart(s, ctx);
  s.pending = PdtTempCommit(s.pending);
}


StepCommand SingleTextCommand(Single k) {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_TEXTS;
  d.start = [k](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, k == Single::kPin ? PROMPT_PIN : PROMPT_PART, kStepPick);
    PANEL_Show(PanelOf(SettingsOf(k)));
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    SingleState& s = StateOf(c.row);
    while (s.pending) s.pending = PdtTempUndoLast(s.pending);
  };
  const auto pick = [k](StepCmd& c, const StepAns& a) {
    SingleState& s = StateOf(c.row);
    if (a.step == kStepPlaced) s.pending = PdtTempCommit(s.pending);
    Pick(k, c, c.ctx, a.req, a.step);
    return StepNext::kStay;
  };
  // A terminate from the position or the placed text lets the part go first
  // (the placed text into the design); every end drops the pick.
  const auto terminate = [](StepCmd& c, const StepAns& a) {
    SingleState& s = StateOf(c.row);
    if (a.step == kStepPlaced) CommitAndRelease(s, c.ctx), FreePick(s);
    if (a.step == kStepPlace) ReleasePart(s, c.ctx), FreePick(s);  // the end drops the text on the cursor
    DropPick(s, c.ctx, true);
    return StepNext::kEnd;
  };
  d.steps = {
      {.step = kStepPick,
       .input = pick,
       .finish = [](StepCmd& c, const StepAns&) {
         DropPick(StateOf(c.row), c.ctx, true);
         return StepNext::kEnd;
       },
       .back = [](StepCmd& c, const StepAns&) {
         SingleState& s = StateOf(c.row);
         s.pending = PdtTempUndoLast(s.pending);
         DropPick(s, c.ctx, true);
         return StepNext::kEnd;
       },
       .terminate = terminate,
       .closable = 1},
      {.step = kStepPlace,
       .input = [k](StepCmd& c, const StepAns& a) {
         Place(k, c, c.ctx, a.req);
         return StepNext::kStay;
       },
       .finish = [k](StepCmd& c, const StepAns&) {
         DropPending(k, c, c.ctx, false);
         return StepNext::kStay;
       },
       .back = [k](StepCmd& c, const StepAns&) {
         DropPending(k, c, c.ctx, true);
         return StepNext::kStay;
       },
       .terminate = terminate,
       .panel = [k](StepCmd& c, const StepAns& a) {
         if (a.kind == DIN_ANS_PANEL) PanelChanged(k, StateOf(c.row), c.ctx);
         return StepNext::kStay;
       },
       .closable = 0},
      // Finish puts the placed text into the design; back takes it up again.
      {.step = kStepPlaced,
       .input = pick,
       .finish = [](StepCmd& c, const StepAns&) {
         SingleState& s = StateOf(c.row);
         CommitAndRelease(s, c.ctx);
         FreePick(s);
         return StepNext::kEnd;
       },
       .back = [k](StepCmd& c, const StepAns&) {
         TakeUpAgain(k, c, c.ctx);
         return StepNext::kStay;
       },
       .terminate = terminate,
       .closable = 1},
  };
  return d;
}

// Box commands.

// The boxed parts let go, each told once, then the members asked to redraw.
void ReleaseBox(BoxState& b, DDMContext* ctx) {
  if (b.held.Empty()) return;
  b.held.AskRedraw();
  b.held.Commit(ctx);
  PdpSymClearFlagsAll(kBoxMark);
}

void BoxGiven(StepCmd& r, BoxState& b, DDMContext* ctx, DinRequest* req) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(req, 1, &x1, &y1);
  DIN_GetItemPoint(req, 2, &x2, &y2);
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  b.held = EditBatch(View());
  if (PdpSymBoxHold(ctx, b.held, View(), x1, y1, x2, y2, kBoxMark) <= 0) return;
  r.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepAsk);
}


StepCommand BoxTextCommand(PdtTxKind kind) {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_TEXTS;
  d.start = [kind](StepCmd& c, int) {
    c.Push(DIN_REQ_BOX, PROMPT_PART, kStepBox);
    PANEL_Show(PanelOf(kind));
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { ReleaseBox(FUNC_RunState<BoxState>(c.row), c.ctx); };
  // Either answer lets the box go; yes places the texts first.
  const auto answered = [kind](StepCmd& c, const StepAns& a) {
    if (a.kind == DIN_ANS_CLICK) {
      if (kind == kPdtTxAssign) AssignTxPlaceMarked(c.ctx, kBoxMark);
      else PartTxPlaceMarked(c.ctx, kBoxMark);
    }
    ReleaseBox(FUNC_RunState<BoxState>(c.row), c.ctx);
    c.CloseTop();
    return StepNext::kStay;
  };
  d.steps = {
      {.step = kStepBox,
       .input = [](StepCmd& c, const StepAns& a) {
         BoxGiven(c, FUNC_RunState<BoxState>(c.row), c.ctx, a.req);
         return StepNext::kStay;
       },
       .back = StepDropPointOrEnd,
       .closable = 1},
      // Back at the question ends the command as finish does.
      {.step = kStepAsk,
       .yes = answered,
       .no = answered,
       .back = StepEnd,
       .closable = 1},
  };
  return d;
}

}  // namespace

RubberList* PztMakePinNoRubber(DDMContext* ctx, const ElemPickList* list, int32_t baseX, int32_t baseY, int32_t pinX,
                               int32_t pinY) {
  RubberList* glyphs = PztMakeRubber(ctx, list, baseX, baseY);
  const int32_t n = glyphs ? glyphs->stepCount : 0;
  auto* r = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(n + 2), "PztMakeRubber"));
  if (!r) {
    RubberListFree(nullptr, glyphs, kCaption);
    return nullptr;
  }
  r->colour = RUBBER_COLOUR_WHITE;
  r->stepCount = n + 2;
  RubberStep* steps = RubberListSteps(r);
  steps[0] = RubberStep{RUBBER_MOVE, 0, 0, pinX, pinY, 0};
  steps[1] = RubberStep{RUBBER_REL_LINE, 0, 0, 0, 0, 0};
  if (n) std::memcpy(steps + 2, RubberListSteps(glyphs), sizeof(RubberStep) * size_t(n));
  RubberListFree(nullptr, glyphs, kCaption);
  return r;
}

int CMD_AssignTxSingle(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = SingleTextCommand(Single::kAssign);
  return StepCommandCall(row, flag, req, cmd);
}
int CMD_PartTxSingle(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = SingleTextCommand(Single::kPart);
  return StepCommandCall(row, flag, req, cmd);
}
int CMD_PinNoTxSingle(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = SingleTextCommand(Single::kPin);
  return StepCommandCall(row, flag, req, cmd);
}
int CMD_AssignTxBox(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = BoxTextCommand(kPdtTxAssign);
  return StepCommandCall(row, flag, req, cmd);
}
int CMD_PartTxBox(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = BoxTextCommand(kPdtTxPart);
  return StepCommandCall(row, flag, req, cmd);
}
