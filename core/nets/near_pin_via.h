// The pin and the signal via of a net near a point (closer than 100 design
// units), in the order of the root's part list and net list.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_via.h"
#include "core/qnt_api.h"

// The first present pin figure record (not deleted, or held by another
// designer) of the net near the point, over the parts not marked deleted,
// with its page and index through the optional outputs; null when none.
QNT_API QNFigRec* DDM_SigTmpLine_GetSamePntPin(DDMContext* ctx, int32_t net, int32_t x, int32_t y,
                                               void** pinFigurePage, int32_t* index);
// The first signal via of the net groups of that number near the point that
// is neither deleted nor marked for erasing (status bits 0 and 1); null when
// none.
QNT_API SigVia* DDM_SigTmpLine_GetSamePntVia(DDMContext* ctx, int32_t net, int32_t x, int32_t y);
