// Recorders of the pair checks between lines and fills: line against line,
// line against a fill's outline and fill against fill, in the copper and the
// plain families.
//
// The kernel puts the ends of a straight primitive in order as it measures;
// outline elements are measured as copies, so that the outlines keep the
// direction the inside test reads.
#include <cstdint>

#include "core/base/check/fill_geometry.h"
#include "core/base/check/line_checks.h"
#include "editor/drc/drc_exact_gap.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_recorders_internal.h"
#include "editor/drc/drc_shapes.h"

namespace {

// Primitive flag bits of lines whose T-junctions are always connections.

bool Inside(int32_t x, int32_t y, const DrcFillPiece& fill) {
  return fill.Last() >= 0 && DrcFill_Inside(fill, x, y);
}

// How far beyond a line's extent, with the other side's half width, the
// measure of a pair can find anything.
int64_t Reach(const DRCLA& e, const DrcPairRec& p) { return DrcFill_PairReach(e, p.clearance, p.tolerance); }
constexpr DrcCheckArea kEverywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

// Whether the measure leaves the line's ends as they are.
bool InOrder(const DRCLA& e) {
  if (e.kind == kDrclaArc) return true;
  return !(e.x2 < e.x1 || (e.x1 == e.x2 && e.y2 < e.y1)) && int64_t{e.dx} == int64_t{e.x2} - e.x1 &&
         int64_t{e.dy} == int64_t{e.y2} - e.y1;
}

int Measure(DRCLA* line, const DRCLA& element, DrcPairRec* p) {
  DRCLA e = element;
  return DrcExact_LinLin(line, &e, p);
}

// Line against each outline element up to the first overlap. The copper walk
// names the element on results 1 and 3-5 and counts 6 as 7; the plain one
// names it on 1 and counts 3-6 as 7.
int LineFillWalk(DRCLA* line, DrcFillPiece* fill, DrcPairRec* p, bool plain, bool* measured = nullptr) {
  if (plain && fill->Last() >= 0) p->prim_b = &fill->prims[0];
  // The measure puts the line's ends in order as it goes: a line not yet in
  // order is measured against every edge, so that it leaves in the same
  // state; one in order only against the edges within its reach.
  thread_local std::vector<int32_t> near;
  if (InOrder(*line)) {
    DrcFill_EdgesNear(*fill, DrcFill_EdgeExtent(*line), Reach(*line, *p), &near);
  } else {
    DrcFill_EdgesNear(*fill, kEverywhere, 0, &near);
  }
  if (measured) *measured = !near.empty();
  for (size_t k = 0; k < near.size() && p->errorClass != kDrcMisconnect; ++k) {
    const int32_t i = near[k];
    int r = Measure(line, fill->prims[i], p);
    const bool junction = r >= kDrcCrossing && r <= kDrcTBranchB;
    if (r == kDrcContact || junction || (plain && r == kDrcOverlap)) p->prim_b = &fill->prims[i];
    if (r == kDrcOverlap || (plain && junction)) r = kDrcMisconnect;
    if (r > p->errorClass) p->errorClass = static_cast<int16_t>(r);
  }
  return p->errorClass;
}

// Every element of one outline against every element of the other, up to the
// first overlap; then a contact or nothing is an overlap when either
// outline's start lies inside the other.
int FillFillWalk(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* p, bool plain) {
  if (a->Last() < 0 || b->Last() < 0) return kDrcNone;
  if (plain) p->prim_a = &a->prims[0], p->prim_b = &b->prims[0];
  thread_local std::vector<int32_t> near;
  for (int32_t i = 0; i <= a->Last() && p->errorClass != kDrcMisconnect; ++i) {
    DrcFill_EdgesNear(*b, DrcFill_EdgeExtent(a->prims[i]), Reach(a->prims[i], *p), &near);
    for (size_t k = 0; k < near.size() && p->errorClass != kDrcMisconnect; ++k) {
      const int32_t j = near[k];
      DRCLA ea = a->prims[i];
      int r = Measure(&ea, b->prims[j], p);
      const bool joined = r >= kDrcCrossing && r <= kDrcOverlap;
      if (r == kDrcContact || (plain && joined)) p->prim_a = &a->prims[i], p->prim_b = &b->prims[j];
      if (joined) r = kDrcMisconnect;
      if (r > kDrcNone) p->errorClass = static_cast<int16_t>(r);
    }
  }
  if (p->errorClass <= kDrcContact &&
      (Inside(a->prims[0].x1, a->prims[0].y1, *b) || Inside(b->prims[0].x1, b->prims[0].y1, *a)))
    p->errorClass = kDrcMisconnect;
  return p->errorClass;
}

int CopperAppendLines(DrcPairRec* p, DRCLA* lineA, DRCLA* lineB, DrcFillPiece* fillA, DrcFillPiece* fillB) {
  if (p->errorClass == kDrcNone) return 0;
  const int merged = DrcErr_AddOrMerge(p);
  if (!merged) return 0;
  if (lineA) DrcNet_WriteBackLine(lineA, p->kindA, p->netA);
  if (fillA) DrcNet_WriteBackFill(fillA, p->kindA, p->netA);
  if (lineB) DrcNet_WriteBackLine(lineB, p->kindB, p->netB);
  if (fillB) DrcNet_WriteBackFill(fillB, p->kindB, p->netB);
  return merged;
}

int PlainAppend(DrcPairRec* p) {
  if (p->errorClass != kDrcNone) DrcErr_Add(p);
  return 0;
}

}  // namespace

