// Hatching of a plane: the parallel strokes, drawn with the aperture of the
// plane's plane-line, that together with the outline's stroke cover the
// plane's area. Horizontal strokes for a hatching angle of 0, vertical ones
// otherwise; spaced by the aperture width less an overlap, clipped to the
// outline and outside the islands, shortened at both ends by the overlap,
// and running back and forth so a plotter pen travels little.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

struct DDMContext;

struct HatchLine {
  int32_t x1, y1, x2, y2;
  friend bool operator==(const HatchLine&, const HatchLine&) = default;
};
// A heap block: the index of the last line (one less than the line count),
// then the lines.
struct HatchLineList {
  int32_t last;
  HatchLine line[1];
};
static_assert(sizeof(HatchLineList) == 20);

// The strokes of the plane page (the caller frees the list with MemFree), or
// null: no aperture width, a spacing of 0 or less, a plane that cannot be
// converted, no memory for the working buffers, or no stroke at all. When the
// list cannot grow the strokes made so far are returned. The aperture widths
// are those of ctx's design; the form without a design reads the session's,
// for callers not yet given their design.
QNT_API HatchLineList* PZB_Hatching(DDMContext* ctx, const DataPH* page);
QNT_API HatchLineList* PZB_Hatching(const DataPH* page);
