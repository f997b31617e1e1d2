// The text-line table: stroke width and text height (through an aperture or
// the row's own), width scale, character gap, colour, type, switch word and
// display mode of texts, by text-line number. Page code 0x20A0; handle = the
// page header. Built like the line table, with 68-byte rows.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodeTextLineTable = 0x20A0;
constexpr int32_t kTtlDefaultWidthScale = 100000;  // 1.0
constexpr int32_t kTtlDefaultFontGap = 5;

#pragma pack(push, 2)
struct TLtblRec {
  int32_t number;
  int32_t aptNo;  // 0 or less: own width and height
  int16_t reserved8;
  int32_t width;
  int32_t height;
  uint32_t codes;  // packed codes, kept as they are
  int32_t charHeight;
  int32_t widthScale;  // 1/100000
  int32_t fontGap;
  int32_t reserved34;
  uint16_t reserved38;
  uint16_t colour;
  uint32_t textType;  // bit 5 priority display
  uint32_t textSw;
  uint16_t dispMode;
  char name[16];
};
#pragma pack(pop)
static_assert(sizeof(TLtblRec) == 68);
static_assert(offsetof(TLtblRec, width) == 10);
static_assert(offsetof(TLtblRec, height) == 14);
static_assert(offsetof(TLtblRec, codes) == 18);
static_assert(offsetof(TLtblRec, charHeight) == 22);
static_assert(offsetof(TLtblRec, widthScale) == 26);
static_assert(offsetof(TLtblRec, fontGap) == 30);
static_assert(offsetof(TLtblRec, colour) == 40);
static_assert(offsetof(TLtblRec, textType) == 42);
static_assert(offsetof(TLtblRec, textSw) == 46);
static_assert(offsetof(TLtblRec, dispMode) == 50);
static_assert(offsetof(TLtblRec, name) == 52);

QNT_API void* DDM_Open_TextLineTable(DDMContext* ctx);
// Opens the table, repairing rows 0..U whose width scale or gap is 0, or
// creates it. 1, or 0 when it could not be created.
QNT_API int TTL_ModuleInit(DDMContext* ctx, int ignored);
QNT_API int tTL_TLtblInit_idx(int32_t first, int32_t last, TLtblRec* rows);
QNT_API int tTL_TLtbl_SetDef_idx(int32_t first, int32_t last, int32_t apCount, TLtblRec* rows);
QNT_API void* TTL_Get_TtlClass();
// The text-line table of the design ctx holds, or null.
QNT_API void* TTL_Of(DDMContext* ctx);

QNT_API void* DDM_OpenTextLineTable(DDMContext* ctx);
QNT_API int DDM_UpdateTextLineTable(DDMContext* ctx, void* copy);
QNT_API int DDM_CloseTextLineTable(DDMContext* ctx, void* copy);

QNT_API int32_t TTL_Get_TLtbl_UseNum(void* t);
QNT_API int32_t TTL_Get_TLtbl_DispNum(void* t);
QNT_API int32_t TTL_GetActiveLTblNo(void* t);
QNT_API int tTL_SetActiveLTblNo(void* t, int32_t no);
// The row of text-line number k (null beyond the page).
QNT_API TLtblRec* TTL_Get_TLtblRec(void* t, int32_t k);
QNT_API int32_t TTL_Get_TLtblTxtTblNo(void* t, int32_t k);
QNT_API int32_t TTL_Get_AptNo(void* t, int32_t k);
// Width, height, colour and ends read the aperture and level tables of ctx's
// design, which holds t.
QNT_API int32_t TTL_Get_TextLinWidth(DDMContext* ctx, void* t, int32_t k);
// Outer width Y of the aperture when the row has one, else the own height.
QNT_API int32_t TTL_Get_TLtblTxtHeight(DDMContext* ctx, void* t, int32_t k);
QNT_API uint32_t TTL_Get_TLtblTxtType(void* t, int32_t k);
QNT_API uint32_t TTL_GetLevTypeHighUse(void* t, int32_t k);
QNT_API uint32_t TTL_Get_TLtblTxtSw(void* t, int32_t k);
QNT_API const char* TTL_Get_TLtblName(void* t, int32_t k);
QNT_API int32_t TTL_Get_TLtblDsts_color(DDMContext* ctx, void* t, int32_t k, int16_t level);
QNT_API int TTL_GetTantenKeijyou(DDMContext* ctx, void* t, int32_t k);
// The accessors without a context read the session's aperture and level
// tables (design_session.h): for the UI thread over the design the window
// shows only; code given a design passes its context.
QNT_API int32_t TTL_Get_TextLinWidth(void* t, int32_t k);
QNT_API int32_t TTL_Get_TLtblTxtHeight(void* t, int32_t k);
QNT_API int32_t TTL_Get_TLtblDsts_color(void* t, int32_t k, int16_t level);
QNT_API int TTL_GetTantenKeijyou(void* t, int32_t k);
// The character gap of text-line k; 5 without a table or for a number no
// row in use holds.
QNT_API int TTL_GetFontGap(DDMContext* ctx, int32_t k);
// The width scale of text-line k (stored / 100000); 1.0 likewise.
QNT_API double TTL_GetWidthScale(DDMContext* ctx, int32_t k);
// Stored 1, 2, 3 give 3, 1, 2; anything else the design-wide text mode.
QNT_API int TTL_GetDispMode(DDMContext* ctx, int32_t k);

// Rows whose width scale or font gap is 0 (never set: a design of an older
// version, a board's common settings) take the defaults, as a loaded design's
// table does.
QNT_API void TTL_DefaultUnsetRows(DDMContext* ctx);

// Re-measures every text of the design with the stroke font after the table
// changed: width, measure value and corner points. Returns 1.
QNT_API int TTL_TableUpdate(DDMContext* ctx);
