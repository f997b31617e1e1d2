// The corner catches of the fillet, chamfer, fillet-remove and chamfer-remove
// commands: the general corner catches wrapped with the rules of corner
// editing. Strings that continue each other are joined first (the other
// members are told to do the same), and a corner is refused when a pin pad or
// a via of its net sits on it, when more than two elements of the net meet
// there, when it ends its string, or (at a point) when the wanted fillet or
// chamfer does not fit.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct DisplaySC;
struct SelCondition;
struct SelectObj;

// Entry kind word of a corner a box catch refused (the edits pass it over).
inline constexpr int32_t kCEditRefused = 0xFFFF;

// The corner under the point that can take a chamfer (the condition's number
// kind not 0; size = cut length) or a fillet (size = radius), or null.
QNT_API SelectObj* DDM_SigCEditConrnerCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x,
                                            int32_t y, int32_t halfWidth, int32_t halfHeight, int32_t size);
// Every plain corner in the box; refused ones carry kCEditRefused. Null when
// the box holds no corner.
QNT_API SelectObj* DDM_SigCEditConrnerBoxCatch(DDMContext* ctx, plat::Hwnd view, const DisplaySC* dc,
                                               SelCondition* cond, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The fillet corner (fillets set) or chamfer corner (chamfers set) under the
// point that may be made sharp again, or null.
QNT_API SelectObj* DDM_SigCEditFilletChamferCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x,
                                                  int32_t y, int32_t halfWidth, int32_t halfHeight, int fillets,
                                                  int chamfers);
// The same for a box; refused ones carry kCEditRefused. Null when none.
QNT_API SelectObj* DDM_SigCEditFilletChamferBoxCatch(DDMContext* ctx, plat::Hwnd view, const DisplaySC* dc,
                                                     SelCondition* cond, int32_t x1, int32_t y1, int32_t x2,
                                                     int32_t y2, int fillets, int chamfers);
