// How the output runs read the design (see the header).
#include "editor/plot/out_design_read.h"

#include "core/db/store/design_context.h"
#include "core/tables/system_table.h"
#include "editor/shell/engine_env.h"

// The client is chosen once, at construction, and stays null outside concurrent mode, so the
// destructor unlocks through the same client that was asked for the lock.
OutDataLock::OutDataLock() : client_(ENGENV_ConcurrentMode() ? ENGENV_MemberClient() : nullptr) {
  if (client_) client_->ReqLock2(5000, 0, 0);
}

OutDataLock::~OutDataLock() {
  if (client_) client_->ReqUnlock2();
}

int32_t OutFigPlaneOffset() {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  // A context that did not open also gives 0, which callers cannot tell from a real offset of 0.
  if (!ctx) return 0;
  const int32_t offset = SYS_GetFigPlaneMethod_Offset(ctx);
  DDM_Close(ctx);
  return offset;
}
