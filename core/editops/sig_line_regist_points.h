// Registering a new signal string made from an array of points.
#pragma once
#include <cstdint>

#include "core/base/records/sig_point.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Formats a string of the points (their marks cleared), draws its segments,
// numbers the string and its points (one request: the string takes the
// first number, the points the following ones), stores it into the net and
// reports it (register, the exact record). 1; 0 when it cannot be allocated,
// formatted or stored (nothing is then reported).
QNT_API int DDM_SigLineRegistFromPoints(DDMContext* ctx, plat::Hwnd view, int32_t lineNo, int16_t level,
                                        int32_t physNet, int32_t secondNo, int32_t capacity, int32_t used,
                                        const SigPoint* points, int32_t netNo);
