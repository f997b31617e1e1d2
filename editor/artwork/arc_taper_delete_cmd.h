// The arc taper deletion: arc and SMD taper pieces in a box deleted, and the
// taper marks of the trace ends in the box cleared, on figure data (command
// code 329) or signal data (357). The handler is declared in
// artwork_commands.h.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/line_list.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_sig_candidates.h"

struct DDMContext;

// Every figure record the batch holds: a taper piece is deleted through it
// (reported now); a line loses the taper mark of its start and of its end
// where that end lies in the box of the corners (reported by the commit).
void ArcTaperDeleteFigures(DDMContext* ctx, EditBatch& held, FmtXY corner1, FmtXY corner2);

// The signal segments of the design's nets (locked nets passed over) on the
// shown levels of signal data that lie in or cross the box and carry a
// taper at an end, appended to *out (figure form, level and the element
// number of the segment's first point). Their number.
int32_t SigArcTaperCollectTapered(DDMContext* ctx, FmtXY corner1, FmtXY corner2, std::vector<DDMLRec>* out);

// For each collected segment: the point at its start loses the start-side
// taper mark when the start lies in the box, the point after it the end-side
// mark when the end does; each string changed is told to 'told', which
// reports it once when the batch ends, 52 bytes more than the record's used
// bytes, those sent as zeros. Segments whose point is no longer found change
// nothing.
void ArcTaperDeleteSignalMarks(DDMContext* ctx, FmtXY corner1, FmtXY corner2, const std::vector<DDMLRec>& segments,
                               SigCandidateKind& told);
