// The polygon selection of the signal commands: the vertices are the points
// of the polyline rubber band's steps but the last (the cursor step).
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"

struct DDMContext;

// The marks made; the view is drawn again only when something was marked.
int32_t SigPolygonSelect(DDMContext* ctx, const RubberList* polyline, int takeLocked);
