// The text split: a picked text of two or more characters is cut in two at
// the position the user clicks in the split dialog, the second piece going
// on where the first ends; then texts are moved one at a time, each move
// taken back on request.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 the text to split, 2 the text to move, 3 its new position.
//     After a split the split flag is 1: a finish then asks for the next
//     text to split (flag 2) instead of ending, and no other command may
//     close this one.
// (2) The second piece is inserted into the level's pages, which may move
//     the page the split text lies in; the split's pick list is freed right
//     after, so no pointer into a moved page is kept. A back at step 2
//     therefore only takes back a move.
// (3) A move keeps its delta in the pick entry for the back.
// (4) A terminate while a text is on the cursor first puts it down where it
//     stands, as a finish does, so it is never left invisible and in use.
// (5) The split and a move edit through a batch: the split holds the text
//     while its dialog asks, then commits the first piece's change with the
//     second piece added. A move edits through a batch too: the pick holds the text (told to the
//     members) while it follows the cursor, putting it down commits the
//     batch. Its take back is an edit of its own: held, moved back, let go.
#include <cstring>
#include <string>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/editops/edit_batch.h"
#include "core/tables/text_line_table.h"
#include "editor/common/step_command.h"
#include "editor/nets/nets_commands.h"
#include "editor/nets/text_split_model.h"
#include "editor/parts/text_draw.h"
#include "editor/parts/text_edit.h"
#include "editor/parts/text_panels.h"
#include "editor/parts/text_pick.h"
#include "editor/parts/text_pick_list.h"
#include "editor/parts/top_band.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"

namespace {

constexpr int kStepSplit = 0, kStepPick = 2, kStepTo = 3;
constexpr char kCaption[] = "CMD_TextSplit";
constexpr char kTitle[] = "文字分割";

// What a run keeps between its steps (FUNC_RunState).
struct SplitState {
  ElemPickList* pick = nullptr;
  FmtXY origin{};
  int splitFlag = 0;
  EditBatch batch;  // the move while the text follows the cursor, kept once put down

