// Helpers the parallel move's check and move share.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/select/select_obj.h"

// A copy of the taper with its far end and its own end (and centre) set.
SigTaper PmvAimedTaper(const SigTaper& t, FmtXY far, FmtXY own);
// The environment's minimum line length (0 without an environment table).
int32_t PmvMinLineLength(DDMContext* ctx);
// The point of a connected entry's string that sits on the joint.
int32_t PmvJointIndex(const SelectGrpData& e);
// The tests of the check once the new ends are known: fillets, length,
// direction, vias, the new segment and the joints of connected strings.
int PmvCheckNewEnds(DDMContext* ctx, SelectObj* lines, SelectObj* vias, FmtXY newFirst, FmtXY newSecond,
                    int32_t free1, int32_t free2);
// A one-record line list of segment k of the string (a fillet corner at k
// gives the fillet's tangent points), or null when the heap refuses.
DDMLHead* PmvSegmentLineRec(DDMContext* ctx, const SigStringData* s, int32_t k, int32_t lineNo, int32_t net);
// Appends a copy of the record to the collected line list.
void PmvCollectLine(DDMContext* ctx, const DDMLRec& rec);
