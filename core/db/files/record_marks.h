// Clearing the transient marks a saved or edited design may carry (selection,
// highlight, work and concurrent-design marks), the last step of database
// initialisation.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Single designer or parent: every part, net and level page of the design.
QNT_API int DDM_ResetRecordMarks(DDMContext* ctx);
// Child member: records another designer holds become deleted and held.
QNT_API int DDM_ResetRecordMarksChild(DDMContext* ctx);
// One data page by its data code; other codes are left alone. 1.
QNT_API int DDM_ResetPageMarks(DDMContext* ctx, DataPH* page);
// The child reset of one page: 1 when it marked a record as held, else 0.
QNT_API int DDM_ResetPageMarksChild(DDMContext* ctx, DataPH* page);
