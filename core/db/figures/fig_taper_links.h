// Load fix-up of the figure-taper links of older files.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Empties the taper-page link of every live figure line and arc. Returns 1.
QNT_API int DDM_ErrFigTDLinkClear(DDMContext* ctx);
