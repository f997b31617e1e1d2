// Replacing a signal string by a new one made from a point array, as the
// corner add and the corner delete do. The new string is stored before
// anything else in the design changes (a string that cannot be made leaves
// the old one, its tapers and marks as they were); its report and the old
// string's deletion follow once the tapers are done.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/records/sig_point.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/editops/corner_edit_replace.h"
#include "core/editops/corner_edit_support.h"

struct SelectObj;
struct SigStringData;

// Entry c of group 0 as a string target with its point index; false when
// its page, string or net group is missing.
bool SigCornerEntry(DDMContext* ctx, const SelectObj* sel, int32_t c, CEditTarget* out, int32_t* point);

// The string as it would become, for display only: a heap record of the
// points with the line, level and physical net of 'like', lengths
// recomputed, marks cleared and fillets that no longer fit made sharp. Null
// for fewer than two points, more than a string holds, or no memory.
SigStringData* SigCornerProposal(DDMContext* ctx, const SigStringData* like, const std::vector<SigPoint>& points);
void SigCornerFreeProposal(DDMContext* ctx, SigStringData* record);

// Stores the points as a new string of the net (only chamfer marks kept,
// fillets that no longer fit made sharp), numbered; nothing is reported yet.
// False when nothing was stored.
bool SigCornerStore(DDMContext* ctx, const SigStringData* like, const NetGrpData* grp,
                    std::vector<SigPoint> points, CEditStored* out);
// Tells the sink a stored string was added (level field the net).
void SigCornerReportStored(EditSink& sink, const CEditStored& stored, int32_t netNo);
// Marks the old string deleted and tells the sink.
void SigCornerDelete(EditSink& sink, SigStringData* old);

// Point kinds of a new array: a first point of the old string inside becomes
// a straight point, the array's first point a first point, and a last point
// that was a corner a straight one (an end has no corner to draw).
void SigCornerFixKinds(std::vector<SigPoint>& points);
