// The transform of a multi-part move and the taper and line-end rules that
// the move, the turn and the taper checks share (move_multi_xf_internal.h).
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/move_common.h"
#include "core/editops/move_multi_obj.h"
#include "core/editops/move_multi_xf_internal.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/sig_string.h"
#include "core/select/sel_records_internal.h"

// Only the fields of the chosen kind are read: dx and dy for a shift, the centre and angle for a
// turn.
FmtXY MoveMultiXf::operator()(int32_t x, int32_t y) const {
  if (!turn) return FmtXY{x + dx, y + dy};
  return DDM_MoveSymMultiCommon_Rot(FmtXY{x, y}, FmtXY{cx, cy}, angle);
}

MoveMultiXf MoveMultiShift(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return MoveMultiXf{false, x2 - x1, y2 - y1, 0, 0, 0.0};
}

MoveMultiXf MoveMultiTurn(int32_t cx, int32_t cy, double angle) { return MoveMultiXf{true, 0, 0, cx, cy, angle}; }

QNFigRec* MoveMultiFigRecord(DDMContext* ctx, const SelectGrpData& e, uint32_t pageCode) {
  void* data = IsPagenoEmpty(e.pageNo) ? nullptr : DAM_GetPage(ctx->dam, e.pageNo);
  // The page code is checked before the index is used, because only a page of the wanted kind may
  // be read as an array of QNFigRec.
  if (!data || DAM_GetPageCode(data) != pageCode) return nullptr;
  if (e.index < 0 || e.index >= FigPageRecordCount(DAM_GetPageHeader(data), sizeof(QNFigRec))) return nullptr;
  // Points into the page itself, so a caller that only wants to try a move has to copy the record
  // first. Deleted records are returned too.
  return static_cast<QNFigRec*>(data) + e.index;
}

// Each call moves one end, with the centre going along with the pad. A taper moved whole takes two
// calls, one per end, and no point is moved twice.
void MoveMultiSigTaperEnd(SigTaper& t, bool padEnd, const MoveMultiXf& xf) {
  if (padEnd) {
    xf.Apply(t.padX, t.padY);
    xf.Apply(t.cx, t.cy);
  } else {
    xf.Apply(t.farX, t.farY);
  }
}

void MoveMultiFitFigTaper(FigTaperRec& t, bool atStart, const QNFigRec& moved, bool padMoved, const MoveMultiXf& xf) {
  // The line's new ends are fitted in first; the pad and the centre still hold their old place and
  // are transformed below, only when the pad end moved.
  FitFigTaper(t, atStart, moved, padMoved);
  if (!padMoved) return;
  xf.Apply(t.padX, t.padY);
  if (t.lineForm != kFigTaperStraight) xf.Apply(t.cx, t.cy);
}

// With both ends caught and kFigLineOmitStart set, the result is {false, true}: the line stretches
// instead of moving whole.
MoveMultiLineEnds MoveMultiMovedEnds(const QNFigRec& rec, int32_t endBits) {
  return {(endBits & kMoveMultiLineStart) != 0 && !(rec.status & kFigLineOmitStart),
          (endBits & kMoveMultiLineEnd) != 0 && !(rec.status & kFigLineOmitEnd)};
}

bool MoveMultiPointMoves(const SigStringData* s, int32_t i) {
  // An index without a point yields null and counts as not moving.
  const SigPoint* p = StringPointAt(const_cast<SigStringData*>(s), i);
  return p && !(p->marks & kSigPtMarkMoveOmit);
}
