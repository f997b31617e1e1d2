// The line table (TLL): its defaults, edit copy and accessors, on the shared
// line-family code.
#include "core/tables/line_table.h"

#include <cstring>

#include "core/db/store/design_session.h"
#include "core/nets/net_colour.h"
#include "core/tables/display_mode.h"
#include "core/tables/line_family_internal.h"

namespace {

// Adapts the typed function to the family's char* callback; rows must point at row 0, because
// first and last index from it.
void ClearRows(char* rows, int32_t first, int32_t last) {
  tLL_ZLinTblInit_idx(first, last, reinterpret_cast<ZLinTbl*>(rows));
}
void DefaultRows(char* rows, int32_t first, int32_t last, int32_t apCount) {
  tLL_ZLinTbl_SetDef_idx(first, last, apCount, reinterpret_cast<ZLinTbl*>(rows));
}

// Filled by position, so the five offsets must keep the field order of LineFamily; a swapped pair
// would still compile. The 88 is the 16-byte head plus row 0 of 72 bytes: with n = 10 the data
// takes 10 * 72 + 88 = 808 bytes, which is the head and rows 0 to 10.
const LineFamily kLine{kPageCodeLineTable,
                       kDdmLineLineTable,
                       LineFamilyCopyLayout(kDdmCopyLine, kPageCodeLineTable, sizeof(ZLinTbl)),
                       sizeof(ZLinTbl),
                       88,
                       offsetof(ZLinTbl, colour),
                       offsetof(ZLinTbl, lineType),
                       offsetof(ZLinTbl, lineSw),
                       offsetof(ZLinTbl, dispMode),
                       offsetof(ZLinTbl, name),
                       ClearRows,
                       DefaultRows};

// Indexed by the stored mode less 1, so stored 2 reads entry 1 and gives 1.
constexpr int kModeMap[3] = {3, 1, 2};

}  // namespace

void* DDM_Open_LineLineTable(DDMContext* ctx) { return LF_Open(ctx, kLine); }
int TLL_ModuleInit(DDMContext* ctx, int) { return LF_ModuleInit(ctx, kLine); }
void* TLL_Get_TllClass() { return LF_OfSession(kLine); }
void* TLL_Of(DDMContext* ctx) { return LF_Open(ctx, kLine); }

int tLL_ZLinTblInit_idx(int32_t first, int32_t last, ZLinTbl* rows) {
  if (last < first) return 0;
  for (int32_t k = first; k <= last; ++k) {
    char* row = reinterpret_cast<char*>(rows + k);
    // Zeroes the 36 bytes before lineType only. LF_ClearTail does the rest because bit 5 of
    // lineType has to survive a clear; one memset over the whole row would lose it.
    std::memset(row, 0, offsetof(ZLinTbl, lineType));
    LF_ClearTail(kLine, row, sizeof(ZLinTbl::name));
  }
  return 1;
}

// Writes only number, aperture and width, so the rows must have been cleared first, as
// LF_ModuleInit does; any other field keeps what it held.
int tLL_ZLinTbl_SetDef_idx(int32_t first, int32_t last, int32_t apCount, ZLinTbl* rows) {
  if (last < first) return 0;
  for (int32_t k = first; k <= last; ++k) {
    char* row = reinterpret_cast<char*>(rows + k);
    LF_Put<int32_t>(row, offsetof(ZLinTbl, number), k);
    // With apCount 5, row 3 gets aperture 3 and row 9 gets 5. With apCount 0 each row from 1 up
    // gets 0, which makes its own width apply.
    LF_Put<int32_t>(row, offsetof(ZLinTbl, aptNo), k < apCount ? k : apCount);
    // Row 3 gets 30000. LF_Width reads this only while aptNo is below 1.
    LF_Put<int32_t>(row, offsetof(ZLinTbl, width), k * 10000);
  }
  return 1;
}

void* DDM_OpenLineLineTable(DDMContext* ctx) { return TBL_OpenEditCopy(ctx, kLine.copy); }
int DDM_UpdateLineLineTable(DDMContext* ctx, void* copy) { return TBL_UpdateFromCopy(ctx, kLine.copy, copy); }
int DDM_CloseLineLineTable(DDMContext* ctx, void* copy) { return TBL_CloseEditCopy(ctx, kLine.copy, copy); }

