// The class pages of the record kinds: small settings pages of the design,
// listed in the table-page list and cached in the design context (the
// session's context for the modules' getters without one).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

// The header of the class page 'pageCode': cached in 'slot', else the first
// page of that code in the table-page list (then cached), else null.
DataPH* FigOpenClassPage(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode);
// The page found as above or, when missing, made with 'dataBytes' zero bytes,
// filled by 'defaults' (on its data), registered and cached. Null when it can
// neither be found nor made.
DataPH* FigOpenOrCreateClassPage(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode, uint32_t dataBytes,
                                 void (*defaults)(DDMContext* ctx, void* data));
