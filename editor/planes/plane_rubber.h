// The rubber bands of the plane commands, built from the plane edit work:
// the drawing band, the corner move, insert and run bands, and the dragged
// outline of a void; the two corner placements applied to a picked point;
// and the repaint rectangle of a plane page. Bands are heap blocks
// (RubberList) the caller hangs on its request or frees.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/db/store/page_store.h"
#include "core/display/display_context.h"

struct DDMContext;
struct PzbEditWork;

// A line from (x, y) to the cursor; none when flag is non-zero.
RubberList* PzbMakeRubber(int16_t flag, int32_t x, int32_t y);
// The two sides of the current vertex's corner, meeting at the cursor.
RubberList* PzbMakeCornerRubber(const PzbEditWork& w, int32_t figure);
// The current vertex's side split at the cursor.
RubberList* PzbMakeInsertRubber(const PzbEditWork& w, int32_t figure);
// From the middle of the side leaving first to the cursor, and on to the
// middle of the side leaving second when both of the second pair are given
// (not below 0).
RubberList* PzbMakeRunRubber(int32_t figure, int32_t first, int32_t figure2, int32_t second);
// The current figure, a void, drawn relative to the cursor at *base; a
// full circle is carried by its centre, which then becomes *base.
RubberList* PzbMakeVoidRubber(const PzbEditWork& w, FmtXY* base);

// Where the current vertex goes for the cursor (x, y), its two sides kept
// on compass directions from their far ends: 1 with *out, 0 when none.
int PzbCornerMovePoint(const PzbEditWork& w, int32_t figure, int32_t spare, int32_t x, int32_t y, FmtXY* out);
// The same for a vertex inserted after the current one.
int PzbInsertPoint(const PzbEditWork& w, int32_t figure, int32_t spare, int32_t x, int32_t y, FmtXY* out);

// The plane page's area grown by half its plane-line width plus one unit
// (left, top = larger y, right, bottom); also the result.
DspRect* PzbGetDrawRect(DDMContext* ctx, DspRect* rect, const DataPH* page);
