// Chamfers of string corners: the corner point is replaced by two cut points
// at the same distance from it on the two segments, so the string is replaced
// by a new one of one point more. The cut is marked on its first point so
// that the chamfer catches find it and the chamfer cancel can give the corner
// back.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Chamfers the corner of every entry whose kind word is 0, in the order of
// DDM_SigCEdit_SortSelData (the list is sorted in place; entries of a
// replaced string are moved onto its successor). A corner whose cut does not
// fit, or whose neighbouring taper could no longer be drawn, or whose new
// string cannot be made, is left as it was. *status gets the status of the
// last cut computed. With check, the real-time check runs on the new
// segments. 1.
QNT_API int DDM_SigCEditChamfer(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int32_t cut, int* status,
                                int check);
