// Values of the run the element conversions read (see the header).
#include "editor/drc/drc_conv_run.h"

#include "editor/drc/drc_state.h"

namespace {

DrcConvRun g_run;

void ResetHook(DrcResetScope) { g_run = DrcConvRun{}; }
const int kHook = DrcState_AddResetHook(&ResetHook);

}  // namespace

DrcConvRun& DrcConv_Run() {
  (void)kHook;
  return g_run;
}
