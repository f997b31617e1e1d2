// The box text move and the box text delete: the texts a box touches are
// held; the move carries them by pairs of points (each time from where the
// last pair left them) until the user lets them go, the delete asks once and
// deletes them all. Only the last completed move or deletion can be taken
// back.
//
// NOTES ON THE DESIGN
// (1) Steps. Move: 0 box, 1 from and to (texts held), 2 undo question.
//     Delete: 0 box, 1 confirmation, 2 undo question. The box request stays
//     for the whole run; the others are pushed over it.
// (2) The move holds its box in an edit batch ('moving', its texts kind)
//     from the box to the let-go: one lock and one unlock of each text, each
//     move told as it ends. The delete holds its box in an edit batch
//     ('hold'); a confirmed deletion is kept as 'last', the batch its
//     operation back takes back. A new box leaves 'last' alone, so a declined
//     second box keeps the first deletion's operation back.
// (3) Each move keeps the texts as they were before it; the operation back
//     gives them that back, each under its own number (a text the move put
//     on the active level stands again on its old one, the copy deleted),
//     and lets the box go.
// (4) The work-area test uses the outline each text will have after the
//     panel's fixed values, so a text made larger cannot leave the area.
#include "editor/nets/text_box_cmd.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_holds.h"
#include "core/editops/edit_batch_text_steps.h"
#include "core/tables/level_table.h"
#include "editor/common/step_command.h"
#include "editor/common/sel_polygon.h"
#include "editor/nets/nets_commands.h"
#include "editor/nets/text_place_cmd.h"
#include "editor/parts/text_edit.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_panels.h"
#include "editor/parts/text_pick.h"
#include "editor/parts/text_pick_list.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr char kCaption[] = "CMD_TextBox";

// What a run keeps between its steps: its run's (FUNC_RunState).
struct BoxState {
  EditBatch moving;      // the move's box held
  bool moved = false;    // its last move can be taken back
  EditBatch hold, last;  // the delete's box held, its last deletion
};

BoxState& StateOf(const FuncTblRec* row) { return FUNC_RunState<BoxState>(row); }

void Beep() { SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION); }

template <typename Fn>
void ForEach(ElemPickList* list, Fn fn) {
  for (int32_t i = 0; list && i < list->count; ++i)
    if (TextRec* t = PdtEntryRecord(list->entries[i])) fn(list->entries[i], *t, i);
}

void FreeList(ElemPickList*& list) {
  if (list) MemFree(nullptr, list, kCaption);
  list = nullptr;
}

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }

// The box of items 1 and 2; both dropped. Null (with a beep) when it holds no text.
ElemPickList* PickBox(DinRequest* req, FmtXY* corner2) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(req, 1, &x1, &y1);
  DIN_GetItemPoint(req, 2, &x2, &y2);
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  *corner2 = {x2, y2};
  ElemPickList* list = PdtBoxPickList(x1, y1, x2, y2);
  if (!list || list->count == 0) {
    FreeList(list);
    Beep();
  }
  return list;
}

// The move's box let go, the members asked to redraw.
void LetGo(BoxState& s, DDMContext* ctx) {
  s.moving.AskRedraw();
  s.moving.Commit(ctx);
  s.moved = false;
}

int16_t ActiveLevel(DDMContext* ctx) {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  return t ? TLV_GetActiveLevel(t) : 0;
}

// ---- Move -------------------------------------------------------------------------

// Every text of the box held through the move's batch, then one redraw request.
void MoveBox(StepCmd& r, DDMContext* ctx, DinRequest* req) {
  BoxState& s = StateOf(r.row);
  s.moved = false;
  FmtXY corner2{};
  ElemPickList* list = PickBox(req, &corner2);
  if (!list) return;
  s.moving = EditBatch(View());
  TextStepsKind& texts = s.moving.Kind<TextStepsKind>();
  ForEach(list, [&](ElemPickEntry& e, TextRec& t, int32_t) { texts.Hold(ctx, View(), PdtEntryPage(e), &t); });
  FreeList(list);
  EditBatch_RedrawRequest();
  r.Push(DIN_REQ_FROM_TO, PROMPT_MOVE_FROM_TO, 1, 0, nullptr, &corner2);
  if (DinRequest* top = DIN_TopRequest()) DIN_SetBasePoint(top, corner2.x, corner2.y);
}

