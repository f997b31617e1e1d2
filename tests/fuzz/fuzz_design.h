// The design in memory that a fuzz target reads its inputs into, made once;
// message boxes are answered at once.
#pragma once
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "platform/msgbox.h"

inline DDMContext* FuzzDesign() {
  static DDMContext* ctx = [] {
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
    return DDM_Open(WPS_OpenInMemory(256u * 1048576u));
  }();
  return ctx;
}
