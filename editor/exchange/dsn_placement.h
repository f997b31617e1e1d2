// The placement section of the routing-tool design file (one component per
// shape, one place line per part with its assign name, origin, side and
// rotation) and the driver of the three sections after the structure:
// placement, library images and padstacks.
#pragma once

#include "editor/exchange/dsn_levels.h"
#include "editor/exchange/dsn_text.h"

// Builds the pad lists, writes the placement, library and padstack sections
// and the line that closes the library, and drops the pad lists. A failing
// placement or library section is noted by its failure line in the summary
// and the sections after it are still written. The padstack section's
// result, or 3 when its failure line or the closing line could not be
// written.
int DsnPlacementLibraryWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int variant);

// The placement section: 0, or 3 when a write to the design file failed.
// Check findings go to the summary work file or the run's summary file and
// raise the error flag. *pinlessPlanes (when given) is set when a shape
// without pins is placed for its fills on a chosen level (variant 0).
int DsnPlacementWrite(DsnFile* dsn, DsnFile* tmp, int variant, const DsnLevelList& list, int* pinlessPlanes);
