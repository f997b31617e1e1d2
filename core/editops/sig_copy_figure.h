// Copies of the marked signal segments and vias as plain figure data.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// For m = 1..n: a figure line for every marked segment (first point's marks
// 0x8000 and 0x4 both set) of every live string, between its stored points,
// and a figure via for every marked live via, moved by m * (dx, dy), all with
// the copy mark. The signal data is not changed. 1.
QNT_API int DDM_SigLineCopy_CopyZukei(plat::Hwnd owner, DDMContext* ctx, int32_t dx, int32_t dy, int32_t n);
