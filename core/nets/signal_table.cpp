// The signal table of earlier designs (see the header): its accessors, its
// edit copy, and its conversion into the net groups when a design is loaded.
//
// NOTES ON THE DESIGN
//
// (1) The page comes from design files, so no row is read beyond the rows
//     its bytes hold, whatever its row count says.
// (2) The edit copy gathers the rows of every signal-table page; its counts
//     are the rows really copied, so the sort never brings empty rows ahead
//     of the used ones. Writing it back fills at most the 64 rows of one
//     page, however many rows the copy holds.
#include "core/nets/signal_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/table_page_list.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/sig_lin_nets_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/tables/table_pattern.h"

namespace {

// Rows 0..n - 1 that the page's bytes hold.
int32_t RowsHeld(DDMContext* ctx, const void* page) {
  const int64_t bytes = int64_t{DAM_GetPageSize(ctx->dam, page)} - kDataPHBytes - 4;
  return bytes < 0 ? 0 : int32_t(std::min<int64_t>(bytes / int64_t{sizeof(SlnTblRec)}, kSlnTblRows + 1));
}

// Rows 1..n of the table that may be read: its count within what it holds.
int32_t UsableRows(DDMContext* ctx, const SignalTable* t) {
  return std::clamp<int32_t>(t->rowCount, 0, std::max(0, RowsHeld(ctx, t) - 1));
}

bool InUse(const SlnTblRec& r) { return r.netNo >= 1; }

// The row of a net number 500..564 when in use, else null.
const SlnTblRec* RowOfNet(DDMContext* ctx, int32_t netNo) {
  SignalTable* t = DDM_Open_SignalTable(ctx);
  const int32_t r = netNo - kSlnTblFirstNet;
  if (!t || r < 0 || r > kSlnTblRows || r >= RowsHeld(ctx, t)) return nullptr;
  return InUse(t->rows[r]) ? &t->rows[r] : nullptr;
}

// The first of rows 1..64 whose name equals 'name' (both cut of trailing
// blanks, case counts), or null.
SlnTblRec* RowByName(DDMContext* ctx, SignalTable* t, const char* name, size_t bytes) {
  for (int32_t r = 1; r <= kSlnTblRows && r < RowsHeld(ctx, t); ++r)
    if (NetNamesEqual(t->rows[r].netName, kSlnNameBytes, name, bytes, false, std::max<size_t>(bytes, kSlnNameBytes)))
      return &t->rows[r];
  return nullptr;
}

template <typename Fn>
void ForEachTablePage(DDMContext* ctx, Fn fn) {
  TablePageList* list = DDM_Open_TablePageList(ctx);
  for (int32_t i = 0, n = list ? DDM_TablePageList_Count(list) : 0; i < n; ++i) {
    const DAMPageNo no = TablePageListEntries(list)[i];
    void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
    if (page && DAM_GetPageCode(page) == kPageCodeSignalTable) fn(i, static_cast<SignalTable*>(page));
  }
}

}  // namespace

SignalTable* DDM_Open_SignalTable(DDMContext* ctx) {
  return static_cast<SignalTable*>(TBL_OpenTable(ctx, kDdmSignalTable, kPageCodeSignalTable, false));
}

int32_t SLN_Get_SlnTbl_UseNum(DDMContext* ctx) {
  SignalTable* t = DDM_Open_SignalTable(ctx);
  return t ? t->rowCount : 0;
}

SlnTblRec* SLN_Get_SlnTblRec(DDMContext* ctx, int32_t r) {
  SignalTable* t = DDM_Open_SignalTable(ctx);
  return t && r >= 1 && r <= UsableRows(ctx, t) ? &t->rows[r] : nullptr;
}

int32_t SLN_GetNetnoFromName(DDMContext* ctx, const char* name) {
  SignalTable* t = DDM_Open_SignalTable(ctx);
  if (!t || !name) return -1;
  const SlnTblRec* row = RowByName(ctx, t, name, std::strlen(name));
  return row ? row->netNo : -1;
}

int SLN_GetNameFromNetNo(DDMContext* ctx, int32_t netNo, char* out) {
  const SlnTblRec* row = RowOfNet(ctx, netNo);
  if (!row || !out) return 0;
  NetNameCopy(out, kSlnNameBytes, row->netName);
  return 1;
}

int16_t SLN_GetLevelFromNetNo(DDMContext* ctx, int32_t netNo) {
  const SlnTblRec* row = RowOfNet(ctx, netNo);
  return row ? row->ratsLevel : 0;
}

int32_t SLN_GetLineNoFromNetNo(DDMContext* ctx, int32_t netNo) {
  const SlnTblRec* row = RowOfNet(ctx, netNo);
  return row ? row->ratsLineNo : 0;
}

char* SLN_GetNetNo2NetName(DDMContext* ctx, int32_t netNo, char* out) {
  return NetNoText(ctx, netNo, out, SLN_GetNameFromNetNo, "%5d");
}

