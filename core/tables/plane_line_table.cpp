// The plane-line table (TPL), on the shared line-family code.
#include "core/tables/plane_line_table.h"

#include <cstring>

#include "core/db/store/design_session.h"
#include "core/nets/net_colour.h"
#include "core/tables/display_mode.h"
#include "core/tables/line_family_internal.h"

namespace {

// Adapts the typed initialiser to the untyped row pointer that the family description holds; first
// and last are both inclusive.
void ClearRows(char* rows, int32_t first, int32_t last) {
  tPL_PlnTblInit_idx(first, last, reinterpret_cast<PlnLinTbl*>(rows));
}
void DefaultRows(char* rows, int32_t first, int32_t last, int32_t apCount) {
  tPL_PlnTbl_SetDef_idx(first, last, apCount, reinterpret_cast<PlnLinTbl*>(rows));
}

// The one description of this table that the shared LF_ and TBL_ calls below receive: codes, row
// size, field offsets and the two row fillers. The offsets follow PlnLinTbl, but the rows lie in
// stored pages, so the struct's layout must stay as the header asserts it.
const LineFamily kPlane{kPageCodePlaneLineTable,
                        kDdmPlaneLineTable,
                        LineFamilyCopyLayout(kDdmCopyPlaneLine, kPageCodePlaneLineTable, sizeof(PlnLinTbl)),
                        sizeof(PlnLinTbl),
                        88,
                        offsetof(PlnLinTbl, colour),
                        offsetof(PlnLinTbl, planeType),
                        offsetof(PlnLinTbl, planeSw),
                        offsetof(PlnLinTbl, dispMode),
                        offsetof(PlnLinTbl, name),
                        ClearRows,
                        DefaultRows};

// Reading swaps modes 2 and 3, so a raw dispMode must not be compared with what TPL_GetDispMode
// returns.
constexpr int kModeMap[3] = {1, 3, 2};

}  // namespace

void* DDM_Open_PlaneLineTable(DDMContext* ctx) { return LF_Open(ctx, kPlane); }
int TPL_ModuleInit(DDMContext* ctx, int) { return LF_ModuleInit(ctx, kPlane); }
void* TPL_Get_TplClass() { return LF_OfSession(kPlane); }
void* TPL_Of(DDMContext* ctx) { return LF_Open(ctx, kPlane); }

// Rows are indexed from the start of the array, not from first, so rows must point at row 0 even
// when only a later range is cleared. An empty range returns 0 and touches nothing.
int tPL_PlnTblInit_idx(int32_t first, int32_t last, PlnLinTbl* rows) {
  if (last < first) return 0;
  for (int32_t k = first; k <= last; ++k) {
    char* row = reinterpret_cast<char*>(rows + k);
    // Clears bytes 0 to 19, number through colour; the row from planeType on is left to
    // LF_ClearTail.
    std::memset(row, 0, offsetof(PlnLinTbl, planeType));
    LF_ClearTail(kPlane, row, sizeof(PlnLinTbl::name));
  }
  return 1;
}

// Sets only number, aperture, width and the reserved tail. Colour, type, switch word, display mode
// and name keep what they held, so a fresh row has to be cleared first.
int tPL_PlnTbl_SetDef_idx(int32_t first, int32_t last, int32_t apCount, PlnLinTbl* rows) {
  if (last < first) return 0;
  for (int32_t k = first; k <= last; ++k) {
    char* row = reinterpret_cast<char*>(rows + k);
    LF_Put<int32_t>(row, offsetof(PlnLinTbl, number), k);
    // Rows past the aperture count share the last number: with apCount 10, row 4 gets 4 and row 12
    // gets 10.
    LF_Put<int32_t>(row, offsetof(PlnLinTbl, aptNo), k < apCount ? k : apCount);
    // Row 0 gets width 0 and row 3 gets 30000. The field sits at offset 10 because of the 2-byte
    // packing, so it is written by byte offset and not through an aligned pointer.
    LF_Put<int32_t>(row, offsetof(PlnLinTbl, width), k * 10000);
    std::memset(row + offsetof(PlnLinTbl, reserved56), 0, sizeof(PlnLinTbl::reserved56));
  }
  return 1;
}

