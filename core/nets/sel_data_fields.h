// What a selection entry names in the signal data: the logical pin and points
// of a selected element, and the net group a net-group list names.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// The logical pin of the rats, string or via of entry (g, c); -1 for other
// pages, a null list, indexes out of range or a record that does not resolve.
int32_t DDM_Get_SelDataLgpin(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
// 1 with the two points of the rats of entry (g, c), or with the string
// point of the entry and the point stored after it (raw, not fillet-aware);
// 0 for a null or empty list, a record that does not resolve, another kind,
// or a string point without a following point in use.
QNT_API int DDM_GetSelDataPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1, FmtXY* p2);
// The net group whose page entry 0 of group 0 names (as listed by
// DDM_GetNetGroups): its net number (-1), its name and its second name (null)
// when the page is no net group.
QNT_API int32_t DDM_GetSelectObjLGNetno(DDMContext* ctx, const SelectObj* sel);
QNT_API const char* DDM_GetSelectObjNetName(DDMContext* ctx, const SelectObj* sel);
QNT_API const char* DDM_GetSelectObjSigName(DDMContext* ctx, const SelectObj* sel);
