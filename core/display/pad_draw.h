// Pads, holes and thermal marks of vias, part pins and pad flashes: the
// lookups from a via row and a level to the aperture or hole to draw, and
// the drawing of a pad of any shape code and of a thermal mark.
#pragma once
#include <cstdint>

#include "core/display/display_context.h"
#include "core/qnt_api.h"

struct DDMContext;
struct ViaLayerRec;

// What a lookup found.
struct PadSize {
  int32_t aperture;
  int32_t halfWidth, halfHeight;      // outer for thermals
  int32_t innerHalfWidth, innerHalfHeight;  // thermals only
  int32_t shape;                       // pad or hole shape code
};

// Status forms: figure records (bits 31 and 30 hide unless 0x800) and
// signal vias (bits 0 and 1 hide unless 0x4000).
QNT_API bool DDM_FigureShown(uint32_t status);
QNT_API bool DDM_SignalShown(uint32_t status);

// The pad of a via row on a layer and level data type; 1 when it is to be
// drawn (inside the clip rectangle when one is given).
// Whether a pad of half sizes hw, hh at (x, y) lies wholly outside the clip
// (never without one).
QNT_API bool DDM_PadOutsideClip(const DspRect* clip, int32_t x, int32_t y, int32_t hw, int32_t hh);
QNT_API int ViaDispCheckPoint(DDMContext* ctx, int32_t viaRow, int32_t x, int32_t y, uint32_t status,
                              const DspRect* clip, int16_t layer, uint32_t dataType, ViaLayerRec* rows, PadSize* out);
QNT_API int DDM_GetViaPadHalfSize(DDMContext* ctx, int32_t viaRow, int32_t x, int32_t y, uint32_t status,
                                  const DspRect* clip, int16_t layer, uint32_t dataType, ViaLayerRec* rows,
                                  PadSize* out);
// The drill hole of a via row on a layer (no clip test).
QNT_API int DDM_GetViaHoleHalfSize(DDMContext* ctx, int32_t viaRow, uint32_t status, int16_t layer,
                                   uint32_t dataType, ViaLayerRec* rows, PadSize* out);
// The thermal aperture of a via row for a via-layer row (classification 2).
QNT_API int DDM_GetFigViaThermalHalfSize(DDMContext* ctx, int32_t viaRow, int32_t x, int32_t y, uint32_t status,
                                         const DspRect* clip, int32_t viaLayerRow, PadSize* out);
QNT_API int DDM_GetViaThermalHalfSize(DDMContext* ctx, int32_t viaRow, int32_t x, int32_t y, uint32_t status,
                                      const DspRect* clip, int32_t viaLayerRow, PadSize* out);

// One pad with the current pen and brush. 1.
QNT_API int DDM_DrawPadShape(DDMContext* ctx, DisplaySC* sc, int mode, int thermalMode, int shape, int32_t x,
                             int32_t y, int32_t hw, int32_t hh);
// The mark of a thermal pad (codes 4-7): a cross in thermal mode 0, the
// ring with its gaps in mode 1. 1.
QNT_API int DDM_DrawThermalMark(DDMContext* ctx, DisplaySC* sc, int thermalMode, int shape, int32_t x, int32_t y,
                                int32_t d, int32_t e, int32_t f);
