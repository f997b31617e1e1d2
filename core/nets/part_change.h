// Changing a placed part's part name or assign name in every place that keeps
// it (symbol record, part page, shape information page), reported to the
// member client. Pins, nets and signal data stay as they are. The placement
// change without connections is DDM_ChangeSym_place (part_move.h).
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Names longer than the receiving field are cut to fit it, terminated.
// 1; 0 when the part page (or, for the part name, the shape information
// page) is missing; nothing changes then.
QNT_API int DDM_ChangeSym_SymName(DDMContext* ctx, DataPH** symPage, const char* name);
// As DDM_ChangeSym_SymName, reporting only the part page.
QNT_API int DDM_ChangeSym_SymName_pdpsym(DDMContext* ctx, DataPH* symPage, const char* name);
QNT_API int DDM_ChangeSym_Assign(DDMContext* ctx, DataPH** symPage, const char* name);
