// What the box collectors over the net scan share: appending a caught string
// unit to a list and leaving the condition's cursor after it, and handing
// back a list only when it holds something.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/select/net_scan_internal.h"
#include "core/select/select_obj.h"

// Appends {page, record, unit m, net group} of the scanned string to *list
// (a new list for null) and sets the cursor (six words) after it; false when
// the list cannot grow (it then stays as it was).
inline bool ScanAppendUnit(DDMContext* ctx, const ScanRecord& r, int32_t m, SelectObj** list, int32_t* cursor) {
  SelectObj* grown = DDM_SelectObj_AddData(ctx, *list, 0, int32_t(DAM_GetPageNo(ctx->dam, r.page)), r.index, m, 0, 0,
                                           int32_t(r.grpPageNo), 0, 0, 0, 0);
  if (!grown) return false;
  *list = grown;
  const int32_t at[6] = {r.netIndex, r.pageIndex, r.index, m + 1, 0, 0};
  std::copy(at, at + 6, cursor);
  return true;
}

// The list when its first group holds an entry; else the list is freed and
// null given.
inline SelectObj* SelKeepIfFilled(DDMContext* ctx, SelectObj* list) {
  if (DDM_GetSelectGrpDataNum(ctx, list, 0) > 0) return list;
  DDM_SelectObjFree(ctx, list);
  return nullptr;
}
