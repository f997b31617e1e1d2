// The via catches of the signal via change commands: every via under a point,
// and the vias whose pads overlap a box marked for a box change. Vias with
// the erase mark (0x2) are caught by neither.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Clears the mark bits and work word of every live via of the numbered
// nets, then gives the mark bits to each live, unerased via whose pad on a
// via display level overlaps the box (opposite corners). The count marked.
QNT_API int32_t DDM_SigVia_BoxCatch(DDMContext* ctx, plat::Hwnd owner, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    uint32_t mark);
// Every live, unerased via of the numbered nets whose pad on a via display level holds
// the point: one entry each (via page, index, net page as owner). Null when
// none, or when there would be more than 200.
QNT_API SelectObj* DDM_EdtChnSigVia_Catch(DDMContext* ctx, int32_t x, int32_t y);
