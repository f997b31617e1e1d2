// The via-layer table and the via display slots, both inside the via table
// page. A via layer is one distinct pair of physical layer and data type
// among the levels that carry lands (up to 128); via rows carry one aperture
// word per via layer and levels point back to theirs. The six display slots
// name the levels whose via lands are shown, each with a colour.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/tables/via_table.h"

constexpr int32_t kDispViaLevelCopyBytes = 516;

// ---- Construction and maintenance ------------------------------------------------

// Rebuilds rows first..last (within 0..128) of a via-layer table from a level
// table (a header handle); 0 for bounds outside that, else 1.
QNT_API int TVT_ViaLayerInit_idx(DDMContext* ctx, void* levelTable, int32_t first, int32_t last, ViaLayerRec* rows);
// After the level table was edited: rebuilds the via layers keeping each
// one's settings, and moves every via row's aperture words to the new via
// layers (generated rows take their defined via's pads for a changed
// polarity). oldLevels holds the level rows 0..oldCount as they were before
// the edit (66-byte rows by level number). Returns 1 (0 without a via page).
QNT_API int DDM_ViaLayerTblReCreate(DDMContext* ctx, const void* oldLevels, int32_t oldCount);
// Adds a via layer for the level: the new row, 0 when its layer and data type
// have one, -1 when all 128 are taken or there is no via page.
QNT_API int32_t DDM_AddViaLayerRec(DDMContext* ctx, int16_t level);

// ---- Edit copies ------------------------------------------------------------------------

// i32 rows, i32 rows (both 128), then the rows whose number is not 0, by number.
QNT_API void* DDM_OpenViaLayerTable(DDMContext* ctx);
// Writes the copy's rows into rows 1.. (at most 128); row 0's number becomes 0. 1.
QNT_API int DDM_UpdateViaLayerTable(DDMContext* ctx, void* copy);
QNT_API int DDM_CloseViaLayerTable(DDMContext* ctx, void* copy);
// 516 bytes: i32 count (6), then the six slot words.
QNT_API void* DDM_OpenDispViaLevelTable(DDMContext* ctx);
QNT_API int DDM_UpdateDispViaLevelTable(DDMContext* ctx, void* copy);
QNT_API int DDM_CloseDispViaLevelTable(DDMContext* ctx, void* copy);

// ---- Lookups -------------------------------------------------------------------------------

// Row i (null outside 0..128).
QNT_API ViaLayerRec* TVT_GetViaLayerRec(ViaLayerRec* rows, int32_t i);
QNT_API int32_t TVT_GetViaLayerTblNo(const ViaLayerRec* r);
QNT_API uint32_t TVT_GetViaLayerDatLevCode(const ViaLayerRec* r);
QNT_API int16_t TVT_GetViaLayerLayerNo(const ViaLayerRec* r);
QNT_API int32_t TVT_GetViaLayerDefViaLevNo(const ViaLayerRec* r);
QNT_API char* TVT_GetViaLayerViaLevName(ViaLayerRec* r);
QNT_API int32_t TVT_GetViaLayerColor(const ViaLayerRec* r);
// 1 for data types 1, 2, 3, 4, 10, 14, 15 (the low 4 bits of a level code).
QNT_API int TVT_IsFlushDataLevelCode(uint32_t levelCode);
// The first row 1..128 with that layer and data type; 0 when none.
QNT_API int32_t TVT_GetViaLayerIdx_LayerLevCode(const ViaLayerRec* rows, int16_t layer, uint32_t dataType);
// The first row with the layer and data type of the level (module level
// table); -1 when none.
QNT_API int32_t TVT_ViaLayerTbl_LevelCheck(const ViaLayerRec* rows, int16_t level);
// The polarity of the first level with the row's layer and data type; 0 when
// the row has no layer or no level matches.
QNT_API uint32_t TVT_GetPosiNega(DDMContext* ctx, const ViaLayerRec* r);
// The display slot (0-5) of ctx's via table naming the level; -1.
QNT_API int TVT_ViaLevel_DspCheck(DDMContext* ctx, int16_t level);
// For the first level on the layer (in level order) that a slot names, that
// slot; -1 when none.
QNT_API int TVT_ViaLayer_DspCheck(DDMContext* ctx, int16_t layer);