int DrcCopper_LineLine(DRCLA* a, DRCLA* b, DrcPairRec* p) {
  return DrcCopper_LineLineMeasured(a, b, p, DrcExact_LinLin(a, b, p));
}

int DrcCopper_LineLineMeasured(DRCLA* a, DRCLA* b, DrcPairRec* p, int r) {
  if (r >= kDrcCrossing && r <= kDrcTBranchB) {
    if (a->net >= 0 && a->net == b->net && !DrcErr_IsShort(*p)) {
      r = kDrcNone;
    } else if (r == kDrcCrossing) {
      if (!DrcRec_Option(kDrcOptCross) || (p->attrA != 0 && p->attrB != 0)) r = kDrcMisconnect;
    } else if (!DrcRec_Option(kDrcOptTBranch) || ((a->flags | b->flags) & kDrclaFlagsNoTBranch) != 0 ||
               (r == kDrcTBranchA ? p->attrB : p->attrA) != 0) {
      r = kDrcMisconnect;
    }
  }
  if (r == kDrcOverlap && !DrcRec_Option(kDrcOptOverlap)) r = kDrcMisconnect;
  p->errorClass = static_cast<int16_t>(r);
  p->netA = a->net;
  p->netB = b->net;
  return CopperAppendLines(p, a, b, nullptr, nullptr);
}

namespace {

// The copper line-fill measure of 'line' itself: its class into *p; true
// when the kernel measured the line (and put its ends in order).
bool LineFillMeasure(DRCLA* line, DrcFillPiece* fill, DrcPairRec* p) {
  bool measured = false;
  int cls = LineFillWalk(line, fill, p, false, &measured);
  if (cls <= kDrcContact && (Inside(line->x1, line->y1, *fill) || Inside(line->x2, line->y2, *fill)))
    cls = kDrcMisconnect;
  if (cls >= kDrcCrossing && cls <= kDrcTBranchB) cls = kDrcMisconnect;
  p->errorClass = static_cast<int16_t>(cls);
  return measured;
}

}  // namespace

int DrcCopper_LineFill(DRCLA* line, DrcFillPiece* fill, DrcPairRec* p) {
  LineFillMeasure(line, fill, p);
  return CopperAppendLines(p, line, nullptr, nullptr, fill);
}

bool DrcCopper_LineFillMeasure(const DRCLA& line, DrcFillPiece* fill, DrcPairRec* p) {
  DRCLA copy = line;
  return LineFillMeasure(&copy, fill, p);
}

int DrcCopper_LineFillRecord(DRCLA* line, DrcFillPiece* fill, DrcPairRec* p, bool lineMeasured) {
  // What the measure did to a copy of the line, done to the line itself.
  if (lineMeasured) DrcShapes_PutLineInOrder(line);
  return CopperAppendLines(p, line, nullptr, nullptr, fill);
}

int DrcCopper_FillFill(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* p) {
  DrcCopper_FillFillMeasure(a, b, p);
  return DrcCopper_FillFillRecord(a, b, p);
}

void DrcCopper_FillFillMeasure(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* p) { FillFillWalk(a, b, p, false); }

int DrcCopper_FillFillRecord(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* p) {
  return CopperAppendLines(p, nullptr, nullptr, a, b);
}

int DrcPlain_LineFill(DRCLA* line, DrcFillPiece* fill, DrcPairRec* p) {
  if (LineFillWalk(line, fill, p, true) <= kDrcContact && Inside(line->x1, line->y1, *fill)) {
    p->errorClass = kDrcMisconnect;
    p->prim_b = &fill->prims[0];
  }
  return PlainAppend(p);
}

int DrcPlain_FillFill(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* p) {
  FillFillWalk(a, b, p, true);
  return PlainAppend(p);
}

int DrcPlain_LineLine(DRCLA* a, DRCLA* b, DrcPairRec* p) {
  int r = DrcExact_LinLin(a, b, p);
  if (r == kDrcTBranchA) r = kDrcMisconnect;
  p->errorClass = static_cast<int16_t>(r);
  p->netA = a->net;
  p->netB = b->net;
  return PlainAppend(p);
}
