// The defined-via table: its page with defaults, the defined-via dialog's
// edit copy and its write-back, the read-only copy of the level names, and
// the accessors.
//
// NOTES ON THE DESIGN
//
// (1) Vias refer to defined vias by number. The update packs the used rows
//     from row 1 in ascending order, so a cleared row moves every later
//     number down a row: TDV_Get_DefViaTblRec finds the row holding the
//     number (row n is tried first, which answers in a new table).
// (2) The switch comes with the template and nothing here writes it.
#include "core/tables/defvia_table.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/store/table_page_list.h"
#include "core/tables/table_pattern.h"
#include "core/tables/table_rows.h"

namespace {

DefViaTableHead* Head(void* data) { return static_cast<DefViaTableHead*>(data); }
const DefViaTableHead* Head(const void* data) { return static_cast<const DefViaTableHead*>(data); }
const DefViaCopyHead* CopyHead(const void* copy) { return static_cast<const DefViaCopyHead*>(copy); }

const TblEditCopyLayout kDefViaLayout{
    kDdmCopyDefVia,
    kPageCodeDefViaTable,
    kDefViaRowsOffset,
    kDefViaRowBytes,
    4,
    kDefViaCopyHeadBytes,
    [](const void* page) { return TblPageCount(page, kDefViaLayout, Head(page)->useNum); },
    [](void* copy, const void* page) {
      auto* c = static_cast<DefViaCopyHead*>(copy);
      c->useNum = TblPageCount(page, kDefViaLayout, Head(page)->useNum);
      c->dispNum = Head(page)->dispNum;
      c->activeNo = Head(page)->activeNo;
    },
    [](const void* copy) { return CopyHead(copy)->useNum; },
    [](void* page, const void* copy) {
      DefViaTableHead* h = Head(page);
      h->useNum = TblRowsWritten(page, kDefViaLayout, copy);
      h->dispNum = CopyHead(copy)->dispNum;
      h->activeNo = static_cast<int16_t>(CopyHead(copy)->activeNo);
    },
};

DefViaTblRec* Rows(void* data) {
  return reinterpret_cast<DefViaTblRec*>(static_cast<char*>(data) + kDefViaRowsOffset);
}

void* Create(DDMContext* ctx) {
  int32_t n = 0;
  void* d = TblCreateTablePage(ctx, kPageCodeDefViaTable, kDefViaRowBytes, kDefViaFixedBytes, INT32_MAX, &n);
  if (!d) return nullptr;
  DefViaTableHead* h = Head(d);
  std::memset(h, 0, sizeof *h);
  h->size = static_cast<uint16_t>(n * kDefViaRowBytes + kDefViaSizeField);
  h->useNum = h->dispNum = n;
  h->activeNo = 1;
  std::memset(Rows(d), 0, size_t(n + 1) * kDefViaRowBytes);
  for (int32_t r = 1; r <= n; ++r) Rows(d)[r].number = r;
  DDM_TablePageList_Add(ctx, d);
  return d;
}

}  // namespace

void* DDM_Open_DefViaTable(DDMContext* ctx) {
  return TBL_OpenTable(ctx, kDdmDefViaTable, kPageCodeDefViaTable, false);
}

int TDV_ModuleInit(DDMContext* ctx, int) { return DDM_Open_DefViaTable(ctx) || Create(ctx) ? 1 : 0; }

void* DDM_OpenDefViaTable(DDMContext* ctx) { return TBL_OpenEditCopy(ctx, kDefViaLayout); }
int DDM_UpdateDefViaTable(DDMContext* ctx, const void* copy) { return TBL_UpdateFromCopy(ctx, kDefViaLayout, copy); }
int DDM_CloseDefViaTable(DDMContext* ctx, void* copy) { return TBL_CloseEditCopy(ctx, kDefViaLayout, copy); }

void* DDM_OpenDefViaLevelTable(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (void* held = ctx->copies[kDdmCopyDefViaLevel]) return held;
  // The use counts of every defined-via page of the list; the names come from the first.
  TablePageList* list = DDM_Open_TablePageList(ctx);
  if (!list) return nullptr;
  int64_t rows = 0;
  const void* first = nullptr;
  for (int32_t i = 0, n = DDM_TablePageList_Count(list); i < n; ++i) {
    const DataPH* p = dAM_GetPage(ctx->dam, TablePageListEntries(list)[i]);
    if (!p || p->dataCode != kPageCodeDefViaTable) continue;
    const void* d = DAM_GetPageData(p);
    if (TblRowsHeld(d, 0, sizeof(DefViaTableHead)) < 1) continue;  // too small to hold the names
    rows += TblPageCount(d, kDefViaLayout, Head(d)->useNum);
    if (!first) first = d;
  }
  if (rows == 0) return nullptr;
  auto* names = static_cast<DefViaLevelNames*>(MemAlloc(nullptr, sizeof(DefViaLevelNames), nullptr));
  if (!names) return nullptr;
  std::memcpy(names->entries, &Head(first)->levels[1], sizeof names->entries);
  names->count = kDefViaLevels - 1;
  ctx->copies[kDdmCopyDefViaLevel] = names;
  return names;
}

int DDM_CloseDefViaLevelTable(DDMContext* ctx, void* copy) {
  if (ctx && ctx->copies[kDdmCopyDefViaLevel] == copy) ctx->copies[kDdmCopyDefViaLevel] = nullptr;
  return MemFree(nullptr, copy, nullptr);
}

int32_t TDV_GetActiveDefViaNo(const void* table) { return Head(table)->activeNo; }
int32_t TDV_SetActiveDefViaNo(void* table, int32_t number) { return Head(table)->activeNo = number; }

DefViaTblRec* TDV_Get_DefViaTblRec(void* table, int32_t n) {
  return reinterpret_cast<DefViaTblRec*>(
      TblPageRowOrPlaceholder(table, kDefViaLayout, table ? Head(table)->useNum : 0, n));
}

int32_t TDV_GetDefViaNo(const DefViaTblRec* row) { return row->number; }
int32_t TDV_GetDBcno(const DefViaTblRec* row) { return row->dbCodeNo; }
uint16_t TDV_GetColor(const DefViaTblRec* row) { return row->colour; }
const char* TDV_GetDefViaName(const DefViaTblRec* row) { return row->name; }
int32_t TDV_GetDrillNo(const DefViaTblRec* row, int k) {
  return k >= 0 && k < kDefViaDrills ? row->drills[k] : 0;
}
int32_t TDV_GetAptNo(const DefViaTblRec* row, int k, int j) {
  return k >= 0 && k < kDefViaLevels && j >= 0 && j < kDefViaPadKinds ? row->apertures[k][j] : 0;
}
const char* TDV_Get_DefViaLevName(const void* table, int k) {
  return k >= 0 && k < kDefViaLevels ? Head(table)->levels[k].name : "";
}
int32_t TDV_Get_DefViaTbl_UseNum(const void* table) { return Head(table)->useNum; }
int32_t TDV_Get_DefViaTbl_DispNum(const void* table) { return Head(table)->dispNum; }

int DDM_GetDefViaUse(DDMContext* ctx) {
  const void* t = DDM_Open_DefViaTable(ctx);
  return t && Head(t)->useSwitch ? 1 : 0;
}

int DDM_GetDefViaUse2(DDMContext*, const void* table) { return table && Head(table)->useSwitch ? 1 : 0; }