int32_t SLN_AddSline_Data(DDMContext* ctx, const char* name, int16_t ratsLevel, int32_t ratsLineNo,
                          int32_t routeLineNo, int32_t fifthValue) {
  SignalTable* t = DDM_Open_SignalTable(ctx);
  if (!t) return -1;
  for (int32_t r = 1; r <= kSlnTblRows && r < RowsHeld(ctx, t); ++r) {
    SlnTblRec& row = t->rows[r];
    if (InUse(row)) continue;
    row.rowNo = r;
    row.flags = 0;
    row.netNo = kSlnTblFirstNet + r;
    NetNameCopy(row.netName, kSlnNameBytes, name);
    row.ratsLevel = ratsLevel;
    row.ratsLineNo = ratsLineNo;
    row.routeLineNo = routeLineNo;
    row.fifthValue = fifthValue;
    return r;
  }
  return -1;
}

SignalTableCopy* DDM_OpenSignalTable(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (ctx->copies[kDdmCopySignal]) return static_cast<SignalTableCopy*>(ctx->copies[kDdmCopySignal]);
  int64_t sum = 0;
  ForEachTablePage(ctx, [&](int32_t, SignalTable* t) { sum += UsableRows(ctx, t); });
  if (sum == 0) return nullptr;
  auto* copy = static_cast<SignalTableCopy*>(
      MemAlloc(ctx->owner, sizeof(SignalTableCopy) + sizeof(SlnTblRec) * size_t(sum), nullptr));
  if (!copy) return nullptr;
  SlnTblRec* rows = SignalTableCopyRows(copy);
  int32_t n = 0;
  ForEachTablePage(ctx, [&](int32_t, SignalTable* t) {
    for (int32_t r = 1, m = UsableRows(ctx, t); r <= m; ++r)
      if (t->rows[r].rowNo != 0) rows[n++] = t->rows[r];
  });
  std::sort(rows, rows + n, [](const SlnTblRec& a, const SlnTblRec& b) { return a.rowNo < b.rowNo; });
  copy->rowCount = copy->rowCount2 = n;  // note 2
  ctx->copies[kDdmCopySignal] = copy;
  return copy;
}

int DDM_UpdateSignalTable(DDMContext* ctx, const SignalTableCopy* copy) {
  auto* t = ctx && copy ? static_cast<SignalTable*>(TBL_FindTablePage(ctx, kPageCodeSignalTable)) : nullptr;
  if (!t) return 1;
  const int32_t held = RowsHeld(ctx, t);
  if (held == 0) return 1;
  const int64_t inCopy = (int64_t(MemSize(copy)) - int64_t{sizeof(SignalTableCopy)}) / int64_t{sizeof(SlnTblRec)};
  const int64_t n = std::min<int64_t>({int64_t{copy->rowCount}, inCopy, int64_t{held} - 1, kSlnTblRows});
  t->rowCount = 0;
  t->rows[0].rowNo = 0;
  const SlnTblRec* from = reinterpret_cast<const SlnTblRec*>(copy + 1);
  for (int64_t k = 0; k < n; ++k) {
    t->rows[k + 1] = from[k];
    ++t->rowCount;
  }
  return 1;
}

int DDM_CloseSignalTable(DDMContext* ctx, SignalTableCopy* copy) {
  if (ctx && ctx->copies[kDdmCopySignal] == copy) ctx->copies[kDdmCopySignal] = nullptr;
  return MemFree(nullptr, copy, nullptr);
}

int DDM_SlinTblDataConv(DDMContext* ctx) {
  if (!ctx || !DDM_Open_PCBInfData(ctx)) return 0;
  SignalTable* t = DDM_Open_SignalTable(ctx);
  if (!t) return 1;
  for (int32_t g = 0, n = NetListCount(ctx); g < n; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp) continue;
    if (const SlnTblRec* row = RowByName(ctx, t, grp->netName, sizeof grp->netName)) {
      grp->ratsLevel = row->ratsLevel;
      grp->ratsLineNo = row->ratsLineNo;
    }
  }
  TablePageList* list = DDM_Open_TablePageList(ctx);
  DAMPageNo* entries = TablePageListEntries(list);
  const DAMPageNo tableNo = DAM_GetPageNo(ctx->dam, t);
  bool deleted = false;
  for (int32_t i = 0, n = DDM_TablePageList_Count(list); i < n; ++i) {
    if (entries[i] != tableNo) continue;
    if (!deleted && !DAM_DeletePage(ctx->dam, tableNo)) return 0;
    deleted = true;
    entries[i] = 0;
  }
  DDM_SetCachedPage(ctx, kDdmSignalTable, nullptr, false);
  if (void* copy = ctx->copies[kDdmCopySignal]) DDM_CloseSignalTable(ctx, static_cast<SignalTableCopy*>(copy));
  int32_t kept = 0;
  for (int32_t i = 0, n = DDM_TablePageList_Count(list); i < n; ++i)
    if (!IsPagenoEmpty(entries[i])) entries[kept++] = entries[i];
  list->count = kept;
  return 1;
}
