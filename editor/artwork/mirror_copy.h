// The mirror copy's own work: the axis from two points, the mirror image of
// each element kind, the selection groups (a group number in each selected
// element's work word, so the last group can be taken back) and the pass
// that mirrors every selected element. The marks, copies' numbering and
// undo are the rotated copies' (rot_copy_engine.h).
#pragma once
#include <cstdint>

#include "editor/artwork/rot_copy_engine.h"

struct MirAxis {
  int32_t x, y;   // a point of the axis
  bool vertical;  // else horizontal
};

// The axis through the first point: vertical when the points share x, else
// horizontal when they share y, else vertical when the line is steeper than
// 45 degrees (45 itself gives horizontal).
MirAxis MirAxisFromLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
FmtXY MirrorPoint(int32_t x, int32_t y, const MirAxis& axis);

// One mirror copy of a source, made as the rotated copies are (new element
// number, registered, the new-copy mark); 0 when it would leave the work
// area or could not be stored. A line's figure tapers follow it mirrored.
int MirCopyVia(DDMContext* ctx, const QNFigRec& via, const MirAxis& axis);
int MirCopyLine(DDMContext* ctx, int16_t level, const QNFigRec& line, const MirAxis& axis);
int MirCopyText(int16_t level, const TextRec& text, const MirAxis& axis);
int MirCopyPlane(int16_t serial, const MirAxis& axis);
// The source line's tapers onto its stored copy, mirrored, each with a new
// element number and registered; 1 when all were stored.
int MirCopyTapers(DDMContext* ctx, const QNFigRec& source, QNFigRec* copy, int16_t level, const MirAxis& axis);
// Every selected element of the switched-on kinds mirrored; the copies
// released at the end. 0, or -1 at the first failure (the caller undoes).
int MirCopyAll(DDMContext* ctx, plat::Hwnd view, int viaOn, int lineOn, int textOn, int planeOn, const MirAxis& axis);

// The box selectors of one group: what the kind's box search finds that is
// in no group yet gets the mark and the group number; their number.
int32_t MirSelBoxVia(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark, int32_t group);
int32_t MirSelBoxLine(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark, int32_t group);
int32_t MirSelBoxText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark, int32_t group);
int32_t MirSelBoxPlane(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark, int32_t group);
// One element of each switched-on kind at the point, locks not respected,
// marked into the group; 1 when anything was.
int MirSelPoint(DDMContext* ctx, int32_t x, int32_t y, int viaOn, int lineOn, int textOn, int planeOn,
                int32_t group);
// The polygon of *list (closed on the list; the pointer may change) marked
// into the group, locks not respected; 1 when it marked anything.
int MirPolySelect(DDMContext* ctx, RubberList** list, int viaOn, int lineOn, int textOn, int planeOn, int32_t group);

// Takes a group back: its elements lose the mark, the held bit and the group
// number, each reported unlocked; lines release their tapers too.
void MirUnselectGroupText(int32_t group);
void MirUnselectGroupLine(DDMContext* ctx, int32_t group);
void MirUnselectGroupPlane(int32_t group);
void MirUnselectGroupVia(int32_t group);
