// The silk and part expansion commands: a question naming the active level,
// then one picked part, the parts in a box or every part, each confirmed,
// expanded onto the active level.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 the pick, box or (all parts) the confirmation; 1 the
//     confirmation of a pick or box, the chosen parts held meanwhile.
// (2) Finish, back or terminate at step 1 releases the held parts and closes
//     every request of the command before it ends, so no part stays held.
//     The held parts and the copies of a pick or box are one edit: its end
//     lets the parts go, repaints where the copies lie and asks the members
//     to redraw. The store tells each copy registered as it stores it. The
//     copy of every part repaints the whole view instead.
// (3) Shape points are placed by the part's placement word about its origin.
//     A part mirrored in x puts its shape data of a level on the swap level's
//     place (the copy still goes to the active level) and exchanges the ends
//     of its arcs so that they keep their sense on the board.
#include "editor/parts/shape_expand_cmds.h"

#include <string>
#include <utility>
#include <vector>

#include "core/base/geometry/rotation.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/edit_batch_part.h"
#include "core/editops/edit_batch_plane.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/shape_expand.h"
#include "core/tables/level_table.h"
#include "editor/common/step_command.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/parts_commands.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kMark = 2;
constexpr int kStepStart = 0, kStepConfirm = 1;
constexpr int32_t kTurn = 360000;  // a full turn in 1/1000 degree
constexpr char kCaption[] = "ShapeExpand";

enum class Choice { kSingle, kBox, kAll };

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }

template <typename Rec>
Rec* Records(DataPH* page) {
  return reinterpret_cast<Rec*>(reinterpret_cast<char*>(page) + kDataPHBytes);
}

struct Placed {
  const SymbolRec& part;
  // The edit the copies join (none: the run over every part).
  DDMContext* ctx;
  EditBatch* batch;
  bool MirrorX() const { return part.placement & kPlaceMirrorX; }
  FmtXY At(int32_t x, int32_t y) const {
    const FmtXY p = MrrAndRotAtGenten(x, y, part.placement);
    return {p.x + part.x, p.y + part.y};
  }
};

// The shape pages of a kind whose level (swapped for a part mirrored in x)
// is displayed.
template <typename F>
void ForEachShownPage(const Placed& at, int kind, F&& f) {
  DataPH* levels = TLV_Of(at.ctx);
  for (DataPH* p = dam_NextPage(nullptr, kind, 4, at.part.shapeKey); p; p = dam_NextPage(p, kind, 4, at.part.shapeKey)) {
    int16_t level = int16_t(p->key[0].value);
    if (at.MirrorX() && levels) level = TLV_GetSwapLevel(levels, level);
    if (levels && (TLV_Get_DispSts(levels, level) & kLevDispHidden)) continue;
    f(p);
  }
}

void ExpandLines(const Placed& at, int16_t level, ExpandKind kind) {
  ForEachShownPage(at, kKindShapeLine, [&](DataPH* page) {
    for (int32_t i = 0; i < page->cnt; ++i) {
      const QNFigRec src = Records<QNFigRec>(page)[i];
      if (FigIsDeleted(src) || (kind == ExpandKind::kSilk && (src.status & kShapeLinePadDrawing))) continue;
      QNFigRec rec{};
      FmtXY s = at.At(src.u.ends.x1, src.u.ends.y1), e = at.At(src.u.ends.x2, src.u.ends.y2);
      if (src.kind == kFigKindLine) {
        PDL_MakeNewQNLine(kFigKindLine, &rec, src.tableNo, -1, -1, -1, s.x, s.y, e.x, e.y);
      } else if (src.kind == kFigKindArcCw || src.kind == kFigKindArcCcw) {
        FmtXY c = at.At(src.p.centre.x, src.p.centre.y);
        int32_t radius = src.length;
        if (at.MirrorX()) std::swap(s, e);
        PDL_MakeNewQNArc(src.kind, &rec, src.tableNo, -1, -1, -1, 1, &s, &e, nullptr, &c, &radius);
      } else {
        continue;
      }
      DataPH* target = nullptr;
      QNFigRec* stored = PDL_InsertNewData(level, &rec, &target);
      if (stored && at.batch) at.batch->Added(at.ctx, target, stored);
    }
  });
}

