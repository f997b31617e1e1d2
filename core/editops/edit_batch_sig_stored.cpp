// Signal data stored by a whole-design run, told to the other members.
#include "core/editops/edit_batch_sig_stored.h"

#include "core/concurrent/member_client.h"

namespace {
void Report(int operation, uint32_t code, int32_t net, int32_t bytes, const void* rec) {
  TZMC_UpdateData(TZMC_GetClient(), operation, code, 0, net, 0, 0, 0, 0, bytes, rec);
}
}  // namespace

void SigRunStored(uint32_t code, int32_t net, int32_t bytes, const void* rec) {
  Report(kTzmcRegister, code, net, bytes, rec);
}

void SigRunChanged(uint32_t code, int32_t bytes, const void* rec) { Report(kTzmcUpdate, code, 0, bytes, rec); }
