// The netlist edit's names: the one name comparison of its lookups, and the
// sorted list of the design's nets the editor's command keeps while the user
// edits (net-object list).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"

// Names agree when they agree in this many bytes.
inline constexpr size_t kEdtNetNameCompareBytes = 30;

#pragma pack(push, 1)
struct NetObjEntry {
  DAMPageNo netGrp;            // the net's net group page; 0 for a net only in the list
  int32_t fileOffset;          // first work-file record of the net, -1 for none
  char netName[kNetNameBytes]; // zero-terminated
};
// A heap block: count, then count entries.
struct NetObj {
  int32_t count;
};
#pragma pack(pop)
static_assert(sizeof(NetObjEntry) == 40);

inline NetObjEntry* NetObjEntries(NetObj* list) { return reinterpret_cast<NetObjEntry*>(list + 1); }

// Compares two names with trailing blanks cut, A-Z as a-z (never a trail
// byte), over at most the first 30 bytes. <0, 0 or >0.
QNT_API int DDM_EdtNetList_StrCmp(const char* a, const char* b);

// A new list of every net group of the root's net list (offsets -1), sorted;
// null when the design has no net.
QNT_API NetObj* DDM_EdtNetList_NetObj_Create(DDMContext* ctx);
// Comparison of the names of entries i and j.
QNT_API int DDM_EdtNetList_NetObj_SortSub(NetObj* list, int32_t i, int32_t j);
// Comb sort of the entries by name.
QNT_API void DDM_EdtNetList_NetObj_Sort2(NetObj* list);
// Sorts and drops the entries whose name is empty; the list (its count may
// drop to 0), or null for no list or a list without entries.
QNT_API NetObj* DDM_EdtNetList_NetObj_Sort(NetObj* list);
// Appends a net of that name (no net group, offset = the work file's length)
// and sorts; the list (a new block when null or grown), null when the heap
// fails (the old list is then freed).
QNT_API NetObj* DDM_EdtNetList_NetObj_Add(NetObj* list, const char* name, int fd);
// Removes every entry of that name (the list keeps its order) and lowers the
// count for each; 1, or 0 for no list.
QNT_API int DDM_EdtNetList_NetObj_Delete(NetObj* list, const char* name);
