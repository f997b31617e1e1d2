// The layer lines of the routing-tool export's structure section, with the
// layer table in the summary work file.
#pragma once

#include "core/db/store/design_context.h"
#include "editor/exchange/dsn_levels.h"
#include "editor/exchange/dsn_text.h"

// One line per layer number of the chosen Signal and Power entries, lowest
// first: signal layers with their routing direction (variant 0), power
// layers with the nets of their fills. 0, or 3 after a failed write.
int DsnLayersWrite(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list,
                   int variant);
