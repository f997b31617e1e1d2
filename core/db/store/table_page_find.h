// Finding a table page of a design by its page code in the table-page list.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The data of the first listed page with 'pageCode', or null. Numbers that no
// longer name a page are skipped.
QNT_API void* DDM_FindTablePage(DDMContext* ctx, uint32_t pageCode);
