// Display-area lists of via-shaped records (figure vias and part pins, both
// figure records with a via number and a centre): whether a record's pad on
// a level lies in a redraw area, the next such record of a page, the pad
// steps of a list, and the thermal marks of every via-layer row as lists of
// crosses.
//
// Areas come in two forms: {min x, min y, max x, max y} (MinMaxRect) from the
// callers, {left, top, right, bottom} (LtrbRect) for the pad test.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "core/display/display_list.h"

// Step shapes PdvPadInArea reports.
enum : int {
  kPadStepCircle = 0,  // round pad: a circle step
  kPadStepSquare = 1,  // square or rectangular pad: a rectangle step
  kPadStepOblong = 2,  // oblong pad: drawn as a rectangle step of w by w
};

// Head words of the thermal lists.
inline constexpr int32_t kThermalFlags = 0x10;
inline constexpr int32_t kThermalFlags2 = 0x2;
inline constexpr int32_t kThermalPenWidth = 10000;  // 0.1 mm
inline constexpr uint32_t kThermalHighlightColour = 2;

// Appends at step *count a rectangle of w by h about the record's centre
// (left, top, right, bottom in a, b, c, d); *count + 1, also stored in *count.
int32_t DispListAddRect(int32_t* count, const QNFigRec* rec, int32_t w, int32_t h, DispList* list);
// Appends at step *count a circle of diameter w about the record's centre
// (radius, x, y in a, b, c); *count + 1, also stored in *count.
int32_t DispListAddCircle(int32_t* count, const QNFigRec* rec, int32_t w, int32_t ignored, DispList* list);

// 1 when the record is a via-shaped record, neither deleted nor selected,
// highlighted exactly when highlight is set, with a pad of some width on the
// level, and that pad (grown by one unit) is not apart from the area; a null
// area takes any such pad. *step_shape (may be null) tells how the pad is
// drawn; it is not written for shape codes above 7.
int PdvPadInArea(const LtrbRect* area, int highlight, const QNFigRec* rec, int16_t level, int* step_shape);
// The next record of the page from *index on whose pad on one of the six via
// display slots lies in the area (only pin vias unless all is set); *index
// then follows it. Null when the page is exhausted.
QNFigRec* PdvNextPadInArea(const MinMaxRect& area, int highlight, int all, DataPH* page, int32_t* index);

// The thermal marks of the next via-layer row that has any in the area, over
// the pages of kind (83 figure vias, 102 part pins): a list of one cross per
// record whose aperture on that row is a thermal of shape 4-7, centre in the
// area (edges included). restart begins again at row 1. *row names the row
// of the list (or the one that ended the walk), *crosses its crosses. Null
// past row 128, at a row without a layer, or when memory is short. The
// caller frees each list (MemFree).
DispList* PDLV_DispThermalData_Area_Create(const MinMaxRect& area, int kind, int restart, int16_t* row,
                                           int32_t* crosses);
// The head of a thermal list: flags 0x10 and 0x2, pen width 0.1 mm, the
// colour of the row's level (2 when highlighted), no steps. 1.
int ThermalListInitHead(DispList* list, int highlight, int16_t row);
// Appends the four steps of a cross of width w at (x, y): upright, or at 45
// degrees when diagonal. 1.
int ThermalListAddCross(DispList* list, int ignored, int32_t x, int32_t y, int32_t w, int ignored2, int diagonal);

// Forgets the thermal walk's row (the next walk starts at row 1), for a new
// design and the tests.
void PdlvThermalResetMarks();
