// The count of live rats lines per rats level and rats line number, which the
// design information display asks for.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"
#include "platform/msgbox.h"

#pragma pack(push, 1)
struct RatsCountEntry {
  uint16_t level;   // rats level
  int32_t kind;     // always 1
  int32_t zero;
  int32_t lineNo;   // rats line number
  int32_t count;    // live rats lines with this level and line number
};
#pragma pack(pop)
static_assert(sizeof(RatsCountEntry) == 18);

// The table: an i32 entry count, then the entries packed one behind another.
inline RatsCountEntry* RatsCountEntries(void* table) {
  return reinterpret_cast<RatsCountEntry*>(static_cast<char*>(table) + sizeof(int32_t));
}

// Counts the live rats of every net group the condition's iterator gives into
// 'table' (null: a new one), which grows one entry at a time; *count rises
// with the table's own count. The table (freed with MemFree); when the heap
// refuses a growth the counting stops and the table so far is returned.
QNT_API void* DDM_DrcSigRatsCountGet(DDMContext* ctx, SelCondition* cond, plat::Hwnd owner, int32_t* count,
                                     void* table);
