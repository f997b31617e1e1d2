// The figure kinds' access to the line and via tables (see table_seams.h):
// the answers of a design without those tables.
#include "core/db/figures/table_seams.h"

int32_t FigSeamLineWidth(int32_t) { return 0; }
int32_t FigSeamLineAptNo(int32_t) { return 0; }
int32_t FigSeamViaAptNoOnLevel(int32_t, int16_t) { return -1; }
int32_t FigSeamViaRowsInUse(DDMContext*) { return 0; }
int32_t FigSeamViaLayerNo(DDMContext*, int32_t) { return 0; }
int32_t FigSeamViaAptNo(DDMContext*, int32_t, int32_t) { return 0; }
