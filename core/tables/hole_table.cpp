// The hole table: its page with defaults, the hole dialog's edit copy and its
// write-back (which recounts the rows), and the row accessors.
//
// NOTES ON THE DESIGN
//
// (1) Vias name holes by number and the update packs the used rows from row
//     1, so THL_Get_HoleTblRec finds the row holding the number (row k is
//     tried first) among rows 1..U; outside them it answers null.
// (2) THL_GetHoleColorNo is asked with hole numbers taken from the design's
//     records while drawing, so it goes through the same lookup and answers
//     colour 0 for a number no row holds.
#include "core/tables/hole_table.h"

#include <cstring>

#include "core/db/store/table_page_list.h"
#include "core/tables/table_pattern.h"
#include "core/tables/table_rows.h"

namespace {

HoleTableHead* Head(void* data) { return static_cast<HoleTableHead*>(data); }

const TblEditCopyLayout& kHoleLayout = TblCountedTable<kDdmCopyHole, kPageCodeHoleTable, kHoleRowBytes, true>::kLayout;

HoleTblRec* Rows(void* data) { return reinterpret_cast<HoleTblRec*>(static_cast<char*>(data) + kHoleRowsOffset); }

void* Create(DDMContext* ctx) {
  int32_t n = 0;
  void* d = TblCreateTablePage(ctx, kPageCodeHoleTable, kHoleRowBytes, kHoleFixedBytes, INT32_MAX, &n);
  if (!d) return nullptr;
  HoleTableHead* h = Head(d);
  h->size = static_cast<uint16_t>(n * kHoleRowBytes + kHoleFixedBytes);
  h->useNum = h->dispNum = n;
  std::memset(Rows(d), 0, size_t(n + 1) * kHoleRowBytes);
  for (int32_t k = 1; k <= n; ++k) Rows(d)[k].number = k;
  DDM_TablePageList_Add(ctx, d);
  return d;
}

}  // namespace

void* DDM_Open_HoleTable(DDMContext* ctx) { return TBL_OpenTable(ctx, kDdmHoleTable, kPageCodeHoleTable, false); }

int THL_ModuleInit(DDMContext* ctx, int) { return DDM_Open_HoleTable(ctx) || Create(ctx) ? 1 : 0; }

void* DDM_OpenHoleTable(DDMContext* ctx) { return TBL_OpenEditCopy(ctx, kHoleLayout); }
int DDM_UpdateHoleTable(DDMContext* ctx, const void* copy) { return TBL_UpdateFromCopy(ctx, kHoleLayout, copy); }
int DDM_CloseHoleTable(DDMContext* ctx, void* copy) { return TBL_CloseEditCopy(ctx, kHoleLayout, copy); }

HoleTblRec* THL_Get_HoleTblRec(DDMContext* ctx, int32_t k) {
  void* d = DDM_Open_HoleTable(ctx);
  if (!d || k < 1) return nullptr;
  return reinterpret_cast<HoleTblRec*>(TblPageRowOf(d, kHoleLayout, Head(d)->useNum, k, false));
}

uint16_t THL_GetHoleColorNo(DDMContext* ctx, int32_t k) {
  const HoleTblRec* r = THL_Get_HoleTblRec(ctx, k);
  return r ? r->colour : 0;
}

int32_t THL_GetHoleNo(DDMContext*, const HoleTblRec* r) { return r->number; }
int32_t THL_GetHoleDBcno(DDMContext*, const HoleTblRec* r) { return r->dbConvNo; }
int32_t THL_GetHoleToolNo(DDMContext*, const HoleTblRec* r) { return r->toolNo; }
uint16_t THL_GetHoleColor(DDMContext*, const HoleTblRec* r) { return r->colour; }
uint16_t THL_GetFromLayer(DDMContext*, const HoleTblRec* r) { return r->fromLayer; }
uint16_t THL_GetToLayer(DDMContext*, const HoleTblRec* r) { return r->toLayer; }
uint32_t THL_GetHoleType(DDMContext*, const HoleTblRec* r) { return r->type; }
uint16_t THL_GetHoleShpCode(DDMContext*, const HoleTblRec* r) { return r->shapeCode; }
FmtXY THL_GetHoleSize(DDMContext*, const HoleTblRec* r) { return {r->sizeX, r->sizeY}; }
const char* THL_GetHoleName(DDMContext*, const HoleTblRec* r) { return r->name; }

int32_t THL_Get_HoleTbl_UseNum(DDMContext* ctx) {
  void* d = DDM_Open_HoleTable(ctx);
  return d ? Head(d)->useNum : 0;
}

int32_t THL_Get_HoleTbl_DispNum(DDMContext* ctx) {
  void* d = DDM_Open_HoleTable(ctx);
  return d ? Head(d)->dispNum : 0;
}
