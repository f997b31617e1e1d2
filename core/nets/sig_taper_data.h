// Reading the tapers of a string point: the taper page named by the point's
// taper-page field holds at most two 74-byte records.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/base/records/sig_point.h"
#include "core/qnt_api.h"

// Copies every record of the point's taper page, in page order, into out
// (room for two records) and returns their number; 0 when the point names
// no page, the page is missing or not a taper page, or it is empty.
QNT_API int32_t DDM_SigTaper_GetTaperData2(DDMContext* ctx, const SigPoint* point, void* out);