void MoveFromTo(StepCmd& r, DDMContext* ctx, DinRequest* req) {
  int fx = 0, fy = 0, tx = 0, ty = 0;
  DIN_GetItemSnapPoint(req, 1, &fx, &fy);
  DIN_GetItemSnapPoint(req, 2, &tx, &ty);
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  BoxState& s = StateOf(r.row);
  s.moved = TextBox_MoveStep(ctx, s.moving, View(), {fx, fy}, {tx, ty});
  if (!s.moved) r.CloseTop();
}

// The last move taken back by the move's batch (its texts kind keeps the
// step's images), the box let go, the members asked to redraw.
void MoveTakeBack(BoxState& s, DDMContext* ctx) {
  s.moving.AskRedraw();
  s.moving.TakeBack(ctx);
  s.moved = false;
}

StepCommand BoxMoveCommand() {
  StepCommand d = TextCmd_Command(DIN_REQ_BOX, PROMPT_TEXT_MOVE_BOX, kTextMovePanelNo);
  d.steps = {
      {.step = 0,
       .input = [](StepCmd& c, const StepAns& a) {
         MoveBox(c, c.ctx, a.req);
         return StepNext::kStay;
       },
       // Back and finish first drop a corner already given.
       .finish = StepDropPointOrEnd,
       .back = StepDropPointOrEnd,
       .closable = 1},
      // Finish lets the box go; back first offers the last move back.
      {.step = 1,
       .input = [](StepCmd& c, const StepAns& a) {
         if (!StateOf(c.row).moving.Empty()) MoveFromTo(c, c.ctx, a.req);
         return StepNext::kStay;
       },
       .finish = [](StepCmd& c, const StepAns&) {
         LetGo(StateOf(c.row), c.ctx);
         c.CloseTop();
         return StepNext::kStay;
       },
       .back = [](StepCmd& c, const StepAns& a) {
         BoxState& s = StateOf(c.row);
         if (DIN_GetItemCount(a.req) > 0) {
           DIN_DropLastItem(a.req);
         } else if (s.moved) {
           c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, 2);
         } else {
           LetGo(s, c.ctx);
           c.CloseTop();
         }
         return StepNext::kStay;
       },
       .terminate = StepStay,
       .closable = 0},
      // Yes takes the last move back, no keeps it; either lets the box go.
      StepQuestion(2,
                   [](StepCmd& c, const StepAns&) {
                     c.CloseTop();
                     MoveTakeBack(StateOf(c.row), c.ctx);
                     c.CloseTop();
                     return StepNext::kStay;
                   },
                   [](StepCmd& c, const StepAns&) {
                     c.CloseTop();
                     LetGo(StateOf(c.row), c.ctx);
                     c.CloseTop();
                     return StepNext::kStay;
                   }),
  };
  d.steps.back().terminate = StepStay;
  return d;
}

// ---- Delete -----------------------------------------------------------------------

// The box's texts held through the delete's batch, then one redraw request.
bool DeleteHold(DDMContext* ctx, BoxState& s, DinRequest* req, FmtXY* corner2) {
  ElemPickList* list = PickBox(req, corner2);
  if (!list) return false;
  s.hold = EditBatch(View());
  ForEach(list, [&](ElemPickEntry& e, TextRec& t, int32_t) { s.hold.Touch(ctx, PdtEntryPage(e), &t, 0); });
  FreeList(list);
  EditBatch_RedrawRequest();
  return true;
}

// Declined: the box let go, the members asked to redraw.
void DeleteDecline(StepCmd& r, DDMContext* ctx) {
  BoxState& s = StateOf(r.row);
  r.CloseTop();
  s.hold.AskRedraw();
  s.hold.TakeBack(ctx);
}

// Confirmed: every held text deleted; the deletion kept for the operation back.
void DeleteConfirm(DDMContext* ctx, BoxState& s) {
  for (size_t i = 0; i < s.hold.Count(); ++i) s.hold.DeleteText(ctx, i);
  s.hold.CommitKept(ctx);
  s.last = std::move(s.hold);
  s.hold = EditBatch();
}