// The text's placement word on the board: mirror bits combined with the
// part's, the angle reflected for a part mirrored in x and turned by the
// part's rotation, within a turn.
uint32_t TextFlags(uint32_t own, PlaceFlags part) {
  int64_t angle = PlaceRotation(own);
  uint32_t bits = own & 3u;
  if (part & kPlaceMirrorX) {
    bits ^= 1u;
    if (angle != 0) angle = kTurn - angle;
  }
  if (part & kPlaceMirrorY) bits ^= 2u;
  angle = ((angle + PlaceRotation(part)) % kTurn + kTurn) % kTurn;
  return (uint32_t(angle) << 8) | (own & 0xFCu) | bits;
}

void ExpandTexts(const Placed& at, int16_t level) {
  ForEachShownPage(at, kKindShapeText, [&](DataPH* page) {
    for (int32_t i = 0; i < page->cnt; ++i) {
      const TextRec src = Records<TextRec>(page)[i];
      if (src.status & kTextDeleted) continue;
      TextRec r = src;
      r.status = 0;
      const FmtXY o = at.At(src.x, src.y);
      r.x = o.x, r.y = o.y;
      for (TextCorner& c : r.corner) {
        const FmtXY p = at.At(c.x, c.y);
        c = {p.x, p.y};
      }
      r.flags = TextFlags(src.flags, at.part.placement);
      DataPH* target = nullptr;
      TextRec* stored = PDT_InsertNewData(level, &r, &target);
      if (!stored) return;
      if (at.batch) at.batch->Added(at.ctx, target, stored);
    }
  });
}

void ExpandFills(const Placed& at, int16_t level, ExpandKind kind) {
  ForEachShownPage(at, kKindShapePlane, [&](DataPH* page) {
    if ((page->status & kPlanePageDeleted) || page->cnt < 1) return;
    const PzbHead& outline = Records<PzbRec>(page)[0].head;
    if (kind == ExpandKind::kSilk && outline.phNet > 0) return;
    DataPH* out = ShapePlaneRegister(at.batch ? static_cast<EditSink&>(*at.batch) : EditSink_Members(),
                                     ShapePlaneCopy(page, level, at.part.x, at.part.y, at.part.placement,
                                                    at.MirrorX(), true),
                                     level);
    if (out && at.batch) at.batch->Kind<PlaneEditKind>().Added(at.ctx, dam_GetPageNo(out));
  });
}

// ---- The commands ------------------------------------------------------------------------

// What a run keeps between its steps (FUNC_RunState).
struct ExpandState {
  ElemPickList* pick = nullptr;
  EditBatch batch{SHELL_Port().ViewWindow()};  // the held parts, then the copies

  ExpandState() = default;
  ExpandState(const ExpandState&) = delete;
  ExpandState& operator=(const ExpandState&) = delete;
  // A run ended by the engine rather than by its own end frees its pick here.
  ~ExpandState() {
    if (pick) MemFree(nullptr, pick, kCaption);
  }
};

int16_t ActiveLevel(DDMContext* ctx) {
  DataPH* levels = TLV_Of(ctx);
  return levels ? TLV_GetActiveLevel(levels) : 0;
}

// The edit ended: the held parts let go, the copies shown.
void Release(DDMContext* ctx, ExpandState& s) {
  s.batch.Commit(ctx);
  if (s.pick) MemFree(nullptr, s.pick, kCaption);
  s.pick = nullptr;
}

ExpandState& StateOf(const StepCmd& c) { return FUNC_RunState<ExpandState>(c.row); }

