// What the figure, text and via kinds read of the line table and the via
// table. Until those table modules are in this tree these answer as a design
// without the table: a line row without width or aperture, a via row that
// has no aperture on any level, no via rows in use. Each is one call of the
// table module's accessor once it is here (named beside each).
#pragma once
#include <cstdint>

struct DDMContext;

// TLL_Get_ZLinWidth(TLL_Get_TllClass(), row).
int32_t FigSeamLineWidth(int32_t lineNo);
// TLL_Get_AptNo(TLL_Get_TllClass(), row): 0 when the row gives its width directly.
int32_t FigSeamLineAptNo(int32_t lineNo);
// TVT_Get_AptNo_Level(via-layer table, row of viaNo, level): -1 when the level
// has no via layer.
int32_t FigSeamViaAptNoOnLevel(int32_t viaNo, int16_t level);
// TVT_Get_ViaTbl_UseNum(DDM_Open_ViaTable(ctx)).
int32_t FigSeamViaRowsInUse(DDMContext* ctx);
// TVT_GetViaLayerLayerNo(TVT_GetViaLayerRec(via-layer table, index)), 0 when none.
int32_t FigSeamViaLayerNo(DDMContext* ctx, int32_t viaLayerIndex);
// TVT_Get_AptNo(via row viaNo, via-layer index).
int32_t FigSeamViaAptNo(DDMContext* ctx, int32_t viaNo, int32_t viaLayerIndex);
