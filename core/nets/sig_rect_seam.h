// What the record rectangle reads of a taper: the extent of its fan of lines.
#pragma once
#include "core/base/geometry/geometry_types.h"

struct DDMContext;

// The extent of the start and end points of the taper's fan lines; 0 when it
// has none.
int SigRectTaperOutline(DDMContext* ctx, const void* taper, MinMaxRect* box);