// The part or the box's parts held, and the confirmation asked.
StepNext Hold(StepCmd& c, const StepAns& a, Choice choice) {
  ExpandState& s = StateOf(c);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(a.req, 1, &x1, &y1);
  if (choice == Choice::kBox) DIN_GetItemPoint(a.req, 2, &x2, &y2);
  while (DIN_GetItemCount(a.req) > 0) DIN_DropLastItem(a.req);
  if (choice == Choice::kSingle) {
    s.pick = PdpSymPick(c.ctx, s.batch.Kind<PartEditKind>(), View(), x1, y1);
    if (!s.pick || s.pick->count < 1) {
      if (s.pick) MemFree(nullptr, s.pick, kCaption);
      s.pick = nullptr;
      SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
      return StepNext::kStay;
    }
  } else if (PdpSymBoxHold(c.ctx, s.batch, View(), x1, y1, x2, y2, kMark) == 0) {
    return StepNext::kStay;
  }
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm);
  return StepNext::kStay;
}

// The confirmation answered (the copies made on yes): the hold let go, the
// next pick.
StepNext Answered(StepCmd& c, Choice choice, ExpandKind kind, bool yes) {
  ExpandState& s = StateOf(c);
  if (yes) {
    if (choice == Choice::kSingle) ShapeExpandPicked(c.ctx, kind, ActiveLevel(c.ctx), s.pick, &s.batch);
    else ShapeExpandParts(c.ctx, kind, 1, ActiveLevel(c.ctx), &s.batch);
  }
  c.CloseTop();
  Release(c.ctx, s);
  return StepNext::kStay;
}

// Every part at once: the confirmation is the command's only step; finish
// and back pass on and leave the coordinate-input modes alone.
std::vector<StepDecl> AllSteps(ExpandKind kind) {
  return {{.step = kStepStart,
           .yes =
               [kind](StepCmd& c, const StepAns&) {
                 ShapeExpandParts(c.ctx, kind, 0, ActiveLevel(c.ctx), nullptr);
                 DesignRun_End(c.ctx, View(), true);
                 return StepNext::kEnd;
               },
           .no = [](StepCmd&, const StepAns&) { return StepNext::kEnd; },
           .finish = [](StepCmd&, const StepAns&) { return StepNext::kPass; },
           .back = [](StepCmd&, const StepAns&) { return StepNext::kPass; },
           .closable = 1}};
}

// One part or a box of them: the pick, then the confirmation; back at the
// confirmation lets the hold go and ends the command.
std::vector<StepDecl> PickSteps(Choice choice, ExpandKind kind) {
  return {{.step = kStepStart,
           .input = [choice](StepCmd& c, const StepAns& a) { return Hold(c, a, choice); },
           .back = StepDropPointOrEnd,
           .closable = 1},
          {.step = kStepConfirm,
           .yes = [choice, kind](StepCmd& c, const StepAns&) { return Answered(c, choice, kind, true); },
           .no = [choice, kind](StepCmd& c, const StepAns&) { return Answered(c, choice, kind, false); },
           .back =
               [](StepCmd& c, const StepAns&) {
                 Release(c.ctx, StateOf(c));
                 return StepNext::kEnd;
               },
           .leave = [](StepCmd& c, const StepAns&) { Release(c.ctx, StateOf(c)); },
           .closable = 0}};
}

std::string LevelNameWithoutBlanks(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  const char* name = levels ? TLV_Get_LevelName(levels, level) : nullptr;
  std::string out;
  for (const char* p = name; p && *p; ++p)
    if (*p != ' ') out += *p;
  return plat::FromSjis(out);
}

