// The rubber band of a whole part as it will look when placed: its figure
// lines and arcs, texts in the stroke font, pads and fills, each on shown
// levels only, as relative steps with the part origin at the cursor. Built
// from a shape in the design (a placed part's, for a move) or from a part
// file loaded for the moment (placement).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/tables/via_table.h"

// The shape name a part file is loaded under while its band is built.
inline constexpr char kPdpRubberShapeName[] = "********";

// Arcs of every builder run counterclockwise from the first point to the
// second; viewMode is the view's mirror mode (0 none, 1 in x, 2 in y): on a
// mirrored view the ends are exchanged so the arc comes out right.
//
// Appends a line (kind 1297) or an arc (1313, 1314) from p1 to p2: thin
// (thin set or display mode 1) as its centre line, otherwise its outline at
// the width (square or round ends). Other kinds append nothing. The list,
// which may have moved; null when the heap failed (the list is then freed).
QNT_API RubberList* RubberAddItem(int16_t viewMode, int thin, int kind, int mode, int squareEnd, int32_t width,
                                  FmtXY p1, FmtXY p2, FmtXY centre, int32_t radius, RubberList* list);
// Appends a pad's outline: round shapes (0, 2; 4, 6 unless mode is 1) a
// circle or an oblong, square ones (1, 3; 5, 7 unless mode is 1) a rectangle.
QNT_API RubberList* RubberAddPad(int16_t viewMode, int mode, int oblongMode, uint16_t shape, FmtXY centre,
                                 int32_t hx, int32_t hy, RubberList* list);
// The pad's aperture on the layer and data type: 1 with its number, half
// sizes and shape code, or 0 (a deleted or in-use pad, no via layer of that
// layer and type with an aperture in the row, no size, or outside the clip).
QNT_API int PadApertureSize(DDMContext* ctx, const QNViaTblRec* row, uint32_t padStatus, FmtXY pos,
                            const MinMaxRect* clip, int16_t layer, uint32_t dataType, const ViaLayerRec* layers,
                            int32_t* apt, FmtXY* half, uint16_t* shape);
// The level is not hidden.
QNT_API bool LevelIsDisplayed(DDMContext* ctx, int16_t level);

// A new list (MemFree it) of the shape's elements placed by the flag word;
// *steps its step count. Null when the heap fails. With defined vias in use,
// a pin's pads are those of the via row its defined via gives; a defined via
// without land is warned of once per band and the pin's own row drawn.
QNT_API RubberList* PDP_MakeShapeRubber(DDMContext* ctx, int16_t viewMode, int32_t shapeNo, PlaceFlags flags,
                                        int32_t* steps);
// The band of the part file folder + symbol name (".chi"), loaded under
// kPdpRubberShapeName and deleted again; a left-over shape of that name that
// no placed part uses is deleted first, so the file is always read. A file
// that does not load gives an empty band (no steps).
QNT_API RubberList* PdpMakeRubber(DDMContext* ctx, int16_t viewMode, const char* folder, const char* symbol,
                                  PlaceFlags flags);
