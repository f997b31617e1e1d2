// Folding the flashes of an imported board into the via table: the via or pin
// under each flash gets a via-table row whose pad on the flash's layer is the
// flash's aperture; the flash pages are deleted afterwards.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// 1 when every flash over a via or pin got a row (also with no flash pages),
// 0 when a row could not be found or made for one of them.
QNT_API int DDM_FlashConvert(DDMContext* ctx);
