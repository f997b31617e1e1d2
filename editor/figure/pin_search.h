// Placed-part pins under a point or in a box: the searches step through the
// pins from the environment's pin search position (shared by all of them)
// round to where their series began, and the box marks built on them.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

struct DDMContext;

// The next pin not deleted or in use (with skipHeld not held either) that
// the probe hits; restart begins a new series, whose pins come once each
// and then null. One point: on the pin's pad on the level (the swapped level
// for a mirrored part's through pins), else, while the level's via layer
// (for level 0 any) is a real layer, on the pin's land. Four points (a box):
// the pad on the level (level 0: on a shown via level) meets the box, else,
// while some via layer is real, the land meets it. Other counts: every pin.
// The pin's page goes to *page.
QNFigRec* PdpPinSearch(DDMContext* ctx, int restart, int16_t level, int skipHeld, int32_t n, const FmtXY* points,
                       DataPH** page);
// The same walk with a start of its own, filtered by via: viaNo 0 takes
// any, else the pin's via row (byDefVia: the defined via of its row) must
// be viaNo. The pad tests alone decide.
QNFigRec* PdpPinSearchViaFilter(DDMContext* ctx, int restart, int16_t level, int skipHeld, int32_t n, int byDefVia,
                                int32_t viaNo, const FmtXY* points, DataPH** page);
// The next pin not deleted, in use or held whose pad on a shown via level
// holds the point; repeated calls cycle through the pins there.
QNFigRec* PdpPinSearchPoint(DDMContext* ctx, int32_t x, int32_t y, DataPH** page);
// A pin under the point on the level, searched from a new series (level 0:
// on any level); null when the level has no via layer.
QNFigRec* PdpPinSearchOnLayer(DDMContext* ctx, int16_t level, int32_t x, int32_t y, DataPH** page);

// Marks with the mask every pin the box (two opposite corners) meets that is
// not deleted, in use or held, by the search above with level 0 (clear: the
// mask off every pin first); their number. The level form filters by via.
int32_t PdpPinBoxMark(DDMContext* ctx, int clear, const MinMaxRect& box, uint32_t mask);
int32_t PdpPinBoxMarkLevel(DDMContext* ctx, int clear, const MinMaxRect& box, uint32_t mask, int byDefVia,
                           int32_t viaNo);
