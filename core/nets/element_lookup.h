// Finding a pin figure record or a signal via by its element number, the key
// by which the members of a concurrent design name records to each other.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_via.h"
#include "core/qnt_api.h"

// The first present pin figure record (not deleted, or held by another
// designer) with that element number, over the placed parts in list order;
// null for element number 0 or when none has it.
QNT_API QNFigRec* QNPINSearch_tdm(DDMContext* ctx, int32_t elementNo);
// The first live signal via with that element number, over the net groups in
// list order; null for element number 0 or when none has it.
QNT_API SigVia* DDM_SigViaCatch_tdm(DDMContext* ctx, int32_t elementNo);
