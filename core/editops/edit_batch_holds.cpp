// The redraw request that closes the holds of a box of records.
#include "core/editops/edit_batch_holds.h"

#include "core/concurrent/member_client.h"

void EditBatch_RedrawRequest() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }
