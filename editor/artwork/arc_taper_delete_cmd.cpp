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
// (3) Deleted pieces are painted away, and with them the pixels of the
//     line ends and pads they lay on: the view is drawn again whole.
#include "editor/artwork/arc_taper_delete_cmd.h"

#include <algorithm>

#include "core/concurrent/member_client.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/figure/arc_taper_runs.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_select.h"

namespace {

constexpr int kPromptBox = 178, kPromptConfirm = 8;
constexpr uint32_t kMark = 2;
enum Step { kBox = 0, kConfirm = 1 };

struct DeleteState {
  int depth = 0;
  FmtXY corner1{}, corner2{};
  bool marked = false;  // figure records hold the mark and are highlighted
};
DeleteState g_s;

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
    PdlSelectBoxUnlocked(c.ctx, 1, 0, kPdlKindBoth, code == kArcTaperDeleteSignal ? 1 : 0, x1, y1, x2, y2, kMark);
    if (ArcTaperDeleteBox(s.corner1, s.corner2, kMark, code) < 1) {
      PdlClearStatus(kMark);
      return false;
    }
    PdlSetSelectByFlag(c.ctx, kMark, 0, 1, 0);
    PdlPaintByFlag(c.ctx, c.view, kMark, 0, 0);
    s.marked = true;
    return true;
  }
  // The confirmation answered: yes deletes; either way the marks go.
  void Confirm(bool yes) {
    if (!s.marked) return;
    s.marked = false;
    PdlSetSelectByFlag(c.ctx, kMark, 0, 0, 0);
    if (yes) ArcTaperDeleteFigures(s.corner1, s.corner2, kMark);
    PdlPaintByFlag(c.ctx, c.view, kMark, 0, 0);
    PdlClearStatus(kMark);
    if (yes) FigRepaintView();
  }
  int Answer(DinRequest* req) {
    const int step = req->step;
    const int kind = DIN_GetAnswerKind(req);
    switch (kind) {
      case DIN_ANS_INPUT:
        if (step == kBox && Gather(req)) c.Push(DIN_REQ_CLICK, kPromptConfirm, kConfirm);
        return 0;
      case DIN_ANS_CLICK:
      case DIN_ANS_RCLICK:
        if (step != kConfirm) return 0;
        Confirm(kind == DIN_ANS_CLICK);
        c.CloseTop();
        return 0;
      case DIN_ANS_FINISH:
      case DIN_ANS_BACK:
        if (FigModesWereOn()) return 0;
        if (kind == DIN_ANS_BACK && step == kBox && DIN_GetItemCount(req) > 0) {
          DIN_DropLastItem(req);
          return 0;
        }
        Confirm(false);
        return c.End(false);
      case DIN_ANS_PANEL: return 0;
      case DIN_ANS_CLOSE: DIN_SetCloseReply(req, step == kBox ? 1 : 0); return 0;
      case DIN_ANS_TERMINATE:
        FigModesWereOn();
        Confirm(false);
        return c.End(false);
      default: return 2;
    }
  }
};

}  // namespace

void ArcTaperDeleteFigures(FmtXY corner1, FmtXY corner2, uint32_t mask) {
  by_flag::ForEach<FigLineKind>(mask, by_flag::Match::All, [&](DataPH*, int16_t level, QNFigRec& r) {
    if (FigIsDeleted(r)) return;
    if (r.status & kFigAcTaper) {
      r.status |= kFigDeleted;
      by_flag::Report<FigLineKind>(kTzmcDelete, level, r, false);
      return;
    }
    const auto& e = r.u.ends;
    if ((r.status & kFigTaperStart) && PointInSegBox(corner1, corner2, {e.x1, e.y1})) {
      r.status &= ~kFigTaperStart;
      by_flag::Report<FigLineKind>(kTzmcUpdate, level, r, true);
    }
    if ((r.status & kFigTaperEnd) && PointInSegBox(corner1, corner2, {e.x2, e.y2})) {
      r.status &= ~kFigTaperEnd;
      by_flag::Report<FigLineKind>(kTzmcUpdate, level, r, true);
    }
  });
}

int CMD_ArcTaperDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req, g_s.depth,
      [](FigCmd& c) {
        g_s = DeleteState{};
        c.Push(DIN_REQ_BOX, kPromptBox, kBox);
        return 0;
      },
      [](FigCmd& c, DinRequest* r) { return Deletion{c, g_s}.Answer(r); });
}
