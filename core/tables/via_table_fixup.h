// Load fix-up of the via table: its rows in use against the system table's
// via maximum, and rows naming apertures the design does not have.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Raises the system table's via maximum to the rows in use when those go
// beyond 1023, and lowers the rows in use to the maximum; then clears every
// row with an aperture number beyond the aperture table's rows in use (all
// its layer words), telling the user in a box owned by 'owner'. Returns 1.
QNT_API int DDM_ViaTbl_AptNoCheck(DDMContext* ctx, plat::Hwnd owner);
