// The hole table: the drilled holes of a design, one numbered row each, with
// size, layer span, type, shape, drill tool and colour. Its handle is the
// page data; the module keeps no process-wide pointer. Hole numbers are
// looked up by number: the row that holds number k answers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/font/geometry_seam.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/tables/table_rows.h"

constexpr uint32_t kPageCodeHoleTable = 0x2050;
constexpr uint32_t kHoleRowsOffset = 12;
constexpr uint32_t kHoleRowBytes = 48;
constexpr uint32_t kHoleFixedBytes = 60;  // data size = n * 48 + this
constexpr uint32_t kHoleCopyHeadBytes = 8;

// Hole types (type word bits 0-7) and shapes (bits 8-11).
enum : uint32_t { kHoleTypeNone = 0, kHoleTypeThrough = 1, kHoleTypeNonThrough = 2, kHoleTypeDummy = 3,
                  kHoleTypeTest = 4, kHoleTypeOther = 5 };
enum : uint32_t { kHoleShapeRound = 0, kHoleShapeSquare = 1, kHoleShapeIrregular = 2 };

#pragma pack(push, 2)
struct HoleTblRec {
  int32_t number;  // 0: row not in use
  int32_t dbConvNo;
  int32_t toolNo;  // 0 none
  uint16_t colour;
  uint16_t fromLayer;  // both layers 0: through all layers
  uint16_t toLayer;
  uint32_t type;       // bits 0-7 type, bits 8-11 shape
  uint16_t shapeCode;
  int32_t sizeX, sizeY;
  char name[16];
};
#pragma pack(pop)

using HoleTableHead = TblCountedHead;
using HoleCopyHead = TblCountedCopyHead;

static_assert(sizeof(HoleTblRec) == kHoleRowBytes);
static_assert(offsetof(HoleTblRec, dbConvNo) == 4);
static_assert(offsetof(HoleTblRec, toolNo) == 8);
static_assert(offsetof(HoleTblRec, colour) == 12);
static_assert(offsetof(HoleTblRec, fromLayer) == 14);
static_assert(offsetof(HoleTblRec, toLayer) == 16);
static_assert(offsetof(HoleTblRec, type) == 18);
static_assert(offsetof(HoleTblRec, shapeCode) == 22);
static_assert(offsetof(HoleTblRec, sizeX) == 24);
static_assert(offsetof(HoleTblRec, sizeY) == 28);
static_assert(offsetof(HoleTblRec, name) == 32);
static_assert(sizeof(HoleTableHead) == kHoleRowsOffset);
static_assert(sizeof(HoleCopyHead) == kHoleCopyHeadBytes);

// The page data, cached in the context; null without a hole table.
QNT_API void* DDM_Open_HoleTable(DDMContext* ctx);
// At design initialisation: 1 when the design has a hole table or one could
// be created with its defaults, else 0.
QNT_API int THL_ModuleInit(DDMContext* ctx, int ignored);
// The context's edit copy (HoleCopyHead, then the used rows sorted by number).
QNT_API void* DDM_OpenHoleTable(DDMContext* ctx);
// Writes the copy back and recounts: the page's row count becomes the number
// of rows written (the copy's count, never past the page) and its display
// count the smaller of that and the copy's. 1, also without a page.
QNT_API int DDM_UpdateHoleTable(DDMContext* ctx, const void* copy);
QNT_API int DDM_CloseHoleTable(DDMContext* ctx, void* copy);

// The row holding hole number k, or null (k outside the table, no such row).
QNT_API HoleTblRec* THL_Get_HoleTblRec(DDMContext* ctx, int32_t k);
// The colour of hole k; 0 when no row holds it or there is no table.
QNT_API uint16_t THL_GetHoleColorNo(DDMContext* ctx, int32_t k);

QNT_API int32_t THL_GetHoleNo(DDMContext* ctx, const HoleTblRec* r);
QNT_API int32_t THL_GetHoleDBcno(DDMContext* ctx, const HoleTblRec* r);
QNT_API int32_t THL_GetHoleToolNo(DDMContext* ctx, const HoleTblRec* r);
QNT_API uint16_t THL_GetHoleColor(DDMContext* ctx, const HoleTblRec* r);
QNT_API uint16_t THL_GetFromLayer(DDMContext* ctx, const HoleTblRec* r);
QNT_API uint16_t THL_GetToLayer(DDMContext* ctx, const HoleTblRec* r);
// The whole type word; the shape is (word >> 8) & 0xF.
QNT_API uint32_t THL_GetHoleType(DDMContext* ctx, const HoleTblRec* r);
QNT_API uint16_t THL_GetHoleShpCode(DDMContext* ctx, const HoleTblRec* r);
QNT_API FmtXY THL_GetHoleSize(DDMContext* ctx, const HoleTblRec* r);
QNT_API const char* THL_GetHoleName(DDMContext* ctx, const HoleTblRec* r);

// The row and display counts of the design's hole table; 0 without one.
QNT_API int32_t THL_Get_HoleTbl_UseNum(DDMContext* ctx);
QNT_API int32_t THL_Get_HoleTbl_DispNum(DDMContext* ctx);
