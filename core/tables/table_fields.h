// Single fields of design-table rows and headers, read and set by the
// exchange writers and readers, the table print, the photoplot and plot
// aperture lists, the plane check and the bars: levels, line, plane-line and
// text-line widths, base sizes, vias, via layers and defined vias.
//
// Each takes the table or row as its module hands it out (level, line,
// plane-line, text-line and base-size tables by page header; the defined-via
// table by its page data) and touches one field of a row by index. None
// checks its index or pointer: the caller passes a row that exists. None
// reports to the member client: that is the caller's business.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct DataPH;
struct LevelRec;
struct TszTblRec;
struct QNViaTblRec;
struct ViaLayerRec;

// ---- Level table (rows indexed by level; only the low 16 bits of n count) --

// The level number stored in row n (the full 32-bit index).
QNT_API int16_t LevRec_GetNo(DataPH* table, int32_t n);
// The DB-conversion number of row n: the level's alternative layer number.
QNT_API int32_t LevRec_GetDBcno(DataPH* table, int32_t n);
// The whole mode word (bits 0-1 polarity, bit 2 the check switch).
QNT_API uint32_t LevRec_GetModeWord(DataPH* table, int32_t n);
// Setters: 1.
QNT_API int LevRec_SetNo(DataPH* table, int32_t n, int32_t value);
QNT_API int LevRec_SetLayer(DataPH* table, int32_t n, int32_t value);
QNT_API int LevRec_SetDispSts(DataPH* table, int32_t n, int32_t value);
QNT_API int LevRec_SetDispColor(DataPH* table, int32_t n, int32_t value);
// Copies the name with its terminator, cut to the 31 bytes the field holds.
QNT_API int LevRec_SetName(DataPH* table, int32_t n, const char* name);
// Stores the pair level; returns the one stored before.
QNT_API int16_t LevRec_SetSwapLevel(DataPH* table, int32_t n, int32_t value);
// Copies a whole 66-byte row into row n.
QNT_API int LevRec_PutRow(DataPH* table, int32_t n, const void* row);
// Sets bit 15 of the display status when on is not 0, clears it otherwise.
QNT_API void LevRec_SetDispFlag(DataPH* table, int32_t n, int on);
QNT_API int LevTbl_SetLevelUseNum(DataPH* table, int32_t count);
// 0, storing nothing, for a count outside 1..128; else 1.
QNT_API int LevTbl_SetLayerUseNum(DataPH* table, int32_t count);
// The level table's active level becomes its pair level (itself when it has
// none). Nothing without a level table.
QNT_API void LevTbl_SwapActiveLevel(DataPH* table);
// Row 0 and the page data (just past the page header).
QNT_API LevelRec* LevTbl_GetRowArray(DataPH* table);
QNT_API void* LevTbl_GetData(DataPH* table);

// ---- Line and plane-line tables (72-byte rows from row 0, a scratch row) ---

QNT_API int LineTbl_SetEntry(void* table, int32_t n, int32_t aptNo);
QNT_API int LineTbl_SetWidth(void* table, int32_t n, int32_t width);
QNT_API int LineTbl_SetColor(void* table, int32_t n, int32_t colour);
// Copies row n into the 72-byte buffer; returns the buffer.
QNT_API void* LineTbl_GetRow(void* buffer, void* table, int32_t n);
QNT_API int LineTbl_PutRow(void* table, int32_t n, const void* row);
QNT_API int LineTbl_SetUseNum(void* table, int32_t count);
QNT_API void* LineTbl_GetRowArray(void* table);
QNT_API void* LineTbl_GetData(void* table);

QNT_API int PlnLineTbl_SetAptNo(void* table, int32_t n, int32_t aptNo);
QNT_API int PlnLineTbl_SetWidth(void* table, int32_t n, int32_t width);
QNT_API void* PlnLineTbl_GetRow(void* buffer, void* table, int32_t n);
QNT_API int PlnLineTbl_PutRow(void* table, int32_t n, const void* row);
QNT_API int PlnLineTbl_SetUseNum(void* table, int32_t count);
QNT_API void* PlnLineTbl_GetRowArray(void* table);
QNT_API void* PlnLineTbl_GetData(void* table);

// ---- Text-line table (68-byte rows from row 0) -----------------------------

// Copies a 68-byte row into row n; returns row n's address.
QNT_API void* TextLineTbl_PutRow(void* table, int32_t n, const void* row);
// Store and return the previous value.
QNT_API int32_t TextLineTbl_ExchangeWidth(void* table, int32_t n, int32_t width);
QNT_API int32_t TextLineTbl_ExchangeUseNum(void* table, int32_t count);
// 1 when text-line row n has a positive aperture whose base size has shape
// code 1 (square); 0 otherwise, without looking at the base-size table for
// aperture 0 or below. The base sizes are those of ctx's design, which holds
// the table.
QNT_API int TextLine_AptIsShape1(DDMContext* ctx, void* table, int32_t n);
// The same over the session's base sizes (design_session.h): for the UI
// thread over the design the window shows only.
QNT_API int TextLine_AptIsShape1(void* table, int32_t n);

// ---- Base sizes ------------------------------------------------------------

QNT_API int32_t TszTbl_ExchangeUseNum(DataPH* table, int32_t count);
QNT_API int32_t TszRec_GetNo(const TszTblRec* row);
// The DB-conversion number.
QNT_API int32_t TszRec_GetField4(const TszTblRec* row);
QNT_API uint32_t TszRec_GetFlags(const TszTblRec* row);
// > 0 set by the user, < 0 to be assigned, 0 none.
QNT_API int16_t TszRec_GetDcode(const TszTblRec* row);
// Size pair n (0 the inner size): x in the low, y in the high 32 bits.
QNT_API uint64_t TszRec_GetSizeXY(const TszTblRec* row, int32_t n);
QNT_API int32_t TszRec_GetValue40(const TszTblRec* row);
QNT_API int32_t TszRec_GetValue60(const TszTblRec* row);
QNT_API const char* TszRec_GetName(const TszTblRec* row);

// ---- Vias, via layers, defined vias ----------------------------------------

QNT_API int32_t ViaRec_GetNo(const QNViaTblRec* row);
// The DB-conversion number.
QNT_API int32_t ViaRec_GetField4(const QNViaTblRec* row);
QNT_API uint16_t ViaRec_GetField22(const QNViaTblRec* row);
QNT_API int32_t ViaRec_GetField540(const QNViaTblRec* row);
QNT_API int32_t ViaRec_GetField544(const QNViaTblRec* row);
// 0: the via layer is not in use.
QNT_API int16_t ViaLayerRec_GetLevel(const ViaLayerRec* row);
// Row 0 of the defined-via table, given by its page data.
QNT_API void* DefViaTbl_GetRowArray(void* table);
QNT_API void* TblRec_Identity(void* row);
