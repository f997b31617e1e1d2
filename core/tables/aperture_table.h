// The aperture size table (the base sizes): every pad and stroke size of a
// design, one numbered row each, with its shape, outer and inner widths, use,
// class and photoplot D code. Its handle is the page header. Aperture numbers
// are looked up by number: the row that holds number k answers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/tables/table_rows.h"

constexpr uint32_t kPageCodeAPSizeTable = 0x2040;
constexpr uint32_t kTszRowsOffset = 12;
constexpr uint32_t kTszRowBytes = 80;
constexpr uint32_t kTszFixedBytes = 92;  // data size = n * 80 + this
constexpr uint32_t kTszCopyHeadBytes = 8;

// Use (flag bits 0-1), class (bits 2-4) and shape codes.
enum : uint32_t { kTszUseLine = 0, kTszUseFlash = 1, kTszUseBoth = 2 };
enum : uint32_t { kTszClassNone = 0, kTszClassLand = 1, kTszClassThermal = 2, kTszClassClear = 3 };
enum : uint16_t { kTszShapeThermalFirst = 4, kTszShapeThermalLast = 7, kTszShapeIrregular = 8 };

#pragma pack(push, 2)
struct TszTblRec {
  int32_t number;    // aperture number, 0: row not in use
  int32_t dbConvNo;
  uint32_t flags;    // bits 0-1 use, bits 2-4 class
  int16_t dCode;     // > 0 set by the user, < 0 assigned, 0 none
  uint16_t shape;
  int32_t outX, outY;
  int32_t inX, inY;
  int32_t value32;
  int32_t value36;
  uint32_t pageNo;   // a page number (DAMPageNo), 0 none
  char name[16];
  int32_t value60;
  int32_t slit;
  char value68[12];
};
#pragma pack(pop)

using TszTableHead = TblCountedHead;
using TszCopyHead = TblCountedCopyHead;

static_assert(sizeof(TszTblRec) == kTszRowBytes);
static_assert(offsetof(TszTblRec, dbConvNo) == 4);
static_assert(offsetof(TszTblRec, flags) == 8);
static_assert(offsetof(TszTblRec, dCode) == 12);
static_assert(offsetof(TszTblRec, shape) == 14);
static_assert(offsetof(TszTblRec, outX) == 16);
static_assert(offsetof(TszTblRec, outY) == 20);
static_assert(offsetof(TszTblRec, inX) == 24);
static_assert(offsetof(TszTblRec, inY) == 28);
static_assert(offsetof(TszTblRec, pageNo) == 40);
static_assert(offsetof(TszTblRec, name) == 44);
static_assert(offsetof(TszTblRec, value60) == 60);
static_assert(offsetof(TszTblRec, slit) == 64);
static_assert(offsetof(TszTblRec, value68) == 68);
static_assert(sizeof(TszTableHead) == kTszRowsOffset);
static_assert(sizeof(TszCopyHead) == kTszCopyHeadBytes);

// The table's handle (page header), cached in the context; null without one.
QNT_API DataPH* DDM_Open_APSizeTable(DDMContext* ctx);
// At design initialisation: opens the table or creates it. 1, or 0 when it
// could not be created.
QNT_API int TSZ_ModuleInit(DDMContext* ctx, int ignored);
// The aperture size table of the session's design (design_session.h); null.
QNT_API DataPH* TSZ_Get_TszClass();
// The aperture size table of the design ctx holds; null.
QNT_API DataPH* TSZ_Of(DDMContext* ctx);
// The context's edit copy (TszCopyHead, then the used rows sorted by number).
QNT_API void* DDM_OpenAPSizeTable(DDMContext* ctx);
// Writes the copy back (counts, row 0's number cleared, rows 1..count, never
// past the page); rows above the count keep their contents. 1.
QNT_API int DDM_UpdateAPSizeTable(DDMContext* ctx, const void* copy);
QNT_API int DDM_CloseAPSizeTable(DDMContext* ctx, void* copy);

QNT_API int32_t TSZ_Get_LinTbl_UseNum(const DataPH* t);
QNT_API int32_t TSZ_Get_TszTbl_DispNum(const DataPH* t);
// The row of aperture number k. When no row holds k (a number from a broken
// file, a row the dialog cleared) the placeholder row 0: number 0, no size.
QNT_API TszTblRec* TSZ_Get_TszTblRec(DataPH* t, int32_t k);
QNT_API uint32_t TSZ_Get_Expenditure(const TszTblRec* r);
QNT_API uint32_t TSZ_Get_Classification(const TszTblRec* r);
QNT_API uint16_t TSZ_Get_ShpCode(const TszTblRec* r);
QNT_API FmtXY TSZ_Get_OutWidthXY(const TszTblRec* r);
QNT_API FmtXY TSZ_Get_InsideWidthXY(const TszTblRec* r);

// The largest outer width X and, apart, Y over the rows in use; (0, 0) when
// none or without a table.
QNT_API FmtXY TSZ_GetMaxSize(DDMContext* ctx);
// The largest outer width X over the rows of that use or of shared use; 0
// when none or without a table.
QNT_API int32_t TSZ_GetMaxOutWidthXOfUse(DDMContext* ctx, uint32_t use);
// The number of the first row with an outer width X and, when use is not 0,
// that use; -1 when none.
QNT_API int32_t DDM_Tsz_Use1stIdx(DDMContext* ctx, uint32_t use);
// The number of the first flash or shared row of class none or land with an
// outer width X (the default land of new vias); -1 when none.
QNT_API int32_t DDM_Tsz_Use1stIdx2(DDMContext* ctx);
// Whether the row can be drawn as a thermal: 0 only for a thermal-shaped row
// of the thermal class whose X widths do not give it (Y widths set, inner
// width not strictly between 0 and the outer width); else 1.
QNT_API int IsThermalShapableTSZrec(const TszTblRec* r);
// 1 when every row in use passes IsThermalShapableTSZrec, else 0.
QNT_API int IsThermalShapableTSZ(DDMContext* ctx);
