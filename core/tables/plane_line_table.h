// The plane-line table: width, colour, type, switch word and display mode of
// the outline and hatching strokes of planes, by plane-line number. Built
// like the line table (page code 0x2090, handle = page header); its fields
// sit at other offsets and it has no dash distances.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodePlaneLineTable = 0x2090;

#pragma pack(push, 2)
struct PlnLinTbl {
  int32_t number;
  int32_t aptNo;
  int16_t reserved8;
  int32_t width;
  int32_t reserved14;
  uint16_t colour;
  uint32_t planeType;  // bit 5 priority display
  uint32_t planeSw;
  uint16_t dispMode;
  char name[26];
  int32_t reserved56[4];
};
#pragma pack(pop)
static_assert(sizeof(PlnLinTbl) == 72);
static_assert(offsetof(PlnLinTbl, width) == 10);
static_assert(offsetof(PlnLinTbl, colour) == 18);
static_assert(offsetof(PlnLinTbl, planeType) == 20);
static_assert(offsetof(PlnLinTbl, planeSw) == 24);
static_assert(offsetof(PlnLinTbl, dispMode) == 28);
static_assert(offsetof(PlnLinTbl, name) == 30);
static_assert(offsetof(PlnLinTbl, reserved56) == 56);

QNT_API void* DDM_Open_PlaneLineTable(DDMContext* ctx);
QNT_API int TPL_ModuleInit(DDMContext* ctx, int ignored);
QNT_API int tPL_PlnTblInit_idx(int32_t first, int32_t last, PlnLinTbl* rows);
QNT_API int tPL_PlnTbl_SetDef_idx(int32_t first, int32_t last, int32_t apCount, PlnLinTbl* rows);
QNT_API void* TPL_Get_TplClass();
// The plane-line table of the design ctx holds, or null.
QNT_API void* TPL_Of(DDMContext* ctx);

QNT_API void* DDM_OpenPlaneLineTable(DDMContext* ctx);
QNT_API int DDM_UpdatePlaneLineTable(DDMContext* ctx, void* copy);
QNT_API int DDM_ClosePlaneLineTable(DDMContext* ctx, void* copy);

QNT_API int32_t TPL_Get_PlnTbl_UseNum(void* t);
QNT_API int32_t TPL_Get_PlnTbl_DispNum(void* t);
QNT_API int32_t TPL_GetActiveLTblNo(void* t);
QNT_API int tPL_SetActiveLTblNo(void* t, int32_t no);
QNT_API int32_t TPL_Get_PlnTblPlnLineNo(void* t, int32_t k);
QNT_API int32_t TPL_Get_AptNo(void* t, int32_t k);
// Width, colour and ends read the aperture and level tables of ctx's design,
// which holds t.
QNT_API int32_t TPL_GetLineWidth(DDMContext* ctx, void* t, int32_t k);
QNT_API uint32_t TPL_Get_PlnTblPlnType(void* t, int32_t k);
QNT_API uint32_t TPL_GetLevTypeHighUse(void* t, int32_t k);
QNT_API uint32_t TPL_Get_PlnTblSw(void* t, int32_t k);
QNT_API const char* TPL_Get_PlnTblName(void* t, int32_t k);
QNT_API int32_t TPL_Get_PlnTblDsts_color(DDMContext* ctx, void* t, int32_t k, int16_t level);
// With net colouring on, the net's colour (DDM_NetDrawColour); otherwise as
// TPL_Get_PlnTblDsts_color.
QNT_API int32_t TPL_Get_PlnTblDsts_color_withLgnet(DDMContext* ctx, void* t, int32_t k, int16_t level, int32_t lgnet);
QNT_API int TPL_GetTantenKeijyou(DDMContext* ctx, void* t, int32_t k);
// The accessors without a context read the session's aperture and level
// tables (design_session.h): for the UI thread over the design the window
// shows only; code given a design passes its context.
QNT_API int32_t TPL_GetLineWidth(void* t, int32_t k);
QNT_API int32_t TPL_Get_PlnTblDsts_color(void* t, int32_t k, int16_t level);
QNT_API int32_t TPL_Get_PlnTblDsts_color_withLgnet(void* t, int32_t k, int16_t level, int32_t lgnet);
QNT_API int TPL_GetTantenKeijyou(void* t, int32_t k);
// Stored 1, 2, 3 give 1, 3, 2; anything else the design-wide line mode.
QNT_API int TPL_GetDispMode(DDMContext* ctx, int32_t k);
