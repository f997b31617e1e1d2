// Finding the pin figure record or the signal via that a received update
// names by its element number. Unlike the lookups of element_lookup.h these
// also find deleted records: an update may name a record that another
// member holds or has just deleted, and the receiver must still reach it.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_via.h"
#include "core/qnt_api.h"

// The first pin figure record (page code 0x740A0) with that element number,
// over the placed parts' pin pages in list order, whatever its status; null
// for an element number of 0 or below (records not yet numbered carry 0) or
// when none has it.
QNT_API QNFigRec* QNPINSearch_tzm(DDMContext* ctx, int32_t elementNo);
// The first signal via (page code 0xA5040) with that element number, over
// the nets of the root in list order and each net's data pages, whatever its
// status; null as above.
QNT_API SigVia* DDM_SigViaCatch_tzm(DDMContext* ctx, int32_t elementNo);