StepCommand BoxDeleteCommand() {
  StepCommand d = TextCmd_Command(DIN_REQ_BOX, PROMPT_TEXT_DELETE_BOX, 0);
  d.finish = [](StepCmd& c) { StateOf(c.row).last = EditBatch(); };  // the deletion stays
  d.steps = {
      // Back drops a corner, then offers the last deletion back, then ends.
      {.step = 0,
       .input = [](StepCmd& c, const StepAns& a) {
         FmtXY corner2{};
         if (DeleteHold(c.ctx, StateOf(c.row), a.req, &corner2))
           c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 1, 0, nullptr, &corner2);
         return StepNext::kStay;
       },
       .back = [](StepCmd& c, const StepAns& a) {
         if (DIN_GetItemCount(a.req) > 0) DIN_DropLastItem(a.req);
         else if (StateOf(c.row).last.Kept()) c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, 2);
         else return StepNext::kEnd;
         return StepNext::kStay;
       },
       .closable = 1},
      TextCmd_DeleteQuestion(
          1,
          [](StepCmd& c, const StepAns&) {
            c.CloseTop();
            DeleteConfirm(c.ctx, StateOf(c.row));
            return StepNext::kStay;
          },
          DeleteDecline),
      // No keeps the deletion offered.
      StepQuestion(2, [](StepCmd& c, const StepAns&) {
        c.CloseTop();
        StateOf(c.row).last.TakeBack(c.ctx);
        return StepNext::kStay;
      }),
  };
  d.steps.back().terminate = StepStay;
  return d;
}

}  // namespace

bool TextBox_Rect(DDMContext* ctx, const TextStepsKind& texts, MinMaxRect* out) {
  if (texts.Count() == 0) return false;
  MinMaxRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (size_t i = 0; i < texts.Count(); ++i) {
    const TextRec* t = texts.Record(ctx, i);
    if (!t) continue;
    TextRec probe = *t;
    TextCmd_TakeMovePanel(probe, false);
    TextCmd_Remeasure(ctx, probe);
    for (const TextCorner& c : probe.corner) {
      r.minx = std::min(r.minx, c.x), r.miny = std::min(r.miny, c.y);
      r.maxx = std::max(r.maxx, c.x), r.maxy = std::max(r.maxy, c.y);
    }
  }
  *out = r;
  return r.minx <= r.maxx;
}

bool TextBox_MoveStep(DDMContext* ctx, EditBatch& batch, plat::Hwnd view, FmtXY from, FmtXY to) {
  TextStepsKind& texts = batch.Kind<TextStepsKind>();
  MinMaxRect rect{};
  if (!TextBox_Rect(ctx, texts, &rect) || RectRepeatCheck(rect, from, to, 1, 1) != 1) {
    SHELL_Port().ViewMessageBox(SHELL_Port().ViewWindow(), "作業エリアを超えました。強制終了します。", "移動",
                                plat::MB_OK);
    batch.AskRedraw();
    batch.Commit(ctx);
    return false;
  }
  texts.StepStart(ctx);
  TextBox_MoveList(ctx, texts, from, to);
  texts.StepEnd(ctx, view);
  return true;
}

void TextBox_MoveList(DDMContext* ctx, TextStepsKind& texts, FmtXY from, FmtXY to) {
  const bool toActive = TEXT_MoveSettings().toActive.load(std::memory_order_relaxed) != 0;
  const int16_t active = ActiveLevel(ctx);
  for (size_t i = 0; i < texts.Count(); ++i) {
    TextRec* t = texts.Record(ctx, i);
    if (!t) continue;
    TextMarkKind::Shift(*t, to.x - from.x, to.y - from.y);
    TextCmd_TakeMovePanel(*t, false);
    TextCmd_Remeasure(ctx, *t);
    if (!toActive) continue;
    // A copy first: a failed insertion leaves the text where it is.
    TextRec copy = *t;
    DataPH* page = nullptr;
    if (TextRec* slot = PDT_InsertNewData(active, &copy, &page)) texts.MovedTo(ctx, i, page, slot);
  }
}

int CMD_TextBoxMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = BoxMoveCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_TextBoxDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = BoxDeleteCommand();
  return StepCommandCall(row, flag, req, cmd);
}