// Opening, updating and closing must share one layout, so the copy handed to the next two calls
// has to be one of this table's.
void* DDM_OpenPlaneLineTable(DDMContext* ctx) { return TBL_OpenEditCopy(ctx, kPlane.copy); }
int DDM_UpdatePlaneLineTable(DDMContext* ctx, void* copy) { return TBL_UpdateFromCopy(ctx, kPlane.copy, copy); }
int DDM_ClosePlaneLineTable(DDMContext* ctx, void* copy) { return TBL_CloseEditCopy(ctx, kPlane.copy, copy); }

int32_t TPL_Get_PlnTbl_UseNum(void* t) { return LF_UseNum(t); }
int32_t TPL_Get_PlnTbl_DispNum(void* t) { return LF_DispNum(t); }
int32_t TPL_GetActiveLTblNo(void* t) { return LF_Active(t); }
int tPL_SetActiveLTblNo(void* t, int32_t no) { return LF_SetActive(t, no); }
int32_t TPL_Get_PlnTblPlnLineNo(void* t, int32_t k) { return LF_Number(kPlane, t, k); }
int32_t TPL_Get_AptNo(void* t, int32_t k) { return LF_AptNo(kPlane, t, k); }
int32_t TPL_GetLineWidth(DDMContext* ctx, void* t, int32_t k) {
  return LF_Width(ctx, kPlane, t, k, offsetof(PlnLinTbl, width), false);
}
int32_t TPL_GetLineWidth(void* t, int32_t k) { return TPL_GetLineWidth(DDM_SessionContext(), t, k); }
uint32_t TPL_Get_PlnTblPlnType(void* t, int32_t k) {
  return LF_Get<uint32_t>(LF_Row(kPlane, t, k), offsetof(PlnLinTbl, planeType));
}
// Isolates bit 5 as 0 or 1: a type of 0x20 gives 1, and 0x1F gives 0.
uint32_t TPL_GetLevTypeHighUse(void* t, int32_t k) { return (TPL_Get_PlnTblPlnType(t, k) >> 5) & 1; }
uint32_t TPL_Get_PlnTblSw(void* t, int32_t k) {
  return LF_Get<uint32_t>(LF_Row(kPlane, t, k), offsetof(PlnLinTbl, planeSw));
}
const char* TPL_Get_PlnTblName(void* t, int32_t k) { return LF_Name(kPlane, t, k); }
int32_t TPL_Get_PlnTblDsts_color(DDMContext* ctx, void* t, int32_t k, int16_t level) {
  return LF_Colour(ctx, kPlane, t, k, level);
}
int32_t TPL_Get_PlnTblDsts_color(void* t, int32_t k, int16_t level) {
  return TPL_Get_PlnTblDsts_color(DDM_SessionContext(), t, k, level);
}
int32_t TPL_Get_PlnTblDsts_color_withLgnet(DDMContext* ctx, void* t, int32_t k, int16_t level, int32_t lgnet) {
  const int32_t net = DDM_NetDrawColour(lgnet, false);
  // Zero from DDM_NetDrawColour means that no net colour applies, and only then do the row and
  // level decide the colour.
  return net ? net : LF_Colour(ctx, kPlane, t, k, level);
}
int32_t TPL_Get_PlnTblDsts_color_withLgnet(void* t, int32_t k, int16_t level, int32_t lgnet) {
  return TPL_Get_PlnTblDsts_color_withLgnet(DDM_SessionContext(), t, k, level, lgnet);
}
int TPL_GetTantenKeijyou(DDMContext* ctx, void* t, int32_t k) { return LF_SquareEnds(ctx, kPlane, t, k); }
int TPL_GetTantenKeijyou(void* t, int32_t k) { return TPL_GetTantenKeijyou(DDM_SessionContext(), t, k); }
int TPL_GetDispMode(DDMContext* ctx, int32_t k) { return LF_DispMode(ctx, kPlane, k, kModeMap, WIN_GetLineDispMode); }
