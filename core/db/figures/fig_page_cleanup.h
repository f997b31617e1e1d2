// A figure-line page holds lines and arcs only; records of other kinds that
// files of some versions leave there are dropped at load.
#pragma once

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Marks deleted every live record of a figure-line page whose kind is neither
// a line nor an arc. No change is reported (the design is being loaded).
// 1 when a record was deleted, else 0.
QNT_API int FigLinePageCleanup(DDMContext* ctx);
