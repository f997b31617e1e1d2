// Clearing the holds other members set in the local copy of the design, for
// when the link to them is lost: no unlock can arrive any more, and records
// held for ever could be neither edited nor caught.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Every record, page and net that another member holds becomes free again:
// the hold mark and the deleted mark that came with it go, and so does the
// selected mark the holder's lock set; records deleted without a hold stay
// deleted, and the local user's own marks (a net in use, the work list) are
// left alone. The number of records, pages and nets released.
QNT_API int32_t DDM_ClearForeignHolds(DDMContext* ctx);
// The same records, pages and nets counted, none let go.
QNT_API int32_t DDM_CountForeignHolds(DDMContext* ctx);
