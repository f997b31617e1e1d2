/*
 * Lends a callback a design context that lives only for the call, so fn must not keep the pointer.
 */
#include "editor/common/panel_design.h"

#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"

bool PanelWithDesign(const std::function<void(DDMContext*)>& fn) {
  DinRequest* top = DIN_TopRequest();
  if ((top && DIN_IsBusy(top)) || !DIN_IsWaitArmed() || !ENGENV_WorkStore()) return false;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return false;
  fn(ctx);
  DDM_Close(ctx);
  return true;
}
