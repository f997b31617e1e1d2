// What the record rectangle reads of the taper outline. Until the module that
// turns a taper into its fan of lines is in this tree this answers as for a
// taper without outline; it becomes one call of DDM_SigTaper2ddml (the extent
// of the start and end points of the lines it makes, the list freed again).
#pragma once
#include "core/base/geometry/geometry_types.h"

struct DDMContext;

// The extent of the taper's outline lines; 0 when it has none.
int SigRectTaperOutline(DDMContext* ctx, const void* taper, MinMaxRect* box);
