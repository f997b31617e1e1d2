// The arc taper deletion (see arc_taper_delete_cmd.h): a box, the pieces and
// marked trace ends found there highlighted, and after a confirmation the
// pieces deleted and the marks cleared.
//
// NOTES ON THE DESIGN
// (1) The command code decides which pieces a box takes: figure data (329)
//     the pieces without the signal mark, signal data (357) those with it;
//     see ArcTaperDeleteBox.
// (2) Finish, back or the end while the confirmation waits are taken as
//     "no" first, so nothing stays highlighted or locked for the others.
// (3) The figure pieces and lines the box marks, and the signal strings and
//     their candidate marks, are held by one edit batch until the answer;
//     deleted pieces take the pixels of the line ends and pads they lay on
//     with them, so the batch draws the whole view again.
// (4) Signal segments are found again by the element number of their first
//     point after the confirmation: the strings' pages may have moved.
// (5) A string whose marks changed is reported once, when the batch ends,
//     with the longer length the receivers of this command are sent, but
//     never read past its used bytes.
#include "editor/artwork/arc_taper_delete_cmd.h"

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_point_index.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/artwork/sig_arc_taper_cmd.h"
#include "editor/figure/arc_taper_runs.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_select.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"

namespace {

constexpr uint32_t kMark = 2;
enum Step { kBox = 0, kConfirm = 1 };

// What a run keeps between its steps (FUNC_RunState).
struct DeleteState {
  FmtXY corner1{}, corner2{};
  bool marked = false;   // figure records hold the mark and are highlighted
  EditBatch held;        // the figure records holding the mark
  SigArcTaperWork work;  // the tapered signal segments, shown as candidates
};

struct Deletion {
  FigCmd& c;
  DeleteState& s;
  int code = c.row->funcNo;

  // Marks what the box holds to delete; true when there is something.
  bool Gather(DinRequest* req) {
    s.corner1 = FigCursorPoint(req, 1), s.corner2 = FigCursorPoint(req, 2);
    DIN_DropLastItem(req);
    DIN_DropLastItem(req);
    const int32_t x1 = std::min(s.corner1.x, s.corner2.x), x2 = std::max(s.corner1.x, s.corner2.x);
    const int32_t y1 = std::min(s.corner1.y, s.corner2.y), y2 = std::max(s.corner1.y, s.corner2.y);
    s.work.Clear();
    if (code == kArcTaperDeleteSignal) SigArcTaperCollectTapered(c.ctx, s.corner1, s.corner2, &s.work.lines);
    PdlSelectBoxUnlocked(c.ctx, 1, 0, kPdlKindBoth, code == kArcTaperDeleteSignal ? 1 : 0, x1, y1, x2, y2, kMark);
    if (ArcTaperDeleteBox(s.corner1, s.corner2, kMark, code) < 1 && s.work.lines.empty()) {
      PdlClearStatus(kMark);
      return false;
    }
    s.held = EditBatch(c.view);
    by_flag::ForEach<FigLineKind>(kMark, by_flag::Match::All, [&](DataPH* page, int16_t, QNFigRec& r) {
      s.held.Touch(c.ctx, page, &r, 0, EditBatch::Hold::kMarked);
    });
    SigArcTaperHold(c.ctx, c.view, s.held, s.work);
    s.marked = true;
    return true;
  }
  // The confirmation answered: yes deletes; either way the marks go.
  void Confirm(bool yes) {
    if (!s.marked) return;
    s.marked = false;
    if (yes) {
      ArcTaperDeleteFigures(c.ctx, s.held, s.corner1, s.corner2);
      ArcTaperDeleteSignalMarks(c.ctx, s.corner1, s.corner2, s.work.lines, s.held.Kind<SigCandidateKind>());
      s.held.RepaintWhole();
    }
    s.held.Commit(c.ctx);
    s.held = EditBatch(c.view);
    PdlClearStatus(kMark);
    s.work.Clear();
  }
};

Deletion Of(StepCmd& c) { return Deletion{c, FUNC_RunState<DeleteState>(c.row)}; }

// The box, then the confirmation; back at the confirmation ends the command
// as finish does, the marks let go.
StepCommand ArcTaperDelete() {
  const StepHook answered = [](StepCmd& c, const StepAns& a) {
    Of(c).Confirm(a.kind == DIN_ANS_CLICK);
    c.CloseTop();
    return StepNext::kStay;
  };
  StepCommand d;
  d.steps = {{.step = kBox,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    if (Of(c).Gather(a.req)) c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
                    return StepNext::kStay;
                  },
              .back = StepDropPointOrEnd,
              .closable = 1},
             {.step = kConfirm,
              .yes = answered,
              .no = answered,
              .back = [](StepCmd&, const StepAns&) { return StepNext::kEnd; },
              .closable = 0}};
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_BOX, PROMPT_ARC_TAPER_DELETE_BOX, kBox);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { Of(c).Confirm(false); };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

