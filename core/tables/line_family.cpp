// The line-table family: the page, creation, edit copy and accessors the
// line, plane-line and text-line tables share.
//
// NOTES ON THE DESIGN
//
// (1) Lookups by number: the edit copy's write-back packs the used rows from
//     row 1, so after a row was cleared in the dialog row k may no longer
//     hold number k. Every accessor that takes a number finds the row holding
//     it; in a table as created, row k holds k and is found at once.
// (2) A number no row holds falls back to row k itself when the page holds
//     it (row 0, rows not in use), as a direct index would; beyond the page
//     the accessors answer 0 and an empty name instead of reading past it.
#include <algorithm>
#include <cstring>

#include "core/tables/aperture_table_internal.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/line_family_internal.h"
#include "core/tables/system_table.h"
#include "core/db/store/design_session.h"
#include "core/db/store/table_page_list.h"

namespace {

int32_t PageRowCount(const void* page) { return static_cast<const LineFamilyHead*>(page)->useNum; }
void HeadToCopy(void* copy, const void* page) {
  auto* c = static_cast<int32_t*>(copy);
  auto* h = static_cast<const LineFamilyHead*>(page);
  c[0] = h->useNum;
  c[1] = h->dispNum;
  c[2] = h->active;
}
int32_t CopyRowCount(const void* copy) { return static_cast<const int32_t*>(copy)[0]; }
void HeadToPage(void* page, const void* copy) {
  auto* c = static_cast<const int32_t*>(copy);
  auto* h = static_cast<LineFamilyHead*>(page);
  h->useNum = c[0];
  h->dispNum = c[1];
  h->active = c[2];
}

}  // namespace

TblEditCopyLayout LineFamilyCopyLayout(DdmCopySlot slot, uint32_t pageCode, uint32_t rowBytes) {
  return TblEditCopyLayout{slot, pageCode, sizeof(LineFamilyHead), rowBytes, 4, 12,
                         PageRowCount, HeadToCopy, CopyRowCount, HeadToPage};
}

LineFamilyHead* LF_Head(void* t) { return reinterpret_cast<LineFamilyHead*>(static_cast<char*>(t) + kDataPHBytes); }
char* LF_Rows(void* t) { return static_cast<char*>(t) + kDataPHBytes + sizeof(LineFamilyHead); }

int32_t LF_LastRow(const LineFamily& f, void* t) {
  int64_t bytes = int64_t{static_cast<DataPH*>(t)->pageSize} - kDataPHBytes - int64_t(sizeof(LineFamilyHead));
  return static_cast<int32_t>(bytes / f.rowBytes - 1);
}

char* LF_UsedRow(const LineFamily& f, void* t, int32_t k) {
  if (!t || k < 1) return nullptr;
  int32_t count = std::min(LF_Head(t)->useNum, LF_LastRow(f, t));
  int32_t i = TBL_FindRowByNumber(LF_Rows(t), count, f.rowBytes, 4, k);
  return i < 0 ? nullptr : LF_Rows(t) + size_t(i) * f.rowBytes;
}

char* LF_Row(const LineFamily& f, void* t, int32_t k) {
  if (!t) return nullptr;
  if (char* row = LF_UsedRow(f, t, k)) return row;
  return k >= 0 && k <= LF_LastRow(f, t) ? LF_Rows(t) + size_t(k) * f.rowBytes : nullptr;
}

void* LF_Open(DDMContext* ctx, const LineFamily& f) { return TBL_OpenTable(ctx, f.slot, f.pageCode, true); }
void* LF_OfSession(const LineFamily& f) { return LF_Open(DDM_SessionContext(), f); }

