// The environment table's palette (see env_palette_seam.h): no system table
// module yet, so no palette.
#include "core/base/settings/env_palette_seam.h"

uint32_t EnvCreatePalette(DDMContext*) { return 0; }
