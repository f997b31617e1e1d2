// Repainting one signal record of a net through the drawing view (message
// 1124 with the record's line list), with the optional real-time clearance
// check while routing.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct DDMLHead;

// Repaints a pin reference (its pin figure record), rats, via, the segment
// starting at point 'pointIndex' of a string, or a taper; other kinds and a
// string's last point draw nothing. With check, vias and segments go through
// the real-time check (when one is installed) and a violation beeps.
QNT_API void DDM_DspNetGrpData(DDMContext* ctx, plat::Hwnd view, const void* record, int32_t pointIndex, int check,
                               int32_t lgNet);
// The segment of a string that ends at point 'pointIndex' (from its previous
// point, fillet included), sent with the string's page code + 1; nothing for
// other kinds or when pointIndex + 1 is not below the points in use.
QNT_API void DDM_DspNetGrpData_forLinChain(DDMContext* ctx, plat::Hwnd view, const void* string, int32_t pointIndex,
                                           int check, int32_t lgNet);