int LF_ModuleInit(DDMContext* ctx, const LineFamily& f) {
  void* t = LF_Open(ctx, f);
  if (!t) {
    int32_t n = std::max(SYS_GetTblMax(ctx, f.pageCode), 0);
    uint32_t bytes = uint32_t(n) * f.rowBytes + f.fixedBytes;
    char* data = ctx ? static_cast<char*>(DAM_CreatePage(ctx->dam, kDamTables, f.pageCode, bytes)) : nullptr;
    if (data) {
      auto* head = reinterpret_cast<LineFamilyHead*>(data);
      head->size = static_cast<uint16_t>(bytes);
      head->useNum = n;
      head->dispNum = n;
      head->active = 1;
      char* rows = data + sizeof(LineFamilyHead);
      f.clearRows(rows, 0, n);
      DataPH* apertures = DDM_Open_APSizeTable(ctx);
      f.defaultRows(rows, 1, n, apertures ? TSZ_Get_LinTbl_UseNum(apertures) : 0);
      DDM_TablePageList_Add(ctx, data);
      t = LF_Open(ctx, f);
    }
  }
  return t ? 1 : 0;
}

int32_t LF_UseNum(void* t) { return t ? LF_Head(t)->useNum : 0; }
int32_t LF_DispNum(void* t) { return t ? LF_Head(t)->dispNum : 0; }
int32_t LF_Active(void* t) { return t ? LF_Head(t)->active : 0; }
int LF_SetActive(void* t, int32_t no) {
  LF_Head(t)->active = no;
  return 1;
}
int32_t LF_Number(const LineFamily& f, void* t, int32_t k) { return LF_Get<int32_t>(LF_Row(f, t, k), 0); }
const char* LF_Name(const LineFamily& f, void* t, int32_t k) {
  const char* row = LF_Row(f, t, k);
  return row ? row + f.nameAt : "";
}

int32_t LF_AptNo(const LineFamily& f, void* t, int32_t k) { return LF_Get<int32_t>(LF_Row(f, t, k), 4); }

int32_t LF_Width(DDMContext* ctx, const LineFamily& f, void* t, int32_t k, size_t ownAt, bool heightOfAperture) {
  const char* row = LF_Row(f, t, k);
  int32_t apt = LF_Get<int32_t>(row, 4);
  if (apt < 1) return LF_Get<int32_t>(row, ownAt);
  const TszTblRec* ap = TSZ_FindTszTblRec(TSZ_Of(ctx), apt);
  if (!ap) return 0;
  FmtXY size = TSZ_Get_OutWidthXY(ap);
  return heightOfAperture ? size.y : size.x;
}

int32_t LF_Colour(DDMContext* ctx, const LineFamily& f, void* t, int32_t k, int16_t level) {
  int32_t colour = LF_Get<uint16_t>(LF_Row(f, t, k), f.colourAt);
  if (colour != 0 || level < 1) return colour;
  DataPH* levels = TLV_Of(ctx);
  return levels ? TLV_Get_DispColor(levels, level) : 0;
}

int LF_SquareEnds(DDMContext* ctx, const LineFamily& f, void* t, int32_t k) {
  int32_t apt = LF_AptNo(f, t, k);
  if (apt < 1) return 0;
  const TszTblRec* ap = TSZ_FindTszTblRec(TSZ_Of(ctx), apt);
  return ap && TSZ_Get_ShpCode(ap) == 1 ? 1 : 0;
}

int LF_DispMode(DDMContext* ctx, const LineFamily& f, int32_t k, const int map[3], int (*fallback)(DDMContext*)) {
  uint16_t stored = LF_Get<uint16_t>(LF_Row(f, LF_Open(ctx, f), k), f.modeAt);
  if (stored >= 1 && stored <= 3) return map[stored - 1];
  return fallback(ctx);
}

void LF_ClearTail(const LineFamily& f, char* row, size_t nameBytes) {
  LF_Put<uint32_t>(row, f.typeAt, LF_Get<uint32_t>(row, f.typeAt) & 0x20);
  LF_Put<uint32_t>(row, f.switchAt, 0);
  LF_Put<uint16_t>(row, f.modeAt, 0);
  std::memset(row + f.nameAt, 0, nameBytes);
}