void ArcTaperDeleteFigures(DDMContext* ctx, EditBatch& held, FmtXY corner1, FmtXY corner2) {
  for (size_t i = 0; i < held.Count(); ++i) {
    QNFigRec* r = held.Record(ctx, i);
    if (!r || FigIsDeleted(*r)) continue;
    if (r->status & kFigAcTaper) {
      held.Delete(ctx, i);
      continue;
    }
    const auto& e = r->u.ends;
    if ((r->status & kFigTaperStart) && PointInSegBox(corner1, corner2, {e.x1, e.y1})) r->status &= ~kFigTaperStart;
    if ((r->status & kFigTaperEnd) && PointInSegBox(corner1, corner2, {e.x2, e.y2})) r->status &= ~kFigTaperEnd;
  }
}

int32_t SigArcTaperCollectTapered(DDMContext* ctx, FmtXY corner1, FmtXY corner2, std::vector<DDMLRec>* out) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr;
  DataPH* levels = TLV_Of(ctx);
  const int32_t used = nets && levels ? TLV_Get_Level_UseNum(levels) : 0;
  const FmtXY aperture = SigArcTaperAperture();
  int32_t added = 0;
  for (int32_t l = 1; l <= used; ++l) {
    const auto level = static_cast<int16_t>(l);
    const uint32_t type = TLV_GetLevCode_DatType(levels, level);
    if ((TLV_Get_DispSts(levels, level) & kLevDispHidden) || (type != 2 && type != 15)) continue;
    DDMLHead* list = DDM_SigToDDML_NotLock(ctx, nets, level, 0);
    if (list && list->count > 0)
      added += SigArcTaperCollectLines(corner1, corner2, aperture, list, out, kDdmlTaperAtStart | kDdmlTaperAtEnd);
    if (list) MemFree(ctx->owner, list, "SigArcTaperCollectTapered");
  }
  if (nets) DDM_SelectObjFree(ctx, nets);
  if (cond) DDM_DelSelCondition(ctx, cond);
  return added;
}

void ArcTaperDeleteSignalMarks(DDMContext* ctx, FmtXY corner1, FmtXY corner2, const std::vector<DDMLRec>& segments,
                               SigCandidateKind& told) {
  if (segments.empty()) return;
  const SigPointKeyIndex points(ctx);
  for (const DDMLRec& seg : segments) {
    const int32_t i = points.PointIndex(seg.fig.elementNo);
    SigStringData* s = i >= 0 ? points.String(seg.fig.elementNo) : nullptr;
    if (!s) continue;
    const auto& e = seg.fig.u.ends;
    const struct {
      bool inBox;
      int32_t at;
      uint16_t mark;
    } ends[] = {{PointInSegBox(corner1, corner2, {e.x1, e.y1}) != 0, i, kSigPtTaperOnStartingSeg},
                {PointInSegBox(corner1, corner2, {e.x2, e.y2}) != 0, i + 1, kSigPtTaperOnEndingSeg}};
    for (const auto& end : ends) {
      if (!end.inBox || end.at >= s->used || end.at >= s->capacity) continue;
      uint16_t& marks = SigStringPoint(s, end.at)->furtherMarks;
      if (!(marks & end.mark)) continue;
      marks = uint16_t(marks & ~end.mark);
      told.Changed(s, seg.fig.elementNo, SigCandidateKind::Sent::kSpareSlots);
    }
  }
}

int CMD_ArcTaperDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = ArcTaperDelete();
  return StepCommandCall(row, flag, req, d);
}
