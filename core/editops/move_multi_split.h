// The short-segment test and the split of a signal string after a
// multi-part move stretched it: both work on a copy of the string (54 bytes
// and its points in use), never on the design.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

struct SigStringData;

// 1 when a segment of the copy is shorter than minLen once its fillet
// corners are taken into account, else 0. A fillet corner that does not fit,
// or whose arc is shorter than minLen, or that stands at a segment still too
// short, becomes a plain corner in the copy (its length the distance to the
// next point).
int DDM_MoveSymMulti_ShortSegCheck(DDMContext* ctx, SigStringData* copy, int32_t minLen);

// The runs of segments of the copy that are not shorter than minLen, each as
// a new string like the old one (net, level, line number), first point
// starting it and every other point straight. *pieces gets a heap array of
// heap strings (free with DDM_MoveSymMulti_FreePieces). The number of new
// strings; -1 when memory ran out (nothing is left allocated then).
int32_t DDM_MoveSymMulti_SplitSigLine(DDMContext* ctx, const SigStringData* copy, int32_t minLen,
                                      SigStringData*** pieces);
// One new string of 'count' points taken from the old one's points, or null
// when memory ran out.
SigStringData* DDM_MoveSymMulti_MakeSigPiece(DDMContext* ctx, const SigStringData* old, int32_t first,
                                             int32_t count);
void DDM_MoveSymMulti_FreePieces(SigStringData** pieces, int32_t count);
