// The aperture size table: its page with defaults, the module's pointer to the
// table of the design initialised last, the base-size dialog's edit copy and
// its write-back, the row accessors and the queries over all rows.
//
// NOTES ON THE DESIGN
//
// (1) Lines, plane lines, text lines and vias name apertures by number, and
//     the dialog's update packs the used rows from row 1, so a row is found
//     by the number it holds (row k is tried first). An unknown number gets
//     row 0, the placeholder with no size, so it draws nothing.
// (2) Walks go over rows 1..U (bounded by the page) and answer the number
//     the row holds, not its index.
// (3) Rows past 256 get an automatic D code of k + 9 at creation, so that the
//     photoplot codes of a larger table follow on from the first 256.
#include "core/tables/aperture_table.h"
#include "core/tables/aperture_table_internal.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/db/store/table_page_list.h"
#include "core/tables/table_pattern.h"
#include "core/tables/table_rows.h"
#include "core/db/store/design_session.h"

namespace {

TszTableHead* Head(void* data) { return static_cast<TszTableHead*>(data); }

const TblEditCopyLayout& kTszLayout = TblCountedTable<kDdmCopyAPSize, kPageCodeAPSizeTable, kTszRowBytes>::kLayout;

TszTblRec* Rows(void* data) { return reinterpret_cast<TszTblRec*>(static_cast<char*>(data) + kTszRowsOffset); }

// Calls f(row) for each used row 1..U until f returns true; that row or null.
template <typename F>
const TszTblRec* EachRow(DDMContext* ctx, F f) {
  DataPH* t = DDM_Open_APSizeTable(ctx);
  if (!t) return nullptr;
  void* d = DAM_GetPageData(t);
  int32_t n = TblPageCount(d, kTszLayout, Head(d)->useNum);
  for (int32_t k = 1; k <= n; ++k)
    if (Rows(d)[k].number != 0 && f(Rows(d)[k])) return &Rows(d)[k];
  return nullptr;
}

DataPH* Create(DDMContext* ctx) {
  int32_t n = 0;
  void* d = TblCreateTablePage(ctx, kPageCodeAPSizeTable, kTszRowBytes, kTszFixedBytes, INT32_MAX, &n);
  if (!d) return nullptr;
  DataPH* t = static_cast<DataPH*>(DDM_SetCachedPage(ctx, kDdmAPSizeTable, DAM_GetPageHeader(d), true));
  TszTableHead* h = Head(d);
  h->size = static_cast<uint16_t>(n * kTszRowBytes + kTszFixedBytes);
  h->useNum = h->dispNum = n;
  for (int32_t k = 0; k <= n; ++k) {
    TszTblRec& r = Rows(d)[k];
    std::memset(&r, 0, sizeof r);
    r.number = k;
    if (k > 256) r.dCode = static_cast<int16_t>(k + 9);
  }
  DDM_TablePageList_Add(ctx, d);
  return t;
}

}  // namespace

DataPH* DDM_Open_APSizeTable(DDMContext* ctx) {
  return static_cast<DataPH*>(TBL_OpenTable(ctx, kDdmAPSizeTable, kPageCodeAPSizeTable, true));
}

int TSZ_ModuleInit(DDMContext* ctx, int) {
  DataPH* t = DDM_Open_APSizeTable(ctx);
  if (!t) t = Create(ctx);
  return t ? 1 : 0;
}

DataPH* TSZ_Get_TszClass() { return DDM_Open_APSizeTable(DDM_SessionContext()); }
DataPH* TSZ_Of(DDMContext* ctx) { return DDM_Open_APSizeTable(ctx); }

void* DDM_OpenAPSizeTable(DDMContext* ctx) { return TBL_OpenEditCopy(ctx, kTszLayout); }
int DDM_UpdateAPSizeTable(DDMContext* ctx, const void* copy) { return TBL_UpdateFromCopy(ctx, kTszLayout, copy); }
int DDM_CloseAPSizeTable(DDMContext* ctx, void* copy) { return TBL_CloseEditCopy(ctx, kTszLayout, copy); }

