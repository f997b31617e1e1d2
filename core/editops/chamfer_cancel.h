// Undoing chamfers: every cut whose first point carries the cancel mark is
// replaced by the sharp corner where the lines of its two neighbouring
// segments cross.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Cancels every marked chamfer of the design (the selection is not looked
// at): each string holding one is replaced by a new string with the corners
// back (cut points between parallel segments stay, unmarked), the tapers of
// the neighbouring pads re-aimed at the corners. With restore, cut marks the
// chamfer parked go back on their segments. With check, the real-time check
// runs around the first cancelled corner of each string. 1; 0 when memory
// runs out (the string being worked on stays as it was; those before it stay
// cancelled).
QNT_API int DDM_SigCEditChamferCancel(DDMContext* ctx, plat::Hwnd view, void* unused, int restore, int check);
