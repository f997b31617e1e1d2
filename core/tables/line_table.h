// The line table: the width (through an aperture or the row's own), colour,
// type, switch word, display mode, name and dash distances that figure lines,
// arcs and signal lines name by their line number. Page code 0x2080; the
// handle is the page header. Accessors take a line number: they find the row
// holding it (see line_family.cpp) and do not check it further.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodeLineTable = 0x2080;

#pragma pack(push, 2)
struct ZLinTbl {
  int32_t number;  // 0: not in use
  int32_t aptNo;   // 0 or less: the own width applies
  int16_t reserved8;
  int32_t width;
  int32_t reserved14;
  int32_t shapeDistance[4];  // dash length, gap, single-line length, unused
  uint16_t colour;           // 0: the level's colour
  uint32_t lineType;         // bits 0-1 kind, 2 DRC switch, 3-4 code, 5 priority display
  uint32_t lineSw;
  uint16_t dispMode;  // 0 design-wide, 1 filled, 2 thin, 3 outline
  char name[26];
};
#pragma pack(pop)
static_assert(sizeof(ZLinTbl) == 72);
static_assert(offsetof(ZLinTbl, aptNo) == 4);
static_assert(offsetof(ZLinTbl, width) == 10);
static_assert(offsetof(ZLinTbl, shapeDistance) == 18);
static_assert(offsetof(ZLinTbl, colour) == 34);
static_assert(offsetof(ZLinTbl, lineType) == 36);
static_assert(offsetof(ZLinTbl, lineSw) == 40);
static_assert(offsetof(ZLinTbl, dispMode) == 44);
static_assert(offsetof(ZLinTbl, name) == 46);

QNT_API void* DDM_Open_LineLineTable(DDMContext* ctx);
// Opens the table or creates it (after the aperture-size table, whose row
// count caps the default apertures). 1, or 0.
QNT_API int TLL_ModuleInit(DDMContext* ctx, int ignored);
// Clears rows first..last of 'rows' (row 0 first); 0 when last < first, else 1.
QNT_API int tLL_ZLinTblInit_idx(int32_t first, int32_t last, ZLinTbl* rows);
// Gives rows first..last their new-row values; 0 when last < first, else 1.
QNT_API int tLL_ZLinTbl_SetDef_idx(int32_t first, int32_t last, int32_t apCount, ZLinTbl* rows);
// The line table of the session's design (design_session.h), or null.
QNT_API void* TLL_Get_TllClass();
// The line table of the design ctx holds, or null.
QNT_API void* TLL_Of(DDMContext* ctx);

// Edit copy: i32 rows, i32 shown, i32 active, then the used rows by number.
QNT_API void* DDM_OpenLineLineTable(DDMContext* ctx);
QNT_API int DDM_UpdateLineLineTable(DDMContext* ctx, void* copy);
QNT_API int DDM_CloseLineLineTable(DDMContext* ctx, void* copy);

QNT_API int32_t TLL_Get_ZLinTbl_UseNum(void* t);
QNT_API int32_t TLL_Get_ZLinTbl_DispNum(void* t);
QNT_API int32_t TLL_GetActiveLTblNo(void* t);
// The active line number of ctx's design and its width; 0 without a line table.
QNT_API int32_t TLL_ActiveLineNoOf(DDMContext* ctx);
QNT_API int32_t TLL_ActiveLineWidthOf(DDMContext* ctx);
QNT_API int tLL_SetActiveLTblNo(void* t, int32_t no);
QNT_API int32_t TLL_Get_ZLinTbl_LineTblNo(void* t, int32_t k);
QNT_API int32_t TLL_Get_AptNo(void* t, int32_t k);
// Outer width X of the row's aperture (the aperture-size table of ctx's
// design, which holds t) when it has one, else the own width.
QNT_API int32_t TLL_Get_ZLinWidth(DDMContext* ctx, void* t, int32_t k);
QNT_API uint32_t TLL_Get_ZLinTbl_LineType(void* t, int32_t k);
QNT_API uint32_t TLL_GetLevTypeHighUse(void* t, int32_t k);
QNT_API uint32_t TLL_Get_ZLinTbl_LineSw(void* t, int32_t k);
// The name (an empty text for a number beyond the page).
QNT_API const char* TLL_Get_ZLinTbl_Name(void* t, int32_t k);
// The row's colour; 0 with a level of 1 or more gives the level's colour.
QNT_API int32_t TLL_Get_ZLinTbl_color(DDMContext* ctx, void* t, int32_t k, int16_t level);
// With net colouring on, the net's colour (DDM_NetDrawColour); otherwise the
// row's colour as above.
QNT_API int32_t TLL_Get_ZLinTbl_color_withLgnet(DDMContext* ctx, void* t, int32_t k, int16_t level, int32_t lgnet);
// 1 when the row's aperture is square (shape 1), else 0 (round ends).
QNT_API int TLL_GetTantenKeijyou(DDMContext* ctx, void* t, int32_t k);
// The accessors without a context read the session's aperture and level
// tables (design_session.h): for the UI thread over the design the window
// shows only; code given a design passes its context.
QNT_API int32_t TLL_Get_ZLinWidth(void* t, int32_t k);
QNT_API int32_t TLL_Get_ZLinTbl_color(void* t, int32_t k, int16_t level);
QNT_API int32_t TLL_Get_ZLinTbl_color_withLgnet(void* t, int32_t k, int16_t level, int32_t lgnet);
QNT_API int TLL_GetTantenKeijyou(void* t, int32_t k);

QNT_API uint32_t TLL_GetLineType(DDMContext* ctx, int32_t k);
QNT_API int32_t TLL_GetShapeDistance(DDMContext* ctx, int32_t k, int32_t i);
// Stored 1, 2, 3 give 3, 1, 2; anything else the design-wide line mode.
QNT_API int TLL_GetDispMode(DDMContext* ctx, int32_t k);
