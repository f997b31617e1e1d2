// The overview map: the whole design drawn small for the map window, only
// the levels its window-map page lists, each in its own palette colour;
// lines, texts, rats and strings thin, planes hatched, pads plain.
#pragma once
#include "core/base/geometry/geometry_types.h"
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;
struct DataPH;
struct SymbolRec;

// 1 when drawn, 0 when a drawing table or the window-map page is missing, 1
// (nothing drawn) without a table page list; kMapDrawBusy, nothing drawn,
// while another thread holds the database lock (the caller draws again later).
inline constexpr int kMapDrawBusy = -1;
QNT_API int DDM_MapDraw(DDMContext* ctx, DDMContext* owner, DisplaySC* sc);
// The map's tools for the draw state's data code; data code 0 (or any code
// of no map kind) releases them. 1.
QNT_API int DDM_SelectDrawingTool3(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                   const void* record);
// 1 and the state's colour set to the level's map colour (its first entry)
// when the level is a map level, else 0.
QNT_API int DDM_MapLevelColor(DDMContext* ctx, int16_t level, DrawState* ds);
QNT_API int DDM_MapDrawSymbols(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_MapDrawSignalData(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_MapDrawLevels(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
