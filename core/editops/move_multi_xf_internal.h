// The transform of a multi-part move (a shift by a vector, or a turn about a
// centre) and what the move, the turn and the taper checks share: the walk of
// a work list and the way a moved line end carries its tapers along.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_taper.h"
#include "core/select/select_obj.h"

struct QNFigRec;
struct SigStringData;

struct MoveMultiXf {
  bool turn;
  int32_t dx, dy;  // shift
  int32_t cx, cy;  // centre of the turn
  double angle;    // degrees
  FmtXY operator()(int32_t x, int32_t y) const;
  void Apply(int32_t& x, int32_t& y) const {
    const FmtXY p = (*this)(x, y);
    x = p.x, y = p.y;
  }
};
// The shift by (x2 - x1, y2 - y1), and the turn about (cx, cy).
MoveMultiXf MoveMultiShift(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
MoveMultiXf MoveMultiTurn(int32_t cx, int32_t cy, double angle);

// fn(entry) for every entry of group 0 of a work list (none for null).
template <typename Fn>
void ForEachMoveEntry(DDMContext* ctx, SelectObj* list, Fn fn) {
  for (int32_t i = 0, n = DDM_GetSelectGrpDataNum(ctx, list, 0); i < n; ++i) fn(list->grp[0]->data[i]);
}

// The figure record (line, arc or via) an entry names in a page of the given
// code, or null.
QNFigRec* MoveMultiFigRecord(DDMContext* ctx, const SelectGrpData& e, uint32_t pageCode);

// A signal taper whose pad end (padEnd) or far end moves with its point.
void MoveMultiSigTaperEnd(SigTaper& t, bool padEnd, const MoveMultiXf& xf);
// A figure taper after its line moved from 'old' to 'moved': the end away
// from the pad follows the line; when the pad end moved, the end on the pad
// takes the line's new end and the pad (and the arc centre of a curved fan)
// move with it.
void MoveMultiFitFigTaper(FigTaperRec& t, bool atStart, const QNFigRec& moved, bool padMoved,
                          const MoveMultiXf& xf);
// The ends of a figure line that move: a caught end, unless it carries its
// fixed mark (it lies on a pin of a part that stays).
struct MoveMultiLineEnds {
  bool start, end;
};
MoveMultiLineEnds MoveMultiMovedEnds(const QNFigRec& rec, int32_t endBits);
// Whether a string point moves: the omit mark keeps a point on a pin of a
// part that stays where it is.
bool MoveMultiPointMoves(const SigStringData* s, int32_t i);

// The line kinds of the move and the turn (move_multi_move_lines.cpp): string
// points with the lengths and tapers of their segments, rats ends, and figure
// lines and arcs with their tapers. Each changed record is reported.
void MoveMultiSigLines(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf);
void MoveMultiRats(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf);
void MoveMultiQnLines(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf);
