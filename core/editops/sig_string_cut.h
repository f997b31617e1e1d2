// Deleting picked signal data: rats and vias of a selection are marked
// deleted, and every string touched is cut so that the picked section goes,
// the part before it stays in the old record and the part after it becomes
// a new string; tapers on removed segments go with them. Every change is
// told to the edit's sink.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"

struct SelectObj;

// Rats and vias, then the strings. 1 when done (also for a null or empty
// selection); 0 when a data or net page of an entry is missing (entries
// before it stay applied).
QNT_API int DDM_SigDataDelete(DDMContext* ctx, EditSink& sink, const SelectObj* sel);
// The same, also removing the arc tapers on removed segments.
QNT_API int DDM_SigDataDelete2(DDMContext* ctx, EditSink& sink, const SelectObj* sel);
// The string pass of each.
QNT_API int DDM_SigDataDelete_Strings(DDMContext* ctx, EditSink& sink, const SelectObj* sel);
QNT_API int DDM_SigDataDelete2_Strings(DDMContext* ctx, EditSink& sink, const SelectObj* sel);

// Cuts segments a..b (in the direction of the direction word) out of the
// string; c and d the selection's first and last picks when this run holds
// them, else -1 (neither: the whole string goes). 1; 0 when the tail's work
// copy cannot be had (the string then stays whole).
QNT_API int DDM_SigStringCutOut(DDMContext* ctx, EditSink& sink, NetGrpData* grp, void* string, int32_t direction,
                                int32_t a, int32_t b, int32_t c, int32_t d, int32_t net, const char* name,
                                const char* name2);
QNT_API int DDM_SigStringCutOut_ACTaper(DDMContext* ctx, EditSink& sink, NetGrpData* grp, void* string,
                                        int32_t direction, int32_t a, int32_t b, int32_t c, int32_t d, int32_t net,
                                        const char* name, const char* name2);