  SplitState() = default;
  SplitState(const SplitState&) = delete;
  SplitState& operator=(const SplitState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~SplitState() {
    if (pick) MemFree(nullptr, pick, kCaption);
  }
};

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
void Flush() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

ElemPickEntry* Entry(SplitState& s) { return s.pick && s.pick->count > 0 ? &s.pick->entries[0] : nullptr; }
TextRec* Text(SplitState& s) { return Entry(s) ? PdtEntryRecord(*Entry(s)) : nullptr; }
DataPH* Page(SplitState& s) { return Entry(s) ? PdtEntryPage(*Entry(s)) : nullptr; }

void FreePick(SplitState& s) {
  if (s.pick) MemFree(nullptr, s.pick, kCaption);
  s.pick = nullptr;
}

// The text place panel shows the text's height, angle and mirror.
void PanelFromText(const TextRec& t) {
  TextPlaceSettings& ts = TEXT_PlaceSettings();
  ts.height.store(t.height / kUnitsPerMm, std::memory_order_relaxed);
  ts.angle.store((static_cast<int32_t>(t.flags) >> 8) / 1000.0, std::memory_order_relaxed);
  ts.mirror.store(static_cast<int32_t>(t.flags & 1u), std::memory_order_relaxed);
  PANEL_Refresh(kTextPlacePanelNo);
}

// The pen position after the characters of the piece, from the origin.
FmtXY Advance(DDMContext* ctx, const std::string& piece, const TextRec& t) {
  const int gap = TTL_GetFontGap(ctx, t.textLineNo);
  const double scale = TTL_GetWidthScale(ctx, t.textLineNo);
  FmtXY p{0, 0};
  for (size_t i = 0; i < piece.size(); ++i) {
    const auto lead = static_cast<unsigned char>(piece[i]);
    int code = lead;
    if (((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) && i + 1 < piece.size())
      code = lead * 256 + static_cast<unsigned char>(piece[++i]);
    const FontGlyph* glyph = FNT_GetFontInformation(code);
    if (!glyph) continue;
    p = FNT_ConvFntPoint(glyph->points[0].x + gap, glyph->points[0].y, t.height, scale, p.x, p.y, t.flags);
  }
  return p;
}

// The split text keeps its record with the first piece; the second piece is a
// new text at the first one's advance. The batch holding the text takes both.
void Split(SplitState& s, DDMContext* ctx, const TextSplitParam& p) {
  TextRec* rec = Text(s);
  DataPH* page = Page(s);
  if (!rec || !page) return;
  const TextRec old = *rec;
  const int16_t level = PdtEntryLevel(*Entry(s));
  PDT_SetNewData(ctx, rec, p.first.c_str(), old.x, old.y, old.textLineNo, old.flags, old.height);
  rec->status = (rec->status & ~kTextDeleted) | (old.status & (kTextInUse | kTextHeld));
  const FmtXY at = Advance(ctx, p.first, old);
  TextRec second{};
  PDT_SetNewData(ctx, &second, p.second.c_str(), old.x + at.x, old.y + at.y, old.textLineNo, old.flags, old.height);
  FreePick(s);  // the insertion may move the split text's page
  DataPH* into = nullptr;
  if (TextRec* made = PDT_InsertNewData(level, &second, &into)) s.batch.Added(ctx, into, made);
}

// The text at the request's point picked afresh; null, after a beep, when
// there is none there.
TextRec* PickAt(SplitState& s, DinRequest* req, FmtXY* at) {
  FreePick(s);
  DIN_GetItemPoint(req, 1, &at->x, &at->y);
  DIN_DropLastItem(req);
  s.pick = PdtPick(at->x, at->y);
  TextRec* t = Text(s);
  if (!t) SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
  return t;
}

void SplitPick(SplitState& s, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  FmtXY at{};
  TextRec* t = PickAt(s, req, &at);
  if (!t) return;
  if (t->count < 2) {
    SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
    SHELL_Port().ViewMessageBox(View(), "分割できません 他の文字を指定して下さい", kTitle,
                                plat::MB_OK | plat::MB_ICONWARNING);
    return FreePick(s);
  }
  s.origin = {t->x, t->y};
  TextSplitParam param;
  param.text = TextSplit_String(t->codes, t->count);
  // The outline in view pixels: origin, (w, 0), (w, h), (0, h).
  const TextCorner* c = t->corner;
  const TextCorner order[4] = {c[1], c[3], c[2], c[0]};
  for (int i = 0; i < 4; ++i) {
    int px = 0, py = 0;
    if (ViewWndState* st = VIEW_GetState()) VIEW_DesignToPixel(st, order[i].x, order[i].y, &px, &py);
    param.outline[i] = {px, py};
  }
  PanelFromText(*t);
  // Held while the dialog asks where, the members told at once.
  s.batch = EditBatch(View());
  s.batch.Touch(ctx, Page(s), t, 0, EditBatch::TextTold{0, true});
  const int result = TextSplitDialog(View(), &param);
  r.CloseTop();
  s.batch.AskRedraw();
  if (result != 1) {
    s.batch.TakeBack(ctx);
    r.Push(DIN_REQ_POINT, PROMPT_TEXT_SPLIT, kStepSplit);
    return;
  }
  Split(s, ctx, param);
  s.batch.Commit(ctx);
  r.Push(DIN_REQ_POINT, PROMPT_TEXT_MOVE, kStepPick);
  s.splitFlag = 1;
}

void MovePick(SplitState& s, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  FmtXY at{};
  TextRec* t = PickAt(s, req, &at);
  if (!t) return;
  s.origin = {t->x, t->y};
  PanelFromText(*t);
  PANEL_Show(kTextPlacePanelNo);
  s.batch = EditBatch(View());
  s.batch.Touch(ctx, Page(s), t, 1);  // in use: it follows the cursor
  r.Push(DIN_REQ_POINT, PROMPT_MOVE_POSITION, kStepTo, 0, PztMakeRubber(ctx, s.pick, s.origin.x, s.origin.y), &at);
}

// The text on the cursor put down where it stands, reported; the edit is
// kept so that a back at the next pick takes it back whole.
void PutDown(SplitState& s, DDMContext* ctx) {
  s.batch.AskRedraw();
  s.batch.CommitKept(ctx);
}

void MoveTo(SplitState& s, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  PANEL_Hide();
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  r.CloseTop();
  if (!Entry(s)) return;
  PdtListOffset(s.pick, s.origin.x, s.origin.y, x, y);
  PutDown(s, ctx);
}

// Finish or back at step 3: the text stays where it was, the pick let go.
void LeaveMove(SplitState& s, StepCmd& r, DDMContext* ctx) {
  r.CloseTop();
  PutDown(s, ctx);
  FreePick(s);
  PANEL_Hide();
}

// The last move taken back: the text as it was before it was picked.
void BackBeforeMove(SplitState& s, DDMContext* ctx) {
  if (!s.batch.Kept()) return;
  s.batch.TakeBack(ctx);
  FreePick(s);
}

// The place panel changed while the text is on the cursor.
void PanelChanged(SplitState& s, DDMContext* ctx) {
  TextRec* t = Text(s);
  if (!t) return;
  const TextPlaceSettings& ts = TEXT_PlaceSettings();
  const auto rot = static_cast<uint32_t>(dtol(ts.angle.load(std::memory_order_relaxed) * 1000.0));
  t->height = dtol(ts.height.load(std::memory_order_relaxed) * kUnitsPerMm);
  t->flags = (rot << 8) | (t->flags & 2u) | (ts.mirror.load(std::memory_order_relaxed) ? 1u : 0u);
  const FmtXY size = FNT_CalcStrWidth(ctx, t->textLineNo, t->codes, t->height, t->count);
  t->width = size.x;
  t->height = size.y;
  FmtXY c[4];
  FNT_CalcArea(t->flags, t->x, t->y, t->width, t->height, &c[0], &c[1], &c[2], &c[3]);
  for (int i = 0; i < 4; ++i) t->corner[i] = TextCorner{c[i].x, c[i].y};
  SwapTopBand(PztMakeRubber(ctx, s.pick, t->x, t->y));
}

SplitState& StateOf(const StepCmd& c) { return FUNC_RunState<SplitState>(c.row); }

// A hook that hands the run's state and the answer's request to body, and
// waits on.
template <typename Body>
StepHook With(Body body) {
  return [body](StepCmd& c, const StepAns& a) {
    body(StateOf(c), c, c.ctx, a.req);
    return StepNext::kStay;
  };
}

StepCommand SplitCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_TEXTS;
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_TEXT_SPLIT, kStepSplit);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { FreePick(StateOf(c)); };
  d.steps = {
      {.step = kStepSplit, .input = With(SplitPick), .back = StepStay, .closable = 1},
      // After a split the finish goes back to the split pick once.
      {.step = kStepPick,
       .input = With(MovePick),
       .finish = [](StepCmd& c, const StepAns&) {
         SplitState& s = StateOf(c);
         if (s.splitFlag != 1) return StepNext::kEnd;
         Flush();
         c.CloseTop();
         c.Push(DIN_REQ_POINT, PROMPT_TEXT_SPLIT, kStepSplit);
         s.splitFlag = 2;
         return StepNext::kStay;
       },
       .back = With([](SplitState& s, StepCmd&, DDMContext* ctx, DinRequest*) {
         if (Entry(s)) BackBeforeMove(s, ctx);
       }),
       .mayClose = [](StepCmd& c) { return StateOf(c).splitFlag != 1; }},
      {.step = kStepTo,
       .input = With(MoveTo),
       .finish = With([](SplitState& s, StepCmd& c, DDMContext* ctx, DinRequest*) {
         LeaveMove(s, c, ctx);
         s.splitFlag = 0;
       }),
       .back = With([](SplitState& s, StepCmd& c, DDMContext* ctx, DinRequest*) { LeaveMove(s, c, ctx); }),
       .terminate = [](StepCmd& c, const StepAns&) {
         PutDown(StateOf(c), c.ctx);
         return StepNext::kEnd;
       },
       .panel = [](StepCmd& c, const StepAns& a) {
         if (a.kind == DIN_ANS_PANEL) PanelChanged(StateOf(c), c.ctx);
         return StepNext::kStay;
       },
       .closable = 0},
  };
  return d;
}

}  // namespace

int CMD_TextSplit(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = SplitCommand();
  return StepCommandCall(row, flag, req, cmd);
}
