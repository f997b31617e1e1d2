// Signal strings as line lists: each drawn segment of a string (line, arc or
// fillet arc) as one figure-record entry.
#pragma once
#include <cstdint>

#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct NetGrpData;

// Appends the segments of one string (a fillet corner gives the line to its
// first tangent point and the fillet arc); with skipHidden, segments whose
// start point has mark 0x2 are left out. Entries take the start point's
// marks as their status. The list (a new one when null), or null when the
// heap fails.
QNT_API DDMLList* DDM_SigStringToDDML(DDMContext* ctx, DDMLList* list, const NetGrpData* net, const void* string,
                                      bool skipHidden);
// Every live string of a string page (page data) on the level (0: all),
// hidden segments left out.
QNT_API DDMLList* DDM_SigStrToDDML_Filtered(DDMContext* ctx, int16_t level, DDMLList* list, const NetGrpData* net,
                                            void* page);
// Calls fn(string) for each string record of the page data, in order, up to
// its record count or the end record.
QNT_API void SIG_ForEachStringRecord(DDMContext* ctx, void* page, void (*fn)(void* string, void* user), void* user);
