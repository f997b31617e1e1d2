// The bulletin board's rows: texts on level 0 carry the row they belong to.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The highest row number of the live texts on level 0, rows 0 and below and
// the row 5000 left out; 0 when there is none.
QNT_API int32_t FIG_BulletinRowMax(DDMContext* ctx);
