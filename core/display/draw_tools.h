// Drawing tools: the pens and brushes an element is drawn with, chosen from
// the draw state (data code, level, table row, flags) and the design tables,
// and the palette colours they are made of. Tools are re-made only while the
// draw state's changed flag is set, so a run of like elements costs one
// selection.
#pragma once
#include <cstdint>

#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;

// Fixed colours of the tools.
inline constexpr uint32_t kToolWhite = 0xFFFFFF;
inline constexpr uint32_t kToolLightGrey = 0xC0C0C0;
inline constexpr uint32_t kToolHoleGrey = 0xD3D3D3;
inline constexpr uint32_t kToolPrintGrey = 0x909090;
inline constexpr uint32_t kToolHighlight = 0x1000002;
inline constexpr uint32_t kToolErase = 0x1000000;

// Selectors: the screen and printing, the painted plane printing, and the
// painting of data under edit. 'record' is the element about to be drawn
// (a figure record; its kind is read for lines). 1; 0 for planes when
// nothing had changed.
QNT_API int DDM_SelectDrawingTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                  const void* record);
QNT_API int DDM_SelectPrintTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                const void* record);
QNT_API int DDM_SelectPaintTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                const void* record);

// The tools of each element kind; all clear the changed flag.
QNT_API int DDM_SelectLineTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int kind);
QNT_API int DDM_SelectLineToolFilled(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int kind);
QNT_API int DDM_SelectSigLineTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int kind);
QNT_API int DDM_SelectTextTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_SelectViaTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_SelectPinTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_SelectHoleTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_SelectThermalTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_SelectPlaneTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_SelectPlanePrintTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);

// Palette: the RGB value of a palette-index colour (others unchanged; an
// index outside the palette is black).
QNT_API uint32_t DDM_GetRealRGB(DDMContext* ctx, uint32_t colour);
// Sets the palette entry of a palette colour (flags kept) and the system
// table's colour entry 'row' to rgb. 1; 0 when either is outside its table.
QNT_API int DDM_SetRealRGB(DDMContext* ctx, uint32_t paletteColour, uint32_t rgb, int32_t row);
// The RGB value with each channel times percent / 100.
QNT_API uint32_t DDM_GetRealRGBRatio(DDMContext* ctx, uint32_t colour, int percent);
// 1 when the level is shown (bit 0x8000 of its display status clear).
QNT_API int DDM_IsLevelDisp(DDMContext* ctx, int16_t level);
