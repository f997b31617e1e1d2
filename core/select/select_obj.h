// Selection conditions and selection lists: the condition a catch or a record
// walk keeps for the life of its command (filters and a resumable cursor), and
// the lists of records that catches, walks and collectors hand back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

struct DDMContext;

constexpr int32_t kSelNameBytes = 128;
constexpr int32_t kSelGrpInitialCapacity = 200;

// The filters and cursor of a catch or walk. Lives in memory only.
struct SelCondition {
  // Position of the last hit, zero in a new condition: word 0 the index in
  // the walked list, word 1 the data-page index, word 2 the record index,
  // word 3 a point index; words 4 and 5 are cleared on every hit.
  int32_t cursor[6];
  void* currentPage;  // the page a walk visited last
  int32_t pageCode;   // 0 restricts nothing
  int16_t level;      // above 0: only data on that level
  int32_t number;     // above 0: only records of that table number
  int32_t net;        // 1 or more: only that net
  char name1[kSelNameBytes];  // name filter (part name, text string)
  char name2[kSelNameBytes];
  int32_t numberKind;  // 1 when number is a defined-via number
};

// One entry of a selection group: thirteen words.
struct SelectGrpData {
  int32_t flags;
  DAMPageNo pageNo;       // the page holding the record
  int32_t index;          // the record's index in it
  int32_t pointIndex;     // segment or corner of a signal string, else 0
  int32_t pointIndex2;
  int32_t spare;
  DAMPageNo ownerPageNo;  // the page whose list holds the data page
  int32_t words[6];
};
static_assert(sizeof(SelectGrpData) == 52);
static_assert(offsetof(SelectGrpData, pageNo) == 4);
static_assert(offsetof(SelectGrpData, index) == 8);
static_assert(offsetof(SelectGrpData, ownerPageNo) == 24);

// One group: capacity entries follow the head.
struct SelectGrp {
  int16_t reserved;  // always 0
  int32_t capacity;
  int32_t count;
  SelectGrpData data[];
};

// A selection list: its groups (every list built here has exactly one).
struct SelectObj {
  int32_t grpNum;
  SelectGrp* grp[];
};

// The selection's first group (the only one a list built here has), or null
// when there is none.
inline const SelectGrp* SelectFirstGroup(const SelectObj* sel) {
  return sel && sel->grpNum > 0 ? sel->grp[0] : nullptr;
}

// ---- Conditions ---------------------------------------------------------------

// A new condition with a cleared cursor and the given filters, or null when
// the heap refuses. Null names give empty fields; longer names are cut to 127
// bytes, never inside a double-byte character.
QNT_API SelCondition* DDM_CleateSelCondition(DDMContext* ctx, void* currentPage, int32_t pageCode, int16_t level,
                                             int32_t number, int32_t net, const char* name1, const char* name2,
                                             int32_t numberKind);
// Refills every field but the cursor, with the same rules; returns cond.
QNT_API SelCondition* DDM_SetSelCondition(DDMContext* ctx, SelCondition* cond, void* currentPage, int32_t pageCode,
                                          int16_t level, int32_t number, int32_t net, const char* name1,
                                          const char* name2, int32_t numberKind);
// Frees the condition: 1 for null, else the heap release result.
QNT_API int DDM_DelSelCondition(DDMContext* ctx, SelCondition* cond);

// ---- Lists ----------------------------------------------------------------------

// A new list of one empty group of capacity 200, or null when the heap refuses.
QNT_API SelectObj* DDM_SelectObjCreate(DDMContext* ctx);
// Room for one more entry in group 'group': a new list for null, the list
// unchanged when there is room, else the group doubled with fresh entries.
// Null when the heap refuses (a given list then stays as it was).
QNT_API SelectObj* DDM_SelectObj_GrowGrp(DDMContext* ctx, SelectObj* obj, int32_t group);
// Appends {w1..w11} as words 1 to 11 of a new entry of group 0 (a new list for
// null). The list, or null when none could be had.
QNT_API SelectObj* DDM_SelectObj_AddData(DDMContext* ctx, SelectObj* obj, int32_t w1, int32_t w2, int32_t w3,
                                         int32_t w4, int32_t w5, int32_t w6, int32_t w7, int32_t w8, int32_t w9,
                                         int32_t w10, int32_t w11);
// Frees every group and the list. 0 for null or when a group cannot be
// released; else the release result of the list block.
QNT_API int DDM_SelectObjFree(DDMContext* ctx, SelectObj* obj);
// The group count (0 for null) and the entry count of a group (0 for a null
// list or group; the index is the caller's to keep below the group count).
QNT_API int32_t DDM_GetSelectGrpNum(DDMContext* ctx, const SelectObj* obj);
QNT_API int32_t DDM_GetSelectGrpDataNum(DDMContext* ctx, const SelectObj* obj, int32_t group);