int32_t TSZ_Get_LinTbl_UseNum(const DataPH* t) { return Head(DAM_GetPageData(t))->useNum; }
int32_t TSZ_Get_TszTbl_DispNum(const DataPH* t) { return Head(DAM_GetPageData(t))->dispNum; }

TszTblRec* TSZ_Get_TszTblRec(DataPH* t, int32_t k) {
  // A design without the table gets the placeholder row, as for a number
  // past its rows.
  void* d = t ? DAM_GetPageData(t) : nullptr;
  return reinterpret_cast<TszTblRec*>(TblPageRowOrPlaceholder(d, kTszLayout, d ? Head(d)->useNum : 0, k));
}

const TszTblRec* TSZ_FindTszTblRec(DataPH* t, int32_t k) {
  if (!t) return nullptr;
  void* d = DAM_GetPageData(t);
  return reinterpret_cast<const TszTblRec*>(TblPageRowOf(d, kTszLayout, Head(d)->useNum, k, true));
}
uint32_t TSZ_Get_Expenditure(const TszTblRec* r) { return r->flags & 3; }
uint32_t TSZ_Get_Classification(const TszTblRec* r) { return (r->flags >> 2) & 7; }
uint16_t TSZ_Get_ShpCode(const TszTblRec* r) { return r->shape; }
FmtXY TSZ_Get_OutWidthXY(const TszTblRec* r) { return {r->outX, r->outY}; }
FmtXY TSZ_Get_InsideWidthXY(const TszTblRec* r) { return {r->inX, r->inY}; }

FmtXY TSZ_GetMaxSize(DDMContext* ctx) {
  FmtXY m{0, 0};
  EachRow(ctx, [&](const TszTblRec& r) {
    m.x = std::max(m.x, r.outX);
    m.y = std::max(m.y, r.outY);
    return false;
  });
  return m;
}

int32_t TSZ_GetMaxOutWidthXOfUse(DDMContext* ctx, uint32_t use) {
  int32_t m = 0;
  EachRow(ctx, [&](const TszTblRec& r) {
    const uint32_t u = TSZ_Get_Expenditure(&r);
    if (u == use || u == kTszUseBoth) m = std::max(m, r.outX);
    return false;
  });
  return m;
}

int32_t DDM_Tsz_Use1stIdx(DDMContext* ctx, uint32_t use) {
  const TszTblRec* r =
      EachRow(ctx, [&](const TszTblRec& row) { return row.outX > 0 && (use == 0 || TSZ_Get_Expenditure(&row) == use); });
  return r ? r->number : -1;
}

int32_t DDM_Tsz_Use1stIdx2(DDMContext* ctx) {
  const TszTblRec* r = EachRow(ctx, [](const TszTblRec& row) {
    uint32_t use = TSZ_Get_Expenditure(&row), cls = TSZ_Get_Classification(&row);
    return (use == kTszUseFlash || use == kTszUseBoth) && (cls == kTszClassNone || cls == kTszClassLand) &&
           row.outX > 0;
  });
  return r ? r->number : -1;
}

int IsThermalShapableTSZrec(const TszTblRec* r) {
  if (TSZ_Get_Classification(r) != kTszClassThermal) return 1;
  if (r->shape < kTszShapeThermalFirst || r->shape > kTszShapeThermalLast) return 1;
  if (r->outX == 0) return 1;
  if (r->outY != 0 || r->inY != 0 || r->inX <= 0 || r->outX <= r->inX) return 0;
  return 1;
}

int IsThermalShapableTSZ(DDMContext* ctx) {
  return EachRow(ctx, [](const TszTblRec& r) { return !IsThermalShapableTSZrec(&r); }) ? 0 : 1;
}
