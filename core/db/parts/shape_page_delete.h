// Removing a loaded shape given by its shape page.
#pragma once
#include "core/db/store/page_store.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Deletes the pages of the shape whose index page carries the shape page's
// key (through DDM_SymUpdate_SymShapeDelete): its result, or 1 when no index
// page carries the key (also for a null page).
QNT_API int DDM_DelShp_qnshp(DDMContext* ctx, plat::Hwnd unused, DataPH* shape);
