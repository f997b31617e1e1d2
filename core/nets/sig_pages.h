// Net groups and the data pages of a net: creating them with their
// preformatted empty records, growing full pages, and joining a data page to
// its net group.
//
// Every function returns a data pointer (the page's data, 112 bytes behind its
// header) or a count. A returned pointer stays valid until that page is
// re-sized (the grow functions, and the registering functions that grow a full
// page) or deleted; keep the page number across such calls.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"

// A new net group (capacity 0 means 64) with the names copied (at most 31
// bytes each, never splitting a double-byte character), or null. It is not yet
// in the root's net list: add it with DDM_PCBInf_AddNetPage.
QNT_API NetGrpData* DDM_NetGrpCreate(DDMContext* ctx, int32_t netNo, const char* name, const char* name2,
                                     int32_t capacity);
// Doubles the group's list under the database lock; the group's new address,
// or null (null in, or the store refused; the group is then unchanged).
QNT_API NetGrpData* DDM_NetGrpGrowPageList(DDMContext* ctx, NetGrpData* grp);
// Puts the data page into the list of the net group of netNo, creating the
// group (and adding it to the root's net list) when there is none. The group's
// new page count, or 0 when no group could be had.
QNT_API int32_t DDM_NetGrpAddDataPage(DDMContext* ctx, void* dataPage, int32_t netNo, const char* name,
                                      const char* name2);
// Appends the data page to the given group, growing its list first when full.
// The new count, or 0. The group may move: look it up again by page number.
QNT_API int32_t DDM_NetGrpAppendDataPage(DDMContext* ctx, NetGrpData* grp, void* dataPage);

// New data pages with every slot preformatted; a slot count of 0 takes the
// default (32 pin references, 64 rats or vias, 1 string of 200 points). Null
// when the store refuses, for a negative count, or for a string capacity above
// 1258 points (its length would not fit the record's signed 16-bit length).
QNT_API void* DDM_PinRefPageCreate(DDMContext* ctx, int32_t slots);
QNT_API void* DDM_RatsPageCreate(DDMContext* ctx, int32_t slots);
QNT_API void* DDM_SigViaPageCreate(DDMContext* ctx, int32_t slots);
QNT_API void* DDM_SigStringPageCreate(DDMContext* ctx, int32_t strings, int32_t points);
QNT_API void* DDM_SigTaperPageCreate(DDMContext* ctx);

// Double the slots of a fixed-size page under the database lock; the new slots
// are zero and the old end record stays until a record covers it. The page's
// new address, or null (null in, wrong kind, or the store refused).
QNT_API void* DDM_PinRefPageGrow(DDMContext* ctx, void* page);
QNT_API void* DDM_RatsPageGrow(DDMContext* ctx, void* page);
QNT_API void* DDM_SigViaPageGrow(DDMContext* ctx, void* page);

// The record after 'rec': its address plus its signed 16-bit length.
QNT_API void* DDM_SigRecNext(DDMContext* ctx, const void* rec);