// The copies go to the active level, after a question.
StepNext Start(StepCmd& c, Choice choice, ExpandKind kind) {
  const int16_t level = ActiveLevel(c.ctx);
  const char* caption = kind == ExpandKind::kPart && choice == Choice::kAll ? "部品展開" : "シルク展開";
  if (VIEW_MessageBox(View(), "   " + LevelNameWithoutBlanks(c.ctx, level) + "  へ展開します", caption,
                      plat::MB_OKCANCEL) != plat::IDOK ||
      !ExpandLevelConfirm(level)) {
    FUNC_End(c.row);
    return StepNext::kStay;
  }
  if (choice == Choice::kSingle) c.Push(DIN_REQ_POINT, PROMPT_PART_EXPAND, kStepStart);
  else if (choice == Choice::kBox) c.Push(DIN_REQ_BOX, PROMPT_EXPAND_BOX, kStepStart);
  else c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepStart);
  PANEL_Show(kSilkExpandPanelNo);
  return StepNext::kStay;
}

StepCommand Expand(Choice choice, ExpandKind kind) {
  StepCommand d;
  d.steps = choice == Choice::kAll ? AllSteps(kind) : PickSteps(choice, kind);
  d.start = [choice, kind](StepCmd& c, int) { return Start(c, choice, kind); };
  d.panel = true;
  d.modesFirst = choice != Choice::kAll;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  d.cursorJump = false;
  return d;
}

template <Choice choice, ExpandKind kind>
int Run(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = Expand(choice, kind);
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

void ShapeExpandPart(DDMContext* ctx, DataPH* part, int16_t level, ExpandKind kind, EditBatch* batch) {
  const SymbolRec* s = part ? PdpSymRecord(part) : nullptr;
  if (!s || (s->head & kPdpDeleted)) return;
  const Placed at{*s, ctx, batch};
  const SilkSettings& ss = SILK_Settings();
  if (ss.lines.load(std::memory_order_relaxed)) ExpandLines(at, level, kind);
  if (ss.texts.load(std::memory_order_relaxed)) ExpandTexts(at, level);
  if (ss.planes.load(std::memory_order_relaxed)) ExpandFills(at, level, kind);
}

void ShapeExpandParts(DDMContext* ctx, ExpandKind kind, int mode, int16_t level, EditBatch* batch) {
  std::vector<DataPH*> parts;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (const SymbolRec* s = PdpSymRecord(p); s && !(s->head & kPdpDeleted) && (mode == 0 || (s->head & kMark)))
      parts.push_back(p);
  // The parts are listed first: the copies add pages while they are made.
  for (DataPH* p : parts) ShapeExpandPart(ctx, p, level, kind, batch);
}

void ShapeExpandPicked(DDMContext* ctx, ExpandKind kind, int16_t level, const ElemPickList* list, EditBatch* batch) {
  if (list && list->count > 0) ShapeExpandPart(ctx, list->entries[0].part, level, kind, batch);
}

int ExpandLevelConfirm(int16_t level) {
  bool lines = false;
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p && !lines; p = dam_NextPage(p, kKindFigLines, 0, 0)) {
    if (p->key[0].value != level) continue;
    for (int32_t i = 0; i < p->cnt && !lines; ++i) lines = !FigIsDeleted(Records<QNFigRec>(p)[i]);
  }
  if (!lines) return 1;
  SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
  return VIEW_MessageBox(View(), "既に図形データが存在します。展開しても宜しいですか？", "確　認",
                         plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

int CMD_SilkExpandSingle(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<Choice::kSingle, ExpandKind::kSilk>(row, flag, req);
}
int CMD_SilkExpandBox(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<Choice::kBox, ExpandKind::kSilk>(row, flag, req);
}
int CMD_SilkExpandAll(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<Choice::kAll, ExpandKind::kSilk>(row, flag, req);
}
int CMD_PartExpandSingle(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<Choice::kSingle, ExpandKind::kPart>(row, flag, req);
}
int CMD_PartExpandBox(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<Choice::kBox, ExpandKind::kPart>(row, flag, req);
}
int CMD_PartExpandAll(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<Choice::kAll, ExpandKind::kPart>(row, flag, req);
}