int32_t TLL_Get_ZLinTbl_UseNum(void* t) { return LF_UseNum(t); }
int32_t TLL_Get_ZLinTbl_DispNum(void* t) { return LF_DispNum(t); }
int32_t TLL_GetActiveLTblNo(void* t) { return LF_Active(t); }
int32_t TLL_ActiveLineNoOf(DDMContext* ctx) {
  void* t = TLL_Of(ctx);
  return t ? TLL_GetActiveLTblNo(t) : 0;
}
int32_t TLL_ActiveLineWidthOf(DDMContext* ctx) {
  void* t = TLL_Of(ctx);
  return t ? TLL_Get_ZLinWidth(ctx, t, TLL_GetActiveLTblNo(t)) : 0;
}
// Unlike the getters above, this needs a non-null t. The number is stored without checking that a
// row holds it.
int tLL_SetActiveLTblNo(void* t, int32_t no) { return LF_SetActive(t, no); }
int32_t TLL_Get_ZLinTbl_LineTblNo(void* t, int32_t k) { return LF_Number(kLine, t, k); }
int32_t TLL_Get_AptNo(void* t, int32_t k) { return LF_AptNo(kLine, t, k); }
int32_t TLL_Get_ZLinWidth(DDMContext* ctx, void* t, int32_t k) {
  // The false picks the aperture's x size. A row naming an aperture that is not found gives 0, not
  // its own width.
  return LF_Width(ctx, kLine, t, k, offsetof(ZLinTbl, width), false);
}
int32_t TLL_Get_ZLinWidth(void* t, int32_t k) { return TLL_Get_ZLinWidth(DDM_SessionContext(), t, k); }
uint32_t TLL_Get_ZLinTbl_LineType(void* t, int32_t k) {
  return LF_Get<uint32_t>(LF_Row(kLine, t, k), offsetof(ZLinTbl, lineType));
}
// Reads the same bit that clearing a row preserves.
uint32_t TLL_GetLevTypeHighUse(void* t, int32_t k) { return (TLL_Get_ZLinTbl_LineType(t, k) >> 5) & 1; }
uint32_t TLL_Get_ZLinTbl_LineSw(void* t, int32_t k) {
  return LF_Get<uint32_t>(LF_Row(kLine, t, k), offsetof(ZLinTbl, lineSw));
}
const char* TLL_Get_ZLinTbl_Name(void* t, int32_t k) { return LF_Name(kLine, t, k); }
int32_t TLL_Get_ZLinTbl_color(DDMContext* ctx, void* t, int32_t k, int16_t level) {
  return LF_Colour(ctx, kLine, t, k, level);
}
int32_t TLL_Get_ZLinTbl_color(void* t, int32_t k, int16_t level) {
  return TLL_Get_ZLinTbl_color(DDM_SessionContext(), t, k, level);
}
int32_t TLL_Get_ZLinTbl_color_withLgnet(DDMContext* ctx, void* t, int32_t k, int16_t level, int32_t lgnet) {
  // A net colour of 0 means none applies; the row's colour is then tried, and after it the
  // level's.
  const int32_t net = DDM_NetDrawColour(lgnet, false);
  return net ? net : LF_Colour(ctx, kLine, t, k, level);
}
int32_t TLL_Get_ZLinTbl_color_withLgnet(void* t, int32_t k, int16_t level, int32_t lgnet) {
  return TLL_Get_ZLinTbl_color_withLgnet(DDM_SessionContext(), t, k, level, lgnet);
}
// A row without an aperture number gives 0 whatever its width.
int TLL_GetTantenKeijyou(DDMContext* ctx, void* t, int32_t k) { return LF_SquareEnds(ctx, kLine, t, k); }
int TLL_GetTantenKeijyou(void* t, int32_t k) { return TLL_GetTantenKeijyou(DDM_SessionContext(), t, k); }

// Without a table or row this gives 0, since LF_Row passes null on and LF_Get reads null as zero.
uint32_t TLL_GetLineType(DDMContext* ctx, int32_t k) { return TLL_Get_ZLinTbl_LineType(DDM_Open_LineLineTable(ctx), k); }
int32_t TLL_GetShapeDistance(DDMContext* ctx, int32_t k, int32_t i) {
  // The bound keeps the read inside the array: i = 2 reads offset 18 + 8 = 26, while i = 4 would
  // reach 34, the colour.
  if (i < 0 || i > 3) return 0;
  return LF_Get<int32_t>(LF_Row(kLine, DDM_Open_LineLineTable(ctx), k), offsetof(ZLinTbl, shapeDistance) + 4 * size_t(i));
}
// A missing table or row reads as mode 0 and so takes the design-wide mode too.
int TLL_GetDispMode(DDMContext* ctx, int32_t k) { return LF_DispMode(ctx, kLine, k, kModeMap, WIN_GetLineDispMode); }
