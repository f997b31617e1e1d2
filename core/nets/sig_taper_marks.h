// Work marks of signal data, and the marked signal tapers turned into figure
// lines or deleted.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Clears the work bit 0x8000 of the signal data of one page code: the points
// of live strings (0xA5030), live vias (0xA5040), every taper (0xA50D0).
// Reports nothing: the bit is local working state. Returns 1.
QNT_API int DDM_SigData_WorkBitClear(DDMContext* ctx, uint32_t pageCode);
// Removes the tapers of every net (only those with the work bit when
// markedOnly); a page left empty is deleted and its owner point's and its
// net's references cleared. Reports nothing. 1; 0 when an empty taper page is
// met (a damaged design); the walk still finishes.
QNT_API int DDM_SigTaperDelete(DDMContext* ctx, void* view, int markedOnly);
// Stores the fan lines of every taper with the work bit as figure lines of
// the taper's level (each numbered and reported); the tapers stay. The number
// of tapers converted; 0 when an empty taper page is met (after the whole
// walk).
QNT_API int32_t DDM_SigTaperRepair_Marked(DDMContext* ctx);
