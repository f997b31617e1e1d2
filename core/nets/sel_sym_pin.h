// The net, position and net pages of a picked part pin, and the size of a
// picked pin reference's page.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// The net number of the net group in the first logical net slot of the part
// pin of entry (g, c); -1 when the slot names no net group; 0 for an empty
// selection or a missing pin page.
QNT_API int32_t DDM_Get_SelSymPinNetNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
// That net group's name (32 bytes, inside its page), or null on any failure.
QNT_API const char* DDM_Get_SelSymPinNetName(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
// 1 and the part pin's position; 0 for an empty selection or a missing page.
QNT_API int DDM_Get_SelSymPinPos(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* pos);
// Writes the page number into all four logical net slots of the part pin.
// 1, or 0 on failure. 'unused' is not read.
QNT_API int DDM_Set_SelSymPinNetPage(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, int32_t unused,
                                     DAMPageNo page);
// The number of live pin references in the page of the pin-reference entry
// (g, c); 0 when the group or entry is out of range or the page is missing.
QNT_API int32_t DDM_Get_SameNetNo_SymPin(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
