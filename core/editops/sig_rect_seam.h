// What the record rectangle reads of the via table and of the taper outline.
// Until those modules are in this tree these answer as a design without them:
// a via row without pads, a taper without outline. Each becomes one call of
// the module named beside it.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

struct DDMContext;

// PDV_GetViaMaxSize(ctx, viaNo): the largest outer pad width and height.
FmtXY SigRectViaMaxSize(DDMContext* ctx, int32_t viaNo);
// The extent of the start and end points of the lines DDM_SigTaper2ddml makes
// of the taper (the list freed again); 0 when it makes none.
int SigRectTaperOutline(DDMContext* ctx, const void* taper, MinMaxRect* box);
