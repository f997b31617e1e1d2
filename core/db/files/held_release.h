// Releasing the records another designer held: in a child member's copy such
// records show as deleted and held; releasing makes them ordinary live
// records again, drops the hold marks of parts and nets and empties the work
// list.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Releases every held record of the design. 1.
QNT_API int DDM_InitTZMData(DDMContext* ctx);
// Releases the held records of one data page (given by its data) by its data
// code; pages of other codes are left alone. 1, or 0 without a page.
QNT_API int DDM_ReleasePageMarks(DDMContext* ctx, void* data);
