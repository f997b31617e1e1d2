// Reading the net groups: by net number, as selection lists, as an iterator,
// and the per-net settings (name, colour, lock, rats and route rows). Every
// lookup by number walks the root's net list in order and the first net group
// of that number wins; page numbers that do not resolve are passed over.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct NetGrpData;
struct SelCondition;
struct SelectObj;

// One entry of DDM_GetNetGrpDataPhys: the net number and its name.
inline constexpr int32_t kNetPhysNameBytes = 34;
#pragma pack(push, 1)
struct NetGrpPhysEntry {
  int32_t netNo;
  char netName[kNetPhysNameBytes];
};
#pragma pack(pop)
static_assert(sizeof(NetGrpPhysEntry) == 38);

// The first net group of that number, or null.
QNT_API NetGrpData* DDM_GetNetGrpData(DDMContext* ctx, int32_t netNo);
// Its page number, or the empty page number.
DAMPageNo DDM_GetNetGrpPageNo(DDMContext* ctx, int32_t netNo);
// 1 when a net group of that number exists, else 0.
QNT_API int DDM_IsNetGrpDataExist(DDMContext* ctx, int32_t netNo);

// A new list with one entry {0, net group page, 0} per net group in group 0,
// in list order; only those of the condition's net number (its number filter)
// when that is 1 or more. Null when none; the caller frees it.
QNT_API SelectObj* DDM_GetNetGroups(DDMContext* ctx, const SelCondition* cond);
// The next net group after the cursor (word 0 the next list position; the
// same net-number filter) as a new one-entry list; word 6 (the current page)
// takes the group, words 1-5 are cleared. At the end word 0 takes the list's
// count and the result is null.
QNT_API SelectObj* DDM_GetNextNetGrpData(DDMContext* ctx, SelCondition* cond);
// Regrows 'array' (a heap block or null) to n + 1 entries holding one entry
// per net group (the last one zero); *count = n. The array, or null when the
// heap refuses (the block passed in is then freed, *count 0). The caller
// frees it with MemFree.
QNT_API NetGrpPhysEntry* DDM_GetNetGrpDataPhys(DDMContext* ctx, NetGrpPhysEntry* array, int32_t* count);

// The net's name inside its page (valid until the group is re-sized) and its
// route line number; null when there is no such net (*routeLineNo untouched).
QNT_API const char* DDM_GetNetName_lgnet(DDMContext* ctx, int32_t netNo, int32_t* routeLineNo);
// The net's colour, 0 when none or no such net.
QNT_API uint16_t DDM_GetNetColor_lgnet(DDMContext* ctx, int32_t netNo);
// 1 when the net is locked, 0 when not or no such net.
QNT_API int DDM_GetNetLock_lgnet(DDMContext* ctx, int32_t netNo);
